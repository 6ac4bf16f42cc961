#pragma once

#include "widgets/list_window.h"

#include <memory>

class QLabel;

namespace tallyvex {

class CommandPanel;
class DataGrid;
class DbComboBox;
class DbEdit;
class DbNavigator;
class Session;
class TeamAdministration;

/// Team administration (`TF_TEAMS`): the teams of the current competition with their fields,
/// the members of the selected team and the entries not yet in a team. A double-click on an
/// entry puts it into the selected team, one on a member takes it out again.
class TF_TEAMS : public ListWindow {
    Q_OBJECT
public:
    /// Takes the cursors prepared by prepareTeamAdministration().
    TF_TEAMS(Session& session, std::unique_ptr<TeamAdministration> teams,
             QWidget* parent = nullptr);
    ~TF_TEAMS() override;

    TeamAdministration& teams() const { return *teams_; }
    DataGrid* memberGrid() const { return members_; }
    DataGrid* unassignedGrid() const { return unassigned_; }
    DbEdit* teamNameField() const { return name_; }
    DbComboBox* teamClassField() const { return klasse_; }

    void newTeam();       ///< "Neues Team"
    void deleteTeam();    ///< "Team löschen"
    void assignEntry();   ///< double-click on an unassigned entry
    void removeMember();  ///< "Schützen löschen", double-click on a member
    void printTeamList(); ///< "Team-Liste"
    void printReceipts(); ///< "Bestätigung"
    void showHelp();
    void closeCommand(); ///< "SCHLIESSEN"

protected:
    void showStep() override;

private:
    void buildRightSide();
    void sortUnassigned(const QString& field);
    void refreshGrids();
    /// The team fields take input only while a team is selected: typed into no team, they would
    /// start a team without a competition that no list shows.
    void enableTeamFields();

    Session& session_;
    std::unique_ptr<TeamAdministration> teams_;
    DbEdit* name_ = nullptr;
    DbEdit* country_ = nullptr;
    DbEdit* state_ = nullptr;
    DbComboBox* klasse_ = nullptr;
    DataGrid* members_ = nullptr;
    DataGrid* unassigned_ = nullptr;
    DbNavigator* unassignedNavigator_ = nullptr;
    CommandPanel* removePanel_ = nullptr;
    QList<QLabel*> captions_;
};

} // namespace tallyvex
