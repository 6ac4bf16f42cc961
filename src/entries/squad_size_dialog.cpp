/*
 * Builds the shooters-per-squad dialog: a label and a line edit in one row, with the default
 * button below it bound to take. take parses the text through squadSizeFromText and keeps the
 * dialog open with a notice on bad input. It accepts only after storing k, so a caller reads
 * shootersPerSquad after an accepted exec.
 */
#include "squad_size_dialog.h"

#include "data/errors.h"
#include "entries/squad_operations.h"
#include "shell/session.h"
#include "widgets/commands.h"
#include "widgets/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyvex {

TF_Rottenanzahl::TF_Rottenanzahl(Session& session, QWidget* parent)
    : QDialog(parent), english_(session.english()) {
    setObjectName(QStringLiteral("TF_Rottenanzahl"));
    setWindowTitle(squadSizeCaption());
    const bool en = session.english();
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(squadSizeLabel(en), this);
    label->setObjectName(QStringLiteral("Label1"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("Edit1"));
    field_->setFixedWidth(60);
    label->setBuddy(field_);
    row->addWidget(label);
    row->addWidget(field_);
    layout->addLayout(row);
    button_ = new QPushButton(squadSizeButton(en), this);
    button_->setObjectName(QStringLiteral("Button1"));
    // As the default button, it is pressed by Enter in the field as well.
    button_->setDefault(true);
    layout->addWidget(button_);
    connectCommand(button_, this, [this] { take(); });
    field_->setFocus();
}

void TF_Rottenanzahl::take() {
    try {
        const std::optional<int> k = squadSizeFromText(field_->text(), english_);
        if (!k) {
            field_->clear();
            prompts().inform(this, squadSizeRangeMessage());
            // activateWindow brings the dialog back in front after the notice, so the next typing
            // goes into its field again.
            activateWindow();
            field_->setFocus();
            return;
        }
        k_ = *k;
        accept();
    } catch (const ConversionError& e) {
        // Not a whole number: said as the platform says it; the dialog stays for another try.
        prompts().inform(this, e.message());
        activateWindow();
        field_->setFocus();
    }
}

} // namespace tallyvex
