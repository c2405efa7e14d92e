#include "report/items.h"

#include "report/masks.h"
#include "report/report.h"

#include "db/numtext.h"
#include "db/query.h"

#include <algorithm>

namespace report {

QFont Font::qfont() const {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted metrics scale linearly, so a line measured in layout pixels keeps its width on
    // a 1200-dpi PDF and on the screen.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Item::Item(Band &band, Kind kind, QRectF g) : geometry(g), band_(&band), kind_(kind) {}

Item &Item::named(std::string n) {
    name = std::move(n);
    return *this;
}
Item &Item::bold(bool on) {
    font.bold = on;
    return *this;
}
Item &Item::italic(bool on) {
    font.italic = on;
    return *this;
}
Item &Item::size(double points) {
    font.points = points;
    return *this;
}
Item &Item::family(const QString &f) {
    font.family = f;
    return *this;
}
Item &Item::left() {
    align = Align::Left;
    return *this;
}
Item &Item::right() {
    align = Align::Right;
    return *this;
}
Item &Item::center() {
    align = Align::Center;
    return *this;
}
Item &Item::wrap(bool on) {
    wordWrap = on;
    return *this;
}
Item &Item::color(const QColor &c) {
    font.color = c;
    penColor = c;
    return *this;
}
Item &Item::masked(std::string m) {
    mask = std::move(m);
    return *this;
}

void Item::resetTotals() {
    total_ = 0;
    count_ = 0;
}

void Item::accumulate(db::Query &sectionDataset) {
    if (source_ == Source::Count) {
        ++count_;
        return;
    }
    if (source_ != Source::Sum)
        return;
    db::Query &q = dataset ? *dataset : sectionDataset;
    db::Field &f = q.fieldByName(fieldName);
    if (f.isNull())
        return;
    total_ = db::numbers::add(total_, f.asFloat());
    ++count_;
}

QString Item::resolveText(PrintContext &ctx) const {
    switch (source_) {
    case Source::Fixed:
    case Source::PageNumber:
        return caption;
    case Source::Field: {
        db::Query *q = dataset ? dataset : ctx.dataset;
        if (!q || !q->active())
            return {};
        db::Field *f = q->findField(fieldName);
        if (!f)
            return {};
        if (mask.empty() && !f->displayFormat().empty())
            return QString::fromStdString(f->displayText());
        return QString::fromStdString(formatValue(f->value(), mask));
    }
    case Source::Function:
        return function ? function(ctx) : QString();
    case Source::Sum:
        return QString::fromStdString(mask.empty() ? db::numbers::toText(total_)
                                                   : db::numbers::formatMask(total_, mask));
    case Source::Count:
        return mask.empty() ? QString::number(count_)
                            : QString::fromStdString(
                                  db::numbers::formatMask(static_cast<double>(count_), mask));
    case Source::DateTime:
        return ctx.report.now().toString(caption);
    }
    return {};
}

Band::Band(Section &section, BandKind kind, double h)
    : height(h), section_(&section), kind_(kind) {}

Item &Band::add(Item::Kind kind, Item::Source source, QRectF geometry) {
    items_.push_back(std::make_unique<Item>(*this, kind, geometry));
    Item &it = *items_.back();
    it.source_ = source;
    return it;
}

Item &Band::label(double x, double y, double w, double h, const QString &text) {
    Item &it = add(Item::Kind::Text, Item::Source::Fixed, {x, y, w, h});
    it.caption = text;
    return it;
}

Item &Band::field(double x, double y, double w, double h, std::string fieldName, std::string mask) {
    Item &it = add(Item::Kind::Text, Item::Source::Field, {x, y, w, h});
    it.fieldName = std::move(fieldName);
    it.mask = std::move(mask);
    return it;
}

Item &Band::memo(double x, double y, double w, double h, std::string fieldName) {
    Item &it = field(x, y, w, h, std::move(fieldName));
    it.wordWrap = it.stretch = true;
    return it;
}

Item &Band::memoText(double x, double y, double w, double h, const QString &text) {
    Item &it = label(x, y, w, h, text);
    it.wordWrap = it.stretch = true;
    return it;
}

Item &Band::expression(double x, double y, double w, double h,
                       std::function<QString(PrintContext &)> f) {
    Item &it = add(Item::Kind::Text, Item::Source::Function, {x, y, w, h});
    it.function = std::move(f);
    return it;
}

Item &Band::sum(double x, double y, double w, double h, std::string fieldName, std::string mask) {
    Item &it = add(Item::Kind::Text, Item::Source::Sum, {x, y, w, h});
    it.fieldName = std::move(fieldName);
    it.mask = std::move(mask);
    return it;
}

Item &Band::count(double x, double y, double w, double h, std::string mask) {
    Item &it = add(Item::Kind::Text, Item::Source::Count, {x, y, w, h});
    it.mask = std::move(mask);
    return it;
}

Item &Band::pageNumber(double x, double y, double w, double h, const QString &templ) {
    Item &it = add(Item::Kind::Text, Item::Source::PageNumber, {x, y, w, h});
    it.caption = templ;
    return it;
}

Item &Band::dateTime(double x, double y, double w, double h, const QString &format) {
    Item &it = add(Item::Kind::Text, Item::Source::DateTime, {x, y, w, h});
    it.caption = format;
    return it;
}

Item &Band::line(double x, double y, double w, double h) {
    return add(Item::Kind::Line, Item::Source::Fixed, {x, y, w, h});
}

Item &Band::shape(double x, double y, double w, double h) {
    return add(Item::Kind::Shape, Item::Source::Fixed, {x, y, w, h});
}

Item &Band::picture(double x, double y, double w, double h, const QImage &img) {
    Item &it = add(Item::Kind::Image, Item::Source::Fixed, {x, y, w, h});
    it.image = img;
    return it;
}

Item *Band::item(std::string_view n) const {
    for (const auto &it : items_)
        if (it->name == n)
            return it.get();
    return nullptr;
}

void Band::remove(const Item *item) {
    std::erase_if(items_, [item](const auto &p) { return p.get() == item; });
}

double Band::rightEdge() const {
    double edge = 0;
    for (const auto &it : items_)
        edge = std::max(edge, it->geometry.right());
    return edge;
}

} // namespace report
