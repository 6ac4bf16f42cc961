#pragma once

#include "data/competition_copy.h"
#include "data/competition_key.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace tallyvex {

class Cursor;
class Database;
class TDM;

/// What a fee walk did: the entries walked and the class of the last of them, which the entry
/// list takes as the class of its next registration.
struct FeeWalkResult {
    int entries = 0;
    QString lastClass;
};

/// The fee walk: every entry the cursor shows whose class has a fee line in the competition
/// gets the fee of its class (feeOfClass), overwriting whatever fee it had; an entry of a class
/// without a fee line keeps its stored fee. A pending edit is stored first;
/// the cursor is put in running-number order (`I_NN`), which it keeps, and ends on its first
/// entry. One transaction, written only where a fee changes.
FeeWalkResult feeWalk(Cursor& entries, const CompetitionCopy& competition);

/// One class of the fee summary: its name as the entries carry it, how many entries, their fees.
struct FeeGroup {
    QString className;
    int entries = 0;
    double fees = 0;
};

/// The fee account of the competition. Every class the entries carry is a group, in the order
/// the class first occurs in the walk (an empty class is a group too), however many there are;
/// the teams are counted with the team fee, which adds to the total sum but not the count.
struct FeeSummary {
    std::vector<FeeGroup> groups;
    int teams = 0;
    double teamFees = 0;
    int totalEntries = 0;
    double totalFees = 0;
};

/// Groups the entries the cursor shows, in its order, and counts the competition's teams. The
/// cursor ends on its first entry.
FeeSummary feeSummary(Cursor& entries, Database& db, CompetitionKey competitionKey, double teamFee);

/// What the fee tab shows each time it is opened: the fee walk over the entry cursor (the
/// competition's entries), then the summary of the fees it set.
struct FeeAccount {
    FeeWalkResult walk;
    FeeSummary summary;
};
FeeAccount accountFees(Cursor& entries, CompetitionKey competitionKey,
                       const CompetitionCopy& competition);

/// The teams of a competition.
int teamsOfCompetition(Database& db, CompetitionKey competitionKey);

/// The class groups the summary tab and the fee account show; the total counts them all.
inline constexpr int kFeeRowsShown = 6;

/// An amount as the office writes fees: thousands grouped, two decimals, no digit before the
/// decimal separator below 1 (",00"), with the separators of the system's number format.
QString amountText(double amount);
/// The same with the two blanks that keep it off the edge of the summary's sum cell.
QString feeAmountText(double amount);

/// The three cells of one row of the fee summary (class, count, sum) as the tab and the fee
/// account show them.
struct FeeRowTexts {
    QString klasse;
    QString count;
    QString sum;
};

/// The rows of the summary tab: the header, the class rows shown (at most kFeeRowsShown), the
/// teams row when there are teams, and the total row.
struct FeeSummaryTexts {
    FeeRowTexts header;
    std::vector<FeeRowTexts> classRows;
    bool hasTeams = false;
    FeeRowTexts teams;
    FeeRowTexts total;
};
FeeSummaryTexts feeSummaryTexts(const FeeSummary& summary, bool english);

/// Puts the entry cursor in start-number order (`I_SS`) on its first entry, as the receipts and
/// the starter list with fees print it.
void orderByStartNumber(Cursor& entries);

/// Runs work (a receipt) while the entry cursor shows only the entry with that key, then puts
/// the earlier filter back and the cursor on that entry again, also when work fails. False (and
/// work not run) when the cursor does not show that entry.
bool withOnlyEntryVisible(Cursor& entries, qint64 entryKey, const std::function<void()>& work);

} // namespace tallyvex
