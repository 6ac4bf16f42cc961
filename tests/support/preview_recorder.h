#pragma once

#include "reports/print_dialogs.h"

#include <QPrinter>

namespace tallyvex::test {

/// Print dialogs that keep what would have been previewed, set up no printer and save no
/// file; put in for a scope with ScopedPrintDialogs.
class PreviewRecorder final : public PrintDialogs {
public:
    std::vector<RenderedReport> previewed;
    void showPreview(const RenderedReport& report, const ReportContext&, QWidget*) override {
        previewed.push_back(report);
    }
    bool setUpPrinter(QPrinter&, const ReportContext&, QWidget*) override { return false; }
    QString choosePdfFile(const QString&, const ReportContext&, QWidget*) override { return {}; }
    void inform(const QString&, QWidget*) override {}
};

} // namespace tallyvex::test
