/*
 * Shows the live standings full screen on a chosen screen, one class at a time. LiveBoardWindow
 * reads the standings from keeper_ on start, after each score event for its competition (gathered
 * for 100 ms by refreshTimer_) and whenever the database generation has moved, then refills the
 * table in place. pageTimer_ scrolls a long class a screenful at a time and then turns to the next
 * shown class, wrapping round; markTimer_ each second drops highlights whose time is up and
 * catches changes nobody announced. Entries that changed between two readings are highlighted for
 * markSeconds. askLiveBoardOptions gathers the screen, the classes and the seconds per page before
 * a board is made.
 */
#include "live_board_window.h"

#include "data/database.h"
#include "scoring/score_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

const QColor kBoard(0x10, 0x20, 0x38);
const QColor kText(Qt::white);
const QColor kMarked(0xFF, 0xD8, 0x40);
const QColor kStripe(0x18, 0x2C, 0x4C);

// An unset value shows as an empty cell.
QString valueText(const LiveValue& v) {
    return v ? QString::number(*v) : QString();
}

/// The board's columns for a class: the rounds of the competition, and the shoot-off and the
/// final only once someone in the class has one.
struct Columns {
    // Eight rounds is the fallback when the standings give none.
    int rounds = 8;
    bool shootOff = false;
    bool final = false;

    // Four fixed columns (place, start number, name, nation), the rounds, the optional shoot-off
    // and final, and the total: with 8 rounds and a shoot-off, 4 + 8 + 1 + 0 + 1 = 14.
    int count() const { return 4 + rounds + int(shootOff) + int(final) + 1; }
};

// With no class to show, the shoot-off and final columns stay off; one entry with a value turns
// its column on for the whole class.
Columns columnsOf(const LiveStandings& s, const LiveClass* c) {
    Columns cols;
    cols.rounds = s.rounds >= 1 ? s.rounds : 8;
    if (c)
        for (const LiveEntry& e : c->entries) {
            cols.shootOff = cols.shootOff || e.shootOff.has_value();
            cols.final = cols.final || e.final.has_value();
        }
    return cols;
}

// Gives the cells in headerOf's order: the place with a trailing dot, and the name as "surname,
// first name".
QStringList cellsOf(const LiveEntry& e, const Columns& cols) {
    QStringList cells{QString::number(e.place) + QLatin1Char('.'), e.startNumber,
                      e.surname + QStringLiteral(", ") + e.firstName, e.nation};
    for (int k = 0; k < cols.rounds; ++k)
        cells << valueText(e.rounds[size_t(k)]);
    if (cols.shootOff)
        cells << valueText(e.shootOff);
    if (cols.final)
        cells << valueText(e.final);
    cells << QString::number(e.total);
    return cells;
}

QStringList headerOf(const Columns& cols, bool english) {
    QStringList h{english ? QStringLiteral("Pos.") : QStringLiteral("Platz"),
                  english ? QStringLiteral("B.No.") : QStringLiteral("St.Nr."),
                  QStringLiteral("Name"),
                  english ? QStringLiteral("Nat.") : QStringLiteral("Land")};
    for (int k = 1; k <= cols.rounds; ++k)
        h << QStringLiteral("R%1").arg(k);
    if (cols.shootOff)
        h << (english ? QStringLiteral("S/O") : QStringLiteral("Stechen"));
    if (cols.final)
        h << (english ? QStringLiteral("Final") : QStringLiteral("Finale"));
    h << QStringLiteral("Total");
    return h;
}

} // namespace

LiveBoardWindow::LiveBoardWindow(Database& db, CompetitionKey competitionKey,
                                 const LiveBoardOptions& options, bool english, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), db_(db), key_(competitionKey),
      keeper_(db, competitionKey), options_(options), english_(english) {
    setObjectName(QStringLiteral("TF_LIVE"));
    setWindowTitle(english ? QStringLiteral("Live results") : QStringLiteral("Live-Ergebnisse"));
    // A board on the clubhouse screen must never take the keyboard from the office.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Keys reach the board only after it was clicked, so Escape in keyPressEvent closes it only
    // then.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBoard);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Base, kBoard);
    p.setColor(QPalette::AlternateBase, kStripe);
    p.setColor(QPalette::Text, kText);
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
        return l;
    };
    name1_ = label("L_NAME1");
    name2_ = label("L_NAME2");
    className_ = label("L_CLASS");
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("GRID"));
    // The table takes no focus, edits or selection, so a stray click changes nothing; its scroll
    // bars are hidden because pageOn scrolls it.
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setAlternatingRowColors(true);
    table_->setShowGrid(false);
    table_->verticalHeader()->hide();
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling per item makes the scroll bar count rows, which is what pageOn steps by.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    layout->addWidget(table_, 1);

    pageTimer_ = new QTimer(this);
    // A zero or negative secondsPerPage becomes one second.
    pageTimer_->setInterval(std::max(1, options_.secondsPerPage) * 1000);
    connect(pageTimer_, &QTimer::timeout, this, &LiveBoardWindow::pageOn);
    // Several scores stored together (a scorecard of six) are shown as one update.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    // Later events do not restart this timer (see scheduleRefresh), so a burst is shown at most
    // 100 ms after its first score.
    refreshTimer_->setInterval(100);
    connect(refreshTimer_, &QTimer::timeout, this, &LiveBoardWindow::refresh);
    markTimer_ = new QTimer(this);
    markTimer_->setInterval(1000);
    connect(markTimer_, &QTimer::timeout, this, &LiveBoardWindow::clearOldMarks);
    connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, this,
            [this](CompetitionKey competition, qint64, ScoreSource) {
                // Scores of other competitions are ignored.
                if (key_ == competition)
                    scheduleRefresh();
            });

    // The generation is read before the standings, so a change stored in between leaves them
    // unequal and clearOldMarks refreshes within a second.
    generation_ = db_.generation();
    standings_ = keeper_.current();
    name1_->setText(standings_.name1);
    name2_->setText(standings_.name2);
    // Starts on the first shown class with the scroll at the top.
    showClass(0);
    pageTimer_->start();
    markTimer_->start();
}

