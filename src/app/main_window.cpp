#include "main_window.h"

#include "competitions/competition_store.h"
#include "competitions/selection_window.h"
#include "competitions/setup_window.h"
#include "data/cursor_guards.h"
#include "data/money_unit.h"
#include "data/tdm.h"
#include "entries/entry_list_window.h"
#include "entries/entry_operations.h"
#include "masterdata/club_window.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_window.h"
#include "printouts/printout_catalogue.h"
#include "rangeserver/live_feed.h"
#include "rangeserver/range_server.h"
#include "rangeserver/range_window.h"
#include "results/live_board_window.h"
#include "results/live_publisher.h"
#include "results/result_operations.h"
#include "results/results_window.h"
#include "scoring/score_entry_window.h"
#include "scoring/score_operations.h"
#include "shell/about_window.h"
#include "shell/automatic_backups.h"
#include "shell/backup_window.h"
#include "shell/data_folder.h"
#include "shell/error_log.h"
#include "shell/help_window.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/wait_window.h"
#include "teamresults/team_ranking.h"
#include "teamresults/team_results_window.h"
#include "teams/team_operations.h"
#include "teams/teams_window.h"
#include "timetable/timetable_operations.h"
#include "timetable/timetable_window.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/help_picture.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallyvex {

namespace {
struct Command {
    const char* name;
    const char* german;  ///< caption applied for "DE"
    const char* english; ///< caption applied for "EN"
    const char* initial; ///< caption before any language is applied
    void (TF_MAIN::*action)();
};

// In their order in the menu column: twelve at the top, five at the bottom.
const Command commandTable[] = {
    {"Panel6", "Wettkampf anlegen/auswählen", "Select/Add new competition",
     "Wettkampf auswählen  / anlegen", &TF_MAIN::selectCompetition},
    {"Panel7", "Wettkampfdaten erfassen/ändern", "Edit competition setup", nullptr,
     &TF_MAIN::editCompetitionSetup},
    {"Panel8", "Teilnehmerliste", "Entry list", nullptr, &TF_MAIN::openEntryList},
    {"Panel9", "Anlage Teams", "Team list", nullptr, &TF_MAIN::openTeams},
    {"Panel14", "Zeitplan/Rottenzettel", "Timetable + scoresheets", "Zeitplan / Rottenzettel",
     &TF_MAIN::openTimetable},
    {"Panel18", "Ergebnisse erfassen", "Enter results", nullptr, &TF_MAIN::openScoreEntry},
    {"PanelRange", "Standauswertung", "Range scoring", nullptr, &TF_MAIN::openRangeScoring},
    {"Panel16", "Ergebnisse Teams", "Results teams", nullptr, &TF_MAIN::openTeamResults},
    {"Panel11", "Ergebnisse einzel", "Results individual shooters", "Ergebnisse Einzel",
     &TF_MAIN::openIndividualResults},
    {"PanelLive", "Live-Ergebnisse", "Live results", nullptr, &TF_MAIN::openLiveBoard},
    {"Panel2", "Wettkampfstatistik I.", "Competition stats", "WK-Statistiken - Ergebnisse",
     &TF_MAIN::printClassStatistics},
    {"Pstat", "Wettkampfstatistik II.", "Competition stats/classes",
     "WK-Statistiken - Teilnehmer/Klassen", &TF_MAIN::printNationStatistics},
    {"Panel55", "About Tallyvex", "About Tallyvex", nullptr, &TF_MAIN::showAbout},
    {"Panel17", "Hilfe", "Help", nullptr, &TF_MAIN::showHelp},
    {"PanelVereine", "Vereinsverwaltung", "Club administration", "Vereine verwalten",
     &TF_MAIN::openClubs},
    {"Panel10", "Schützendatenbank", "Shooter`s database", "Schützen-Datenbank",
     &TF_MAIN::openShooterDatabase},
    {"PanelBackup", "Sicherungen", "Backups", nullptr, &TF_MAIN::openBackups},
    {"Panel19", "Ende", "Quit Tallyvex", "Programmende", &TF_MAIN::quit},
};
constexpr int topCommands = 12;

// Usable from the start: the commands that need no competition.
const char* const alwaysUsable[] = {"Panel6",  "Panel55",     "Panel17", "PanelVereine",
                                    "Panel10", "PanelBackup", "Panel19"};
// Usable once the selection window has closed.
const char* const competitionCommands[] = {"Panel7",  "Panel8",    "Panel2",    "Pstat",
                                           "Panel9",  "Panel14",   "Panel18",   "Panel16",
                                           "Panel11", "PanelLive", "PanelRange"};
// Not offered for a competition shot again under REDO.
const char* const notForRedo[] = {"Pstat", "Panel2", "Panel16", "Panel9", "Panel14"};

QString latin(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

const QStringList& TF_MAIN::commandNames() {
    static const QStringList names = [] {
        QStringList l;
        for (const auto& c : commandTable)
            l << latin(c.name);
        return l;
    }();
    return names;
}

TF_MAIN::TF_MAIN(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), session_(session) {
    setObjectName(QStringLiteral("TF_MAIN"));
    setWindowTitle(QStringLiteral("Quorvane Tallyvex"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTitleBar();
    buildMenuColumn();
    setStartState();

    connect(&session_, &Session::competitionChanged, this, &TF_MAIN::showCompetition);
    connect(&session_, &Session::webAddressChanged, label1_, &QLabel::setText);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    else
        resize(1280, 900);
}

TF_MAIN::~TF_MAIN() {
    // Nothing listens on the range's network once the program ends.
    liveFeed_.reset();
    rangeServer_.reset();
}

void TF_MAIN::buildTitleBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setFixedHeight(41);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);

    label1_ = new QLabel(bar);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont small = font();
    small.setPixelSize(11);
    small.setBold(true);
    label1_->setFont(small);
    label1_->setMinimumWidth(160);
    row->addWidget(label1_);

    auto* caption = new QLabel(QStringLiteral("QUORVANE TALLYVEX  2007 Version 1.0"), bar);
    caption->setObjectName(QStringLiteral("Caption"));
    QFont big = font();
    big.setPixelSize(24);
    big.setBold(true);
    caption->setFont(big);
    caption->setAlignment(Qt::AlignCenter);
    row->addWidget(caption, 1);

    auto makeLanguageButton = [&](const char* name, const char* text, const char* tip) {
        auto* b = new QToolButton(bar);
        b->setObjectName(latin(name));
        b->setText(latin(text));
        b->setToolTip(latin(tip));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(34, 26);
        b->setFont(small);
        row->addWidget(b);
        return b;
    };
    german_ = makeLanguageButton("Image3", "DE", "Deutsch");
    english_ = makeLanguageButton("Image5", "EN", "English");
    connectCommand(german_, this, [this] { image3Click(); });
    connectCommand(english_, this, [this] { image5Click(); });

    layout()->addWidget(bar);
}

void TF_MAIN::buildMenuColumn() {
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* column = new QFrame(body);
    column->setObjectName(QStringLiteral("Panel3"));
    column->setFrameShape(QFrame::Panel);
    column->setFrameShadow(QFrame::Raised);
    column->setFixedWidth(273);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(2, 2, 2, 2);
    stack->setSpacing(2);

    auto* box = new QFrame(column);
    box->setObjectName(QStringLiteral("Panel4"));
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const char* name, const QString& text, Qt::Alignment align) {
        auto* l = new QLabel(text, box);
        l->setObjectName(latin(name));
        l->setAlignment(align);
        l->setWordWrap(true);
        boxLayout->addWidget(l);
        return l;
    };
    label7_ = label("Label7", QStringLiteral("Ausgewählter Wettkampf:"), Qt::AlignLeft);
    label7_->setFont(bold);
    name1_ = label("L_NAME1", QStringLiteral("nicht ausgewählt"), Qt::AlignCenter);
    name2_ = label("L_NAME2", QStringLiteral("-"), Qt::AlignCenter);
    label10_ = label("Label10", QStringLiteral("Modus:"), Qt::AlignLeft);
    mode_ = label("L_MODE", QString(), Qt::AlignCenter);
    label10_->hide();
    mode_->hide();
    stack->addWidget(box);

    int i = 0;
    for (const auto& c : commandTable) {
        auto* panel = new CommandPanel(latin(c.name), latin(c.german), latin(c.english), column);
        panel->setCaption(latin(c.initial ? c.initial : c.german));
        panel->setFixedHeight(35);
        if (i == topCommands)
            stack->addStretch(1);
        stack->addWidget(panel);
        connectCommand(panel, this, [this, action = c.action] { (this->*action)(); });
        commands_.insert(panel->objectName(), panel);
        ++i;
    }
    commands_.value(QStringLiteral("Panel17"))->setPicture(helpPanelPicture());

    row->addWidget(column);
    row->addStretch(1);
    layout()->addWidget(body);
}

CommandPanel* TF_MAIN::command(const QString& name) const {
    return commands_.value(name);
}

void TF_MAIN::setStartState() {
    for (auto* panel : std::as_const(commands_))
        panel->setUsable(false);
    for (const char* name : alwaysUsable)
        command(latin(name))->setUsable(true);
}

void TF_MAIN::setSelectionState() {
    command(QStringLiteral("Panel6"))->setUsable(false);
}

void TF_MAIN::setChosenState() {
    // Leaving the selection without a competition (an empty list, no row taken) leaves the
    // competition commands off and the selection open for another try.
    if (!session_.hasCompetition() || !session_.competitionKey().isValid()) {
        command(QStringLiteral("Panel6"))->setUsable(true);
        name1_->setText(session_.inLanguage(QStringLiteral("nicht ausgewählt"),
                                            QStringLiteral("not selected")));
        name2_->setText(QStringLiteral("-"));
        mode_->clear();
        return;
    }
    selectionDone_ = true;
    // The command-line program works on the competition chosen here unless told another. The
    // choice is kept in the settings file; failing to write it costs the office nothing here.
    try {
        storeLastCompetition(session_.dataFolder(), session_.competitionKey().value());
    } catch (const std::exception& e) {
        qWarning("Tallyvex: %s", e.what());
    }
    for (const char* name : competitionCommands)
        command(latin(name))->setUsable(true);
    command(QStringLiteral("Panel6"))->setUsable(false);
    if (session_.competition().REDO)
        for (const char* name : notForRedo)
            command(latin(name))->hide();
    startPublishing();
}

// The office that names a folder in the settings gets its pages rewritten there after each
// stored score. A failure is told once and logged; scoring never waits for it.
void TF_MAIN::startPublishing() {
    const PublishSettings settings = readPublishSettings(session_.dataFolder());
    if (settings.folder.isEmpty() || publisher_)
        return;
    publisher_ =
        new LivePublisher(session_.tdm().db(), session_.competitionKey(), settings.folder,
                          settings.everySeconds, {session_.webAddress(), session_.english()}, this);
    connect(publisher_, &LivePublisher::failed, this, [this](const QString& message) {
        const QString text =
            session_.inLanguage(QStringLiteral("Die Ergebnisseiten konnten nicht "
                                               "veröffentlicht werden: "),
                                QStringLiteral("The result pages could not be published: ")) +
            message;
        ErrorLog::append(QDir(session_.dataFolder()).filePath(QStringLiteral("qtv.log")), text);
        // Shown once the office's current work is done, never in the middle of a commit.
        QTimer::singleShot(0, this, [this, text] { prompts().inform(this, text); });
    });
    publisher_->publishNow();
}

void TF_MAIN::showStep() {
    // The start language: the stored setting, unless the command line asked for another.
    session_.setLanguage(QStringLiteral("DE"));
    session_.setWebAddress(readWebAddress(session_.dataFolder()));
    label1_->setText(session_.webAddress());

    if (!session_.hasDataModule())
        session_.setDataModule(TDM::open(databasePath(session_.dataFolder())));
    // A picture that cannot be read costs the printouts their picture, not the office its
    // commands: it is logged and the start goes on.
    for (const FileError& problem : session_.loadPictures())
        logFailure(problem);
    if (prepareDatabase(session_.tdm()) && databaseExisted_)
        prompts().inform(
            this,
            QStringLiteral("Die Datenbank %1 war nicht vorbereitet und wurde eben neu "
                           "vorbereitet. Wurde sie von einem anderen Rechner kopiert, fehlt ihr "
                           "vielleicht die Datei DBX.db-wal, die mit ihr zusammen kopiert werden "
                           "muss.\n\nThe database %1 was not prepared and has been prepared as "
                           "new. If it was copied from another computer, its file DBX.db-wal may "
                           "be missing; it must be copied with it.")
                .arg(QDir::toNativeSeparators(databasePath(session_.dataFolder()))));
    const GeneralSettings settings = readGeneralSettings(session_.tdm());
    session_.setCurrency(settings.currency);
    setMoneyUnit(settings.currency);
    session_.setLanguage(languageOverride_.isEmpty() ? settings.language : languageOverride_);

    QCoreApplication::processEvents();
    applyCaptions();
    if (session_.hasCompetition()) {
        CompetitionCopy& copy = session_.setupToChange();
        copy.ISSPORTING = copy.ISISSF = copy.REPLAY = copy.REDO = false;
    }
}

void TF_MAIN::applyCaptions() {
    const QString& lang = session_.language();
    const bool en = session_.english();
    label7_->setText(en ? QStringLiteral("Competition selected:")
                        : QStringLiteral("Ausgewählter Wettkampf:"));
    // A selection left with key 0 has chosen nothing either: the label still says so.
    if (!session_.hasCompetition() || !session_.competitionKey().isValid())
        name1_->setText(en ? QStringLiteral("not selected") : QStringLiteral("nicht ausgewählt"));
    for (auto* panel : std::as_const(commands_))
        if (panel->objectName() != QLatin1String("Panel55"))
            panel->applyLanguage(lang);
    german_->setChecked(!en);
    english_->setChecked(en);
}

void TF_MAIN::showCompetition(const OpenCompetition& competition) {
    name1_->setText(competition.name1);
    name2_->setText(competition.name2);
    mode_->setText(competition.mode);
}

OpenCompetition TF_MAIN::competitionToShow() const {
    if (!session_.hasCompetition())
        throw StorageError(QStringLiteral("No competition is open."));
    return *session_.openCompetition();
}

void TF_MAIN::switchLanguage(const QString& language) {
    session_.setLanguage(language);
    applyCaptions();
    storeLanguage(session_.tdm(), session_.language());
}

void TF_MAIN::image3Click() {
    switchLanguage(QStringLiteral("DE"));
}
void TF_MAIN::image5Click() {
    switchLanguage(QStringLiteral("EN"));
}

void TF_MAIN::bringToFront() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    qInfo("Tallyvex: a second start brought the running window to the front.");
}

