/*
 * A dialog that edits the fields of the entry the cursor stands on, with one bound control for
 * each field entryDetailFields lists. The class field is a combo box fed from the class cursor,
 * and every other field a plain edit. Closing through the command commits the controls and posts;
 * any other close cancels the entry's pending edit. The class cursor is opened when needed and
 * closed in done only when this dialog opened it.
 */
#include "entry_details_dialog.h"

#include "data/cursor.h"
#include "entries/entry_operations.h"
#include "shell/session.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/field_binders.h"
#include "widgets/opening_click.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tallyvex {

TF_WKS_DETAIL::TF_WKS_DETAIL(Session& session, Cursor& entries, Cursor& classes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      entries_(entries), classes_(classes), classesWereOpen_(classes.isOpen()) {
    setObjectName(QStringLiteral("TF_WKS_DETAIL"));
    // Opened by a double click on an entry; that click must not act in the dialog.
    ignoreTheOpeningClick(this);
    const bool en = session.english();
    setWindowTitle(en ? QStringLiteral("Shooter`s details:")
                      : QStringLiteral("Quorvane Tallyvex- Teilnehmerdetails:"));
    if (!classes_.isOpen())
        classes_.open();

    auto* layout = new QVBoxLayout(this);
    auto* note1 = new QLabel(
        en ? QStringLiteral("Note: All changes made within this modul are only relevant for this "
                            "competition,")
           : QStringLiteral("Hinweis: Die hier gemachten Änderungen beziehen sich nur für den "
                            "ausgewählten Wettkampf,"),
        this);
    note1->setObjectName(QStringLiteral("Label14"));
    note1->setWordWrap(true);
    auto* note2 = new QLabel(
        en ? QStringLiteral("but will not be stored permanently in shooter`s database!")
           : QStringLiteral("werden jedoch nicht in der Schützendatenbank selbst übernommen!"),
        this);
    note2->setObjectName(QStringLiteral("Label15"));
    note2->setWordWrap(true);
    QFont bold = note1->font();
    bold.setBold(true);
    note1->setFont(bold);
    note2->setFont(bold);
    layout->addWidget(note1);
    layout->addWidget(note2);

    auto* form = new QFormLayout;
    for (const ListColumn& r : entryDetailFields()) {
        const QString& field = r.field;
        QWidget* control = nullptr;
        if (field == QLatin1String("Klasse")) {
            auto* box = new DbComboBox(this);
            box->setListSource(&classes_, QStringLiteral("Klasse"));
            // Besides picking from the list, the class can also be typed.
            box->setTypingAllowed(true);
            box->bind(&entries_, field);
            control = box;
        } else {
            auto* edit = new DbEdit(this);
            edit->bind(&entries_, field);
            control = edit;
        }
        // The control is named after its field, such as "DBKlasse" for the class.
        control->setObjectName(QStringLiteral("DB") + field);
        colors::paintField(control, colors::fieldYellow());
        form->addRow(r.title(en), control);
    }
    layout->addLayout(form);

    // The yellow command bar of every dialog of the office.
    close_ = new CommandPanel(QStringLiteral("BitBtn1"), QStringLiteral("SCHLIESSEN"),
                              QStringLiteral("Close"), this);
    close_->applyLanguage(session.language());
    close_->setMinimumHeight(32);
    connectCommand(close_, this, [this] { closeDetails(); });
    layout->addWidget(close_);
    setMinimumWidth(580);
}

TF_WKS_DETAIL::~TF_WKS_DETAIL() = default;

void TF_WKS_DETAIL::closeDetails() {
    // When the controls cannot be committed, nothing is posted and the dialog stays open.
    if (!FieldLink::commitControls(entries_))
        return;
    entries_.post();
    accept();
}

void TF_WKS_DETAIL::done(int result) {
    // Escape cancels: what was typed into the entry since it was opened is dropped.
    if (result != QDialog::Accepted && entries_.isOpen())
        entries_.cancel();
    // A class cursor that was open before the dialog stays open.
    if (!classesWereOpen_ && classes_.isOpen())
        classes_.close();
    QDialog::done(result);
}

} // namespace tallyvex
