#pragma once

#include "data/database.h"
#include "session_fixture.h"

#include <QStringList>

namespace tallyvex::test {

/// A competition with entries and teams, written straight into the tables so that a test
/// starts from exactly the rows it names.
class TeamTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        competition = competitionRow(QVariant());
    }

    /// A competition counting teamCount rounds for the teams; returns its key.
    CompetitionKey competitionRow(const QVariant& teamCount) {
        db().run(QStringLiteral("INSERT INTO C_COMPETE (ROUNDS, TEAMCOUNT) VALUES (5, ?)"),
                 {teamCount});
        return db().lastInsertRowId();
    }
    void setTeamCount(const QVariant& n) {
        db().run(QStringLiteral("UPDATE C_COMPETE SET TEAMCOUNT = ? WHERE LFN = ?"),
                 {n, competition});
    }

    /// An entry of the competition with its rounds (R1, R2, ...); returns its key.
    qint64 entry(const QString& surname, const QList<int>& rounds = {}, int penalty = 0,
                 int penaltyRound = 0, CompetitionKey inCompetition = 0) {
        db().run(QStringLiteral("INSERT INTO C_COMPDATA (INOREF, NACHNAME, VORNAME, LLANDK, LBK, "
                                "LBL, STARTNUMMER) VALUES (?, ?, 'Eva', 'GER', 'BY', 'Bayern', ?)"),
                 {inCompetition.isValid() ? inCompetition : competition, surname,
                  double(10 + ++entries_)});
        const qint64 key = db().lastInsertRowId();
        for (int k = 0; k < rounds.size(); ++k)
            db().run(
                QStringLiteral("UPDATE C_COMPDATA SET R%1 = ? WHERE AUTOINCREASE = ?").arg(k + 1),
                {rounds[k], key});
        if (penalty)
            db().run(QStringLiteral("UPDATE C_COMPDATA SET ABZUG = ?, ABZUGWO = ? WHERE "
                                    "AUTOINCREASE = ?"),
                     {penalty, penaltyRound, key});
        return key;
    }

    /// A team of the competition; returns its key.
    qint64 team(const QString& name, const QString& country = QStringLiteral("GER"),
                const QString& klasse = QStringLiteral("Open")) {
        db().run(QStringLiteral("INSERT INTO C_TEAM (INOREF, TEAMNAME, LAND, Klasse) VALUES (?, "
                                "?, ?, ?)"),
                 {competition, name, country, klasse});
        return db().lastInsertRowId();
    }

    /// A member row of the team for the entry (also one whose entry is gone), with the entry's
    /// MANSCHAFT set as the team window sets it.
    void member(qint64 teamKey, qint64 entryKey, const QString& surname = {}) {
        db().run(QStringLiteral("INSERT INTO C_TEAMS2 (INOREF, Shooter, NACHNAME, VORNAME) "
                                "VALUES (?, ?, ?, 'Eva')"),
                 {teamKey, entryKey,
                  surname.isEmpty()
                      ? db().scalar(QStringLiteral("SELECT NACHNAME FROM C_COMPDATA WHERE "
                                                   "AUTOINCREASE = ?"),
                                    {entryKey})
                      : QVariant(surname)});
        db().run(QStringLiteral("UPDATE C_COMPDATA SET MANSCHAFT = ? WHERE AUTOINCREASE = ?"),
                 {teamKey, entryKey});
    }

    /// Every team row, member row and entry team of the database, to see that nothing changed.
    QStringList snapshot() {
        QStringList rows;
        for (const char* sql :
             {"SELECT LFN || ':' || COALESCE(TEAMNAME, '') FROM C_TEAM ORDER BY LFN",
              "SELECT INOREF || ':' || COALESCE(Shooter, '') FROM C_TEAMS2 ORDER BY rowid",
              "SELECT AUTOINCREASE || ':' || COALESCE(MANSCHAFT, '') || ':' || "
              "COALESCE(MANNSCHAFTREF, '') FROM C_COMPDATA ORDER BY AUTOINCREASE"}) {
            Statement& s = db().prepare(QString::fromLatin1(sql));
            s.bindAll({});
            while (s.step())
                rows << s.column(0).toString();
            s.reset();
        }
        return rows;
    }

    QVariant teamOf(qint64 entryKey) {
        return db().scalar(
            QStringLiteral("SELECT MANSCHAFT FROM C_COMPDATA WHERE AUTOINCREASE = ?"), {entryKey});
    }

    Database& db() { return tdm().db(); }

    CompetitionKey competition;

private:
    int entries_ = 0;
};

} // namespace tallyvex::test
