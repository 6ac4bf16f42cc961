#include "score_entry_window.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/schema.h"
#include "data/tdm.h"
#include "data/values.h"
#include "office_edits.h"
#include "score_checks.h"
#include "score_events.h"
#include "score_operations.h"
#include "shell/help_pages.h"
#include "shell/session.h"
#include "totals_rule.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace tallyvex {

namespace {

const PanelCaption bottomBar[] = {
    {"Panel17", " H E L P", " H E L P"},
    {"Panel4", "SCHLIESSEN", "Close"},
};

/// R1 to R8, the rounds a referee can send from the range.
bool isRound(const QString& field) {
    return field.size() == 2 && field.startsWith(QLatin1Char('R')) &&
           field[1] >= QLatin1Char('1') && field[1] <= QLatin1Char('8');
}

/// The fields the office types scores into, which the competition bounds.
bool isScore(const QString& field) {
    return changesTotals(field) || field == fields::entry::ABZUGWO;
}

/// The grid's columns for the competition: yellow titles sort, the totals the rule
/// writes are grey and take nothing typed, a score the competition cannot hold is refused
/// when typed and shown in red when it was stored before (by an older version, or before the
/// competition's rounds were changed).
QVector<GridColumn> columnsFor(Session& session, const CompetitionCopy& setup,
                               const ScoreLimits& limits, Cursor& rows) {
    QStringList classes;
    for (int i = 1; i <= 23; ++i)
        classes << QString::number(i);
    const TableDef& entries = tableDef(QStringLiteral("C_COMPDATA"));
    QVector<GridColumn> out =
        gridColumnsOf(scoreEntryColumns(setup),
                      {.everyFieldEditable = true, .plainTitleColor = colors::silver()});
    for (GridColumn& g : out) {
        g.readOnly = g.field == fields::entry::NUMBER || isComputedTotal(g.field);
        if (g.field == fields::entry::Klasse) {
            g.pickList = classes;
            g.pickListLines = 5;
        }
        if (isComputedTotal(g.field))
            g.color = colors::silver();
        if (isScore(g.field)) {
            const FieldDef* def = entries.field(g.field);
            g.readTyped = [&session, &rows, limits, def](const QString& typed) {
                const QVariant value = toStoredValue(*def, typed);
                checkScore(limits, def->name, value, session.english());
                // A shoot-off after the final without a final would rank above every total.
                if (def->name == fields::entry::STECHENFINALE) {
                    const QString refusal = finalShootOffRefusal(rows, typed, session.english());
                    if (!refusal.isEmpty())
                        throw RangeError(refusal, QString(fields::entry::STECHENFINALE));
                }
                return value;
            };
            g.warning = [&session, limits, field = g.field](const QVariant& v) {
                return scoreRefusal(limits, field, v, session.english())
                    .replace(Error::fieldMark(), field);
            };
        }
    }
    return out;
}

constexpr int kColumnsKeptInSight = 4; // NUMBER, NACHNAME, VORNAME, STARTNUMMER

/// What a scorecard from the range changes in an entry: a round and the totals the rule makes.
const QStringList& fieldsFromTheRange() {
    static const QStringList changed = [] {
        QStringList f;
        for (int round = 1; round <= 8; ++round)
            f << QStringLiteral("R%1").arg(round);
        namespace e = fields::entry;
        f << QString(e::TOTAL) << QString(e::TOTAL2) << QString(e::TOTAL3) << QString(e::TOTAL4);
        return f;
    }();
    return changed;
}

ScoreLimits limitsOf(Session& session, CompetitionKey competition) {
    return scoreLimitsOf(session.tdm().db(), competition);
}

} // namespace

