/*
 * Sends rendered reports to a printer or a PDF file through replaceable dialogs.
 * installedPrintDialogs holds the dialogs in force: the desktop ones, until a ScopedPrintDialogs
 * swaps in others and restores the earlier ones at its end. printWithSetUp and DirectPrintJob both
 * prepare a printer with printerFor, let the dialogs set it up, open a QPainter on it and draw
 * with printPages. A DirectPrintJob keeps its printer and painter open, so several reports share
 * one job until finish.
 */
#include "print_dialogs.h"

#include "data/errors.h"
#include "painter_backend.h"
#include "print_preview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace tallyvex {

namespace {
/// Draws the pages a set-up printer asks for (its page range; all when none) on a painter
/// already open on it. Returns the number of pages drawn; startsWithNewPage says whether a new
/// page is needed before the first one.
int printPages(QPainter& painter, QPrinter& printer, const RenderedReport& report,
               bool startsWithNewPage = false) {
    // With a page range set, the range is clamped to the report, and a to-page of 0 means the last
    // page. With 5 pages, a range of 2 to 9 prints pages 2 to 5, while a range starting at 7 draws
    // nothing and returns 0.
    const int count = int(report.pages.size());
    int from = 1, to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    // Printer dots per millimetre, the scale paintPage draws with; 1200 dpi gives about 47.24.
    const double k = printer.resolution() / 25.4;
    int printed = 0;
    for (int p = from; p <= to; ++p) {
        // A painter begun on a printer already stands on a fresh page. So new pages come only
        // between pages, or before the first when earlier reports of the same job printed.
        if (startsWithNewPage || printed > 0)
            printer.newPage();
        paintPage(painter, report.pages[std::size_t(p - 1)], k);
        ++printed;
    }
    return printed;
}
} // namespace

namespace {
// Returns the pointer itself so that ScopedPrintDialogs can overwrite it; both statics are made on
// the first call.
PrintDialogs*& installedPrintDialogs() {
    static QtPrintDialogs desktop;
    static PrintDialogs* current = &desktop;
    return current;
}
} // namespace

PrintDialogs& printDialogs() {
    return *installedPrintDialogs();
}

ScopedPrintDialogs::ScopedPrintDialogs(PrintDialogs& replacement)
    : previous_(installedPrintDialogs()) {
    installedPrintDialogs() = &replacement;
}

ScopedPrintDialogs::~ScopedPrintDialogs() {
    installedPrintDialogs() = previous_;
}

void QtPrintDialogs::showPreview(const RenderedReport& report, const ReportContext& context,
                                 QWidget* parent) {
    PrintPreviewDialog dialog(report, context, *this, parent);
    dialog.exec();
}

bool QtPrintDialogs::setUpPrinter(QPrinter& printer, const ReportContext& context,
                                  QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(context.tr(QStringLiteral("Drucken"), QStringLiteral("Print")));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

QString QtPrintDialogs::choosePdfFile(const QString& proposed, const ReportContext& context,
                                      QWidget* parent) {
    QString path = QFileDialog::getSaveFileName(
        parent, context.tr(QStringLiteral("Als PDF speichern"), QStringLiteral("Save as PDF")),
        proposed,
        context.tr(QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("PDF files (*.pdf)")));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return path;
}

void QtPrintDialogs::inform(const QString& text, QWidget* parent) {
    QMessageBox::information(parent, QStringLiteral("Quorvane Tallyvex"), text);
}

std::unique_ptr<QPrinter> printerFor(const RenderedReport& report) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(report.pageLayout);
    printer->setFullPage(true);
    printer->setDocName(report.title);
    return printer;
}

bool printWithSetUp(const RenderedReport& report, PrintDialogs& dialogs,
                    const ReportContext& context, QWidget* parent) {
    auto printer = printerFor(report);
    if (!dialogs.setUpPrinter(*printer, context, parent))
        return false;
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw FileError(
            QStringLiteral("The printer %1 could not be opened.").arg(printer->printerName()));
    const int pages = printPages(painter, *printer, report);
    painter.end();
    // Also false when the dialog was accepted but its page range lies beyond the report, so
    // nothing was drawn.
    return pages > 0;
}

QString saveAsPdf(const RenderedReport& report, PrintDialogs& dialogs, const ReportContext& context,
                  QWidget* parent, QString* lastFolder) {
    // lastFolder comes first, else the context's PDF folder, which is made when missing; the home
    // folder is used when that is empty or cannot be made.
    QString folder = lastFolder && !lastFolder->isEmpty() ? *lastFolder : context.pdfFolder;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    const QString name = pdfFileName(report.fileTitle.isEmpty() ? report.title : report.fileTitle);
    const QString path = dialogs.choosePdfFile(QDir(folder).filePath(name), context, parent);
    if (path.isEmpty())
        return {};
    // The folder is remembered before writing, so the next proposal uses it even if this write
    // fails.
    if (lastFolder)
        *lastFolder = QFileInfo(path).absolutePath();
    // Only a FileError becomes a notice and an empty result; other exceptions reach the caller.
    try {
        writePdf(report, path);
    } catch (const FileError&) {
        dialogs.inform(context.tr(QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden: "),
                                  QStringLiteral("The PDF file could not be written: ")) +
                           QDir::toNativeSeparators(path),
                       parent);
        return {};
    }
    dialogs.inform(context.tr(QStringLiteral("Die PDF-Datei wurde gespeichert: "),
                              QStringLiteral("The PDF file has been saved: ")) +
                       QDir::toNativeSeparators(path),
                   parent);
    return path;
}

DirectPrintJob::DirectPrintJob(PrintDialogs& dialogs, const ReportContext& context, QWidget* parent)
    : dialogs_(dialogs), context_(context), parent_(parent) {}

DirectPrintJob::~DirectPrintJob() {
    finish();
}

bool DirectPrintJob::start(const RenderedReport& first) {
    // The set-up dialog is shown at most once. A repeat call returns the current state, and after
    // a cancelled dialog or a finish the kept printer makes it return false.
    if (started_ || printer_)
        return started_;
    printer_ = printerFor(first);
    if (!dialogs_.setUpPrinter(*printer_, context_, parent_))
        return false;
    started_ = true;
    return true;
}

void DirectPrintJob::print(const RenderedReport& report) {
    if (!started_)
        return;
    // The painter opens with the first report, so a started job that prints nothing never opens
    // the printer. If opening fails, the job stops and later prints do nothing.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(printer_.get())) {
            painter_.reset();
            started_ = false;
            throw FileError(
                QStringLiteral("The printer %1 could not be opened.").arg(printer_->printerName()));
        }
    }
    // pages_ > 0 puts a new page before this report's first page only when earlier reports of the
    // job drew pages.
    pages_ += printPages(*painter_, *printer_, report, pages_ > 0);
}

// Ending the painter completes the print job; repeated calls do nothing more, and the destructor
// calls it.
void DirectPrintJob::finish() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    started_ = false;
}

} // namespace tallyvex
