#include "data/values.h"
#include "shell/error_handler.h"

#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
