#include "report/report.h"

#include "report/printing.h"

#include "db/query.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

Group::Group(Section &owner, std::string fieldName)
    : owner_(&owner), field_(std::move(fieldName)) {}

Band &Group::header(double height) {
    if (!header_)
        header_ = std::make_unique<Band>(*owner_, BandKind::GroupHeader, height);
    else if (height > 0)
        header_->height = height;
    return *header_;
}

Band &Group::footer(double height) {
    if (!footer_)
        footer_ = std::make_unique<Band>(*owner_, BandKind::GroupFooter, height);
    else if (height > 0)
        footer_->height = height;
    return *footer_;
}

namespace {
Band &ensure(std::unique_ptr<Band> &slot, Section &s, BandKind kind, double height) {
    if (!slot)
        slot = std::make_unique<Band>(s, kind, height);
    else if (height > 0)
        slot->height = height;
    return *slot;
}
} // namespace

Section::Section(Report &report, db::Query *dataset) : report_(&report), dataset_(dataset) {}
Section::~Section() = default;

Band &Section::detail(double height) {
    return ensure(detail_, *this, BandKind::Detail, height);
}
Band &Section::header(double height) {
    return ensure(header_, *this, BandKind::SectionHeader, height);
}
Band &Section::footer(double height) {
    return ensure(footer_, *this, BandKind::SectionFooter, height);
}

Group &Section::addGroup(std::string fieldName) {
    groups_.push_back(std::make_unique<Group>(*this, std::move(fieldName)));
    return *groups_.back();
}

Section &Section::addChild(db::Query *dataset, std::function<void(db::Query &)> link) {
    children_.push_back(std::make_unique<Section>(*report_, dataset));
    children_.back()->link_ = std::move(link);
    return *children_.back();
}

// Lays the bands out on pages. Layout happens once; page templates are expanded when painted.
class Engine {
public:
    explicit Engine(Report &r) : r_(r) {}

    std::unique_ptr<Document> run() {
        doc_ = std::make_unique<Document>();
        resetAll(r_);
        startPage();
        band(r_.titleBand(), r_);
        walk(r_);
        band(r_.summaryBand(), r_);
        finishPage(true);
        return std::move(doc_);
    }

private:
    // A band with its stretching items broken into lines.
    struct Laid {
        Band *band;
        double height;
        std::vector<std::pair<Item *, std::vector<QString>>> memos;
    };

    void resetAll(Section &s) {
        auto reset = [](Band *b) {
            if (b)
                for (const auto &it : b->items())
                    it->resetTotals();
        };
        reset(s.header_.get());
        reset(s.footer_.get());
        reset(s.detail_.get());
        for (auto &g : s.groups_) {
            reset(g->headerBand());
            reset(g->footerBand());
            g->started_ = false;
        }
        if (&s == &r_) {
            reset(r_.summaryBand());
            reset(r_.titleBand());
        }
        for (auto &c : s.children_)
            resetAll(*c);
    }

    double top() const { return mmToPixels(r_.marginsMm_.top()); }
    double left() const { return mmToPixels(r_.marginsMm_.left()); }
    double footerHeight() const {
        Band *f = r_.pageFooterBand();
        return f && f->visible ? f->height : 0;
    }
    double bottom() const {
        return r_.pageSize().height() - mmToPixels(r_.marginsMm_.bottom()) - footerHeight();
    }
    int pageNo() const { return doc_->pageCount(); }

    void startPage() {
        doc_->pages.push_back(Page{r_.pageSize(), {}});
        y_ = top();
        if (r_.pageHeaderBand() && (pageNo() > 1 || r_.pageHeaderOnFirstPage))
            place(r_.pageHeaderBand(), r_, /*fixed*/ true);
        place(r_.columnHeaderBand(), r_, true);
        fresh_ = y_;
    }

    void finishPage(bool last) {
        Band *f = r_.pageFooterBand();
        if (!f || (last && !r_.pageFooterOnLastPage))
            return;
        y_ = r_.pageSize().height() - mmToPixels(r_.marginsMm_.bottom()) - f->height;
        place(f, r_, true);
    }

