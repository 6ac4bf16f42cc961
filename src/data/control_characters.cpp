/*
 * Finds and strips control characters in stored text so that a value written into a file stays on
 * one line.
 */
#include "control_characters.h"

namespace tallyvex {

namespace {

bool isLineBreak(char16_t u) {
    return u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

bool isControl(char16_t u) {
    return u != '\t' && (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029);
}

} // namespace

qsizetype controlCharacterAt(const QString& text, bool lineBreaksAllowed) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (isControl(u) && !(lineBreaksAllowed && (u == '\r' || u == '\n')))
            return i;
    }
    return -1;
}

QString oneLineText(const QString& text) {
    // Returns the text unchanged when there is nothing to strip; CR and LF count here because
    // lineBreaksAllowed defaults to false.
    if (controlCharacterAt(text) < 0)
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // This test comes first: VT, FF and NEL are controls too, but they become a blank rather
        // than being dropped.
        if (isLineBreak(u))
            out += QLatin1Char(' ');
        else if (!isControl(u))
            out += c;
    }
    return out;
}

} // namespace tallyvex
