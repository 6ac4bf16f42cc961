#include "cli_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

namespace tallyvex::test {
namespace {

/// Where a text prints: across its box (the engine fits it in), and down the box from the top
/// of its letters (0.15 of the font size below the box's top) to its baseline (0.9 below it);
/// the font's leading and descenders may reach into the lines around.
QRectF printedArea(const QJsonObject& item) {
    const QJsonObject b = item.value(QLatin1String("box")).toObject();
    const double em =
        item.value(QLatin1String("font")).toObject().value(QLatin1String("size")).toDouble() *
        25.4 / 72.0;
    const double height = b.value(QLatin1String("height")).toDouble();
    const double top = b.value(QLatin1String("y")).toDouble() + std::min(height, 0.15 * em);
    const double baseline = b.value(QLatin1String("y")).toDouble() + std::min(height, 0.9 * em);
    return QRectF(b.value(QLatin1String("x")).toDouble(), top,
                  b.value(QLatin1String("width")).toDouble(), baseline - top);
}

/// Every pair of texts of one band on one page that print over each other:
/// "page 2, band Detail: QRDBText3 "Müller" over QRDBText4 "GER"".
QStringList overprints(const QByteArray& json) {
    // A hair's breadth of shared edge is rounding, not ink on ink.
    constexpr double kTouch = 0.05;
    QStringList found;
    const QJsonArray pages =
        QJsonDocument::fromJson(json).object().value(QLatin1String("pages")).toArray();
    for (const QJsonValue& page : pages) {
        std::vector<QJsonObject> texts;
        for (const QJsonValue& v : page.toObject().value(QLatin1String("items")).toArray()) {
            const QJsonObject item = v.toObject();
            if (item.value(QLatin1String("kind")).toString() == QLatin1String("text") &&
                !item.value(QLatin1String("text")).toString().trimmed().isEmpty())
                texts.push_back(item);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QJsonObject &a = texts[i], &b = texts[j];
                if (a.value(QLatin1String("band")) != b.value(QLatin1String("band")))
                    continue;
                const QRectF both = printedArea(a).intersected(printedArea(b));
                if (both.width() <= kTouch || both.height() <= kTouch)
                    continue;
                found << QStringLiteral("page %1, band %2: %3 \"%4\" over %5 \"%6\"")
                             .arg(page.toObject().value(QLatin1String("page")).toInt())
                             .arg(a.value(QLatin1String("band")).toString(),
                                  a.value(QLatin1String("element")).toString(),
                                  a.value(QLatin1String("text")).toString(),
                                  b.value(QLatin1String("element")).toString(),
                                  b.value(QLatin1String("text")).toString());
            }
        }
    }
    return found;
}

TEST(Overprints, FindsTextsSharingABandAndAPlace) {
    // 10 pt: letters from 0.5 mm below the top to the baseline 3.2 mm below it.
    const QByteArray json = R"({"pages": [{"page": 1, "items": [
        {"kind": "text", "band": "D", "element": "a", "text": "Mueller", "font": {"size": 10},
         "box": {"x": 10, "y": 5, "width": 30, "height": 4.2}},
        {"kind": "text", "band": "D", "element": "b", "text": "GER", "font": {"size": 10},
         "box": {"x": 35, "y": 5, "width": 10, "height": 4.2}},
        {"kind": "text", "band": "D", "element": "empty", "text": " ", "font": {"size": 10},
         "box": {"x": 10, "y": 5, "width": 30, "height": 4.2}},
        {"kind": "text", "band": "H", "element": "other band", "text": "x", "font": {"size": 10},
         "box": {"x": 10, "y": 5, "width": 30, "height": 4.2}},
        {"kind": "text", "band": "D", "element": "edge", "text": "y", "font": {"size": 10},
         "box": {"x": 45, "y": 5, "width": 10, "height": 4.2}},
        {"kind": "text", "band": "D", "element": "next line", "text": "z", "font": {"size": 10},
         "box": {"x": 10, "y": 8.6, "width": 30, "height": 4.2}}]}]})";
    EXPECT_EQ(overprints(json),
              QStringList{QStringLiteral("page 1, band D: a \"Mueller\" over b \"GER\"")});
}

/// A competition day of the demo data set carried through to the final: the timetable of the
/// first day, the ranking, shoot-off and final marks, and the teams evaluated.
class PrintoutOverlapTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
        for (const QStringList& step : {
                 QStringList{"timetable", "generate", "--day", "1"},
                 QStringList{"timetable", "set", "--day", "1", "--slot", "1", "--range", "1",
                             "--squad", "1", "--round", "1"},
                 QStringList{"results", "rank"},
                 QStringList{"results", "flag", "1", "S1"},
                 QStringList{"results", "flag", "2", "S1"},
                 QStringList{"results", "flag", "1", "F1"},
                 QStringList{"results", "flag", "2", "F1"},
                 QStringList{"results", "flag", "3", "F1"},
                 QStringList{"results", "flag", "1", "SF1"},
                 QStringList{"export", "team-html"},
             }) {
            const Result r = cli(step);
            ASSERT_EQ(r.code, 0) << step.join(' ').toStdString() << "\n" << r.err.toStdString();
        }
    }
};

TEST_F(PrintoutOverlapTest, NoTextPrintsOverAnotherInAnyPrintoutOrLanguage) {
    // The options each printout of the day is made with; the printouts the command line knows
    // must all be here.
    const std::vector<std::pair<QString, QStringList>> printouts{
        {"shooter-labels", {}},
        {"club-labels", {}},
        {"scoresheet", {"--day", "1", "--slot", "1", "--range", "1"}},
        {"sporting-scoresheet",
         {"--round", "1", "--squad", "3", "--stand", "5", "--shooter", "Müller-Lüdenscheidt Hans",
          "--shooter", "Bauer Eva"}},
        {"scoresheets", {"--day", "1"}},
        {"results-a4", {"--class", "Herren"}},
        {"results-a3", {"--class", "Herren"}},
        {"results-all", {}},
        {"colour-timetable", {"--day", "1"}},
        {"timetable-shooters", {"--day", "1"}},
        {"back-numbers", {}},
        {"back-numbers", {"--landscape"}},
        {"starter-list", {}},
        {"shoot-off-sheet", {"--flag", "S1"}},
        {"shoot-off-sheet", {"--flag", "SF1"}},
        {"final-sheet", {}},
        {"final-back-numbers", {}},
        {"class-statistics", {}},
        {"nation-statistics", {}},
        {"team-list", {}},
        {"team-receipt", {}},
        {"team-results", {}},
        {"fee-account", {}},
        {"receipts", {}},
        {"starter-list-fees", {}},
        {"shooter-history", {"--shooter", "1"}},
    };
    QStringList covered;
    for (const auto& p : printouts)
        covered << p.first;
    const Result list = cli({"print"});
    for (const QString& line : list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(covered.contains(name)) << "no case for " << name.toStdString();
    }

    for (const char* language : {"DE", "EN"}) {
        for (const auto& [name, options] : printouts) {
            const QStringList args = QStringList{"--lang", language, "print", name} + options +
                                     QStringList{"--json", "-"};
            const Result r = cli(args);
            const std::string what = args.join(' ').toStdString();
            ASSERT_EQ(r.code, 0) << what << "\n" << r.err.toStdString();
            const QStringList found = overprints(r.out.toUtf8());
            EXPECT_TRUE(found.isEmpty()) << what << "\n" << found.join('\n').toStdString();
        }
    }
}

} // namespace
} // namespace tallyvex::test
