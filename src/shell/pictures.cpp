#include "pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace tallyvex {

namespace {
const QColor clayOrange(232, 96, 28);
const QColor clayDark(150, 52, 10);
const QColor officeGreen(64, 128, 128);

/// A clay target seen slightly from above: a flat dome with rings.
void paintClay(QPainter& p, const QRectF& box) {
    p.save();
    p.setPen(QPen(clayDark, box.width() * 0.03));
    p.setBrush(clayOrange);
    p.drawEllipse(box);
    p.setBrush(Qt::NoBrush);
    for (double f : {0.72, 0.45}) {
        QRectF ring(0, 0, box.width() * f, box.height() * f);
        ring.moveCenter(box.center());
        p.drawEllipse(ring);
    }
    QRectF top(0, 0, box.width() * 0.2, box.height() * 0.2);
    top.moveCenter(box.center());
    p.setBrush(clayDark);
    p.drawEllipse(top);
    p.restore();
}

/// The dashed flight line of a target, from the trap to where the target is seen.
void paintFlight(QPainter& p, QPointF from, QPointF bend, QPointF to, double width) {
    QPainterPath flight;
    flight.moveTo(from);
    flight.quadTo(bend, to);
    p.setPen(QPen(officeGreen, width, Qt::DashLine, Qt::RoundCap));
    p.drawPath(flight);
}
} // namespace

QImage drawLogo() {
    QImage img(600, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The printouts write the web address over the left third of the logo: it stays white.
    paintFlight(p, {215, 185}, {240, 90}, {290, 75}, 4);
    paintClay(p, QRectF(240, 30, 100, 54));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(officeGreen);
    p.drawText(QRectF(300, 70, 290, 80), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Tallyvex"));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::darkGray);
    p.drawText(QRectF(300, 150, 290, 36), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Wettkampfbüro / Competition office"));
    return img;
}

QImage drawConfirmation() {
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 70, 160);
    p.translate(200, 100);
    p.rotate(-8);
    p.setPen(QPen(ink, 7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-175, -70, 350, 140), 18, 18);
    p.setPen(QPen(ink, 2));
    p.drawRoundedRect(QRectF(-163, -58, 326, 116), 12, 12);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(46);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(-160, -58, 320, 62), Qt::AlignCenter, QStringLiteral("BESTÄTIGT"));
    f.setPixelSize(30);
    p.setFont(f);
    p.drawText(QRectF(-160, 4, 320, 50), Qt::AlignCenter, QStringLiteral("CONFIRMED"));
    return img;
}

QImage drawProductBanner(const QString& webAddress) {
    // As wide as the back number's foot (183.9 x 41.3 mm), so nothing is stretched out of shape.
    QImage img(1839, 413, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, img.width(), 24), officeGreen);
    p.fillRect(QRectF(0, img.height() - 24, img.width(), 24), officeGreen);
    // A target in flight at the left, the product and the web address beside it.
    paintFlight(p, {40, 360}, {150, 90}, {330, 150}, 8);
    paintClay(p, QRectF(260, 110, 240, 130));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(130);
    p.setFont(f);
    p.setPen(officeGreen);
    p.drawText(QRectF(560, 40, 1250, 210), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quorvane Tallyvex"));
    f.setBold(false);
    f.setPixelSize(70);
    p.setFont(f);
    p.setPen(Qt::darkGray);
    p.drawText(QRectF(566, 260, 1250, 110), Qt::AlignLeft | Qt::AlignVCenter, webAddress);
    return img;
}

} // namespace tallyvex
