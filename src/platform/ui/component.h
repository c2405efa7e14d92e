#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ui {

// Non-visual components a form owns under a name (queries, data sources, update objects,
// translators). They are destroyed in reverse order of adding, after the form's widgets, so a
// data source added after its query goes first and every control bound to it is gone by then.
class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry &) = delete;
    ComponentRegistry &operator=(const ComponentRegistry &) = delete;
    ~ComponentRegistry() { clear(); }

    // Constructs a T owned under `name`; a name may be used once.
    template <class T, class... Args> T &add(std::string name, Args &&...args) {
        return adopt(std::move(name), std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <class T> T &adopt(std::string name, std::unique_ptr<T> object) {
        if (contains(name))
            throw std::logic_error("A component named " + name + " already exists");
        T &ref = *object;
        items_.push_back(std::make_unique<Holder<T>>(std::move(name), std::move(object)));
        return ref;
    }

    // The component of that name when it is exactly a T; nullptr otherwise.
    template <class T> T *find(std::string_view name) const {
        for (const auto &h : items_)
            if (h->name == name && h->type() == typeid(T))
                return static_cast<T *>(h->get());
        return nullptr;
    }
    bool contains(std::string_view name) const {
        for (const auto &h : items_)
            if (h->name == name)
                return true;
        return false;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto &h : items_)
            out.push_back(h->name);
        return out;
    }
    void clear() {
        while (!items_.empty())
            items_.pop_back();
    }

private:
    struct HolderBase {
        explicit HolderBase(std::string n) : name(std::move(n)) {}
        virtual ~HolderBase() = default;
        virtual const std::type_info &type() const = 0;
        virtual void *get() = 0;
        std::string name;
    };
    template <class T> struct Holder : HolderBase {
        Holder(std::string n, std::unique_ptr<T> o)
            : HolderBase(std::move(n)), object(std::move(o)) {}
        const std::type_info &type() const override { return typeid(T); }
        void *get() override { return object.get(); }
        std::unique_ptr<T> object;
    };
    std::vector<std::unique_ptr<HolderBase>> items_;
};

} // namespace ui
