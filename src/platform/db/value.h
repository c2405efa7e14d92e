#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Declared type of a field or a parameter.
enum class DataType { Unknown, Integer, Float, Text, Date, DateTime, Blob };

using Blob = std::vector<unsigned char>;

// A date-time counted in days since 30/12/1899 with the time as the fraction, as the ERP's
// clients have always held it; a date without time has no fraction.
struct DateTime {
    double days = 0;
    friend bool operator==(const DateTime &, const DateTime &) = default;
};

// One database value. Oracle has no empty text: an empty string is always held as Null.
// Sixteen bytes: a text of up to 15 bytes is held in place, a longer one and a blob on the heap,
// so a result of many rows holds its values in a third of what a variant would take.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) { setInteger(v); }
    Value(long v) { setInteger(v); }
    Value(long long v) { setInteger(static_cast<std::int64_t>(v)); }
    Value(double v) {
        put(v);
        kind_ = kFloat;
    }
    Value(bool v) { setInteger(v ? 1 : 0); }
    Value(const char *s) { setText(s, std::char_traits<char>::length(s)); }
    Value(const std::string &s) { setText(s.data(), s.size()); }
    Value(std::string_view s) { setText(s.data(), s.size()); }
    Value(DateTime d) {
        put(d.days);
        kind_ = kDateTime;
    }
    Value(Blob b);

    Value(const Value &o) { copyFrom(o); }
    Value(Value &&o) noexcept : kind_(o.kind_) {
        std::memcpy(raw_, o.raw_, kInPlace);
        o.kind_ = kNull;
    }
    Value &operator=(const Value &o) {
        if (this != &o) {
            if (o.isText() && kind_ == kHeapText) {
                const std::string_view t = o.text();
                setText(t.data(), t.size()); // keeps the buffer held
            } else {
                release();
                copyFrom(o);
            }
        }
        return *this;
    }
    Value &operator=(Value &&o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(raw_, o.raw_, kInPlace);
            kind_ = o.kind_;
            o.kind_ = kNull;
        }
        return *this;
    }
    ~Value() { release(); }

    bool isNull() const { return kind_ == kNull; }
    bool isInteger() const { return kind_ == kInteger; }
    bool isFloat() const { return kind_ == kFloat; }
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isText() const { return kind_ == kHeapText || kind_ > kShortText; }
    bool isDateTime() const { return kind_ == kDateTime; }
    bool isBlob() const { return kind_ == kBlob; }

    // Sets a text, reusing the held text's buffer (bulk reads fill one row over and over);
    // an empty text is Null.
    void setText(const char *data, std::size_t size);

    // The natural type of the held value (Unknown for Null).
    DataType type() const;

    // Conversions as the ERP's clients do them; they throw db::Error when the value cannot
    // be converted ("'abc' is not a valid floating point value").
    std::int64_t toInteger() const;
    double toFloat() const;
    DateTime toDateTime() const;
    // Numbers in the general number-to-text rule (no grouping, no trailing zeros, comma
    // decimal); dates "dd/mm/yyyy", followed by " hh:nn:ss" unless midnight; Null is "".
    std::string toString() const;
    const Blob &blob() const;

    // Same type and same value; a text is equal to a text of the same bytes.
    friend bool operator==(const Value &a, const Value &b);

private:
    // kind_: what the value holds; a short text is kShortText plus its length.
    enum : std::uint8_t { kNull, kInteger, kFloat, kDateTime, kHeapText, kBlob, kShortText };
    static constexpr std::size_t kInPlace = 15;
    // A long text on the heap: its size and capacity, then its bytes.
    struct HeapText {
        std::uint32_t size, capacity;
        char *data() { return reinterpret_cast<char *>(this + 1); }
    };

    template <class T> T get() const {
        T t;
        std::memcpy(&t, raw_, sizeof t);
        return t;
    }
    template <class T> void put(T t) { std::memcpy(raw_, &t, sizeof t); }
    void setInteger(std::int64_t v) {
        put(v);
        kind_ = kInteger;
    }
    // The held text (empty unless a text).
    std::string_view text() const {
        if (kind_ > kShortText)
            return {raw_, static_cast<std::size_t>(kind_ - kShortText)};
        if (kind_ == kHeapText) {
            auto *h = get<HeapText *>();
            return {h->data(), h->size};
        }
        return {};
    }
    void copyFrom(const Value &o);
    void release() noexcept {
        if (kind_ == kHeapText || kind_ == kBlob)
            releaseHeap();
        kind_ = kNull;
    }
    void releaseHeap() noexcept;

    // The number, the date, the heap pointer or the short text's bytes.
    alignas(8) char raw_[kInPlace] = {};
    std::uint8_t kind_ = kNull;
};
static_assert(sizeof(Value) == 16);

} // namespace db
