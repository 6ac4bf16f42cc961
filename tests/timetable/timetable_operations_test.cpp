/*
 * Tests the timetable operations. Pure helpers come first: slot times, competition days, slot-cell
 * parsing and shooting sequences. Then, on a session database, the tests cover shooting orders,
 * the check run when the timetable opens, day slots and their cells, checks on typed cells and
 * scoresheet printing. TimetableTest enters shooters in T_CD under competition key 7 with a fixed
 * first name and country, so shooter lines read like "7 A,Anna (AUT)". Slots must be made by
 * prepareTimetableDay before daySlots or setSlotCell can use their keys.
 */
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "session_fixture.h"
#include "shell/session_state.h"
#include "timetable/timetable_operations.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

// Formats each time as zero-padded hh:mm, so whole lists compare as strings.
QStringList hhmm(const QVector<QTime>& times) {
    QStringList out;
    for (const QTime& t : times)
        out << t.toString(QStringLiteral("hh:mm"));
    return out;
}

// Hourly from 08:00 gives 08:00 to 23:00, sixteen slots, and stops after the first slot in hour
// 23. Quarter hours hit the fifty-slot cap first: 08:00 + 49 × 15 min = 20:15.
TEST(SlotTimes, StopInHour23AfterFiftySlotsOrBeforeMidnight) {
    const QStringList hourly = hhmm(slotTimes(QTime(8, 0), 60));
    EXPECT_EQ(hourly.size(), 16);
    EXPECT_EQ(hourly.first(), "08:00");
    EXPECT_EQ(hourly.last(), "23:00");

    const QStringList quarters = hhmm(slotTimes(QTime(8, 0), 15));
    EXPECT_EQ(quarters.size(), 50);
    EXPECT_EQ(quarters.last(), "20:15");

    // 22:30 and 22:50 precede 23:10; once a slot falls in hour 23 no further slot follows.
    EXPECT_EQ(hhmm(slotTimes(QTime(22, 30), 20)), (QStringList{"22:30", "22:50", "23:10"}));
    // Two-hour rounds jump over hour 23: the day ends at 22:00 instead of going on at 00:00.
    const QStringList twoHours = hhmm(slotTimes(QTime(8, 0), 120));
    EXPECT_EQ(twoHours.last(), "22:00");
    EXPECT_EQ(twoHours.size(), 8);
    // A zero step never leaves 23:30, which is already in hour 23, so one slot results; from 08:00
    // it never reaches hour 23 and stops at the cap of fifty.
    EXPECT_EQ(slotTimes(QTime(23, 30), 0).size(), 1);
    EXPECT_EQ(slotTimes(QTime(8, 0), 0).size(), 50);
}

TEST(CompetitionDays, OnlyDaysWithADate) {
    CompetitionCopy copy;
    // The second date stands for a day without a date; the others keep their original positions as
    // day numbers.
    copy.DATUM = {QDate(2026, 6, 13), QDate(1899, 12, 30), QDate(2026, 6, 15), QDate(2026, 6, 16)};
    copy.Zeit = {QTime(8, 0), QTime(9, 0), QTime(10, 0), QTime(11, 0)};
    const QVector<CompetitionDay> days = competitionDays(copy);
    ASSERT_EQ(days.size(), 3);
    // Numbers are 1, 3 and 4, the positions in the copy, and each start time comes from the same
    // position (10:00 for day 3).
    EXPECT_EQ(days[0].number, 1);
    EXPECT_EQ(days[1].number, 3);
    EXPECT_EQ(days[1].start, QTime(10, 0));
    EXPECT_EQ(days[2].number, 4);
}

