#pragma once

#include <QScrollArea>
#include <QString>

class QLabel;

namespace report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

// Shows one page of a report at a time in a scroll box, zoomed to the page width, the whole
// page or a percentage. The report must outlive the viewer or be replaced first.
class Viewer : public QScrollArea {
    Q_OBJECT
public:
    explicit Viewer(QWidget *parent = nullptr, const QString &name = {});

    Report *report() const { return report_; }
    // Generates the report's pages when it has none yet and shows the first.
    void setReport(Report *report);

    // The absolute page shown, from 1 (0 with no report).
    int page() const { return page_; }
    int pageCount() const;
    // Clamped to the report's pages.
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(page_ - 1); }
    void nextPage() { gotoPage(page_ + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting z);
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomPercentage(int percent);
    // The scale in effect (1.0 is the page at its size on a 96-dpi screen).
    double scale() const;

    // Space around the page, in screen pixels.
    int deadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);

    QString statusText() const { return status_; }
    // "%1" is the page and "%2" the page count.
    void setStatusFormat(const QString &format) { statusFormat_ = format; }

    // The report's print dialog, then the printer; false when cancelled.
    bool print();

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void setStatus(const QString &s);

    Report *report_ = nullptr;
    QLabel *canvas_;
    int page_ = 0;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    QString status_;
    QString statusFormat_ = QStringLiteral("Page %1 of %2");
};

} // namespace report
