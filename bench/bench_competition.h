// What the benchmarks add to the demo data set to make a large competition look like a real
// one: the entries spread over ten classes, and club teams of four.

#pragma once

#include "data/database.h"
#include "data/tdm.h"
#include "demo/demo_data.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tallyvex::bench {

/// A fresh data folder with the demo data set: one competition of 1,000 entries.
struct ThousandEntries {
    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
    CompetitionKey key;

    ThousandEntries() {
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
        key = fillDemoData(*tdm, DemoOptions{10, 1200, 1000, 1}).competitionKey;
    }
};

/// The class list holds "Klasse 1" … "Klasse 10" and only those, and the entries of the
/// database are spread over them in turn.
inline void spreadOverTenClasses(Database& db) {
    Transaction tx(db);
    db.run(QStringLiteral("DELETE FROM C_Classes"));
    for (int i = 1; i <= 10; ++i)
        db.run(QStringLiteral("INSERT INTO C_Classes (Klasse) VALUES (?)"),
               {QStringLiteral("Klasse %1").arg(i)});
    db.run(QStringLiteral("UPDATE C_COMPDATA SET Klasse = 'Klasse ' || (1 + rowid % 10)"));
    tx.commit();
}

/// Replaces the teams of the competition by `count` teams of four entries each, "Team 1" …,
/// alternately of the classes Damen and Herren, the members taken in entry order.
inline void formTeamsOfFour(Database& db, CompetitionKey competitionKey, int count) {
    Transaction tx(db);
    db.run(QStringLiteral("DELETE FROM C_TEAM"));
    db.run(QStringLiteral("DELETE FROM C_TEAMS2"));
    db.run(QStringLiteral("UPDATE C_COMPDATA SET MANSCHAFT = NULL"));
    for (int t = 0; t < count; ++t) {
        db.run(QStringLiteral("INSERT INTO C_TEAM (INOREF, TEAMNAME, LAND, Klasse) VALUES "
                              "(?, ?, 'GER', ?)"),
               {competitionKey, QStringLiteral("Team %1").arg(t + 1), t % 2 ? "Herren" : "Damen"});
        const qint64 team = db.lastInsertRowId();
        db.run(QStringLiteral("INSERT INTO C_TEAMS2 (INOREF, Shooter, NACHNAME, VORNAME, LAND) "
                              "SELECT ?, AUTOINCREASE, NACHNAME, VORNAME, LLANDK FROM C_COMPDATA "
                              "WHERE INOREF = ? AND MANSCHAFT IS NULL ORDER BY AUTOINCREASE "
                              "LIMIT 4"),
               {team, competitionKey});
        db.run(QStringLiteral("UPDATE C_COMPDATA SET MANSCHAFT = ? WHERE AUTOINCREASE IN "
                              "(SELECT Shooter FROM C_TEAMS2 WHERE INOREF = ?)"),
               {team, team});
    }
    tx.commit();
}

} // namespace tallyvex::bench
