#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// The SQL of a statement, held as lines; every change tells the owner.
class SqlText {
public:
    SqlText() = default;
    explicit SqlText(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
    SqlText(const SqlText &) = delete;
    SqlText &operator=(const SqlText &) = delete;

    int count() const { return static_cast<int>(lines_.size()); }
    const std::string &operator[](int i) const { return lines_.at(static_cast<size_t>(i)); }
    const std::vector<std::string> &lines() const { return lines_; }

    void add(std::string line);
    void insert(int index, std::string line);
    void set(int index, std::string line);
    void remove(int index);
    void clear();
    // Lines joined with "\n".
    std::string text() const;
    // Replaces everything; the text is split at line ends.
    void setText(std::string_view text);
    void assign(const std::vector<std::string> &lines);
    // Index of the first line equal to `line`, or -1.
    int indexOf(std::string_view line) const;
    // Index of the first line containing `part` at or after `from`, or -1.
    int find(std::string_view part, int from = 0) const;
    // Index of the last line containing `part`, or -1.
    int findLast(std::string_view part) const;

private:
    void changed();
    std::vector<std::string> lines_;
    std::function<void()> onChange_;
};

} // namespace db
