/*
 * Holds what the run knows and tells windows of changes through signals. The language is kept to
 * "DE" or "EN". The open competition is optional and always carries the session's language and
 * currency. Readers that find no competition get a shared empty one. The run's pictures, name
 * lines, web address and pdf folder are combined into the ReportContext that printouts take.
 */
#include "session_state.h"

#include "data/errors.h"
#include "data/tdm.h"
#include "shell/pictures.h"

#include <QDir>
#include <QFileInfo>

namespace tallyvex {

// The banner is first drawn for an empty web address; setWebAddress draws it again with the real
// text.
SessionState::SessionState(const QString& dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(dataFolder), productBanner_(drawProductBanner(QString())) {
    setObjectName(QStringLiteral("Session"));
    // Sets the message language to the default "DE" at once, so messages match the language before
    // any setLanguage call.
    setMessageLanguage(language_);
}

SessionState::~SessionState() = default;

QString SessionState::dataFile(const QString& relative) const {
    return QDir(dataFolder_).filePath(relative);
}

// Raises StorageError, naming DBX.db in the data folder, when no module has been set or after
// closeDataModule has run.
TDM& SessionState::tdm() const {
    if (!tdm_)
        throw StorageError(QStringLiteral("The database %1 is not open.")
                               .arg(QDir::toNativeSeparators(dataFile(QStringLiteral("DBX.db")))));
    return *tdm_;
}

void SessionState::setDataModule(std::unique_ptr<TDM> tdm) {
    tdm_ = std::move(tdm);
}

void SessionState::closeDataModule() {
    // Every cursor is closed before the module is destroyed; after this, tdm() raises again.
    if (tdm_)
        tdm_->closeAll();
    tdm_.reset();
}

// Any text other than "EN" (trimmed, any case) becomes "DE": " en " gives "EN", "fr" gives "DE".
// An unchanged language sends no signal.
void SessionState::setLanguage(const QString& language) {
    const QString lang = language.trimmed().toUpper() == QLatin1String("EN") ? QStringLiteral("EN")
                                                                             : QStringLiteral("DE");
    if (lang == language_)
        return;
    language_ = lang;
    if (open_)
        open_->language = lang;
    setMessageLanguage(language_);
    Q_EMIT languageChanged(language_);
}

// With no competition open, an empty one is created in the session's language and currency.
// Otherwise only the key changes, and the previous name lines and setup stay.
void SessionState::setCompetitionKey(CompetitionKey key) {
    if (!open_) {
        open_.emplace();
        open_->language = language_;
        open_->currency = currency_;
    }
    open_->key = key;
}

// The read's own language and currency are replaced by the session's before it is stored and
// announced.
void SessionState::setOpenCompetition(OpenCompetition competition) {
    competition.language = language_;
    competition.currency = currency_;
    open_ = std::move(competition);
    announceCompetition();
}

namespace {
// A static empty competition, so the getters below can return references while none is open.
const OpenCompetition& noCompetition() {
    static const OpenCompetition none;
    return none;
}
} // namespace

const CompetitionCopy& SessionState::competition() const {
    return (open_ ? *open_ : noCompetition()).setup;
}

CompetitionCopy& SessionState::setupToChange() {
    if (!open_)
        throw StorageError(QStringLiteral("No competition is open."));
    return open_->setup;
}

const QString& SessionState::name1() const {
    return (open_ ? *open_ : noCompetition()).name1;
}

const QString& SessionState::name2() const {
    return (open_ ? *open_ : noCompetition()).name2;
}

const QString& SessionState::mode() const {
    return (open_ ? *open_ : noCompetition()).mode;
}

void SessionState::setCurrency(const QString& currency) {
    // The open competition follows the new currency at once. No signal is sent.
    currency_ = currency;
    if (open_)
        open_->currency = currency;
}

void SessionState::announceCompetition() {
    if (!open_)
        return;
    // Sent as a copy: a receiver that opens another competition must not change the value
    // under the receivers after it.
    const OpenCompetition competition = *open_;
    Q_EMIT competitionChanged(competition);
}

void SessionState::setWebAddress(const QString& text) {
    webAddress_ = text;
    // The banner is redrawn before the signal, so receivers that print at once see the new
    // address.
    productBanner_ = drawProductBanner(text);
    Q_EMIT webAddressChanged(text);
}

namespace {
QImage loadPicture(const QString& path) {
    if (!QFileInfo::exists(path))
        throw FileError(
            QStringLiteral("The picture %1 does not exist.").arg(QDir::toNativeSeparators(path)));
    QImage image(path);
    if (image.isNull())
        throw FileError(
            QStringLiteral("The picture %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    return image;
}
} // namespace

// Each picture is tried on its own. A failure empties that picture and adds its error, so zero,
// one or two errors come back.
std::vector<FileError> SessionState::loadPictures() {
    std::vector<FileError> problems;
    const auto load = [&](const char* file, QImage& picture) {
        try {
            picture = loadPicture(dataFile(QString::fromLatin1(file)));
        } catch (const FileError& e) {
            picture = QImage();
            problems.push_back(e);
        }
    };
    load("gfx/logo.jpg", logo_);
    load("gfx/confirmation.jpg", confirmation_);
    return problems;
}

ReportContext SessionState::reportContext() const {
    ReportContext c;
    c.language = language_;
    c.logo = logo_;
    c.confirmation = confirmation_;
    c.banner = productBanner_;
    c.nameLine1 = name1();
    c.nameLine2 = name2();
    c.webAddress = webAddress_;
    // PDFs go to the data folder's pdf subfolder.
    c.pdfFolder = dataFile(QStringLiteral("pdf"));
    return c;
}

void followCompetition(SessionState& session, QObject* window, OpenCompetition& shown) {
    // Passing window as the context object ends the connection when the window is destroyed. shown
    // is captured by reference, so it must live as long as the window.
    QObject::connect(&session, &SessionState::competitionChanged, window,
                     [&shown](const OpenCompetition& competition) { shown = competition; });
}

ReportContext SessionState::reportContext(const OpenCompetition& shown) const {
    ReportContext c = reportContext();
    // Only the name lines come from the shown competition; language, pictures and web address stay
    // the session's.
    c.nameLine1 = shown.name1;
    c.nameLine2 = shown.name2;
    return c;
}

} // namespace tallyvex
