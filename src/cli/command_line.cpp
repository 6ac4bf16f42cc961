/*
 * Reads the command line against two static tables: the option definitions and the commands
 * gathered from the group functions. parse splits the arguments into options and words and
 * resolves noun and verb, leaving unknown options aside. checkUsage must follow, with a found
 * command; it refuses options the command does not take, a wrong number of words and unreadable
 * --lang, --format or --wait values. The help texts are built from the same tables. closestWord,
 * on top of an edit distance, adds the "Did you mean" hints to the messages.
 */
#include "command_line.h"
#include "arguments.h"
#include "cli_app.h"
#include "command_groups.h"
#include "exit_codes.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <vector>

namespace tallyvex::cli {

namespace {

// repeatable is the only thing that lets parse accept an option more than once; otherwise a second
// occurrence is refused.
struct OptionDef {
    QString value; ///< the name of its value; empty for a switch
    QString help;
    bool repeatable = false;
};

// Built once on first use and keyed by the name without "--". Every name in globalOptions and in
// any CommandDef::options must be a key here, because optionLine looks names up with at(), which
// throws std::out_of_range for a missing one.
const std::map<QString, OptionDef>& optionDefs() {
    static const std::map<QString, OptionDef> defs{
        {"data-dir", {"DIR", "the data folder (else $TALLYVEX_HOME, else the XDG data folder)"}},
        {"lang",
         {"DE|EN", "language of messages, captions and printouts (default: the stored one)"}},
        {"competition",
         {"KEY",
          "the competition to work on (default: the one chosen last in the window program)"}},
        {"format", {"FORMAT", "listings as table (default), csv or json"}},
        {"yes", {{}, "answer the program's question (delete? clear?) with OK"}},
        {"wait",
         {"SECONDS",
          "wait that long for a data folder that the window program or another copy holds"}},
        {"help", {{}, "show what a command does and takes"}},
        {"version", {{}, "print the version"}},
        {"class", {"NAME", "the class of the new entry; the class a ranking or result list shows"}},
        {"nation", {"CODE", "rank only the entries of this nation code (exact, case included)"}},
        {"state", {"CODE", "rank only the entries of this state code (exact, case included)"}},
        {"shoot-off-order", {{}, "rank by regular rounds and the first shoot-off (no final)"}},
        {"off", {{}, "clear the mark instead of setting it"}},
        {"order", {"FIELD", "the order a click on that column's title chooses in the window"}},
        {"seed", {"N", "seed of the drawing, for a drawing that comes out the same again"}},
        {"size", {"K", "shooters per squad, 1 to 6"}},
        {"pdf", {"FILE", "write the printout as PDF"}},
        {"png", {"DIR", "write each page as a PNG picture into DIR"}},
        {"json", {"FILE", "write the pages as data (drawing primitives, see the README)"}},
        {"dpi", {"N", "resolution of the PNG pictures (default 150)"}},
        {"round", {"TEXT", "the round on the scoresheet; in the timetable 1 to 8"}},
        {"squad", {"TEXT", "the squad on the scoresheet; in the timetable 1 to 9999"}},
        {"stand", {"TEXT", "the range on the scoresheet"}},
        {"date", {"TEXT", "the date on the scoresheet"}},
        {"time", {"TEXT", "the time on the scoresheet"}},
        {"shooter", {"TEXT", "a shooter line of the scoresheet, place 1 to 6 in order", true}},
        {"name", {"TEXT", "the competition name on the scoresheet (default: the current one)"}},
        {"lines", {{}, "draw the dividing lines of the boxes (50-clay rounds)"}},
        {"day", {"D", "the competition day 1 to 4 of the timetable"}},
        {"slot", {"LFN", "a slot of the timetable, by the number timetable show lists"}},
        {"range", {"N", "a range of the timetable, 1 to 12"}},
        {"compak", {{}, "the Compak Sporting design of the scoresheets"}},
        {"ranges",
         {"R1,...,R6", "the ranges of the six columns of the timetable with shooters (0: none)"}},
        {"landscape", {{}, "the back numbers on landscape paper"}},
        {"entry", {"KEY", "only the back number or receipt of the entry with this key"}},
        {"strict", {{}, "add nothing when one line is refused"}},
        {"replace", {{}, "empty the table first"}},
        {"cut", {{}, "cut texts longer than their field to its width instead of refusing the row"}},
        {"where", {"FIELD=VALUE", "only rows whose field holds the value", true}},
        {"force", {{}, "replace an existing file"}},
        {"history", {{}, "with the finished competition of the year before"}},
        {"repair", {{}, "repair what can be repaired (see the README)"}},
        {"team", {"TEAM", "the team, by the key teams list shows"}},
        {"country", {"CODE", "rank only the teams of this country (exact, case included)"}},
        {"out",
         {"PATH", "write there instead of into the data folder (a workbook: the file; a page: "
                  "the folder)"}},
        {"into", {"K", "the number of classes of the split, 2 to 4"}},
        {"dry-run", {{}, "show what would be done and change nothing"}},
        {"all-classes", {{}, "one page with a table for every class"}},
        {"flag", {"S1|SF1", "the shoot-off before (S1) or after (SF1) the final"}},
        {"port", {"N", "the port the range-scoring page is served on (default 8080)"}},
        {"bind", {"ADDRESS", "serve on this address of the machine only (default: all)"}},
        {"every", {"SECONDS", "look for changed standings this often (default 30)"}},
        {"once", {{}, "write the pages once and end"}},
    };
    return defs;
}

const QStringList& globalOptions() {
    // Every command accepts these in checkUsage, and every help text prints them in this order.
    static const QStringList names{"data-dir", "lang", "competition", "format",
                                   "yes",      "wait", "help",        "version"};
    return names;
}

} // namespace

bool isGlobalOption(const QString& name) {
    return globalOptions().contains(name);
}

namespace {

const std::vector<CommandDef>& commands() {
    // A static that never changes after it is built, so the pointers findCommand returns stay
    // valid for the whole program.
    static const std::vector<CommandDef> all = [] {
        std::vector<CommandDef> list;
        // This order sets the order of topHelp and nounHelp and decides which definition
        // findCommand finds first.
        for (auto group :
             {folderCommands, competitionCommands, masterDataCommands, entryCommands, squadCommands,
              scoreCommands, resultCommands, printCommands, tableCommands, timetableCommands,
              teamCommands, feeCommands, rangeCommands, liveCommands})
            for (CommandDef& c : group())
                list.push_back(std::move(c));
        return list;
    }();
    return all;
}

QStringList nouns() {
    // Nouns keep the order in which they are first seen, without repeats.
    QStringList n;
    for (const CommandDef& c : commands())
        if (!n.contains(c.noun))
            n << c.noun;
    return n;
}

QStringList verbsOf(const QString& noun) {
    QStringList v;
    for (const CommandDef& c : commands())
        if (c.noun == noun && !c.verb.isEmpty())
            v << c.verb;
    return v;
}

// An empty verb finds the single-word command; the first match wins; nullptr when none matches.
const CommandDef* findCommand(const QString& noun, const QString& verb) {
    for (const CommandDef& c : commands())
        if (c.noun == noun && c.verb == verb)
            return &c;
    return nullptr;
}

QString optionLine(const QString& name) {
    // at() throws for a name missing from optionDefs.
    const OptionDef& d = optionDefs().at(name);
    QString head = QStringLiteral("  --") + name;
    if (!d.value.isEmpty())
        head += QLatin1Char(' ') + d.value;
    // Pads to 26 columns without cutting: "  --size K" is padded and followed by the help, while a
    // longer head simply runs past column 26.
    return head.leftJustified(26) + QLatin1Char(' ') + d.help + QLatin1Char('\n');
}

QString commandLine(const CommandDef& c) {
    QString head = c.name();
    if (!c.arguments.isEmpty())
        head += QLatin1Char(' ') + c.arguments;
    return head;
}

} // namespace

QString topHelp() {
    QString t = QStringLiteral(
        "tallyvex-cli: the competition office of a clay-target range, without a window.\n\n"
        "Usage: tallyvex-cli [OPTIONS] COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const CommandDef& c : commands())
        t += QStringLiteral("  ") + commandLine(c).leftJustified(46) + QLatin1Char(' ') +
             c.summary + QLatin1Char('\n');
    t += QStringLiteral("\nOptions of every command:\n");
    for (const QString& o : globalOptions())
        t += optionLine(o);
    // These codes are only text here; the code that actually exits with them is not in this file.
    t += QStringLiteral(
        "\nExit codes: 0 done; 1 refused by the program's rules; 2 wrong usage; 3 the data "
        "folder is in use by the window program or another copy; 4 storage or file error.\n"
        "\"tallyvex-cli COMMAND --help\" tells more about a command.\n");
    return t;
}

QString nounHelp(const QString& noun) {
    QString t = QStringLiteral("Usage: tallyvex-cli %1 VERB [ARGUMENTS] [OPTIONS]\n\n").arg(noun);
    // An unknown noun yields just the usage line with no commands under it.
    for (const CommandDef& c : commands())
        if (c.noun == noun)
            t += QStringLiteral("  ") + commandLine(c).leftJustified(46) + QLatin1Char(' ') +
                 c.summary + QLatin1Char('\n');
    return t;
}

QString commandHelp(const CommandDef& c) {
    QString t =
        QStringLiteral("Usage: tallyvex-cli %1 [OPTIONS]\n\n%2\n").arg(commandLine(c), c.summary);
    if (!c.options.isEmpty()) {
        t += QStringLiteral("\nOptions:\n");
        for (const QString& o : c.options)
            t += optionLine(o);
    }
    t += QStringLiteral("\nOptions of every command:\n");
    for (const QString& o : globalOptions())
        t += optionLine(o);
    return t;
}

namespace {

/// Optimal string alignment distance: a letter missing, added, changed or two swapped each
/// count one.
int distance(const QString& a, const QString& b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b; the table
    // takes (n+1)*(m+1) ints.
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    // The first column and the first row count pure deletions and insertions.
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + cost});
            // The swap case: "lsit" against "list" gives 1 here, where inserting, deleting and
            // changing alone would give 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    return d[size_t(n)][size_t(m)];
}

// Returns an empty string when nothing is close. The result starts with a space so it can follow a
// sentence, and prefix puts "--" or "noun " before the suggestion.
QString didYouMean(const QString& word, const QStringList& candidates, const QString& prefix = {}) {
    const QString best = closestWord(word, candidates);
    return best.isEmpty() ? QString() : QStringLiteral(" Did you mean \"%1%2\"?").arg(prefix, best);
}

} // namespace

