#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tallyvex {

class Session;

/// The shooters-per-squad question of the squading (`TF_Rottenanzahl`): one field for k and the
/// button that takes it. Only the button takes k, and only a whole number 1..6; Escape and the
/// close box cancel the squading.
class TF_Rottenanzahl : public QDialog {
    Q_OBJECT
public:
    explicit TF_Rottenanzahl(Session& session, QWidget* parent = nullptr);

    /// k after the button took it; 0 while none was taken.
    int shootersPerSquad() const { return k_; }
    /// The button: takes the number typed, or says why not and stays open.
    void take();

    QLineEdit* field() const { return field_; }
    QPushButton* button() const { return button_; }

private:
    QLineEdit* field_;
    QPushButton* button_;
    int k_ = 0;
    bool english_;
};

} // namespace tallyvex
