#pragma once

#include "primitives.h"

#include <QByteArray>

namespace tallyvex {

/// The pages of a printout as data, for scripts and for comparing printouts in tests: the paper,
/// and for each page its drawing primitives in drawing order, each with its kind, box in
/// millimetres, text, font, alignment and colours, and the names of the band and of the layout
/// element (and row field) it comes from. The format is kept stable (its "version" says which);
/// the README describes it.
QByteArray reportJson(const RenderedReport& report);

} // namespace tallyvex
