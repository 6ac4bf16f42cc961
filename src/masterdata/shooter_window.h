#pragma once

#include "widgets/list_window.h"

namespace tallyvex {

class Cursor;
class Session;

/// The shooter database: the permanent list of shooters the office registers for its
/// competitions. It edits, sorts and searches the list in place, opens the details of one
/// shooter, and writes the addresses to a file or prints them on labels.
///
/// It also creates shooters for the entry list: opened with the session's shooter hand-over
/// key at -1 it appends a shooter and opens its details at once; its close command leaves the
/// key of the shooter it stands on in the hand-over key for the caller to pick up.
class TF_SHO : public ListWindow {
    Q_OBJECT
public:
    /// How the window is opened: to browse the shooters (the main menu), or to type a new
    /// shooter for the registration, which then takes that shooter.
    enum class Opening { Browse, NewShooter };

    /// Shows the shooters prepareShooterList() gave it.
    TF_SHO(Session& session, Cursor& shooters, QWidget* parent = nullptr,
           Opening opening = Opening::Browse);
    ~TF_SHO() override;

    /// The grid's columns as the layout lists them (both languages, yellow sortable titles).
    static QVector<GridColumn> gridColumns();
    /// The named order a title click on the column of that field chooses; empty for none.
    static QString indexOfField(const QString& field);

    Cursor& shooters() const { return shooters_; }

    // The commands of the window.
    void sortByField(const QString& field); // title click
    void searchByLastName();                // Panel5
    void openDetails();                     // Panel_Detailsanzeigen, double click on the grid
    void openHistory();                     // PanelHistory: the shooter's competitions
    void printLabels();                     // Panel8, Image2
    void exportAddresses();                 // Panel3
    void showHelp();                        // Panel17, Image4
    void closeCommand();                    // Panel4

    /// Runs once, when the shown window becomes active the first time: starts a new shooter
    /// when the caller asked for one.
    void firstActivation();

    /// The key (Autoincrease) of the shooter the window stood on when its close command ran;
    /// 0 before that, or when it stood on none.
    qint64 handedOverShooter() const { return handedOver_; }

protected:
    void showStep() override;

private:
    Session& session_;
    Cursor& shooters_;
    Opening opening_;
    bool activated_ = false;
    qint64 handedOver_ = 0;
};

} // namespace tallyvex
