#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace report {

// The one place print and save dialogs go through. A test installs a responder that sets the
// printer up (an output file makes it a PDF) and answers; with no responder on the offscreen
// or minimal platform the seam throws std::logic_error rather than block on a dialog.
class PrintSeam {
public:
    // Answers the print dialog: true prints with the printer as the responder left it.
    using PrintResponder = std::function<bool(QPrinter &printer, int pageCount)>;
    // Answers a save dialog: the chosen path, or an empty text for Cancel.
    using SaveResponder = std::function<QString(const QString &suggested, const QString &filter)>;

    static void setPrintResponder(PrintResponder r);
    static void setSaveResponder(SaveResponder r);
    static void clear();

    // The print dialog with page numbers allowed; false when cancelled.
    static bool ask(QPrinter &printer, int pageCount, QWidget *parent = nullptr);
    // A save dialog; empty when cancelled.
    static QString askSaveFile(const QString &suggested, const QString &filter,
                               QWidget *parent = nullptr);
};

// Installs responders for its lifetime and restores the previous ones.
class ScopedPrintResponder {
public:
    explicit ScopedPrintResponder(PrintSeam::PrintResponder print,
                                  PrintSeam::SaveResponder save = {});
    ~ScopedPrintResponder();
    ScopedPrintResponder(const ScopedPrintResponder &) = delete;
    ScopedPrintResponder &operator=(const ScopedPrintResponder &) = delete;

private:
    PrintSeam::PrintResponder print_;
    PrintSeam::SaveResponder save_;
};

// True when the system knows at least one printer.
bool printerAvailable();

} // namespace report
