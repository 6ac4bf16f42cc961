#include "entry_print_commands.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/entry_list_window.h"
#include "entries/entry_printouts.h"
#include "reports/print_dialogs.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/data_grid.h"

namespace tallyvex {

namespace {

class EntryPrintCommands {
public:
    EntryPrintCommands(TF_I_LIST& list, Session& session) : list_(list), session_(session) {}

    void allBackNumbers(BackNumberPaper paper) {
        storeTyping();
        const ReportContext context = session_.reportContext();
        RenderedReport report;
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            report = printBackNumbers(entries(), paper, context);
        }
        preview(report, context);
    }

    void selectedBackNumber(BackNumberPaper paper) {
        Cursor& cd = entries();
        // Without a selected entry there is nothing to print.
        if (cd.recNo() < 0)
            return;
        storeTyping();
        const qint64 key = cd.asInt(fields::entry::AUTOINCREASE);
        const ReportContext context = session_.reportContext();
        WaitGuard wait(session_.waitWindow(), session_.language());
        withOnlyEntry(cd, key, [&] {
            const RenderedReport report = renderBackNumbers(backNumbersOf(cd), paper, context);
            wait.release();
            preview(report, context);
        });
        list_.grid()->syncFromCursor();
    }

    void starterList() {
        storeTyping();
        const ReportContext context = session_.reportContext();
        preview(printStarterList(entries(), context), context);
    }

private:
    Cursor& entries() { return session_.tdm().T_CD(); }

    /// What was typed into an edit column is stored before a printout walks the entries.
    void storeTyping() {
        list_.grid()->endColumnEdit();
        list_.checkout();
    }

    void preview(const RenderedReport& report, const ReportContext& context) {
        printDialogs().showPreview(report, context, &list_);
        list_.grid()->syncFromCursor();
    }

    TF_I_LIST& list_;
    Session& session_;
};

} // namespace

void wireEntryPrintCommands(TF_I_LIST& list, Session& session) {
    auto commands = std::make_shared<EntryPrintCommands>(list, session);
    const struct {
        const char* name;
        std::function<void()> run;
    } wiring[] = {
        {"PDruckHoch", [commands] { commands->allBackNumbers(BackNumberPaper::Portrait); }},
        {"PDruckQuer", [commands] { commands->allBackNumbers(BackNumberPaper::Landscape); }},
        {"MStartnummerHoch",
         [commands] { commands->selectedBackNumber(BackNumberPaper::Portrait); }},
        {"MStartnummerQuer",
         [commands] { commands->selectedBackNumber(BackNumberPaper::Landscape); }},
        {"PStarterliste", [commands] { commands->starterList(); }},
    };
    for (const auto& w : wiring)
        list.setCommand(QLatin1String(w.name), w.run);
}

} // namespace tallyvex
