#pragma once

#include "db/query.h"

#include <functional>
#include <string>

namespace ui {

// The binding of a data-aware control to a data source and one field. It refreshes the control
// when the record, the state or its field changes, and puts the dataset into edit state when
// the user starts typing. The data source must outlive the control (see Form's components).
class DataLink {
public:
    using Refresh = std::function<void()>;

    explicit DataLink(Refresh refresh);
    ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    void bind(db::DataSource *source, std::string fieldName);
    void setDataSource(db::DataSource *source);
    void setFieldName(std::string fieldName);
    db::DataSource *dataSource() const { return source_; }
    const std::string &fieldName() const { return fieldName_; }
    db::Query *dataset() const;
    // The bound field of the open dataset, or nullptr.
    db::Field *field() const;

    // True when the field exists and the dataset is in edit or insert state.
    bool editing() const;
    // Puts the dataset into edit state unless it is editing already; false when the source,
    // the field or the control does not allow it.
    bool edit();
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }

    // The user changed the control's text since it was last loaded or posted.
    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }

    // Calls the refresh unless the control holds typed text not yet posted while editing.
    void refreshNow();
    // Hands the field to `store` when the user changed the control's text and the dataset is
    // or can go into edit, then clears the modified mark.
    void postModified(const std::function<void(db::Field &)> &store);

private:
    void listen(db::DataEvent e, db::Field *f);

    Refresh refresh_;
    db::DataSource *source_ = nullptr;
    int listenerId_ = 0;
    std::string fieldName_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool loading_ = false;
};

// Moves a listener from `source` to `to` (either may be null), updating `source` and
// `listenerId`; the id is 0 while nothing is listened to.
void moveListener(db::DataSource *&source, int &listenerId, db::DataSource *to,
                  db::DataSource::Listener listener);

// The rows db::Query::valueAt reads: every row of an open dataset but the one being inserted.
// 0 when the dataset is closed or forward-only.
int readableRows(const db::Query &dataset);

// What a user typed, stored into a field of its type: blank clears it, a date is read as
// day/month/year (without its time when `dayOnly`), and a text the type cannot take is refused
// with a Portuguese message ("'abc' não é um valor numérico válido.").
void storeTyped(db::Field &field, const std::string &typed);
// The same for a date typed under the mask "99/99/9999", whatever the field's type; a refusal
// quotes `shown`, the text as the user sees it with the mask's blanks ("01/03/20_4"), when
// given.
void storeTypedDate(db::Field &field, const std::string &typed, bool dayOnly,
                    const std::string &shown = {});
// Throws db::Error when `dataset` is open forward-only: `control` reads rows in place, which
// such a dataset cannot do, and walking it instead would use it up.
void requireRandomAccess(const db::Query &dataset, const std::string &control);

// Visits every row of an open dataset, calling `visit` on each as the current row, and comes
// back to the row it started on. Scroll events do not run and the kit's own controls ignore the
// dataset's notifications meanwhile. Nothing is visited while the dataset edits or inserts.
// The kit's controls read rows with valueAt instead; this moves the dataset and, as controls
// come back, tells every other listener the dataset changed.
void walkRows(db::Query &dataset, const std::function<void()> &visit);
// True while walkRows is walking `dataset`.
bool walking(const db::Query *dataset);

} // namespace ui
