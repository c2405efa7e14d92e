#include "ui/application.h"

#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/translator.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTranslator>
#include <QWheelEvent>
#include <QWidget>

#include <cstdio>

namespace ui {

namespace {

std::unique_ptr<Application> &theInstance() {
    static std::unique_ptr<Application> app;
    return app;
}

void destroyAtQtExit() {
    Application::shutdown();
}

// The text a key press means to a KeyPress handler; a null QChar when it means none.
QChar keyChar(const QKeyEvent &e) {
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar('\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return QChar('\b');
    case Qt::Key_Tab:
        return QChar('\t');
    default:
        break;
    }
    const QString t = e.text();
    return t.isEmpty() || !t.at(0).isPrint() ? QChar() : t.at(0);
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

} // namespace

// Sees every key press of the application once, at the widget that first receives it, and
// gives the form its menu shortcuts and, with key preview, its key handlers before the control.
class KeyDispatcher : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            last_ = nullptr;
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        // The window system's window sees the press before the focused widget does; the
        // widget is where it counts.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        // A key press an ancestor receives again while Qt propagates it was seen already.
        if (event == last_)
            return false;
        last_ = event;
        Form *form = formOf(widget);
        // A message box or dialog of the form's is a window of its own: its keys are its own,
        // and none of them reaches the form behind it.
        if (!form || widget->window() != form->window())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isModifierKey(key->key()))
            return false;

        QKeySequence sequence(key->keyCombination());
        if (MenuItem *item = PopupMenu::shortcutTarget(widget, sequence)) {
            guarded([item] { item->click(); });
            return true;
        }
        if (!form->keyPreview())
            return false;
        int code = key->key();
        if (form->dispatchKeyDown(code, key->modifiers()))
            return true;
        QChar ch = keyChar(*key);
        if (!ch.isNull() && form->dispatchKeyPress(ch))
            return true;
        return false;
    }

private:
    const QEvent *last_ = nullptr;
};

// A control that the wheel would change: a drop-down or a spin box, or the line edit inside one.
QWidget *wheelChangedControl(QObject *watched) {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return nullptr;
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget())
        w = w->parentWidget();
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
        return w;
    return nullptr;
}

// The wheel over a drop-down or a spin box the user has not gone into scrolls the page under
// it and changes nothing: a page scrolled past a control must not turn its value. Such a
// control takes the focus by click or Tab only, never by the wheel.
class WheelGuard : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish) {
            if (QWidget *c = wheelChangedControl(watched);
                c && c == watched && c->focusPolicy() == Qt::WheelFocus)
                c->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        QWidget *control = wheelChangedControl(watched);
        if (!control || control->hasFocus())
            return false;
        for (QWidget *p = control->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                break;
            }
            if (p->isWindow())
                break;
        }
        return true;
    }
};

// Qt's own texts (the file and print dialogs, the standard buttons and menus) in the session's
// language, from the translations the system installs beside Qt.
class QtTexts {
public:
    QtTexts() {
        load(LanguageDispatcher::global().language());
        listener_ = LanguageDispatcher::global().addListener([this](Language l) { load(l); });
    }
    ~QtTexts() {
        LanguageDispatcher::global().removeListener(listener_);
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
    }
    QtTexts(const QtTexts &) = delete;
    QtTexts &operator=(const QtTexts &) = delete;

private:
    void load(Language l) {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
        const char *file = l == Language::Portuguese ? "qtbase_pt_BR"
                           : l == Language::Spanish  ? "qtbase_es"
                                                     : nullptr;
        if (file && translator_.load(QString::fromLatin1(file),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installed_ = QCoreApplication::installTranslator(&translator_);
    }
    QTranslator translator_;
    bool installed_ = false;
    int listener_ = 0;
};

struct Application::Impl {
    std::unique_ptr<QWidget> mainWindow;
    KeyDispatcher keys;
    WheelGuard wheel;
    QtTexts qtTexts;
};

void silentAbort() {
    throw Abort();
}

std::string errorText(std::exception_ptr e) {
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &x) {
        return x.what();
    } catch (...) {
    }
    return "Unknown error";
}

void guarded(const std::function<void()> &f) noexcept {
    if (!f)
        return;
    try {
        f();
    } catch (const Abort &) {
    } catch (...) {
        auto e = std::current_exception();
        if (QCoreApplication::instance()) {
            Application::instance().handleException(e);
        } else {
            std::fprintf(stderr, "%s\n", errorText(e).c_str());
        }
    }
}

Application &Application::instance() {
    auto &app = theInstance();
    if (!app) {
        app.reset(new Application());
        static bool routineAdded = false;
        if (!routineAdded) {
            qAddPostRoutine(destroyAtQtExit);
            routineAdded = true;
        }
    }
    return *app;
}

void Application::shutdown() {
    theInstance().reset();
}

Application::Application() : impl_(std::make_unique<Impl>()) {
    if (!QCoreApplication::instance())
        throw std::logic_error("The form kit needs a QApplication created first");
    impl_->mainWindow = std::make_unique<QWidget>();
    impl_->mainWindow->setObjectName("Application");
    QCoreApplication::instance()->installEventFilter(&impl_->keys);
    QCoreApplication::instance()->installEventFilter(&impl_->wheel);
}

Application::~Application() {
    if (auto *qapp = QCoreApplication::instance()) {
        qapp->removeEventFilter(&impl_->keys);
        qapp->removeEventFilter(&impl_->wheel);
    }
}

QWidget *Application::mainWindow() const {
    return impl_->mainWindow.get();
}

void Application::setExceptionHandler(ExceptionHandler h) {
    handler_ = std::move(h);
}

void Application::handleException(std::exception_ptr e) noexcept {
    try {
        if (handler_) {
            handler_(e);
        } else {
            messageBox(errorText(e), MessageKind::Error, Buttons::Ok);
        }
    } catch (const Abort &) {
    } catch (...) {
        // Nowhere left to report it but the console.
        std::fprintf(stderr, "%s\n(while reporting: %s)\n", errorText(e).c_str(),
                     errorText(std::current_exception()).c_str());
    }
}

ModalResult Application::showModal(Form &form) {
    DialogRequest request;
    request.type = DialogRequest::Type::Form;
    request.form = &form;
    request.formName = form.name();
    request.title = form.caption();
    return DialogSeam::show(request);
}

void Application::processMessages() {
    QCoreApplication::processEvents();
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace ui
