#pragma once

#include "widgets/list_window.h"

namespace tallyvex {

class Cursor;
class Session;

/// The club list: the clubs whose names the shooter details offer, with contact person and
/// address, edited in place. Like the shooter database it sorts, searches, exports the
/// addresses and prints labels.
class TF_VER : public ListWindow {
    Q_OBJECT
public:
    /// Shows the clubs prepareClubList() gave it.
    TF_VER(Session& session, Cursor& clubs, QWidget* parent = nullptr);
    ~TF_VER() override;

    static QVector<GridColumn> gridColumns();
    /// The named order a title click on the column of that field chooses; empty for none.
    static QString indexOfField(const QString& field);

    Cursor& clubs() const { return clubs_; }

    void sortByField(const QString& field); // title click
    void search();                          // Panel5
    void printLabels();                     // Panel8, Image2
    void exportAddresses();                 // Panel3
    void showHelp();                        // Panel17, Image4
    void closeCommand();                    // Panel4

protected:
    void showStep() override;

private:
    Session& session_;
    Cursor& clubs_;
};

} // namespace tallyvex
