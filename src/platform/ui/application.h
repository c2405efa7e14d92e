#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace ui {

class Form;
enum class ModalResult;

// The silent abort: thrown to end a handler quietly; the guard drops it without a message.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// Throws Abort.
[[noreturn]] void silentAbort();

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Runs f and keeps every exception on this side of Qt: Abort is dropped, anything else goes to
// the application's exception handler (or, before one is installed, to an error message box).
// Every handler the kit connects to a Qt signal or event runs through here.
void guarded(const std::function<void()> &f) noexcept;

// The text an exception carries: what() for std::exception, "Unknown error" otherwise.
std::string errorText(std::exception_ptr e);

// The module's application object: a hidden main window that owns the forms created without an
// owner, the modal loop of the forms and the installed exception handler. It needs a
// QApplication that someone else created; it is created on first use.
class Application {
public:
    static Application &instance();
    // Destroys the instance (and the forms its main window still owns); the next instance()
    // creates a fresh one.
    static void shutdown();

    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;
    ~Application();

    // Hidden; the default owner of forms created with no owner.
    QWidget *mainWindow() const;

    void setExceptionHandler(ExceptionHandler h);
    const ExceptionHandler &exceptionHandler() const { return handler_; }
    // What the guard does with an exception that is not Abort.
    void handleException(std::exception_ptr e) noexcept;

    // Shows the form modally through the dialog seam and returns its modal result.
    ModalResult showModal(Form &form);
    // Lets Qt process the pending events.
    void processMessages();

private:
    Application();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ExceptionHandler handler_;
};

// The hourglass cursor while it lives, restored on every path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace ui
