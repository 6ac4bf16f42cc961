/*
 * Opens the competition setup window TF_COMPDETAIL on one stored competition: key 1, five rounds,
 * ISISSF set and sequence 123456 in SAR1. The class list is open, and the tests type into the
 * fields as the office would. type() ends each edit by moving the focus to BEZEICHNUNG2. A refused
 * value then shows up as one captured message while its field keeps the focus. After Panel4 closes
 * the window, the tests read C_COMPETE through stored() and the session's copy of the competition.
 */
#include "competitions/setup_window.h"

#include "competitions_fixture.h"
#include "widgets/command_panel.h"
#include "widgets/field_binders.h"

#include <QLabel>

namespace tallyvex::test {
namespace {

class SetupWindowTest : public CompetitionsTest {
protected:
    void SetUp() override {
        CompetitionsTest::SetUp();
        Cursor& c = tdm().T_COMPETITION();
        add(c, {{"BEZEICHNUNG1", "Frühjahrscup"},
                {"ROUNDS", 5},
                {"ISISSF", true},
                {"SAR1", "123456"}});
        // C_Classes stays open for the whole test because the window reads its class lists from
        // it; TearDown closes it.
        tdm().T_CLASSES().open();
    }
    void TearDown() override {
        // The window is destroyed before the cursor it was handed is closed.
        window.reset();
        tdm().T_CLASSES().close();
    }
    void open(const char* language = "DE") {
        session->setLanguage(QString::fromLatin1(language));
        // CompetitionSetupRows hands the window both the competition cursor and the classes
        // cursor.
        window = std::make_unique<TF_COMPDETAIL>(
            *session,
            competition_store::CompetitionSetupRows{tdm().T_COMPETITION(), tdm().T_CLASSES()},
            nullptr);
        window->show();
        window->activateWindow();
        // Waiting until the window is active lets focus changes and key clicks reach its fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class T = DbEdit> T* control(const char* field) {
        auto* w = qobject_cast<T*>(window->fieldControl(QString::fromLatin1(field)));
        // EXPECT_NE reports the missing field by its name.
        EXPECT_NE(w, nullptr) << field;
        return w;
    }
    /// Types into a field as the office would and moves on to the first name line.
    void type(const char* field, const QString& text) {
        QLineEdit* edit = control(field);
        edit->setFocus();
        // selectAll makes the typed text replace the old value rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Leaving the field is what commits and checks the value.
        control("BEZEICHNUNG2")->setFocus();
    }
    bool hasLabel(const QString& text) {
        // isVisibleTo skips labels on strips the language hides.
        for (auto* l : window->findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(window.get()))
                return true;
        return false;
    }
    QWidget* strip(const char* name) {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }
    void closeWindow() { window->panel(QStringLiteral("Panel4"))->click(); }

