/*
 * Shows one shooter's ShooterHistory in a modal dialog: a bold name line with the club, a note, a
 * table with one row per competition, and a lower row with a table of disciplines beside a
 * TrendChart of their recent totals. The constructor moves the history into the dialog and fills
 * both tables and the chart from it once, so the dialog does not re-read the database. The
 * captions are chosen once from the session's language. Print passes the same history to the
 * "shooter-history" printout preview, and Close accepts the dialog.
 */
#include "shooter_history_window.h"

#include "masterdata_printouts.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tallyvex {

namespace {

// One colour per discipline, chosen by the discipline's index modulo 4, so a fifth discipline
// reuses the first colour.
const QColor kLineColours[] = {QColor(0, 90, 170), QColor(200, 60, 0), QColor(0, 140, 60),
                               QColor(140, 0, 140)};

// The tables are read-only, select whole rows and show no row numbers; the column count follows
// the number of titles.
QTableWidget* newTable(QWidget* parent, const QString& name, const QStringList& titles) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setColumnCount(int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

// Cells from index firstNumber onward are right-aligned. The competitions table passes 4, which
// aligns Total, Final, Place, List and Bib but leaves Rounds at the left; the disciplines table
// passes 1, which aligns everything but the name.
void setRow(QTableWidget* t, int row, const QStringList& cells, int firstNumber) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= firstNumber)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}

} // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TrendChart"));
    setMinimumHeight(110);
}

// Keeps a copy of the summaries and schedules a repaint.
void TrendChart::setDisciplines(const QVector<DisciplineSummary>& disciplines) {
    disciplines_ = disciplines;
    update();
}

void TrendChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // One vertical scale covers the trends of every discipline, so lines of different disciplines
    // can be compared.
    int low = INT_MAX, high = INT_MIN;
    for (const DisciplineSummary& d : disciplines_)
        for (int t : d.trend) {
            low = std::min(low, t);
            high = std::max(high, t);
        }
    // No discipline has a trend value, so only the white background is painted.
    if (low > high)
        return;
    // Equal totals would divide by zero in y; widening the range keeps them in the middle, for
    // example all 22 gives 21 to 23.
    if (low == high) {
        low -= 1;
        high += 1;
    }
    // The margins leave 36 pixels at the left for the high and low labels and 22 at the bottom for
    // the discipline names.
    const QRectF area = QRectF(rect()).adjusted(36, 10, -10, -22);
    p.setPen(Qt::gray);
    p.drawRect(area);
    p.drawText(QRectF(0, area.top() - 6, 32, 14), Qt::AlignRight, QString::number(high));
    p.drawText(QRectF(0, area.bottom() - 8, 32, 14), Qt::AlignRight, QString::number(low));
    // Maps low to the bottom edge and high to the top edge linearly, for example with 20 to 24 a
    // total of 22 lands halfway up.
    const auto y = [&](int total) {
        return area.bottom() - (total - low) * area.height() / double(high - low);
    };
    for (int i = 0; i < disciplines_.size(); ++i) {
        const DisciplineSummary& d = disciplines_[i];
        const QColor colour = kLineColours[i % 4];
        p.setPen(QPen(colour, 2));
        const int n = int(d.trend.size());
        QPointF previous;
        for (int k = 0; k < n; ++k) {
            // Five places across; a shorter trend ends at the right like a longer one.
            const double x = area.left() + area.width() * (4 - (n - 1 - k)) / 4.0;
            const QPointF point(x, y(d.trend[k]));
            if (k > 0)
                p.drawLine(previous, point);
            p.drawEllipse(point, 3, 3);
            previous = point;
        }
        // The legend names are set 90 pixels apart under the chart, each in its line's colour
        // because the pen is still set.
        p.drawText(QRectF(area.left() + 90 * i, area.bottom() + 4, 88, 16), Qt::AlignLeft,
                   d.discipline);
    }
}

