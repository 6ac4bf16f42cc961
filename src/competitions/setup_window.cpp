/*
 * Builds the competition setup form on the competition row of CompetitionSetupRows, binding every
 * control by field name to that cursor. Each caption keeps its German and English text so
 * applyLanguage can relabel the form. The build functions run in the constructor and register
 * their controls in controls_ under upper-case names, which fieldControl reads. ROUNDS,
 * SHOOTINGDAYS, Rundendauer and SAR1 to SAR8 are RuledFields, which check the setup rules before
 * storing. closeCommand commits pending edits and copies the competition for the session, closing
 * only when both succeed.
 */
#include "setup_window.h"

#include "competitions/competition_setup.h"
#include "data/errors.h"
#include "shell/help_window.h"
#include "shell/selection_copy.h"
#include "shell/session.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/error_presenter.h"
#include "widgets/field_binders.h"
#include "widgets/help_picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

// The captions contain umlauts, so the literals are decoded as UTF-8.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Every section is a raised panel carrying an object name, by which it can be found with
// findChild.
QFrame* block(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

/// A field the setup's rules check when it is left, beyond the range of its table: a refused
/// value is shown and the field keeps the focus, as with every other refusal of a control.
template <class Control> class RuledField final : public Control {
public:
    using Control::Control;
    void setLanguageOf(const Session* session) { session_ = session; }
    // The value is checked before it is stored: a refused value throws before Control::storeField,
    // so the row keeps its previous value.
    void storeField() override {
        if (const FieldDef* f = this->link().fieldDef()) {
            QVariant typed;
            // Combo boxes are checked on their text, because a typed sequence need not be one of
            // the items; other controls are checked on their typed value.
            if constexpr (std::is_base_of_v<DbComboBox, Control>)
                typed = this->currentText();
            else
                typed = this->typedValue();
            // With no session set, the refusal is reported in German.
            competition_setup::checkSetupInput(*f, typed, session_ && session_->english());
        }
        Control::storeField();
    }

private:
    const Session* session_ = nullptr;
};

} // namespace

// Forwards to the setup rules, so this window and the command line share one list.
const QStringList& TF_COMPDETAIL::sequences() {
    return competition_setup::sequences();
}

TF_COMPDETAIL::TF_COMPDETAIL(Session& session, const competition_store::CompetitionSetupRows& rows,
                             QWidget* mainWindow)
    : FullSizeWindow(mainWindow, session), session_(session), rows_(rows) {
    setObjectName(QStringLiteral("TF_COMPDETAIL"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowLime());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* bannerFrame = block(this, "Panel1");
    bannerFrame->setAutoFillBackground(true);
    QPalette bp = bannerFrame->palette();
    bp.setColor(QPalette::Window, colors::bannerGreen());
    bp.setColor(QPalette::WindowText, Qt::yellow);
    bannerFrame->setPalette(bp);
    auto* bannerRow = new QHBoxLayout(bannerFrame);
    banner_ = new QLabel(bannerFrame);
    QFont bf = font();
    bf.setPixelSize(15);
    bf.setBold(true);
    banner_->setFont(bf);
    banner_->setWordWrap(true);
    banner_->setAlignment(Qt::AlignCenter);
    bannerRow->addWidget(banner_);
    layout->addWidget(bannerFrame);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(4);
    auto* left = block(this, "Panel5");
    auto* leftLayout = new QVBoxLayout(left);
    // Each build function registers its controls in controls_ as it goes, so fieldControl finds a
    // control only once its builder has run.
    leftLayout->addWidget(buildGeneral(left));
    leftLayout->addWidget(buildDays(left));
    leftLayout->addWidget(buildOptions(left));
    leftLayout->addStretch(1);
    middle->addWidget(left, 1);

    auto* right = block(this, "Panel3");
    right->setFixedWidth(500);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(buildSequences(right));
    rightLayout->addWidget(buildClasses(right));
    rightLayout->addStretch(1);
    middle->addWidget(right);
    // On a small screen the form scrolls; the round names and the command bar stay in sight.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("FormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setLayout(middle);
    scroll->setWidget(body);
    // With the viewport's fill off, the window colour shows behind the scrolled form.
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    layout->addWidget(buildRoundNames(this));

    auto* bar = block(this, "Panel2");
    bar->setFixedHeight(45);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 4, 4, 4);
    helpPanel_ = new CommandPanel(QStringLiteral("HELPPANEL"), QStringLiteral(" H E L P"),
                                  QStringLiteral(" H E L P"), bar);
    helpPanel_->setPicture(helpPanelPicture());
    helpPanel_->setFixedWidth(160);
    closePanel_ = new CommandPanel(QStringLiteral("Panel4"), QStringLiteral("SCHLIESSEN"),
                                   QStringLiteral("Close"), bar);
    barRow->addWidget(helpPanel_);
    barRow->addWidget(closePanel_, 1);
    layout->addWidget(bar);

    connectCommand(helpPanel_, this, [this] { showHelp(); });
    connectCommand(closePanel_, this, [this] { closeCommand(); });
    setCloseCommand(closePanel_);

    applyLanguage();
}

