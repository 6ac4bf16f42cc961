/*
 * Exercises printing and PDF output of rendered reports through FakePrintDialogs, whose fields
 * script the answers to the printer set-up and the folder choice and record how often the printer
 * dialog opened, the messages shown and the file name proposed; printed pages land as PDF in its
 * printerFile. A DirectPrintJob asks for set-up once and then takes any number of reports. The
 * preview dialog pages, zooms, prints and saves PDFs through the same dialogs, and saveAsPdf
 * proposes a name built from the report's title and the competition's name line.
 */
#include "fake_print_dialogs.h"
#include "reports/painter_backend.h"
#include "reports/print_preview.h"
#include "reports/report_engine.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallyvex {
namespace {

using test::FakePrintDialogs;
using test::pdfPageCount;

/// A report of the given number of pages, one detail band each.
RenderedReport pagesReport(int pages, const QString& title = QStringLiteral("Startliste")) {
    ReportLayout layout("TLIST", "LIST");
    layout.title = title;
    ReportBand& detail = layout.addBand(ReportBand::Kind::Detail, 20);
    // Each row starts its own page, so the report has exactly as many pages as rows.
    detail.newPagePerRow = true;
    detail.add(ReportElement::fieldText("Name", mmRect(0, 0, 100, 0), "NACHNAME"));
    ListRows rows;
    for (int i = 1; i <= pages; ++i)
        rows.append({{"NACHNAME", QStringLiteral("Huber %1").arg(i)}});
    return renderReport(layout, &rows, {});
}

class PrintOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Printed output goes to this PDF file inside the temporary directory, where later checks
        // count its pages.
        dialogs.printerFile = dir.filePath("printed.pdf");
    }
    QTemporaryDir dir;
    FakePrintDialogs dialogs;
    ReportContext context;
};

TEST_F(PrintOutput, BatchPrintsAllReportsInOneJobAfterOneSetUp) {
    const RenderedReport sheet = pagesReport(1);
    {
        // The job lives in its own scope so it ends, and its output is complete, before the file's
        // pages are counted.
        DirectPrintJob job(dialogs, context);
        // start only runs the set-up: the three pages counted below all come from print, so start
        // does not print the sheet it is given.
        ASSERT_TRUE(job.start(sheet));
        for (int i = 0; i < 3; ++i)
            job.print(sheet);
        EXPECT_EQ(job.pagesPrinted(), 3);
    }
    EXPECT_EQ(dialogs.printerDialogs, 1);
    EXPECT_EQ(pdfPageCount(dialogs.printerFile), 3);
}

TEST_F(PrintOutput, CancellingTheSetUpPrintsNothing) {
    // The printer set-up is declined, as if the user cancelled it.
    dialogs.acceptPrinter = false;
    const RenderedReport sheet = pagesReport(1);
    {
        DirectPrintJob job(dialogs, context);
        EXPECT_FALSE(job.start(sheet));
        // After a failed start, print calls add nothing.
        job.print(sheet);
        job.print(sheet);
        EXPECT_EQ(job.pagesPrinted(), 0);
    }
    // printWithSetUp asks for set-up again, which is the second dialog counted below, and fails
    // the same way.
    EXPECT_FALSE(printWithSetUp(sheet, dialogs, context, nullptr));
    EXPECT_EQ(dialogs.printerDialogs, 2);
    EXPECT_FALSE(QFile::exists(dialogs.printerFile));
}

TEST_F(PrintOutput, PreviewNavigatesZoomsAndPrintsThroughTheSetUp) {
    const RenderedReport report = pagesReport(3);
    PrintPreviewDialog preview(report, context, dialogs);
    auto* label = preview.findChild<QLabel*>("PageLabel");
    auto* canvas = preview.findChild<QLabel*>("Canvas");
    ASSERT_TRUE(label && canvas);
    EXPECT_EQ(label->text(), "Seite 1 von 3");
    EXPECT_FALSE(preview.findChild<QPushButton*>("Prior")->isEnabled());

    preview.findChild<QPushButton*>("Last")->click();
    // currentPage counts from zero while the label counts from one: the last of three pages is
    // index 2.
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_FALSE(preview.findChild<QPushButton*>("Next")->isEnabled());
    preview.findChild<QPushButton*>("Prior")->click();
    EXPECT_EQ(label->text(), "Seite 2 von 3");
    // A page past the end is ignored and the current page stays where it was.
    preview.showPage(99);
    EXPECT_EQ(preview.currentPage(), 2);

    const int width = canvas->pixmap().width();
    preview.findChild<QComboBox*>("Zoom")->setCurrentIndex(5); // 200 %
    // Doubling the zoom doubles the rendered pixmap's width, allowing two pixels for rounding.
    EXPECT_NEAR(canvas->pixmap().width(), 2 * width, 2);

    dialogs.acceptPrinter = false;
    // A declined set-up makes print return false and write no file.
    EXPECT_FALSE(preview.print());
    EXPECT_FALSE(QFile::exists(dialogs.printerFile));
    dialogs.acceptPrinter = true;
    EXPECT_TRUE(preview.print());
    EXPECT_EQ(pdfPageCount(dialogs.printerFile), 3);
}

TEST_F(PrintOutput, SaveAsPdfWritesIntoTheChosenFolder) {
    context.language = "EN";
    const RenderedReport report = pagesReport(2, "Result list A/4: Trap");
    PrintPreviewDialog preview(report, context, dialogs);
    EXPECT_EQ(preview.findChild<QPushButton*>("SavePdf")->text(), "Save as PDF");

    // An empty folder answers the folder choice as cancelled: no path and no message.
    dialogs.folder.clear(); // cancelled
    EXPECT_TRUE(preview.savePdf().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dialogs.folder = dir.path();
    const QString path = preview.savePdf();
    // The title's slash and colon must not leave the folder or break the name.
    EXPECT_EQ(path, dir.filePath("Result list A_4_ Trap.pdf"));
    EXPECT_EQ(pdfPageCount(path), 2);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("The PDF file has been saved: "));

    dialogs.folder = dir.filePath("missing/folder");
    // A folder that does not exist gives an empty path and an error message rather than an
    // exception.
    EXPECT_TRUE(preview.savePdf().isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].startsWith("The PDF file could not be written: "));
}

TEST_F(PrintOutput, SavingProposesTheReportsNameInThePdfFolder) {
    // This folder is not created here; the final check expects saveAsPdf to make it.
    context.pdfFolder = dir.filePath("data/pdf");
    context.nameLine1 = "Grand Prix 2025";
    ReportLayout layout("TR_ELIST", "TR_ELIST");
    layout.title = "Ergebnisliste U21/Damen";
    layout.titleEnglish = "Result list U21/Ladies";
    layout.namesCompetition = true;
    layout.addBand(ReportBand::Kind::Title, 20);
    for (const char* language : {"DE", "EN"}) {
        context.language = language;
        const RenderedReport report = renderReport(layout, nullptr, context);
        dialogs.folder.clear();
        // Clearing the folder cancels the save, yet the proposed path is already recorded: the
        // German or English title with its slash turned into an underscore, " - ", then nameLine1,
        // inside pdfFolder.
        saveAsPdf(report, dialogs, context, nullptr);
        EXPECT_EQ(dialogs.proposed,
                  dir.filePath(context.english()
                                   ? "data/pdf/Result list U21_Ladies - Grand Prix 2025.pdf"
                                   : "data/pdf/Ergebnisliste U21_Damen - Grand Prix "
                                     "2025.pdf"));
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("data/pdf")).isDir()) << "made when first needed";
}

} // namespace
} // namespace tallyvex
