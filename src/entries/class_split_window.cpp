/*
 * A two-stage class split dialog working on the entry cursor in the order prepareClassSplit gave
 * it. The constructor builds both stages but shows only the first: the figures from
 * classSplitOverview and a choice of 2, 3 or 4 classes. continueWithChoice computes sizes_ from
 * entryCount_, fills the preview tabs, and swaps the choice row for the tabs and the save row.
 * saveChanges stores the split with that same sizes_, so it only acts after continueWithChoice has
 * run.
 */
#include "class_split_window.h"

#include "data/cursor.h"
#include "entries/class_split.h"
#include "shell/backup_window.h"
#include "shell/session.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tallyvex {

TF_CLASS::TF_CLASS(Session& session, Cursor& entries, QWidget* parent)
    : QDialog(parent), session_(session), entries_(entries) {
    setObjectName(QStringLiteral("TF_CLASS"));
    setWindowTitle(QStringLiteral("Tallyvex"));
    const bool en = session.english();
    // The texts are read as UTF-8 so the umlauts in the German strings come through.
    const auto tr = [en](const char* german, const char* english) {
        return QString::fromUtf8(en ? english : german);
    };

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(tr("Aufteilung von Klassen aufgrund von Trefferergebnissen:",
                                  "Change class assignments in accordance with results"),
                               this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Opening: count, best and worst total in split order.
    const ClassSplitOverview overview = classSplitOverview(entries_);
    // entryCount_ keeps the count from opening; the split sizes are computed from it, not
    // recounted.
    entryCount_ = overview.entries;
    auto* figures = new QGridLayout;
    // Each call adds a caption and a right-aligned value label to the given grid row and returns
    // the value label, kept in count_, best_ and worst_.
    const auto row = [&](int r, const char* name, const QString& caption, const QString& value) {
        auto* label = new QLabel(caption, this);
        auto* shown = new QLabel(value, this);
        shown->setObjectName(QLatin1String(name));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setMinimumWidth(60);
        figures->addWidget(label, r, 0);
        figures->addWidget(shown, r, 1);
        return shown;
    };
    count_ = row(0, "Count", tr(" Anzahl Schützen:  ", "Number of shooters"),
                 QString::number(overview.entries));
    best_ = row(1, "Best", QStringLiteral(" High-Score: "), overview.best);
    worst_ = row(2, "Worst", QStringLiteral(" Low-Score:"), overview.worst);
    figures->setColumnStretch(2, 1);
    layout->addLayout(figures);

    choiceRow_ = new QWidget(this);
    choiceRow_->setObjectName(QStringLiteral("ChoiceRow"));
    auto* choiceLayout = new QHBoxLayout(choiceRow_);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(
        new QLabel(tr("Was möchten Sie tun:", "What would u like 2 do:"), choiceRow_));
    choice_ = new QComboBox(choiceRow_);
    choice_->setObjectName(QStringLiteral("ComboBox1"));
    choice_->setPlaceholderText(tr("bitte wählen Sie", "please select"));
    choice_->addItem(tr("Aufteilung in 2 Klassen (Klasse A, Klasse B)", "Split in 2 classes"));
    choice_->addItem(
        tr("Aufteilung in 3 Klassen (Klasse A, Klasse B, Klasse C)", "Split in 3 classes"));
    choice_->addItem(tr("Aufteilung in 4 Klassen (Klasse A, Klasse B, Klasse C, Klasse D)",
                        "Split in 4 classes"));
    // With no current index the placeholder shows, and continueWithChoice does nothing until a
    // choice is made.
    choice_->setCurrentIndex(-1);
    choiceLayout->addWidget(choice_, 1);
    auto* next = new CommandPanel(QStringLiteral("PWeiter"), QStringLiteral("weiter"),
                                  QStringLiteral("Continue"), choiceRow_);
    auto* cancel = new CommandPanel(QStringLiteral("PAbbruch1"), QStringLiteral("Abbruch"),
                                    QStringLiteral("cancel"), choiceRow_);
    for (CommandPanel* p : {next, cancel}) {
        p->applyLanguage(session.language());
        p->setFixedSize(90, 26);
        choiceLayout->addWidget(p);
    }
    connectCommand(next, this, [this] { continueWithChoice(); });
    connectCommand(cancel, this, [this] { reject(); });
    layout->addWidget(choiceRow_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    QFont courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The listed families are preferred in that order over the system fixed font; the TypeWriter
    // hint keeps the lines monospaced for the dot padding.
    courier.setFamilies({QStringLiteral("Courier"), QStringLiteral("Liberation Mono")});
    courier.setStyleHint(QFont::TypeWriter);
    for (int c = 0; c < 4; ++c) {
        auto* list = new QListWidget(tabs_);
        list->setObjectName(QStringLiteral("ListBox%1").arg(c + 1));
        list->setFont(courier);
        lists_[size_t(c)] = list;
        tabs_->addTab(list, splitClassName(c, en));
    }
    tabs_->setMinimumSize(520, 320);
    // The tabs and the save row stay hidden until a choice is continued.
    tabs_->hide();
    layout->addWidget(tabs_, 1);

    saveRow_ = new QWidget(this);
    saveRow_->setObjectName(QStringLiteral("SaveRow"));
    auto* saveLayout = new QHBoxLayout(saveRow_);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    auto* save =
        new CommandPanel(QStringLiteral("PSpeichern"), QStringLiteral("Änderungen druchführen"),
                         QStringLiteral("Save changes"), saveRow_);
    auto* abort = new CommandPanel(QStringLiteral("PAbbruch2"), QStringLiteral("Abbruch"),
                                   QStringLiteral("abort"), saveRow_);
    save->applyLanguage(session.language());
    abort->applyLanguage(session.language());
    save->setFixedSize(200, 26);
    abort->setFixedSize(90, 26);
    saveLayout->addWidget(save);
    saveLayout->addWidget(abort);
    saveLayout->addStretch(1);
    connectCommand(save, this, [this] { saveChanges(); });
    connectCommand(abort, this, [this] { reject(); });
    saveRow_->hide();
    layout->addWidget(saveRow_);
}

void TF_CLASS::continueWithChoice() {
    const int j = choice_->currentIndex();
    // Once the choice row is hidden, a repeated "weiter" does nothing, so sizes_ is computed only
    // once.
    if (j < 0 || !choiceRow_->isVisibleTo(this))
        return;
    // Combo index 0 means two classes.
    const int k = j + 2;
    sizes_ = classSplitSizes(entryCount_, k);
    choiceRow_->hide();
    const auto preview = classSplitPreview(entries_, sizes_);
    for (int c = 0; c < 4; ++c) {
        QListWidget* list = lists_[size_t(c)];
        // All four lists are cleared and refilled, so a hidden tab holds only its unused entries,
        // if any.
        list->clear();
        list->addItems(preview[size_t(c)]);
        // Only the first k tabs are shown.
        tabs_->setTabVisible(c, c < k);
    }
    tabs_->setCurrentIndex(0);
    tabs_->show();
    saveRow_->show();
}

void TF_CLASS::saveChanges() {
    // Saving works only after the preview and only once.
    if (!saveRow_->isVisibleTo(this) || saved_)
        return;
    if (holdsFinalResults(entries_)) {
        const QuestionText ask = splitOverFinalResultsQuestion();
        // Cancelling the question leaves the classes unchanged and the dialog open.
        if (!prompts().ask(this, ask.title, ask.text, Prompts::Buttons::OkCancel))
            return;
    }
    // The backup is taken before anything is written.
    backUpBefore(session_, this, occasion::ClassSplit);
    // The split uses the same sizes_ and the same cursor order the preview showed.
    applyClassSplit(entries_, sizes_, session_.english());
    saved_ = true;
    accept();
}

} // namespace tallyvex
