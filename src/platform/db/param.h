#pragma once

#include "value.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {

// One named parameter of a statement.
class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}

    const std::string &name() const { return name_; }
    DataType dataType() const { return type_; }
    void setDataType(DataType t) { type_ = t; }
    const Value &value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    bool isBound() const { return bound_; }

    // Each setter also sets the data type, as the ERP's clients do.
    void setValue(const Value &v);
    void setAsInteger(long long v);
    void setAsFloat(double v);
    void setAsString(const std::string &v);
    void setAsDate(DateTime v); // the time part is dropped
    void setAsDateTime(DateTime v);
    void setAsBlob(Blob v);
    void clear(); // Null, keeping the type

    // The value converted to the declared type (a Date drops its time, a Float from text
    // reads the comma decimal); throws db::Error when it cannot be converted.
    Value boundValue() const;

private:
    std::string name_;
    DataType type_ = DataType::Unknown;
    Value value_;
    bool bound_ = false;
};

// Parameters of a statement, found by name without regard to case.
class Params {
public:
    Params() = default;
    // Rebuilds the list from the names scanned in SQL text, keeping the values of names that stay.
    void rebuild(const std::vector<std::string> &names);

    int count() const { return static_cast<int>(items_.size()); }
    Param &operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const Param &operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    Param *find(std::string_view name);
    const Param *find(std::string_view name) const;
    // Throws db::Error "Parameter 'X' not found" for an unknown name.
    Param &byName(std::string_view name);
    const Param &byName(std::string_view name) const;
    Param &add(std::string name); // adds (or returns) a parameter by name
    void clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Param> items_;
};

// Case-insensitive comparison of names, folding accented Latin-1 letters as well.
bool sameName(std::string_view a, std::string_view b);
// Upper case of UTF-8 text, accented Latin letters included ("ação" -> "AÇÃO").
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);

} // namespace db