    void newPage() {
        finishPage(false);
        startPage();
    }

    bool pageFresh() const { return y_ <= fresh_; }

    Laid layout(Band *b, PrintContext &ctx) {
        Laid laid{b, b->height, {}};
        for (const auto &it : b->items()) {
            if (!it->visible || it->kind() != Item::Kind::Text || !it->stretch)
                continue;
            auto lines = wrapText(it->font, it->resolveText(ctx), it->geometry.width());
            double need = it->geometry.top() + lines.size() * lineHeight(it->font);
            laid.height = std::max(laid.height, need);
            laid.memos.emplace_back(it.get(), std::move(lines));
        }
        return laid;
    }

    // Prints a band where the page is now; a band that does not fit goes to the next page,
    // and one taller than a page continues its stretching lines there.
    void band(Band *b, Section &s) { place(b, s, false); }

    void place(Band *b, Section &s, bool fixed) {
        if (!b)
            return;
        PrintContext ctx{r_, *b, s.dataset(), pageNo()};
        b->visible = true;
        if (b->beforePrint)
            b->beforePrint(*b, ctx);
        if (!b->visible)
            return;
        if (!fixed && b->newPageBefore && !pageFresh()) {
            newPage();
            ctx.page = pageNo();
        }
        Laid laid = layout(b, ctx);
        if (!fixed && y_ + laid.height > bottom() && !pageFresh() &&
            laid.height <= bottom() - fresh_) {
            newPage();
            ctx.page = pageNo();
        }
        if (fixed || y_ + laid.height <= bottom() || laid.memos.empty()) {
            emitWhole(laid, ctx);
            y_ += laid.height;
        } else {
            split(laid, ctx);
        }
        if (b->afterPrint)
            b->afterPrint(*b, ctx);
    }

    // Spreads a stretching band over as many pages as its lines need.
    void split(Laid &laid, PrintContext &ctx) {
        std::vector<size_t> from(laid.memos.size(), 0);
        bool first = true;
        for (;;) {
            double room = bottom() - y_;
            double used = first ? laid.band->height : 0;
            bool left = false;
            Page &page = doc_->pages.back();
            if (first)
                emitFixed(laid, ctx, page);
            for (size_t m = 0; m < laid.memos.size(); ++m) {
                auto &[item, lines] = laid.memos[m];
                double lh = lineHeight(item->font);
                double offset = first ? item->geometry.top() : 0;
                size_t fit = static_cast<size_t>(std::max(0.0, std::floor((room - offset) / lh)));
                // A page too short for one line still takes one, or the walk would never end.
                if (fit == 0 && pageFresh() && !first)
                    fit = 1;
                size_t n = std::min(fit, lines.size() - from[m]);
                for (size_t i = 0; i < n; ++i)
                    page.items.push_back(textLine(*item, lines[from[m] + i], y_ + offset + i * lh));
                from[m] += n;
                used = std::max(used, offset + n * lh);
                left = left || from[m] < lines.size();
            }
            y_ += used;
            if (!left)
                return;
            newPage();
            ctx.page = pageNo();
            first = false;
        }
    }

    Primitive textLine(const Item &it, const QString &line, double y) const {
        Primitive p;
        p.kind = Item::Kind::Text;
        p.rect = QRectF(left() + it.geometry.left(), y, it.geometry.width(), lineHeight(it.font));
        p.text = line;
        p.font = it.font;
        p.align = it.align;
        return p;
    }

