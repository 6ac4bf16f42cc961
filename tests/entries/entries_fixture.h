/*
 * Entry-test fixture built on the session fixture. SetUp creates two competitions, makes the first
 * one current and writes six classes with their fees into its working copy. The helpers write
 * competitions, shooters and entries straight through private cursors. Each helper appends one
 * record, posts it and returns the key the post assigned, so a test can find that row later. Tests
 * build their data with these helpers before opening a window that reads it.
 */
#pragma once

#include "data/cursor.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "entries/entry_operations.h"
#include "session_fixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallyvex::test {

/// A session on a fresh data folder with two competitions (A current, B) and a small shooter
/// database.
class EntriesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        competitionA = addCompetition(QStringLiteral("Frühjahrspokal"));
        competitionB = addCompetition(QStringLiteral("Herbstpokal"));
        session->setCompetitionKey(competitionA);
        // Class k of the working copy pairs with fee k, so Damen costs 50.0. Herren appears twice,
        // with 60.0 and 65.0, and the last two slots are empty with a fee of 0.
        CompetitionCopy& copy = session->setupToChange();
        copy.klasse = {QStringLiteral("Herren"),
                       QStringLiteral("Damen"),
                       QStringLiteral("Junioren"),
                       QStringLiteral("Herren"),
                       QString(),
                       QString()};
        copy.ng = {60.0, 50.0, 35.0, 65.0, 0.0, 0.0};
    }

    CompetitionKey addCompetition(const QString& name) {
        auto c = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("fixture"));
        c->open();
        c->append();
        c->setValue(QStringLiteral("BEZEICHNUNG1"), name);
        c->setValue(QStringLiteral("ROUNDS"), 5);
        c->post();
        // The key is read after post, once the record holds its assigned number.
        return c->asInt(QStringLiteral("LFN"));
    }

    qint64 addShooter(const QString& last, const QString& first, const QString& town,
                      const QDate& born = QDate(1970, 5, 17)) {
        auto c = tdm().privateCursor(QStringLiteral("C_SHOOTERS"), QStringLiteral("fixture"));
        c->open();
        c->append();
        c->setValue(QStringLiteral("Nachname"), last);
        c->setValue(QStringLiteral("Vorname"), first);
        c->setValue(QStringLiteral("Ort"), town);
        c->setValue(QStringLiteral("Land"), QStringLiteral("GER"));
        // An invalid date leaves the birth date unset; with the default, every shooter shares one
        // birth date.
        if (born.isValid())
            c->setValue(QStringLiteral("Geburtsdatum"), QDateTime(born, QTime(0, 0)));
        c->post();
        return c->asInt(QStringLiteral("Autoincrease"));
    }

    /// An entry stored directly, as an earlier registration left it.
    qint64 addEntry(CompetitionKey competition, const QString& last, const QString& town,
                    qint64 shooter = 0) {
        auto c = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("fixture"));
        c->open();
        c->append();
        c->setValue(QStringLiteral("INOREF"), competition);
        c->setValue(QStringLiteral("NACHNAME"), last);
        c->setValue(QStringLiteral("ORT"), town);
        c->setValue(QStringLiteral("SHOOTER"), shooter);
        c->post();
        return c->asInt(QStringLiteral("AUTOINCREASE"));
    }

    /// The shared entry cursor as the main window prepares it for the entry list.
    Cursor& preparedEntries() { return prepareEntryList(tdm(), session->competitionKey()); }

    /// "field=value" of every visible row, in the cursor's order, for one field pair.
    static QStringList rows(Cursor& c, const char* a, const char* b) {
        QStringList out;
        // Walks the given cursor itself, so afterwards it stands past its last row. Each row reads
        // as the two values joined by a space, for example "1 Becker".
        for (c.first(); !c.eof(); c.next())
            out << c.asString(QLatin1String(a)) + QLatin1Char(' ') + c.asString(QLatin1String(b));
        return out;
    }

    CompetitionKey competitionA, competitionB;
};

} // namespace tallyvex::test
