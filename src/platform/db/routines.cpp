#include "routines.h"

#include "error.h"
#include "param.h"

namespace db {

namespace {

// Registry keys: upper case, quotes dropped, so "korva.Pkg" and "KORVA"."PKG" meet.
std::string key(std::string_view name) {
    std::string k;
    for (char c : name)
        if (c != '"')
            k += c;
    return upper(k);
}

Error missingArgument(std::string_view name) {
    return Error("PLS-00306: wrong number or types of arguments in call: no value for '" +
                 upper(name) + "'");
}

// Oracle puts positional arguments before named ones, so a position counts from the start.
const CallArg *argumentOf(const std::vector<CallArg> &args, std::string_view name, int position) {
    for (const auto &a : args)
        if (!a.name.empty() && sameName(a.name, name))
            return &a;
    if (position >= 0 && position < static_cast<int>(args.size()) &&
        args[static_cast<size_t>(position)].name.empty())
        return &args[static_cast<size_t>(position)];
    return nullptr;
}

} // namespace

std::optional<Value> ProcedureCall::optionalArg(std::string_view name, int position) const {
    if (const CallArg *a = argumentOf(args_, name, position))
        return a->value;
    return std::nullopt;
}

const Value &ProcedureCall::arg(std::string_view name, int position) const {
    if (const CallArg *a = argumentOf(args_, name, position))
        return a->value;
    throw missingArgument(name);
}

void ProcedureCall::setOut(std::string_view name, const Value &v) {
    for (const auto &a : args_) {
        if (a.name.empty() || !sameName(a.name, name))
            continue;
        if (a.bind.empty())
            throw Error("PLS-00363: expression '" + upper(name) +
                        "' cannot be used as an assignment target");
        outs_[upper(a.bind)] = v;
        return;
    }
    throw missingArgument(name);
}

Routines &Routines::instance() {
    static Routines routines;
    return routines;
}

void Routines::addProcedure(const std::string &name, Procedure p) {
    procedures_[key(name)] = std::move(p);
    ++generation_;
}

void Routines::addFunction(const std::string &name, int argc, Function f) {
    FunctionEntry entry{key(name), argc, std::move(f)};
    ++generation_;
    for (auto &existing : functions_) {
        // One name may be registered once per argument count, as SQL functions overload.
        if (existing.name == entry.name && existing.argc == entry.argc) {
            existing = std::move(entry);
            return;
        }
    }
    functions_.push_back(std::move(entry));
}

const Procedure *Routines::procedure(std::string_view name) const {
    auto it = procedures_.find(key(name));
    return it == procedures_.end() ? nullptr : &it->second;
}

const Routines::FunctionEntry *Routines::function(std::string_view name) const {
    const std::string k = key(name);
    for (const auto &f : functions_)
        if (f.name == k)
            return &f;
    return nullptr;
}

} // namespace db
