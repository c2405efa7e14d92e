#pragma once

#include "ui/form.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <string>
#include <vector>

namespace ui {

class PopupMenu;

// A menu item. Its shortcuts (the first shown in the menu) work while the focus is inside the
// widget its menu is attached to (the form for a form's menu, a grid for a grid's menu), and only
// while the item is enabled; the kit dispatches it itself, before the form's key preview.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(PopupMenu &menu, const std::string &name, const std::string &caption,
             const QKeySequence &shortcut = {});
    std::string caption() const;
    void setCaption(const std::string &caption);
    PopupMenu &menu() const { return *menu_; }

    void click();
    Event onClick;

private:
    PopupMenu *menu_;
};

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    PopupMenu(QWidget *owner, const std::string &name);

    MenuItem &addItem(const std::string &name, const std::string &caption,
                      const QKeySequence &shortcut = {}, Event onClick = {});
    void addSeparatorItem();
    std::vector<MenuItem *> items() const;
    MenuItem *item(std::string_view name) const;

    // Shows this menu on a right click in `widget` and scopes the items' shortcuts to it.
    // Form::setPopupMenu attaches a form's menu to the form.
    void attachTo(QWidget *widget);
    QWidget *attachedTo() const { return attached_; }

    // The enabled item whose shortcut is `key` among the menus attached to `focus` and its
    // parents up to its form, nearest first; nullptr when none.
    static MenuItem *shortcutTarget(QWidget *focus, const QKeySequence &key);

private:
    QWidget *attached_ = nullptr;
};

} // namespace ui
