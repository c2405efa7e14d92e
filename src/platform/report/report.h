#pragma once

#include "report/document.h"
#include "report/items.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace db {
class Query;
}

// A band report over db::Query datasets, laid out in 96-dpi pixels on an A4 page:
//
//     report::Report r;
//     r.setDataset(&q);
//     r.pageHeader(30).label(0, 0, 300, 20, "Notas").bold();
//     auto &g = r.addGroup("CODIGO_EMPRESA");
//     g.header(18).field(0, 0, 300, 16, "NOME");
//     g.footer(18).sum(600, 0, 120, 16, "VALOR", ",0.00").right();
//     r.detail(17).field(600, 0, 120, 16, "VALOR", ",0.00").right();
//     r.pageFooter(20).pageNumber(600, 2, 120, 16, "Página {page} de {pages}").right();
//     r.savePdf("notas.pdf");
//
// generate() walks the data once and keeps the pages; every output replays them.
namespace report {

enum class Orientation { Portrait, Landscape };

class Section;

// A group inside a section: a header when its key changes, a footer before the next key.
class Group {
public:
    Group(Section &owner, std::string fieldName);
    // The key is the field's text, or what keyOf returns when set.
    std::function<QString(db::Query &)> keyOf;
    const std::string &fieldName() const { return field_; }
    Band &header(double height = 0);
    Band &footer(double height = 0);
    Band *headerBand() const { return header_.get(); }
    Band *footerBand() const { return footer_.get(); }
    // Each group after the first starts on a new page.
    bool newPage = false;

private:
    friend class Engine;
    Section *owner_;
    std::string field_;
    std::unique_ptr<Band> header_, footer_;
    QString current_;
    bool started_ = false;
};

// One dataset walked row by row: its groups, its detail band and the sections of detail
// datasets printed under each of its rows.
class Section {
public:
    explicit Section(Report &report, db::Query *dataset = nullptr);
    ~Section();

    Report &report() const { return *report_; }
    db::Query *dataset() const { return dataset_; }
    void setDataset(db::Query *q) { dataset_ = q; }

    Band &detail(double height = 0);
    Band *detailBand() const { return detail_.get(); }
    // Printed once before the first row and after the last row of the dataset (once per
    // master row for a child section).
    Band &header(double height = 0);
    Band &footer(double height = 0);
    Group &addGroup(std::string fieldName);
    // A detail dataset printed after each row of this one. `link` runs for each master row
    // before the child is walked (typically it sets the child's parameters and reopens it).
    Section &addChild(db::Query *dataset, std::function<void(db::Query &child)> link = {});

    // Runs for every row before its bands are printed; returning false skips the row.
    std::function<bool(db::Query &)> filter;

private:
    friend class Engine;
    Report *report_;
    db::Query *dataset_;
    std::unique_ptr<Band> detail_, header_, footer_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<Section>> children_;
    std::function<void(db::Query &)> link_;
};

class Report : public Section {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o);
    // A4 in layout pixels for the orientation, and the margins in millimetres.
    QSizeF pageSize() const;
    void setMargins(double leftMm, double topMm, double rightMm, double bottomMm);
    // The printable width between the margins, in layout pixels.
    double bandWidth() const;
    QRectF printableRect() const;

    // Once on the first page, under the page header.
    Band &title(double height = 0);
    Band &pageHeader(double height = 0);
    // Under the page header on every page (the captions of a listing's columns).
    Band &columnHeader(double height = 0);
    Band &pageFooter(double height = 0);
    // Once after the last row.
    Band &summary(double height = 0);
    Band *titleBand() const { return title_.get(); }
    Band *pageHeaderBand() const { return pageHeader_.get(); }
    Band *columnHeaderBand() const { return columnHeader_.get(); }
    Band *pageFooterBand() const { return pageFooter_.get(); }
    Band *summaryBand() const { return summary_.get(); }
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;
    // With no rows the title, headers and summary still print.
    bool printIfEmpty = true;

    // The name a viewer and a print job show.
    QString name = "Report";
    // The date and time that date items print; the time generation started when unset.
    void setNow(QDateTime now) { now_ = now; }
    QDateTime now() const { return now_; }

    // Runs before generation starts (set labels, load images).
    std::function<void(Report &)> beforePrint;

    // Walks the data and keeps the pages; every output below generates first when needed.
    const Document &generate();
    const Document &document();
    // Drops the generated pages so that the next output generates again.
    void invalidate() { document_.reset(); }
    int pageCount();

    void savePdf(const QString &path);
    // Renders every page (or fromPage..toPage, 1-based) onto a printer that is set up already.
    void printTo(QPrinter &printer, int fromPage = 0, int toPage = 0);
    // Asks through the print seam, then prints; false when the user cancelled.
    bool print(QWidget *parent = nullptr);
    QImage pageImage(int page, double dpi = 96);

private:
    friend class Engine;
    Orientation orientation_ = Orientation::Portrait;
    QMarginsF marginsMm_{10, 10, 10, 10};
    std::unique_ptr<Band> title_, pageHeader_, columnHeader_, pageFooter_, summary_;
    QDateTime now_;
    std::unique_ptr<Document> document_;
};

// Renders every page of each report, in order, as one job on a printer that is set up already:
// a batch asks the print dialog once.
void printReports(QPrinter &printer, const std::vector<Report *> &reports);

} // namespace report