TF_SHO_HISTORY::TF_SHO_HISTORY(Session& session, ShooterHistory history, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session), history_(std::move(history)) {
    setObjectName(QStringLiteral("TF_SHO_HISTORY"));
    const bool en = session_.english();
    setWindowTitle(
        (en ? QStringLiteral("Shooter history: %1") : QStringLiteral("Schützenhistorie: %1"))
            .arg(history_.displayName()));
    setModal(true);
    resize(900, 600);
    // Shadows QObject::tr inside the constructor and picks one of the two UTF-8 literals by
    // language.
    auto tr = [en](const char* german, const char* english) {
        return QString::fromUtf8(en ? english : german);
    };

    auto* layout = new QVBoxLayout(this);
    QString head = history_.displayName();
    if (!history_.club.isEmpty())
        head += QStringLiteral(" (%1)").arg(history_.club);
    auto* name = new QLabel(head, this);
    name->setObjectName(QStringLiteral("LName"));
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    name->setFont(bold);
    layout->addWidget(name);
    // Without competitions, the "not entered yet" sentence comes first; trimmed drops the joining
    // blank when the note about keyless entries is empty.
    QString note = entriesWithoutKeyNote(history_, en);
    if (history_.lines.isEmpty())
        note = (tr("Der Schütze hat noch an keinem Wettkampf teilgenommen.",
                   "The shooter has not entered a competition yet.") +
                QLatin1Char(' ') + note)
                   .trimmed();
    if (!note.isEmpty()) {
        auto* label = new QLabel(note, this);
        label->setObjectName(QStringLiteral("LNote"));
        label->setWordWrap(true);
        layout->addWidget(label);
    }

    competitions_ =
        newTable(this, QStringLiteral("GRID"),
                 {tr("Datum", "Date"), tr("Wettkampf", "Competition"), tr("Klasse", "Class"),
                  tr("Serien", "Rounds"), QStringLiteral("Total"), tr("Finale", "Final"),
                  tr("Platz", "Place"), tr("Liste", "List"), tr("StNr.", "Bib")});
    competitions_->setRowCount(int(history_.lines.size()));
    for (int r = 0; r < history_.lines.size(); ++r) {
        const HistoryLine& l = history_.lines[r];
        // An invalid date, a missing final and places or numbers of 0 all show as empty cells.
        setRow(competitions_, r,
               {l.date.isValid() ? l.date.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                competitionName(l), l.klasse, roundsText(l), QString::number(l.total),
                l.finale ? QString::number(*l.finale) : QString(), historyNumber(l.classPlace),
                historyNumber(l.listPosition), historyNumber(l.startNumber)},
               4);
    }
    competitions_->resizeColumnsToContents();
    // Stretch 3 for the competitions table against 2 for the lower row of disciplines and chart.
    layout->addWidget(competitions_, 3);

    auto* lower = new QHBoxLayout;
    disciplines_ =
        newTable(this, QStringLiteral("GRID2"),
                 {tr("Disziplin", "Discipline"), tr("Wettkämpfe", "Competitions"),
                  tr("Bestes Total", "Best total"), tr("Mittel je Serie", "Mean per round"),
                  tr("Letzte fünf", "Last five")});
    disciplines_->setRowCount(int(history_.disciplines.size()));
    for (int r = 0; r < history_.disciplines.size(); ++r) {
        const DisciplineSummary& d = history_.disciplines[r];
        QStringList trend;
        for (int t : d.trend)
            trend << QString::number(t);
        setRow(disciplines_, r,
               {d.discipline, QString::number(d.competitions), QString::number(d.bestTotal),
                historyMean(d.meanPerRound, en), trend.join(QLatin1Char(' '))},
               1);
    }
    disciplines_->resizeColumnsToContents();
    lower->addWidget(disciplines_, 3);
    auto* chart = new TrendChart(this);
    chart->setDisciplines(history_.disciplines);
    lower->addWidget(chart, 2);
    layout->addLayout(lower, 2);

    auto* bar = new QHBoxLayout;
    auto* printPanel = new CommandPanel(QStringLiteral("PPrint"), QStringLiteral("Drucken"),
                                        QStringLiteral("Print"), this);
    auto* close = new CommandPanel(QStringLiteral("PClose"), QStringLiteral("SCHLIESSEN"),
                                   QStringLiteral("Close"), this);
    // Both panels get the session's language, the same height, and are made usable.
    for (CommandPanel* p : {printPanel, close}) {
        p->applyLanguage(session_.language());
        p->setFixedHeight(35);
        p->setUsable(true);
    }
    bar->addWidget(printPanel);
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);
    connectCommand(printPanel, this, [this] { print(); });
    connectCommand(close, this, [this] { accept(); });
}

void TF_SHO_HISTORY::print() {
    // The request carries the history itself, so the printout shows what the dialog shows without
    // reading the database again.
    PrintoutRequest request = sessionPrintoutRequest(session_, {});
    request.holdRows(history_);
    previewPrintout(this, session_, printoutNamed(masterDataPrintouts(), "shooter-history"),
                    request);
}

} // namespace tallyvex