void TF_MAIN::selectCompetition() {
    if (selectionDone_)
        return;
    setSelectionState();
    // The competition commands open whatever happens in the selection window.
    ScopeExit after([this] { setChosenState(); });
    if (selectionWindow_) {
        selectionWindow_();
    } else {
        TF_COMPSELECT selection(session_, this);
        selection.exec();
    }
}

void TF_MAIN::openWindow(const std::function<MenuWindow()>& prepare) {
    if (menuWindow_) {
        menuWindow_->raise();
        menuWindow_->activateWindow();
        return;
    }
    MenuWindow opening = prepare();
    if (!opening.window) {
        if (!opening.refusal.isEmpty())
            prompts().inform(this, opening.refusal);
        return;
    }
    ScopeExit after([&opening] {
        opening.window.reset();
        if (opening.afterClosing)
            opening.afterClosing();
    });
    menuWindow_ = opening.window.get();
    opening.window->exec();
}

void TF_MAIN::editCompetitionSetup() {
    openWindow([this]() -> MenuWindow {
        // Never edit whatever row the cursor stands on: only the current competition's.
        const auto rows = competition_store::prepareCompetitionSetup(
            session_.tdm(), session_.competitionKey().value());
        if (!rows)
            return {nullptr, competition_store::noLongerStoredMessage(session_.english())};
        // The class list is open for the setup's drop-downs only.
        return {std::make_unique<TF_COMPDETAIL>(session_, *rows, this),
                {},
                [&classes = rows->classes] { classes.close(); }};
    });
}

