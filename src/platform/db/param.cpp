#include "param.h"

#include "datetime.h"
#include "error.h"
#include "numtext.h"

#include <cmath>

namespace db {

void Param::setValue(const Value &v) {
    value_ = v;
    bound_ = true;
    if (type_ == DataType::Unknown)
        type_ = v.type();
}

void Param::setAsInteger(long long v) {
    type_ = DataType::Integer;
    value_ = Value(v);
    bound_ = true;
}

void Param::setAsFloat(double v) {
    type_ = DataType::Float;
    value_ = Value(v);
    bound_ = true;
}

void Param::setAsString(const std::string &v) {
    type_ = DataType::Text;
    value_ = Value(v);
    bound_ = true;
}

void Param::setAsDate(DateTime v) {
    type_ = DataType::Date;
    value_ = Value(dates::truncDay(v));
    bound_ = true;
}

void Param::setAsDateTime(DateTime v) {
    type_ = DataType::DateTime;
    value_ = Value(v);
    bound_ = true;
}

void Param::setAsBlob(Blob v) {
    type_ = DataType::Blob;
    value_ = Value(std::move(v));
    bound_ = true;
}

void Param::clear() {
    value_ = Value();
    bound_ = true;
}

Value Param::boundValue() const {
    if (value_.isNull())
        return Value();
    switch (type_) {
    case DataType::Integer:
        return Value(value_.toInteger());
    case DataType::Float:
        return Value(value_.toFloat());
    case DataType::Text:
        return Value(value_.toString());
    case DataType::Date:
        return Value(dates::truncDay(value_.toDateTime()));
    case DataType::DateTime:
        return Value(value_.toDateTime());
    case DataType::Blob:
        if (value_.isBlob())
            return value_;
        {
            std::string s = value_.toString();
            return Value(Blob(s.begin(), s.end()));
        }
    case DataType::Unknown:
        break;
    }
    return value_;
}

void Params::rebuild(const std::vector<std::string> &names) {
    std::vector<Param> fresh;
    fresh.reserve(names.size());
    for (const auto &n : names) {
        if (const Param *old = find(n)) {
            Param p = *old;
            fresh.push_back(p);
        } else {
            fresh.emplace_back(n);
        }
    }
    items_ = std::move(fresh);
}

Param *Params::find(std::string_view name) {
    for (auto &p : items_)
        if (sameName(p.name(), name))
            return &p;
    return nullptr;
}

const Param *Params::find(std::string_view name) const {
    return const_cast<Params *>(this)->find(name);
}

Param &Params::byName(std::string_view name) {
    if (Param *p = find(name))
        return *p;
    throw Error("Parameter '" + std::string(name) + "' not found");
}

const Param &Params::byName(std::string_view name) const {
    return const_cast<Params *>(this)->byName(name);
}

Param &Params::add(std::string name) {
    if (Param *p = find(name))
        return *p;
    items_.emplace_back(std::move(name));
    return items_.back();
}

} // namespace db