// Accepted: squad 1 to 9999 and round 1 to 8, written with one colon, no leading zero, no spaces.
// Rounds 0 and 9, squads 0 and 10000, a leading zero, a leading blank and any text without a colon
// are all refused.
TEST(SlotCell, ReadStrictlyAsSquadColonRound) {
    const struct {
        const char* text;
        int squad, round; // 0, 0: an empty cell
    } cases[] = {{"3:2", 3, 2},       {"12:8", 12, 8}, {"99:1", 99, 1}, {"167:8", 167, 8},
                 {"9999:8", 9999, 8}, {"1:9", 0, 0},   {"167:9", 0, 0}, {"10000:1", 0, 0},
                 {"ab:1", 0, 0},      {"'1", 0, 0},    {"100", 0, 0},   {"", 0, 0},
                 {"0:1", 0, 0},       {"03:2", 0, 0},  {" 3:2", 0, 0},  {"3:0", 0, 0}};
    for (const auto& c : cases) {
        const auto cell = readSlotCell(QString::fromLatin1(c.text));
        EXPECT_EQ(cell ? cell->squad : 0, c.squad) << c.text;
        EXPECT_EQ(cell ? cell->round : 0, c.round) << c.text;
    }
}

// Each of the thirteen listed sequences maps place k to the digit at k. Anything else gives all
// zeros, including "654312", which uses each digit once but is not in the list.
TEST(Sequences, TheThirteenAsPlacesAndNothingElse) {
    const char* known[] = {"123456", "216543", "234561", "321654", "341256", "345612", "432165",
                           "456123", "561234", "563412", "564321", "612345", "654321"};
    for (const char* s : known) {
        const std::array<int, 6> ranks = sequenceRanks(QString::fromLatin1(s));
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ranks[size_t(k)], s[k] - '0') << s;
    }
    for (const char* s : {"", "111111", "12345", "1234567", "654312"})
        EXPECT_EQ(sequenceRanks(QString::fromLatin1(s)), (std::array<int, 6>{})) << s;
}

class TimetableTest : public SessionTest {
protected:
    static constexpr CompetitionKey kKey = 7;

    // Each entry gets first name Anna and country AUT, so expected lines differ only in start
    // number and last name.
    void entry(int start, int squad, const char* last, CompetitionKey key = kKey) {
        add(tdm().T_CD(), {{"INOREF", key},
                           {"STARTNUMMER", start},
                           {"ROTTE", squad},
                           {"NACHNAME", last},
                           {"VORNAME", "Anna"},
                           {"LLANDK", "AUT"}});
    }
    // Lines read "start LAST,FIRST (COUNTRY)": the text after the first blank, up to the comma, is
    // the last name. Empty places stay empty strings.
    QStringList lastNames(const ShootingOrder& order) {
        QStringList out;
        for (const QString& line : order.lines)
            out << (line.isEmpty() ? QString() : line.section(' ', 1).section(',', 0, 0));
        return out;
    }
};

