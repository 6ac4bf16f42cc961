#pragma once

#include "entries/fee_operations.h"

#include <QWidget>
#include <array>

class QLabel;

namespace tallyvex {

class CommandPanel;

/// The fee tab of the entry list ("Nenngeldabrechnung" / "Money received"): rows of three cells
/// 200 pixels wide (class, count, sum) under a silver header, six class rows, a teams row and
/// the silver total row placed directly below the last row shown, and the print command of the
/// fee account at the bottom.
class FeeSummaryPage : public QWidget {
    Q_OBJECT
public:
    explicit FeeSummaryPage(QWidget* parent = nullptr);

    /// Hides every row but the header (the first step each time the tab is shown).
    void hideRows();
    /// Shows the summary's texts in the session's language.
    void show(const FeeSummaryTexts& texts, const QString& language);
    const FeeSummaryTexts& shown() const { return texts_; }

    CommandPanel* printCommand() const { return print_; }
    /// The cells of a row: 0 the header, 1..6 the class rows, 7 the teams row, 8 the total row.
    QLabel* cell(int row, int column) const { return rows_[size_t(row)][size_t(column)]; }
    bool rowVisible(int row) const;

    static constexpr int kTeamsRow = kFeeRowsShown + 1;
    static constexpr int kTotalRow = kFeeRowsShown + 2;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::array<std::array<QLabel*, 3>, kFeeRowsShown + 3> rows_{};
    std::array<bool, kFeeRowsShown + 3> visible_{};
    CommandPanel* print_ = nullptr;
    FeeSummaryTexts texts_;
};

} // namespace tallyvex
