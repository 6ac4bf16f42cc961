/*
 * Runs the timetable window TF_SQUAD: a grid over one day's slot rows, with twelve range columns,
 * and four day buttons. Choosing a day regenerates that day's slots and shows the two timetable
 * print buttons. Typed cells pass through readTypedCell, which asks slotCellRefusal and refuses by
 * throwing RangeError. The grid's context menu sets a cell through the two-step dialog Tf_SQUID (a
 * round first, then one of the squads offered), clears it, or prints scoresheets. Cell commands go
 * through currentCell, which needs a chosen day and stores pending grid edits first. Printouts are
 * fetched by name from timetablePrintouts() with the day as the "day" option, and TFSLOT picks the
 * six columns of the timetable with shooters.
 */
#include "timetable_window.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "reports/print_dialogs.h"
#include "shell/help_pages.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/wait_window.h"
#include "timetable_operations.h"
#include "timetable_printout_entries.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/help_picture.h"
#include "widgets/opening_click.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

// Each entry gives a panel name, then its German and English caption. The names are what
// addCommand and addCloseCommand bind commands to.
const PanelCaption bottomBar[] = {
    {"HELPPANEL", " H E L P", " H E L P"},
    {"Panel4", "SCHLIESSEN", "Close"},
};

/// The grid's columns; a cell typed into range r is read by readCell(r, text).
QVector<GridColumn> slotColumns(const CompetitionCopy& copy,
                                const std::function<QVariant(int, const QString&)>& readCell) {
    // The order is date, time, then ranges 1 … 12 under fields "S1" … "S12". selectedRange parses
    // the range back out of that field name.
    QVector<GridColumn> out;
    GridColumn date{QStringLiteral("DATUM"), QStringLiteral("Datum:"), QStringLiteral("Date:"), 80,
                    true};
    out << date;
    out << GridColumn{QStringLiteral("BEGINN"), QStringLiteral("Zeit:"), QStringLiteral("Time:"),
                      50};
    for (int r = 1; r <= 12; ++r) {
        GridColumn c{QStringLiteral("S%1").arg(r), QStringLiteral("Stand %1").arg(r),
                     QStringLiteral("Range%1:").arg(r), 64};
        c.alignment = Qt::AlignCenter;
        // r is captured by value, so each column hands its own range to readCell.
        c.readTyped = [readCell, r](const QString& typed) { return readCell(r, typed); };
        c.refusesLongText = true;
        // Compak Sporting names its ranges after the rounds and uses eight of them.
        if (copy.ISSPORTING) {
            // In the sporting set-up, ranges 1 … 8 take their title from copy.R plus a colon and
            // narrow to 55 px. Ranges 9 … 12 are hidden but stay in the list, so the "S" field of
            // every column still matches its range.
            if (r <= 8) {
                c.titleDe = c.titleEn = copy.R[size_t(r - 1)] + QLatin1Char(':');
                c.width = 55;
            } else {
                c.hidden = true;
            }
        }
        out << c;
    }
    return out;
}

} // namespace