    void emitFixed(const Laid &laid, PrintContext &ctx, Page &page) {
        Band *b = laid.band;
        const double x0 = left();
        if (b->color.isValid()) {
            Primitive bg;
            bg.kind = Item::Kind::Shape;
            bg.rect = QRectF(x0, y_, r_.bandWidth(), laid.height);
            bg.fill = b->color;
            bg.penWidth = 0;
            page.items.push_back(bg);
        }
        for (const auto &it : b->items()) {
            if (!it->visible || it->stretch)
                continue;
            Primitive p;
            p.kind = it->kind();
            p.rect = it->geometry.translated(x0, y_);
            p.font = it->font;
            p.align = it->align;
            p.wordWrap = it->wordWrap;
            p.penWidth = it->penWidth;
            p.penColor = it->penColor;
            p.fill = it->kind() == Item::Kind::Text ? it->background : it->fill;
            p.image = it->image;
            p.keepAspect = it->keepAspect;
            if (it->kind() == Item::Kind::Text) {
                p.text = it->resolveText(ctx);
                p.pageTemplate = it->source() == Item::Source::PageNumber;
            }
            page.items.push_back(std::move(p));
        }
    }

    void emitWhole(const Laid &laid, PrintContext &ctx) {
        Page &page = doc_->pages.back();
        emitFixed(laid, ctx, page);
        for (const auto &[item, lines] : laid.memos) {
            double lh = lineHeight(item->font);
            for (size_t i = 0; i < lines.size(); ++i)
                page.items.push_back(textLine(*item, lines[i], y_ + item->geometry.top() + i * lh));
        }
    }

    static QString keyOf(Group &g, db::Query &q) {
        if (g.keyOf)
            return g.keyOf(q);
        return QString::fromStdString(q.fieldByName(g.fieldName()).asString());
    }

    static void resetBand(Band *b) {
        if (b)
            for (const auto &it : b->items())
                it->resetTotals();
    }

    void accumulate(Section &s, db::Query &q) {
        auto add = [&q](Band *b) {
            if (b)
                for (const auto &it : b->items())
                    it->accumulate(q);
        };
        for (auto &g : s.groups_)
            add(g->footerBand());
        add(s.footer_.get());
        if (&s == &r_)
            add(r_.summaryBand());
    }

    void walk(Section &s) {
        db::Query *q = s.dataset();
        if (!q)
            return;
        if (!q->active())
            q->open();
        std::vector<int> rows;
        for (q->first(); !q->eof(); q->next())
            if (!s.filter || s.filter(*q))
                rows.push_back(q->recNo());
        if (rows.empty() && (&s != &r_ || !r_.printIfEmpty))
            return;

        resetBand(s.footer_.get());
        band(s.header_.get(), s);
        const size_t levels = s.groups_.size();
        std::vector<QString> keys(levels);
        for (size_t i = 0; i < rows.size(); ++i) {
            q->setRecNo(rows[i]);
            std::vector<QString> now(levels);
            for (size_t g = 0; g < levels; ++g)
                now[g] = keyOf(*s.groups_[g], *q);
            size_t changed = levels;
            for (size_t g = 0; g < levels; ++g)
                if (!s.groups_[g]->started_ || now[g] != keys[g]) {
                    changed = g;
                    break;
                }
            for (size_t g = changed; g < levels; ++g) {
                Group &grp = *s.groups_[g];
                if (grp.newPage && grp.started_ && !pageFresh())
                    newPage();
                grp.started_ = true;
                grp.current_ = now[g];
                resetBand(grp.footerBand());
                band(grp.headerBand(), s);
            }
            keys = now;

            accumulate(s, *q);
            band(s.detailBand(), s);
            for (auto &c : s.children_) {
                if (c->link_ && c->dataset())
                    c->link_(*c->dataset());
                walk(*c);
                q->setRecNo(rows[i]);
            }

            // Footers print while the group's last row is still current.
            size_t closing = levels;
            if (i + 1 == rows.size()) {
                closing = 0;
            } else {
                q->setRecNo(rows[i + 1]);
                for (size_t g = 0; g < levels; ++g)
                    if (keyOf(*s.groups_[g], *q) != keys[g]) {
                        closing = g;
                        break;
                    }
                q->setRecNo(rows[i]);
            }
            for (size_t g = levels; g-- > closing;)
                band(s.groups_[g]->footerBand(), s);
        }
        band(s.footer_.get(), s);
        for (auto &g : s.groups_)
            g->started_ = false;
    }

    Report &r_;
    std::unique_ptr<Document> doc_;
    double y_ = 0;
    double fresh_ = 0;
};

