/*
 * Fills an empty database with a demo for an office to try out. It writes clubs, shooters and
 * classes, then this year's trap competition. Shooters drawn at random are entered into it, given
 * start numbers and squads, the first day's three rounds are typed in and teams are formed.
 * Optionally, last year's finished competition is added as well. All random choices come from one
 * generator seeded by options.seed, so the order of the steps decides what each step draws.
 * Everything is written inside one transaction that is committed only at the end.
 */
#include "demo_data.h"

#include "data/cursor.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "entries/entry_operations.h"
#include "entries/squad_operations.h"
#include "scoring/totals_rule.h"
#include "teams/team_operations.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <array>
#include <random>

namespace tallyvex {

namespace {

// A country, the state code written into a shooter's association field, and its towns. The first
// entry is the home country that two in three shooters are given.
struct Nation {
    const char* code;
    const char* state; // state code of the shooters' association
    std::vector<std::pair<const char*, const char*>> towns; // postal code, town
};

// Towns with the characters a German office meets: umlauts, ß, accents of the neighbours.
const std::vector<Nation>& nations() {
    // Built once on first use and shared by every call.
    static const std::vector<Nation> list{
        {"GER",
         "BY",
         {{"80331", "München"},
          {"90402", "Nürnberg"},
          {"97070", "Würzburg"},
          {"86150", "Augsburg"},
          {"50667", "Köln"},
          {"40213", "Düsseldorf"},
          {"23552", "Lübeck"},
          {"79098", "Freiburg im Breisgau"},
          {"88045", "Friedrichshafen"},
          {"83022", "Rosenheim"}}},
        {"AUT",
         "ST",
         {{"8010", "Graz"}, {"5020", "Salzburg"}, {"6020", "Innsbruck"}, {"4020", "Linz"}}},
        {"SUI", "ZH", {{"8001", "Zürich"}, {"3011", "Bern"}, {"6003", "Luzern"}}},
        {"ITA", "BZ", {{"39100", "Bozen"}, {"38122", "Trento"}}},
        {"FRA", "GE", {{"67000", "Strasbourg"}, {"68100", "Mulhouse"}}},
        {"CZE", "JM", {{"60200", "Brno"}, {"37001", "České Budějovice"}}},
        {"DEN", "SJ", {{"8000", "Århus"}, {"5000", "Odense"}}},
    };
    return list;
}

// Holds 42 names. The club contact person is drawn with the literal pick(42), which matches this
// count.
const char* const lastNames[] = {
    "Müller",   "Schäfer",  "Größer",   "Bräuer",       "Jäger",      "Köhler",  "Wöhrle",
    "Hübner",   "Krämer",   "Weiß",     "Schröder",     "Böhm",       "Günther", "Löffler",
    "Fuchs",    "Becker",   "Hofmann",  "Brandstätter", "Gruber",     "Pölzl",   "Oberhäuser",
    "Zürcher",  "Spühler",  "Ammann",   "Bianchi",      "Dallapè",    "Lefèvre", "Gaulé",
    "Dvořák",   "Novák",    "Sørensen", "Jørgensen",    "Strauß",     "Maier",   "Roßbach",
    "Eichhorn", "Fröhlich", "Lämmle",   "Nußbaum",      "Obermüller", "Vögele",  "Wünsche",
};
// Holds 15 names. The club contact person is drawn with the literal pick(15), which matches this
// count.
const char* const menFirstNames[] = {"Jürgen", "Hans-Peter", "Günter",  "Matthias", "Björn",
                                     "Jörg",   "Uwe",        "Stefan",  "René",     "Luca",
                                     "Tomáš",  "Søren",      "Andreas", "Florian",  "Mario"};
const char* const womenFirstNames[] = {"Jutta", "Bärbel", "Käthe", "Sabine", "Anneliese",
                                       "Chloé", "Zoë",    "Petra", "Simone", "Lena"};
const char* const titles[] = {"Dr.", "Ing.", "Mag.", "Prof."};

// Club names short enough for a shooter's club field (25 characters), with the club's country.
const char* const clubTemplates[][2] = {
    {"SG Grünwald", "GER"},  {"WTC Löwenstein", "GER"}, {"JS Müllheim", "GER"},
    {"TC Südtirol", "ITA"},  {"FS Graz-Süd", "AUT"},    {"SV Nürnberg-Fürth", "GER"},
    {"TTV Bodensee", "GER"}, {"STC Zürich", "SUI"},     {"WSC Kärnten", "AUT"},
    {"SSV Weißach", "GER"},  {"JC Großhöflein", "AUT"}, {"TS Lübeck", "GER"},
};

// A class with its age bounds, stored as Altervon and Alterbis, and its entry fee. The bounds
// overlap; classFor decides which class a shooter is entered in.
struct DemoClass {
    const char* name;
    int from, to;
    double fee;
};
const DemoClass demoClasses[6] = {
    {"Herren", 21, 55, 60.0},   {"Damen", 0, 99, 50.0},      {"Junioren", 0, 20, 35.0},
    {"Senioren", 56, 65, 55.0}, {"Veteranen", 66, 99, 45.0}, {"Jugend", 0, 17, 25.0},
};

// The first shooting day of this year's competition. Ages for the classes are taken on this day,
// and the earlier competition is dated one year before it.
const QDate firstDay(2025, 6, 14);

/// Sets a field; a demo text longer than its field is a mistake of the demo, not something to
/// cut silently (the office would see a name cut short).
void put(Cursor& c, const char* field, const QVariant& value) {
    // The length check is skipped for a field the table does not have, for a field that is not
    // text and for a width of 0. For example, "Freiburg im Breisgau" has 20 characters and passes
    // a field 25 wide.
    const FieldDef* f = c.table().field(QLatin1String(field));
    if (f && f->isText() && f->width > 0 && value.toString().size() > f->width)
        throw RangeError(QStringLiteral("The demo text '%1' is longer than the %2 characters of "
                                        "%3.%4.")
                             .arg(value.toString())
                             .arg(f->width)
                             .arg(c.table().name, f->name));
    c.setValue(QLatin1String(field), value);
}

/// The class a shooter of that age and sex shoots in.
QString classFor(bool woman, int age) {
    // The order of the tests matters: age comes before sex, so a woman of 19 is entered as
    // "Junioren", not "Damen". A man of 60 reaches the ">= 56" test and is "Senioren".
    if (age < 18)
        return QStringLiteral("Jugend");
    if (age <= 20)
        return QStringLiteral("Junioren");
    if (woman)
        return QStringLiteral("Damen");
    if (age >= 66)
        return QStringLiteral("Veteranen");
    if (age >= 56)
        return QStringLiteral("Senioren");
    return QStringLiteral("Herren");
}

// Counts whole years, one fewer when the birthday has not yet come by that day. For example, born
// 20 June 1980 and measured on 14 June 2025: 2025 − 1980 = 45, and 20 June 2025 lies after 14
// June, so the age is 44. The day of the month is capped at 28 so that the date built is valid in
// every month.
int ageOn(const QDate& born, const QDate& day) {
    int age = day.year() - born.year();
    if (QDate(day.year(), born.month(), std::min(born.day(), 28)) > day)
        --age;
    return age;
}

} // namespace

namespace {

/// The same competition a year before, finished: a copy of the setup dated back, four in five
/// of this year's entrants registered in the class they had then, all five rounds typed and the
/// places stored as the results window's class passes and all-classes list leave them.
CompetitionKey addEarlierCompetition(TDM& tdm, Cursor& competitions, std::mt19937& random) {
    Database& db = tdm.db();
    // Read before append: the cursor must still stand on this year's competition, whose entries
    // are copied.
    const qint64 thisYear = competitions.asInt(fields::competition::LFN);
    const QDate day = firstDay.addYears(-1);
    competitions.append();
    put(competitions, "MODE", QStringLiteral("Trap"));
    put(competitions, "BEZEICHNUNG1", QStringLiteral("Großer Preis von Grünwald 2024"));
    put(competitions, "BEZEICHNUNG2", QStringLiteral("Internationales Trap, 125 Wurfscheiben"));
    put(competitions, "DATUM1", day);
    put(competitions, "DATUM2", day.addDays(1));
    put(competitions, "ROUNDS", 5);
    put(competitions, "ROUNDSDAY1", 3);
    put(competitions, "ROUNDSDAY2", 2);
    put(competitions, "SHOOTINGDAYS", 2);
    put(competitions, "Anzahlwurfscheiben", 25);
    put(competitions, "Nenngeld", 55.0);
    for (const char* flag : {"REPLAY", "ISSPORTING", "ISISSF", "REDO"})
        put(competitions, flag, false);
    competitions.post();
    // The key of the new competition is read after post, from the record just added.
    const qint64 key = competitions.asInt(fields::competition::LFN);

    auto entries = tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("demoEarlier"));
    entries->setFilter(competitionFilter(key));
    entries->setFiltered(true);
    entries->open();
    // All of this year's entries are read into rows and the statement is reset before any entry of
    // the earlier competition is appended.
    Statement& s = db.prepare(QStringLiteral(
        "SELECT \"SHOOTER\", \"NACHNAME\", \"VORNAME\", \"Klasse\", \"LLANDK\", "
        "\"VEREIN\" FROM \"C_COMPDATA\" WHERE \"INOREF\" = ?1 ORDER BY \"AUTOINCREASE\""));
    s.bindAll({thisYear});
    std::vector<QVariantList> rows;
    while (s.step())
        rows.push_back(s.columns(0, 6));
    s.reset();
    int number = 0;
    for (const QVariantList& r : rows) {
        // Draws 0 to 4, so one entrant in five is skipped.
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0)
            continue; // one in five did not come the year before
        // Each entrant gets a steadiness between 0.60 and 0.95. The hits of a round are drawn
        // binomially over 25 targets. For example, a steadiness of 0.8 gives 20 hits per round on
        // average, 100 over five rounds.
        const double steadiness = 0.60 + 0.35 * std::uniform_real_distribution<double>()(random);
        std::binomial_distribution<int> hits(25, steadiness);
        entries->append();
        const char* const fieldsCopied[] = {"SHOOTER", "NACHNAME", "VORNAME",
                                            "Klasse",  "LLANDK",   "VEREIN"};
        for (int f = 0; f < 6; ++f)
            put(*entries, fieldsCopied[f], r[f]);
        put(*entries, "INOREF", key);
        put(*entries, "NUMBER", ++number);
        put(*entries, "STARTNUMMER", number);
        // Squads of six: start numbers 1 to 6 form squad 1 and number 7 starts squad 2.
        put(*entries, "ROTTE", (number - 1) / 6 + 1);
        int total = 0;
        for (int round = 1; round <= 5; ++round) {
            const int h = hits(random);
            total += h;
            entries->setValue(QStringLiteral("R%1").arg(round), h);
        }
        put(*entries, "TOTAL", total);
        entries->post();
    }
    // The places as the class passes leave them, and the line of the all-classes list.
    db.run(QStringLiteral(
               "UPDATE \"C_COMPDATA\" SET \"PLATZIERUNG\" = r.p, \"FINALPOS\" = r.p, "
               "\"realfinalpos\" = r.q FROM (SELECT \"AUTOINCREASE\" AS a, row_number() OVER "
               "(PARTITION BY \"Klasse\" ORDER BY \"TOTAL\" DESC, \"R5\" DESC, \"R4\" DESC, "
               "\"R3\" DESC, \"R2\" DESC, \"R1\" DESC) AS p, row_number() OVER (ORDER BY "
               "\"Klasse\", \"TOTAL\" DESC, \"R5\" DESC, \"R4\" DESC, \"R3\" DESC, \"R2\" "
               "DESC, \"R1\" DESC) AS q FROM \"C_COMPDATA\" WHERE \"INOREF\" = ?1) AS r WHERE "
               "\"AUTOINCREASE\" = r.a"),
           {key});
    return key;
}

} // namespace

