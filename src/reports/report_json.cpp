/*
 * Turns a rendered report into an indented JSON document. reportJson walks each page's primitives
 * in drawing order and hands each one to item, which finds the variant's alternative and builds an
 * object from the shared origin fields plus that kind's own fields. Every length passes through mm
 * and every colour through colour, so all numbers and colours in the output are normalised the
 * same way. Pages are numbered from 1 and sit under a root that names the format, its version, the
 * title and the paper.
 */
#include "report_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace tallyvex {

namespace {

/// Millimetres to a thousandth: enough for any printer, and free of the noise of the last bits.
double mm(double v) {
    // Rounds to three decimals, e.g. 12.34567 becomes 12.346 and 0.0004 becomes 0.
    const double r = std::round(v * 1000.0) / 1000.0;
    // A small negative value such as -0.0002 rounds to -0.0, which compares equal to 0.0;
    // returning a literal 0.0 keeps "-0" out of the JSON.
    return r == 0.0 ? 0.0 : r;
}

QJsonValue colour(const QColor& c) {
    if (!c.isValid())
        return QJsonValue::Null;
    // An opaque colour is written as #rrggbb; any other alpha is written as #aarrggbb, with alpha
    // first.
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

QJsonObject box(const QRectF& r) {
    return {
        {"x", mm(r.x())}, {"y", mm(r.y())}, {"width", mm(r.width())}, {"height", mm(r.height())}};
}

QJsonObject point(const QPointF& p) {
    return {{"x", mm(p.x())}, {"y", mm(p.y())}};
}

QString alignName(Align a) {
    switch (a) {
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    // Left, and any value outside the enum, is written as "left".
    return QStringLiteral("left");
}

QJsonObject origin(const QString& kind, const QString& band, const QString& element) {
    return {{"kind", kind}, {"band", band}, {"element", element}};
}

QJsonObject item(const Primitive& p) {
    if (const auto* t = std::get_if<TextItem>(&p)) {
        QJsonObject o = origin(QStringLiteral("text"), t->band, t->name);
        // A text not bound to a row field gets null rather than an empty string.
        o.insert("field", t->field.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t->field));
        o.insert("box", box(t->box));
        o.insert("text", t->text);
        o.insert("font", QJsonObject{{"family", t->font.family},
                                     {"size", t->font.points},
                                     {"weight", t->font.bold ? "bold" : "normal"},
                                     {"italic", t->font.italic},
                                     {"underline", t->font.underline}});
        o.insert("align", alignName(t->align));
        o.insert("color", colour(t->font.color));
        o.insert("background", colour(t->background));
        return o;
    }
    if (const auto* l = std::get_if<LineItem>(&p)) {
        QJsonObject o = origin(QStringLiteral("line"), l->band, l->name);
        o.insert("from", point(l->line.p1()));
        o.insert("to", point(l->line.p2()));
        o.insert("color", colour(l->colour));
        o.insert("width", mm(l->width));
        return o;
    }
    if (const auto* r = std::get_if<RectItem>(&p)) {
        QJsonObject o = origin(QStringLiteral("rect"), r->band, r->name);
        o.insert("box", box(r->box));
        o.insert("fill", colour(r->fill));
        o.insert("outline", colour(r->outline));
        o.insert("width", mm(r->width));
        return o;
    }
    // Whatever is not text, line or rect is read as an ImageItem; std::get throws
    // std::bad_variant_access if the variant holds anything else.
    const auto& i = std::get<ImageItem>(p);
    QJsonObject o = origin(QStringLiteral("image"), i.band, i.name);
    o.insert("box", box(i.box));
    // Only the image's size in pixels is written, not its pixel data.
    o.insert("pixels", QJsonObject{{"width", i.image.width()}, {"height", i.image.height()}});
    return o;
}

} // namespace

QByteArray reportJson(const RenderedReport& report) {
    QJsonArray pages;
    for (std::size_t n = 0; n < report.pages.size(); ++n) {
        QJsonArray items;
        for (const Primitive& p : report.pages[n].items)
            items.append(item(p));
        // Page numbers in the output count from 1, while the vector index counts from 0.
        pages.append(QJsonObject{{"page", int(n + 1)}, {"items", items}});
    }
    // The orientation comes from the page layout, while width and height are taken from paperSize
    // as they are.
    const bool landscape = report.pageLayout.orientation() == QPageLayout::Landscape;
    const QJsonObject root{
        {"format", "tallyvex-printout"},
        {"version", 1},
        {"title", report.title},
        {"paper", QJsonObject{{"width", mm(report.paperSize.width())},
                              {"height", mm(report.paperSize.height())},
                              {"orientation", landscape ? "landscape" : "portrait"}}},
        {"pages", pages},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace tallyvex
