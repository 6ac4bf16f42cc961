#pragma once

#include "data/competition_key.h"
#include "results/live_standings.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTimer;

namespace tallyvex {

class Database;

/// What the office chose for the board before opening it.
struct LiveBoardOptions {
    QStringList classes;     ///< the classes shown, in the standings' order; empty: all
    int secondsPerPage = 10; ///< how long a page stands before the board moves on
    int screen = -1;         ///< index into the screens; -1: the one the office is not on
    int markSeconds = 8;     ///< how long a changed row stays marked
};

/// The live results board for the clubhouse screen: borderless and full screen, the
/// competition's name lines, then one class at a time in the results window's ranking order,
/// paging on by itself. It follows every stored score within a second and marks the rows that
/// changed, without taking the office's focus. It never writes: places are computed in memory.
/// Escape closes it.
class LiveBoardWindow final : public QWidget {
    Q_OBJECT
public:
    LiveBoardWindow(Database& db, CompetitionKey competitionKey, const LiveBoardOptions& options,
                    bool english, QWidget* parent = nullptr);
    ~LiveBoardWindow() override;

    /// Shows the board full screen on the chosen screen without activating it.
    void showOnScreen();

    /// Reads the standings again and shows what changed.
    void refresh();
    /// The next screenful of the class shown, or the next class when it is shown to its end.
    void pageOn();

    QString shownClass() const;
    /// Entries whose row is marked as just changed.
    QList<qint64> markedEntries() const;
    const LiveStandings& standings() const { return standings_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void showClass(int index);
    void fillTable();
    void clearOldMarks();
    QVector<const LiveClass*> shownClasses() const;

    Database& db_;
    CompetitionKey key_;
    LiveStandingsKeeper keeper_;
    LiveBoardOptions options_;
    bool english_;
    LiveStandings standings_;
    qint64 generation_ = 0; ///< of the database when the standings were read
    QHash<qint64, QDateTime> markedUntil_;
    int classIndex_ = 0;
    QLabel* name1_ = nullptr;
    QLabel* name2_ = nullptr;
    QLabel* className_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTimer* pageTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QTimer* markTimer_ = nullptr;
};

/// The small dialog before the board opens: the screen, the classes shown and the seconds per
/// page. Returns false when the office cancels.
bool askLiveBoardOptions(const QStringList& classes, bool english, LiveBoardOptions& options,
                         QWidget* parent);

} // namespace tallyvex
