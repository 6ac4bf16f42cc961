/*
 * Reads one shooter's results across competitions from the database and lays them out as a report.
 * readShooterHistory fetches the shooter row and then every entry carrying that key, newest
 * competition first with undated ones last. It fills one HistoryLine per entry, summarises the
 * lines per discipline, and counts entries that bear the same name but no shooter key.
 * shooterHistoryLayout builds the title, column header, detail, summary and footer bands from that
 * history. renderShooterHistory turns each line into a row of texts keyed by the field names that
 * the detail band prints.
 */
#include "shooter_history.h"

#include "data/database.h"
#include "data/values.h"
#include "reports/report_layout.h"
#include "reports/row_source.h"

#include <QLocale>
#include <QMap>
#include <algorithm>

namespace tallyvex {

namespace {

// The number of most recent totals kept per discipline for the "last five" column.
constexpr int kTrendLength = 5;

std::optional<int> optionalInt(const QVariant& v) {
    // A null value or empty text counts as no value. Anything else goes through toInt, so text
    // that is not a number becomes 0.
    if (v.isNull() || v.toString().isEmpty())
        return std::nullopt;
    return v.toInt();
}

// A sporting competition is named Sporting whatever its second name says. Otherwise the second
// name, with whitespace collapsed, names the discipline, and a blank one counts as Trap.
QString disciplineOf(bool sporting, const QString& name2) {
    if (sporting)
        return QStringLiteral("Sporting");
    const QString line = name2.simplified();
    return line.isEmpty() ? QStringLiteral("Trap") : line;
}

QVector<DisciplineSummary> summarise(const QVector<HistoryLine>& lines) {
    // The lines come newest first; the disciplines are listed in the order they were last shot.
    QVector<DisciplineSummary> out;
    QMap<QString, int> at;
    QMap<QString, std::pair<long, int>> hits; // sum of round values, rounds shot
    for (const HistoryLine& l : lines) {
        // A discipline's first line is its newest, so the newest line fixes its place in the
        // output.
        if (!at.contains(l.discipline)) {
            at.insert(l.discipline, int(out.size()));
            out.push_back({l.discipline, 0, 0, std::nullopt, {}});
        }
        DisciplineSummary& d = out[at.value(l.discipline)];
        // The first line sets the best total even when it is zero; later lines keep the larger of
        // the two.
        d.bestTotal = d.competitions == 0 ? l.total : std::max(d.bestTotal, l.total);
        ++d.competitions;
        // Lines come newest first, so prepending the first five leaves the trend oldest first. For
        // example, totals 23, 21, 24 read newest first give the trend 24 21 23.
        if (d.trend.size() < kTrendLength)
            d.trend.prepend(l.total);
        auto& h = hits[l.discipline];
        // Only as many rounds as the competition has are read, at most eight, and unshot rounds
        // are skipped. For example, rounds 22, none, 24 add 46 over 2 rounds.
        for (int i = 0; i < l.rounds && i < 8; ++i)
            if (l.round[size_t(i)]) {
                h.first += *l.round[size_t(i)];
                ++h.second;
            }
    }
    for (DisciplineSummary& d : out) {
        const auto h = hits.value(d.discipline);
        // A discipline with no round values keeps no mean. For example, 46 over 2 rounds gives
        // 23.0.
        if (h.second > 0)
            d.meanPerRound = double(h.first) / h.second;
    }
    return out;
}

} // namespace

int HistoryLine::roundsShot() const {
    int n = 0;
    // Counts only the rounds that have a value, within the line's round count and never past the
    // eight slots.
    for (int i = 0; i < rounds && i < 8; ++i)
        n += round[size_t(i)].has_value();
    return n;
}

QString ShooterHistory::displayName() const {
    // simplified trims and collapses the blanks, so a missing first or last name leaves no stray
    // space.
    return QStringList{lastName, firstName}.join(QLatin1Char(' ')).simplified();
}

ShooterHistory readShooterHistory(Database& db, qint64 shooterKey) {
    ShooterHistory h;
    h.shooterKey = shooterKey;
    {
        Statement& s = db.prepare(QStringLiteral(
            "SELECT \"Nachname\", \"Vorname\", \"WK_VEREIN\" FROM \"C_SHOOTERS\" WHERE "
            "\"Autoincrease\" = ?1"));
        s.bindAll({shooterKey});
        // Only the first matching row is read. If there is none, shooterFound stays false and the
        // names stay empty.
        if (s.step()) {
            h.shooterFound = true;
            h.lastName = s.column(0).toString();
            h.firstName = s.column(1).toString();
            h.club = s.column(2).toString();
        }
        // The statement is reset so the prepared statement is ready to run again.
        s.reset();
    }

    // A competition deleted since keeps no name or date; its entries went with it, so a missing
    // competition row is rare (a table imported by hand) and shows as an undated line.
    Statement& s = db.prepare(QStringLiteral(
        "SELECT e.\"INOREF\", e.\"AUTOINCREASE\", c.\"DATUM1\", c.\"BEZEICHNUNG1\", "
        "c.\"BEZEICHNUNG2\", c.\"ISSPORTING\", c.\"ROUNDS\", c.\"Anzahlwurfscheiben\", "
        "e.\"Klasse\", e.\"R1\", e.\"R2\", e.\"R3\", e.\"R4\", e.\"R5\", e.\"R6\", e.\"R7\", "
        "e.\"R8\", e.\"TOTAL\", e.\"FINALE\", e.\"PLATZIERUNG\", e.\"realfinalpos\", "
        "e.\"STARTNUMMER\", e.\"NACHNAME\", e.\"VORNAME\" "
        "FROM \"C_COMPDATA\" e LEFT JOIN \"C_COMPETE\" c ON c.\"LFN\" = e.\"INOREF\" "
        // The index holds the key as the orders do, an empty key as 0.
        "WHERE coalesce(e.\"SHOOTER\",0) = ?1 "
        "ORDER BY c.\"DATUM1\" IS NULL, c.\"DATUM1\" DESC, e.\"INOREF\" DESC, "
        "e.\"AUTOINCREASE\" DESC"));
    s.bindAll({shooterKey});
    while (s.step()) {
        // These are the 24 selected columns, in the order of the SELECT list; the indexes below
        // depend on that order.
        const QVariantList v = s.columns(0, 24);
        HistoryLine l;
        l.competitionKey = v[0].toLongLong();
        l.entryKey = v[1].toLongLong();
        // A null date, as from a missing competition row, leaves the date invalid, and it prints
        // blank.
        if (!v[2].isNull())
            l.date = daysToDate(v[2].toDouble());
        l.name1 = v[3].toString();
        l.name2 = v[4].toString();
        l.discipline = disciplineOf(v[5].toBool(), l.name2);
        // The round count is clamped to 0..8 so the loops over the eight-slot round array never
        // overrun it.
        l.rounds = std::clamp(v[6].toInt(), 0, 8);
        // Any clay count other than 50 is taken as 25.
        l.clays = v[7].toInt() == 50 ? 50 : 25;
        l.klasse = v[8].toString();
        for (int i = 0; i < 8; ++i)
            l.round[size_t(i)] = optionalInt(v[9 + i]);
        l.total = v[17].toInt();
        l.finale = optionalInt(v[18]);
        l.classPlace = v[19].toInt();
        l.listPosition = v[20].toInt();
        l.startNumber = v[21].toInt();
        // A shooter deleted from the database is named by the entries made from him.
        if (!h.shooterFound && h.lastName.isEmpty()) {
            // Only the first line fills in the names, because the later lines find lastName
            // already set.
            h.lastName = v[22].toString();
            h.firstName = v[23].toString();
        }
        h.lines.push_back(l);
    }
    s.reset();
    h.disciplines = summarise(h.lines);

    // The count is skipped when no name is known, so a history without a name never counts the
    // unkeyed entries that have empty names.
    if (!h.lastName.isEmpty()) {
        h.entriesWithoutKey =
            db.scalar(QStringLiteral("SELECT count(*) FROM \"C_COMPDATA\" WHERE "
                                     "COALESCE(\"SHOOTER\", 0) = 0 AND \"NACHNAME\" = ?1 AND "
                                     "\"VORNAME\" = ?2"),
                      {h.lastName, h.firstName})
                .toInt();
    }
    return h;
}

QString entriesWithoutKeyNote(const ShooterHistory& history, bool english) {
    // When there are no unkeyed entries the note is empty, and the layout then adds no note line.
    if (history.entriesWithoutKey == 0)
        return {};
    return english ? QStringLiteral("%1 more entries named %2 carry no shooter key and are not "
                                    "shown.")
                         .arg(history.entriesWithoutKey)
                         .arg(history.displayName())
                   : QStringLiteral("%1 weitere Meldungen auf den Namen %2 tragen keinen "
                                    "Schützenschlüssel und sind nicht aufgeführt.")
                         .arg(history.entriesWithoutKey)
                         .arg(history.displayName());
}

// The second parameter is ignored. With no mean the text is empty; otherwise it has two decimals,
// such as 23.50 or 23,50 depending on the locale.
QString historyMean(std::optional<double> mean, bool) {
    // Averages follow the system's number format, like the office's other figures.
    return mean ? QLocale::system().toString(*mean, 'f', 2) : QString();
}

namespace {

// x and width feed mmRect, so they are millimetres within the printable area.
struct Column {
    const char* field;
    const char* german;
    const char* english;
    double x;
    double width;
    Align align;
};

// The line of a competition: A4 portrait, 184.6 mm of printable width.
const Column kColumns[] = {
    {"DATE", "Datum", "Date", 0.5, 18, Align::Left},
    {"NAME", "Wettkampf", "Competition", 19.5, 62, Align::Left},
    {"KLASSE", "Klasse", "Class", 82.5, 24, Align::Left},
    {"ROUNDS", "Serien", "Rounds", 107.5, 24, Align::Left},
    {"TOTAL", "Total", "Total", 132, 11, Align::Right},
    {"FINALE", "Finale", "Final", 144, 11, Align::Right},
    {"PLACE", "Platz", "Place", 156, 10, Align::Right},
    {"LIST", "Liste", "List", 167, 8, Align::Right},
    {"STNR", "StNr.", "Bib", 176, 8.5, Align::Right},
};

} // namespace

std::unique_ptr<ReportLayout> shooterHistoryLayout(const ShooterHistory& history,
                                                   const ReportContext& context) {
    auto layout =
        std::make_unique<ReportLayout>(QStringLiteral("TRHISTORY"), QStringLiteral("TRHISTORY"));
    layout->title = QStringLiteral("Schützenhistorie %1").arg(history.displayName());
    layout->titleEnglish = QStringLiteral("Shooter history %1").arg(history.displayName());
    ReportLayout& l = *layout;
    // Elements that span the page use the printable width of the layout's page.
    const double width = l.page.printable().width();
    const ReportFont small = ReportFont::pt(8);

    ReportBand& title = l.addBand(ReportBand::Kind::Title, 44.7, QStringLiteral("Title"));
    title.add(
        ReportElement::picture(QStringLiteral("LOGO"), mmRect(0, 0, width, 27.8), context.logo));
    title.add(ReportElement::line(QStringLiteral("LogoRule"), {0, 27.8}, {width, 27.8}));
    title.add(ReportElement::label(QStringLiteral("WebAddress"), mmRect(0, 21.2, width, 4.5),
                                   context.webAddress));
    title
        .add(ReportElement::label(
            QStringLiteral("Heading"), mmRect(0, 29.6, width, 6),
            context.tr(QStringLiteral("Schützenhistorie"), QStringLiteral("Shooter history")),
            ReportFont::pt(12, true), Align::Center))
        .across();
    QString who = history.displayName();
    if (!history.club.isEmpty())
        who += QStringLiteral(" (%1)").arg(history.club);
    title
        .add(ReportElement::label(QStringLiteral("Shooter"), mmRect(0, 36.0, width, 5), who,
                                  ReportFont::pt(10, true), Align::Center))
        .across();
    const QString note = entriesWithoutKeyNote(history, context.english());
    // The title band grows from 44.7 to 49.5 to fit a note line at 41.5. That happens when the
    // shooter is gone or unkeyed entries exist.
    if (!history.shooterFound || !note.isEmpty()) {
        title.height = 49.5;
        QString line = note;
        // A missing shooter puts its own sentence before the note. The trim below removes the
        // trailing blank when the note is empty.
        if (!history.shooterFound)
            line = context.tr(QStringLiteral("Der Schütze ist nicht mehr in der Datenbank."),
                              QStringLiteral("The shooter is no longer in the database.")) +
                   QLatin1Char(' ') + note;
        title
            .add(ReportElement::label(QStringLiteral("Note"), mmRect(0, 41.5, width, 4.5),
                                      line.trimmed(), small, Align::Center))
            .across();
    }

    ReportBand& header = l.addBand(ReportBand::Kind::ColumnHeader, 5.8, QStringLiteral("Header"));
    header.colour = QColor(192, 192, 192);
    header.frame.bottom = true;
    ReportBand& detail = l.addBand(ReportBand::Kind::Detail, 5.0, QStringLiteral("Detail"));
    detail.frame.bottom = true;
    // Each header label is named H plus the field, and each detail element prints the row value
    // under that same field. The keys in renderShooterHistory must match these fields.
    for (const Column& c : kColumns) {
        header.add(ReportElement::label(
            QStringLiteral("H%1").arg(QLatin1String(c.field)), mmRect(c.x, 0.6, c.width, 4.5),
            context.tr(QString::fromUtf8(c.german), QString::fromUtf8(c.english)),
            ReportFont::pt(9, true), c.align));
        detail.add(ReportElement::fieldText(QString::fromLatin1(c.field),
                                            mmRect(c.x, 0.5, c.width, 4.0),
                                            QString::fromLatin1(c.field), small, c.align));
    }

    // The disciplines below the list: one line each.
    const int n = int(history.disciplines.size());
    // The summary height grows by 5 per discipline: headings at 5.0, a rule at 9.8 and lines from
    // 10.5. For example, three disciplines give a height of 29.0.
    ReportBand& summary =
        l.addBand(ReportBand::Kind::Summary, 14.0 + 5.0 * n, QStringLiteral("Summary"));
    const Column sums[] = {
        {"D", "Disziplin", "Discipline", 0.5, 70, Align::Left},
        {"N", "Wettkämpfe", "Competitions", 72, 26, Align::Right},
        {"B", "Bestes Total", "Best total", 100, 26, Align::Right},
        {"M", "Mittel je Serie", "Mean per round", 128, 28, Align::Right},
        {"T", "Letzte fünf", "Last five", 158, 26.5, Align::Right},
    };
    for (const Column& c : sums)
        summary.add(ReportElement::label(
            QStringLiteral("S%1").arg(QLatin1String(c.field)), mmRect(c.x, 5.0, c.width, 4.5),
            context.tr(QString::fromUtf8(c.german), QString::fromUtf8(c.english)),
            ReportFont::pt(9, true), c.align));
    summary.add(ReportElement::line(QStringLiteral("SRule"), {0, 9.8}, {width, 9.8}));
    for (int i = 0; i < n; ++i) {
        const DisciplineSummary& d = history.disciplines[i];
        QStringList trend;
        for (int t : d.trend)
            trend << QString::number(t);
        const QString values[] = {
            d.discipline, QString::number(d.competitions), QString::number(d.bestTotal),
            historyMean(d.meanPerRound, context.english()), trend.join(QLatin1Char(' '))};
        // Element names are the column letter plus the line number, such as M2 for the second
        // discipline's mean.
        for (int c = 0; c < 5; ++c)
            summary.add(ReportElement::label(
                QStringLiteral("%1%2").arg(QLatin1String(sums[c].field)).arg(i + 1),
                mmRect(sums[c].x, 10.5 + 5.0 * i, sums[c].width, 4.0), values[c], small,
                sums[c].align));
    }

    ReportBand& foot = l.addBand(ReportBand::Kind::PageFooter, 10.0, QStringLiteral("Footer"));
    foot.add(ReportElement::systemValue(QStringLiteral("Printed"), mmRect(0, 1, 60, 4.5),
                                        ReportElement::SystemValue::DateTime));
    foot.add(ReportElement::label(QStringLiteral("Maker"), mmRect(0, 1, width, 4.5),
                                  QStringLiteral("QUORVANE TALLYVEX"), {}, Align::Center))
        .across();
    // The page number is right-aligned in the last 40 mm, after the prefix "Seite " or "Page ".
    foot.add(ReportElement::systemValue(
        QStringLiteral("Page"), mmRect(width - 40, 1, 40, 4.5),
        ReportElement::SystemValue::PageNumber,
        context.tr(QStringLiteral("Seite "), QStringLiteral("Page ")), {}, Align::Right));
    return layout;
}

QString roundsText(const HistoryLine& l) {
    QStringList parts;
    // Each of the line's rounds shows its value, or a dash when it was not shot. For example, 22,
    // none, 24 gives "22 - 24".
    for (int i = 0; i < l.rounds; ++i)
        parts << (l.round[size_t(i)] ? QString::number(*l.round[size_t(i)]) : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

QString competitionName(const HistoryLine& l) {
    QStringList parts{l.name1.trimmed(), l.name2.trimmed()};
    // Blank names are dropped, so a single name appears without the dash. For example, "Cup" and
    // "Trap" give "Cup - Trap".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" - "));
}

QString historyNumber(int n) {
    // Zero or a negative number prints blank, so places and numbers that were never set leave
    // empty cells.
    return n > 0 ? QString::number(n) : QString();
}

RenderedReport renderShooterHistory(const ShooterHistory& history, const ReportContext& context) {
    auto layout = shooterHistoryLayout(history, context);
    ListRows rows;
    // Each history line becomes one row, in the history's order, newest competition first.
    for (const HistoryLine& h : history.lines) {
        rows.append({{QStringLiteral("DATE"),
                      h.date.isValid() ? h.date.toString(QStringLiteral("dd.MM.yyyy")) : QString()},
                     {QStringLiteral("NAME"), competitionName(h)},
                     {QStringLiteral("KLASSE"), h.klasse},
                     {QStringLiteral("ROUNDS"), roundsText(h)},
                     {QStringLiteral("TOTAL"), QString::number(h.total)},
                     {QStringLiteral("FINALE"), h.finale ? QString::number(*h.finale) : QString()},
                     {QStringLiteral("PLACE"), historyNumber(h.classPlace)},
                     {QStringLiteral("LIST"), historyNumber(h.listPosition)},
                     {QStringLiteral("STNR"), historyNumber(h.startNumber)}});
    }
    return renderReport(*layout, &rows, context);
}

} // namespace tallyvex