bool holdsCompetitions(TDM& tdm) {
    return tdm.db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"C_COMPETE\"")).toLongLong() > 0;
}

DemoSummary fillDemoData(TDM& tdm, const DemoOptions& options) {
    // Refuses before anything is written, so a database that already holds competitions is left
    // untouched.
    if (holdsCompetitions(tdm))
        throw StorageError(QStringLiteral("The database %1 already holds competitions; the demo "
                                          "data are only written into an empty one.")
                               .arg(tdm.db().path()));
    std::mt19937 random(options.seed);
    // Draws a whole number from 0 to n − 1; n must be at least 1.
    auto pick = [&random](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    DemoSummary summary;
    Database& db = tdm.db();
    // Every table below is written inside this transaction, which is committed only after the last
    // step.
    Transaction tx(db);

    auto clubs = tdm.privateCursor(QStringLiteral("C_Vereine"), QStringLiteral("demoClubs"));
    clubs->open();
    QStringList clubNames;
    const int clubCount = int(std::size(clubTemplates));
    // The club templates are used in turn. From the thirteenth club on, a number is appended to
    // the name: for i = 13 the club is "WTC Löwenstein 2", since 13 / 12 + 1 = 2.
    for (int i = 0; i < options.clubs; ++i) {
        const char* const country = clubTemplates[i % clubCount][1];
        // Each club's country must be a code in nations(), because the result of the search is
        // dereferenced without a check.
        const auto& nation =
            *std::find_if(nations().begin(), nations().end(),
                          [&](const Nation& n) { return qstrcmp(n.code, country) == 0; });
        const auto& town = nation.towns[size_t(pick(int(nation.towns.size())))];
        QString name = QString::fromUtf8(clubTemplates[i % clubCount][0]);
        if (i >= clubCount)
            name += QStringLiteral(" %1").arg(i / clubCount + 1);
        clubNames << name;
        clubs->append();
        put(*clubs, "Vereinsname", name);
        put(*clubs, "Abkuerzung", QString::fromLatin1(country));
        put(*clubs, "Strasse", QStringLiteral("Schießstandweg %1").arg(1 + pick(40)));
        put(*clubs, "Postleitzahl", QString::fromUtf8(town.first));
        put(*clubs, "Ort", QString::fromUtf8(town.second));
        put(*clubs, "Ansprechperson",
            QStringLiteral("%1 %2").arg(QString::fromUtf8(menFirstNames[pick(15)]),
                                        QString::fromUtf8(lastNames[pick(42)])));
        // The number after the prefix lies between 100000 and 999998.
        put(*clubs, "Telefon", QStringLiteral("+49 89 %1").arg(100000 + pick(899999)));
        put(*clubs, "Email", QStringLiteral("verein%1@example.org").arg(i + 1));
        // The code is padded to three digits: the first club gets "V001".
        put(*clubs, "CODE", QStringLiteral("V%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        clubs->post();
        ++summary.clubs;
    }

    // Kept for each shooter written, so that entries can later be drawn from them and given a
    // class without reading the shooters again.
    struct Person {
        qint64 key;
        bool woman;
        QDate born;
    };
    std::vector<Person> people;
    auto shooters = tdm.privateCursor(QStringLiteral("C_SHOOTERS"), QStringLiteral("demoShooters"));
    shooters->open();
    for (int i = 0; i < options.shooters; ++i) {
        // Two in three shooters come from the home country.
        const size_t n = i % 3 != 2 ? 0 : 1 + size_t(pick(int(nations().size()) - 1));
        const Nation& nation = nations()[n];
        const auto& town = nation.towns[size_t(pick(int(nation.towns.size())))];
        // One shooter in five is a woman.
        const bool woman = pick(5) == 0;
        // Birth years run from 1945 to 2008. Days stop at 28 so that every month gives a valid
        // date.
        const QDate born = QDate(1945 + pick(64), 1 + pick(12), 1 + pick(28));
        shooters->append();
        put(*shooters, "Nachname", QString::fromUtf8(lastNames[pick(int(std::size(lastNames)))]));
        put(*shooters, "Vorname",
            QString::fromUtf8(woman ? womenFirstNames[pick(int(std::size(womenFirstNames)))]
                                    : menFirstNames[pick(int(std::size(menFirstNames)))]));
        if (pick(12) == 0)
            put(*shooters, "TITEL", QString::fromUtf8(titles[pick(int(std::size(titles)))]));
        put(*shooters, "Strasse", QStringLiteral("Hauptstraße %1").arg(1 + pick(120)));
        put(*shooters, "Postleitzahl", QString::fromUtf8(town.first));
        put(*shooters, "Ort", QString::fromUtf8(town.second));
        put(*shooters, "Land", QString::fromLatin1(nation.code));
        put(*shooters, "Geburtsdatum", QDateTime(born, QTime(0, 0)));
        put(*shooters, "WK_BUNDESLAND", QString::fromLatin1(nation.state));
        put(*shooters, "WK_VERBANDSNUMMER",
            QStringLiteral("%1-%2").arg(QString::fromLatin1(nation.code)).arg(10000 + i));
        put(*shooters, "WK_VEREIN",
            clubNames.isEmpty() ? QString() : clubNames[pick(int(clubNames.size()))]);
        shooters->post();
        // The key is read after post, from the record just added, and is used later to locate the
        // shooter.
        people.push_back({shooters->asInt(fields::shooter::Autoincrease), woman, born});
        ++summary.shooters;
    }

    auto classes = tdm.privateCursor(QStringLiteral("C_Classes"), QStringLiteral("demoClasses"));
    classes->open();
    // Classes are added only to an empty table. The summary counts all the classes the table holds
    // afterwards.
    if (classes->isEmpty()) {
        for (const auto& c : demoClasses) {
            classes->append();
            put(*classes, "Klasse", QString::fromUtf8(c.name));
            put(*classes, "Altervon", c.from);
            put(*classes, "Alterbis", c.to);
            classes->post();
        }
    }
    summary.classes = classes->recordCount();

    auto competitions =
        tdm.privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("demoCompetition"));
    competitions->open();
    competitions->append();
    put(*competitions, "MODE", QStringLiteral("Trap"));
    put(*competitions, "BEZEICHNUNG1", QStringLiteral("Großer Preis von Grünwald 2025"));
    put(*competitions, "BEZEICHNUNG2", QStringLiteral("Internationales Trap, 125 Wurfscheiben"));
    put(*competitions, "RICHTER", QStringLiteral("Jürgen Weiß"));
    put(*competitions, "WETTER", QStringLiteral("sonnig, leichter Südwind"));
    put(*competitions, "JURY", QStringLiteral("B. Köhler, R. Lefèvre, S. Jørgensen"));
    put(*competitions, "DATUM1", firstDay);
    put(*competitions, "DATUM2", firstDay.addDays(1));
    put(*competitions, "Zeit1", QDateTime(firstDay, QTime(9, 0)));
    put(*competitions, "Zeit2", QDateTime(firstDay.addDays(1), QTime(8, 30)));
    put(*competitions, "ROUNDS", 5);
    put(*competitions, "ROUNDSDAY1", 3);
    put(*competitions, "ROUNDSDAY2", 2);
    put(*competitions, "SHOOTINGDAYS", 2);
    put(*competitions, "Rundendauer", 25);
    put(*competitions, "Anzahlwurfscheiben", 25);
    put(*competitions, "Nenngeld", 60.0);
    put(*competitions, "Nenngeldmanschaft", 90.0);
    put(*competitions, "TEAMCOUNT", 3);
    put(*competitions, "COMPTYPE", QStringLiteral("Trap"));
    // Each sequence is the previous one moved by one place; round r + 1 gets sequences[r].
    const char* const sequences[] = {"123456", "234561", "345612", "456123", "561234"};
    for (int r = 0; r < 5; ++r)
        competitions->setValue(QStringLiteral("SAR%1").arg(r + 1), QLatin1String(sequences[r]));
    // Names and fees share the index k. feeOfClass is given both arrays together with the class
    // chosen for a shooter.
    std::array<QString, 6> classNames;
    std::array<double, 6> fees{};
    for (int k = 0; k < 6; ++k) {
        classNames[size_t(k)] = QString::fromUtf8(demoClasses[k].name);
        fees[size_t(k)] = demoClasses[k].fee;
        competitions->setValue(QStringLiteral("klasse%1").arg(k + 1), classNames[size_t(k)]);
        competitions->setValue(QStringLiteral("ng%1").arg(k + 1), fees[size_t(k)]);
    }
    for (const char* flag : {"REPLAY", "ISSPORTING", "ISISSF", "REDO"})
        put(*competitions, flag, false);
    competitions->post();
    const CompetitionKey key = competitions->asInt(fields::competition::LFN);
    summary.competitionKey = key;

    // The entries: shooters drawn at random, each once, registered as the office does it.
    std::vector<size_t> order(people.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    auto entries = tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("demoEntries"));
    entries->setFilter(competitionFilter(key));
    entries->setFiltered(true);
    entries->setIndexName(QStringLiteral("I_N"));
    entries->open();
    // Never more entries than there are shooters.
    const int wanted = std::min<int>(options.entries, int(people.size()));
    for (int i = 0; i < wanted; ++i) {
        const Person& p = people[order[size_t(i)]];
        // Positions the shooters cursor on the drawn person before appendEntry is handed that
        // cursor.
        shooters->locate(fields::shooter::Autoincrease, p.key);
        const QString cls = classFor(p.woman, ageOn(p.born, firstDay));
        appendEntry(*entries, *shooters, key, cls, feeOfClass(classNames, fees, cls));
        ++summary.entries;
    }
    // Renumbers once, after all entries are in.
    renumberEntries(*entries);

    // Drawn and squaded as the office does it before the first day, then the first day's three
    // rounds typed in: each shooter hits with a steadiness of his own, so totals spread as on a
    // real range and a few come out equal.
    DrawingLots lots(options.seed);
    // Seeded with the same options.seed as the generator, so the drawing of lots follows the seed
    // as well.
    drawStartNumbers(*entries, lots);
    positionSquadsOfSix(*entries, lots);
    // Set again so that the loop below walks the entries in the order of I_N.
    entries->setIndexName(QStringLiteral("I_N"));
    TotalsOnChange totals(*entries);
    int row = 0;
    // row counts the entries walked, starting at 0, so row 7 is the eighth entry.
    for (entries->first(); !entries->eof(); entries->next(), ++row) {
        const double steadiness = 0.62 + 0.34 * std::uniform_real_distribution<double>()(random);
        std::binomial_distribution<int> hits(25, steadiness);
        entries->edit();
        for (int round = 1; round <= 3; ++round)
            entries->setValue(QStringLiteral("R%1").arg(round), hits(random));
        // With fewer than eight entries, no shooter gets the deduction.
        if (row == 7) {
            // One shooter lost a target for a late start in round 2.
            entries->setValue(fields::entry::ABZUG, 1);
            entries->setValue(fields::entry::ABZUGWO, 2);
        }
        entries->post();
    }
    // Teams are formed after this year's rounds are typed in.
    formDemoTeams(tdm, key);
    // Comes after this year's entries are posted, because the earlier competition copies its
    // entrants from them.
    if (options.earlierCompetition)
        summary.earlierCompetitionKey = addEarlierCompetition(tdm, *competitions, random);
    tx.commit();
    return summary;
}

// The message for a refused demo, naming the data folder in the platform's own separators.
QString demoRefusedMessage(const QString& dataFolder) {
    return QStringLiteral("the data folder %1 already holds competitions; the demo data were not "
                          "added and nothing was changed.")
        .arg(QDir::toNativeSeparators(dataFolder));
}

QString demoWrittenMessage(const QString& dataFolder, const DemoSummary& demo) {
    // A valid earlierCompetitionKey means the optional earlier competition was written, so the
    // longer message is used.
    if (demo.earlierCompetitionKey.isValid())
        return QStringLiteral("demo data written to %1: %2 clubs, %3 shooters, %4 classes, one "
                              "competition with %5 entries and the finished one of the year "
                              "before.")
            .arg(QDir::toNativeSeparators(dataFolder))
            .arg(demo.clubs)
            .arg(demo.shooters)
            .arg(demo.classes)
            .arg(demo.entries);
    return QStringLiteral("demo data written to %1: %2 clubs, %3 shooters, %4 classes and one "
                          "competition with %5 entries.")
        .arg(QDir::toNativeSeparators(dataFolder))
        .arg(demo.clubs)
        .arg(demo.shooters)
        .arg(demo.classes)
        .arg(demo.entries);
}

} // namespace tallyvex