TEST_F(TimetableTest, ShootingOrderClosesGapsAndLeavesTheSeventhOff) {
    // Entered out of order, but ranks follow start numbers: A = 7 is rank 1, B = 8 rank 2, C = 9
    // rank 3.
    entry(7, 1, "A");
    entry(9, 1, "C");
    entry(8, 1, "B");
    // Ranks go by start number; "612345" has no sixth shooter, so the gap closes.
    EXPECT_EQ(lastNames(shootingOrder(tdm(), kKey, 1, "612345")),
              (QStringList{"A", "B", "C", "", "", ""}));
    EXPECT_EQ(shootingOrder(tdm(), kKey, 1, "612345").lines[0], "7 A,Anna (AUT)");
    // An empty sequence and a squad without shooters both give six empty places.
    EXPECT_EQ(lastNames(shootingOrder(tdm(), kKey, 1, "")), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(lastNames(shootingOrder(tdm(), kKey, 2, "123456")),
              (QStringList{"", "", "", "", "", ""}));

    // D to G take start numbers 20 to 23, so squad 1 now holds seven shooters; G, rank 7, has no
    // place in any six-place sequence.
    for (int i = 0; i < 4; ++i)
        entry(20 + i, 1, QByteArray(1, char('D' + i)).constData());
    entry(1, 1, "X", kKey.value() + 1); // another competition's entry in squad 1
    // "654321" puts rank 6, F, first and rank 1, A, last; the shooter left over goes to leftOff
    // with his full line.
    const ShootingOrder seven = shootingOrder(tdm(), kKey, 1, "654321");
    EXPECT_EQ(lastNames(seven), (QStringList{"F", "E", "D", "C", "B", "A"}));
    EXPECT_EQ(seven.leftOff, QStringList{"23 G,Anna (AUT)"});
    // The last argument selects the English text.
    EXPECT_EQ(seventhShooterWarning(1, seven.leftOff, true),
              "Squad 1 has more than six shooters; not on the sheet: 23 G,Anna (AUT)");
}

TEST_F(TimetableTest, OpeningFindsTheLargestSquadAndRefusesMissingNumbers) {
    // With no entries at all the check reports NoSquads.
    EXPECT_EQ(checkTimetableOpening(tdm(), kKey, true).outcome,
              TimetableOpening::Outcome::NoSquads);
    // Squads 4 and 5 set by hand below the highest start number, which stands in squad 3.
    entry(1, 4, "A");
    entry(2, 5, "B");
    entry(30, 3, "C");
    const TimetableOpening ok = checkTimetableOpening(tdm(), kKey, false);
    EXPECT_EQ(ok.outcome, TimetableOpening::Outcome::Ready);
    // The highest squad comes from the ROTTE numbers, 5, not from the squad of the highest start
    // number, which is 3.
    EXPECT_EQ(ok.highestSquad, 5);

    // The refusal names what is missing, in the office's language.
    entry(31, 0, "D");
    const TimetableOpening noSquad = checkTimetableOpening(tdm(), kKey, false);
    EXPECT_EQ(noSquad.outcome, TimetableOpening::Outcome::MissingNumbers);
    EXPECT_EQ(noSquad.message, "Nicht alle Schützen sind in einer Rotte! Bitte zuerst in der "
                               "Teilnehmererfassung korrigieren.");
    // Passing true gives the same refusal in English.
    EXPECT_TRUE(checkTimetableOpening(tdm(), kKey, true).message.contains("in a squad"));
    // D, without a squad, is still present. The start-number message wins, so invalid start
    // numbers are checked before missing squads.
    entry(0, 3, "E");
    EXPECT_EQ(checkTimetableOpening(tdm(), kKey, false).message,
              "Nicht alle Schützen haben eine gültige Startnummer! Bitte zuerst in der "
              "Teilnehmererfassung korrigieren.");
    EXPECT_TRUE(
        checkTimetableOpening(tdm(), kKey, true).message.contains("valid starting numbers"));
}

TEST_F(TimetableTest, DaySlotsAreMadeOnceAndCellsSetClearedAndOfferedOncePerCompetition) {
    // Squads 1, 2, 3, 5 and 120 each get one shooter, with start number equal to squad; squad 4
    // stays empty.
    for (int squad : {1, 2, 3, 5, 120})
        entry(squad, squad, "A");
    const QDate day1(2026, 6, 13), day2(2026, 6, 14);
    Cursor& slots = prepareTimetableDay(tdm(), kKey, day1, QTime(8, 0), 60);
    EXPECT_EQ(slots.recordCount(), 16);
    // A second call for the same day keeps its sixteen slots although start and step differ, so a
    // day's slots are made only once.
    EXPECT_EQ(prepareTimetableDay(tdm(), kKey, day1, QTime(9, 0), 30).recordCount(), 16);
    // From 20:00 hourly: 20, 21, 22 and 23, four slots.
    EXPECT_EQ(prepareTimetableDay(tdm(), kKey, day2, QTime(20, 0), 60).recordCount(), 4);

    const QVector<TimetableSlot> day = daySlots(tdm(), kKey, day1);
    ASSERT_EQ(day.size(), 16);
    EXPECT_EQ(day[1].start, QTime(9, 0));
    // Range 4 is stored in cells[3]: ranges count from 1, cells from 0.
    setSlotCell(tdm(), day[1].key, 4, 3, 2, false);
    setSlotCell(tdm(), day[2].key, 12, 120, 1, false);
    EXPECT_EQ(daySlots(tdm(), kKey, day1)[1].cells[3], "3:2");
    EXPECT_EQ(daySlots(tdm(), kKey, day1)[2].cells[11], "120:1");

    // Squads with shooters only (4 has none), each round once in the whole competition: the
    // slot cursor stands on day 2, whose list no longer offers what day 1 holds.
    EXPECT_EQ(tdm().T_SQUADT().recordCount(), 4);
    // Round 2 no longer offers squad 3, placed as 3:2; round 1 no longer offers 120, placed as
    // 120:1.
    EXPECT_EQ(squadsOffered(tdm(), kKey, 2), (QVector<int>{1, 2, 5, 120}));
    EXPECT_EQ(squadsOffered(tdm(), kKey, 1), (QVector<int>{1, 2, 3, 5}));
    // The flag selects English "Squad" over German "Rotte".
    EXPECT_EQ(squadItemText(3, false), "3.Rotte");
    EXPECT_EQ(squadItemText(120, true), "120.Squad");

    // Squad 10000 is out of range: setSlotCell throws, and the next line shows the cell kept its
    // old text.
    EXPECT_THROW(setSlotCell(tdm(), day[1].key, 4, 10000, 1, true), RangeError);
    EXPECT_EQ(daySlots(tdm(), kKey, day1)[1].cells[3], "3:2");

    clearSlotCell(tdm(), day[1].key, 4);
    // Clearing range 4 offers squad 3 for round 2 again.
    EXPECT_EQ(squadsOffered(tdm(), kKey, 2), (QVector<int>{1, 2, 3, 5, 120}));
}

TEST_F(TimetableTest, SettingACellOfAnotherDayLeavesTheGridOnItsDay) {
    const QDate day1(2026, 6, 13), day2(2026, 6, 14);
    prepareTimetableDay(tdm(), kKey, day1, QTime(8, 0), 60);
    const qint64 firstOfDay1 = daySlots(tdm(), kKey, day1)[0].key;
    Cursor& slots = prepareTimetableDay(tdm(), kKey, day2, QTime(20, 0), 60);
    // Writes into a slot of day 1 while the slot cursor was last prepared for day 2.
    setSlotCell(tdm(), firstOfDay1, 1, 1, 1, false);
    clearSlotCell(tdm(), firstOfDay1, 2);
    // The cursor stays filtered on day 2, with its four slots, and day 1 still receives the value.
    EXPECT_TRUE(slots.filtered());
    EXPECT_EQ(slots.recordCount(), 4);
    EXPECT_EQ(daySlots(tdm(), kKey, day1)[0].cells[0], "1:1");
}

TEST_F(TimetableTest, TypedCellsAreCheckedLikeTheDialogsChoicesAndNamed) {
    entry(1, 3, "A");
    entry(2, 167, "B");
    const QDate day(2026, 6, 13);
    prepareTimetableDay(tdm(), kKey, day, QTime(8, 0), 60);
    const QVector<TimetableSlot> slots = daySlots(tdm(), kKey, day);
    setSlotCell(tdm(), slots[0].key, 1, 3, 2, false);
    // here is an empty cell on range 5; placed is range 1 of the first slot, which holds 3:2.
    const CellPlace here{slots[1].key, day, QTime(9, 0), 5};
    const CellPlace placed{slots[0].key, day, QTime(8, 0), 1};
    const struct {
        const char* text;
        const CellPlace* place;
        const char* refusal; // nullptr: the cell takes the text
    } cases[] = {
        {"", &here, nullptr},
        {"167:5", &here, nullptr},
        {"3:2", &placed, nullptr}, // typed again into its own cell
        {"3:2", &here, "squad 3 round 2 is in the timetable already"},
        {"167:6", &here, "the competition has 5 rounds"},
        {"4:1", &here, "squad 4 has no shooters"},
        {"3-1", &here, "write squad:round"},
        {"167:1 ", &here, "write squad:round"},
        {"1000:100", &here, "at most 7 characters"},
    };
    // Each text is checked against the competition's five rounds. The English prefix names date,
    // time and range; German (false) begins with "Feld".
    for (const auto& c : cases) {
        const QString refusal =
            slotCellRefusal(tdm(), kKey, 5, *c.place, QString::fromLatin1(c.text), true);
        if (!c.refusal) {
            EXPECT_TRUE(refusal.isEmpty()) << c.text << ": " << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Cell 13.06.2026 %1 range %2")
                                           .arg(c.place->start.toString("hh:mm"))
                                           .arg(c.place->range)))
            << refusal.toStdString();
    }
    EXPECT_TRUE(slotCellRefusal(tdm(), kKey, 5, here, "4:1", false).startsWith("Feld 13.06.2026"));
}

