#pragma once

#include "data/open_competition.h"
#include "result_lists.h"
#include "widgets/list_window.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;

namespace tallyvex {

class IndividualRanking;
class Session;

/// Individual results (`TF_ERG`): the entries of its competition in rank order, with
/// the result filter by class, nation and state, the order option, the participant flags on a
/// pop-up menu and the result lists. Every change of filter or order ends in a ranking pass.
class TF_ERG : public ListWindow {
    Q_OBJECT
public:
    /// Takes the competition and the ranking prepareIndividualResults() made for it.
    TF_ERG(Session& session, OpenCompetition competition,
           std::unique_ptr<IndividualRanking> ranking, QWidget* parent = nullptr);
    ~TF_ERG() override;

    IndividualRanking& ranking() const { return *ranking_; }
    QComboBox* classChoice() const { return classChoice_; }
    QLineEdit* nationField() const { return nation_; }
    QLineEdit* stateField() const { return state_; }
    QCheckBox* orderOption() const { return orderOption_; }
    QMenu* flagMenu() const { return menu_; }
    QMenu* sheetMenu() const { return sheets_; }

    void setFilterCommand();   ///< "Setze Filter"
    void clearFilterCommand(); ///< "Lösche Filter"
    void orderOptionChanged(bool checked);
    void toggleFlag(int flag); ///< EntryFlag as int, the pop-up menu
    void printList(ResultList list);
    void exportWorkbook();            ///< "Nach Exel exportieren"
    void exportHtml(bool allClasses); ///< "HTML-Export", "HTML-Export alle Klassen"
    void printSheet(int sheet);       ///< FinalSheet as int, the "Rottenzettel drucken" submenu
    void showHelp();
    void closeCommand();

protected:
    void showStep() override;

private:
    void rerank(const std::function<void()>& step);
    void buildFilterGroup();

    Session& session_;
    OpenCompetition competition_;
    std::unique_ptr<IndividualRanking> ranking_;
    QComboBox* classChoice_ = nullptr;
    QLineEdit* nation_ = nullptr;
    QLineEdit* state_ = nullptr;
    QCheckBox* orderOption_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* sheets_ = nullptr;
    bool filling_ = false;
};

} // namespace tallyvex
