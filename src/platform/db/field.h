#pragma once

#include "value.h"

#include <string>

namespace db {

class Query;

// One column of a dataset's current row.
class Field {
public:
    Field(Query &owner, int index, std::string name, DataType type)
        : owner_(&owner), index_(index), name_(std::move(name)), type_(type) {}

    const std::string &fieldName() const { return name_; }
    DataType dataType() const { return type_; }
    int index() const { return index_; }
    Query &dataset() const { return *owner_; }
    bool isBlob() const { return type_ == DataType::Blob; }

    // The current value (the new value while editing).
    Value value() const;
    // The value before the current edit, or as read from the database in cached updates.
    Value oldValue() const;
    Value newValue() const { return value(); }
    bool isNull() const { return value().isNull(); }

    std::string asString() const;
    long long asInteger() const { return value().toInteger(); }
    double asFloat() const { return value().toFloat(); }
    DateTime asDateTime() const { return value().toDateTime(); }
    bool asBoolean() const { return value().toInteger() != 0; }
    Value asVariant() const { return value(); }

    // Setters need the dataset in edit or insert state; a text is converted to the field's type.
    void setValue(const Value &v);
    void setAsString(const std::string &s);
    void setAsInteger(long long v) { setValue(Value(v)); }
    void setAsFloat(double v) { setValue(Value(v)); }
    void setAsDateTime(DateTime v) { setValue(Value(v)); }
    void setAsBlob(Blob b);
    void clear() { setValue(Value()); }

    // True when a blob field's content was set in the current edit.
    bool blobModified() const;

    // Display mask used by grids and reports (number masks of numtext.h); empty: plain text.
    const std::string &displayFormat() const { return displayFormat_; }
    void setDisplayFormat(std::string f) { displayFormat_ = std::move(f); }
    std::string displayText() const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }

private:
    Query *owner_;
    int index_;
    std::string name_;
    DataType type_;
    std::string displayFormat_;
    bool readOnly_ = false;
};

} // namespace db