TF_COMPDETAIL::~TF_COMPDETAIL() = default;

QWidget* TF_COMPDETAIL::fieldControl(const QString& field) const {
    // The lookup upper-cases the name, so "rundendauer" finds the control bound as "Rundendauer";
    // a field without a control gives null.
    return controls_.value(field.toUpper());
}

CommandPanel* TF_COMPDETAIL::panel(const QString& name) const {
    return findChild<CommandPanel*>(name);
}

QLabel* TF_COMPDETAIL::label(QWidget* parent, const char* german, const char* english) {
    auto* l = new QLabel(text(german), parent);
    // A null English text marks a caption with no English form, and applyLanguage then keeps the
    // German one.
    captions_.push_back({l, text(german), english ? text(english) : QString()});
    return l;
}

template <class Control>
Control* TF_COMPDETAIL::bound(QWidget* parent, const char* field, bool yellow) {
    auto* c = new Control(parent);
    const QString name = QString::fromLatin1(field);
    c->setObjectName(name);
    c->bind(&competition(), name);
    colors::paintField(c, yellow ? colors::fieldYellow() : colors::fieldGreen());
    // The control is registered in upper case to match fieldControl's lookup.
    controls_.insert(name.toUpper(), c);
    return c;
}

QWidget* TF_COMPDETAIL::buildGeneral(QWidget* parent) {
    auto* panel = block(parent, "Panel6");
    auto* g = new QGridLayout(panel);
    int row = 0;
    // Numbers get a short field with their unit right behind it; texts take the whole width.
    auto line = [&](const char* de, const char* en, QWidget* control,
                    const char* suffixDe = nullptr, const char* suffixEn = nullptr) {
        QLabel* caption = label(panel, de, en);
        caption->setBuddy(control); // a refused value is reported under this caption
        g->addWidget(caption, row, 0);
        // The field's table definition decides the layout. A numeric field gets a 90-pixel control
        // followed by its optional unit caption; any other field, or one the table does not know
        // (null), spans the column.
        const FieldDef* f = competition().table().field(control->objectName());
        if (f && f->isNumeric()) {
            control->setFixedWidth(90);
            auto* h = new QHBoxLayout;
            h->addWidget(control);
            if (suffixDe)
                h->addWidget(label(panel, suffixDe, suffixEn));
            h->addStretch(1);
            g->addLayout(h, row, 1);
        } else {
            g->addWidget(control, row, 1);
        }
        ++row;
    };
    line("Wettkampfname 1:", "Competition name-line1:", bound<DbEdit>(panel, "BEZEICHNUNG1", true));
    line("Wettkampfname 2:", "Competition name-line2:", bound<DbEdit>(panel, "BEZEICHNUNG2", true));
    line("Int. Name:", "Int. Name:", bound<DbEdit>(panel, "MODE", true));
    // The session lets the rule check report in the office's language.
    auto ruled = [this](auto* control) {
        control->setLanguageOf(&session_);
        return control;
    };
    line("Anzahl Runden:", "# of rounds:", ruled(bound<RuledField<DbEdit>>(panel, "ROUNDS", true)));
    // TEAMCOUNT is not ruled and has only the range of its table.
    line("Team-Wertung über:", "# rounds for teams", bound<DbEdit>(panel, "TEAMCOUNT", true),
         "Runden", "rounds");
    line("Anzahl Wettkampftage:", "# of competition days",
         ruled(bound<RuledField<DbEdit>>(panel, "SHOOTINGDAYS", true)));
    auto* clays = bound<DbComboBox>(panel, "Anzahlwurfscheiben", true);
    clays->setItems({QStringLiteral("25"), QStringLiteral("50")});
    line("Anzahl Wurfscheiben", "# of clays", clays, "pro Runde", "per round");
    line("Dauer pro Rotte:", "time in min. per round",
         ruled(bound<RuledField<DbEdit>>(panel, "Rundendauer", true)), "min", "min");
    line("Richter:", "name of referees:", bound<DbEdit>(panel, "RICHTER", false));
    line("Jury:", "jury members:", bound<DbEdit>(panel, "JURY", false));
    line("Seitenrichter:", "side referees:", bound<DbEdit>(panel, "Seitenrichter", false));
    line("Wurfscheiben:", "type of clays:", bound<DbEdit>(panel, "Tauben", false));
    line("Wetter:", "weather:", bound<DbEdit>(panel, "WETTER", false));
    g->setColumnStretch(1, 1);
    return panel;
}

