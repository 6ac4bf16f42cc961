/*
 * Checks the case-ignoring comparison used to sort names, and that the SQL function tvkey gives
 * the same byte keys as sortKey. A stored key therefore orders rows exactly as compareIgnoringCase
 * does. The first test sorts German names with umlauts and ß against a fixed expected list. The
 * second test compares keys for mixed-case, empty and punctuated texts.
 */
#include "data/collation.h"
#include "data/database.h"
#include "print_text.h"

#include <QTemporaryDir>

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tallyvex;

TEST(IgnoringCase, SortsUmlautsBesideTheirBaseLetterAndIgnoresCase) {
    QStringList names{QStringLiteral("Zander"), QStringLiteral("Öhler"),  QStringLiteral("Ober"),
                      QStringLiteral("Abel"),   QStringLiteral("ärger"),  QStringLiteral("Bauer"),
                      QStringLiteral("Strauß"), QStringLiteral("Straub"), QStringLiteral("Muller"),
                      QStringLiteral("Müller")};
    // A stable sort keeps pairs that compare equal in input order, so the expected list holds
    // whatever order the comparison leaves for such pairs.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return compareIgnoringCase(a, b) < 0;
    });
    const QStringList expected{QStringLiteral("Abel"),   QStringLiteral("ärger"),
                               QStringLiteral("Bauer"),  QStringLiteral("Muller"),
                               QStringLiteral("Müller"), QStringLiteral("Ober"),
                               QStringLiteral("Öhler"),  QStringLiteral("Straub"),
                               QStringLiteral("Strauß"), QStringLiteral("Zander")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(compareIgnoringCase(u"MÜLLER", u"müller"), 0);
    EXPECT_EQ(compareIgnoringCase(u"de Vries", u"De Vries"), 0);
    // An empty text sorts before any letter.
    EXPECT_LT(compareIgnoringCase(u"", u"a"), 0);
}

TEST(IgnoringCase, TheStoredSortKeyMatchesTheComparison) {
    QTemporaryDir dir;
    // A database opened through Database::open provides tvkey to SQL, so its result can be
    // compared with sortKey byte for byte.
    auto db = Database::open(dir.filePath(QStringLiteral("k.db")));
    const QStringList texts{QStringLiteral("Hans-Peter"), QStringLiteral("HANS-PETER"),
                            QStringLiteral("Jürgen"), QStringLiteral(""),
                            QStringLiteral("O'Neill 2")};
    for (const QString& t : texts)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT tvkey(?)"), {t}).toByteArray(), sortKey(t))
            << t.toStdString();
    // Texts that differ only in case give equal keys, as the comparison treats them as equal.
    EXPECT_EQ(sortKey(u"Hans-Peter"), sortKey(u"hans-peter"));
}
