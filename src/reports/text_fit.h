#pragma once

#include "primitives.h"

namespace tallyvex {

/// The smallest size a text of that laid-out size is shrunk to before it is cut.
double minimumFitPoints(double points);

/// The width a text takes in millimetres when printed in that font (its widest line).
double printedWidth(const QString& text, const ReportFont& font);

/// Makes a text fit the width of its box, so that it never prints over its neighbours: first
/// its font shrinks, down to minimumFitPoints(), and what is still too wide is cut with an
/// ellipsis. The box itself stays where the layout put it, unless `toText`: a text laid across
/// the whole band (centred or at its right edge) keeps only the part of the band it prints on.
void fitTextToBox(TextItem& item, bool toText = false);

} // namespace tallyvex