QWidget* TF_COMPDETAIL::buildDays(QWidget* parent) {
    auto* panel = block(parent, "Panel7");
    auto* g = new QGridLayout(panel);
    g->addWidget(label(panel, "Wettkampftag:", "Competition date:"), 0, 1);
    g->addWidget(label(panel, "Beginn:", "begin of competition:"), 0, 2);
    g->addWidget(label(panel, "Anzahl Runden:", "# of rounds"), 0, 3);
    // The four days share one index: day i edits DATUMi, Zeiti and ROUNDSDAYi, and the fourth date
    // field is spelled Datum4 as stored.
    const char* dates[] = {"DATUM1", "DATUM2", "DATUM3", "Datum4"};
    const char* times[] = {"Zeit1", "Zeit2", "Zeit3", "Zeit4"};
    const char* rounds[] = {"ROUNDSDAY1", "ROUNDSDAY2", "ROUNDSDAY3", "ROUNDSDAY4"};
    const char* daysDe[] = {"Tag 1:", "Tag 2:", "Tag 3:", "Tag 4:"};
    const char* daysEn[] = {"Day 1:", "Day 2:", "Day 3:", "Day 4:"};
    for (int i = 0; i < 4; ++i) {
        QLabel* day = label(panel, daysDe[i], daysEn[i]);
        g->addWidget(day, i + 1, 0);
        auto* date = bound<DbDateEdit>(panel, dates[i], true);
        // The date becomes the caption's buddy, so a refused date is reported under its day.
        day->setBuddy(date);
        date->setFixedWidth(130);
        g->addWidget(date, i + 1, 1);
        auto* time = bound<DbTimeEdit>(panel, times[i], true);
        time->setFixedWidth(70);
        g->addWidget(time, i + 1, 2);
        auto* count = bound<DbEdit>(panel, rounds[i], true);
        count->setFixedWidth(70);
        g->addWidget(count, i + 1, 3);
    }
    g->setColumnStretch(4, 1);
    return panel;
}

QWidget* TF_COMPDETAIL::buildOptions(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    auto strip = [&](const char* name, const char* de, const char* en, const char* field) {
        auto* s = block(holder, name);
        auto* row = new QHBoxLayout(s);
        QLabel* caption = label(s, de, en);
        row->addWidget(caption);
        auto* box = bound<DbCheckBox>(s, field, true);
        caption->setBuddy(box);
        colors::paintCheckBox(box);
        row->addWidget(box);
        row->addStretch(1);
        v->addWidget(s);
        return s;
    };
    strip("Panel22", "Eigene Rundennamen verwenden:", "Comp. is Sporting Comp.:", "ISSPORTING");
    // The drawing of lots by ISSF rules is kept as stored; the office does not change it here.
    QFrame* issf =
        strip("Panel21", "Auslosung gem. ISSF-Reglements:", "ISSF-drwaing of lots:", "ISISSF");
    // fieldControl finds ISISSF because strip registered it just before. It is disabled as well as
    // hidden, so it never takes focus or input.
    fieldControl(QStringLiteral("ISISSF"))->setEnabled(false);
    issf->hide();
    strip("Panel23", "Kugel-WK mit Wiederholung:", "Comp. with repeated series:", "REDO");
    return holder;
}

QWidget* TF_COMPDETAIL::buildSequences(QWidget* parent) {
    auto* panel = block(parent, "Panel13");
    auto* g = new QGridLayout(panel);
    auto* heading = label(panel, "Festlegen der Rottenposition von Schützen innerhalb Rotte/Runde:",
                          "Sequence within squads:");
    heading->setWordWrap(true);
    g->addWidget(heading, 0, 0, 1, 2);
    // The empty first item lets a sequence be cleared. After sort() it stays first, because the
    // empty string orders before every other string.
    QStringList items{QString()};
    items += sequences();
    items.sort();
    for (int i = 1; i <= 8; ++i) {
        // label takes char pointers, so the captions pass through UTF-8 bytes; label copies them
        // into QStrings before these arrays go out of scope.
        const QByteArray de = QStringLiteral("Runde %1:").arg(i).toUtf8();
        const QByteArray en = QStringLiteral("Round %1:").arg(i).toUtf8();
        QLabel* round = label(panel, de.constData(), en.constData());
        g->addWidget(round, i, 0);
        const QByteArray field = QStringLiteral("SAR%1").arg(i).toLatin1();
        auto* list = bound<RuledField<DbComboBox>>(panel, field.constData(), true);
        round->setBuddy(list);
        list->setLanguageOf(&session_);
        list->setItems(items);
        // Typing is allowed, so a value outside the list can be entered; RuledField refuses it
        // unless it is empty or one of the thirteen.
        list->setTypingAllowed(true);
        g->addWidget(list, i, 1);
    }
    g->setColumnStretch(1, 1);
    return panel;
}

