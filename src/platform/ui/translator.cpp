#include "ui/translator.h"

#include "ui/controls.h"

#include <QObject>
#include <QWidget>

#include <algorithm>

namespace ui {

Language languageFromNumber(long long n) {
    switch (n) {
    case 2:
        return Language::Spanish;
    case 3:
        return Language::English;
    default:
        return Language::Portuguese;
    }
}

LanguageDispatcher &LanguageDispatcher::global() {
    static LanguageDispatcher d;
    return d;
}

void LanguageDispatcher::setLanguage(Language l) {
    language_ = l;
    auto translators = translators_;
    for (Translator *t : translators)
        if (std::find(translators_.begin(), translators_.end(), t) != translators_.end())
            t->apply();
    auto listeners = listeners_;
    for (auto &[id, f] : listeners)
        f(l);
}

void LanguageDispatcher::add(Translator *t) {
    if (std::find(translators_.begin(), translators_.end(), t) == translators_.end())
        translators_.push_back(t);
}

void LanguageDispatcher::remove(Translator *t) {
    translators_.erase(std::remove(translators_.begin(), translators_.end(), t),
                       translators_.end());
}

int LanguageDispatcher::addListener(std::function<void(Language)> listener) {
    listeners_.emplace_back(++nextId_, std::move(listener));
    return nextId_;
}

void LanguageDispatcher::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto &p) { return p.first == id; }),
                     listeners_.end());
}

const std::string &Translator::Texts::in(Language l) const {
    if (l == Language::Spanish && !es.empty())
        return es;
    if (l == Language::English && !en.empty())
        return en;
    return pt;
}

Translator::Translator(LanguageDispatcher &dispatcher) : dispatcher_(&dispatcher) {
    dispatcher_->add(this);
}

Translator::~Translator() {
    dispatcher_->remove(this);
}

void Translator::setCaption(const std::string &control, std::string pt, std::string es,
                            std::string en) {
    captions_[control] = {std::move(pt), std::move(es), std::move(en)};
}

void Translator::setHint(const std::string &control, std::string pt, std::string es,
                         std::string en) {
    hints_[control] = {std::move(pt), std::move(es), std::move(en)};
}

void Translator::setText(const std::string &id, std::string pt, std::string es, std::string en) {
    texts_[id] = {std::move(pt), std::move(es), std::move(en)};
}

std::string Translator::text(std::string_view id) const {
    return text(id, language());
}

std::string Translator::text(std::string_view id, Language l) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? std::string() : it->second.in(l);
}

std::string Translator::caption(std::string_view control, Language l) const {
    auto it = captions_.find(control);
    return it == captions_.end() ? std::string() : it->second.in(l);
}

std::string Translator::hint(std::string_view control, Language l) const {
    auto it = hints_.find(control);
    return it == hints_.end() ? std::string() : it->second.in(l);
}

void Translator::attach(QObject *root) {
    root_ = root;
    apply();
}

void Translator::apply() {
    if (!root_)
        return;
    const Language l = language();
    // Every object of the form with a text, not entering the forms it owns.
    std::function<void(QObject *)> walk = [&](QObject *parent) {
        for (QObject *child : parent->children()) {
            if (qobject_cast<Form *>(child))
                continue;
            const std::string name = child->objectName().toStdString();
            if (!name.empty()) {
                if (auto c = captions_.find(name); c != captions_.end())
                    setCaptionOf(child, c->second.in(l));
                if (auto h = hints_.find(name); h != hints_.end())
                    setHintOf(child, h->second.in(l));
            }
            walk(child);
        }
    };
    walk(root_);
}

} // namespace ui