    std::unique_ptr<TF_COMPDETAIL> window;
};

TEST_F(SetupWindowTest, LabelsBannerAndOptionsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* labels[6];
        const char* close;
        bool german;
    };
    const Case cases[] = {
        {"DE",
         {"Anzahl Runden:", "Tag 4:", "Runde 8:", "Eigene Rundennamen verwenden:",
          "Kugel-WK mit Wiederholung:"},
         "SCHLIESSEN",
         true},
        {"EN",
         {"# of rounds:", "Day 4:", "Round 8:", "Comp. is Sporting Comp.:", "class:",
          "Comp. with repeated series:"},
         "Close",
         false},
    };
    for (const auto& c : cases) {
        open(c.lang);
        for (const char* l : c.labels) {
            if (l) { // the German list has one label fewer
                EXPECT_TRUE(hasLabel(QString::fromUtf8(l))) << c.lang << ": " << l;
            }
        }
        EXPECT_EQ(window->panel(QStringLiteral("Panel4"))->caption(), QString::fromUtf8(c.close));
        // Panel23 holds REDO and is shown in both languages, while Panel21, the ISISSF strip,
        // stays hidden.
        EXPECT_TRUE(strip("Panel23")->isVisibleTo(window.get())) << c.lang << ": REDO in both";
        EXPECT_FALSE(strip("Panel21")->isVisibleTo(window.get())) << "ISISSF is never offered";
        EXPECT_TRUE(control<DbCheckBox>("ISSPORTING")->isVisibleTo(window.get()));
        const QString banner =
            window->findChild<QWidget*>(QStringLiteral("Panel1"))->findChild<QLabel*>()->text();
        EXPECT_TRUE(banner.startsWith(QString::fromUtf8(c.german ? "Füllen Sie nun alle gelb"
                                                                 : "Please fill in all fields")));
        // Destroyed before the next open, so only one window exists at a time.
        window.reset();
    }
}

TEST_F(SetupWindowTest, ListsOfSequencesClaysAndClasses) {
    open();
    auto* sar = control<DbComboBox>("SAR1");
    // Fourteen items: the empty entry first, then thirteen sequences ending with 654321.
    ASSERT_EQ(sar->count(), 14);
    EXPECT_EQ(sar->itemText(0), QString()) << "the empty entry comes first";
    EXPECT_EQ(sar->itemText(13), QStringLiteral("654321"));
    EXPECT_EQ(sar->currentText(), QStringLiteral("123456"));
    // The edit takes at most six characters, the length of one sequence.
    EXPECT_EQ(sar->lineEdit()->maxLength(), 6);

    // Typed text is taken only when it is one of the sequences: any other would leave the
    // round's scoresheets blank.
    auto typeSequence = [&](const char* typed) {
        shown.clear();
        sar->setFocus();
        sar->lineEdit()->selectAll();
        QTest::keyClicks(sar->lineEdit(), QString::fromLatin1(typed));
        control("BEZEICHNUNG2")->setFocus();
    };
    // 123465 is refused with one message naming it and the box keeps the focus; 216543 from the
    // list is accepted silently.
    typeSequence("123465");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\"123465\" ist keine Reihenfolge der Liste")))
        << shown[0].toStdString();
    EXPECT_TRUE(sar->hasFocus());
    typeSequence("216543");
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    // Choosing the empty entry stores an empty sequence.
    sar->setFocus();
    // Emitting activated(0) acts as the user's choice of the empty entry.
    sar->activated(0);
    closeWindow();
    EXPECT_TRUE(stored(1, "SAR1").toString().isEmpty());

    open();
    // Reopened on the same row: the class box lists the fixture's three classes, with Damen at
    // index 1.
    auto* klasse = control<DbComboBox>("klasse1");
    EXPECT_EQ(klasse->count(), 3);
    EXPECT_EQ(klasse->itemText(1), QStringLiteral("Damen"));
    klasse->setFocus();
    klasse->activated(1);
    // '12,50' typed with a decimal comma is stored as 12.5, both in ng1 and in the copy's ng[0].
    type("ng1", QStringLiteral("12,50"));
    auto* clays = control<DbComboBox>("Anzahlwurfscheiben");
    EXPECT_EQ(clays->count(), 2);
    // The clay box has two items, and item 1 stores 50 in Anzahlwurfscheiben.
    clays->activated(1);
    closeWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(1, "klasse1").toString(), QStringLiteral("Damen"));
    EXPECT_DOUBLE_EQ(stored(1, "ng1").toDouble(), 12.5);
    EXPECT_EQ(stored(1, "Anzahlwurfscheiben").toInt(), 50);
    EXPECT_EQ(session->competition().klasse[0], QStringLiteral("Damen"));
    EXPECT_DOUBLE_EQ(session->competition().ng[0], 12.5);
}

TEST_F(SetupWindowTest, DatesTimesAndRangesFollowTheInputRules) {
    open();
    // '.' means today and '3.5.25' becomes 3 May 2025, as the checks after closing show.
    type("DATUM1", QStringLiteral("."));
    type("DATUM2", QStringLiteral("3.5.25"));
    type("Zeit1", QStringLiteral("08:30"));
    type("ROUNDSDAY4", QStringLiteral("12")); // day 4 has no range check
    EXPECT_EQ(control("Zeit1")->maxLength(), 5);
    ASSERT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    struct Refused {
        const char* field;
        const char* text;
    };
    // ROUNDS refuses 0, 9 and words, so only values up to 8 pass. Days 1 and 3 refuse 11 rounds,
    // five shooting days are refused and so is a round length of 0. Each refused value gives one
    // message and keeps the focus, then it is replaced by '2', so ROUNDS, ROUNDSDAY1 and
    // ROUNDSDAY3 end at 2.
    for (const Refused r :
         {Refused{"ROUNDSDAY1", "11"}, Refused{"ROUNDSDAY3", "11"}, Refused{"ROUNDS", "five"},
          Refused{"ROUNDS", "9"}, Refused{"ROUNDS", "0"}, Refused{"SHOOTINGDAYS", "5"},
          Refused{"Rundendauer", "0"}, Refused{"DATUM3", "12"}}) {
        shown.clear();
        type(r.field, QString::fromUtf8(r.text));
        EXPECT_EQ(shown.size(), 1) << r.field;
        EXPECT_TRUE(control(r.field)->hasFocus()) << r.field << " keeps the focus";
        control(r.field)->setFocus();
        control(r.field)->clear();
        QTest::keyClicks(control(r.field), QStringLiteral("2"));
        control("BEZEICHNUNG2")->setFocus();
    }
    shown.clear();
    type("DATUM3", QStringLiteral("24.12.26"));
    closeWindow();
    ASSERT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    const CompetitionCopy& k = session->competition();
    // DATUM1 was typed as '.', so it holds the date of the test run.
    EXPECT_EQ(k.DATUM[0], QDate::currentDate());
    EXPECT_EQ(k.DATUM[1], QDate(2025, 5, 3));
    EXPECT_EQ(k.DATUM[2], QDate(2026, 12, 24));
    EXPECT_EQ(k.Zeit[0], QTime(8, 30));
    // ROUNDSDAY[0] keeps the 2 from the loop; ROUNDSDAY[3] keeps the unchecked 12.
    EXPECT_EQ(k.ROUNDSDAY[0], 2);
    EXPECT_EQ(k.ROUNDSDAY[3], 12);
    EXPECT_EQ(k.ROUNDS, 2);
}

