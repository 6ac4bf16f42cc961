#include "fee_commands.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/class_split.h"
#include "entries/class_split_window.h"
#include "entries/entry_list_window.h"
#include "entries/entry_printout_entries.h"
#include "entries/fee_operations.h"
#include "entries/fee_summary_page.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/prompts.h"

#include <QLabel>
#include <QLayout>
#include <QTabWidget>

namespace tallyvex {

namespace {

/// The class column's edit mode: the class list's names offered in a drop-down five lines
/// high, and only those taken (or an empty class), so that every class can be chosen for the
/// lists later. The class is stored when the row is left; the fee stays until the next fee walk.
void editClassColumn(TF_I_LIST& list, Session& session) {
    DataGrid* grid = list.grid();
    grid->endColumnEdit();
    const QStringList names = classListNames(session.tdm().T_CLASSES());
    QVector<GridColumn> columns = grid->tableModel()->columns();
    for (GridColumn& c : columns)
        if (c.field == fields::entry::Klasse) {
            c.pickList = names;
            c.pickListLines = 5;
            c.readTyped = [names](const QString& typed) {
                if (!typed.isEmpty() && !names.contains(typed))
                    throw RangeError(notInClassListMessage(typed), QString(fields::entry::Klasse));
                return QVariant(typed);
            };
        }
    grid->setColumns(columns);
    grid->syncFromCursor();
    list.startColumnEdit(fields::entry::Klasse);
}

void splitClasses(TF_I_LIST& list, Session& session) {
    list.grid()->endColumnEdit();
    list.checkout();
    Cursor& entries = session.tdm().T_CD();
    const QString orderBefore = entries.indexName();
    bool saved = false;
    // Stored, the list stays in split order; cancelled, it goes back to the order it had.
    ScopeExit restore([&] {
        if (!saved) {
            entries.setIndexName(orderBefore);
            entries.refresh();
        }
        list.grid()->syncFromCursor();
    });
    prepareClassSplit(session.tdm(), list.competition().key, list.competition().setup.REDO);
    TF_CLASS dialog(session, entries, &list);
    prompts().runDialog(dialog);
    saved = dialog.saved();
    if (saved)
        list.statusLine()->setText(splitDoneText(dialog.sizes(), session.english()));
}

/// The fee commands of one entry list; a child of the list, so it lives as long as the list.
class FeeCommands final : public QObject {
public:
    FeeCommands(TF_I_LIST& list, Session& session)
        : QObject(&list), list_(list), session_(session) {}

    void buildTab() {
        auto* tabs = list_.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* sheet = list_.findChild<QWidget*>(QStringLiteral("TabSheet2"));
        if (!tabs || !sheet)
            return;
        page_ = new FeeSummaryPage(sheet);
        if (sheet->layout())
            sheet->layout()->addWidget(page_);
        connectCommand(page_->printCommand(), &list_, [this] { printAccount(); });
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
            if (tabs->widget(index) == page_->parentWidget())
                runCommand(&list_, [this] { showTab(); });
        });
    }

    /// Each time the tab is shown: the fee walk, then the summary of the fees it set.
    void showTab() {
        page_->hideRows();
        const FeeAccount account = walk([this](Cursor& entries) {
            return accountFees(entries, list_.competition().key, comp());
        });
        page_->show(feeSummaryTexts(account.summary, session_.english()), session_.language());
    }

    /// In the preview like every printout: the office sees the account before it prints, and
    /// saving proposes the data folder's pdf/.
    void printAccount() {
        PrintoutRequest request = windowPrintoutRequest(session_, list_.competition(), {});
        request.holdRows(page_->shown());
        preview("fee-account", request);
    }

    void receipts() {
        walk([this](Cursor& entries) { return FeeAccount{feeWalk(entries, comp()), {}}; });
        orderByStartNumber(entries());
        list_.grid()->syncFromCursor();
        preview("receipts", rowsAsTheyStand());
    }

    void receiptOfSelected() {
        Cursor& cd = entries();
        if (cd.recNo() < 0)
            return;
        const qint64 key = cd.asInt(fields::entry::AUTOINCREASE);
        walk([this](Cursor& entries) { return FeeAccount{feeWalk(entries, comp()), {}}; });
        // The list shows the one entry while the receipt is previewed, and every entry again
        // afterwards, also when the preview fails.
        withOnlyEntryVisible(cd, key, [&] {
            list_.grid()->syncFromCursor();
            preview("receipts", rowsAsTheyStand());
        });
        list_.grid()->syncFromCursor();
    }

    void starterListWithFees() {
        list_.grid()->endColumnEdit();
        list_.checkout();
        orderByStartNumber(entries());
        list_.grid()->syncFromCursor();
        preview("starter-list-fees", rowsAsTheyStand());
    }

private:
    Cursor& entries() const { return session_.tdm().T_CD(); }
    const CompetitionCopy& comp() const { return list_.competition().setup; }

    /// A fee walk with what is typed stored first, the wait window shown, and the class of the
    /// last entry taken as the class of the next registration.
    template <class Walk> FeeAccount walk(Walk run) {
        list_.grid()->endColumnEdit();
        list_.checkout();
        FeeAccount account;
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            account = run(entries());
        }
        list_.setPendingClass(account.walk.lastClass);
        list_.grid()->syncFromCursor();
        return account;
    }

    /// A printout made from the list's rows as the fee walk and the order left them.
    PrintoutRequest rowsAsTheyStand() {
        PrintoutRequest request = windowPrintoutRequest(session_, list_.competition(), {});
        request.holdRows(entries());
        return request;
    }

    void preview(const char* printout, PrintoutRequest request) {
        previewPrintout(&list_, session_, printoutNamed(entryPrintouts(), printout),
                        std::move(request));
    }

    TF_I_LIST& list_;
    Session& session_;
    FeeSummaryPage* page_ = nullptr;
};

} // namespace

void wireClassCommands(TF_I_LIST& list, Session& session) {
    list.setCommand(QStringLiteral("PKlassenzuordnung"),
                    [&list, &session] { editClassColumn(list, session); });
    list.setCommand(QStringLiteral("PKlasseneinteilung"),
                    [&list, &session] { splitClasses(list, session); });
}

void wireFeeCommands(TF_I_LIST& list, Session& session) {
    auto* fees = new FeeCommands(list, session);
    fees->buildTab();
    list.setCommand(QStringLiteral("PNenngeldBestaetigung"), [fees] { fees->receipts(); });
    list.setCommand(QStringLiteral("MNenngeldBestaetigung"), [fees] { fees->receiptOfSelected(); });
    list.setCommand(QStringLiteral("PStarterlisteNenngeld"),
                    [fees] { fees->starterListWithFees(); });
}

} // namespace tallyvex
