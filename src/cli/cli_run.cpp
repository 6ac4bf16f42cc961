/*
 * Holds the shared machinery of a command run and the reading of command-line words. A Run keeps
 * the parsed Invocation, the Output and the data folder, and builds its session on that folder.
 * Commands ask it for the listing format and for the --yes confirmation, and have it run the steps
 * queued for after the commit. The free functions turn words into keys, numbers and FIELD=VALUE
 * pairs, and throw UsageError with a fixed or caller-supplied message when a word cannot be read.
 */
#include "cli_context.h"

#include "data/column_order.h"
#include "data/cursor.h"
#include "data/number_words.h"

#include <limits>

// The pieces every command uses: its arguments, its run on the data folder, and the reading of
// keys, numbers and FIELD=VALUE words.

namespace tallyvex::cli {

QStringList Invocation::values(const QString& name) const {
    QStringList v = options.values(name);
    // Restores command-line order, so --where a=1 --where b=2 yields [a=1, b=2].
    std::reverse(v.begin(), v.end()); // QMultiHash hands out the latest first
    return v;
}

Run::Run(Invocation args, Output& io, QString folder)
    : args_(std::move(args)), io_(io), folder_(std::move(folder)), session_(folder_) {}

Run::~Run() = default;

QString Run::format() const {
    // checkUsage has already refused values other than table, csv or json.
    return args_.has(QStringLiteral("format")) ? args_.value(QStringLiteral("format"))
                                               : QStringLiteral("table");
}

const OpenCompetition& CompetitionIfAny::need() const {
    if (open_)
        return *open_;
    // Rethrows the stored refusal, so the caller sees the same exception that reading the
    // competition raised.
    if (whyNone_)
        std::rethrow_exception(whyNone_);
    throw std::logic_error("A command that does without the competition asked for it.");
}

void Run::requireYes(const QString& title, const QString& question) const {
    if (args_.has(QStringLiteral("yes")))
        return;
    // The question comes first and the title in parentheses; tr picks the German or English text.
    throw Refusal(tr(QStringLiteral("Das Programm fragt hier \"%1\" (%2). Mit --yes wird die "
                                    "Frage mit OK beantwortet; ohne wurde nichts geändert."),
                     QStringLiteral("The program asks \"%1\" (%2) here. Give --yes to answer OK; "
                                    "nothing was changed."))
                      .arg(question.trimmed(), title));
}

void Run::runAfterCommit() {
    for (auto& step : afterCommit_)
        step();
    // Cleared after running, so a second call does not repeat the steps.
    afterCommit_.clear();
}

QVector<QPair<QString, QString>> assignments(const QStringList& words) {
    QVector<QPair<QString, QString>> out;
    for (const QString& w : words) {
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        // eq is -1 without '=' and 0 for an empty field such as "=x"; both are refused.
        if (eq <= 0)
            throw UsageError(QStringLiteral("\"%1\" is no FIELD=VALUE.").arg(w));
        // Only the field is trimmed; the value stays as given, including spaces and any further
        // '=': "name = A=B" gives ("name", " A=B").
        out.append({w.left(eq).trimmed(), w.mid(eq + 1)});
    }
    return out;
}

qint64 wholeNumber(const QString& word, qint64 low, qint64 high, const QString& wrong) {
    if (const auto n = wholeNumberOf(word, low, high))
        return *n;
    throw UsageError(wrong);
}

double decimalNumber(const QString& word, double low, double high, const QString& wrong) {
    if (const auto n = decimalNumberOf(word, low, high))
        return *n;
    throw UsageError(wrong);
}

qint64 keyArgument(const QString& word, const QString& what) {
    // A low of 0 refuses negative keys; what names the argument in the message.
    return wholeNumber(word, 0, std::numeric_limits<qint64>::max(),
                       QStringLiteral("%1 takes a whole number, not \"%2\".").arg(what, word));
}

void applyOrder(Run& run, Cursor& cursor, const QVector<ListColumn>& columns) {
    if (!run.args().has(QStringLiteral("order")))
        return;
    const QString field = run.args().value(QStringLiteral("order"));
    // A false result means the field is no title of the list's columns, so the message lists the
    // shown fields.
    if (!orderByColumnTitle(cursor, columns, field))
        throw UsageError(QStringLiteral("--order takes a field of the list (%1), not \"%2\".")
                             .arg(shownFields(columns).join(QStringLiteral(", ")), field));
}

} // namespace tallyvex::cli
