#include "result_operations.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/tdm.h"

#include <QSet>

namespace tallyvex {

namespace f = fields::entry;

namespace {

const QString kResults3 = QStringLiteral("Results3");
const QString kTot20 = QStringLiteral("TOT2_0");
const QString kKugel = QStringLiteral("Kugel");
const QString kTot = QStringLiteral("TOT");
const QString kFinalPos = QStringLiteral("FINALPOS");
const QString kRealFinalPos = QStringLiteral("realfinalpos");

/// Row ids of every row the cursor shows, in its order, read before anything is written so
/// that numbering cannot move rows under the walk.
QVector<qint64> rowIdsInOrder(Cursor& c) {
    const int n = c.recordCount();
    QVector<qint64> ids;
    ids.reserve(n);
    for (int i = 0; i < n; ++i)
        ids << c.rowIdAt(i);
    return ids;
}

QString updateSql(const Cursor& c, const QStringList& fieldNames) {
    QStringList sets;
    for (const QString& name : fieldNames)
        sets << QStringLiteral("\"%1\" = ?").arg(name);
    return QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
        .arg(c.table().name, sets.join(QStringLiteral(", ")));
}

} // namespace

Filter resultFilter(const ResultFilterInput& input) {
    return typedTextsFilter({{QString(f::Klasse), input.klasse},
                             {QStringLiteral("LLANDK"), input.nation},
                             {QStringLiteral("LBK"), input.state}});
}

QString flagField(EntryFlag flag) {
    switch (flag) {
    case EntryFlag::ShootOffForFinal:
        return QStringLiteral("S1");
    case EntryFlag::Final:
        return QStringLiteral("F1");
    case EntryFlag::ShootOffAfterFinal:
        return QStringLiteral("SF1");
    }
    return {};
}

void setEntryFlag(Cursor& entries, EntryFlag flag, bool on) {
    if (entries.currentRowId() == 0)
        return;
    entries.edit();
    entries.setValue(flagField(flag), on);
    entries.post();
}

void toggleEntryFlag(Cursor& entries, EntryFlag flag) {
    if (entries.currentRowId() == 0)
        return;
    setEntryFlag(entries, flag, !entries.asBool(flagField(flag)));
}

IndividualRanking::IndividualRanking(TDM& tdm, CompetitionKey competitionKey, bool redo)
    : tdm_(tdm), key_(competitionKey), redo_(redo),
      t44_(tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("t44"))),
      order_(redo ? kKugel : kResults3) {
    t44_->setBoolCaptions(QStringLiteral("*;-"));
    t44_->open();
    t44_->setFilter(competitionFilter(key_));
    t44_->setFiltered(true);
}

IndividualRanking::~IndividualRanking() = default;

void IndividualRanking::open() {
    // The tie-break keys and the places they decide are stored together, or not at all.
    Transaction tx(tdm_.db());
    if (!redo_)
        openingSteps();
    rankingPass();
    tx.commit();
}

void IndividualRanking::openingSteps() {
    Cursor& c = *t44_;
    c.post();
    ControlsHeld held(c);
    OrderSwap bySurname(c, QStringLiteral("I_N"));
    const QVector<qint64> ids = rowIdsInOrder(c);

    Database& db = c.database();
    Transaction tx(db);
    // The tie-break key: equal results go to the surname earlier in the alphabet.
    const QString internal = updateSql(c, {QStringLiteral("Internalpos")});
    for (int k = 0; k < ids.size(); ++k)
        db.run(internal, {10000.0 - 10.0 * (k + 1), ids[k]});
    // Empty or negative totals count as 0, so the orders compare numbers only.
    for (const auto field : {f::TOTAL, f::TOTAL3, f::TOTAL4, f::TOTAL2})
        db.run(QStringLiteral("UPDATE \"C_COMPDATA\" SET \"%1\" = 0 WHERE \"INOREF\" = ? AND "
                              "(\"%1\" IS NULL OR \"%1\" <= 0)")
                   .arg(QString(field)),
               {key_.value()});
    tx.commit();
    c.refresh();
}