LiveBoardWindow::~LiveBoardWindow() = default;

void LiveBoardWindow::showOnScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = nullptr;
    // A valid chosen index wins; otherwise the last of several screens; with a single screen no
    // screen is set and the window goes full screen where it is.
    if (options_.screen >= 0 && options_.screen < screens.size())
        screen = screens[options_.screen];
    else if (screens.size() > 1)
        screen = screens.last(); // the office works on the first
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    showFullScreen();
}

// The pointers point into standings_ and are void once refresh replaces it, so every caller takes
// them afresh and none keeps them. An empty option list shows every class.
QVector<const LiveClass*> LiveBoardWindow::shownClasses() const {
    QVector<const LiveClass*> out;
    for (const LiveClass& c : standings_.classes)
        if (options_.classes.isEmpty() || options_.classes.contains(c.name))
            out << &c;
    return out;
}

QString LiveBoardWindow::shownClass() const {
    const auto classes = shownClasses();
    // An index past the shown classes gives an empty name, which refresh then matches with
    // nothing, falling back to the first class.
    return classIndex_ < classes.size() ? classes[classIndex_]->name : QString();
}

QList<qint64> LiveBoardWindow::markedEntries() const {
    return markedUntil_.keys();
}

void LiveBoardWindow::scheduleRefresh() {
    // Starting only an idle timer lets the first event of a burst fix the moment of the refresh.
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
}

void LiveBoardWindow::refresh() {
    const QString shown = shownClass();
    generation_ = db_.generation();
    LiveStandings fresh = keeper_.current();
    // Each entry changed between the old and new standings is marked until now plus markSeconds; a
    // further change before then moves its end on.
    const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(options_.markSeconds);
    for (const qint64 key : changedEntries(standings_, fresh))
        markedUntil_.insert(key, until);
    standings_ = std::move(fresh);
    name1_->setText(standings_.name1);
    name2_->setText(standings_.name2);
    // Stay on the class shown; a class that vanished gives way to the first.
    const auto classes = shownClasses();
    // Example: if "B" was shown second and "A" has gone, "B" is now first and the index becomes 0;
    // fillTable does not reset the scroll position.
    int index = 0;
    for (int i = 0; i < classes.size(); ++i)
        if (classes[i]->name == shown)
            index = i;
    classIndex_ = index;
    fillTable();
}

void LiveBoardWindow::pageOn() {
    QScrollBar* bar = table_->verticalScrollBar();
    // Example: with 20 rows to a page, at 0 of a maximum of 35 the bar moves to 19, then to 35,
    // and only the next tick turns to the next class.
    if (bar->value() < bar->maximum()) {
        // A class longer than the screen scrolls a screenful, keeping one row for orientation.
        bar->setValue(std::min(bar->maximum(), bar->value() + std::max(1, bar->pageStep() - 1)));
        return;
    }
    const auto classes = shownClasses();
    // After the last shown class it wraps to the first; with none shown it stays at index 0.
    showClass(classes.isEmpty() ? 0 : (classIndex_ + 1) % int(classes.size()));
}

void LiveBoardWindow::showClass(int index) {
    classIndex_ = index;
    fillTable();
    // A newly shown class always starts at its top.
    table_->verticalScrollBar()->setValue(0);
}

