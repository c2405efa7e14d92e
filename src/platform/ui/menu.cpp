#include "ui/menu.h"

#include "ui/application.h"

#include <QContextMenuEvent>

namespace ui {

namespace {

// The menus attached to a widget, kept as a property so a widget needs no base class of ours.
const char *const kMenusProperty = "ui_popupMenus";

std::vector<PopupMenu *> menusOf(const QWidget *w) {
    std::vector<PopupMenu *> out;
    const QVariant v = w->property(kMenusProperty);
    if (!v.isValid())
        return out;
    for (QObject *o : v.value<QObjectList>())
        if (auto *m = qobject_cast<PopupMenu *>(o))
            out.push_back(m);
    return out;
}

} // namespace

MenuItem::MenuItem(PopupMenu &menu, const std::string &name, const std::string &caption,
                   const QKeySequence &shortcut)
    : QAction(QString::fromStdString(caption), &menu), menu_(&menu) {
    setObjectName(QString::fromStdString(name));
    // Shown in the menu only: the kit dispatches shortcuts itself, scoped to the menu's widget.
    setShortcut(shortcut);
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, [this] { guarded(onClick); });
}

std::string MenuItem::caption() const {
    return text().toStdString();
}

void MenuItem::setCaption(const std::string &caption) {
    setText(QString::fromStdString(caption));
}

void MenuItem::click() {
    if (onClick)
        onClick();
}

PopupMenu::PopupMenu(QWidget *owner, const std::string &name) : QMenu(owner) {
    setObjectName(QString::fromStdString(name));
}

MenuItem &PopupMenu::addItem(const std::string &name, const std::string &caption,
                             const QKeySequence &shortcut, Event onClick) {
    auto *item = new MenuItem(*this, name, caption, shortcut); // owned by the menu
    item->onClick = std::move(onClick);
    addAction(item);
    return *item;
}

void PopupMenu::addSeparatorItem() {
    addSeparator();
}

std::vector<MenuItem *> PopupMenu::items() const {
    std::vector<MenuItem *> out;
    for (QAction *a : actions())
        if (auto *item = qobject_cast<MenuItem *>(a))
            out.push_back(item);
    return out;
}

MenuItem *PopupMenu::item(std::string_view name) const {
    for (MenuItem *i : items())
        if (i->objectName().toStdString() == name)
            return i;
    return nullptr;
}

void PopupMenu::attachTo(QWidget *widget) {
    if (attached_ == widget)
        return;
    if (attached_) {
        QObjectList list = attached_->property(kMenusProperty).value<QObjectList>();
        list.removeAll(this);
        attached_->setProperty(kMenusProperty, QVariant::fromValue(list));
    }
    attached_ = widget;
    if (!widget)
        return;
    QObjectList list = widget->property(kMenusProperty).value<QObjectList>();
    list.append(this);
    widget->setProperty(kMenusProperty, QVariant::fromValue(list));
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &pos) {
        if (attached_ == widget)
            popup(widget->mapToGlobal(pos));
    });
}

MenuItem *PopupMenu::shortcutTarget(QWidget *focus, const QKeySequence &key) {
    if (key.isEmpty())
        return nullptr;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        for (PopupMenu *menu : menusOf(w))
            for (MenuItem *item : menu->items())
                if (item->isEnabled())
                    for (const QKeySequence &s : item->shortcuts())
                        if (!s.isEmpty() && s.matches(key) == QKeySequence::ExactMatch)
                            return item;
        if (qobject_cast<Form *>(w))
            break;
    }
    return nullptr;
}

} // namespace ui
