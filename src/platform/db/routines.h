#pragma once

#include "connection.h"
#include "value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// One argument of a procedure call: by name (p_x => :a) or by position.
struct CallArg {
    std::string name; // upper case; empty when positional
    Value value;
    std::string bind; // the bind variable it came from (":a" without colon), empty for literals
};

class ProcedureCall {
public:
    ProcedureCall(Connection &c, std::vector<CallArg> args) : conn_(c), args_(std::move(args)) {}

    Connection &connection() { return conn_; }
    const std::vector<CallArg> &args() const { return args_; }
    // The argument of that name (without regard to case), else the positional one at `position`.
    // Throws db::Error when neither is given.
    const Value &arg(std::string_view name, int position = -1) const;
    std::optional<Value> optionalArg(std::string_view name, int position = -1) const;
    // Writes an OUT argument back to the bind variable it was given as.
    void setOut(std::string_view name, const Value &v);
    const std::map<std::string, Value> &outs() const { return outs_; }

private:
    Connection &conn_;
    std::vector<CallArg> args_;
    std::map<std::string, Value> outs_; // bind name (upper) -> value
};

using Procedure = std::function<void(ProcedureCall &)>;
// A scalar function callable from SQL; `args` in call order.
using Function = std::function<Value(Connection &, const std::vector<Value> &args)>;

// Stored procedures and functions of the database, registered in C++ by the database stand-in.
// Names are "SCHEMA.PACKAGE.MEMBER" or "SCHEMA.MEMBER", matched without regard to case.
// The registry is process-wide: every connection opened after a registration sees it.
class Routines {
public:
    static Routines &instance();

    void addProcedure(const std::string &name, Procedure p);
    // argc -1: any number of arguments.
    void addFunction(const std::string &name, int argc, Function f);

    const Procedure *procedure(std::string_view name) const;
    struct FunctionEntry {
        std::string name; // upper case, dotted
        int argc;
        Function fn;
    };
    const std::vector<FunctionEntry> &functions() const { return functions_; }
    const FunctionEntry *function(std::string_view name) const;
    // Changes with every registration, so connections can tell they must register again.
    unsigned generation() const { return generation_; }

private:
    std::map<std::string, Procedure> procedures_;
    std::vector<FunctionEntry> functions_;
    unsigned generation_ = 0;
};

} // namespace db
