#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Query;
}

namespace report {

class Band;
class Report;
class Section;

enum class Align { Left, Center, Right };

// Sizes in points, as a printed report gives them.
struct Font {
    QString family = "Arial";
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QFont qfont() const;
};

// What a band callback has at hand while its band is being printed.
struct PrintContext {
    Report &report;
    Band &band;
    // The dataset of the band's section (nullptr for a report without data).
    db::Query *dataset;
    // The absolute page number, from 1.
    int page;
};

// One printable of a band. Geometry is in layout pixels relative to the band's top-left.
class Item {
public:
    enum class Kind { Text, Line, Shape, Image };
    enum class Source { Fixed, Field, Function, Sum, Count, PageNumber, DateTime };

    Item(Band &band, Kind kind, QRectF geometry);

    Band &band() const { return *band_; }
    Kind kind() const { return kind_; }
    Source source() const { return source_; }

    std::string name;
    QRectF geometry;
    bool visible = true;
    Font font;
    Align align = Align::Left;
    // Text: wraps inside its width; with stretch the band grows to show every line and the
    // lines continue on the next page when the band does not fit.
    bool wordWrap = false;
    bool stretch = false;
    // Line and shape: the pen in layout pixels; a shape's fill (invalid: none).
    double penWidth = 1;
    QColor penColor = Qt::black;
    QColor fill;
    QColor background;

    // Fixed text, the page template ("{page}", "{pages}") or the date format (Qt's).
    QString caption;
    void setText(const QString &text) { caption = text; }
    const QString &text() const { return caption; }
    // Field, Sum, Count: the field of the section's dataset (or of `dataset` when set).
    std::string fieldName;
    db::Query *dataset = nullptr;
    // A number mask of db::numbers (",0.00", "###,000") or a text mask ("99.999.999/9999-99;0;_").
    std::string mask;
    std::function<QString(PrintContext &)> function;
    QImage image;
    // Image: keep the picture's proportions inside the rectangle instead of filling it.
    bool keepAspect = false;

    // Fluent settings for short report definitions.
    Item &named(std::string n);
    Item &bold(bool on = true);
    Item &italic(bool on = true);
    Item &size(double points);
    Item &family(const QString &f);
    Item &left();
    Item &right();
    Item &center();
    Item &wrap(bool on = true);
    Item &color(const QColor &c);
    Item &masked(std::string m);

    // Running totals of a Sum or Count item.
    double total() const { return total_; }
    long long count() const { return count_; }
    void resetTotals();
    void accumulate(db::Query &sectionDataset);

    // The text as it prints now (page-number templates come back unexpanded).
    QString resolveText(PrintContext &ctx) const;

private:
    friend class Band;
    Band *band_;
    Kind kind_;
    Source source_ = Source::Fixed;
    double total_ = 0;
    long long count_ = 0;
};

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    PageFooter,
    Summary,
    SectionHeader,
    SectionFooter,
    GroupHeader,
    GroupFooter,
    Detail
};

// A horizontal strip of items printed as a whole; its height grows with stretching items.
class Band {
public:
    using Callback = std::function<void(Band &, PrintContext &)>;

    Band(Section &section, BandKind kind, double height);

    Section &section() const { return *section_; }
    BandKind kind() const { return kind_; }

    double height;
    bool visible = true;
    // Starts on a new page unless the page is still empty.
    bool newPageBefore = false;
    QColor color;
    std::string name;
    // Before-print may hide the band (visible = false) or change its items; both see the page.
    Callback beforePrint, afterPrint;

    Item &label(double x, double y, double w, double h, const QString &text);
    Item &field(double x, double y, double w, double h, std::string fieldName,
                std::string mask = {});
    Item &memo(double x, double y, double w, double h, std::string fieldName);
    Item &memoText(double x, double y, double w, double h, const QString &text);
    Item &expression(double x, double y, double w, double h,
                     std::function<QString(PrintContext &)> f);
    Item &sum(double x, double y, double w, double h, std::string fieldName, std::string mask = {});
    Item &count(double x, double y, double w, double h, std::string mask = {});
    // "{page}" is the absolute page number and "{pages}" the page count.
    Item &pageNumber(double x, double y, double w, double h,
                     const QString &templ = QStringLiteral("{page}"));
    Item &dateTime(double x, double y, double w, double h,
                   const QString &format = QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // A horizontal line when h is 0, a vertical one when w is 0.
    Item &line(double x, double y, double w, double h = 0);
    Item &shape(double x, double y, double w, double h);
    Item &picture(double x, double y, double w, double h, const QImage &img = {});

    const std::vector<std::unique_ptr<Item>> &items() const { return items_; }
    Item *item(std::string_view name) const;
    void remove(const Item *item);
    // The right edge of the rightmost item (0 when empty).
    double rightEdge() const;

private:
    Item &add(Item::Kind kind, Item::Source source, QRectF geometry);
    Section *section_;
    BandKind kind_;
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace report
