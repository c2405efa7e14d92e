#include "ui/gridtexts.h"

#include "db/param.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <map>

namespace ui {

namespace {

using TextMap = std::map<std::string, std::string>;

// Keys are kept in upper case so the file may spell them as it likes.
std::string keyOf(std::string_view section, std::string_view key) {
    return db::upper(std::string(section) + "." + std::string(key));
}

const TextMap &builtIn() {
    static const TextMap texts = {
        {keyOf("Grid", "NoDataToDisplay"), "<No data to display>"},
        {keyOf("Grid", "SortAscending"), "Sort Ascending"},
        {keyOf("Grid", "SortDescending"), "Sort Descending"},
        {keyOf("Grid", "ClearSorting"), "Clear Sorting"},
    };
    return texts;
}

TextMap &loaded() {
    static TextMap texts;
    return texts;
}

QString decode(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

bool loadGridTexts(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = decode(file.readAll());
    TextMap texts;
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const auto eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        texts[keyOf(section.toStdString(), line.left(eq).trimmed().toStdString())] =
            line.mid(eq + 1).trimmed().toStdString();
    }
    loaded() = std::move(texts);
    return true;
}

void resetGridTexts() {
    loaded().clear();
}

std::string gridText(std::string_view key) {
    const std::string k = db::upper(key);
    if (auto it = loaded().find(k); it != loaded().end())
        return it->second;
    if (auto it = builtIn().find(k); it != builtIn().end())
        return it->second;
    return {};
}

} // namespace ui
