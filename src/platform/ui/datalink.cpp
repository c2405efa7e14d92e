#include "ui/datalink.h"

#include "ui/application.h"

#include "db/conversion.h"
#include "db/datetime.h"
#include "db/error.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

std::vector<const db::Query *> &walked() {
    static std::vector<const db::Query *> list;
    return list;
}

} // namespace

bool walking(const db::Query *dataset) {
    const auto &list = walked();
    return dataset && std::find(list.begin(), list.end(), dataset) != list.end();
}

int readableRows(const db::Query &dataset) {
    if (!dataset.active() || dataset.uniDirectional())
        return 0;
    return dataset.recordCount() - (dataset.state() == db::DataSetState::Insert ? 1 : 0);
}

void requireRandomAccess(const db::Query &dataset, const std::string &control) {
    if (dataset.active() && dataset.uniDirectional())
        throw db::Error(control + " cannot show a forward-only dataset");
}

void walkRows(db::Query &dataset, const std::function<void()> &visit) {
    if (!dataset.active() || dataset.state() != db::DataSetState::Browse || dataset.isEmpty())
        return;
    // The walk is the grid reading, not the user moving: no scroll handlers.
    struct Restore {
        db::Query &q;
        db::Query::Event before, after;
        db::Bookmark mark;
        ~Restore() {
            try {
                if (q.bookmarkValid(mark))
                    q.gotoBookmark(mark);
            } catch (...) {
            }
            q.beforeScroll = std::move(before);
            q.afterScroll = std::move(after);
            q.enableControls();
            walked().erase(std::find(walked().begin(), walked().end(), &q));
        }
    };
    walked().push_back(&dataset);
    dataset.disableControls();
    Restore restore{dataset, std::exchange(dataset.beforeScroll, nullptr),
                    std::exchange(dataset.afterScroll, nullptr), dataset.bookmark()};
    for (dataset.first(); !dataset.eof(); dataset.next())
        visit();
}

DataLink::DataLink(Refresh refresh) : refresh_(std::move(refresh)) {}

DataLink::~DataLink() {
    if (source_)
        source_->removeListener(listenerId_);
}

void DataLink::bind(db::DataSource *source, std::string fieldName) {
    fieldName_ = std::move(fieldName);
    if (source == source_) {
        modified_ = false;
        refreshNow();
        return;
    }
    setDataSource(source);
}

void moveListener(db::DataSource *&source, int &listenerId, db::DataSource *to,
                  db::DataSource::Listener listener) {
    if (source)
        source->removeListener(listenerId);
    source = to;
    listenerId = 0;
    if (source)
        listenerId = source->addListener(std::move(listener));
}

void DataLink::setDataSource(db::DataSource *source) {
    moveListener(source_, listenerId_, source,
                 [this](db::DataEvent e, db::Field *f) { listen(e, f); });
    modified_ = false;
    refreshNow();
}

void DataLink::setFieldName(std::string fieldName) {
    fieldName_ = std::move(fieldName);
    modified_ = false;
    refreshNow();
}

db::Query *DataLink::dataset() const {
    return source_ ? source_->dataSet() : nullptr;
}

db::Field *DataLink::field() const {
    db::Query *q = dataset();
    if (!q || !q->active() || fieldName_.empty())
        return nullptr;
    return q->findField(fieldName_);
}

bool DataLink::editing() const {
    db::Query *q = dataset();
    if (!q || !field())
        return false;
    return q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
}

bool DataLink::edit() {
    if (readOnly_ || !source_ || !source_->enabled())
        return false;
    db::Field *f = field();
    if (!f || f->readOnly())
        return false;
    if (editing())
        return true;
    db::Query *q = dataset();
    if (q->state() != db::DataSetState::Browse || q->uniDirectional())
        return false;
    q->edit();
    return editing();
}

void DataLink::postModified(const std::function<void(db::Field &)> &store) {
    if (!modified_)
        return;
    db::Field *f = field();
    if (!f)
        return;
    if (!editing() && !edit())
        return;
    store(*f);
    modified_ = false;
}

void DataLink::refreshNow() {
    if (loading_ || !refresh_)
        return;
    loading_ = true;
    try {
        refresh_();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

void DataLink::listen(db::DataEvent e, db::Field *f) {
    if (walking(dataset()))
        return;
    switch (e) {
    case db::DataEvent::FieldChanged:
        if (f && f != field())
            return;
        modified_ = false;
        break;
    case db::DataEvent::StateChanged:
        // Going into edit keeps what the user is typing; leaving it drops it.
        if (modified_ && editing())
            return;
        modified_ = false;
        break;
    case db::DataEvent::RecordChanged:
    case db::DataEvent::DatasetChanged:
        modified_ = false;
        break;
    }
    guarded([this] { refreshNow(); });
}

void storeTypedDate(db::Field &field, const std::string &typed, bool dayOnly,
                    const std::string &shown) {
    // An empty mask ("__/__/____") is a blank date.
    const bool blank = std::all_of(typed.begin(), typed.end(),
                                   [](char c) { return c == '/' || c == ' ' || c == '_'; });
    if (blank) {
        field.clear();
        return;
    }
    const auto date = db::dates::parse(typed);
    if (!date)
        db::refuseDate(shown.empty() ? typed : shown);
    field.setValue(db::Value(dayOnly ? db::dates::truncDay(*date) : *date));
}

void storeTyped(db::Field &field, const std::string &typed) {
    switch (field.dataType()) {
    case db::DataType::Date:
    case db::DataType::DateTime:
        storeTypedDate(field, typed, false);
        return;
    case db::DataType::Integer:
    case db::DataType::Float:
        if (typed.find_first_not_of(' ') == std::string::npos)
            break;
        // The conversion refuses what the type cannot take, with the user's text quoted.
        if (field.dataType() == db::DataType::Integer)
            (void)db::Value(typed).toInteger();
        else
            (void)db::Value(typed).toFloat();
        break;
    default:
        break;
    }
    field.setAsString(typed);
}

} // namespace ui
