/*
 * Lays out a report from its bands and rows into pages of drawing items. renderReport builds one
 * Engine per call. run rewinds the rows and starts a page with the page header, the title on page
 * 1 only and the column header. Then for each row it places a group header when the group key
 * changes, the detail and its child rows, and ends with the summary and the last page's footer.
 * Body bands overflow into further columns, then new pages, while heads and feet never move; each
 * page's band frames are collected aside and appended when the page ends.
 */
#include "report_engine.h"

#include "text_fit.h"

#include <QLocale>

namespace tallyvex {

namespace {

// Tolerance in layout units when testing whether a band still fits, so a band ending exactly at
// the limit is not pushed over by rounding.
constexpr double kEpsilon = 0.001;

class Engine {
public:
    // Each band pointer is null when the layout has no such band, and every use checks it.
    Engine(ReportLayout& layout, RowSource* rows, const ReportContext& context)
        : layout_(layout), rows_(rows), area_(layout.page.printable()),
          now_(context.printedAt.isValid() ? context.printedAt : QDateTime::currentDateTime()) {
        title_ = layout.band(ReportBand::Kind::Title);
        pageHeader_ = layout.band(ReportBand::Kind::PageHeader);
        columnHeader_ = layout.band(ReportBand::Kind::ColumnHeader);
        groupHeader_ = layout.band(ReportBand::Kind::GroupHeader);
        detail_ = layout.band(ReportBand::Kind::Detail);
        subDetail_ = layout.band(ReportBand::Kind::SubDetail);
        summary_ = layout.band(ReportBand::Kind::Summary);
        footer_ = layout.band(ReportBand::Kind::PageFooter);
        // Example: title "Rangliste", namesCompetition set and name line " Cup " give the file
        // title "Rangliste - Cup". The English title replaces the title only in English and only
        // when it is not empty.
        out_.title = layout.title.isEmpty() ? layout.name() : layout.title;
        if (context.english() && !layout.titleEnglish.isEmpty())
            out_.title = layout.titleEnglish;
        out_.fileTitle = out_.title;
        if (layout.namesCompetition && !context.nameLine1.trimmed().isEmpty())
            out_.fileTitle += QStringLiteral(" - ") + context.nameLine1.trimmed();
        out_.pageLayout = layout.page.pageLayout();
        out_.paperSize = layout.page.paperSize();
    }

    RenderedReport run() {
        if (rows_)
            rows_->first();
        const bool noRows = !rows_ || rows_->atEnd();
        // An empty report without printIfEmpty returns with no pages, still carrying its titles
        // and page layout.
        if (noRows && !layout_.printIfEmpty)
            return out_;
        startPage();
        if (rows_ && detail_) {
            QVariant lastKey;
            bool firstRow = true;
            for (; !rows_->atEnd(); rows_->next()) {
                // The first row always opens a group; later rows open one only when their key
                // differs from the previous row's. So unsorted rows would head the same group
                // again each time it returns.
                if (groupHeader_ && groupHeader_->groupKey) {
                    const QVariant key = groupHeader_->groupKey(*rows_);
                    if (firstRow || key != lastKey)
                        placeBody(*groupHeader_, rows_, false);
                    lastKey = key;
                }
                // A page already holding a printed detail is ended first, so each detail starts
                // its own page. Details suppressed by beforePrint do not count.
                if (detail_->newPagePerRow && detailsOnPage_ > 0)
                    nextPage();
                if (placeBody(*detail_, rows_, true))
                    ++detailsOnPage_;
                firstRow = false;
                printChildren();
            }
        }
        if (summary_)
            placeBody(*summary_, nullptr, false);
        endPage();
        return std::move(out_);
    }

private:
    // childRows may return no source; a sub-detail with printIfEmpty then still prints once on an
    // EmptyRow, as it does for a source without rows.
    void printChildren() {
        if (!subDetail_ || !layout_.childRows)
            return;
        RowSource* children = layout_.childRows(*rows_);
        bool any = false;
        if (children) {
            for (children->first(); !children->atEnd(); children->next()) {
                placeBody(*subDetail_, children, true);
                any = true;
            }
        }
        if (!any && subDetail_->printIfEmpty) {
            EmptyRow empty;
            placeBody(*subDetail_, &empty, true);
        }
    }

