#pragma once

#include "fake_print_dialogs.h"
#include "recording_prompts.h"
#include "session_fixture.h"
#include "widgets/error_presenter.h"

#include <QFile>

namespace tallyvex::test {

/// A session on a fresh data folder, with every box of the master-data windows answered by
/// the test (see RecordingPrompts): label printouts and errors are kept.
class MasterDataTest : public SessionTest {
protected:
    MasterDataTest() { labels.acceptPrinter = false; } // labels are kept, never printed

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
    FakePrintDialogs labels;
    ScopedPrintDialogs labelPreview{labels};
    ScopedErrorPresenter errorCapture{[this](QWidget*, const QString& text) { errors << text; }};
};

} // namespace tallyvex::test
