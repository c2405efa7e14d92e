#include "sqltext.h"

namespace db {

void SqlText::changed() {
    if (onChange_)
        onChange_();
}

void SqlText::add(std::string line) {
    lines_.push_back(std::move(line));
    changed();
}

void SqlText::insert(int index, std::string line) {
    if (index < 0 || index > count())
        index = count();
    lines_.insert(lines_.begin() + index, std::move(line));
    changed();
}

void SqlText::set(int index, std::string line) {
    lines_.at(static_cast<size_t>(index)) = std::move(line);
    changed();
}

void SqlText::remove(int index) {
    if (index < 0 || index >= count())
        return;
    lines_.erase(lines_.begin() + index);
    changed();
}

void SqlText::clear() {
    lines_.clear();
    changed();
}

std::string SqlText::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            out += '\n';
        out += lines_[i];
    }
    return out;
}

void SqlText::setText(std::string_view text) {
    lines_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (end == text.size() && line.empty() && start == text.size() && start != 0)
            break;
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    if (text.empty())
        lines_.clear();
    changed();
}

void SqlText::assign(const std::vector<std::string> &lines) {
    lines_ = lines;
    changed();
}

int SqlText::indexOf(std::string_view line) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i] == line)
            return static_cast<int>(i);
    return -1;
}

int SqlText::find(std::string_view part, int from) const {
    for (int i = from < 0 ? 0 : from; i < count(); ++i)
        if (lines_[static_cast<size_t>(i)].find(part) != std::string::npos)
            return i;
    return -1;
}

int SqlText::findLast(std::string_view part) const {
    for (int i = count() - 1; i >= 0; --i)
        if (lines_[static_cast<size_t>(i)].find(part) != std::string::npos)
            return i;
    return -1;
}

} // namespace db
