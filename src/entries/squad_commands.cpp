/*
 * Wires the entry list's squad commands to one shared SquadCommands object: drawing start numbers,
 * forming squads, clearing fields, column presets and the second-day reorganisation. Each action
 * that walks the entries first ends any open column edit and checks out the list, then runs the
 * squad operations over the session's entry cursor, and resyncs the grid afterwards. The longer
 * walks run under a WaitGuard, with their command panels disabled by a CommandsDisabled guard for
 * that scope. Results are reported either in the status line or through prompts.
 */
#include "squad_commands.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/entry_list_window.h"
#include "entries/squad_operations.h"
#include "entries/squad_size_dialog.h"
#include "shell/backup_window.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QLabel>

namespace tallyvex {

namespace {

/// One entry list's squad commands; every one runs through the list's command wiring, so what
/// it raises is shown and the window goes on, with the guards' changes undone.
class SquadCommands {
public:
    // Holds references only, so the list and the session must outlive the command lambdas that
    // keep this object alive.
    SquadCommands(TF_I_LIST& list, Session& session) : list_(list), session_(session) {}

    void draw() {
        // Only this command's own panel is disabled, for the whole call including afterWalk.
        CommandsDisabled busy({panel("PStartnummerAuslosen")});
        SquadingSummary s;
        {
            // The wait guard's scope closes before afterWalk, so the wait window is gone before
            // any message appears.
            WaitGuard wait(session_.waitWindow(), session_.language());
            beforeWalk();
            // Each drawing uses a new DrawingLots.
            DrawingLots lots;
            s = drawStartNumbers(entries(), lots);
        }
        // If the walk covered 0 entries, a message box appears instead of the status text.
        afterWalk(s.entries, drawingDoneText(s, session_.english()));
    }

    void squadsOfSix() {
        CommandsDisabled busy({panel("PRottenpositionAuto")});
        SquadingSummary s;
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            beforeWalk();
            DrawingLots lots;
            s = positionSquadsOfSix(entries(), lots);
        }
        afterWalk(s.entries, squadsOfSixDoneText(s, session_.english()));
    }

    void squadsOfK() {
        {
            // The whole column waits while the squads are asked for and formed.
            CommandsDisabled busy(allPanels());
            // beforeWalk runs before the checks, so a start number that was just typed in is
            // counted.
            beforeWalk();
            // Both checks return before the dialog opens, leaving the squads unchanged.
            if (!everyEntryHasAStartNumber(entries())) {
                list_.grid()->syncFromCursor();
                prompts().inform(&list_, missingStartNumberMessage(session_.english()));
                return;
            }
            if (entries().isEmpty()) {
                prompts().inform(&list_, noEntriesMessage(session_.english()));
                return;
            }
            TF_Rottenanzahl dialog(session_, &list_);
            // A cancelled dialog, or fewer than 1 shooter per squad, changes nothing.
            if (prompts().runDialog(dialog) != QDialog::Accepted || dialog.shootersPerSquad() < 1)
                return; // cancelled: nothing changed
            formSquads(entries(), dialog.shootersPerSquad());
            list_.grid()->syncFromCursor();
        }
        // The message appears after the busy scope ends, so the panels are enabled again by then.
        prompts().inform(&list_, squadsFormedMessage(session_.english()));
    }

    void clear(SquadField field) {
        const QuestionText ask = clearQuestion(field);
        // If the office declines, nothing is touched, not even the column edit.
        if (!prompts().ask(&list_, ask.title, ask.text, Prompts::Buttons::OkCancel))
            return;
        beforeWalk();
        // Only clearing start numbers runs under the wait window; the status line shows each key
        // as it is walked and then the count that clearSquadField returns.
        if (field == SquadField::StartNumbers) {
            WaitGuard wait(session_.waitWindow(), session_.language());
            QLabel* status = list_.statusLine();
            const int n = clearSquadField(
                entries(), field, [status](qint64 key) { status->setText(QString::number(key)); });
            status->setText(QString::number(n));
        } else {
            clearSquadField(entries(), field);
        }
        list_.grid()->syncFromCursor();
    }

