#include "ui/dbcontrols.h"

#include "ui/application.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/param.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

QString q(const std::string &s) {
    return QString::fromStdString(s);
}

// Keys that change the text of an editor, so the dataset must go into edit first.
bool modifiesText(const QKeyEvent *e) {
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

bool enterKey(const QKeyEvent *e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Enter and Esc go on to the form: the Enter rule and the cancel shortcut.
bool formKey(const QKeyEvent *e) {
    return enterKey(e) || e->key() == Qt::Key_Escape;
}

// Puts the dataset into edit before the user changes a control; false, with any error
// reported, when it cannot.
bool startEdit(DataLink &link) {
    bool canEdit = false;
    guarded([&] { canEdit = link.edit(); });
    return canEdit;
}

// A key that would change a control whose dataset cannot edit: beeps and swallows it.
bool refuseKey(DataLink &link, QKeyEvent *e) {
    if (startEdit(link))
        return false;
    QApplication::beep();
    e->accept();
    return true;
}

// The width a line edit needs to show `text` whole in its font, frame and margins included.
int lineEditWidth(const QLineEdit &e, const QString &text) {
    const QFontMetrics fm(e.font());
    const QMargins tm = e.textMargins(), cm = e.contentsMargins();
    // Two pixels each side inside the frame, and one for the cursor.
    const int w =
        fm.horizontalAdvance(text) + 2 * 2 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.rect();
    opt.lineWidth =
        e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return e.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, fm.height()), &e)
        .width();
}

// Runs the post of a control leaving the focus; on failure the error is reported and false
// returned, so onExit does not run.
bool postGuarded(const std::function<void()> &post) {
    bool ok = false;
    guarded([&] {
        post();
        ok = true;
    });
    return ok;
}

} // namespace

// DBEdit

DBEdit::DBEdit(QWidget *parent, const std::string &name)
    : FocusEvents(parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
    connect(this, &QLineEdit::textEdited, this, [this] { link_.setModified(true); });
    connect(this, &QLineEdit::textChanged, this, [this] { guarded(onChange); });
    load();
}

void DBEdit::setReadOnly(bool on) {
    link_.setReadOnly(on);
    QLineEdit::setReadOnly(on);
    paintReadOnly(this, on);
}

std::string DBEdit::value() const {
    return text().toStdString();
}

void DBEdit::load() {
    db::Field *f = link_.field();
    QString t;
    if (f)
        t = q(hasFocus() ? f->asString() : f->displayText());
    if (text() != t) {
        setText(t);
        // A text longer than the box shows its start until the user goes into it.
        if (!hasFocus())
            setCursorPosition(0);
    }
    checkLongestText();
}

QString DBEdit::longestText() const {
    const db::Field *f = link_.field();
    if (!f)
        return {};
    if (f->dataType() == db::DataType::Date)
        return QStringLiteral("00/00/0000");
    if (f->dataType() == db::DataType::DateTime)
        return QStringLiteral("00/00/0000 00:00:00");
    return {};
}

void DBEdit::checkLongestText() {
    const QString l = longestText();
    if (l != longest_) {
        longest_ = l;
        updateGeometry();
    }
}

QSize DBEdit::minimumSizeHint() const {
    QSize s = QLineEdit::minimumSizeHint();
    if (!longest_.isEmpty())
        s.setWidth(std::max(s.width(), lineEditWidth(*this, longest_)));
    return s;
}

QSize DBEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    if (!longest_.isEmpty())
        s.setWidth(std::max(s.width(), lineEditWidth(*this, longest_)));
    return s;
}

void DBEdit::store(db::Field &field) {
    storeTyped(field, text().toStdString());
}

void DBEdit::updateRecord() {
    try {
        link_.postModified([this](db::Field &f) { store(f); });
    } catch (const db::Error &e) {
        if (caption_.empty())
            throw;
        throw db::Error(caption_ + ": " + e.what());
    }
    refused_.clear();
}