void LiveBoardWindow::fillTable() {
    const auto classes = shownClasses();
    // With no class to show the table empties and the title says there are no results yet.
    const LiveClass* c = classIndex_ < classes.size() ? classes[classIndex_] : nullptr;
    className_->setText(c ? c->name
                          : (english_ ? QStringLiteral("No results yet")
                                      : QStringLiteral("Noch keine Ergebnisse")));
    const Columns cols = columnsOf(standings_, c);
    // Cells are changed in place, so an update never blanks the board for a moment.
    table_->setUpdatesEnabled(false);
    // The resize modes are set again only when the column count changes; the name column, index 2,
    // takes the spare width.
    if (table_->columnCount() != cols.count()) {
        table_->setColumnCount(cols.count());
        table_->setHorizontalHeaderLabels(headerOf(cols, english_));
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    } else {
        // Same count, but the captions may still differ, say a final column where a shoot-off one
        // was.
        table_->setHorizontalHeaderLabels(headerOf(cols, english_));
    }
    const int rows = c ? int(c->entries.size()) : 0;
    // Shrinking the row count drops the surplus rows; rows added get their items in the loop
    // below.
    table_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const LiveEntry& e = c->entries[r];
        const QStringList cells = cellsOf(e, cols);
        const bool marked = markedUntil_.contains(e.key);
        for (int col = 0; col < cells.size(); ++col) {
            // Existing items are reused; a new one gets its alignment once, left for the name and
            // centred for the rest.
            QTableWidgetItem* item = table_->item(r, col);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(col == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::AlignCenter);
                table_->setItem(r, col, item);
            }
            // Text is set only when it differs, so unchanged cells are left alone.
            if (item->text() != cells[col])
                item->setText(cells[col]);
            // Each cell carries the entry's key under Qt::UserRole.
            item->setData(Qt::UserRole, e.key);
            // A marked row shows black text on the marked colour; an unmarked one clears the brush
            // so the palette's alternating stripes show, with white text.
            item->setBackground(marked ? QBrush(kMarked) : QBrush());
            item->setForeground(marked ? QBrush(Qt::black) : QBrush(kText));
        }
    }
    table_->setUpdatesEnabled(true);
}

void LiveBoardWindow::clearOldMarks() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // changed records whether any mark expired, so the table is refilled only then, unless refresh
    // below refills it anyway.
    bool changed = false;
    for (auto it = markedUntil_.begin(); it != markedUntil_.end();) {
        // Erasing through the returned iterator keeps the walk valid while the map shrinks.
        if (it.value() <= now) {
            it = markedUntil_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // A change stored by a path that does not announce it (a name corrected in the entry
    // list) is still shown within a second.
    if (db_.generation() != generation_)
        refresh();
    else if (changed)
        fillTable();
}

void LiveBoardWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the board; other keys pass on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LiveBoardWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Large type for across the room: about twenty rows to a screen.
    const int px = std::max(14, height() / 28);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    table_->setFont(f);
    // The style sheet decides the titles' type, not setFont: their size goes in it, so that the
    // titles read from across the room like the rows.
    table_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #203858; color: white; border: 0; "
                       "font-family: Arial; font-size: %1px; }")
            .arg(px * 4 / 5));
    // Rows are one and a half times the type's size.
    table_->verticalHeader()->setDefaultSectionSize(px * 3 / 2);
    QFont title = f;
    title.setBold(true);
    title.setPixelSize(px * 3 / 2);
    name1_->setFont(title);
    className_->setFont(title);
    QFont second = f;
    second.setPixelSize(px * 6 / 5);
    name2_->setFont(second);
}

bool askLiveBoardOptions(const QStringList& classes, bool english, LiveBoardOptions& options,
                         QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TF_LIVEOPTIONS"));
    dialog.setWindowTitle(english ? QStringLiteral("Live results")
                                  : QStringLiteral("Live-Ergebnisse"));
    auto* form = new QFormLayout(&dialog);
    auto* screen = new QComboBox(&dialog);
    screen->setObjectName(QStringLiteral("CB_SCREEN"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        screen->addItem(QStringLiteral("%1: %2 (%3x%4)")
                            .arg(i + 1)
                            .arg(screens[i]->name())
                            .arg(screens[i]->geometry().width())
                            .arg(screens[i]->geometry().height()));
    // The last screen is the default, as in showOnScreen; with no screens the index is -1.
    screen->setCurrentIndex(int(screens.size()) - 1);
    form->addRow(english ? QStringLiteral("Screen:") : QStringLiteral("Bildschirm:"), screen);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("LB_CLASSES"));
    for (const QString& c : classes) {
        auto* item = new QListWidgetItem(c, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every class starts ticked.
        item->setCheckState(Qt::Checked);
    }
    form->addRow(english ? QStringLiteral("Classes:") : QStringLiteral("Klassen:"), list);
    auto* seconds = new QSpinBox(&dialog);
    seconds->setObjectName(QStringLiteral("SE_SECONDS"));
    // Only 3 to 300 seconds can be chosen; a stored value outside that range is brought into it by
    // the spin box.
    seconds->setRange(3, 300);
    seconds->setValue(options.secondsPerPage);
    form->addRow(english ? QStringLiteral("Seconds per page:")
                         : QStringLiteral("Sekunden je Seite:"),
                 seconds);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // On cancel the options are left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.screen = screen->currentIndex();
    options.secondsPerPage = seconds->value();
    // Example: ticking two of five classes stores those two names; ticking all five stores an
    // empty list, which shownClasses reads as every class, including any that appear later.
    options.classes.clear();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            options.classes << list->item(i)->text();
    // None ticked would show an empty board: like all ticked, it means every class.
    if (options.classes.size() == list->count())
        options.classes.clear();
    return true;
}

} // namespace tallyvex