void TF_MAIN::openEntryList() {
    openWindow([this]() -> MenuWindow {
        // The entry cursor shows the current competition in last-name order; the wait window
        // goes once the list has numbered the entries.
        WaitGuard wait(session_.waitWindow(), session_.language());
        OpenCompetition competition = competitionToShow();
        Cursor& entries = prepareEntryList(session_.tdm(), competition.key);
        auto list = std::make_unique<TF_I_LIST>(session_, std::move(competition), entries, this);
        list->setShooterDatabaseWindow([this](QWidget* opener) {
            TF_SHO window(session_, prepareShooterList(session_.tdm()), opener,
                          TF_SHO::Opening::NewShooter);
            window.exec();
            return window.handedOverShooter();
        });
        list->prepare();
        return {std::move(list)};
    });
}

void TF_MAIN::openScoreEntry() {
    // The window's own cursor: the competition's entries in start-number order.
    openWindow([this]() -> MenuWindow {
        OpenCompetition competition = competitionToShow();
        auto scores = prepareScoreEntry(session_.tdm(), competition.key);
        return {
            std::make_unique<TF_EDIT>(session_, std::move(competition), std::move(scores), this)};
    });
}

void TF_MAIN::openRangeScoring() {
    openWindow([this]() -> MenuWindow {
        // One server for the run, made for the competition chosen; serving goes on while the
        // office works in other windows and ends with the program.
        if (!rangeServer_)
            rangeServer_ = std::make_unique<RangeServer>(
                session_.tdm(),
                rangeSetting(session_.competitionKey().value(), session_.competition(),
                             session_.name1(), session_.name2(), session_.english()));
        // The shooters' live page comes with it, as with tallyvex-cli serve, unless the office
        // switched it off in the settings.
        if (!liveFeed_) {
            liveFeed_ = std::make_unique<LiveFeed>(*rangeServer_);
            liveFeed_->setEnabled(readLivePageOn(session_.dataFolder()));
        }
        return {std::make_unique<RangeScoringWindow>(*rangeServer_, prompts(), session_.english(),
                                                     this, liveFeed_.get())};
    });
}

