/*
 * A dialog that shows the class list in an editable grid with a navigator and hands back the class
 * the office double-clicks or confirms with Enter. The constructor opens the class cursor when
 * needed and remembers whether it was already open. chooseCurrent commits the grid's controls
 * before it reads the class name into chosen_ and accepts. done stores what the grid still holds
 * and closes the cursor again only when this dialog opened it.
 */
#include "class_choice_dialog.h"

#include "data/cursor.h"
#include "shell/session.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/field_binders.h"
#include "widgets/list_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tallyvex {

TF_AUSWL::TF_AUSWL(Session& session, Cursor& classes, QWidget* parent)
    : QDialog(parent), classes_(classes), wasOpen_(classes.isOpen()) {
    setObjectName(QStringLiteral("TF_AUSWL"));
    const bool en = session.english();
    setWindowTitle(en ? QStringLiteral("Assign class to shooter:")
                      : QStringLiteral("Klasse auswählen:"));
    if (!classes_.isOpen())
        classes_.open();
    classes_.first();

    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(en ? QStringLiteral("Double-click for class assignment:")
                                 : QStringLiteral("Klasse zum Auswählen doppelt anklicken"),
                              this);
    header->setObjectName(QStringLiteral("Label1"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setColumns({GridColumn{QStringLiteral("Klasse"), QStringLiteral("Klasse"),
                                  QStringLiteral("Class:"), 240}});
    grid_->setCursor(&classes_);
    grid_->setLanguage(session.language());
    grid_->setEditing(true);
    grid_->installEventFilter(this);
    // Deleting a class asks first, like every other delete.
    const QString language = session.language();
    // The same confirmation is handed to the grid and to the navigator, so a delete from either
    // one asks the same question.
    const auto confirmDelete = [this, language] { return confirmRowDelete(this, language); };
    grid_->setConfirmDelete(confirmDelete);
    layout->addWidget(grid_, 1);
    connect(grid_, &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { chooseCurrent(); }); });

    navigator_ = new DbNavigator(this);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    navigator_->setCursor(&classes_);
    navigator_->setVisibleButtons(DbNavigator::allButtons());
    navigator_->setLanguage(session.language());
    navigator_->setConfirmDelete(confirmDelete);
    layout->addWidget(navigator_);

    setFixedSize(300, 360);
}

TF_AUSWL::~TF_AUSWL() = default;

void TF_AUSWL::chooseCurrent() {
    // Nothing is chosen when the cursor stands on no row, unless a new row is being inserted; a
    // class typed into that row but not yet posted can still be chosen.
    if (classes_.recNo() < 0 && classes_.state() != Cursor::State::Insert)
        return;
    // When the controls cannot be committed, the dialog stays open and chosen_ keeps its previous
    // value.
    if (!FieldLink::commitControls(classes_))
        return;
    chosen_ = classes_.asString(QStringLiteral("Klasse"));
    accept();
}

bool TF_AUSWL::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a row chooses it; while a cell is edited the editor has the key instead.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            // Returning true keeps the key from also reaching the grid itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_AUSWL::done(int result) {
    // The list is kept as edited: what the grid still holds is stored before it closes.
    if (classes_.isOpen()) {
        // post runs on every close, accepted or not, so edits made in the grid stay even when the
        // dialog is cancelled.
        classes_.post();
        // The cursor is closed only when this dialog opened it; a cursor the caller had open stays
        // open.
        if (!wasOpen_)
            classes_.close();
    }
    QDialog::done(result);
}

} // namespace tallyvex