    // A preset only starts editing that column; nothing is walked.
    void preset(const QString& field) { list_.startColumnEdit(field); }

    void reorganise() {
        const QuestionText ask = reorganisationQuestion();
        // If the office declines, it is told so and nothing is changed.
        if (!prompts().ask(&list_, ask.title, ask.text, Prompts::Buttons::YesNo)) {
            prompts().inform(&list_, reorganisationCancelledMessage());
            return;
        }
        prompts().inform(&list_, reorganisationStartsMessage());
        // A backup is taken before anything changes.
        backUpBefore(session_, &list_, occasion::SecondDay);
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            beforeWalk();
            DrawingLots lots;
            reorganiseSecondDay(entries(), lots);
        }
        list_.grid()->syncFromCursor();
        prompts().inform(&list_, reorganisationDoneMessage());
    }

private:
    // The entry cursor is taken from the session's data module on each call instead of being
    // stored.
    Cursor& entries() const { return session_.tdm().T_CD(); }
    CommandPanel* panel(const char* name) const { return list_.command(QLatin1String(name)); }
    // Every command panel of the list, so squadsOfK can disable the whole column.
    QVector<CommandPanel*> allPanels() const {
        QVector<CommandPanel*> panels;
        for (const QString& name : list_.commandNames())
            panels << list_.command(name);
        return panels;
    }

    /// What was typed into a preset column goes into its own row before the walk moves rows.
    void beforeWalk() {
        list_.grid()->endColumnEdit();
        list_.checkout();
    }

    /// The grid shows the new values; what the walk did is said in the status line, where it
    /// does not stop the office.
    void afterWalk(int entries, const QString& done) {
        list_.grid()->syncFromCursor();
        if (entries == 0)
            prompts().inform(&list_, noEntriesMessage(session_.english()));
        else
            list_.statusLine()->setText(done);
    }

    TF_I_LIST& list_;
    Session& session_;
};

} // namespace

void wireSquadCommands(TF_I_LIST& list, Session& session) {
    // Shared so that every wired lambda uses the same object, and that object lives as long as any
    // of them.
    auto commands = std::make_shared<SquadCommands>(list, session);
    // The stored lambda copies the shared pointer and the action; the list is captured only here,
    // by reference, to register it.
    const auto wire = [&list, commands](const char* name, auto action) {
        list.setCommand(QLatin1String(name), [commands, action] { action(*commands); });
    };
    wire("PStartnummerAuslosen", [](SquadCommands& c) { c.draw(); });
    wire("PRottenpositionAuto", [](SquadCommands& c) { c.squadsOfSix(); });
    wire("PRottenzuteilungAuto", [](SquadCommands& c) { c.squadsOfK(); });
    wire("PStartnummernLoeschen", [](SquadCommands& c) { c.clear(SquadField::StartNumbers); });
    wire("PRottenpositionenLoeschen",
         [](SquadCommands& c) { c.clear(SquadField::SquadPositions); });
    wire("PRottenzuteilungLoeschen", [](SquadCommands& c) { c.clear(SquadField::Squads); });
    // The context menu's presets are the same commands as the column's.
    wire("PStartnummernManuell", [](SquadCommands& c) { c.preset(fields::entry::STARTNUMMER); });
    wire("PRottenpositionManuell",
         [](SquadCommands& c) { c.preset(fields::entry::STARTNUMMERNEU); });
    wire("PRottendefinitionManuell", [](SquadCommands& c) { c.preset(fields::entry::ROTTE); });
    // The reorganisation asks first and makes a backup before it walks.
    wire("PReorg", [](SquadCommands& c) { c.reorganise(); });
}

} // namespace tallyvex
