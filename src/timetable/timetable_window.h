#pragma once

#include "data/open_competition.h"
#include "reports/printout_entry.h"
#include "timetable/timetable_printouts.h"
#include "widgets/list_window.h"

#include <QDate>
#include <QDialog>
#include <QTime>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace tallyvex {

class Session;
struct ScoresheetPrint;
struct SheetSetting;

/// The squad/round dialog (`Tf_SQUID`): first the buttons of the competition's rounds, then the
/// squads with shooters that do not shoot that round anywhere in the timetable yet.
class Tf_SQUID final : public QDialog {
    Q_OBJECT
public:
    Tf_SQUID(Session& session, const OpenCompetition& competition, QDate day, QTime time,
             QWidget* parent = nullptr);

    /// Round button r (1 … 8): the list of the squads still free in that round.
    void chooseRound(int round);
    /// A list item: its squad is taken and the dialog closes.
    void chooseSquad(int row);

    QListWidget* list() const { return list_; }
    QPushButton* roundButton(int round) const { return roundButtons_[size_t(round - 1)]; }
    int round() const { return round_; }
    int squad() const { return squad_; }

private:
    Session& session_;
    CompetitionKey competition_;
    std::array<QPushButton*, 8> roundButtons_{};
    QLabel* heading_ = nullptr;
    QListWidget* list_ = nullptr;
    QVector<int> offered_;
    int round_ = 0;
    int squad_ = 0;
};

/// The range dialog of the timetable with shooters (`TFSLOT`): six pick-only lists, each
/// "do not print" or one of the twelve ranges, first showing ranges 1 … 6. However it is
/// closed, the lists as they stand are the print columns.
class TFSLOT final : public QDialog {
    Q_OBJECT
public:
    explicit TFSLOT(bool english, QWidget* parent = nullptr);
    PrintColumns columns() const;
    QComboBox* list(int k) const { return lists_[size_t(k - 1)]; }

private:
    std::array<QComboBox*, 6> lists_{};
};

/// The timetable (`TF_SQUAD`): the slots of a chosen competition day with the squad and round of
/// each range, set through the squad/round dialog or typed (and then checked like the dialog's
/// choices), and the scoresheets of a cell or of a whole range column. Rows come only from the
/// generation of a day; the grid starts none.
class TF_SQUAD final : public ListWindow {
    Q_OBJECT
public:
    /// Opened once the opening check found the entries ready, on the slots prepareTimetable()
    /// gave it for the competition.
    TF_SQUAD(Session& session, OpenCompetition competition, Cursor& slots,
             QWidget* parent = nullptr);
    ~TF_SQUAD() override;

    /// Day button d (1 … 4): shows the day's slots, generating them when it has none.
    void chooseDay(int day);
    QDate chosenDay() const { return day_; }
    /// The range 1 … 12 of the grid's current column; 0 for the date or time column.
    int selectedRange() const;

    void setCell();                    ///< RR1
    void clearCell();                  ///< RR2
    void printCell(bool sporting);     ///< RR3, RR4
    void printColumn(bool sporting);   ///< RR5, RR6
    void printColourTimetable();       ///< ZP
    void printTimetableWithShooters(); ///< ZPEX
    void showHelp();                   ///< HELPPANEL
    void closeCommand();               ///< Panel4

    QPushButton* dayButton(int day) const { return dayButtons_[size_t(day - 1)]; }
    QPushButton* printButton(const QString& name) const;
    QMenu* contextMenu() const { return menu_; }

protected:
    void showStep() override;

private:
    struct CurrentCell {
        qint64 slotKey = 0;
        QTime start;
        int range = 0;
    };
    /// The grid's current cell when it is a range of a slot of the chosen day, its typing
    /// stored; nothing for the date or time column or before a day is chosen.
    std::optional<CurrentCell> currentCell();
    /// The chosen day as the printouts take it (--day), none before a day is chosen.
    PrintoutOptions dayChoice() const;
    /// The text typed into range `range` of the slot the cursor stands on, as the cell stores
    /// it; RangeError naming the cell when it cannot stand there.
    QVariant readTypedCell(int range, const QString& typed);
    /// Scoresheets of the chosen day made through their printout, with what the office should
    /// know about them; no report when refused (the refusal told).
    struct SheetPrint {
        std::optional<RenderedReport> report;
        ReportContext context;
        QStringList warnings;
    };
    SheetPrint makeSheets(const char* printout, PrintoutOptions choice, bool sporting);
    /// What the office should know about a printout, a box each.
    void tell(const QStringList& warnings);

    Session& session_;
    OpenCompetition competition_;
    QDate day_;
    std::array<QPushButton*, 4> dayButtons_{};
    QPushButton* colourTimetable_ = nullptr;
    QPushButton* timetableWithShooters_ = nullptr;
    std::array<QLabel*, 8> sequenceLabels_{};
    QLabel* sequenceHeading_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace tallyvex
