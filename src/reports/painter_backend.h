#pragma once

#include "primitives.h"

#include <QFont>
#include <QImage>

class QPainter;

namespace tallyvex {

/// The installed twin of a layout's font: Arial, Arial Narrow and Courier become the Liberation
/// fonts of the same metrics; Arial Black becomes bold Liberation Sans.
QFont printFont(const ReportFont& font);

/// Draws one page; the painter's device coordinates start at the paper's top-left corner.
void paintPage(QPainter& painter, const RenderedPage& page, double dotsPerMm);

/// A page as a picture at the given resolution (white paper), for the preview and for tests.
QImage pageImage(const RenderedReport& report, int page, double dpi);

/// Every page as the bytes of a PDF file; empty when the PDF could not be made.
QByteArray pdfBytes(const RenderedReport& report);

/// Writes every page to a PDF file, replacing it only once it is complete and on the disk.
/// Throws FileError naming the path and the cause (a full disk) when it cannot be written;
/// then no file of that name is left but the one that was there before.
void writePdf(const RenderedReport& report, const QString& path);

/// A file name for a saved printout: the title without characters that would leave the
/// chosen folder or that file systems refuse.
QString pdfFileName(const QString& title);

} // namespace tallyvex