void TF_MAIN::openIndividualResults() {
    // The window's own cursor, ranked: tie-break key, totals cleaned, a pass in result order.
    openWindow([this]() -> MenuWindow {
        OpenCompetition competition = competitionToShow();
        auto ranking =
            prepareIndividualResults(session_.tdm(), competition.key, competition.setup.REDO);
        return {
            std::make_unique<TF_ERG>(session_, std::move(competition), std::move(ranking), this)};
    });
}

// The board is no modal window: the office goes on typing scores while it shows them.
void TF_MAIN::openLiveBoard() {
    const CompetitionKey key = session_.competitionKey();
    const QStringList classes = classesInRankingOrder(session_.tdm().db(), key);
    LiveBoardOptions options;
    if (!askLiveBoardOptions(classes, session_.english(), options, this))
        return;
    if (board_)
        board_->close();
    board_ = new LiveBoardWindow(session_.tdm().db(), key, options, session_.english(), this);
    board_->setAttribute(Qt::WA_DeleteOnClose);
    board_->showOnScreen();
}

void TF_MAIN::openTeams() {
    openWindow([this]() -> MenuWindow {
        return {std::make_unique<TF_TEAMS>(
            session_, prepareTeamAdministration(session_.tdm(), session_.competitionKey()), this)};
    });
}