    // The footer's height is kept free on every page, whether or not the footer prints.
    double bodyLimit() const { return area_.bottom() - (footer_ ? footer_->height : 0.0); }

    // columnTop_ records where the body starts below the heads, which is where every further
    // column begins.
    void startPage() {
        out_.pages.emplace_back();
        ++pageNo_;
        y_ = area_.top();
        detailsOnPage_ = 0;
        if (pageHeader_)
            placeFixed(*pageHeader_, currentRow());
        if (pageNo_ == 1 && title_)
            placeFixed(*title_, currentRow());
        if (columnHeader_)
            placeFixed(*columnHeader_, currentRow());
        columnTop_ = y_;
        column_ = 0;
        bodyOnPage_ = false;
    }

    void endPage() {
        if (footer_) {
            // The footer is pinned to the bottom of the printable area, however far the body
            // reached.
            y_ = area_.bottom() - footer_->height;
            placeFixed(*footer_, currentRow());
        }
        // The bands' frames go on top of the page: a band's line at its edge is not covered by
        // the opaque background of a text in the band next to it.
        auto& items = out_.pages.back().items;
        for (LineItem& frame : frames_)
            items.emplace_back(std::move(frame));
        frames_.clear();
    }

    void nextPage() {
        endPage();
        startPage();
    }

    // Once the rows are used up there is no current row, so the footer closing the last page sees
    // none.
    const RowSource* currentRow() const { return rows_ && !rows_->atEnd() ? rows_ : nullptr; }

    /// Heads and feet print where they stand, whether or not they fit.
    void placeFixed(ReportBand& band, const RowSource* row) {
        ReportBand::Print print{band, row, pageNo_};
        if (band.beforePrint)
            band.beforePrint(print);
        if (!print.print)
            return;
        drawBand(band, row, area_.left(), area_.width());
        y_ += band.height;
    }

    /// Body bands move to the next column or page when they no longer fit; an empty page takes
    /// the band anyway.
    bool placeBody(ReportBand& band, const RowSource* row, bool inColumns) {
        ReportBand::Print print{band, row, pageNo_};
        if (band.beforePrint)
            band.beforePrint(print);
        if (!print.print)
            return false;
        const int columns = inColumns ? std::max(1, layout_.page.columns) : 1;
        // The bodyOnPage_ test lets a band taller than the free space go onto an empty page,
        // rather than opening page after page.
        if (bodyOnPage_ && y_ + band.height > bodyLimit() + kEpsilon) {
            // Example with two columns: when column 0 is full the band goes to column 1 at
            // columnTop_; when column 1 is full a new page starts in column 0.
            if (column_ + 1 < columns) {
                ++column_;
                y_ = columnTop_;
            } else {
                nextPage();
            }
        }
        // Example: a left edge of 10, a detail width of 90 and a gap of 5 put column 1 at 10 + 1 ·
        // (90 + 5) = 105.
        const double width = columns > 1 ? layout_.page.detailWidth() : area_.width();
        const double x = area_.left() + column_ * (width + layout_.page.columnGap);
        drawBand(band, row, x, width);
        y_ += band.height;
        bodyOnPage_ = true;
        return true;
    }

    // The element's text is put before the value. All times come from now_, fixed when the engine
    // is made, so every page shows the same moment.
    QString systemText(const ReportElement& e) const {
        switch (e.system) {
        case ReportElement::SystemValue::Date:
            return e.text + now_.toString(QStringLiteral("dd.MM.yyyy"));
        case ReportElement::SystemValue::Time:
            return e.text + now_.toString(QStringLiteral("hh:mm"));
        case ReportElement::SystemValue::DateTime:
            return e.text + now_.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        case ReportElement::SystemValue::PageNumber:
            return e.text + QString::number(pageNo_);
        }
        return e.text;
    }

