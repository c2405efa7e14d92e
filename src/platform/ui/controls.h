#pragma once

#include "ui/application.h"
#include "ui/form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <string>

// Plain controls. Each takes its parent and its object name; captions are UTF-8 and "&" marks
// the accelerator letter ("&Novo" is Alt+N). A click by the user runs onClick through the guard;
// click() runs it directly, so an exception reaches the caller, and it runs also when the
// control is hidden or disabled.
namespace ui {

// The grey of a field the user cannot change.
inline const QColor kReadOnlyColor(0xC8, 0xC8, 0xC8);
// Gives an editor the read-only look (grey), or back its own.
void paintReadOnly(QWidget *editor, bool readOnly);

// Caption and hint of any kit control, menu item, tab page or form, by what it is.
void setCaptionOf(QObject *object, const std::string &caption);
std::string captionOf(const QObject *object);
void setHintOf(QObject *object, const std::string &hint);

// A flat tool-bar button that never takes the focus.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(QWidget *parent, const std::string &name, const std::string &caption = {},
                const std::string &hint = {});
    std::string caption() const;
    void setCaption(const std::string &caption);
    std::string hint() const;
    void setHint(const std::string &hint);
    // The glyph is drawn above the caption.
    void setGlyph(const QIcon &glyph);
    void setBold(bool on);
    void setTextColor(const QColor &color);

    void click();
    Event onClick;
};

class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget *parent, const std::string &name, const std::string &caption = {});
    std::string caption() const;
    void setCaption(const std::string &caption);
    void setHint(const std::string &hint);
    // A button with a modal result sets it on its form when clicked (after onClick).
    void setModalResult(ModalResult r) { modalResult_ = r; }
    ModalResult modalResult() const { return modalResult_; }

    void click();
    Event onClick;

private:
    ModalResult modalResult_ = ModalResult::None;
};

class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget *parent, const std::string &name);
    void setColor(const QColor &color);
    // A sunken or raised bevel instead of none.
    void setBevel(QFrame::Shadow shadow);
};

class Label : public QLabel {
    Q_OBJECT
public:
    Label(QWidget *parent, const std::string &name, const std::string &caption = {});
    std::string caption() const;
    void setCaption(const std::string &caption);
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(QWidget *parent, const std::string &name, const std::string &caption = {});
    void setCaption(const std::string &caption);
};

class PageControl;

// One page of a PageControl; its caption is the tab's text.
class TabSheet : public QWidget {
    Q_OBJECT
public:
    TabSheet(PageControl &owner, const std::string &name, const std::string &caption);
    PageControl &pageControl() const { return *owner_; }
    std::string caption() const;
    void setCaption(const std::string &caption);
    int pageIndex() const;
    // A hidden page has no tab.
    void setTabVisible(bool on);
    // What the tab shows: the page itself, or the scroll area around a scrolling page.
    QWidget *container() const { return container_; }

private:
    friend class PageControl;
    PageControl *owner_;
    QWidget *container_;
};

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    PageControl(QWidget *parent, const std::string &name);
    // A scrolling page keeps the size its controls need and scrolls when the tab is smaller,
    // so every control stays reachable on a small screen.
    TabSheet &addPage(const std::string &name, const std::string &caption, bool scrolls = false);
    int pageCount() const { return count(); }
    TabSheet *page(int index) const;
    TabSheet *activePage() const;
    void setActivePage(TabSheet *page);
    // Runs after the user or the program changed the page.
    Event onChange;
};

// A widget that runs onEnter and onExit through the guard as it gains and loses the focus.
// A control that posts on exit overrides focusOutEvent and calls Widget's own.
template <class Widget> class FocusEvents : public Widget {
public:
    using Widget::Widget;
    Event onEnter, onExit;

protected:
    void focusInEvent(QFocusEvent *e) override {
        Widget::focusInEvent(e);
        guarded(onEnter);
    }
    void focusOutEvent(QFocusEvent *e) override {
        Widget::focusOutEvent(e);
        guarded(onExit);
    }
};

class Edit : public FocusEvents<QLineEdit> {
    Q_OBJECT
public:
    Edit(QWidget *parent, const std::string &name);
    std::string value() const;
    void setValue(const std::string &text);
    Event onChange;
};

// Multi-line text; Enter inserts a line break (the Enter rule leaves memos alone).
class Memo : public FocusEvents<QPlainTextEdit> {
    Q_OBJECT
public:
    Memo(QWidget *parent, const std::string &name);
    std::string value() const;
    void setValue(const std::string &text);
    Event onChange;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(QWidget *parent, const std::string &name, const std::string &caption = {});
    void setCaption(const std::string &caption);
    Event onClick;
};

} // namespace ui
