#pragma once

#include <QString>

namespace tallyvex {

/// The position of the first control character in a text (C0 and C1 codes, DEL and the
/// Unicode line and paragraph separators), the tab excepted; with lineBreaksAllowed, CR and LF
/// are taken as well (a memo's lines). -1 when there is none.
qsizetype controlCharacterAt(const QString& text, bool lineBreaksAllowed = false);

/// A stored text as one value of a file the program writes (a CSV or address line, an HTML
/// page, a workbook cell): every line break becomes a blank and every other control character
/// but the tab is left out, so a value never splits its record, a NUL cuts nothing short and
/// no stray byte reaches the reader. Guards rows stored before such texts were refused.
QString oneLineText(const QString& text);

} // namespace tallyvex
