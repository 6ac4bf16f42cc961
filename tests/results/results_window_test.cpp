#include "../reports/fake_print_dialogs.h"
#include "data/cursor.h"
#include "data/tdm.h"
#include "recording_prompts.h"
#include "results/result_operations.h"
#include "results/results_window.h"
#include "session_fixture.h"
#include "widgets/command_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// The results window over four entries of competition 1 in two stored classes.
class ResultsWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
        add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 3}});
        session->setCompetitionKey(1);
        add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
        add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
        auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
        const struct {
            const char* name;
            int total;
            const char* klasse;
        } rows[] = {{"Adler", 60, "Damen"},
                    {"Berger", 70, "Herren"},
                    {"Cramer", 80, "Damen"},
                    {"Dorn", 50, "Herren"}};
        for (const auto& r : rows)
            add(*e, {{"INOREF", 1.0},
                     {"NACHNAME", r.name},
                     {"TOTAL", r.total},
                     {"Klasse", r.klasse},
                     {"LLANDK", "GER"}});
        window =
            std::make_unique<TF_ERG>(*session, prepareIndividualResults(tdm(), 1, false), nullptr);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        window.reset();
    }
    QStringList shown() {
        QStringList rows;
        Cursor& c = window->ranking().entries();
        for (c.first(); !c.eof(); c.next())
            rows << QStringLiteral("%1 %2").arg(c.asInt("PLATZIERUNG")).arg(c.asString("NACHNAME"));
        return rows;
    }

    RecordingPrompts prompts;
    FakePrintDialogs dialogs;
    ScopedPrintDialogs printing{dialogs};
    std::unique_ptr<TF_ERG> window;
};

TEST_F(ResultsWindowTest, AClassListWithoutAClassIsRefused) {
    window->panel(QStringLiteral("PDruckA4"))->click();
    window->panel(QStringLiteral("PDruckA3"))->click();
    EXPECT_EQ(prompts.notices, (QStringList{"Bitte Klasse festlegen!", "Bitte Klasse festlegen!"}));
    EXPECT_EQ(dialogs.previews, 0);

    window->panel(QStringLiteral("PAlleKlassen"))->click();
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_EQ(shown(), (QStringList{"1 Berger", "2 Dorn", "1 Cramer", "2 Adler"}));
}

TEST_F(ResultsWindowTest, ChoosingAClassRanksItAndClearingEmptiesTheFilterGroup) {
    QComboBox* classes = window->classChoice();
    ASSERT_EQ(classes->count(), 3); // the empty choice and the stored classes
    classes->setCurrentIndex(2);
    Q_EMIT classes->activated(2);
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Adler"}));

    // Printing walks the rows; the grid stays on the shooter it stood on.
    Cursor& c = window->ranking().entries();
    c.moveTo(1);
    window->panel(QStringLiteral("PDruckA4"))->click();
    EXPECT_EQ(dialogs.previews, 1);
    EXPECT_EQ(c.asString("NACHNAME"), QStringLiteral("Adler"));
    EXPECT_EQ(c.recordCount(), 2);

    window->nationField()->setText(QStringLiteral("GER"));
    window->orderOption()->setChecked(true);
    EXPECT_EQ(window->ranking().order(), QStringLiteral("TOT2_0"));
    window->findChild<CommandPanel*>(QStringLiteral("PLoescheFilter"))->click();
    EXPECT_EQ(classes->currentText(), QString());
    EXPECT_TRUE(window->nationField()->text().isEmpty());
    EXPECT_FALSE(window->orderOption()->isChecked());
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Berger", "3 Adler", "4 Dorn"}));
}

TEST_F(ResultsWindowTest, ThePopupMenuTogglesTheFlagOfTheCurrentRow) {
    Cursor& c = window->ranking().entries();
    c.first(); // Cramer
    window->flagMenu()->findChild<QAction*>(QStringLiteral("F1"))->trigger();
    EXPECT_EQ(tdm().db().scalar("SELECT F1 FROM C_COMPDATA WHERE NACHNAME = 'Cramer'").toInt(), 1);
    window->flagMenu()->findChild<QAction*>(QStringLiteral("F1"))->trigger();
    EXPECT_EQ(tdm().db().scalar("SELECT F1 FROM C_COMPDATA WHERE NACHNAME = 'Cramer'").toInt(), 0);
}

TEST_F(ResultsWindowTest, TheHtmlPanelsWriteThePagesIntoTheDataFolder) {
    const auto pages = [this](const char* pattern) {
        return QDir(dir.path()).entryList({QLatin1String(pattern)}, QDir::Files);
    };
    window->panel(QStringLiteral("PHtml"))->click();
    EXPECT_EQ(prompts.notices, QStringList{"Bitte Klasse festlegen!"});
    EXPECT_TRUE(pages("*.html").isEmpty());

    QComboBox* classes = window->classChoice();
    classes->setCurrentIndex(2);
    Q_EMIT classes->activated(2);
    window->panel(QStringLiteral("PHtml"))->click();
    ASSERT_EQ(pages("*Class Damen.html").size(), 1);
    EXPECT_TRUE(prompts.notices.last().contains(QDir::toNativeSeparators(dir.path())))
        << prompts.notices.last().toStdString();

    // All classes: the window is left on the last stored class, ranked within it.
    classes->setCurrentIndex(0);
    Q_EMIT classes->activated(0);
    window->panel(QStringLiteral("PHtmlAlle"))->click();
    ASSERT_EQ(pages("*alle klassen.html").size(), 1);
    EXPECT_TRUE(prompts.notices.last().endsWith(pages("*alle klassen.html").first()));
    EXPECT_EQ(classes->currentText(), QStringLiteral("Damen"));
    EXPECT_EQ(shown(), (QStringList{"1 Cramer", "2 Adler"}));

    // A nation typed counts without "Setze Filter": nobody is from AUT, so no class has a table.
    window->nationField()->setText(QStringLiteral("AUT"));
    window->panel(QStringLiteral("PHtmlAlle"))->click();
    QFile page(QDir(dir.path()).filePath(pages("*alle klassen.html").last())); // the newest
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().contains("Klasse:"));
}

TEST_F(ResultsWindowTest, TheSheetSubmenuPrintsTheSheetsAndTheFinalistsBackNumbers) {
    tdm().db().run("UPDATE C_COMPDATA SET F1 = 1 WHERE NACHNAME IN ('Berger', 'Dorn')");
    window->ranking().entries().refresh();
    const QVariant places =
        tdm().db().scalar("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA ORDER BY rowid");
    QMenu* sheets = window->sheetMenu();
    ASSERT_EQ(sheets->title(), QStringLiteral("Rottenzettel drucken"));
    sheets->findChild<QAction*>(QStringLiteral("ShootOffBeforeFinal"))->trigger();
    EXPECT_EQ(dialogs.previews, 1);
    // The final: its sheet, then the back numbers.
    sheets->findChild<QAction*>(QStringLiteral("Final"))->trigger();
    EXPECT_EQ(dialogs.previews, 3);
    EXPECT_FALSE(session->finalBackNumberMode());
    EXPECT_EQ(tdm().db().scalar("SELECT group_concat(PLATZIERUNG) FROM C_COMPDATA ORDER BY rowid"),
              places);
}

} // namespace
