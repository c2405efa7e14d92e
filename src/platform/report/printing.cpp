#include "report/printing.h"

#include "ui/filedialog.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace report {

namespace {
PrintSeam::PrintResponder &printResponder() {
    static PrintSeam::PrintResponder r;
    return r;
}
PrintSeam::SaveResponder &saveResponder() {
    static PrintSeam::SaveResponder r;
    return r;
}
void refuseHeadless(const char *what) {
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        throw std::logic_error(std::string("No responder for the ") + what +
                               " on a headless platform");
}
} // namespace

void PrintSeam::setPrintResponder(PrintResponder r) {
    printResponder() = std::move(r);
}
void PrintSeam::setSaveResponder(SaveResponder r) {
    saveResponder() = std::move(r);
}
void PrintSeam::clear() {
    printResponder() = nullptr;
    saveResponder() = nullptr;
}

bool PrintSeam::ask(QPrinter &printer, int pageCount, QWidget *parent) {
    if (printResponder())
        return printResponder()(printer, pageCount);
    refuseHeadless("print dialog");
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

QString PrintSeam::askSaveFile(const QString &suggested, const QString &filter, QWidget *parent) {
    if (saveResponder())
        return saveResponder()(suggested, filter);
    refuseHeadless("save dialog");
    return ui::askSaveFileName(parent, suggested, filter);
}

ScopedPrintResponder::ScopedPrintResponder(PrintSeam::PrintResponder print,
                                           PrintSeam::SaveResponder save)
    : print_(printResponder()), save_(saveResponder()) {
    printResponder() = std::move(print);
    saveResponder() = std::move(save);
}

ScopedPrintResponder::~ScopedPrintResponder() {
    printResponder() = std::move(print_);
    saveResponder() = std::move(save_);
}

bool printerAvailable() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

} // namespace report
