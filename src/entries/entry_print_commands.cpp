/*
 * Binds the entry list window's five print commands to one shared command object. That object
 * stores pending typing, builds a printout request that holds the list's own cursor, and opens the
 * named printout in the preview. The two back-number commands differ only in paper. The
 * selected-entry variant adds the entry's key as an option, and the starter list opens without the
 * wait window. After each preview the grid is shown again from the cursor the printout walked.
 */
#include "entry_print_commands.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/entry_list_window.h"
#include "entries/entry_printout_entries.h"
#include "entries/entry_printouts.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "widgets/data_grid.h"

namespace tallyvex {

namespace {

class EntryPrintCommands {
public:
    EntryPrintCommands(TF_I_LIST& list, Session& session) : list_(list), session_(session) {}

    void allBackNumbers(BackNumberPaper paper) {
        storeTyping();
        preview("back-numbers", paperChoice(paper), true);
    }

    void selectedBackNumber(BackNumberPaper paper) {
        // recNo() below zero means the cursor stands on no row, so there is no key to hand to the
        // printout.
        Cursor& cd = entries();
        // Without a selected entry there is nothing to print.
        if (cd.recNo() < 0)
            return;
        storeTyping();
        PrintoutOptions choice = paperChoice(paper);
        // The key is the entry's AUTOINCREASE value, which the back-numbers printout finds on the
        // held rows with goToEntry; a key it cannot find makes the printout refuse.
        choice.set(QStringLiteral("entry"), QString::number(cd.asInt(fields::entry::AUTOINCREASE)));
        preview("back-numbers", choice, true);
    }

    void starterList() {
        storeTyping();
        preview("starter-list", {}, false);
    }

private:
    Cursor& entries() { return session_.tdm().T_CD(); }

    /// What was typed into an edit column is stored before a printout walks the entries.
    void storeTyping() {
        // The column edit is ended first so the typed value reaches the cursor before checkout
        // stores it.
        list_.grid()->endColumnEdit();
        list_.checkout();
    }

    static PrintoutOptions paperChoice(BackNumberPaper paper) {
        PrintoutOptions choice;
        if (paper == BackNumberPaper::Landscape)
            choice.set(QStringLiteral("landscape"));
        return choice;
    }

    /// The printout made from the list's rows as they stand, then the grid shown again from
    /// the cursor the printout walked.
    void preview(const char* printout, PrintoutOptions choice, bool underWaitWindow) {
        PrintoutRequest request =
            windowPrintoutRequest(session_, list_.competition(), std::move(choice));
        // Holding the cursor makes the printout functions print the rows as the list shows them
        // instead of opening a fresh entry list.
        request.holdRows(entries());
        previewPrintout(&list_, session_, printoutNamed(entryPrintouts(), printout), request,
                        underWaitWindow);
        list_.grid()->syncFromCursor();
    }

    TF_I_LIST& list_;
    Session& session_;
};

} // namespace

void wireEntryPrintCommands(TF_I_LIST& list, Session& session) {
    // Shared, so every lambda copy keeps the one commands object alive for as long as any wired
    // command exists.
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
