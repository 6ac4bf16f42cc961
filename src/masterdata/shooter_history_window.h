#pragma once

#include "masterdata/shooter_history.h"

#include <QDialog>
#include <QWidget>

class QTableWidget;

namespace tallyvex {

class Session;

/// The small chart of a discipline's last five totals, oldest at the left.
class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);
    void setDisciplines(const QVector<DisciplineSummary>& disciplines);
    QSize sizeHint() const override { return {360, 130}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<DisciplineSummary> disciplines_;
};

/// A shooter's competitions (`TF_SHO_HISTORY`), opened from the shooter database: one line per
/// competition, newest first; below, each discipline with its number of competitions, best
/// total, mean per round and the trend of the last five. "Drucken" / "Print" previews the
/// printout of the same.
class TF_SHO_HISTORY : public QDialog {
    Q_OBJECT
public:
    TF_SHO_HISTORY(Session& session, ShooterHistory history, QWidget* parent = nullptr);

    const ShooterHistory& history() const { return history_; }
    QTableWidget* competitions() const { return competitions_; }
    QTableWidget* disciplines() const { return disciplines_; }
    void print();

private:
    Session& session_;
    ShooterHistory history_;
    QTableWidget* competitions_;
    QTableWidget* disciplines_;
};

} // namespace tallyvex
