#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace ui {

enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

// 1, 2 or 3; anything else is Portuguese.
Language languageFromNumber(long long n);

class Translator;

// The active language of the module; switching it updates every registered translator and
// calls every listener.
class LanguageDispatcher {
public:
    static LanguageDispatcher &global();

    Language language() const { return language_; }
    void setLanguage(Language l);

    void add(Translator *t);
    void remove(Translator *t);
    int addListener(std::function<void(Language)> listener);
    void removeListener(int id);

private:
    Language language_ = Language::Portuguese;
    std::vector<Translator *> translators_;
    std::vector<std::pair<int, std::function<void(Language)>>> listeners_;
    int nextId_ = 0;
};

// Texts in three languages: captions and hints per control name, and texts per id. An empty
// Spanish or English text means that language has none and the Portuguese one stays.
class Translator {
public:
    explicit Translator(LanguageDispatcher &dispatcher = LanguageDispatcher::global());
    ~Translator();
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    void setCaption(const std::string &control, std::string pt, std::string es = {},
                    std::string en = {});
    void setHint(const std::string &control, std::string pt, std::string es = {},
                 std::string en = {});
    void setText(const std::string &id, std::string pt, std::string es = {}, std::string en = {});

    Language language() const { return dispatcher_->language(); }
    // In the active language; "" for an unknown id.
    std::string text(std::string_view id) const;
    std::string text(std::string_view id, Language l) const;
    std::string caption(std::string_view control, Language l) const;
    std::string hint(std::string_view control, Language l) const;

    // The controls of `root` (a form) whose names have texts get them now and at every switch
    // of the language. Controls of forms `root` owns are left alone.
    void attach(QObject *root);
    void apply();

private:
    struct Texts {
        std::string pt, es, en;
        const std::string &in(Language l) const;
    };
    LanguageDispatcher *dispatcher_;
    QObject *root_ = nullptr;
    std::map<std::string, Texts, std::less<>> captions_, hints_, texts_;
};

} // namespace ui
