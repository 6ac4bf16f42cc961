#pragma once

#include "data/errors.h"
#include "data/open_competition.h"
#include "reports/report_context.h"

#include <QDate>

#include <QImage>
#include <QObject>
#include <QTime>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tallyvex {

class TDM;

/// What the office's run of the program knows at any moment: the language, the competition
/// being worked on and its setup, the currency and the pictures of the printouts. The windows
/// read it through the shell's Session; the operations and the command-line program, which
/// have no windows, take it as it is.
class SessionState : public QObject {
    Q_OBJECT
public:
    explicit SessionState(const QString& dataFolder, QObject* parent = nullptr);
    ~SessionState() override;

    const QString& dataFolder() const { return dataFolder_; }
    /// A file of the data folder.
    QString dataFile(const QString& relative) const;

    /// The data module of the run; raises StorageError when the database could not be opened.
    TDM& tdm() const;
    bool hasDataModule() const { return tdm_ != nullptr; }
    void setDataModule(std::unique_ptr<TDM> tdm);
    /// Closes the database (the quit command).
    void closeDataModule();

    // UI language: "DE" or "EN".
    const QString& language() const { return language_; }
    bool english() const { return language_ == QLatin1String("EN"); }
    void setLanguage(const QString& language);
    /// The text of the session's language.
    QString inLanguage(const QString& german, const QString& englishText) const {
        return english() ? englishText : german;
    }

    /// The competition the office works on; none until one is chosen.
    const std::optional<OpenCompetition>& openCompetition() const { return open_; }
    bool hasCompetition() const { return open_.has_value(); }
    /// The key of the open competition; 0 while none is chosen.
    CompetitionKey competitionKey() const { return open_ ? open_->key : CompetitionKey(); }
    /// Takes a competition's key. The selection takes it before it reads the setup; when that
    /// read fails, the name lines and the setup of the competition open before stay (0: the
    /// selection ended without one).
    void setCompetitionKey(CompetitionKey key);
    /// Opens the competition (as readOpenCompetition read it) in the session's language and
    /// currency, and tells the views.
    void setOpenCompetition(OpenCompetition competition);
    /// The setup copy, the name lines and the discipline of the open competition; empty while
    /// none is open.
    const CompetitionCopy& competition() const;
    /// The setup copy of the open competition to change in place; raises StorageError while
    /// none is open.
    CompetitionCopy& setupToChange();
    const QString& name1() const;
    const QString& name2() const;
    const QString& mode() const;
    /// Hands the open competition to the main window and to every window that shows it; nothing
    /// while none is open.
    void announceCompetition();

    const QString& currency() const { return currency_; }
    void setCurrency(const QString& currency);

    int entryCount() const { return entryCount_; }
    void setEntryCount(int count) { entryCount_ = count; }

    const QString& webAddress() const { return webAddress_; }
    void setWebAddress(const QString& text);

    // Pictures of the printouts.
    const QImage& logo() const { return logo_; }
    const QImage& confirmation() const { return confirmation_; }
    /// The product banner of the back numbers, with the web address in force.
    const QImage& productBanner() const { return productBanner_; }
    /// Loads the logo and the confirmation picture from gfx/. A picture that is missing or
    /// cannot be read is left empty (the printouts go without it) and named in the returned
    /// errors, one per picture, for the log.
    std::vector<FileError> loadPictures();

    /// What a printout's head and foot take from the run: language, pictures, name lines and
    /// web address.
    ReportContext reportContext() const;
    /// The same, with the name lines of the competition a window shows.
    ReportContext reportContext(const OpenCompetition& shown) const;

Q_SIGNALS:
    void languageChanged(const QString& language);
    /// A copy of the competition opened or read again; a window that shows it keeps its own.
    void competitionChanged(const tallyvex::OpenCompetition& competition);
    void webAddressChanged(const QString& text);

private:
    QString dataFolder_;
    std::unique_ptr<TDM> tdm_;
    QString language_ = QStringLiteral("DE");
    std::optional<OpenCompetition> open_;
    QString currency_;
    int entryCount_ = 0;
    QString webAddress_;
    QImage logo_, confirmation_, productBanner_;
};

/// Keeps a window's own copy of the open competition in step with the session: the selection
/// and the setup window read the competition again when they close, and a window open then
/// goes on with what they read. The copy is a member of the window.
void followCompetition(SessionState& session, QObject* window, OpenCompetition& shown);

} // namespace tallyvex
