/*
 * A dialog in which the office picks a shooter from the shooter database cursor; chosenShooter
 * then returns that shooter's Autoincrease key. The lookup combo box shows the cursor through a
 * CursorTableModel in a five-column popup table. Activating a line moves the cursor there, and
 * chooseLine stores the key it reads. addNewShooter hands over to the window set by
 * setShooterDatabaseWindow, restores the cursor's order and filter, and selects the shooter that
 * window returned. showChosen keeps the summary line and the take button in step with chosen_, and
 * confirm accepts only while a shooter is picked.
 */
#include "registration_dialog.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "shell/session.h"
#include "widgets/commands.h"
#include "widgets/cursor_table_model.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tallyvex {

namespace {
// The key column read from the cursor's current record once it has been moved to the chosen line.
const QString kKey = fields::shooter::Autoincrease;
}

// With Qt::CustomizeWindowHint only the hints listed are shown, so the title bar carries the title
// but no close button.
TF_NEUERSCHUETZE::TF_NEUERSCHUETZE(Session& session, Cursor& shooters, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      session_(session), shooters_(shooters) {
    setObjectName(QStringLiteral("TF_NEUERSCHUETZE"));
    const bool en = session.english();
    setWindowTitle(en ? QStringLiteral("Add a shooter to this competition")
                      : QStringLiteral("Neuen Schützen dem Wettkampf hinzufügen"));

    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(en ? QStringLiteral("Name:") : QStringLiteral("Schütze:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(label, 0, 0);

    // The lookup lists the shooters line by line from the cursor, so a database of many
    // thousands costs one screenful to open.
    model_ = new CursorTableModel(this);
    model_->setColumns({
        GridColumn{QStringLiteral("Nachname"), {}, {}, 150},
        GridColumn{QStringLiteral("Vorname"), {}, {}, 120},
        GridColumn{QStringLiteral("Geburtsdatum"), {}, {}, 90},
        GridColumn{QStringLiteral("Postleitzahl"), {}, {}, 60},
        GridColumn{QStringLiteral("Ort"), {}, {}, 150},
    });
    model_->setCursor(&shooters_);
    lookup_ = new QComboBox(this);
    lookup_->setObjectName(QStringLiteral("DBLookupComboBox1"));
    auto* view = new QTableView(lookup_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    // Each popup line is as tall as the font plus 4 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    lookup_->setModel(model_);
    lookup_->setView(view);
    int width = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        view->setColumnWidth(c, model_->column(c).width);
        width += model_->column(c).width;
    }
    // The popup is at least as wide as the five columns together (150 + 120 + 90 + 60 + 150 = 570
    // pixels) plus 24.
    view->setMinimumWidth(width + 24);
    // Ten lines, also in the styles that would otherwise open the list over the whole screen.
    lookup_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    lookup_->setMaxVisibleItems(10);
    // The closed box is sized for 40 characters rather than for its items, so it does not have to
    // measure every shooter line.
    lookup_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lookup_->setMinimumContentsLength(40);
    // No line is selected at the start, which matches chosen_ being 0.
    lookup_->setCurrentIndex(-1);
    // The line the user activates goes through chooseLine, which moves the cursor and reads the
    // key.
    connect(lookup_, qOverload<int>(&QComboBox::activated), this,
            [this](int line) { runCommand(this, [this, line] { chooseLine(line); }); });
    grid->addWidget(lookup_, 0, 1, 1, 2);

    chosenLine_ = new QLabel(this);
    chosenLine_->setObjectName(QStringLiteral("LChosen"));
    grid->addWidget(chosenLine_, 1, 1, 1, 2);

    newShooter_ = new QPushButton(en ? QStringLiteral("Add a new shooter to main database")
                                     : QStringLiteral("&Datensatz für nicht gespeicherten "
                                                      "Schützen anlegen"),
                                  this);
    newShooter_->setObjectName(QStringLiteral("BitBtn3"));
    // Not auto-default, so Enter goes to the default take button and not to this one.
    newShooter_->setAutoDefault(false);
    connectCommand(newShooter_, this, [this] { addNewShooter(); });
    grid->addWidget(newShooter_, 2, 0, 1, 3);

    take_ = new QPushButton(
        en ? QStringLiteral("Add selected shooter") : QStringLiteral("&Schützen übernehmen"), this);
    take_->setObjectName(QStringLiteral("BitBtn1"));
    // Enter confirms the dialog; confirm does nothing while no shooter is picked.
    take_->setDefault(true);
    connectCommand(take_, this, [this] { confirm(); });
    cancel_ = new QPushButton(en ? QStringLiteral("Cancel") : QStringLiteral("A&bbruch"), this);
    cancel_->setObjectName(QStringLiteral("BitBtn2"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(take_, 3, 1);
    grid->addWidget(cancel_, 3, 2);

    lookup_->setFocus();
    // Starts with an empty line and the take button disabled, because chosen_ is still 0.
    showChosen();
}

TF_NEUERSCHUETZE::~TF_NEUERSCHUETZE() = default;

void TF_NEUERSCHUETZE::chooseLine(int line) {
    // A negative line or a failed cursor move clears both the key and the combo's selection, so no
    // key is kept while nothing is shown as picked.
    if (line < 0 || !model_->moveCursorTo(line)) {
        chosen_ = 0;
        lookup_->setCurrentIndex(-1);
    } else {
        // Read right after the move, while the cursor stands on the chosen line.
        chosen_ = shooters_.asInt(kKey);
        lookup_->setCurrentIndex(line);
    }
    showChosen();
}

void TF_NEUERSCHUETZE::addNewShooter() {
    // Without a window set the key is 0, so the steps below only reset the cursor and clear the
    // pick.
    const qint64 key = shooterWindow_ ? shooterWindow_(this) : 0;
    // The shooter window may have changed the cursor's order and filter, or closed it.
    if (!shooters_.isOpen())
        shooters_.open();
    // Last-name order, no filter and a refresh bring the cursor back to what the lookup lists, so
    // the located record's recNo is used as the lookup line.
    shooters_.setIndexName(QStringLiteral("I_NACHNAME"));
    shooters_.clearFilter();
    shooters_.refresh();
    // A key of 0, or a key that is not found, picks nobody.
    if (key > 0 && shooters_.locate(kKey, key))
        chooseLine(shooters_.recNo());
    else
        chooseLine(-1);
}

void TF_NEUERSCHUETZE::confirm() {
    if (chosen_ > 0)
        accept();
}

void TF_NEUERSCHUETZE::showChosen() {
    if (chosen_ <= 0) {
        chosenLine_->setText(QString());
        // The take button cannot be used while nothing is picked.
        take_->setEnabled(false);
        return;
    }
    QStringList parts;
    // The five fields come from the cursor's current record, which chooseLine has just moved to,
    // and are joined with two spaces.
    for (const char* f : {"Nachname", "Vorname", "Geburtsdatum", "Postleitzahl", "Ort"})
        parts << shooters_.displayText(QLatin1String(f));
    chosenLine_->setText(parts.join(QStringLiteral("  ")));
    take_->setEnabled(true);
}

} // namespace tallyvex
