#include "cli_context.h"

#include "competitions/competition_store.h"
#include "data/column_order.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "data/number_words.h"
#include "data/tdm.h"
#include "shell/selection_copy.h"
#include "shell/settings.h"

#include <limits>

// The pieces every command uses: its arguments, its run on the data folder, and the reading of
// keys, numbers and FIELD=VALUE words.

namespace tallyvex::cli {

QStringList Invocation::values(const QString& name) const {
    QStringList v = options.values(name);
    std::reverse(v.begin(), v.end()); // QMultiHash hands out the latest first
    return v;
}

Run::Run(Invocation args, Output& io, QString folder)
    : args_(std::move(args)), io_(io), folder_(std::move(folder)), session_(folder_) {}

Run::~Run() = default;

QString Run::format() const {
    return args_.has(QStringLiteral("format")) ? args_.value(QStringLiteral("format"))
                                               : QStringLiteral("table");
}

const OpenCompetition& Run::takeCompetition(qint64 key) {
    if (session_.hasCompetition() && session_.competitionKey() == key)
        return *session_.openCompetition();
    Cursor& competitions = tdm().T_COMPETITION();
    if (!competitions.isOpen())
        competitions.open();
    competitions.refresh();
    if (!competition_store::moveToCompetition(competitions, key))
        throw Refusal(
            competition_store::noLongerStoredMessage(english()) +
            tr(QStringLiteral(" (Wettkampf %1)"), QStringLiteral(" (competition %1)")).arg(key));
    // Taking it as the selection window does: an empty number of rounds refuses.
    selectionCopy(competitions, session_);
    return *session_.openCompetition();
}

const OpenCompetition& Run::competition() {
    if (competitionTaken_)
        return *session_.openCompetition();
    qint64 key = 0;
    if (args_.has(QStringLiteral("competition")))
        key = keyArgument(args_.value(QStringLiteral("competition")),
                          QStringLiteral("--competition"));
    else
        key = readLastCompetition(folder_);
    if (key < 1)
        throw Refusal(tr(QStringLiteral("Kein Wettkampf ausgewählt. Geben Sie --competition "
                                        "NUMMER an oder wählen Sie einen mit \"tallyvex-cli "
                                        "competitions use NUMMER\"."),
                         QStringLiteral("No competition chosen. Give --competition KEY, or "
                                        "choose one with \"tallyvex-cli competitions use KEY\".")));
    const OpenCompetition& open = takeCompetition(key);
    competitionTaken_ = true;
    return open;
}

const OpenCompetition* Run::competitionIfAny() {
    try {
        return &competition();
    } catch (const Refusal&) {
    } catch (const ConversionError&) {
    }
    return nullptr;
}

void Run::requireYes(const QString& title, const QString& question) const {
    if (args_.has(QStringLiteral("yes")))
        return;
    throw Refusal(tr(QStringLiteral("Das Programm fragt hier \"%1\" (%2). Mit --yes wird die "
                                    "Frage mit OK beantwortet; ohne wurde nichts geändert."),
                     QStringLiteral("The program asks \"%1\" (%2) here. Give --yes to answer OK; "
                                    "nothing was changed."))
                      .arg(question.trimmed(), title));
}

void Run::runAfterCommit() {
    for (auto& step : afterCommit_)
        step();
    afterCommit_.clear();
}

QVector<QPair<QString, QString>> assignments(const QStringList& words) {
    QVector<QPair<QString, QString>> out;
    for (const QString& w : words) {
        const qsizetype eq = w.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError(QStringLiteral("\"%1\" is no FIELD=VALUE.").arg(w));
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
    return wholeNumber(word, 0, std::numeric_limits<qint64>::max(),
                       QStringLiteral("%1 takes a whole number, not \"%2\".").arg(what, word));
}

void applyOrder(Run& run, Cursor& cursor, const QVector<ListColumn>& columns) {
    if (!run.args().has(QStringLiteral("order")))
        return;
    const QString field = run.args().value(QStringLiteral("order"));
    if (!orderByColumnTitle(cursor, columns, field))
        throw UsageError(QStringLiteral("--order takes a field of the list (%1), not \"%2\".")
                             .arg(shownFields(columns).join(QStringLiteral(", ")), field));
}

} // namespace tallyvex::cli
