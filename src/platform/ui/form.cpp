#include "ui/form.h"

#include "ui/application.h"
#include "ui/menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

namespace ui {

Form::Form(QWidget *owner, std::string name)
    : QWidget(owner ? owner : Application::instance().mainWindow(), Qt::Window) {
    setObjectName(QString::fromStdString(name));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() {
    guarded(onDestroy);
    // Controls go before the components they are bound to.
    const auto kids = children();
    for (QObject *child : kids)
        if (child->isWidgetType())
            delete child;
    components_.clear();
}

std::string Form::name() const {
    return objectName().toStdString();
}

void Form::setName(const std::string &name) {
    setObjectName(QString::fromStdString(name));
}

std::string Form::caption() const {
    return windowTitle().toStdString();
}

void Form::setCaption(const std::string &caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void Form::setBorderStyle(BorderStyle style) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    switch (style) {
    case BorderStyle::Sizeable:
        flags |= Qt::WindowMinMaxButtonsHint;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        break;
    case BorderStyle::Single:
        flags |= Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Dialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::MSWindowsFixedSizeDialogHint;
        break;
    }
    setWindowFlags(flags | Qt::CustomizeWindowHint);
}

void Form::setPopupMenu(PopupMenu *menu) {
    popupMenu_ = menu;
    if (menu)
        menu->attachTo(this);
}

void Form::created() {
    guarded(onCreate);
}

ModalResult Form::showModal() {
    return Application::instance().showModal(*this);
}

void Form::showModeless() {
    show();
    raise();
    activateWindow();
    fireActivate();
}

void Form::setModalResult(ModalResult r) {
    modalResult_ = r;
    if (modal_ && r != ModalResult::None && isVisible())
        QWidget::close();
}

QWidget *Form::activeControl() const {
    QWidget *focus = QApplication::focusWidget();
    if (focus && formOf(focus) == this && focus != this)
        return focus;
    // Offscreen or inactive windows still remember their focus child.
    QWidget *child = focusWidget();
    return child && child != this ? child : nullptr;
}

void Form::setActiveControl(QWidget *control) {
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget *focused = activeControl())
        focused->clearFocus();
}

bool Form::selectNextControl(bool forward) {
    return focusNextPrevChild(forward);
}

std::vector<QObject *> Form::ownedObjects() const {
    std::vector<QObject *> out;
    std::function<void(const QObject *)> walk = [&](const QObject *parent) {
        for (QObject *child : parent->children()) {
            if (qobject_cast<Form *>(child))
                continue;
            out.push_back(child);
            walk(child);
        }
    };
    walk(this);
    return out;
}

bool Form::dispatchKeyDown(int &key, Qt::KeyboardModifiers modifiers) {
    if (!onKeyDown)
        return false;
    guarded([&] { onKeyDown(key, modifiers); });
    return key == 0;
}

bool Form::dispatchKeyPress(QChar &key) {
    if (!onKeyPress)
        return false;
    guarded([&] { onKeyPress(key); });
    return key.isNull();
}

bool Form::runCloseSequence() {
    if (modal_ && modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    bool canClose = true;
    if (onCloseQuery)
        onCloseQuery(canClose);
    if (!canClose)
        return false;
    CloseAction action = CloseAction::Hide;
    if (onClose)
        onClose(action);
    if (action == CloseAction::None)
        return false;
    if (action == CloseAction::Free)
        deleteLater();
    return true;
}

void Form::hideWithoutQuestion() {
    silentHide_ = true;
    QWidget::close();
    silentHide_ = false;
    if (isVisible())
        hide();
}

void Form::closeEvent(QCloseEvent *event) {
    bool closes = silentHide_;
    if (!closes) {
        if (closing_) {
            // A close asked for from inside the close handlers: the running sequence decides.
            event->ignore();
            return;
        }
        closing_ = true;
        guarded([&] { closes = runCloseSequence(); });
        closing_ = false;
    }
    if (!closes) {
        if (modal_)
            modalResult_ = ModalResult::None;
        event->ignore();
        return;
    }
    event->accept();
    active_ = false;
    if (loop_)
        loop_->quit();
}

void Form::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        if (centered_) {
            if (QScreen *screen = this->screen()) {
                QRect r = frameGeometry();
                r.moveCenter(screen->availableGeometry().center());
                move(r.topLeft());
            }
        }
        guarded(onShow);
    }
    QWidget::showEvent(event);
}

void Form::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow())
            active_ = false;
        else if (!active_ && isVisible())
            fireActivate();
    }
    QWidget::changeEvent(event);
}

void Form::fireActivate() {
    active_ = true;
    guarded(onActivate);
}

void Form::keyPressEvent(QKeyEvent *event) {
    // With key preview the dispatcher has run the handlers already.
    if (!keyPreview_) {
        int key = event->key();
        if (dispatchKeyDown(key, event->modifiers()))
            return;
        QChar ch;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ch = QChar('\r');
            break;
        case Qt::Key_Escape:
            ch = QChar(0x1b);
            break;
        default:
            if (!event->text().isEmpty() && event->text().at(0).isPrint())
                ch = event->text().at(0);
        }
        if (!ch.isNull() && dispatchKeyPress(ch))
            return;
    }
    event->ignore();
}

Form *formOf(const QWidget *w) {
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *f = qobject_cast<const Form *>(p))
            return const_cast<Form *>(f);
    return nullptr;
}

namespace detail {

QObject *findNamed(const QObject &root, std::string_view name, bool (*matches)(QObject *)) {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    std::function<QObject *(const QObject *)> walk = [&](const QObject *parent) -> QObject * {
        for (QObject *child : parent->children()) {
            if (qobject_cast<Form *>(child))
                continue;
            if (child->objectName() == wanted && matches(child))
                return child;
            if (QObject *found = walk(child))
                return found;
        }
        return nullptr;
    };
    return walk(&root);
}

} // namespace detail

} // namespace ui