Report::Report() : Section(*this) {}
Report::~Report() = default;

void Report::setOrientation(Orientation o) {
    orientation_ = o;
    invalidate();
}

QSizeF Report::pageSize() const {
    QSizeF a4(mmToPixels(210), mmToPixels(297));
    return orientation_ == Orientation::Portrait ? a4 : a4.transposed();
}

void Report::setMargins(double l, double t, double r, double b) {
    marginsMm_ = QMarginsF(l, t, r, b);
    invalidate();
}

double Report::bandWidth() const {
    return pageSize().width() - mmToPixels(marginsMm_.left()) - mmToPixels(marginsMm_.right());
}

QRectF Report::printableRect() const {
    QSizeF s = pageSize();
    return QRectF(mmToPixels(marginsMm_.left()), mmToPixels(marginsMm_.top()), bandWidth(),
                  s.height() - mmToPixels(marginsMm_.top()) - mmToPixels(marginsMm_.bottom()));
}

Band &Report::title(double h) {
    return ensure(title_, *this, BandKind::Title, h);
}
Band &Report::pageHeader(double h) {
    return ensure(pageHeader_, *this, BandKind::PageHeader, h);
}
Band &Report::columnHeader(double h) {
    return ensure(columnHeader_, *this, BandKind::ColumnHeader, h);
}
Band &Report::pageFooter(double h) {
    return ensure(pageFooter_, *this, BandKind::PageFooter, h);
}
Band &Report::summary(double h) {
    return ensure(summary_, *this, BandKind::Summary, h);
}

const Document &Report::generate() {
    if (!now_.isValid())
        now_ = QDateTime::currentDateTime();
    if (beforePrint)
        beforePrint(*this);
    document_ = Engine(*this).run();
    return *document_;
}

const Document &Report::document() {
    return document_ ? *document_ : generate();
}

int Report::pageCount() {
    return document().pageCount();
}

namespace {
QPageLayout a4Layout(Orientation o) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       o == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
}

void paintPages(const Document &doc, QPagedPaintDevice &device, QPainter &painter, double dpi,
                int from, int to) {
    for (int i = from; i <= to; ++i) {
        if (i > from)
            device.newPage();
        doc.paint(painter, i, dpi);
    }
}
} // namespace

void Report::savePdf(const QString &path) {
    const Document &doc = document();
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(name);
    writer.setCreator(name);
    writer.setPageLayout(a4Layout(orientation_));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Cannot write " + path.toStdString());
    paintPages(doc, writer, painter, writer.resolution(), 0, doc.pageCount() - 1);
    painter.end();
}

void Report::printTo(QPrinter &printer, int fromPage, int toPage) {
    const Document &doc = document();
    int from = fromPage > 0 ? fromPage - 1 : 0;
    int to = toPage > 0 ? std::min(toPage, doc.pageCount()) - 1 : doc.pageCount() - 1;
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(orientation_));
    printer.setDocName(name);
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Cannot start printing " + name.toStdString());
    paintPages(doc, printer, painter, printer.resolution(), from, to);
    painter.end();
}

void printReports(QPrinter &printer, const std::vector<Report *> &reports) {
    if (reports.empty())
        return;
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(reports.front()->orientation()));
    printer.setDocName(reports.front()->name);
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Cannot start printing " + reports.front()->name.toStdString());
    bool first = true;
    for (Report *r : reports) {
        const Document &doc = r->document();
        if (doc.pageCount() == 0)
            continue;
        if (!first) {
            printer.setPageLayout(a4Layout(r->orientation()));
            printer.newPage();
        }
        first = false;
        paintPages(doc, printer, painter, printer.resolution(), 0, doc.pageCount() - 1);
    }
    painter.end();
}

bool Report::print(QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4Layout(orientation_));
    printer.setFromTo(1, pageCount());
    if (!PrintSeam::ask(printer, pageCount(), parent))
        return false;
    printTo(printer, printer.fromPage(), printer.toPage());
    return true;
}

QImage Report::pageImage(int page, double dpi) {
    return document().image(page - 1, dpi);
}

} // namespace report
