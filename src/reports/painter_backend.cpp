/*
 * Draws rendered report pages, whose primitives are placed in millimetres, with QPainter onto an
 * image or into a PDF. paintPage is the shared path. pageImage and pdfBytes each work out a
 * dots-per-millimetre factor from their resolution, and every box, line end and pen width is
 * multiplied by it. writePdf builds the whole PDF in memory through pdfBytes before writing, and
 * pdfFileName names such a file.
 */
#include "painter_backend.h"

#include "data/errors.h"
#include "data/whole_file.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace tallyvex {

QFont printFont(const ReportFont& f) {
    // Any family not matched below, Arial included, is drawn in Liberation Sans; a size of zero or
    // less falls back to 10 points.
    QString family = QStringLiteral("Liberation Sans");
    bool bold = f.bold;
    const QString asked = f.family.trimmed();
    if (asked.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans Narrow");
    else if (asked.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive))
        family = QStringLiteral("Liberation Mono");
    else if (asked.compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0)
        bold = true;
    QFont font(family);
    font.setPointSizeF(f.points > 0 ? f.points : 10.0);
    font.setBold(bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

namespace {

int alignFlags(Align a) {
    switch (a) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the three named cases, which is then drawn left-aligned.
    return Qt::AlignLeft;
}

QRectF scaled(const QRectF& r, double k) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

QPen penOf(const QColor& colour, double widthMm, double k) {
    QPen pen(colour);
    // The pen is at least one device unit wide, so a very thin line still shows: at 600 dpi (k
    // about 23.6) a 0.02 mm line would be 0.47 wide and is drawn at 1.
    pen.setWidthF(std::max(widthMm * k, 1.0));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void paintPage(QPainter& painter, const RenderedPage& page, double k) {
    // The painter's state is saved and restored, so the fonts, pens and brushes set for each
    // primitive do not carry over to the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Primitive& p : page.items) {
        if (const auto* t = std::get_if<TextItem>(&p)) {
            const QRectF box = scaled(t->box, k);
            const int flags = alignFlags(t->align) | Qt::AlignTop | Qt::TextDontClip;
            painter.setFont(printFont(t->font));
            if (t->background.isValid()) {
                // With autoSize the background covers only the area the text takes up in its box;
                // otherwise the whole box is filled.
                const QRectF back = t->autoSize ? painter.boundingRect(box, flags, t->text) : box;
                painter.fillRect(back, t->background);
            }
            painter.setPen(t->font.color);
            painter.drawText(box, flags, t->text);
        } else if (const auto* l = std::get_if<LineItem>(&p)) {
            if (!l->colour.isValid())
                continue;
            painter.setPen(penOf(l->colour, l->width, k));
            painter.drawLine(QLineF(l->line.p1() * k, l->line.p2() * k));
        } else if (const auto* r = std::get_if<RectItem>(&p)) {
            // An invalid outline or fill means none, so a rectangle can be filled only, outlined
            // only, or left invisible.
            painter.setPen(r->outline.isValid() ? penOf(r->outline, r->width, k) : QPen(Qt::NoPen));
            painter.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(r->box, k));
        } else if (const auto* i = std::get_if<ImageItem>(&p)) {
            painter.drawImage(scaled(i->box, k), i->image);
        }
    }
    painter.restore();
}

QImage pageImage(const RenderedReport& report, int page, double dpi) {
    const double k = dpi / 25.4;
    // The image is the paper's size in pixels: A4, 210 x 297 mm at 96 dpi, gives k of about 3.78
    // and 794 x 1123 pixels.
    QImage image(qRound(report.paperSize.width() * k), qRound(report.paperSize.height() * k),
                 QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    // A page number out of range leaves a blank white sheet of the paper's size.
    if (page >= 0 && page < int(report.pages.size())) {
        QPainter painter(&image);
        paintPage(painter, report.pages[std::size_t(page)], k);
    }
    return image;
}

QByteArray pdfBytes(const RenderedReport& report) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Tallyvex"));
    writer.setResolution(600);
    writer.setPageLayout(report.pageLayout);
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    // The factor is read back from the writer, so it matches the resolution the PDF is drawn at.
    const double k = writer.resolution() / 25.4;
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        // A new page is started only between pages, because the writer already holds the first
        // page once painting begins.
        if (i > 0)
            writer.newPage();
        paintPage(painter, report.pages[i], k);
    }
    if (!painter.end())
        return {};
    return buffer.data();
}

void writePdf(const RenderedReport& report, const QString& path) {
    // Made whole in memory first: only a finished PDF goes to the disk, and only a file the
    // disk took whole gets its name.
    const QByteArray pdf = pdfBytes(report);
    if (pdf.isEmpty())
        throw notWritten(path, inMessageLanguage(QStringLiteral("die Seiten ließen sich nicht "
                                                                "als PDF anlegen"),
                                                 QStringLiteral("the pages could not be made "
                                                                "into a PDF")));
    writeWholeFile(path, pdf);
}

QString pdfFileName(const QString& title) {
    QString name;
    for (const QChar c : title.trimmed()) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    // Only leading dots are stripped here, because the title was trimmed first: "  .Ergebnis 1/2 "
    // becomes "Ergebnis 1_2.pdf", and a title left empty is saved as "Tallyvex.pdf".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Tallyvex");
    return name + QStringLiteral(".pdf");
}

} // namespace tallyvex
