#include "entries/entry_list_window.h"
#include "entries_fixture.h"
#include "recording_prompts.h"
#include "reports/print_dialogs.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/error_presenter.h"

#include <QAction>
#include <QMenu>
#include <stdexcept>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Keeps the printout a command previews; fails the preview when told to, as a printer that
/// went away would.
class PreviewRecorder final : public PrintDialogs {
public:
    bool fail = false;
    int previews = 0;
    RenderedReport previewed;
    void showPreview(const RenderedReport& report, const ReportContext&, QWidget*) override {
        ++previews;
        previewed = report;
        if (fail)
            throw std::runtime_error("printer gone");
    }
    bool setUpPrinter(QPrinter&, const ReportContext&, QWidget*) override { return false; }
    QString choosePdfFile(const QString&, const ReportContext&, QWidget*) override { return {}; }
    void inform(const QString&, QWidget*) override {}
};

class EntryPrintCommandsTest : public EntriesTest {
protected:
    void SetUp() override {
        EntriesTest::SetUp();
        for (const char* last : {"Cerny", "Auer", "Berger"})
            addEntry(competitionA, QString::fromUtf8(last), QStringLiteral("Graz"));
        addEntry(competitionB, QStringLiteral("Dorn"), QStringLiteral("Linz"));
        tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = AUTOINCREASE"));
        preparedEntries();
        list = std::make_unique<TF_I_LIST>(*session, nullptr);
        list->prepare();
        list->show();
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        list.reset();
    }
    void menu(const char* name) {
        list->contextMenu()->findChild<QAction*>(QLatin1String(name))->trigger();
    }
    Cursor& entries() { return tdm().T_CD(); }

    RecordingPrompts prompts;
    PreviewRecorder recorder;
    ScopedPrintDialogs printing{recorder};
    QStringList errors;
    ScopedErrorPresenter presenter{[this](QWidget*, const QString& text) { errors << text; }};
    std::unique_ptr<TF_I_LIST> list;
};

TEST_F(EntryPrintCommandsTest, SelectedEntrysBackNumberLeavesTheListAsItWas) {
    ASSERT_TRUE(goToEntry(entries(), 3)); // Berger
    list->grid()->syncFromCursor();
    const QString filter = entries().filterText();

    menu("MStartnummerQuer");
    ASSERT_EQ(recorder.previews, 1);
    ASSERT_EQ(recorder.previewed.pages.size(), 1u);
    EXPECT_EQ(recorder.previewed.pages[0].text(QStringLiteral("LastName"))->text, "Berger");
    EXPECT_EQ(entries().filterText(), filter);
    EXPECT_EQ(entries().recordCount(), 3);
    EXPECT_EQ(entries().asInt(QStringLiteral("AUTOINCREASE")), 3);

    recorder.fail = true;
    menu("MStartnummerHoch");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith(QLatin1String("printer gone"))) << errors[0].toStdString();
    EXPECT_EQ(entries().filterText(), filter);
    EXPECT_EQ(entries().recordCount(), 3);
    EXPECT_EQ(entries().asInt(QStringLiteral("AUTOINCREASE")), 3);
    EXPECT_EQ(list->grid()->model()->rowCount(), 3);
}

TEST_F(EntryPrintCommandsTest, ColumnCommandsPrintEveryEntryByStartNumber) {
    list->command(QStringLiteral("PDruckHoch"))->click();
    ASSERT_EQ(recorder.previews, 1);
    QStringList names;
    for (const RenderedPage& p : recorder.previewed.pages)
        names << p.text(QStringLiteral("LastName"))->text;
    EXPECT_EQ(names, (QStringList{"Cerny", "Auer", "Berger"}));

    list->command(QStringLiteral("PStarterliste"))->click();
    ASSERT_EQ(recorder.previews, 2);
    EXPECT_EQ(recorder.previewed.pages[0].text(QStringLiteral("Heading"))->text, "STARTLISTE");
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