TEST_F(TimetableTest, BatchPrintsReadableCellsOfAColumnInSlotOrder) {
    // i from 0 to 6 puts A to F, starts 1 to 6, in squad 1 and G, start 7, in squad 2; H, start 8,
    // joins squad 2.
    for (int i = 0; i < 7; ++i)
        entry(i + 1, 1 + i / 6, QByteArray(1, char('A' + i)).constData());
    entry(8, 2, "H");
    const QDate day(2026, 6, 13);
    prepareTimetableDay(tdm(), kKey, day, QTime(8, 0), 60);
    QVector<TimetableSlot> slots = daySlots(tdm(), kKey, day);
    slots[0].cells[1] = "1:1";
    slots[1].cells[1] = "2:1";
    slots[2].cells[1] = "2'1"; // typed by hand: skipped, nothing else breaks
    slots[4].cells[1] = "1:2";
    slots[4].cells[2] = "2:2"; // another range

    CompetitionCopy copy;
    // Round 1 shoots in start order, round 2 in reverse.
    copy.SAR[0] = "123456";
    copy.SAR[1] = "654321";
    const SheetSetting setting = sheetSetting(tdm(), kKey, copy, "Grand", "Prix", false, {});
    ReportContext context;
    context.language = "EN";
    // Column 2 holds readable cells at 08:00, 09:00 and 12:00; the one at 10:00 is skipped, so
    // three sheets result.
    const ScoresheetPrint print = scoresheetsOfSlots(tdm(), setting, slots, 2, context);
    ASSERT_EQ(print.sheets, 3);
    ASSERT_EQ(print.report.pages.size(), 3u);
    const auto field = [&](int page, const char* name) {
        const TextItem* t = print.report.pages[size_t(page)].text(QString::fromLatin1(name));
        return t ? t->text : QString("<none>");
    };
    EXPECT_EQ(field(0, "Time"), "08:00");
    EXPECT_EQ(field(1, "Time"), "09:00");
    EXPECT_EQ(field(2, "Time"), "12:00");
    EXPECT_EQ(field(2, "Stand"), "Stand 2");
    EXPECT_EQ(field(0, "compname"), "Grand Prix");
    // Squad 2 has two shooters: the places the first sheet filled are empty again.
    EXPECT_EQ(field(1, "Shooter1"), "7 G,Anna (AUT)");
    EXPECT_TRUE(field(1, "Shooter3").isEmpty() || field(1, "Shooter3") == "<none>");
    // Squad 1 in round 2 with "654321": rank 6, F with start 6, takes the first place.
    EXPECT_EQ(field(2, "Shooter1"), "6 F,Anna (AUT)");
    // No squad holds more than six shooters here; the cell typed by hand is named.
    EXPECT_TRUE(print.warnings.isEmpty());
    ASSERT_EQ(print.unread.size(), 1);
    EXPECT_EQ(unreadCellsMessage(print.unread, true),
              "These cells hold no squad:round and were left out:\n13.06.2026 10:00 range 2: "
              "\"2'1\"");
    EXPECT_TRUE(unreadCellsMessage(print.unread, false).endsWith("10:00 Stand 2: \"2'1\""));
    EXPECT_TRUE(unreadCellsMessage({}, false).isEmpty());

    // The whole day: slot by slot, range by range.
    EXPECT_EQ(scoresheetsOfSlots(tdm(), setting, slots, 0, context).sheets, 4);
    // A single sheet of an unreadable cell prints nothing.
    EXPECT_EQ(scoresheetOfCell(tdm(), setting, slots[2], 2, context).sheets, 0);
}

