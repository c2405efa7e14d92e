#pragma once

#include "ui/controls.h"
#include "ui/datalink.h"
#include "ui/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>
#include <vector>

class QButtonGroup;

// Data-aware controls: each shows one field of a data source's current record, follows record
// and state changes, puts the dataset into edit when the user types (when the source, field
// and control allow it) and posts its text to the field when it loses the focus. Leaving the
// focus runs updateRecord() first, then onExit. A text that does not convert to the field's
// type raises db::Error there.
namespace ui {

// The link every data-aware control holds and the calls that bind and query it. The control
// hands its load() to the link as the refresh.
class DataControl {
public:
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;

    void bind(db::DataSource *source, const std::string &fieldName) {
        link_.bind(source, fieldName);
    }
    DataLink &dataLink() { return link_; }
    db::DataSource *dataSource() const { return link_.dataSource(); }
    const std::string &dataField() const { return link_.fieldName(); }
    bool isReadOnly() const { return link_.readOnly(); }
    void setReadOnly(bool on) { link_.setReadOnly(on); }

protected:
    explicit DataControl(DataLink::Refresh refresh) : link_(std::move(refresh)) {}
    ~DataControl() = default;
    DataLink link_;
};

class DBEdit : public FocusEvents<QLineEdit>, public DataControl {
    Q_OBJECT
public:
    DBEdit(QWidget *parent, const std::string &name);
    // The line edit's own read-only state follows the link's.
    bool isReadOnly() const { return link_.readOnly(); }
    void setReadOnly(bool on);

    std::string value() const;
    // Posts the typed text to the field when it was modified; a refusal names the caption.
    void updateRecord();
    // The field's name as the user reads it beside the control; a refused text names it.
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    // Typed text the field refused and still holds, left for the user to correct.
    bool refusedTextPending() const { return link_.modified() && !refused_.isNull(); }

    Event onChange, onClick, onDblClick;

    // Never narrower than the longest text of its field's type (a date, a date and time), so
    // no layout cuts one.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    virtual void load();
    virtual void store(db::Field &field);
    // The longest text the field's type shows; empty when any width will do.
    virtual QString longestText() const;
    // Asks the layout again when the longest text changed (the field became known).
    void checkLongestText();

private:
    // The text refused on leaving, once told; the focus goes back to it, selected.
    void refuse(const std::exception_ptr &e, Qt::FocusReason reason);
    QString longest_;
    std::string caption_;
    QString refused_;
};

// A date typed under the mask "99/99/9999", no time; an empty mask clears the field.
class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    DBDateEdit(QWidget *parent, const std::string &name);

protected:
    void load() override;
    void store(db::Field &field) override;
    QString longestText() const override;
};

class DBMemo : public FocusEvents<QPlainTextEdit>, public DataControl {
    Q_OBJECT
public:
    DBMemo(QWidget *parent, const std::string &name);
    // The text edit's own read-only state follows the link's.
    bool isReadOnly() const { return link_.readOnly(); }
    void setReadOnly(bool on);
    std::string value() const;
    void updateRecord();
    Event onChange;

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void load();
};

// Checked when the field's text equals the checked value (case-insensitive); a toggle by the
// user writes the checked or unchecked value at once.
class DBCheckBox : public FocusEvents<QCheckBox>, public DataControl {
    Q_OBJECT
public:
    DBCheckBox(QWidget *parent, const std::string &name, const std::string &caption = {});
    void setCaption(const std::string &caption);
    void setValues(std::string checked, std::string unchecked);
    const std::string &valueChecked() const { return checked_; }
    const std::string &valueUnchecked() const { return unchecked_; }
    void updateRecord();
    Event onClick;

protected:
    void nextCheckState() override;

private:
    void load();
    std::string checked_ = "S", unchecked_ = "N";
};

// The field's text chosen from a list of items (DropDown also lets the user type).
class DBComboBox : public FocusEvents<QComboBox>, public DataControl {
    Q_OBJECT
public:
    enum class Style { DropDown, DropDownList };
    DBComboBox(QWidget *parent, const std::string &name, Style style = Style::DropDown);
    void setItems(const std::vector<std::string> &items);
    std::vector<std::string> items() const;
    // A sorted list keeps its items in alphabetical order.
    void setSorted(bool on);
    std::string value() const;
    // Selects or types `text` as the user would (puts the dataset into edit).
    void choose(const std::string &text);
    void updateRecord();
    Event onChange;

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void load();
    void userChanged();
    bool sorted_ = false;
    bool loading_ = false;
};

// Chooses the field's value from another data source: the list shows `listField`, the field
// gets `keyField` of the chosen row at once.
class DBLookupComboBox : public FocusEvents<QComboBox>, public DataControl {
    Q_OBJECT
public:
    DBLookupComboBox(QWidget *parent, const std::string &name);
    // Leaves the list source as the data link leaves its source: the source outlives the combo.
    ~DBLookupComboBox() override;
    void setList(db::DataSource *listSource, std::string keyField, std::string listField);
    // Reads the list rows again (after the list dataset was reopened).
    void reloadList();
    // The key of the shown item, Null when none.
    db::Value keyValue() const;
    // Chooses the item with this key as the user would.
    void chooseKey(const db::Value &key);
    Event onChange;

private:
    void load();
    void userChose(int index);
    db::DataSource *listSource_ = nullptr;
    int listListener_ = 0;
    std::string keyField_, listField_;
    std::vector<db::Value> keys_;
    bool loading_ = false;
};

// Radio buttons whose values (the captions when no values are given) are the field's texts.
class DBRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    DBRadioGroup(QWidget *parent, const std::string &name, const std::string &caption = {});
    void setCaption(const std::string &caption);
    void setItems(const std::vector<std::string> &captions,
                  const std::vector<std::string> &values = {});
    int itemIndex() const;
    // Chooses an item as the user would (writes the value at once); -1 chooses none.
    void choose(int index);
    Event onClick;

private:
    void load();
    QButtonGroup *group_;
    std::vector<std::string> values_;
};

// The field's display text as a label.
class DBText : public QLabel, public DataControl {
    Q_OBJECT
public:
    DBText(QWidget *parent, const std::string &name);

private:
    void load();
};

} // namespace ui
