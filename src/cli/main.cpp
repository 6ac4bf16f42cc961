#include "cli/cli_app.h"

#include <QGuiApplication>
#include <cstdio>

namespace {
QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns that the desktop session's runtime folder is missing, which a
// script neither has nor needs; everything else Qt says reaches standard error as usual.
void passMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
} // namespace

int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(passMessage);
    // Printouts need fonts and a paint device, not a display: the offscreen platform serves
    // unless the caller asked for another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyvex-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYVEX_VERSION));

    tallyvex::cli::Output io{[](const QString& text) {
                                 const QByteArray b = text.toUtf8();
                                 std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
                             },
                             [](const QString& text) {
                                 const QByteArray b = text.toUtf8();
                                 std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
                             }};
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code = tallyvex::cli::runCommandLine(arguments, io);
    std::fflush(stdout);
    return code;
}