void IndividualRanking::setShootOffOrder(bool on) {
    if (redo_)
        return;
    order_ = on ? kTot20 : kResults3;
    rankingPass();
}

bool IndividualRanking::shootOffOrder() const {
    return order_ == kTot20;
}

void IndividualRanking::applyFilter(const ResultFilterInput& input) {
    input_ = input;
    rankingPass();
}

void IndividualRanking::clearFilter() {
    input_ = {};
    if (!redo_)
        order_ = kResults3;
    rankingPass();
}

void IndividualRanking::rankingPass() {
    rankWithin(resultFilter(input_));
}

void IndividualRanking::rankWithin(const Filter& filter) {
    Cursor& c = *t44_;
    c.post();
    ControlsHeld held(c);
    const Filter scope =
        filter.isEmpty() ? competitionFilter(key_) : competitionFilter(key_) && filter;
    c.setFiltered(true);
    // The stored orders would put a stray shoot-off after the final before the totals of every
    // entry without a final, and an entry without any series before every series (empty counts
    // as 0 in an ascending order). So the entries that belong first are ranked first: those
    // with a final (then the rest by total, shoot-off and countback), or those with a series.
    QVector<qint64> ids;
    const auto take = [&](const Filter& rows, const QString& order) {
        c.setFilter(rows);
        c.setIndexName(order);
        ids += rowIdsInOrder(c);
    };
    if (order_ == kResults3 || order_ == kKugel) {
        const QString field = order_ == kKugel ? QStringLiteral("R1") : QString(f::TOTAL3);
        const Filter first = Filter::compare(field, CompareOp::Greater, 0);
        take(scope && first, order_);
        take(scope && !first, order_ == kKugel ? kKugel : kTot);
    } else {
        take(scope, order_);
    }
    c.setFilter(scope);

    Database& db = c.database();
    Transaction tx(db);
    const QString place = updateSql(c, {QStringLiteral("PLATZIERUNG"), kFinalPos});
    for (int i = 0; i < ids.size(); ++i)
        db.run(place, {qint64(i + 1), qint64(i + 1), ids[i]});
    tx.commit();

    c.setIndexName(kFinalPos);
    c.refresh();
    c.first();
}

QStringList classesInRankingOrder(Database& db, CompetitionKey competitionKey) {
    QStringList classes;
    QSet<QString> seen;
    Statement& stored =
        db.prepare(QStringLiteral("SELECT \"Klasse\" FROM \"C_Classes\" ORDER BY rowid"));
    stored.bindAll({});
    while (stored.step()) {
        const QString k = stored.column(0).toString();
        if (!seen.contains(k)) {
            seen.insert(k);
            classes << k;
        }
    }
    // Typed classes and the split classes are ranked too, after the stored ones, so that no
    // entry keeps a place from an earlier pass.
    Statement& found = db.prepare(QStringLiteral(
        "SELECT \"Klasse\" FROM \"C_COMPDATA\" WHERE \"INOREF\" = ? ORDER BY rowid"));
    found.bindAll({competitionKey.value()});
    while (found.step()) {
        const QString k = found.column(0).toString();
        if (!seen.contains(k)) {
            seen.insert(k);
            classes << k;
        }
    }
    return classes;
}

QStringList IndividualRanking::classesToRank() {
    return classesInRankingOrder(tdm_.db(), key_);
}

