#pragma once

#include <QString>
#include <ostream>

/// Texts in failure messages as text, not as bytes. Every test file of the storage tests
/// includes it: the linker keeps one printer for all of them.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
