#pragma once

#include "report/items.h"

#include <QImage>
#include <QSizeF>

#include <vector>

class QPainter;

namespace report {

// One thing drawn on a page, in layout pixels from the page's top-left corner.
struct Primitive {
    Item::Kind kind = Item::Kind::Text;
    QRectF rect;
    QString text;
    Font font;
    Align align = Align::Left;
    bool wordWrap = false;
    // The text holds "{page}" / "{pages}", expanded when the page is painted.
    bool pageTemplate = false;
    double penWidth = 1;
    QColor penColor = Qt::black;
    QColor fill;
    QImage image;
    bool keepAspect = false;
};

struct Page {
    QSizeF size; // layout pixels
    std::vector<Primitive> items;
    // The page's text in drawing order, templates expanded (for tests and search).
    QString text(int number, int count) const;
};

// The generated pages of a report.
class Document {
public:
    std::vector<Page> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }

    // Paints page `index` (0-based) with its top-left at the painter's origin on a device of
    // `dpi` dots per inch whose fonts are in points (an image with that resolution, a PDF
    // writer or a printer).
    void paint(QPainter &painter, int index, double dpi) const;
    QImage image(int index, double dpi) const;
};

// 96 layout pixels to the inch.
constexpr double kLayoutDpi = 96.0;
inline double mmToPixels(double mm) {
    return mm * kLayoutDpi / 25.4;
}

// The height of a text line and the lines a text breaks into at a width, as printed.
double lineHeight(const Font &font);
double textWidth(const Font &font, const QString &text);
std::vector<QString> wrapText(const Font &font, const QString &text, double width);
// What of a text prints inside its box: its lines (wrapped at the width, or its own line breaks
// without wrapping), as many as the height holds but at least one, none wider than the box; a
// line cut short, or the last one when lines are left out, ends in an ellipsis.
std::vector<QString> fitText(const Font &font, const QString &text, QSizeF box, bool wordWrap);

} // namespace report
