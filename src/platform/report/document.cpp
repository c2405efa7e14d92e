#include "report/document.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace report {

namespace {

// Text is measured on an image of the layout resolution, where a point font has the pixel size
// it prints at.
const QImage &measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(kLayoutDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

QFontMetricsF metrics(const Font &font) {
    return QFontMetricsF(font.qfont(), &measureDevice());
}

// Widths as a PDF writer or a printer draws them. At the layout's 13 pixels a 10-point letter's
// advance is rounded to the pixel grid, and a line of such roundings ends points away from
// where the print ends; sixteen times larger the rounding no longer adds up.
class Widths {
public:
    explicit Widths(const Font &font) : fm_(scaled(font)) {}
    double of(const QString &text) const { return fm_.horizontalAdvance(text) / kScale; }

private:
    static constexpr double kScale = 16;
    static QFontMetricsF scaled(Font font) {
        font.points *= kScale;
        return metrics(font);
    }
    QFontMetricsF fm_;
};

// The longest start of a line that fits the width with an ellipsis after it.
QString elide(const Widths &w, const QString &line, double width) {
    const QString dots(QChar(0x2026));
    qsizetype fits = 0, over = line.size() + 1;
    while (over - fits > 1) {
        const qsizetype n = (fits + over) / 2;
        (w.of(line.left(n) + dots) <= width ? fits : over) = n;
    }
    QString head = line.left(fits);
    while (head.endsWith(' '))
        head.chop(1);
    return head.isEmpty() && w.of(dots) > width ? QString() : head + dots;
}

Qt::Alignment qtAlign(Align a) {
    switch (a) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QString expand(QString text, int number, int count) {
    text.replace(QLatin1String("{page}"), QString::number(number));
    text.replace(QLatin1String("{pages}"), QString::number(count));
    return text;
}

} // namespace

double lineHeight(const Font &font) {
    return metrics(font).lineSpacing();
}

double textWidth(const Font &font, const QString &text) {
    return Widths(font).of(text);
}

std::vector<QString> wrapText(const Font &font, const QString &text, double width) {
    const Widths fm(font);
    std::vector<QString> lines;
    const QStringList paragraphs = QString(text).replace("\r\n", "\n").split('\n');
    for (const QString &para : paragraphs) {
        QString line;
        const QStringList words = para.split(' ');
        for (const QString &word : words) {
            QString candidate = line.isEmpty() ? word : line + ' ' + word;
            if (fm.of(candidate) <= width || candidate == word) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            // A word wider than the item breaks where it reaches the edge.
            while (fm.of(line) > width && line.size() > 1) {
                auto cut = line.size() - 1;
                while (cut > 1 && fm.of(line.left(cut)) > width)
                    --cut;
                lines.push_back(line.left(cut));
                line = line.mid(cut);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<QString> fitText(const Font &font, const QString &text, QSizeF box, bool wordWrap) {
    const Widths widths(font);
    std::vector<QString> lines;
    if (wordWrap) {
        lines = wrapText(font, text, box.width());
    } else {
        for (const QString &l : QString(text).replace("\r\n", "\n").split('\n'))
            lines.push_back(l);
    }
    // A box lower than a line still shows one, as it did before it was measured.
    const auto room =
        static_cast<size_t>(std::max(1.0, std::floor(box.height() / lineHeight(font) + 1e-6)));
    const bool left = lines.size() > room;
    if (left)
        lines.resize(room);
    for (size_t i = 0; i < lines.size(); ++i) {
        QString &l = lines[i];
        if (left && i + 1 == lines.size())
            l += QChar(0x2026);
        if (widths.of(l) > box.width())
            l = elide(widths, l, box.width());
    }
    return lines;
}

QString Page::text(int number, int count) const {
    QStringList parts;
    for (const Primitive &p : items)
        if (p.kind == Item::Kind::Text)
            parts << (p.pageTemplate ? expand(p.text, number, count) : p.text);
    return parts.join('\n');
}

void Document::paint(QPainter &painter, int index, double dpi) const {
    const Page &page = pages.at(static_cast<size_t>(index));
    const double s = dpi / kLayoutDpi;
    auto scaled = [s](const QRectF &r) {
        return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Primitive &p : page.items) {
        QRectF r = scaled(p.rect);
        switch (p.kind) {
        case Item::Kind::Text: {
            if (p.fill.isValid())
                painter.fillRect(r, p.fill);
            painter.setFont(p.font.qfont());
            painter.setPen(p.font.color);
            // Every line is measured to fit the box, so nothing prints over a neighbour.
            const std::vector<QString> lines =
                fitText(p.font, p.pageTemplate ? expand(p.text, index + 1, pageCount()) : p.text,
                        p.rect.size(), p.wordWrap);
            const int flags = static_cast<int>(qtAlign(p.align)) | Qt::TextDontClip;
            if (lines.size() == 1 && !p.wordWrap) {
                painter.drawText(r, flags | Qt::AlignVCenter, lines.front());
                break;
            }
            const double lh = lineHeight(p.font) * s;
            for (size_t i = 0; i < lines.size(); ++i)
                painter.drawText(
                    QRectF(r.left(), r.top() + static_cast<double>(i) * lh, r.width(), lh),
                    flags | Qt::AlignTop, lines[i]);
            break;
        }
        case Item::Kind::Line: {
            painter.setPen(QPen(p.penColor, p.penWidth * s));
            if (p.rect.height() == 0)
                painter.drawLine(r.topLeft(), r.topRight());
            else if (p.rect.width() == 0)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            else
                painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case Item::Kind::Shape:
            painter.setPen(p.penWidth > 0 ? QPen(p.penColor, p.penWidth * s) : QPen(Qt::NoPen));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case Item::Kind::Image:
            if (!p.image.isNull()) {
                QRectF target = r;
                if (p.keepAspect) {
                    QSizeF sz = QSizeF(p.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(r.topLeft(), sz);
                }
                painter.drawImage(target, p.image);
            }
            break;
        }
    }
    painter.restore();
}

QImage Document::image(int index, double dpi) const {
    const Page &page = pages.at(static_cast<size_t>(index));
    const double s = dpi / kLayoutDpi;
    QImage img(QSize(static_cast<int>(std::ceil(page.size.width() * s)),
                     static_cast<int>(std::ceil(page.size.height() * s))),
               QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter painter(&img);
    paint(painter, index, dpi);
    return img;
}

} // namespace report
