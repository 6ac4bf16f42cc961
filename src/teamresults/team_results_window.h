#pragma once

#include "data/open_competition.h"
#include "widgets/list_window.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace tallyvex {

class CommandPanel;
class DataGrid;
class Session;
class TeamRanking;

/// Team results (`TF_ERGT`): the teams of its competition with their members. Until
/// "Starte Auswertung" only the evaluation, help and close are offered; afterwards the list,
/// the team page and the filter by country and class, each change of filter ending in a
/// ranking pass.
class TF_ERGT : public ListWindow {
    Q_OBJECT
public:
    /// Takes the competition and the cursors prepareTeamResults() made for it.
    TF_ERGT(Session& session, OpenCompetition competition, std::unique_ptr<TeamRanking> ranking,
            QWidget* parent = nullptr);
    ~TF_ERGT() override;

    TeamRanking& ranking() const { return *ranking_; }
    DataGrid* memberGrid() const { return members_; }
    QLineEdit* countryField() const { return country_; }
    QLineEdit* classField() const { return klasse_; }
    QLabel* roundsLabel() const { return rounds_; }
    QWidget* filterGroup() const { return filterGroup_; }

    void evaluate();           ///< "Starte Auswertung"
    void setFilterCommand();   ///< "Setze Filter"
    void clearFilterCommand(); ///< "Filter löschen"
    void printList();          ///< "Druck Ergebnisliste"
    void exportHtml();         ///< "HTML-Export"
    void exportWorkbook();     ///< "Nach Exel exportieren"
    void showHelp();
    void closeCommand(); ///< "SCHLIESSEN"

protected:
    void showStep() override;

private:
    void buildFilterGroup();
    void showResultCommands(bool shown);
    void rerank(const std::function<void()>& step);
    void titleClicked(const QString& field);

    Session& session_;
    OpenCompetition competition_;
    std::unique_ptr<TeamRanking> ranking_;
    DataGrid* members_ = nullptr;
    QWidget* filterGroup_ = nullptr;
    QLineEdit* country_ = nullptr;
    QLineEdit* klasse_ = nullptr;
    QLabel* rounds_ = nullptr;
    QList<QLabel*> captions_;
    QList<CommandPanel*> filterPanels_;
};

} // namespace tallyvex