Tf_SQUID::Tf_SQUID(Session& session, const OpenCompetition& competition, QDate day, QTime time,
                   QWidget* parent)
    : QDialog(parent), session_(session), competition_(competition.key) {
    setObjectName(QStringLiteral("Tf_SQUID"));
    // Opened by a double click on a cell; its second click must not pick a squad here.
    ignoreTheOpeningClick(this);
    const bool en = session.english();
    setWindowTitle(en ? QStringLiteral("Add Squad/Round to timetable:")
                      : QStringLiteral("Rottenplan erstellen:"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setText((en ? QStringLiteral("Day:%1   Time:%2") : QStringLiteral("Tag:%1   Zeit:%2"))
                        .arg(day.toString(QStringLiteral("dd.MM.yyyy")),
                             time.toString(QStringLiteral("hh:mm"))));
    layout->addWidget(header);
    auto* buttons = new QHBoxLayout;
    // One button per round, placed on chooseRound's press.
    for (int r = 1; r <= 8; ++r) {
        const QString de =
            r <= 3 ? QStringLiteral("Runde%1").arg(r) : QStringLiteral("Runde %1").arg(r);
        auto* b = new QPushButton(en ? QStringLiteral("Round %1").arg(r) : de, this);
        b->setObjectName(QStringLiteral("R%1").arg(r));
        connectCommand(b, this, [this, r] { chooseRound(r); });
        // Only the rounds the competition shoots can be placed.
        b->setVisible(r <= competitionRounds(competition.setup));
        buttons->addWidget(b);
        roundButtons_[size_t(r - 1)] = b;
    }
    layout->addLayout(buttons);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("Panel5"));
    heading_->hide();
    layout->addWidget(heading_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->hide();
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The clicked item's row is the index into offered_, the squads in list order.
        runCommand(this, [this, item] { chooseSquad(list_->row(item)); });
    });
    layout->addWidget(list_, 1);
    auto* cancel = new QPushButton(en ? QStringLiteral("Cancel") : QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("Panel2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    resize(360, 420);
}

// Hiding all round buttons fixes the round once chosen. offered_ keeps the squad numbers in the
// order they were added to the list, so a list row maps straight back to its squad.
void Tf_SQUID::chooseRound(int round) {
    round_ = round;
    for (QPushButton* b : roundButtons_)
        b->hide();
    const bool en = session_.english();
    heading_->setText((en ? QStringLiteral("Round %1:") : QStringLiteral("Runde %1:")).arg(round));
    offered_ = squadsOffered(session_.tdm(), competition_, round);
    list_->clear();
    for (int squad : offered_)
        list_->addItem(squadItemText(squad, en));
    heading_->show();
    list_->show();
}

void Tf_SQUID::chooseSquad(int row) {
    // A row outside the list leaves the dialog open and nothing chosen.
    if (row < 0 || row >= offered_.size())
        return;
    squad_ = offered_[row];
    accept();
}

TFSLOT::TFSLOT(bool english, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSLOT"));
    setWindowTitle(english ? QStringLiteral("Quorvane Tallyvex - Please select ranges to print on "
                                            "timetable:")
                           : QStringLiteral("Tallyvex - Auswahl Stände für Druck"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(
        english ? QStringLiteral("You can print up to 6 ranges on 1 timetable - please select "
                                 "ranges:")
                : QStringLiteral("Sie können bis zu 6 Stände auf einen Zeitplan ausdrucken - "
                                 "geben Sie nun die Stände an:"),
        this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setWordWrap(true);
    layout->addWidget(header);
    auto* rows = new QGridLayout;
    const QStringList items = rangeChoiceItems(english);
    // List k starts on item k, which is range k, so the untouched dialog prints ranges 1 … 6.
    for (int k = 1; k <= 6; ++k) {
        rows->addWidget(new QLabel(QStringLiteral(" Spalte %1:").arg(k), this), k - 1, 0);
        // Pick-only: a typed range that is no item cannot stand in a list.
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("CB%1").arg(k));
        list->setEditable(false);
        list->addItems(items);
        list->setCurrentIndex(k);
        rows->addWidget(list, k - 1, 1);
        lists_[size_t(k - 1)] = list;
    }
    layout->addLayout(rows);
    auto* close = new QPushButton(english ? QStringLiteral("CLOSE") : QStringLiteral("ENDE"), this);
    close->setObjectName(QStringLiteral("Panel8"));
    // The caller reads columns() whatever the dialog returns, so the lists count as they stand
    // however the window is closed.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    setMinimumWidth(440);
}

// Each list's index passes through printColumnOfItem: index 0 and no selection both give 0, a
// column left out.
PrintColumns TFSLOT::columns() const {
    PrintColumns out{};
    for (int k = 0; k < 6; ++k)
        out[size_t(k)] = printColumnOfItem(lists_[size_t(k)]->currentIndex());
    return out;
}

TF_SQUAD::TF_SQUAD(Session& session, OpenCompetition competition, Cursor& slots, QWidget* parent)
    : ListWindow(parent, session, slots,
                 {QStringLiteral("TF_SQUAD"),
                  QStringLiteral("Zeitplan und Rottenzuteilung erstellen"),
                  QStringLiteral("Timetable and printing of scoresheets:"),
                  slotColumns(competition.setup,
                              [this](int range, const QString& typed) {
                                  // A cell typed into range r is checked by readTypedCell with
                                  // that range.
                                  return readTypedCell(range, typed);
                              }),
                  bottomBar}),
      session_(session), competition_(std::move(competition)) {
    followCompetition(session, this, competition_);
    grid()->setObjectName(QStringLiteral("DBGrid1"));
    // The slots of a day come from its generation only: a row started in the grid would have
    // no competition, day or time, and what is typed into it would be lost.
    grid()->setAppending(false);
    // The navigator's insert button is removed so rows cannot be started there either.
    navigator()->setVisibleButtons(DbNavigator::allButtons() &
                                   ~DbNavigator::Buttons(DbNavigator::Insert));
    panel(QStringLiteral("HELPPANEL"))->setPicture(helpPanelPicture());
    grid()->setToolTip(QStringLiteral("Klicken Sie mit der rechten Maustaste auf ein Feld, für die "
                                      "erweiterten Möglichkeiten"));
    auto* top = qobject_cast<QVBoxLayout*>(layout());
    auto* days = new QHBoxLayout;
    // The four day buttons stay hidden until showStep labels the days the competition has.
    for (int d = 1; d <= 4; ++d) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("TX%1").arg(d));
        b->hide();
        connectCommand(b, this, [this, d] { chooseDay(d); });
        days->addWidget(b);
        dayButtons_[size_t(d - 1)] = b;
    }
    days->addStretch(1);
    // The two timetable printouts need a chosen day.
    const auto printButtonOf = [this, days](const char* name, auto command) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->hide();
        connectCommand(b, this, command);
        days->addWidget(b);
        return b;
    };
    timetableWithShooters_ = printButtonOf("ZPEX", [this] { printTimetableWithShooters(); });
    colourTimetable_ = printButtonOf("ZP", [this] { printColourTimetable(); });
    // The day row goes in at position 1 and the round sequence row at position 2 of the window's
    // vertical layout.
    top->insertLayout(1, days);
    auto* sequences = new QHBoxLayout;
    sequenceHeading_ = new QLabel(this);
    sequenceHeading_->setObjectName(QStringLiteral("Panel7"));
    sequences->addWidget(sequenceHeading_);
    for (int r = 1; r <= 8; ++r) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("MS%1").arg(r));
        sequences->addWidget(l);
        sequenceLabels_[size_t(r - 1)] = l;
    }
    sequences->addStretch(1);
    top->insertLayout(2, sequences);

    menu_ = new QMenu(this);
    const struct {
        const char* name;
        const char* german;
        const char* english;
        std::function<void()> command;
    } items[] = {
        {"RR1", "Rotte/Runde setzen", "Set Squad/Round", [this] { setCell(); }},
        {"RR2", "Eingabe löschen", "Clear field", [this] { clearCell(); }},
        {"RR3", "Rottenzettel  st. drucken", "Print standard scoresheet",
         [this] { printCell(false); }},
        {"RR4", "Rottenzettel cps drucken", "Print scoresheet for Compak Sporting",
         [this] { printCell(true); }},
        {"RR5", "Alle Rottenzettel standard für markierten Stand drucken",
         "For selected row: print all scoresheets - standard", [this] { printColumn(false); }},
        {"RR6", "Alle Rottenzettel Compak Sporting für Markierten Stand drucken",
         "For selected row: print all scroresheets - Compak Sporting",
         [this] { printColumn(true); }},
    };
    // The menu items are created once; each label is taken in the session's language when the
    // window is built.
    for (const auto& item : items) {
        QAction* a = menu_->addAction(
            session.inLanguage(QString::fromUtf8(item.german), QString::fromUtf8(item.english)));
        a->setObjectName(QString::fromLatin1(item.name));
        connectCommand(a, this, item.command);
    }
    connect(grid(), &DataGrid::contextMenuWanted, this,
            [this](const QPoint& at) { menu_->popup(at); });

    addCommand("HELPPANEL", [this] { showHelp(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
}

TF_SQUAD::~TF_SQUAD() {
    // The slot cursor belongs to the caller, so grid and navigator let go of it before the window
    // is destroyed.
    grid()->setCursor(nullptr);
    navigator()->setCursor(nullptr);
}

void TF_SQUAD::showStep() {
    applyLanguage(session_.language());
    const bool en = session_.english();
    const CompetitionCopy& copy = competition_.setup;
    // Only days that competitionDays returns get a label. A day's number picks its button (number
    // − 1), so it must lie in 1 … 4.
    for (const CompetitionDay& d : competitionDays(copy)) {
        QPushButton* b = dayButtons_[size_t(d.number - 1)];
        b->setText((en ? QStringLiteral("Day%1:%2") : QStringLiteral("Tag%1:%2"))
                       .arg(d.number)
                       .arg(d.date.toString(QStringLiteral("dd.MM.yy"))));
        b->show();
    }
    timetableWithShooters_->setText(en ? QStringLiteral("Print Timetable with shooters")
                                       : QStringLiteral("Rottenplan mit Teilnehmer drucken"));
    colourTimetable_->setText(en ? QStringLiteral("Print timetable")
                                 : QStringLiteral("Rottenplan drucken"));
    sequenceHeading_->setText(en ? QStringLiteral("Position of shooters in round:")
                                 : QStringLiteral("Schützenposition in Runde:"));
    // Each round label shows the round number and its copy.SAR entry.
    for (int r = 1; r <= 8; ++r)
        sequenceLabels_[size_t(r - 1)]->setText(
            (en ? QStringLiteral("Round%1:%2") : QStringLiteral("Runde%1:%2"))
                .arg(r)
                .arg(copy.SAR[size_t(r - 1)]));
}

// An unknown day number changes nothing. For a known day, the grid editor is closed before
// arrangeRows lets prepareTimetableDay regenerate the slots from the day's date and start and the
// competition's Rundendauer. The day is then remembered and both print buttons are shown.
void TF_SQUAD::chooseDay(int day) {
    for (const CompetitionDay& d : competitionDays(competition_.setup)) {
        if (d.number != day)
            continue;
        closeGridEditor();
        arrangeRows([&] {
            prepareTimetableDay(session_.tdm(), competition_.key, d.date, d.start,
                                competition_.setup.Rundendauer);
        });
        day_ = d.date;
        timetableWithShooters_->show();
        colourTimetable_->show();
    }
}

QPushButton* TF_SQUAD::printButton(const QString& name) const {
    // "ZP" gives the colour timetable button; any other name gives the shooters button.
    return name == QLatin1String("ZP") ? colourTimetable_ : timetableWithShooters_;
}

int TF_SQUAD::selectedRange() const {
    // A field "S7" gives range 7. No current column, the date or time column, a bare "S" or a
    // non-numeric rest give 0.
    const int col = grid()->currentIndex().column();
    if (col < 0)
        return 0;
    const QString field = grid()->tableModel()->column(col).field;
    if (field.size() < 2 || !field.startsWith(QLatin1Char('S')))
        return 0;
    return field.mid(1).toInt();
}

std::optional<TF_SQUAD::CurrentCell> TF_SQUAD::currentCell() {
    const int range = selectedRange();
    Cursor& slots = *grid()->cursor();
    // Nothing is done without a range column, a chosen day, any rows or a current row.
    if (range == 0 || !day_.isValid() || slots.isEmpty() || slots.recNo() < 0)
        return std::nullopt;
    // What was typed into the grid is stored before the cell is read or changed.
    closeGridEditor();
    slots.post();
    // The slot's LFN is the key that setSlotCell, clearSlotCell and the scoresheet's "slot" option
    // take.
    return CurrentCell{slots.asInt(QStringLiteral("LFN")), slots.asTime(QStringLiteral("BEGINN")),
                       range};
}

QVariant TF_SQUAD::readTypedCell(int range, const QString& typed) {
    // The grid has put the slot cursor on the row the text is for.
    const Cursor& slots = session_.tdm().T_SQUADT();
    const CellPlace place{slots.asInt(QStringLiteral("LFN")), slots.asDate(QStringLiteral("DATUM")),
                          slots.asTime(QStringLiteral("BEGINN")), range};
    const QString refusal =
        slotCellRefusal(session_.tdm(), competition_.key, competitionRounds(competition_.setup),
                        place, typed, session_.english());
    // A non-empty refusal text stops the cell from being taken. Otherwise the typed text itself
    // becomes the cell's value.
    if (!refusal.isEmpty())
        throw RangeError(refusal);
    return typed;
}

PrintoutOptions TF_SQUAD::dayChoice() const {
    // "day" is set to the number of the competition day whose date equals day_. With no day
    // matched, the options stay empty.
    PrintoutOptions choice;
    for (const CompetitionDay& day : competitionDays(competition_.setup))
        if (day.date == day_)
            choice.set(QStringLiteral("day"), QString::number(day.number));
    return choice;
}

TF_SQUAD::SheetPrint TF_SQUAD::makeSheets(const char* printout, PrintoutOptions choice,
                                          bool sporting) {
    // The window's day always overrides any "day" the caller set. "compak" is set without a value
    // for the sporting sheets.
    choice.set(QStringLiteral("day"), dayChoice().value(QStringLiteral("day")));
    if (sporting)
        choice.set(QStringLiteral("compak"));
    PrintoutRequest request = windowPrintoutRequest(session_, competition_, std::move(choice));
    SheetPrint print;
    // Warnings raised while the printout is made are gathered into print, which outlives that call
    // here.
    request.warn = [&print](const QString& warning) { print.warnings << warning; };
    print.report = makeWindowPrintout(this, printoutNamed(timetablePrintouts(), printout), request);
    print.context = request.context;
    return print;
}

void TF_SQUAD::tell(const QStringList& warnings) {
    // One message per warning, in order.
    for (const QString& warning : warnings)
        prompts().inform(this, warning);
}

void TF_SQUAD::setCell() {
    const auto cell = currentCell();
    if (!cell)
        return;
    Tf_SQUID dialog(session_, competition_, day_, cell->start, this);
    // A cancelled dialog, or one left without a squad, leaves the cell as it was.
    if (prompts().runDialog(dialog) != QDialog::Accepted || dialog.squad() == 0)
        return;
    setSlotCell(session_.tdm(), cell->slotKey, cell->range, dialog.squad(), dialog.round(),
                session_.english());
    // The cursor is re-read so the grid shows the cell as stored.
    grid()->cursor()->refresh();
}

void TF_SQUAD::clearCell() {
    const auto cell = currentCell();
    if (!cell)
        return;
    // The stored cell is cleared through clearSlotCell, then the grid re-reads it.
    clearSlotCell(session_.tdm(), cell->slotKey, cell->range);
    grid()->cursor()->refresh();
}

void TF_SQUAD::printCell(bool sporting) {
    const auto cell = currentCell();
    if (!cell)
        return;
    PrintoutOptions choice;
    // The sheet is asked for by slot key and range; makeSheets adds the day.
    choice.set(QStringLiteral("slot"), QString::number(cell->slotKey));
    choice.set(QStringLiteral("range"), QString::number(cell->range));
    const SheetPrint print = makeSheets("scoresheet", choice, sporting);
    if (!print.report)
        return;
    // The overfull squad is named before the sheet is seen.
    tell(print.warnings);
    printDialogs().showPreview(*print.report, print.context, this);
}

void TF_SQUAD::printColumn(bool sporting) {
    const int range = selectedRange();
    if (range == 0) {
        // Without a range column the user is told so; without a chosen day nothing happens.
        prompts().inform(this, invalidRangeMessage(session_.english()));
        return;
    }
    if (!day_.isValid())
        return;
    closeGridEditor();
    // Pending grid edits are stored first, so the sheets read what is on screen.
    grid()->cursor()->post();
    PrintoutOptions choice;
    choice.set(QStringLiteral("range"), QString::number(range));
    const SheetPrint print = makeSheets("scoresheets", choice, sporting);
    // Refused, the cells that could not be read are named after the refusal; printed, after
    // the one printer set-up for the whole column. Cancelling it prints nothing and warns of
    // nothing.
    if (!print.report || printWithSetUp(*print.report, printDialogs(), print.context, this))
        tell(print.warnings);
}

void TF_SQUAD::printColourTimetable() {
    if (!day_.isValid())
        return;
    closeGridEditor();
    // The colour timetable is built from the stored slots, so grid edits are posted before the
    // printout is asked for.
    grid()->cursor()->post();
    previewPrintout(this, session_, printoutNamed(timetablePrintouts(), "colour-timetable"),
                    windowPrintoutRequest(session_, competition_, dayChoice()));
}

void TF_SQUAD::printTimetableWithShooters() {
    if (!day_.isValid())
        return;
    closeGridEditor();
    grid()->cursor()->post();
    QStringList warnings;
    {
        // The work table is built while the wait window shows. Its warnings come in one message
        // before the range dialog opens.
        WaitGuard wait(session_.waitWindow(), session_.language());
        warnings = buildTimetableWithShooters(session_.tdm(), competition_.key, competition_.setup,
                                              daySlots(session_.tdm(), competition_.key, day_),
                                              session_.english());
    }
    if (!warnings.isEmpty())
        prompts().inform(this, warnings.join(QLatin1Char('\n')));
    TFSLOT ranges(session_.english(), this);
    prompts().runDialog(ranges);
    PrintoutOptions choice = dayChoice();
    // The six chosen columns travel as the "ranges" word, e.g. "1,2,0,0,0,0".
    choice.set(QStringLiteral("ranges"), printColumnsWord(ranges.columns()));
    PrintoutRequest request = windowPrintoutRequest(session_, competition_, choice);
    // The request is given the TSQT table just built through holdRows.
    request.holdRows(session_.tdm().TSQT());
    previewPrintout(this, session_, printoutNamed(timetablePrintouts(), "timetable-shooters"),
                    request);
}

void TF_SQUAD::showHelp() {
    session_.showHelp(HelpTopic::Timetable);
}

void TF_SQUAD::closeCommand() {
    closeGridEditor();
    Cursor& slots = *grid()->cursor();
    // Pending edits are stored, and grid and navigator let go of the cursor before it is closed
    // and the window shuts.
    slots.post();
    grid()->setCursor(nullptr);
    navigator()->setCursor(nullptr);
    slots.close();
    closeWindow();
}

} // namespace tallyvex
