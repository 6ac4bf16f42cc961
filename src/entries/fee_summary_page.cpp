/*
 * Builds the fee tab from fixed-size labels, three per row, and positions them by hand instead of
 * through a layout. The constructor creates every cell once and styles the header and total rows.
 * show copies the summary texts into the rows it fills and marks only those as visible, while
 * hideRows keeps just the header. Both then call place, which stacks the visible rows from the top
 * and puts the print command below them; resizeEvent calls place again so the command follows the
 * tab's height.
 */
#include "fee_summary_page.h"

#include "widgets/colors.h"
#include "widgets/command_panel.h"

#include <QLabel>

namespace tallyvex {

namespace {
constexpr int kCellWidth = 200;
constexpr int kRowHeight = 24;
constexpr int kTop = 8;
} // namespace

FeeSummaryPage::FeeSummaryPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FeeSummary"));
    // Indexed by column: the class is left-aligned, the count centred and the sum right-aligned.
    const Qt::Alignment aligns[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                     Qt::AlignRight | Qt::AlignVCenter};
    for (size_t r = 0; r < rows_.size(); ++r) {
        for (size_t c = 0; c < 3; ++c) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("Cell%1_%2").arg(r).arg(c));
            label->setAlignment(aligns[c]);
            label->setFrameShape(QFrame::Box);
            label->setFixedSize(kCellWidth, kRowHeight);
            // The header and total rows get a silver fill and bold text; the palette's Window
            // colour is only painted once autoFillBackground is on.
            if (r == 0 || r == size_t(kTotalRow)) {
                label->setAutoFillBackground(true);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, colors::silver());
                label->setPalette(p);
                QFont bold = label->font();
                bold.setBold(true);
                label->setFont(bold);
            }
            rows_[r][c] = label;
        }
    }
    print_ = new CommandPanel(QStringLiteral("PDruckAbrechnung"),
                              QStringLiteral("Drucke Nenngeld-Abrechnung"),
                              QStringLiteral("Print report"), this);
    // The print command is as wide as the three cells together.
    print_->setFixedSize(3 * kCellWidth, 30);
    hideRows();
}

bool FeeSummaryPage::rowVisible(int row) const {
    return visible_[size_t(row)];
}

void FeeSummaryPage::hideRows() {
    visible_.fill(false);
    visible_[0] = true;
    place();
}

void FeeSummaryPage::show(const FeeSummaryTexts& texts, const QString& language) {
    texts_ = texts;
    const auto fill = [this](int row, const FeeRowTexts& cells) {
        rows_[size_t(row)][0]->setText(cells.klasse);
        rows_[size_t(row)][1]->setText(cells.count);
        rows_[size_t(row)][2]->setText(cells.sum);
        visible_[size_t(row)] = true;
    };
    // Every row is hidden first so rows left over from an earlier, longer summary do not stay
    // visible; their old texts remain in the labels, hidden.
    visible_.fill(false);
    fill(0, texts.header);
    // At most kFeeRowsShown class rows are filled and further ones are not shown; unfilled class
    // rows stay hidden, so the teams and total rows move up.
    for (size_t i = 0; i < texts.classRows.size() && i < size_t(kFeeRowsShown); ++i)
        fill(int(i) + 1, texts.classRows[i]);
    if (texts.hasTeams)
        fill(kTeamsRow, texts.teams);
    fill(kTotalRow, texts.total);
    print_->applyLanguage(language);
    place();
}

void FeeSummaryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FeeSummaryPage::place() {
    // The rows shown stand one below the other; the total directly below the last of them and
    // the print command at the bottom of the tab.
    int y = kTop;
    for (size_t r = 0; r < rows_.size(); ++r) {
        for (size_t c = 0; c < 3; ++c) {
            QLabel* cell = rows_[r][c];
            cell->move(int(c) * kCellWidth, y);
            cell->setVisible(visible_[r]);
        }
        // Only visible rows advance y, so hidden rows leave no gap. For example, the header, two
        // class rows and the total put the total at 8 + 3 × 24 = 80.
        if (visible_[r])
            y += kRowHeight;
    }
    // The command sits kTop above the tab's bottom, but never closer than one empty row below the
    // last visible row: with y = 104 it stands at 128 or lower.
    print_->move(0, std::max(y + kRowHeight, height() - print_->height() - kTop));
    // The minimum size covers the rows, one gap row, the command and the bottom margin, so
    // shrinking the tab cannot push the command onto the rows.
    setMinimumSize(3 * kCellWidth, y + kRowHeight + print_->height() + kTop);
}

} // namespace tallyvex