void IndividualRanking::allClassesPass(AllClasses variant,
                                       const std::function<void(const QString&)>& perClass) {
    Cursor& c = *t44_;
    c.post();
    ControlsHeld held(c);
    const bool list = variant == AllClasses::List;
    Database& db = c.database();
    Transaction tx(db);
    if (list) {
        // A fresh list: no entry may keep a running number from an earlier one.
        db.run(QStringLiteral(
                   "UPDATE \"C_COMPDATA\" SET \"realfinalpos\" = NULL WHERE \"INOREF\" = ?"),
               {key_.value()});
        input_ = {};
    }
    const QString running = updateSql(c, {kRealFinalPos});
    qint64 next = 2; // the list has always started its numbers at 2
    for (const QString& klasse : classesToRank()) {
        input_.klasse = klasse;
        // Entries without a class are a class of their own here; the filter input would
        // read the empty name as "no class filter".
        Filter filter = Filter::equals(QString(f::Klasse), klasse);
        if (const Filter rest = resultFilter({{}, input_.nation, input_.state}); !rest.isEmpty())
            filter = filter && rest;
        rankWithin(filter);
        if (list) {
            const QVector<qint64> ids = rowIdsInOrder(c);
            for (qint64 id : ids)
                db.run(running, {next++, id});
        }
        if (perClass)
            perClass(klasse);
    }
    tx.commit();
    if (list) {
        input_ = {};
        c.setFilter(competitionFilter(key_));
        c.setFiltered(true);
        c.setIndexName(kRealFinalPos);
        c.refresh();
        c.first();
    }
}

std::unique_ptr<IndividualRanking> prepareIndividualResults(TDM& tdm, CompetitionKey competitionKey,
                                                            bool redo) {
    auto ranking = std::make_unique<IndividualRanking>(tdm, competitionKey, redo);
    ranking->open();
    return ranking;
}

QVector<ListColumn> resultColumns(const CompetitionCopy& competition) {
    const bool repeats = competition.REDO;
    QVector<ListColumn> c{
        {"PLATZIERUNG", "Platz:", "Pos.:"},
        {"S1", "ST", "ST"},
        {"F1", "FI", "FI"},
        {"SF1", "SO", "SO"},
        {f::NACHNAME, "Nachname", "Last name:"},
        {f::VORNAME, "Vorname", "First name:"},
        {f::STARTNUMMER, "St.N°.:", "B.N°:"},
        {"LBK", "Bundesland", "State:"},
        {"LLANDK", "Land", "Nat.:"},
        {f::Klasse, "Klasse", "Class"},
    };
    for (int i = 1; i <= 8; ++i) {
        const QString r = QStringLiteral("R%1").arg(i);
        c.append({r, r, r, {}, repeats ? 65 : 0});
    }
    c += QVector<ListColumn>{
        {f::ABZUG, "Abzug", "Pen."},
        {f::TOTAL, "Total", "Total"},
        {f::STECHEN, "Stechen", "S/O"},
        {f::TOTAL2, "Tot2:", "Tot2:"},
        {f::FINALE, "Finale", "Finale"},
        {f::TOTAL3, "Tot3:", "Tot3:"},
        {f::STECHENFINALE, "Shoot off", "Shoot off"},
        {f::TOTAL4, "Tot4:", "Tot4:"},
        {"FINALPOS", "FINALPOS", "FINALPOS"},
        {"GEBDAT", "GEBDAT", "GEBDAT", {}, 0, true},
    };
    // Hidden by field, so that a column added to the list does not shift which ones go.
    if (repeats) {
        static const QStringList hiddenWithRepeats{
            "S1",       "F1",      "SF1",     "LBK",     "LLANDK",         f::ABZUG,  f::TOTAL,
            f::STECHEN, f::TOTAL2, f::FINALE, f::TOTAL3, f::STECHENFINALE, f::TOTAL4, "FINALPOS"};
        for (ListColumn& column : c)
            if (hiddenWithRepeats.contains(column.field))
                column.hidden = true;
    }
    return c;
}

QString resultsHeading(bool english) {
    return english ? QStringLiteral("Result list individual shooters")
                   : QStringLiteral("Ergebnisse einzel");
}

QString selectClassFirst(bool english) {
    return english ? QStringLiteral("Please select a class!")
                   : QStringLiteral("Bitte Klasse festlegen!");
}

} // namespace tallyvex