TF_EDIT::TF_EDIT(Session& session, OpenCompetition competition, std::unique_ptr<Cursor> t44,
                 QWidget* parent)
    : ListWindow(parent, session, *t44,
                 {QStringLiteral("TF_EDIT"), scoreEntryHeading(false), scoreEntryHeading(true),
                  columnsFor(session, competition.setup, limitsOf(session, competition.key), *t44),
                  bottomBar}),
      session_(session), competition_(std::move(competition)), t44_(std::move(t44)),
      redo_(competition_.setup.REDO) {
    followCompetition(session, this, competition_);
    DataGrid* g = grid();
    // The running number, the name and the start number stay in sight beside the rounds, the
    // shoot-offs and the final far to the right.
    g->setFrozenColumns(kColumnsKeptInSight);
    // Entries are deleted only in the entry list, which also takes them out of their teams and
    // numbers the rest: here the keyboard adds and deletes no rows.
    g->setConfirmDelete({});
    g->installEventFilter(this);
    navigator()->setVisibleButtons(DbNavigator::Buttons(DbNavigator::First | DbNavigator::Prior |
                                                        DbNavigator::Next | DbNavigator::Last |
                                                        DbNavigator::Refresh));
    if (redo_) {
        g->setEditing(false);
        g->setRowSelect(true);
        g->setToolTip(seriesHint());
    } else {
        totals_ = std::make_unique<TotalsOnChange>(*t44_);
    }
    // Enter hands the value over and goes down to the next shooter, the same round.
    connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    moveDown();
            });
    buildSeriesPanel();
    followEdits();
    followRange();

    addCommand("Panel17", [this] { showHelp(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
    connect(g, &DataGrid::titleClicked, this, [this](const QString& field) {
        runCommand(this, [this, field] { sortByField(field); });
    });
    connect(g, &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { openSeries(); }); });
}

void TF_EDIT::followEdits() {
    // The range server must know which row is open under the office's hands, and every row
    // stored here is announced once it is in, for the windows and pages that follow scores.
    connect(t44_.get(), &Cursor::stateChanged, this, [this] {
        const bool editing = t44_->state() == Cursor::State::Edit;
        if (editing && editedEntry_ == 0) {
            editedEntry_ = t44_->asInt(fields::entry::AUTOINCREASE);
            generationAtEdit_ = t44_->database().generation();
            OfficeEdits::begin(editedEntry_);
        } else if (!editing && editedEntry_ != 0) {
            const qint64 entry = std::exchange(editedEntry_, 0);
            OfficeEdits::end(entry);
            if (arrivalsWaiting_)
                QTimer::singleShot(0, this, [this] { showArrivals(); });
            if (t44_->database().generation() != generationAtEdit_ &&
                t44_->database().transactionDepth() == 0)
                ScoreEvents::announce(competition_.key, entry, ScoreSource::Office);
        }
    });
}

void TF_EDIT::followRange() {
    DataGrid* g = grid();
    arrivals_.setSingleShot(true);
    arrivals_.setInterval(0);
    connect(&arrivals_, &QTimer::timeout, this, [this] { showArrivals(); });
    // Text typed into a cell editor puts the row under the office's hands before it reaches
    // the row.
    editProbe_ = OfficeEdits::add([this](qint64 entry) {
        return officeTyping() && t44_->isOpen() && t44_->recNo() >= 0 &&
               t44_->asInt(fields::entry::AUTOINCREASE) == entry;
    });
    QVector<GridColumn> columns = g->tableModel()->columns();
    for (GridColumn& c : columns)
        if (isRound(c.field))
            c.note = [this, round = c.field[1].digitValue()](qint64 entry, const QVariant& v) {
                return rangeNote(entry, round, v);
            };
    g->setColumns(columns);
    for (const auto& m : range_store::currentMarksOf(t44_->database(), competition_.key))
        rangeMarks_.insert({m.entry, m.round}, m);
    connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored, this,
            [this](CompetitionKey competition, qint64 entry, ScoreSource source) {
                // The scorecards the server commits together are announced together: they are
                // shown in one go once the announcements are over.
                if (source != ScoreSource::Range || competition != competition_.key)
                    return;
                arrived_.insert(entry);
                if (!arrivals_.isActive())
                    arrivals_.start();
            });
    // An edit given up with Escape ends the wait as well as one that is stored.
    connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (arrivalsWaiting_)
            QTimer::singleShot(0, this, [this] { showArrivals(); });
    });
}

