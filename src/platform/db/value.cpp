#include "value.h"

#include "conversion.h"
#include "datetime.h"
#include "error.h"
#include "numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>

namespace db {

namespace {

// What a user reads when a typed or stored text does not convert; the quoted text is as given.
[[noreturn]] void notA(const std::string &quoted, const char *what) {
    throw Error("'" + quoted + "' não é " + what + ".");
}
constexpr const char *kAnInteger = "um número inteiro válido";
constexpr const char *kANumber = "um valor numérico válido";
constexpr const char *kADate = "uma data válida";

std::int64_t floatToInteger(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        notA(numbers::toText(v), kAnInteger);
    // A value within binary noise of an integer is that integer; anything else is cut.
    const double nearest = std::round(v);
    if (std::fabs(v - nearest) < 1e-9)
        return std::llround(v);
    return static_cast<std::int64_t>(std::trunc(v));
}

} // namespace

void refuseDate(const std::string &text) {
    notA(text, kADate);
}

Value::Value(Blob b) {
    put(new Blob(std::move(b)));
    kind_ = kBlob;
}

void Value::setText(const char *data, std::size_t size) {
    if (size == 0) {
        release();
        return;
    }
    if (kind_ == kHeapText) {
        if (auto *h = get<HeapText *>(); h->capacity >= size) {
            std::memcpy(h->data(), data, size);
            h->size = static_cast<std::uint32_t>(size);
            return;
        }
    }
    if (size <= kInPlace && kind_ != kHeapText) {
        release();
        std::memcpy(raw_, data, size);
        kind_ = static_cast<std::uint8_t>(kShortText + size);
        return;
    }
    if (size > 0xFFFFFFFFu)
        throw Error("Texto longo demais.");
    release();
    const std::size_t capacity = std::max(size, kInPlace * 2);
    auto *h = static_cast<HeapText *>(std::malloc(sizeof(HeapText) + capacity));
    if (!h)
        throw std::bad_alloc();
    h->size = static_cast<std::uint32_t>(size);
    h->capacity = static_cast<std::uint32_t>(capacity);
    std::memcpy(h->data(), data, size);
    put(h);
    kind_ = kHeapText;
}

void Value::copyFrom(const Value &o) {
    if (o.kind_ == kHeapText) {
        const std::string_view t = o.text();
        setText(t.data(), t.size());
    } else if (o.kind_ == kBlob) {
        put(new Blob(*o.get<Blob *>()));
        kind_ = kBlob;
    } else {
        std::memcpy(raw_, o.raw_, kInPlace);
        kind_ = o.kind_;
    }
}

void Value::releaseHeap() noexcept {
    if (kind_ == kHeapText)
        std::free(get<HeapText *>());
    else
        delete get<Blob *>();
}

bool operator==(const Value &a, const Value &b) {
    if (a.isText() || b.isText())
        return a.isText() && b.isText() && a.text() == b.text();
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case Value::kNull:
        return true;
    case Value::kInteger:
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    case Value::kFloat:
    case Value::kDateTime:
        return a.get<double>() == b.get<double>();
    default:
        return *a.get<Blob *>() == *b.get<Blob *>();
    }
}

DataType Value::type() const {
    if (isText())
        return DataType::Text;
    switch (kind_) {
    case kNull:
        return DataType::Unknown;
    case kInteger:
        return DataType::Integer;
    case kFloat:
        return DataType::Float;
    case kDateTime:
        return DataType::DateTime;
    default:
        return DataType::Blob;
    }
}

std::int64_t Value::toInteger() const {
    if (isText()) {
        std::string_view t = text();
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        if (!t.empty() && t.front() == '+')
            t.remove_prefix(1);
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            notA(std::string(text()), kAnInteger);
        return v;
    }
    switch (kind_) {
    case kNull:
        return 0;
    case kInteger:
        return get<std::int64_t>();
    case kFloat:
        return floatToInteger(get<double>());
    case kDateTime:
        return floatToInteger(std::trunc(get<double>()));
    default:
        throw Error("Um valor binário não é um número inteiro válido.");
    }
}

double Value::toFloat() const {
    if (isText()) {
        if (auto v = numbers::parse(text()))
            return *v;
        notA(std::string(text()), kANumber);
    }
    switch (kind_) {
    case kNull:
        return 0.0;
    case kInteger:
        return static_cast<double>(get<std::int64_t>());
    case kFloat:
    case kDateTime:
        return get<double>();
    default:
        throw Error("Um valor binário não é um valor numérico válido.");
    }
}

DateTime Value::toDateTime() const {
    if (isText()) {
        if (auto d = dates::parse(text()))
            return *d;
        refuseDate(std::string(text()));
    }
    switch (kind_) {
    case kNull:
        return DateTime{};
    case kInteger:
        return DateTime{static_cast<double>(get<std::int64_t>())};
    case kFloat:
    case kDateTime:
        return DateTime{get<double>()};
    default:
        throw Error("Um valor binário não é uma data válida.");
    }
}

std::string Value::toString() const {
    if (isText())
        return std::string(text());
    switch (kind_) {
    case kNull:
        return std::string();
    case kInteger:
        return std::to_string(get<std::int64_t>());
    case kFloat:
        return numbers::toText(get<double>());
    case kDateTime:
        return dates::format(DateTime{get<double>()});
    default:
        return std::string(get<Blob *>()->begin(), get<Blob *>()->end());
    }
}

const Blob &Value::blob() const {
    if (kind_ == kBlob)
        return *get<Blob *>();
    throw Error("Value is not a blob");
}

} // namespace db
