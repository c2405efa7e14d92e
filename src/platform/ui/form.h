#pragma once

#include "ui/component.h"
#include "ui/dialogs.h"

#include <QWidget>

class QEventLoop;

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ui {

class PopupMenu;

// A handler with no arguments; assign to attach, assign nullptr to detach.
using Event = std::function<void()>;
// Key handlers: set the key to 0 to consume it. Key codes are Qt::Key values; characters are
// the typed text, Enter as '\r', Esc as '\x1b', Backspace as '\b'.
using KeyDownEvent = std::function<void(int &key, Qt::KeyboardModifiers modifiers)>;
using KeyPressEvent = std::function<void(QChar &key)>;

enum class CloseAction { None, Hide, Free };
enum class BorderStyle { Sizeable, Single, Dialog };

// A top-level form. Closing by the window button, by close() or by a modal result runs one
// sequence: onCloseQuery (may refuse), onClose (may refuse with CloseAction::None), hide.
// The kit fires onShow before the form appears and onActivate once it is shown, and again
// when the window is activated after having lost activation.
class Form : public QWidget {
    Q_OBJECT
public:
    // With no owner the application's main window owns the form.
    explicit Form(QWidget *owner = nullptr, std::string name = {});
    ~Form() override;

    std::string name() const;
    void setName(const std::string &name);
    std::string caption() const;
    void setCaption(const std::string &caption);
    void setBorderStyle(BorderStyle style);
    // Centres the form on the screen each time it is shown.
    void setCentered(bool on) { centered_ = on; }

    // With key preview on, onKeyDown and onKeyPress see every key of the form's controls
    // before the control does; off, they see only keys the controls pass on.
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    // The form's own pop-up menu: its shortcuts work anywhere in the form.
    PopupMenu *popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu *menu);

    // onDestroy runs in ~Form, when a derived form's own members are gone already; a derived
    // form cleans up its members in its own destructor.
    Event onCreate, onShow, onActivate, onDestroy;
    std::function<void(bool &canClose)> onCloseQuery;
    std::function<void(CloseAction &action)> onClose;
    KeyDownEvent onKeyDown;
    KeyPressEvent onKeyPress;

    // Runs onCreate; call once the derived form has built its components.
    void created();

    // Shows the form modally through the dialog seam.
    ModalResult showModal();
    // Shows without blocking (fires onShow and onActivate).
    void showModeless();
    bool showingModal() const { return modal_; }
    ModalResult modalResult() const { return modalResult_; }
    // In a modal show a result other than None closes the form (running the close question);
    // outside a modal show the value is only stored.
    void setModalResult(ModalResult r);

    // The control with the focus. Setting nullptr takes the focus off it, which makes a
    // data-aware control post its pending text.
    QWidget *activeControl() const;
    void setActiveControl(QWidget *control);
    // Moves the focus to the next control in tab order (wrapping); false when none takes it.
    bool selectNextControl(bool forward = true);

    ComponentRegistry &components() { return components_; }
    template <class T, class... Args> T &own(std::string name, Args &&...args) {
        return components_.add<T>(std::move(name), std::forward<Args>(args)...);
    }
    template <class T> T *component(std::string_view name) const {
        return components_.find<T>(name);
    }

    // Every QObject of the form, depth first in creation order, not entering owned forms.
    std::vector<QObject *> ownedObjects() const;

    // Used by the kit's key dispatch.
    bool dispatchKeyDown(int &key, Qt::KeyboardModifiers modifiers);
    bool dispatchKeyPress(QChar &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class DialogSeam;
    friend class Application;
    bool runCloseSequence();
    void fireActivate();
    // Hides the form without the close question (the seam ending a modal show).
    void hideWithoutQuestion();

    bool keyPreview_ = false;
    bool centered_ = false;
    bool modal_ = false;
    bool active_ = false;
    bool closing_ = false;
    ModalResult modalResult_ = ModalResult::None;
    bool silentHide_ = false;
    PopupMenu *popupMenu_ = nullptr;
    QEventLoop *loop_ = nullptr;
    ComponentRegistry components_;
};

// The form a widget belongs to (the nearest enclosing ui::Form), or nullptr.
Form *formOf(const QWidget *w);

namespace detail {
QObject *findNamed(const QObject &root, std::string_view name, bool (*matches)(QObject *));
}

// A control or menu item of a form by object name, or a non-visual component the form owns.
// Searches the form's own controls, not those of the forms it owns. nullptr when absent.
template <class T> T *find(const QObject &root, std::string_view name) {
    if constexpr (std::is_base_of_v<QObject, T>) {
        return static_cast<T *>(detail::findNamed(
            root, name, [](QObject *o) { return qobject_cast<T *>(o) != nullptr; }));
    } else {
        auto *form = qobject_cast<const Form *>(&root);
        return form ? form->component<T>(name) : nullptr;
    }
}

// As find, but throws std::logic_error naming the missing component.
template <class T> T &require(const QObject &root, std::string_view name) {
    T *found = find<T>(root, name);
    if (!found)
        throw std::logic_error("Component " + std::string(name) + " not found");
    return *found;
}

} // namespace ui
