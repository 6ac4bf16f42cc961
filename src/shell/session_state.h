#pragma once

#include "data/competition_copy.h"
#include "data/errors.h"
#include "reports/report_context.h"

#include <QDate>

#include <QImage>
#include <QObject>
#include <QTime>
#include <array>
#include <memory>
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

    // The current competition.
    double competitionKey() const { return competitionKey_; }
    bool hasCompetition() const { return hasCompetition_; }
    void setCompetitionKey(double key);
    /// "INOREF='12'": the filter of every per-competition cursor.
    QString competitionFilter() const;
    CompetitionCopy& competition() { return copy_; }
    const CompetitionCopy& competition() const { return copy_; }
    /// BEZEICHNUNG1, BEZEICHNUNG2 and MODE of the current competition.
    const QString& name1() const { return name1_; }
    const QString& name2() const { return name2_; }
    const QString& mode() const { return mode_; }
    void setNameLines(const QString& name1, const QString& name2, const QString& mode);
    /// Tells the views that the competition copy changed.
    void announceCompetition();

    const QString& currency() const { return currency_; }
    void setCurrency(const QString& currency) { currency_ = currency; }

    int entryCount() const { return entryCount_; }
    void setEntryCount(int count) { entryCount_ = count; }

    /// -1 asks the shooter database to start a new shooter; afterwards the key of its shooter.
    int shooterHandOverKey() const { return shooterHandOverKey_; }
    void setShooterHandOverKey(int key) { shooterHandOverKey_ = key; }

    /// On while the back numbers of the finalists are printed (see FinalBackNumberModeOn).
    bool finalBackNumberMode() const { return finalBackNumberMode_; }
    void setFinalBackNumberMode(bool on) { finalBackNumberMode_ = on; }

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

Q_SIGNALS:
    void languageChanged(const QString& language);
    void competitionChanged();
    void webAddressChanged(const QString& text);

private:
    QString dataFolder_;
    std::unique_ptr<TDM> tdm_;
    QString language_ = QStringLiteral("DE");
    double competitionKey_ = 0;
    bool hasCompetition_ = false;
    CompetitionCopy copy_;
    QString name1_, name2_, mode_;
    QString currency_;
    int entryCount_ = 0;
    int shooterHandOverKey_ = 0;
    bool finalBackNumberMode_ = false;
    QString webAddress_;
    QImage logo_, confirmation_, productBanner_;
};

/// Switches the final back-number mode on for a scope; it is off again at the end, also when
/// printing fails.
class FinalBackNumberModeOn final {
public:
    explicit FinalBackNumberModeOn(SessionState& session) : session_(session) {
        session_.setFinalBackNumberMode(true);
    }
    ~FinalBackNumberModeOn() { session_.setFinalBackNumberMode(false); }
    FinalBackNumberModeOn(const FinalBackNumberModeOn&) = delete;
    FinalBackNumberModeOn& operator=(const FinalBackNumberModeOn&) = delete;

private:
    SessionState& session_;
};

} // namespace tallyvex
