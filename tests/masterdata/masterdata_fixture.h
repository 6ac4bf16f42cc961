#pragma once

#include "recording_prompts.h"
#include "reports/print_dialogs.h"
#include "session_fixture.h"
#include "widgets/error_presenter.h"

#include <QFile>

namespace tallyvex::test {

/// Keeps the label printouts instead of previewing them.
class LabelRecorder final : public PrintDialogs {
public:
    void showPreview(const RenderedReport& report, const ReportContext&, QWidget*) override {
        reports.push_back(report);
    }
    bool setUpPrinter(QPrinter&, const ReportContext&, QWidget*) override { return false; }
    QString choosePdfFile(const QString&, const ReportContext&, QWidget*) override { return {}; }
    void inform(const QString&, QWidget*) override {}
    std::vector<RenderedReport> reports;
};

/// A session on a fresh data folder, with every box of the master-data windows answered by
/// the test (see RecordingPrompts): label printouts and errors are kept.
class MasterDataTest : public SessionTest {
protected:
    Cursor& shooters() {
        Cursor& c = tdm().T_TEILNEHMER();
        if (!c.isOpen())
            c.open();
        return c;
    }
    Cursor& clubs() {
        Cursor& c = tdm().Vereine();
        if (!c.isOpen())
            c.open();
        return c;
    }

    void addShooter(Values values) { add(shooters(), values); }
    void addClub(Values values) { add(clubs(), values); }

    QByteArray fileBytes(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    RecordingPrompts prompts;
    std::optional<QString>& typed = prompts.typed;
    QStringList& asked = prompts.asked;
    QStringList& notices = prompts.notices;
    std::function<void(QDialog&)>& onDialog = prompts.onDialog;
    QStringList errors;
    LabelRecorder labels;
    ScopedPrintDialogs labelPreview{labels};
    ScopedErrorPresenter errorCapture{[this](QWidget*, const QString& text) { errors << text; }};
};

} // namespace tallyvex::test