    void drawBand(const ReportBand& band, const RowSource* row, double x, double width) {
        auto& items = out_.pages.back().items;
        const std::size_t firstItem = items.size();
        const QRectF bandRect(x, y_, width, band.height);
        // The band's background goes in first, so its elements are drawn over it.
        if (band.colour.isValid())
            items.emplace_back(RectItem{band.name, bandRect, band.colour, QColor(), 0});
        for (const ReportElement& e : band.elements) {
            if (!e.visible)
                continue;
            QRectF box = e.box.translated(x, y_);
            // An element across the band takes the band's full width, whichever column it is in.
            if (e.acrossBand) {
                box.setLeft(x);
                box.setWidth(width);
            }
            switch (e.kind) {
            case ReportElement::Kind::Label:
            case ReportElement::Kind::Field:
            case ReportElement::Kind::System: {
                // A text with no height gets one line of its font; one with no width reaches the
                // band's right edge.
                if (box.height() <= 0)
                    box.setHeight(e.font.lineHeight());
                if (box.width() <= 0)
                    box.setRight(x + width);
                QString text;
                if (e.kind == ReportElement::Kind::Label)
                    text = e.text;
                else if (e.kind == ReportElement::Kind::Field)
                    text = row ? row->text(e.field) : QString();
                else
                    text = systemText(e);
                TextItem item{e.name, box, text, e.font, e.align, e.background, e.autoSize};
                if (e.kind == ReportElement::Kind::Field)
                    item.field = e.field;
                fitTextToBox(item, e.acrossBand);
                items.emplace_back(std::move(item));
                break;
            }
            case ReportElement::Kind::Line: {
                QLineF l(box.topLeft(), box.bottomRight());
                if (e.acrossBand)
                    l = QLineF(x, box.top(), x + width, box.top());
                items.emplace_back(LineItem{e.name, l, e.pen, e.penWidth});
                break;
            }
            case ReportElement::Kind::Rect:
                items.emplace_back(RectItem{e.name, box, e.fill, e.pen, e.penWidth});
                break;
            case ReportElement::Kind::Image:
                if (!e.image.isNull())
                    items.emplace_back(ImageItem{e.name, box, e.image});
                break;
            }
        }
        // Every item made for this band is tagged with the band's name.
        for (std::size_t i = firstItem; i < items.size(); ++i)
            std::visit([&band](auto& item) { item.band = band.name; }, items[i]);
        const auto& f = band.frame;
        const QString frameName = band.name + QStringLiteral(".frame");
        // Frames are kept aside, named after the band with ".frame", until endPage puts them on
        // top.
        const auto frame = [&](QPointF from, QPointF to) {
            frames_.push_back(LineItem{frameName, QLineF(from, to), f.colour, f.width, band.name});
        };
        if (f.top)
            frame(bandRect.topLeft(), bandRect.topRight());
        if (f.bottom)
            frame(bandRect.bottomLeft(), bandRect.bottomRight());
        if (f.left)
            frame(bandRect.topLeft(), bandRect.bottomLeft());
        if (f.right)
            frame(bandRect.topRight(), bandRect.bottomRight());
    }

    ReportLayout& layout_;
    RowSource* rows_;
    QRectF area_;
    QDateTime now_;
    RenderedReport out_;
    std::vector<LineItem> frames_; ///< the frames of the page's bands, drawn last
    ReportBand *title_, *pageHeader_, *columnHeader_, *groupHeader_, *detail_, *subDetail_,
        *summary_, *footer_;
    int pageNo_ = 0;
    double y_ = 0;
    double columnTop_ = 0;
    int column_ = 0;
    int detailsOnPage_ = 0;
    bool bodyOnPage_ = false;
};

} // namespace

// Without rows, only a layout that prints when empty yields a page.
RenderedReport renderReport(ReportLayout& layout, RowSource* rows, const ReportContext& context) {
    return Engine(layout, rows, context).run();
}

QStringList RenderedPage::texts() const {
    QStringList out;
    for (const auto& p : items)
        if (const auto* t = std::get_if<TextItem>(&p))
            out << t->text;
    return out;
}

namespace {
template <class T> const T* byName(const std::vector<Primitive>& items, const QString& name) {
    for (const auto& p : items)
        if (const T* t = std::get_if<T>(&p); t && t->name == name)
            return t;
    return nullptr;
}
} // namespace

const TextItem* RenderedPage::text(const QString& name) const {
    return byName<TextItem>(items, name);
}
const LineItem* RenderedPage::line(const QString& name) const {
    return byName<LineItem>(items, name);
}
const RectItem* RenderedPage::rect(const QString& name) const {
    return byName<RectItem>(items, name);
}
const ImageItem* RenderedPage::image(const QString& name) const {
    return byName<ImageItem>(items, name);
}

} // namespace tallyvex