// The QR code of the device link takes the free strip beside the remarks: every other item
// of the sheet prints where it printed without it, in both designs.
TEST_F(TimetableTest, TheDeviceQrCodeIsAddedBesideTheSheetWithoutMovingAnything) {
    // One shooter in squad 4, so the cell "4:2" below is readable and a sheet is produced.
    entry(1, 4, "A");
    const QDate day(2026, 6, 13);
    prepareTimetableDay(tdm(), kKey, day, QTime(8, 0), 60);
    QVector<TimetableSlot> slots = daySlots(tdm(), kKey, day);
    slots[0].cells[0] = "4:2";
    CompetitionCopy copy;
    ReportContext context;
    // Reduces each primitive to its name and position. Lines are shown by start point, others by
    // box and size, so two pages compare as plain lists.
    const auto itemsOf = [](const RenderedPage& page) {
        QStringList out;
        for (const Primitive& p : page.items)
            std::visit(
                [&out](const auto& item) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(item)>, LineItem>)
                        out << QStringLiteral("%1 %2,%3")
                                   .arg(item.name)
                                   .arg(item.line.x1())
                                   .arg(item.line.y1());
                    else
                        out << QStringLiteral("%1 %2,%3 %4x%5")
                                   .arg(item.name)
                                   .arg(item.box.x())
                                   .arg(item.box.y())
                                   .arg(item.box.width())
                                   .arg(item.box.height());
                },
                p);
        return out;
    };
    for (const bool sporting : {false, true}) {
        SCOPED_TRACE(sporting ? "Compak Sporting" : "standard");
        const auto sheet = [&](const QString& address) {
            return scoresheetOfCell(tdm(),
                                    sheetSetting(tdm(), kKey, copy, "A", "B", sporting, address),
                                    slots[0], 1, context)
                .report.pages.at(0);
        };
        // Without an address no RangeQR image is added.
        const RenderedPage plain = sheet({});
        const RenderedPage served = sheet(QStringLiteral("http://10.1.2.3:8080/"));
        EXPECT_EQ(plain.image(QStringLiteral("RangeQR")), nullptr);
        const ImageItem* qr = served.image(QStringLiteral("RangeQR"));
        ASSERT_NE(qr, nullptr);
        EXPECT_GE(qr->box.width(), 12.0) << "millimetres: large enough for a phone";
        QStringList servedItems = itemsOf(served);
        // With the QR entries removed the served page must match the plain one item for item, so
        // nothing else moved.
        servedItems.removeIf([](const QString& i) { return i.startsWith("RangeQR "); });
        EXPECT_EQ(servedItems, itemsOf(plain));
        for (const Primitive& p : served.items)
            std::visit(
                [&](const auto& item) {
                    // Lines have no box and are skipped; every boxed item other than the QR must
                    // lie clear of it.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(item)>, LineItem>) {
                        EXPECT_TRUE(item.name == "RangeQR" || !item.box.intersects(qr->box))
                            << item.name.toStdString();
                    }
                },
                p);
    }
}

TEST_F(TimetableTest, RangeLabelTakesRoundNamesOnTheStandardSheetOnly) {
    CompetitionCopy copy;
    // Round names are read only for a sporting competition; R[1] names range 2.
    copy.ISSPORTING = true;
    copy.R[1] = "Parcours B";
    EXPECT_EQ(rangeLabel(copy, 2, false), "Parcours B");
    // With the third argument true the label is always "Stand N".
    EXPECT_EQ(rangeLabel(copy, 2, true), "Stand 2");
    // Range 9 has no name in the copy, so it falls back to "Stand 9".
    EXPECT_EQ(rangeLabel(copy, 9, false), "Stand 9");
}

} // namespace
