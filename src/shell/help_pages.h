#pragma once

#include <QString>
#include <QStringList>

namespace tallyvex {

/// The windows that have a help page of their own.
enum class HelpTopic {
    MainMenu,
    CompetitionSelection,
    CompetitionSetup,
    ShooterDatabase,
    Clubs,
    EntryList,
    Teams,
    Timetable,
    ScoreEntry,
    IndividualResults,
    TeamResults,
};

/// File name of a topic's page in help/ for the language ("DE" or "EN").
QString helpPageName(HelpTopic topic, const QString& language);
/// Full path of that page in the data folder.
QString helpPagePath(const QString& dataFolder, HelpTopic topic, const QString& language);
/// Every page of the help folder, German and English.
QStringList allHelpPageNames();

} // namespace tallyvex