Parsed parse(const QStringList& arguments) {
    Parsed p;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        // Everything after "--" is a word, even text starting with "--".
        if (a == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        // -h is the only short option; other words with one dash, such as "-5", stay positional.
        if (a == QLatin1String("-h")) {
            p.help = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        QString name = a.mid(2);
        QString value;
        bool hasValue = false;
        // Splits at the first '='; "--format=" sets hasValue with an empty value.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        const auto def = optionDefs().find(name);
        // Unknown options are only collected: whether a name is allowed depends on the command,
        // which checkUsage knows. In "--foo x", x becomes a word.
        if (def == optionDefs().end()) {
            p.unknownOptions << name;
            continue;
        }
        if (def->second.value.isEmpty()) {
            if (hasValue)
                throw UsageError(QStringLiteral("--%1 takes no value.").arg(name));
        } else if (!hasValue) {
            if (i + 1 >= arguments.size())
                throw UsageError(
                    QStringLiteral("--%1 needs a value (%2).").arg(name, def->second.value));
            value = arguments[++i];
        }
        if (!def->second.repeatable && p.invocation.options.contains(name))
            throw UsageError(QStringLiteral("--%1 is given twice.").arg(name));
        // Switches are stored with an empty value.
        p.invocation.options.insert(name, value);
    }
    p.help = p.help || p.invocation.has(QStringLiteral("help"));
    p.version = p.invocation.has(QStringLiteral("version"));
    // "help" counts only as the first word: "help score add" asks for help on score add.
    if (!positional.isEmpty() && positional.first() == QLatin1String("help")) {
        p.help = true;
        positional.removeFirst();
    }
    // With no words, command stays null, as for a bare --version or --help.
    if (positional.isEmpty())
        return p;

    const QString noun = positional.takeFirst();
    if (!nouns().contains(noun))
        throw UsageError(
            QStringLiteral("There is no command \"%1\".%2").arg(noun, didYouMean(noun, nouns())));
    const QStringList verbs = verbsOf(noun);
    QString verb;
    // A noun that is also a command of its own (backup FILE beside backup list) takes a word
    // that is none of its verbs as its argument.
    const bool plainToo = findCommand(noun, QString()) != nullptr;
    // For a noun that is also a command of its own, a verb is read only when the next word is one
    // of its verbs: "backup list" reads list, while "backup f.db" and a bare "backup" run the
    // single-word command with f.db or no words. Any other noun with verbs must have one.
    if (!verbs.isEmpty() &&
        !(plainToo && (positional.isEmpty() || !verbs.contains(positional.first())))) {
        if (positional.isEmpty()) {
            p.noun = noun;
            // A noun given alone with --help returns with p.noun set and command null, ready for
            // nounHelp.
            if (p.help)
                return p;
            throw UsageError(QStringLiteral("\"%1\" needs one of: %2.")
                                 .arg(noun, verbs.join(QStringLiteral(", "))));
        }
        verb = positional.takeFirst();
        if (!verbs.contains(verb))
            throw UsageError(
                QStringLiteral("\"%1\" has no command \"%2\".%3")
                    .arg(noun, verb, didYouMean(verb, verbs, noun + QLatin1Char(' '))));
    }
    // Every path that reaches here leaves a defined pair, so command is never null at this point.
    p.command = findCommand(noun, verb);
    p.invocation.words = positional;
    return p;
}

void checkUsage(const Parsed& p) {
    // Precondition: p.command is set; it is dereferenced without a check.
    const CommandDef& c = *p.command;
    QStringList allowed = globalOptions() + c.options;
    // The first unknown option already throws; later ones are not reported.
    for (const QString& name : p.unknownOptions)
        throw UsageError(QStringLiteral("\"%1\" takes no option --%2.%3")
                             .arg(c.name(), name, didYouMean(name, allowed, QStringLiteral("--"))));
    for (auto it = p.invocation.options.cbegin(); it != p.invocation.options.cend(); ++it)
        if (!allowed.contains(it.key()))
            throw UsageError(
                QStringLiteral("\"%1\" takes no option --%2.%3")
                    .arg(c.name(), it.key(), didYouMean(it.key(), allowed, QStringLiteral("--"))));
    const auto n = p.invocation.words.size();
    // maxWords -1 lifts the upper bound; with minWords 1 and maxWords 1, two words give the usage
    // line.
    if (n < c.minWords || (c.maxWords >= 0 && n > c.maxWords))
        throw UsageError(QStringLiteral("Usage: tallyvex-cli %1").arg(commandLine(c)));
    const Invocation& inv = p.invocation;
    if (inv.has(QStringLiteral("lang"))) {
        // Case and surrounding spaces are ignored here, so " en" passes; the message shows the
        // value as given.
        const QString lang = inv.value(QStringLiteral("lang")).trimmed().toUpper();
        if (lang != QLatin1String("DE") && lang != QLatin1String("EN"))
            throw UsageError(QStringLiteral("--lang takes DE or EN, not \"%1\".")
                                 .arg(inv.value(QStringLiteral("lang"))));
    }
    if (inv.has(QStringLiteral("format"))) {
        const QString f = inv.value(QStringLiteral("format"));
        QStringList formats{"table", "csv", "json"};
        // A command listing format among its own options accepts only json or csv, so --format
        // table is refused there.
        if (c.options.contains(QStringLiteral("format")))
            formats = {"json", "csv"}; // a command with a format of its own (table export)
        if (!formats.contains(f))
            throw UsageError(QStringLiteral("--format takes %1, not \"%2\".")
                                 .arg(formats.join(QLatin1Char('|')), f));
    }
    if (inv.has(QStringLiteral("wait")))
        decimalNumber(inv.value(QStringLiteral("wait")), 0, std::numeric_limits<double>::max(),
                      QStringLiteral("--wait takes a number of seconds, not \"%1\".")
                          .arg(inv.value(QStringLiteral("wait"))));
}

QString closestWord(const QString& word, const QStringList& candidates) {
    const QString w = word.toLower();
    QStringList starting;
    // The prefix test ignores case and is skipped for an empty word.
    for (const QString& c : candidates)
        if (!w.isEmpty() && c.toLower().startsWith(w))
            starting << c;
    // A single candidate starting with the word wins whatever its distance: "sc" gives "score"
    // when no other candidate begins with "sc".
    if (starting.size() == 1)
        return starting.first();
    QString best;
    int bestDistance = INT_MAX;
    for (const QString& c : candidates) {
        const int d = distance(w, c.toLower());
        // Strict < keeps the first candidate among equal distances.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    // At least 2 letters, or a third of the word's length: 9 letters allow 3. With no candidates,
    // bestDistance stays INT_MAX and nothing is returned.
    const int allowed = std::max(2, int(w.size()) / 3);
    return bestDistance <= allowed ? best : QString();
}

// Builds the error without throwing it; the caller throws. "%1s" forms the plural by adding an s,
// as in "The classs" for kind "class", and the message lists every candidate.
UsageError noSuch(const QString& kind, const QString& word, const QStringList& candidates) {
    return UsageError(
        QStringLiteral("There is no %1 \"%2\".%3 The %1s: %4.")
            .arg(kind, word, didYouMean(word, candidates), candidates.join(QStringLiteral(", "))));
}

} // namespace tallyvex::cli
