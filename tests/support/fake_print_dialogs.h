#pragma once

#include "reports/print_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

namespace tallyvex::test {

/// Stands in for the desktop's dialogs: answers as told and records what was asked. An
/// accepted printer set-up sends the job to a PDF file, so a test can count what was printed.
class FakePrintDialogs final : public PrintDialogs {
public:
    bool acceptPrinter = true;
    QString printerFile; ///< where an accepted (or cancelled) print job would go
    QString folder;      ///< the folder chosen for a PDF; empty: cancelled
    QString proposed;    ///< the path the save dialog proposed last
    int previews = 0;
    std::vector<RenderedReport> previewed; ///< every printout previewed, in order
    int printerDialogs = 0;
    QStringList messages;
    /// Runs at each preview after it is recorded, while the window still stands as the preview
    /// shows it: a test can look at the window then, or throw as a printer that went away would.
    std::function<void()> duringPreview;

    void showPreview(const RenderedReport& report, const ReportContext&, QWidget*) override {
        ++previews;
        previewed.push_back(report);
        if (duringPreview)
            duringPreview();
    }
    bool setUpPrinter(QPrinter& printer, const ReportContext&, QWidget*) override {
        ++printerDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerFile);
        return acceptPrinter;
    }
    /// Takes the proposed name into the chosen folder.
    QString choosePdfFile(const QString& path, const ReportContext&, QWidget*) override {
        proposed = path;
        return folder.isEmpty() ? QString() : QDir(folder).filePath(QFileInfo(path).fileName());
    }
    void inform(const QString& text, QWidget*) override { messages << text; }
};

/// Pages of a PDF written by the program, counted from its page objects; -1 when unreadable.
inline int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

} // namespace tallyvex::test
