/*
 * Maps each help topic to the file names of its German and English pages and builds paths to them
 * in the data folder's help/ subfolder.
 */
#include "help_pages.h"

#include <QDir>

namespace tallyvex {

namespace {
struct HelpPages {
    HelpTopic topic;
    const char* german;
    const char* english;
};

// One row per HelpTopic value; the English main page is the only name ending in ".html".
constexpr HelpPages pages[] = {
    {HelpTopic::MainMenu, "index.htm", "en_index.html"},
    {HelpTopic::CompetitionSelection, "ger_selectcompetition.htm", "en_selectcompetition.htm"},
    {HelpTopic::CompetitionSetup, "ger_compedit.htm", "en_compedit.htm"},
    {HelpTopic::ShooterDatabase, "ger_editshooters.htm", "en_editshooters.htm"},
    {HelpTopic::Clubs, "ger_verein.htm", "en_verein.htm"},
    {HelpTopic::EntryList, "ger_compshooter.htm", "en_compshooter.htm"},
    {HelpTopic::Teams, "ger_teamedit.htm", "en_teamedit.htm"},
    {HelpTopic::Timetable, "ger_sequenz.htm", "en_sequenz.htm"},
    {HelpTopic::ScoreEntry, "ger_manualedit.htm", "en_manualedit.htm"},
    {HelpTopic::IndividualResults, "ger_singlescore.htm", "en_singlescore.htm"},
    {HelpTopic::TeamResults, "ger_teamscore.htm", "en_teamscore.htm"},
};
} // namespace

// Any language other than exactly "EN" gets the German page, so "DE", "en" or an empty string all
// choose German. A topic missing from the table falls back to the German main page.
QString helpPageName(HelpTopic topic, const QString& language) {
    for (const auto& p : pages)
        if (p.topic == topic)
            return QString::fromLatin1(language == QLatin1String("EN") ? p.english : p.german);
    return QString::fromLatin1(pages[0].german);
}

QString helpPagePath(const QString& dataFolder, HelpTopic topic, const QString& language) {
    return QDir(dataFolder).filePath(QStringLiteral("help/") + helpPageName(topic, language));
}

// Gives 22 names, the German then the English page of each row, in table order.
QStringList allHelpPageNames() {
    QStringList names;
    for (const auto& p : pages)
        names << QString::fromLatin1(p.german) << QString::fromLatin1(p.english);
    return names;
}

} // namespace tallyvex
