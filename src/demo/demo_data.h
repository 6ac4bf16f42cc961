#pragma once

#include "data/competition_key.h"

#include <QString>
#include <QtGlobal>

namespace tallyvex {

class TDM;

/// How big the demo data set is. The defaults are what the office tries the program on; tests
/// and benchmarks ask for other sizes.
struct DemoOptions {
    int clubs = 10;
    int shooters = 150;
    int entries = 60; ///< at most the number of shooters
    quint32 seed = 20250614;
    /// Adds the same competition of the year before, finished: all five rounds shot and ranked
    /// within the classes, by most of the same shooters, so a shooter's history shows two.
    bool earlierCompetition = false;
};

/// What the demo data set consists of after filling.
struct DemoSummary {
    CompetitionKey competitionKey;
    int clubs = 0;
    int shooters = 0;
    int classes = 0;
    int entries = 0;
    CompetitionKey earlierCompetitionKey; ///< 0 without the earlier competition
};

/// True when the database holds at least one competition.
bool holdsCompetitions(TDM& tdm);

/// Fills the database with a demo data set: clubs, shooters of several nations (umlauts in names
/// and towns), the class list (only when it is empty), and one two-day competition of five
/// rounds whose entries are registered in several classes with their fees and numbered by last
/// name, their start numbers drawn, formed into squads of six with positions, and the hits of
/// the first day's three rounds typed in (one entry with a penalty), and three club teams
/// counting three rounds. The same options give the
/// same data. Everything is written in one transaction through
/// cursors of its own, so the shared cursors are left as they are. Raises StorageError when the
/// database already holds a competition, leaving it unchanged.
DemoSummary fillDemoData(TDM& tdm, const DemoOptions& options = DemoOptions{});

/// The notice when the demo data set is refused because the folder holds competitions.
QString demoRefusedMessage(const QString& dataFolder);
/// The notice after the demo data set was written.
QString demoWrittenMessage(const QString& dataFolder, const DemoSummary& demo);

} // namespace tallyvex