void DBEdit::refuse(const std::exception_ptr &e, Qt::FocusReason reason) {
    const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    // A form's own step that leaves the control (a save, the close) says nothing more of a
    // text already refused; the user leaving it again hears it again.
    if (byUser || refused_ != text()) {
        try {
            std::rethrow_exception(e);
        } catch (const Abort &) {
        } catch (const db::Error &x) {
            messageBox(x.what(), MessageKind::Warning);
        } catch (...) {
            Application::instance().handleException(std::current_exception());
        }
    }
    refused_ = text();
    // After the focus change that is leaving it has ended.
    QPointer<DBEdit> back(this);
    QTimer::singleShot(0, this, [back] {
        if (back && back->isVisible() && back->isEnabled()) {
            back->setFocus(Qt::OtherFocusReason);
            back->selectAll();
        }
    });
}

void DBEdit::focusInEvent(QFocusEvent *e) {
    if (!link_.modified())
        load();
    QLineEdit::focusInEvent(e);
    guarded(onEnter);
}

void DBEdit::focusOutEvent(QFocusEvent *e) {
    QLineEdit::focusOutEvent(e);
    try {
        updateRecord();
    } catch (...) {
        refuse(std::current_exception(), e->reason());
        return;
    }
    if (!link_.modified())
        load();
    guarded(onExit);
}

void DBEdit::keyPressEvent(QKeyEvent *e) {
    if (formKey(e)) {
        e->ignore();
        return;
    }
    if (modifiesText(e) && !isReadOnly() && refuseKey(link_, e))
        return;
    QLineEdit::keyPressEvent(e);
}

void DBEdit::mousePressEvent(QMouseEvent *e) {
    QLineEdit::mousePressEvent(e);
    guarded(onClick);
}

void DBEdit::mouseDoubleClickEvent(QMouseEvent *e) {
    QLineEdit::mouseDoubleClickEvent(e);
    guarded(onDblClick);
}

// DBDateEdit

DBDateEdit::DBDateEdit(QWidget *parent, const std::string &name) : DBEdit(parent, name) {
    setInputMask("99/99/9999;_");
    load();
}

void DBDateEdit::load() {
    db::Field *f = link_.field();
    QString t;
    if (f && !f->isNull()) {
        try {
            t = q(db::dates::formatDate(f->asDateTime()));
        } catch (const db::Error &) {
            t = q(f->asString());
        }
    }
    if (text() != t)
        setText(t);
    checkLongestText();
}

QString DBDateEdit::longestText() const {
    return QStringLiteral("00/00/0000");
}

void DBDateEdit::store(db::Field &field) {
    // text() leaves out the mask's blanks; the refusal quotes the date as the user sees it.
    storeTypedDate(field, text().toStdString(), true, displayText().toStdString());
}

// DBMemo

DBMemo::DBMemo(QWidget *parent, const std::string &name)
    : FocusEvents(parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { guarded(onChange); });
    load();
}

void DBMemo::setReadOnly(bool on) {
    link_.setReadOnly(on);
    QPlainTextEdit::setReadOnly(on);
    paintReadOnly(this, on);
}

std::string DBMemo::value() const {
    return toPlainText().toStdString();
}

void DBMemo::load() {
    db::Field *f = link_.field();
    const QString t = f ? q(f->asString()) : QString();
    if (toPlainText() != t)
        setPlainText(t);
}

void DBMemo::updateRecord() {
    link_.postModified([this](db::Field &f) { f.setAsString(toPlainText().toStdString()); });
}

void DBMemo::focusOutEvent(QFocusEvent *e) {
    QPlainTextEdit::focusOutEvent(e);
    if (!postGuarded([this] { updateRecord(); }))
        return;
    guarded(onExit);
}

void DBMemo::keyPressEvent(QKeyEvent *e) {
    const bool edits = modifiesText(e) || enterKey(e);
    if (edits && !isReadOnly() && refuseKey(link_, e))
        return;
    QPlainTextEdit::keyPressEvent(e);
    if (edits)
        link_.setModified(true);
}

// DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent, const std::string &name, const std::string &caption)
    : FocusEvents(q(caption), parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
    connect(this, &QCheckBox::clicked, this, [this] { guarded(onClick); });
    load();
}

void DBCheckBox::setCaption(const std::string &caption) {
    setText(q(caption));
}

void DBCheckBox::setValues(std::string checked, std::string unchecked) {
    checked_ = std::move(checked);
    unchecked_ = std::move(unchecked);
    load();
}

void DBCheckBox::load() {
    db::Field *f = link_.field();
    setChecked(f && db::upper(f->asString()) == db::upper(checked_));
}

void DBCheckBox::updateRecord() {
    db::Field *f = link_.field();
    if (!f || !link_.edit())
        return;
    f->setAsString(isChecked() ? checked_ : unchecked_);
}

void DBCheckBox::nextCheckState() {
    if (!startEdit(link_)) {
        QApplication::beep();
        return;
    }
    const bool was = isChecked();
    guarded([&] {
        if (db::Field *f = link_.field())
            f->setAsString(was ? unchecked_ : checked_);
    });
    load();
}

// DBComboBox

DBComboBox::DBComboBox(QWidget *parent, const std::string &name, Style style)
    : FocusEvents(parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
    setEditable(style == Style::DropDown);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { userChanged(); });
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] {
            link_.setModified(true);
            guarded(onChange);
        });
    load();
}

void DBComboBox::setItems(const std::vector<std::string> &items) {
    loading_ = true;
    clear();
    std::vector<std::string> sorted = items;
    if (sorted_)
        std::sort(sorted.begin(), sorted.end());
    for (const auto &i : sorted)
        addItem(q(i));
    loading_ = false;
    load();
}

std::vector<std::string> DBComboBox::items() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i).toStdString());
    return out;
}

void DBComboBox::setSorted(bool on) {
    sorted_ = on;
    if (on)
        setItems(items());
}

std::string DBComboBox::value() const {
    return currentText().toStdString();
}

void DBComboBox::load() {
    loading_ = true;
    db::Field *f = link_.field();
    const QString t = f ? q(f->asString()) : QString();
    const int index = findText(t);
    if (isEditable()) {
        setCurrentIndex(index);
        setEditText(t);
    } else {
        setCurrentIndex(index);
    }
    loading_ = false;
}

void DBComboBox::userChanged() {
    if (loading_)
        return;
    guarded([this] {
        // Marked first, so going into edit does not reload the old text over the choice.
        link_.setModified(true);
        if (!link_.edit()) {
            link_.setModified(false);
            load();
            return;
        }
        updateRecord();
        if (onChange)
            onChange();
    });
}

void DBComboBox::choose(const std::string &text) {
    const int index = findText(q(text));
    if (!isEditable() && index < 0)
        return;
    loading_ = true;
    setCurrentIndex(index);
    if (isEditable())
        setEditText(q(text));
    loading_ = false;
    userChanged();
}

void DBComboBox::updateRecord() {
    link_.postModified([this](db::Field &f) { f.setAsString(currentText().toStdString()); });
}

void DBComboBox::focusOutEvent(QFocusEvent *e) {
    QComboBox::focusOutEvent(e);
    // The line edit of an editable combo hands the focus to the combo; only a real exit posts.
    if (hasFocus())
        return;
    if (!postGuarded([this] { updateRecord(); }))
        return;
    guarded(onExit);
}

void DBComboBox::keyPressEvent(QKeyEvent *e) {
    if (formKey(e)) {
        e->ignore();
        return;
    }
    const bool edits = modifiesText(e) || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    if (edits && !startEdit(link_)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

// DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget *parent, const std::string &name)
    : FocusEvents(parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) { userChose(index); });
}

DBLookupComboBox::~DBLookupComboBox() {
    if (listSource_)
        listSource_->removeListener(listListener_);
}

void DBLookupComboBox::setList(db::DataSource *listSource, std::string keyField,
                               std::string listField) {
    keyField_ = std::move(keyField);
    listField_ = std::move(listField);
    moveListener(listSource_, listListener_, listSource, [this](db::DataEvent e, db::Field *) {
        if (e == db::DataEvent::DatasetChanged && !walking(listSource_->dataSet()))
            guarded([this] { reloadList(); });
    });
    reloadList();
}

