#include "ui/gridtexts.h"

#include "db/param.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <vector>

namespace ui {

namespace {

// Ids are kept in upper case so the file may spell them as it likes.
using TextMap = std::map<std::string, std::string>;

const TextMap &builtIn() {
    static const TextMap texts = {
        {"NODATATODISPLAY", "<Não há dados para exibir>"},
        {"SORTASCENDING", "Classificar em ordem crescente"},
        {"SORTDESCENDING", "Classificar em ordem decrescente"},
        {"CLEARSORTING", "Remover classificação"},
    };
    return texts;
}

struct Loaded {
    std::string language;
    TextMap texts;
};

Loaded &loaded() {
    static Loaded l;
    return l;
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
    std::vector<Loaded> languages;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages.push_back({line.mid(1, line.size() - 2).trimmed().toStdString(), {}});
            continue;
        }
        const auto eq = line.indexOf('=');
        if (eq <= 0 || languages.empty())
            continue;
        languages.back().texts[db::upper(line.left(eq).trimmed().toStdString())] =
            line.mid(eq + 1).trimmed().toStdString();
    }
    if (languages.empty()) {
        loaded() = {};
        return true;
    }
    loaded() = std::move(languages[languages.size() > 1 ? 1 : 0]);
    return true;
}

void resetGridTexts() {
    loaded() = {};
}

std::string gridText(std::string_view id) {
    const std::string k = db::upper(id);
    if (auto it = loaded().texts.find(k); it != loaded().texts.end())
        return it->second;
    if (auto it = builtIn().find(k); it != builtIn().end())
        return it->second;
    return {};
}

std::string gridTextsLanguage() {
    return loaded().language;
}

} // namespace ui
