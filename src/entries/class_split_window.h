#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QWidget;

namespace tallyvex {

class CommandPanel;
class Cursor;
class Session;

/// The class split (`TF_CLASS`): shows how many entries there are with the best and the worst
/// total, lets the office choose 2, 3 or 4 classes, previews which entries each class gets, and
/// stores "Klasse A" .. "Klasse D" ("Class A" .. in English) only when the preview is taken.
///
/// It works on the entry cursor as prepareClassSplit left it: the competition's entries in
/// split order. Escape, the close box and both cancel commands change no entry.
class TF_CLASS : public QDialog {
    Q_OBJECT
public:
    TF_CLASS(Session& session, Cursor& entries, QWidget* parent = nullptr);

    /// "weiter": the choice made (0..2 for 2..4 classes); nothing while none is chosen.
    void continueWithChoice();
    /// "Änderungen druchführen": stores the classes, goes to the first entry and closes.
    void saveChanges();
    bool saved() const { return saved_; }

    QComboBox* choice() const { return choice_; }
    QTabWidget* previewTabs() const { return tabs_; }
    QListWidget* previewList(int classIndex) const { return lists_[size_t(classIndex)]; }
    QLabel* countLabel() const { return count_; }
    QLabel* bestLabel() const { return best_; }
    QLabel* worstLabel() const { return worst_; }
    QWidget* choiceRow() const { return choiceRow_; }
    QWidget* saveRow() const { return saveRow_; }
    const std::array<int, 4>& sizes() const { return sizes_; }

private:
    Session& session_;
    Cursor& entries_;
    QComboBox* choice_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QListWidget*, 4> lists_{};
    QLabel* count_ = nullptr;
    QLabel* best_ = nullptr;
    QLabel* worst_ = nullptr;
    QWidget* choiceRow_ = nullptr;
    QWidget* saveRow_ = nullptr;
    std::array<int, 4> sizes_{};
    int entryCount_ = 0;
    bool saved_ = false;
};

} // namespace tallyvex