TEST_F(SetupWindowTest, ARefusedValueIsReportedInTheUiLanguageUnderItsLabel) {
    struct Case {
        const char* language;
        const char* field;
        const char* typed;
        const char* shown;
    };
    // The message starts with 'ConversionError ==>', is in the UI language and quotes the field's
    // label. A date like 31.02.26 is refused even though its digits parse, and the message
    // explains the date format.
    for (const Case c : {
             Case{"DE", "TEAMCOUNT", "abc",
                  "ConversionError ==> 'abc' ist keine gültige ganze Zahl für das Feld "
                  "'Team-Wertung über'."},
             Case{"EN", "TEAMCOUNT", "abc",
                  "ConversionError ==> 'abc' is no valid whole number for field '# rounds for "
                  "teams'."},
             Case{"DE", "DATUM2", "31.02.26",
                  "ConversionError ==> '31.02.26' ist kein gültiges Datum für das Feld 'Tag 2'. "
                  "Geben Sie Tag und Monat ein (tt.mm.jjjj) oder \".\" für heute."},
         }) {
        SCOPED_TRACE(c.language);
        open(c.language);
        shown.clear();
        type(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.shown)});
        control(c.field)->clear();
        control("BEZEICHNUNG2")->setFocus();
        window.reset();
    }
}

TEST_F(SetupWindowTest, AnEmptyRoundsKeepsTheWindowOpenWithTheEditsStored) {
    open("EN");
    type("BEZEICHNUNG1", QStringLiteral("Herbstcup"));
    control("ROUNDS")->setFocus();
    control("ROUNDS")->clear();
    // 'x' and then Backspace leave ROUNDS empty after a keyboard edit.
    QTest::keyClicks(control("ROUNDS"), QStringLiteral("x"));
    QTest::keyClick(control("ROUNDS"), Qt::Key_Backspace);
    // Closing with ROUNDS empty is refused with one message naming '# of rounds:', and the focus
    // goes to ROUNDS. The name already typed is stored all the same, ROUNDS is stored as NULL, and
    // the key stays 1.
    closeWindow();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("# of rounds:"))) << shown[0].toStdString();
    EXPECT_TRUE(control("ROUNDS")->hasFocus());
    EXPECT_EQ(stored(1, "BEZEICHNUNG1").toString(), QStringLiteral("Herbstcup"));
    EXPECT_TRUE(stored(1, "ROUNDS").isNull());
    EXPECT_EQ(session->competitionKey(), 1);
    // Other means of closing are refused meanwhile.
    window->close();
    EXPECT_TRUE(window->isVisible());

    // With 3 typed, the close goes through and the copy takes three rounds and the new name.
    QTest::keyClicks(control("ROUNDS"), QStringLiteral("3"));
    closeWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(session->competition().ROUNDS, 3);
    EXPECT_EQ(session->name1(), QStringLiteral("Herbstcup"));
}

TEST_F(SetupWindowTest, RedoIsKeptInEnglishAndIssfIsNeverChanged) {
    open("DE");
    auto* redo = control<DbCheckBox>("REDO");
    // REDO and ISSPORTING are switched on in the German window.
    redo->click();
    control<DbCheckBox>("ISSPORTING")->click();
    closeWindow();
    EXPECT_TRUE(session->competition().REDO);
    EXPECT_TRUE(session->competition().ISSPORTING);
    EXPECT_TRUE(session->competition().ISISSF) << "copied as stored";

    open("EN");
    // The copy keeps only the first ten characters of the round name, 'Stand A - ' with its
    // trailing space.
    type("R1", QStringLiteral("Stand A - zu lang"));
    closeWindow();
    // REDO is still set after the English window closes, and ISISSF is stored unchanged.
    EXPECT_EQ(stored(1, "REDO").toBool(), true);
    EXPECT_EQ(stored(1, "ISISSF").toBool(), true);
    EXPECT_EQ(session->competition().R[0], QStringLiteral("Stand A - "));
    // ISISSF's box is shown disabled, so the office cannot change it.
    EXPECT_FALSE(control<DbCheckBox>("ISISSF")->isEnabled());
}

} // namespace
} // namespace tallyvex::test
