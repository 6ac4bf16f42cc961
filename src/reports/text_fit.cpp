#include "text_fit.h"

#include "painter_backend.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace tallyvex {

namespace {

// Widths are measured at the resolution the PDF is written in, where hinting no longer moves
// a glyph; a hair of room is kept for rounding.
constexpr double kMeasureDpi = 600.0;
constexpr double kRoom = 0.998;
constexpr double kStep = 0.25;

const QPaintDevice& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

double dotsToMm(double dots) {
    return dots * 25.4 / kMeasureDpi;
}

} // namespace

double minimumFitPoints(double points) {
    return std::min(points, std::max(6.0, points * 0.6));
}

double printedWidth(const QString& text, const ReportFont& font) {
    const QFontMetricsF metrics(printFont(font), &measureDevice());
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return dotsToMm(widest);
}

namespace {

void narrowToText(TextItem& item) {
    const double width = std::min(item.box.width(), printedWidth(item.text, item.font) / kRoom);
    switch (item.align) {
    case Align::Left:
        item.box.setWidth(width);
        break;
    case Align::Center:
        item.box.adjust((item.box.width() - width) / 2, 0, -(item.box.width() - width) / 2, 0);
        break;
    case Align::Right:
        item.box.setLeft(item.box.right() - width);
        break;
    }
}

void fitWidth(TextItem& item) {
    const double room = item.box.width() * kRoom;
    if (item.text.isEmpty() || room <= 0)
        return;
    const double width = printedWidth(item.text, item.font);
    if (width <= room)
        return;
    // Widths grow with the size, so the size that fits follows from one measurement; the steps
    // below only take up what rounding and kerning leave over.
    const double smallest = minimumFitPoints(item.font.points);
    double points = std::floor(item.font.points * room / width / kStep) * kStep;
    ReportFont font = item.font;
    for (font.points = std::max(points, smallest); font.points > smallest;
         font.points = std::max(font.points - kStep, smallest)) {
        if (printedWidth(item.text, font) <= room)
            break;
    }
    item.font.points = font.points;
    if (printedWidth(item.text, font) <= room)
        return;
    const QFontMetricsF metrics(printFont(font), &measureDevice());
    const double roomDots = room * kMeasureDpi / 25.4;
    QStringList lines = item.text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, roomDots);
    item.text = lines.join(QLatin1Char('\n'));
}

} // namespace

void fitTextToBox(TextItem& item, bool toText) {
    fitWidth(item);
    if (toText && !item.text.isEmpty())
        narrowToText(item);
}

} // namespace tallyvex
