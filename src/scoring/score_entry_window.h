#pragma once

#include "data/open_competition.h"
#include "rangeserver/range_store.h"
#include "widgets/list_window.h"

#include <QHash>
#include <QSet>
#include <QTimer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace tallyvex {

class Cursor;
class Session;
class TotalsOnChange;

/// Score entry (`TF_EDIT`): the results of every entry of its competition, typed into
/// the grid round by round. Every change of a round, the penalty, a shoot-off or the final
/// recomputes the entry's totals at once; Enter stores the value and goes down to the next
/// shooter's cell of the same round, Tab to the next column. Rows are neither added nor
/// deleted here: entries come and go in the entry list only.
///
/// In a competition with repeated series the grid is read-only; a double click on a shooter
/// opens the series panel, whose eight values are stored largest first; Escape closes the panel
/// without storing anything.
class TF_EDIT : public ListWindow {
    Q_OBJECT
public:
    /// Takes the competition and the cursor prepareScoreEntry() made for it, and closes the
    /// cursor when the window closes.
    TF_EDIT(Session& session, OpenCompetition competition, std::unique_ptr<Cursor> t44,
            QWidget* parent = nullptr);
    ~TF_EDIT() override;

    Cursor& scores() const { return *t44_; }

    void sortByField(const QString& field); ///< title click
    void openSeries();                      ///< double click, repeated series only
    void takeSeries();                      ///< "Übernehmen"
    void showHelp();                        ///< Panel17
    void closeCommand();                    ///< "SCHLIESSEN"

    QWidget* seriesPanel() const { return seriesPanel_; }
    QLineEdit* seriesField(int i) const { return seriesFields_[size_t(i)]; }

protected:
    void showStep() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSeriesPanel();
    void showSeriesPanel(bool on);
    void moveDown();
    void followEdits();
    void followRange();
    /// Shows the scores that arrived from the range in their rows, unless the office is
    /// typing: then once the edit is stored or dropped.
    void showArrivals();
    QWidget* cellEditor() const;
    /// Something is typed into the open cell editor and not yet handed to the row.
    bool officeTyping() const;
    /// The tooltip of a round cell whose value came from the range: device, time and marks.
    QString rangeNote(qint64 entry, int round, const QVariant& value) const;

    Session& session_;
    OpenCompetition competition_;
    std::unique_ptr<Cursor> t44_;
    std::unique_ptr<TotalsOnChange> totals_;
    bool redo_ = false;
    QWidget* seriesPanel_ = nullptr;
    QLabel* lastName_ = nullptr;
    QLabel* firstName_ = nullptr;
    std::array<QLineEdit*, 8> seriesFields_{};
    qint64 seriesEntry_ = 0;
    qint64 editedEntry_ = 0; ///< the entry whose row is open for editing, 0 when none
    qint64 generationAtEdit_ = 0;
    bool arrivalsWaiting_ = false;
    QSet<qint64> arrived_; ///< entries with scores from the range not shown yet
    QTimer arrivals_;      ///< gathers the scores that arrive together into one update
    int editProbe_ = 0;
    QHash<QPair<qint64, int>, range_store::Marks> rangeMarks_; ///< by entry and round
};

} // namespace tallyvex
