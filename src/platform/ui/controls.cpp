#include "ui/controls.h"

#include "ui/application.h"
#include "ui/menu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>

namespace ui {

namespace {

QString q(const std::string &s) {
    return QString::fromStdString(s);
}

} // namespace

void setCaptionOf(QObject *object, const std::string &caption) {
    if (auto *page = qobject_cast<TabSheet *>(object)) {
        page->setCaption(caption);
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        button->setText(q(caption));
    } else if (auto *action = qobject_cast<QAction *>(object)) {
        action->setText(q(caption));
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        label->setText(q(caption));
    } else if (auto *group = qobject_cast<QGroupBox *>(object)) {
        group->setTitle(q(caption));
    } else if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow()) {
        widget->setWindowTitle(q(caption));
    }
}

std::string captionOf(const QObject *object) {
    if (auto *page = qobject_cast<const TabSheet *>(object))
        return page->caption();
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text().toStdString();
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->text().toStdString();
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->text().toStdString();
    if (auto *group = qobject_cast<const QGroupBox *>(object))
        return group->title().toStdString();
    if (auto *widget = qobject_cast<const QWidget *>(object); widget && widget->isWindow())
        return widget->windowTitle().toStdString();
    return {};
}

void paintReadOnly(QWidget *editor, bool readOnly) {
    QPalette p = editor->palette();
    const QPalette own = QApplication::palette(editor);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        p.setColor(role, readOnly ? kReadOnlyColor : own.color(role));
    editor->setPalette(p);
}

void setHintOf(QObject *object, const std::string &hint) {
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setToolTip(q(hint));
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setToolTip(q(hint));
}

SpeedButton::SpeedButton(QWidget *parent, const std::string &name, const std::string &caption,
                         const std::string &hint)
    : QToolButton(parent) {
    setObjectName(q(name));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setText(q(caption));
    setToolTip(q(hint));
    connect(this, &QToolButton::clicked, this, [this] { guarded(onClick); });
}

std::string SpeedButton::caption() const {
    return text().toStdString();
}

void SpeedButton::setCaption(const std::string &caption) {
    setText(q(caption));
}

std::string SpeedButton::hint() const {
    return toolTip().toStdString();
}

void SpeedButton::setHint(const std::string &hint) {
    setToolTip(q(hint));
}

void SpeedButton::setGlyph(const QIcon &glyph) {
    setIcon(glyph);
    setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
}

void SpeedButton::setBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void SpeedButton::setTextColor(const QColor &color) {
    // Only while enabled: a button the user may not press keeps the greyed text.
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::ButtonText, color);
        p.setColor(g, QPalette::WindowText, color);
    }
    setPalette(p);
}

void SpeedButton::click() {
    if (onClick)
        onClick();
}

Button::Button(QWidget *parent, const std::string &name, const std::string &caption)
    : QPushButton(parent) {
    setObjectName(q(name));
    setText(q(caption));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { guarded([this] { click(); }); });
}

std::string Button::caption() const {
    return text().toStdString();
}

void Button::setCaption(const std::string &caption) {
    setText(q(caption));
}

void Button::setHint(const std::string &hint) {
    setToolTip(q(hint));
}

void Button::click() {
    if (onClick)
        onClick();
    if (modalResult_ != ModalResult::None)
        if (Form *form = formOf(this))
            form->setModalResult(modalResult_);
}

Panel::Panel(QWidget *parent, const std::string &name) : QFrame(parent) {
    setObjectName(q(name));
    setFrameShape(QFrame::NoFrame);
}

void Panel::setColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void Panel::setBevel(QFrame::Shadow shadow) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(shadow);
}

Label::Label(QWidget *parent, const std::string &name, const std::string &caption)
    : QLabel(q(caption), parent) {
    setObjectName(q(name));
}

std::string Label::caption() const {
    return text().toStdString();
}

void Label::setCaption(const std::string &caption) {
    setText(q(caption));
}

GroupBox::GroupBox(QWidget *parent, const std::string &name, const std::string &caption)
    : QGroupBox(q(caption), parent) {
    setObjectName(q(name));
}

void GroupBox::setCaption(const std::string &caption) {
    setTitle(q(caption));
}

TabSheet::TabSheet(PageControl &owner, const std::string &name, const std::string &caption)
    : QWidget(&owner), owner_(&owner), container_(this) {
    setObjectName(q(name));
    setWindowTitle(q(caption));
}

std::string TabSheet::caption() const {
    int i = pageIndex();
    return i >= 0 ? owner_->tabText(i).toStdString() : windowTitle().toStdString();
}

void TabSheet::setCaption(const std::string &caption) {
    setWindowTitle(q(caption));
    int i = pageIndex();
    if (i >= 0)
        owner_->setTabText(i, q(caption));
}

int TabSheet::pageIndex() const {
    return owner_->indexOf(container_);
}

void TabSheet::setTabVisible(bool on) {
    int i = pageIndex();
    // The tab bar of a hidden control defers its layout, and telling it a visibility a tab
    // already has drops the pending layout: its tabs would keep the places of before.
    if (i >= 0 && owner_->isTabVisible(i) != on)
        owner_->setTabVisible(i, on);
}

PageControl::PageControl(QWidget *parent, const std::string &name) : QTabWidget(parent) {
    setObjectName(q(name));
    connect(this, &QTabWidget::currentChanged, this, [this](int) { guarded(onChange); });
}

TabSheet &PageControl::addPage(const std::string &name, const std::string &caption, bool scrolls) {
    auto *page = new TabSheet(*this, name, caption); // owned by the tab widget
    if (scrolls) {
        auto *area = new QScrollArea(this);
        area->setObjectName(q(name + "_Rolagem"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(page);
        page->container_ = area;
    }
    addTab(page->container_, q(caption));
    return *page;
}

namespace {

TabSheet *sheetOf(QWidget *tab) {
    if (auto *area = qobject_cast<QScrollArea *>(tab))
        return qobject_cast<TabSheet *>(area->widget());
    return qobject_cast<TabSheet *>(tab);
}

} // namespace

TabSheet *PageControl::page(int index) const {
    return sheetOf(widget(index));
}

TabSheet *PageControl::activePage() const {
    return sheetOf(currentWidget());
}

void PageControl::setActivePage(TabSheet *page) {
    if (page)
        setCurrentWidget(page->container_);
}

Edit::Edit(QWidget *parent, const std::string &name) : FocusEvents(parent) {
    setObjectName(q(name));
    connect(this, &QLineEdit::textChanged, this, [this] { guarded(onChange); });
}

std::string Edit::value() const {
    // Under an input mask with nothing typed, text() keeps the mask's separators ("//"):
    // that is no value.
    if (!inputMask().isEmpty()) {
        QLineEdit vazio;
        vazio.setInputMask(inputMask());
        if (text() == vazio.text())
            return {};
    }
    return text().toStdString();
}

void Edit::setValue(const std::string &text) {
    setText(q(text));
}

Memo::Memo(QWidget *parent, const std::string &name) : FocusEvents(parent) {
    setObjectName(q(name));
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { guarded(onChange); });
}

std::string Memo::value() const {
    return toPlainText().toStdString();
}

void Memo::setValue(const std::string &text) {
    setPlainText(q(text));
}

CheckBox::CheckBox(QWidget *parent, const std::string &name, const std::string &caption)
    : QCheckBox(q(caption), parent) {
    setObjectName(q(name));
    connect(this, &QCheckBox::clicked, this, [this] { guarded(onClick); });
}

void CheckBox::setCaption(const std::string &caption) {
    setText(q(caption));
}

} // namespace ui