QWidget* TF_COMPDETAIL::buildClasses(QWidget* parent) {
    auto* panel = block(parent, "Panel15");
    auto* g = new QGridLayout(panel);
    g->addWidget(label(panel, "Nenngelder für Klassen:", "Entry fee per class:"), 0, 0, 1, 3);
    // All six class lists take their items from the one shared class cursor, using its Klasse
    // column.
    Cursor& classes = rows_.classes;
    for (int i = 1; i <= 6; ++i) {
        g->addWidget(label(panel, "Klasse:", "class:"), i, 0);
        // The fields are named in lower case, such as klasse1 and ng1, and are registered as
        // KLASSE1 and NG1.
        const QByteArray klasse = QStringLiteral("klasse%1").arg(i).toLatin1();
        const QByteArray ng = QStringLiteral("ng%1").arg(i).toLatin1();
        auto* list = bound<DbComboBox>(panel, klasse.constData(), true);
        list->setListSource(&classes, QStringLiteral("Klasse"));
        list->setTypingAllowed(true);
        g->addWidget(list, i, 1);
        auto* fee = bound<DbEdit>(panel, ng.constData(), true);
        fee->setAlignment(Qt::AlignRight);
        g->addWidget(fee, i, 2);
    }
    g->addWidget(label(panel, "Nenngeld Teams:", "entry fee/teams:"), 7, 0);
    g->addWidget(bound<DbEdit>(panel, "Nenngeldmanschaft", false), 7, 2);
    g->addWidget(label(panel, "Protestgebühr:", "protest fee:"), 8, 0);
    g->addWidget(bound<DbEdit>(panel, "Protest", false), 8, 2);
    g->setColumnStretch(1, 1);
    return panel;
}

QWidget* TF_COMPDETAIL::buildRoundNames(QWidget* parent) {
    auto* panel = block(parent, "Panel14");
    auto* row = new QHBoxLayout(panel);
    row->addWidget(label(panel, "Namen für Runden::", "Name of Rounds - for Sporting only:"));
    for (int i = 1; i <= 8; ++i) {
        const QByteArray field = QStringLiteral("R%1").arg(i).toLatin1();
        // The caption is the field name plus a colon, such as "R3:", and is the same in both
        // languages.
        const QByteArray caption = field + ':';
        row->addWidget(label(panel, caption.constData(), caption.constData()));
        row->addWidget(bound<DbEdit>(panel, field.constData(), false), 1);
    }
    return panel;
}

void TF_COMPDETAIL::applyLanguage() {
    const bool en = session_.english();
    banner_->setText(
        en ? QStringLiteral("Please fill in all fields with yellow background; fields with green "
                            "background may be filled in later....")
           : QStringLiteral("Füllen Sie nun alle gelb hinterlegten Felder aus; die grün "
                            "hinterlegten Felder können zu einem späteren Zeitpunkt ausgefüllt "
                            "werden."));
    for (const Caption& c : std::as_const(captions_))
        c.label->setText(en && !c.english.isNull() ? c.english : c.german);
    helpPanel_->applyLanguage(session_.language());
    closePanel_->applyLanguage(session_.language());
}

void TF_COMPDETAIL::closeCommand() {
    Cursor& c = competition();
    // What is still being typed is stored first; a field that refuses keeps the window open.
    if (!FieldLink::commitControls(c))
        return;
    try {
        selectionCopy(c, session_);
    } catch (const ConversionError& e) {
        // A ConversionError while ROUNDS is set is shown as thrown. With ROUNDS null, the
        // empty-rounds notice replaces it and the focus goes to ROUNDS.
        if (!c.isNull(QStringLiteral("ROUNDS"))) {
            presentError(this, e);
            return;
        }
        // The row is stored by now; only the number of rounds is missing.
        presentError(this,
                     ConversionError(competition_setup::emptyRoundsMessage(session_.english())));
        // fieldControl may return null, hence the check before setting the focus.
        if (QWidget* rounds = fieldControl(QStringLiteral("ROUNDS")))
            rounds->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const Error& e) {
        // Any other error is shown and the window stays open.
        presentError(this, e);
        return;
    }
    // The window closes only after the copy has succeeded.
    closeWindow();
}

void TF_COMPDETAIL::showHelp() {
    session_.showHelp(HelpTopic::CompetitionSetup);
}

} // namespace tallyvex