QWidget* TF_EDIT::cellEditor() const {
    const QModelIndex here = grid()->currentIndex();
    return here.isValid() ? grid()->indexWidget(here) : nullptr;
}

bool TF_EDIT::officeTyping() const {
    // The editor Enter opens on the next shooter holds nothing typed yet.
    QWidget* editor = cellEditor();
    if (!editor)
        return false;
    const auto* line = qobject_cast<QLineEdit*>(editor);
    return !line || line->isModified();
}

void TF_EDIT::showArrivals() {
    if (!t44_->isOpen())
        return;
    if (t44_->state() != Cursor::State::Browse || officeTyping()) {
        arrivalsWaiting_ = true;
        return;
    }
    arrivalsWaiting_ = false;
    const QSet<qint64> arrived = std::exchange(arrived_, {});
    if (arrived.isEmpty())
        return;
    // Only the rows that arrived are read again, in their places: the office's current cell,
    // its open editor and the rest of the list stay as they are.
    const QVector<qint64> entries(arrived.cbegin(), arrived.cend());
    for (qint64 entry : entries) {
        for (int round = 1; round <= 8; ++round)
            rangeMarks_.remove({entry, round});
        for (const auto& m :
             range_store::currentMarksOfEntry(t44_->database(), competition_.key, entry))
            rangeMarks_.insert({m.entry, m.round}, m);
    }
    const bool editorWasOpen = cellEditor() != nullptr;
    t44_->rowsStoredElsewhere(entries, fieldsFromTheRange());
    // Listed by a total, the rows are read again in their new order: the current row and cell
    // stay where the office left them.
    grid()->syncFromCursor();
    if (editorWasOpen && !cellEditor())
        grid()->edit(grid()->currentIndex());
}

QString TF_EDIT::rangeNote(qint64 entry, int round, const QVariant& value) const {
    const auto it = rangeMarks_.constFind({entry, round});
    // A value the office has typed over since is the office's, whatever came from the range.
    if (it == rangeMarks_.constEnd() || value.isNull() || value.toLongLong() != it->hits)
        return {};
    QString marks;
    for (QChar c : it->marks)
        marks += c == QLatin1Char('1') ? QStringLiteral("X") : QStringLiteral("0");
    return session_
        .inLanguage(QStringLiteral("Von der Anlage: %1, %2\n%3"),
                    QStringLiteral("From the range: %1, %2\n%3"))
        .arg(it->deviceName, it->received.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
             marks);
}

TF_EDIT::~TF_EDIT() {
    OfficeEdits::remove(editProbe_);
    if (editedEntry_ != 0)
        OfficeEdits::end(editedEntry_);
    // The grid and navigator let go of the cursor before it goes.
    grid()->setCursor(nullptr);
    navigator()->setCursor(nullptr);
}

void TF_EDIT::buildSeriesPanel() {
    seriesPanel_ = new QFrame(this);
    seriesPanel_->setObjectName(QStringLiteral("PanelSerie"));
    auto* row = new QHBoxLayout(seriesPanel_);
    auto* names = new QVBoxLayout;
    lastName_ = new QLabel(seriesPanel_);
    lastName_->setObjectName(QStringLiteral("LNachname"));
    firstName_ = new QLabel(seriesPanel_);
    firstName_->setObjectName(QStringLiteral("LVorname"));
    QFont bold = lastName_->font();
    bold.setBold(true);
    lastName_->setFont(bold);
    firstName_->setFont(bold);
    names->addWidget(lastName_);
    names->addWidget(firstName_);
    row->addLayout(names);
    auto* fieldsGrid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(QStringLiteral("%1:").arg(i + 1), seriesPanel_);
        auto* edit = new QLineEdit(seriesPanel_);
        edit->setObjectName(QStringLiteral("M%1").arg(i + 1));
        edit->setFixedWidth(48);
        label->setBuddy(edit);
        fieldsGrid->addWidget(label, 0, i * 2);
        fieldsGrid->addWidget(edit, 0, i * 2 + 1);
        seriesFields_[size_t(i)] = edit;
    }
    row->addLayout(fieldsGrid);
    auto* take = new CommandPanel(QStringLiteral("PUebernehmen"), QStringLiteral("Übernehmen"),
                                  QStringLiteral("Übernehmen"), seriesPanel_);
    take->setMinimumSize(120, 36);
    connectCommand(take, this, [this] { takeSeries(); });
    row->addWidget(take);
    row->addStretch(1);
    layout()->addWidget(seriesPanel_);
    seriesPanel_->hide();
}