void TF_MAIN::openTeamResults() {
    openWindow([this]() -> MenuWindow {
        OpenCompetition competition = competitionToShow();
        auto ranking = prepareTeamResults(session_.tdm(), competition.key);
        return {
            std::make_unique<TF_ERGT>(session_, std::move(competition), std::move(ranking), this)};
    });
}

// Both statistics are counted afresh at each run, under the wait window, and shown in the
// preview, from which the office prints or saves them.
void TF_MAIN::printClassStatistics() {
    previewPrintout(this, session_, printoutNamed(printoutCatalogue(), "class-statistics"), {},
                    true);
}

void TF_MAIN::printNationStatistics() {
    previewPrintout(this, session_, printoutNamed(printoutCatalogue(), "nation-statistics"), {},
                    true);
}

void TF_MAIN::openTimetable() {
    openWindow([this]() -> MenuWindow {
        // Entries still without start numbers or squads give the days nothing to lay out.
        OpenCompetition competition = competitionToShow();
        const TimetableOpening opening =
            checkTimetableOpening(session_.tdm(), competition.key, session_.english());
        if (opening.outcome != TimetableOpening::Outcome::Ready)
            return {nullptr, opening.message};
        Cursor& slots = prepareTimetable(session_.tdm(), competition.key);
        return {std::make_unique<TF_SQUAD>(session_, std::move(competition), slots, this)};
    });
}

void TF_MAIN::openClubs() {
    openWindow([this]() -> MenuWindow {
        return {std::make_unique<TF_VER>(session_, prepareClubList(session_.tdm()), this)};
    });
}

void TF_MAIN::openShooterDatabase() {
    openWindow([this]() -> MenuWindow {
        return {std::make_unique<TF_SHO>(session_, prepareShooterList(session_.tdm()), this)};
    });
}

void TF_MAIN::showAbout() {
    openWindow([this]() -> MenuWindow { return {std::make_unique<TFAB>(session_, this)}; });
}

void TF_MAIN::showHelp() {
    session_.showHelp(HelpTopic::MainMenu);
}

void TF_MAIN::openBackups() {
    TF_BACKUPS window(session_, this);
    prompts().runDialog(window);
    if (!window.restored())
        return;
    // The competition of the run may not be in the restored data: the office chooses again.
    session_.setCompetitionKey(0);
    selectionDone_ = false;
    for (auto* panel : std::as_const(commands_))
        panel->show();
    setStartState();
    setChosenState();
}

void TF_MAIN::quit() {
    // Devices stop writing before the last store and the backup of the end.
    liveFeed_.reset();
    rangeServer_.reset();
    // The board and the published pages follow the database's rows: they end before it closes.
    delete board_.data();
    delete publisher_;
    publisher_ = nullptr;
    if (session_.hasDataModule()) {
        // Stored first, so that the backup of the end holds what was typed last.
        session_.tdm().closeAll();
        if (const QString failure = backUpForOccasion(session_, occasion::ProgramEnd);
            !failure.isEmpty())
            prompts().inform(this, failure);
    }
    session_.closeDataModule();
    close();
}

} // namespace tallyvex
