#include "report/viewer.h"

#include "report/report.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace report {

Viewer::Viewer(QWidget *parent, const QString &name) : QScrollArea(parent) {
    setObjectName(name);
    canvas_ = new QLabel(this);
    canvas_->setAlignment(Qt::AlignCenter);
    canvas_->setObjectName(name + "Page");
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::StrongFocus);
}

void Viewer::setReport(Report *report) {
    report_ = report;
    page_ = 0;
    if (report_) {
        setStatus(tr("Generating"));
        report_->document();
        page_ = report_->pageCount() > 0 ? 1 : 0;
    }
    render();
    emit pageChanged(page_);
}

int Viewer::pageCount() const {
    return report_ ? report_->pageCount() : 0;
}

void Viewer::gotoPage(int page) {
    if (!report_)
        return;
    int target = std::clamp(page, 1, std::max(1, pageCount()));
    if (target == page_)
        return;
    page_ = target;
    render();
    emit pageChanged(page_);
}

void Viewer::setZoomSetting(ZoomSetting z) {
    zoomSetting_ = z;
    render();
}

void Viewer::setZoomPercentage(int percent) {
    zoomPercentage_ = std::max(1, percent);
    zoomSetting_ = ZoomSetting::Percentage;
    render();
}

void Viewer::setDeadSpace(int pixels) {
    deadSpace_ = pixels;
    render();
}

double Viewer::scale() const {
    if (!report_)
        return 1;
    QSizeF page = report_->pageSize();
    QSize room = viewport()->size() - QSize(2 * deadSpace_, 2 * deadSpace_);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        // Leave room for the vertical scroll bar that the page width brings.
        return std::max(0.05,
                        (room.width() - verticalScrollBar()->sizeHint().width()) / page.width());
    case ZoomSetting::WholePage:
        return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
    case ZoomSetting::Percentage:
        break;
    }
    return zoomPercentage_ / 100.0;
}

void Viewer::render() {
    if (!report_ || page_ < 1) {
        canvas_->clear();
        canvas_->resize(0, 0);
        setStatus({});
        return;
    }
    const double dpr = devicePixelRatioF();
    QImage img = report_->document().image(page_ - 1, kLayoutDpi * scale() * dpr);
    img.setDevicePixelRatio(dpr);
    canvas_->setPixmap(QPixmap::fromImage(img));
    canvas_->setMargin(deadSpace_);
    canvas_->resize(canvas_->sizeHint());
    setStatus(statusFormat_.arg(page_).arg(pageCount()));
}

void Viewer::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    if (zoomSetting_ != ZoomSetting::Percentage)
        render();
}

bool Viewer::print() {
    return report_ && report_->print(this);
}

void Viewer::setStatus(const QString &s) {
    if (s == status_)
        return;
    status_ = s;
    emit statusChanged(status_);
}

} // namespace report