void TF_EDIT::showStep() {
    applyLanguage(session_.language());
}

bool TF_EDIT::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier;
        // Insert, and the arrow below the last row, would start a new entry.
        if (plain && key->key() == Qt::Key_Insert)
            return true;
        if (plain && key->key() == Qt::Key_Down && t44_->isOpen() &&
            t44_->recNo() >= t44_->recordCount() - 1)
            return true;
    }
    return ListWindow::eventFilter(watched, event);
}

void TF_EDIT::keyPressEvent(QKeyEvent* event) {
    // Escape in the series panel puts the series away unstored; the window stays open.
    if (event->key() == Qt::Key_Escape && seriesPanel_->isVisible()) {
        showSeriesPanel(false);
        grid()->setFocus();
        event->accept();
        return;
    }
    ListWindow::keyPressEvent(event);
}

void TF_EDIT::moveDown() {
    DataGrid* g = grid();
    const QModelIndex here = g->currentIndex();
    if (!here.isValid() || here.row() + 1 >= g->model()->rowCount())
        return;
    g->setCurrentIndex(g->model()->index(here.row() + 1, here.column()));
}

void TF_EDIT::sortByField(const QString& field) {
    const QString index = scoreOrderForField(field);
    arrangeRows([this, &index] {
        if (!index.isEmpty())
            t44_->setIndexName(index);
        t44_->refresh();
    });
    // Reading the rows afresh gives the grid back its cell editors; the series grid has none.
    if (redo_)
        grid()->setEditing(false);
    grid()->syncFromCursor();
}

void TF_EDIT::openSeries() {
    if (!redo_ || seriesPanel_->isVisible() || t44_->recNo() < 0)
        return;
    seriesEntry_ = t44_->asInt(fields::entry::AUTOINCREASE);
    lastName_->setText(t44_->asString(fields::entry::NACHNAME));
    firstName_->setText(t44_->asString(fields::entry::VORNAME));
    const QStringList texts = seriesTexts(*t44_);
    for (int i = 0; i < 8; ++i)
        seriesFields_[size_t(i)]->setText(texts[i]);
    showSeriesPanel(true);
    seriesFields_[0]->setFocus();
}

void TF_EDIT::takeSeries() {
    QStringList texts;
    for (QLineEdit* e : seriesFields_)
        texts << e->text();
    const SeriesInput in =
        readSeries(texts, limitsOf(session_, competition_.key), session_.english());
    if (in.badField >= 0) {
        prompts().inform(this, in.refusal);
        seriesFields_[size_t(in.badField)]->setFocus();
        return;
    }
    // The series belongs to the shooter it was opened for, wherever the list stands now.
    if (!t44_->locate(fields::entry::AUTOINCREASE, seriesEntry_)) {
        showSeriesPanel(false);
        return;
    }
    storeSeries(*t44_, in.rounds);
    showSeriesPanel(false);
    grid()->syncFromCursor();
}

void TF_EDIT::showSeriesPanel(bool on) {
    seriesPanel_->setVisible(on);
    navigator()->setVisible(!on);
    panel(QStringLiteral("Panel4"))->parentWidget()->setVisible(!on);
    grid()->setEnabled(!on);
}

void TF_EDIT::showHelp() {
    session_.showHelp(HelpTopic::ScoreEntry);
}

void TF_EDIT::closeCommand() {
    closeGridEditor();
    t44_->post();
    t44_->close();
    closeWindow();
}

} // namespace tallyvex
