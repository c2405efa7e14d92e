#pragma once

// What SQLite makes of the statements run on the stand-in: the recorded texts of a connection
// and the whole-table reads of the document tables in their plans.
#include "db/connection.h"

#include <memory>
#include <string>
#include <vector>

namespace erpdb {

// The plan SQLite chose for a statement in its own dialect, one line per step ("SCAN x",
// "SEARCH x USING INDEX ...").
std::vector<std::string> nativePlan(db::Connection &conn, const std::string &nativeSql);
// A statement in the Oracle dialect as the connection hands it to SQLite.
std::string nativeText(db::Connection &conn, const std::string &oracleSql);

// The plan lines of `nativeSql` that read a whole document or item table (the headers, the
// three item tables), whatever alias the statement or a view gave them.
std::vector<std::string> documentScans(db::Connection &conn, const std::string &nativeSql);
// The same for the tables named (their names in the Oracle dialect, "KORVA_FIS.APURACAO_ICMS").
std::vector<std::string> tableScans(db::Connection &conn, const std::string &nativeSql,
                                    const std::vector<std::string> &tables);

// The plan lines of `nativeSql` that read the whole history of a company in a document or item
// table or in one of `others`: whole-table reads, and index searches bound by the company
// alone.
std::vector<std::string> historyReads(db::Connection &conn, const std::string &nativeSql,
                                      const std::vector<std::string> &others = {});

// Records the native text of every statement run on a connection while it lives (statements
// run by triggers and by stored routines included), each text once, in first-run order.
class StatementRecorder {
public:
    explicit StatementRecorder(db::Connection &conn);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder &) = delete;
    StatementRecorder &operator=(const StatementRecorder &) = delete;
    const std::vector<std::string> &statements() const;

    struct State;

private:
    db::Connection &conn_;
    std::unique_ptr<State> state_;
};

} // namespace erpdb
