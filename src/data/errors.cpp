/*
 * Turns any exception into the text the office sees: the kind and message for the program's own
 * errors, and the demangled C++ type for others. The message language is kept as one process-wide
 * flag.
 */
#include "errors.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace tallyvex {

namespace {
QString typeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, or null with a nonzero status; in that case the
    // mangled name is used, and free accepts null too.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}
} // namespace

namespace {
bool& english() {
    static bool on = false;
    return on;
}
} // namespace

void setMessageLanguage(const QString& language) {
    english() = language.compare(QLatin1String("EN"), Qt::CaseInsensitive) == 0;
}

bool messagesInEnglish() {
    return english();
}

QString errorText(const std::exception& error, const QString& fieldCaption) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->kind() + QStringLiteral(" ==> ") + own->messageNaming(fieldCaption);
    return errorText(error);
}

QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->kind() + QStringLiteral(" ==> ") + own->message();
    return typeName(error) + QStringLiteral(" ==> ") + QString::fromLocal8Bit(error.what());
}

} // namespace tallyvex
