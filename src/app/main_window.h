#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace tallyvex {

class CommandPanel;
class LiveBoardWindow;
class LiveFeed;
class LivePublisher;
class RangeServer;
struct OpenCompetition;
class Session;

/// The main menu of the competition office: the program's title bar and the column of
/// commands. It stays open for the whole run; every command opens its window modally over it.
/// A competition is chosen once per run: until then only the commands that need none are
/// usable, afterwards the competition commands are and the choice is closed.
class TF_MAIN : public QWidget {
    Q_OBJECT
public:
    explicit TF_MAIN(Session& session, QWidget* parent = nullptr);
    ~TF_MAIN() override;

    /// The commands in their order in the menu column.
    static const QStringList& commandNames();
    /// A command panel by its name (Panel6 ... Panel19).
    CommandPanel* command(const QString& name) const;

    /// Runs after the window is shown: web address, pictures, the database and its settings,
    /// captions of the language. An error ends it where it happens (the caller shows it); the
    /// window stays as far as it got.
    void showStep();
    /// The data folder was prepared for the first time (its settings row and classes are made).
    /// The database file was there before this start: if it turns out unprepared (a copy made
    /// without its log file, a first start ended halfway) the office is told so.
    void setDatabaseExisted(bool existed) { databaseExisted_ = existed; }
    /// The language asked for on the command line; wins over the stored one.
    void setLanguageOverride(const QString& language) { languageOverride_ = language; }

    /// Shows the captions of the session's language.
    void applyCaptions();

    /// Stands in for the selection window until it exists, and lets tests play it.
    void setSelectionWindow(std::function<void()> window) { selectionWindow_ = std::move(window); }
    bool competitionChosen() const { return selectionDone_; }

    /// A second start of the program asked for this window.
    void bringToFront();

    // The commands of the menu.
    void selectCompetition();     // Panel6
    void editCompetitionSetup();  // Panel7
    void openEntryList();         // Panel8
    void openTeams();             // Panel9
    void openTimetable();         // Panel14
    void openScoreEntry();        // Panel18
    void openRangeScoring();      // PanelRange
    void openTeamResults();       // Panel16
    void openIndividualResults(); // Panel11
    void openLiveBoard();         // PanelLive
    void printClassStatistics();  // Panel2
    void printNationStatistics(); // Pstat
    void showAbout();             // Panel55
    void showHelp();              // Panel17
    void openClubs();             // PanelVereine
    void openShooterDatabase();   // Panel10
    void openBackups();           // PanelBackup
    void quit();                  // Panel19

    // The language operations of the title bar.
    void image3Click(); // German
    void image5Click(); // English

private:
    /// What a menu command opens: the window, made over the menu on what it shows; or none,
    /// with the line that tells the office why.
    struct MenuWindow {
        std::unique_ptr<QDialog> window;
        QString refusal{};
        /// Undoes what the preparation opened for the window alone, once the window is closed.
        std::function<void()> afterClosing{};
    };
    /// The menu's one way into its windows: a window of the menu still open is raised instead
    /// of opened a second time; a refusal is told and opens nothing; otherwise the window runs
    /// until it is closed.
    void openWindow(const std::function<MenuWindow()>& prepare);

    void buildTitleBar();
    void buildMenuColumn();
    void setStartState();
    void setSelectionState();
    void setChosenState();
    void startPublishing();
    void showCompetition(const OpenCompetition& competition);
    /// The open competition as the window about to open shows it: its own copy, taken now.
    OpenCompetition competitionToShow() const;
    void switchLanguage(const QString& language);

    Session& session_;
    QHash<QString, CommandPanel*> commands_;
    QLabel* label1_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* name1_ = nullptr;
    QLabel* name2_ = nullptr;
    QLabel* label10_ = nullptr;
    QLabel* mode_ = nullptr;
    QToolButton* german_ = nullptr;
    QToolButton* english_ = nullptr;
    std::function<void()> selectionWindow_;
    bool selectionDone_ = false;
    bool databaseExisted_ = false;
    QString languageOverride_;
    QPointer<QDialog> menuWindow_;       ///< the window a menu command opened, while it runs
    QPointer<LiveBoardWindow> board_;    ///< the board on the clubhouse screen, while it shows
    LivePublisher* publisher_ = nullptr; ///< while the settings name a folder to publish into
    std::unique_ptr<RangeServer> rangeServer_; ///< made when range scoring is first opened
    std::unique_ptr<LiveFeed> liveFeed_;       ///< the shooters' /live page on that server
};

} // namespace tallyvex