void DBLookupComboBox::reloadList() {
    loading_ = true;
    clear();
    keys_.clear();
    db::Query *list = listSource_ ? listSource_->dataSet() : nullptr;
    if (list && list->active()) {
        db::Field *key = list->findField(keyField_);
        db::Field *shown = list->findField(listField_);
        for (int row = 0, n = key && shown ? readableRows(*list) : 0; row < n; ++row) {
            keys_.push_back(list->valueAt(row, key->index()));
            addItem(q(list->valueAt(row, shown->index()).toString()));
        }
    }
    loading_ = false;
    load();
    if (list)
        requireRandomAccess(*list, "Lookup '" + objectName().toStdString() + "'");
}

db::Value DBLookupComboBox::keyValue() const {
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(i)]
                                                        : db::Value();
}

void DBLookupComboBox::load() {
    loading_ = true;
    int index = -1;
    if (db::Field *f = link_.field(); f && !f->isNull()) {
        const std::string wanted = f->asString();
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].toString() == wanted) {
                index = static_cast<int>(i);
                break;
            }
    }
    setCurrentIndex(index);
    loading_ = false;
}

void DBLookupComboBox::userChose(int index) {
    if (loading_)
        return;
    guarded([&] {
        db::Field *f = link_.field();
        if (!f || !link_.edit() || index < 0 || index >= static_cast<int>(keys_.size())) {
            load();
            return;
        }
        f->setValue(keys_[static_cast<size_t>(index)]);
        if (onChange)
            onChange();
    });
}

void DBLookupComboBox::chooseKey(const db::Value &key) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].toString() == key.toString()) {
            loading_ = true;
            setCurrentIndex(static_cast<int>(i));
            loading_ = false;
            userChose(static_cast<int>(i));
            return;
        }
}

// DBRadioGroup

DBRadioGroup::DBRadioGroup(QWidget *parent, const std::string &name, const std::string &caption)
    : QGroupBox(q(caption), parent), DataControl([this] { load(); }),
      group_(new QButtonGroup(this)) {
    setObjectName(q(name));
    new QVBoxLayout(this); // owned by the group box
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
}

void DBRadioGroup::setCaption(const std::string &caption) {
    setTitle(q(caption));
}

void DBRadioGroup::setItems(const std::vector<std::string> &captions,
                            const std::vector<std::string> &values) {
    for (QAbstractButton *b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    values_ = values.empty() ? captions : values;
    for (size_t i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(q(captions[i]), this);
        layout()->addWidget(button);
        group_->addButton(button, static_cast<int>(i));
    }
    load();
}

int DBRadioGroup::itemIndex() const {
    return group_->checkedId();
}

void DBRadioGroup::load() {
    int index = -1;
    if (db::Field *f = link_.field(); f && !f->isNull()) {
        const std::string v = f->asString();
        auto it = std::find(values_.begin(), values_.end(), v);
        if (it != values_.end())
            index = static_cast<int>(it - values_.begin());
    }
    group_->setExclusive(false);
    for (QAbstractButton *b : group_->buttons())
        b->setChecked(group_->id(b) == index);
    group_->setExclusive(true);
}

void DBRadioGroup::choose(int index) {
    guarded([&] {
        db::Field *f = link_.field();
        if (!f || !link_.edit()) {
            load();
            return;
        }
        if (index < 0 || index >= static_cast<int>(values_.size()))
            f->clear();
        else
            f->setAsString(values_[static_cast<size_t>(index)]);
        load();
        if (onClick)
            onClick();
    });
}

// DBText

DBText::DBText(QWidget *parent, const std::string &name)
    : QLabel(parent), DataControl([this] { load(); }) {
    setObjectName(q(name));
}

void DBText::load() {
    db::Field *f = link_.field();
    setText(f ? q(f->displayText()) : QString());
}

} // namespace ui
