/*
 * Checks that wholeNumberOf and decimalNumberOf read a word only when all of it, once trimmed, is
 * one number inside the given bounds, and give no value otherwise.
 */
#include "data/number_words.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tallyvex;

TEST(NumberWordsTest, WholeNumbersAreReadStrictlyWithinTheirLimits) {
    const struct {
        const char* word;
        std::optional<qint64> read;
    } cases[] = {
        {" 12 ", 12},
        {"1", 1},
        {"20", 20},
        {"0", std::nullopt},
        {"21", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"9999999999999999999", std::nullopt},
    };
    // Both bounds count, so 1 and 20 are read while 0 and 21 are not, and a value too big for
    // qint64 gives no value instead of a wrapped number.
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumberOf(QString::fromLatin1(c.word), 1, 20), c.read) << c.word;
}

TEST(NumberWordsTest, DecimalNumbersRefuseWhatIsNoNumberInRange) {
    const double most = std::numeric_limits<double>::max();
    EXPECT_EQ(decimalNumberOf(QStringLiteral(" 0.5 "), 0, most), 0.5);
    EXPECT_EQ(decimalNumberOf(QStringLiteral("1200"), 10, 1200), 1200.0);
    for (const char* word : {"nan", "inf", "-0.1", "1e400", "12x", ""})
        EXPECT_EQ(decimalNumberOf(QString::fromLatin1(word), 0, most), std::nullopt) << word;
}
