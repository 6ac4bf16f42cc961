#include "data/errors.h"
#include "data/values.h"
#include "shell/error_handler.h"

#include <gtest/gtest.h>

namespace {

// Messages follow the language a session last chose, for the whole program. A test that opens
// an English session leaves it so; each test starts in German, as the program does, so that no
// test's messages depend on which tests ran before it in the same program.
class MessagesInGermanAtEachStart final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        tallyvex::setMessageLanguage(QStringLiteral("DE"));
    }
};

} // namespace

// Every test program runs with the program's own application object (its error net included),
// on the offscreen platform unless another one was asked for.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tallyvex::TallyvexApplication app(argc, argv);
    // Amounts follow the system's number format; the tests read them as a German office's
    // system writes them, whatever the machine running them is set to.
    tallyvex::setNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MessagesInGermanAtEachStart);
    return RUN_ALL_TESTS();
}
