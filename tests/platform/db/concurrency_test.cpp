// Several connections and processes on one database file: no value handed out twice, no
// commit reported that did not happen, readers never waiting for a writer.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/backend.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using db::Connection;
using db::Value;

std::unique_ptr<Connection> open(const std::string &path, int busyMs, bool create = false) {
    std::map<std::string, std::string> p{{"SERVER NAME", path},
                                         {"BUSY TIMEOUT", std::to_string(busyMs)}};
    if (create)
        p["CREATE"] = "1";
    return db::defaultBackend().open(p);
}

long long scalar(Connection &c, const std::string &sql) {
    auto cur = c.query(sql, {});
    return cur->next() ? cur->value(0).toInteger() : -1;
}

// A raw SQLite connection holding a lock of the kind its statements take.
class Holder {
public:
    Holder(const std::string &path, const char *sql) {
        sqlite3_open(path.c_str(), &db_);
        exec(sql);
    }
    ~Holder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    void exec(const char *sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), 0) << sql;
    }

private:
    sqlite3 *db_ = nullptr;
};

// Runs `body` in a child process; what it writes to the returned pipe end comes back as text.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

template <class F> Child spawn(F &&body) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        int code = 0;
        try {
            report = body();
        } catch (const std::exception &e) {
            report = std::string("exception ") + e.what();
            code = 1;
        }
        size_t done = 0;
        while (done < report.size()) {
            const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

std::string collect(const Child &c) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(c.out, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
}

class ConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korva_concurrency_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "erp.db").string();
        auto c = open(path, 1000, true);
        c->execute("CREATE SEQUENCE KORVA_FIS.SQ_TESTE START WITH 1", {});
        c->executeNative("CREATE TABLE \"KORVA_FIS.LANCAMENTO\" (ID NUMBER(10), ESCRITOR "
                         "NUMBER(2), VALOR NUMBER(15,2))");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
};

TEST_F(ConcurrencyTest, TwoProcessesTakingSequenceValuesUnderAHeldReadGetEachValueOnce) {
    // A third process keeps a read transaction open the whole time.
    Holder reader(path, "BEGIN; SELECT COUNT(*) FROM \"KORVA_FIS.LANCAMENTO\";");
    auto taker = [this] {
        auto c = open(path, 2000);
        std::ostringstream out;
        for (int i = 0; i < 1000; ++i) {
            try {
                out << scalar(*c, "SELECT korva_fis.sq_teste.nextval FROM dual") << "\n";
            } catch (const db::Error &e) {
                out << "E " << e.what() << "\n";
            }
        }
        return out.str();
    };
    const Child a = spawn(taker), b = spawn(taker);
    std::set<long long> seen;
    int values = 0, errors = 0;
    for (const Child &c : {a, b}) {
        std::istringstream in(collect(c));
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with("E")) {
                EXPECT_EQ(line, "E database is locked");
                ++errors;
                continue;
            }
            ++values;
            EXPECT_TRUE(seen.insert(std::stoll(line)).second) << "value twice: " << line;
        }
    }
    EXPECT_EQ(values + errors, 2000);
    EXPECT_GT(values, 1900) << "the held read transaction stopped the writers";
    auto c = open(path, 1000);
    // Every value handed out was reserved for good.
    EXPECT_GE(scalar(*c, "SELECT LAST_VALUE FROM \"ORA$SEQUENCES\""), *seen.rbegin());
}

// A database left in rollback-journal mode, as a file another process holds at open stays:
// there a reader's lock can make COMMIT fail.
class RollbackJournalTest : public ConcurrencyTest {
protected:
    void SetUp() override {
        ConcurrencyTest::SetUp();
        Holder(path, "PRAGMA journal_mode=DELETE");
        reader = std::make_unique<Holder>(path, "BEGIN; SELECT COUNT(*) FROM DUAL;");
        conn = open(path, 100);
        other = open(path, 100);
    }
    void TearDown() override {
        conn.reset();
        other.reset();
        reader.reset();
        ConcurrencyTest::TearDown();
    }
    void insert(int id) {
        conn->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (:id, 1, 1)",
                      {{"id", Value(id), db::DataType::Integer}});
    }
    long long rows(Connection &c) { return scalar(c, "SELECT COUNT(*) FROM korva_fis.lancamento"); }

    std::unique_ptr<Holder> reader;
    std::unique_ptr<Connection> conn, other;
};

TEST_F(RollbackJournalTest, AFailedCommitRollsBackAndLeavesNoTransactionOpen) {
    conn->begin();
    insert(1);
    insert(2);
    EXPECT_THROW(conn->commit(), db::TransactionRolledBack);
    EXPECT_FALSE(conn->inTransaction());
    reader.reset();
    EXPECT_EQ(rows(*other), 0);
    // The connection works on in autocommit: what it reports committed is there for others.
    insert(3);
    EXPECT_EQ(rows(*other), 1);
}

TEST_F(RollbackJournalTest, ABlockWhoseCommitFailsRaisesPastItsHandler) {
    reader.reset();
    insert(1); // committed before the lock: must survive
    reader = std::make_unique<Holder>(path, "BEGIN; SELECT COUNT(*) FROM DUAL;");
    const char *block = "begin begin insert into korva_fis.lancamento (id, escritor, valor) "
                        "values (2, 1, 1); commit; exception when others then null; end; end;";
    EXPECT_THROW(conn->execute(block, {}), db::TransactionRolledBack);
    reader.reset();
    EXPECT_EQ(rows(*other), 1);
    // Nothing is left open: the next statement commits by itself and others see it.
    insert(3);
    EXPECT_EQ(rows(*other), 2);
}

TEST_F(RollbackJournalTest, ABlockOutsideATransactionThatCannotCommitLosesNothingReported) {
    const char *block = "begin insert into korva_fis.lancamento (id, escritor, valor) values "
                        "(1, 1, 1); end;";
    EXPECT_THROW(conn->execute(block, {}), db::Error);
    reader.reset();
    EXPECT_EQ(rows(*other), 0);
    conn->execute(block, {});
    EXPECT_EQ(rows(*other), 1);
}

TEST_F(RollbackJournalTest, CachedUpdatesThatCannotCommitKeepTheCacheAndNoTransaction) {
    auto &session = db::Session::defaultSession();
    const db::Handle h = session.openHandle({"SERVER NAME=" + path, "BUSY TIMEOUT=100"});
    db::Database database;
    database.setDatabaseName("Cached");
    database.setHandle(h);
    db::UpdateSql update;
    update.insertSql().add("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES "
                           "(:ID, :ESCRITOR, :VALOR)");
    db::Query q("Cached");
    q.sql().add("SELECT id, escritor, valor FROM korva_fis.lancamento");
    q.setCachedUpdates(true);
    q.setUpdateObject(&update);
    q.open();
    q.insert();
    q.fieldByName("ID").setValue(Value(7));
    q.fieldByName("ESCRITOR").setValue(Value(1));
    q.fieldByName("VALOR").setValue(Value(2.5));
    q.post();
    EXPECT_THROW(q.applyUpdates(), db::Error);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_FALSE(session.connection(h).inTransaction());
    reader.reset();
    EXPECT_EQ(rows(*other), 0);
    q.applyUpdates();
    EXPECT_EQ(rows(*other), 1);
    q.close();
    database.setHandle(0);
    session.closeHandle(h);
}

TEST_F(ConcurrencyTest, AReaderOpensAndReadsWhileAWriterHoldsItsTransaction) {
    auto writer = open(path, 1000);
    writer->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (1, 1, 10)", {});
    writer->begin();
    writer->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (2, 1, 20)", {});
    // No wait at all: any lock conflict would fail at once.
    auto reader = open(path, 0);
    EXPECT_EQ(scalar(*reader, "SELECT SUM(valor) FROM korva_fis.lancamento"), 10);
    writer->commit();
    EXPECT_EQ(scalar(*reader, "SELECT SUM(valor) FROM korva_fis.lancamento"), 30);
}

TEST_F(ConcurrencyTest, ASecondWriterWaitsThenFailsWithTheBusyError) {
    auto first = open(path, 1000), second = open(path, 50);
    first->begin();
    first->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (1, 1, 10)", {});
    try {
        second->begin();
        FAIL() << "the second transaction started";
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(second->inTransaction());
    EXPECT_THROW(scalar(*second, "SELECT korva_fis.sq_teste.nextval FROM dual"), db::Error);
    first->commit();
    EXPECT_EQ(scalar(*second, "SELECT korva_fis.sq_teste.nextval FROM dual"), 1);
}

// Four processes write and read for a while; at the end the table holds exactly what each
// writer was told it committed.
TEST_F(ConcurrencyTest, StressedWritersLeaveExactlyWhatTheyReportedCommitted) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::seconds(3);
    auto writer = [&](int who) {
        return [&, who] {
            auto c = open(path, 200);
            long long count = 0, cents = 0, failures = 0;
            for (int i = 1; Clock::now() < until; ++i) {
                const long long amount = who * 1000 + i % 997 + 1; // cents, distinct per writer
                try {
                    c->begin();
                    c->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES "
                               "(korva_fis.sq_teste.nextval, :w, :v)",
                               {{"w", Value(who), db::DataType::Integer},
                                {"v", Value(amount / 100.0), db::DataType::Float}});
                    if (i % 3 == 0) {
                        c->rollback();
                        continue;
                    }
                    c->commit();
                    ++count;
                    cents += amount;
                } catch (const db::Error &) {
                    ++failures;
                    if (c->inTransaction())
                        c->rollback();
                }
            }
            return std::to_string(count) + " " + std::to_string(cents) + " " +
                   std::to_string(failures);
        };
    };
    auto reader = [&] {
        auto c = open(path, 200);
        long long reads = 0;
        while (Clock::now() < until) {
            auto cur =
                c->query("SELECT COUNT(*), COUNT(DISTINCT id) FROM korva_fis.lancamento", {});
            cur->next();
            if (cur->value(0).toInteger() != cur->value(1).toInteger())
                return std::string("duplicate key");
            ++reads;
        }
        return std::to_string(reads);
    };
    std::vector<Child> writers{spawn(writer(1)), spawn(writer(2)), spawn(writer(3))};
    const Child readerChild = spawn(reader);
    long long count = 0, cents = 0;
    for (const Child &w : writers) {
        std::istringstream in(collect(w));
        long long n = 0, s = 0, f = 0;
        in >> n >> s >> f;
        EXPECT_GT(n, 0);
        count += n;
        cents += s;
    }
    EXPECT_NE(collect(readerChild), "duplicate key");
    auto c = open(path, 1000);
    EXPECT_EQ(scalar(*c, "SELECT COUNT(*) FROM korva_fis.lancamento"), count);
    EXPECT_EQ(scalar(*c, "SELECT SUM(valor) * 100 FROM korva_fis.lancamento"), cents);
    EXPECT_EQ(scalar(*c, "SELECT COUNT(DISTINCT id) FROM korva_fis.lancamento"), count);
}

// A process that takes the write lock the moment the connection's commit has ended, and holds
// it well past the connection's busy wait (100 ms).
class LockTakerAfterCommit {
public:
    // Forked before this process opens the file: a child must not inherit open connections.
    explicit LockTakerAfterCommit(const std::string &path) {
        if (pipe(ask_) != 0 || pipe(told_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ask_[1]);
            close(told_[0]);
            char c;
            while (read(ask_[0], &c, 1) == 1) {
                sqlite3 *db = nullptr;
                sqlite3_open(path.c_str(), &db);
                sqlite3_busy_timeout(db, 5000);
                const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                (void)!write(told_[1], rc == SQLITE_OK ? "1" : "0", 1);
                usleep(800 * 1000);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            }
            _exit(0);
        }
        close(ask_[0]);
        close(told_[1]);
    }
    // SQLite calls the hook once a commit to the log is complete and its lock released.
    void watch(Connection &conn) {
        auto &c = dynamic_cast<db::sqlite::SqliteConnection &>(conn);
        sqlite3_wal_hook(
            c.handle(),
            [](void *self, sqlite3 *, const char *, int) {
                auto *t = static_cast<LockTakerAfterCommit *>(self);
                (void)!write(t->ask_[1], "t", 1);
                char held = '0';
                (void)!read(t->told_[0], &held, 1);
                t->taken_ += held == '1';
                return SQLITE_OK;
            },
            this);
    }
    ~LockTakerAfterCommit() {
        close(ask_[1]);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(told_[0]);
    }
    int taken() const { return taken_; }

private:
    int ask_[2] = {-1, -1}, told_[2] = {-1, -1};
    pid_t pid_ = -1;
    int taken_ = 0;
};

TEST_F(ConcurrencyTest, ABlockEndingInCommitSucceedsWhileAnotherProcessTakesTheLockAfterIt) {
    LockTakerAfterCommit taker(path);
    auto conn = open(path, 100);
    taker.watch(*conn);
    conn->execute("begin insert into korva_fis.lancamento (id, escritor, valor) values (1, 1, 10); "
                  "commit; end;",
                  {});
    EXPECT_EQ(taker.taken(), 1);
    EXPECT_FALSE(conn->inTransaction());
    auto other = open(path, 1000);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.lancamento WHERE id = 1"), 1);
}

TEST_F(ConcurrencyTest, AStatementAfterTheBlocksCommitThatCannotLockSaysTheCommitStands) {
    LockTakerAfterCommit taker(path);
    auto conn = open(path, 100);
    taker.watch(*conn);
    try {
        conn->execute("begin insert into korva_fis.lancamento (id, escritor, valor) values "
                      "(1, 1, 10); commit; insert into korva_fis.lancamento (id, escritor, valor) "
                      "values (2, 1, 20); end;",
                      {});
        FAIL() << "the second insert took the lock";
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(),
                     "database is locked (the work before the block's COMMIT was committed)");
    }
    EXPECT_FALSE(conn->inTransaction());
    auto other = open(path, 1000);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.lancamento WHERE id = 1"), 1);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.lancamento WHERE id = 2"), 0);
}

// A child process whose files may not grow past a limit: its writes beyond fail.
std::string withFullDisk(const std::string &path,
                         const std::function<std::string(Connection &)> &f) {
    return collect(spawn([&] {
        auto c = open(path, 1000);
        c->executeNative("PRAGMA cache_size = 10"); // pages spill to the log mid-transaction
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = static_cast<rlim_t>(fs::file_size(path)) + 64 * 1024;
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        return f(*c);
    }));
}

// A table of large rows to write and 400 numbers to write them from.
void makeLargeRowTables(const std::string &path) {
    open(path, 1000)
        ->executeNative(
            "CREATE TABLE \"KORVA_FIS.TEXTO\" (ID NUMBER(10), TEXTO VARCHAR2(4000));"
            "CREATE TABLE \"KORVA_FIS.NUMERO\" (N NUMBER(10));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO \"KORVA_FIS.NUMERO\" SELECT i FROM n;");
}

TEST_F(ConcurrencyTest, ATransactionTheDiskEndsRaisesUntilRolledBackAndSavesNothing) {
    makeLargeRowTables(path);
    const std::string report = withFullDisk(path, [](Connection &c) {
        std::ostringstream out;
        c.begin();
        c.execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (1, 1, 10)", {});
        try {
            for (int i = 0; i < 400; ++i)
                c.execute("INSERT INTO korva_fis.texto (id, texto) VALUES (:i, RPAD('x', 4000, "
                          "'x'))",
                          {{"i", Value(i), db::DataType::Integer}});
            out << "all written\n";
        } catch (const db::TransactionRolledBack &e) {
            out << "ended: " << e.what() << "\n";
        }
        out << "open " << c.inTransaction() << "\n";
        try {
            c.execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (2, 1, 20)",
                      {});
            out << "A2 written\n";
        } catch (const db::TransactionRolledBack &) {
            out << "A2 refused\n";
        }
        try {
            c.commit();
            out << "commit OK\n";
        } catch (const db::TransactionRolledBack &) {
            out << "commit refused\n";
        }
        c.rollback();
        out << "open " << c.inTransaction() << "\n";
        return out.str();
    });
    // Past the file-size limit a write fails as an I/O error does.
    EXPECT_EQ(report, "ended: disk I/O error (the transaction was rolled back)\n"
                      "open 1\nA2 refused\ncommit refused\nopen 0\n");
    auto other = open(path, 1000);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.lancamento"), 0);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.texto"), 0);
}

TEST_F(ConcurrencyTest, ABlockHandlerDoesNotHideTheDiskError) {
    makeLargeRowTables(path);
    const std::string report = withFullDisk(path, [](Connection &c) {
        try {
            c.execute("begin insert into korva_fis.lancamento (id, escritor, valor) values (1, 1, "
                      "10); begin insert into korva_fis.texto (id, texto) select n, rpad('x', "
                      "4000, 'x') from korva_fis.numero; exception when others then null; end; "
                      "end;",
                      {});
            return std::string("block OK");
        } catch (const db::Error &e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(report, "disk I/O error (the transaction was rolled back)");
    auto other = open(path, 1000);
    EXPECT_EQ(scalar(*other, "SELECT COUNT(*) FROM korva_fis.lancamento"), 0);
}

TEST_F(ConcurrencyTest, AFileOnReadOnlyMediaOpensForReading) {
    {
        auto c = open(path, 1000);
        c->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (1, 1, 10)", {});
    }
    const fs::path midia = dir / "midia";
    fs::create_directories(midia);
    if (::mount("tmpfs", midia.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no permission to mount a file system here";
    struct Desmonta {
        std::string ponto;
        ~Desmonta() { ::umount2(ponto.c_str(), MNT_DETACH); }
    } desmonta{midia.string()};
    fs::copy_file(path, midia / "erp.db"); // in WAL mode, without its -shm beside it
    ASSERT_EQ(::mount(nullptr, midia.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    auto c = open((midia / "erp.db").string(), 1000);
    EXPECT_EQ(scalar(*c, "SELECT SUM(valor) FROM korva_fis.lancamento"), 10);
    try {
        c->execute("INSERT INTO korva_fis.lancamento (id, escritor, valor) VALUES (2, 1, 20)", {});
        ADD_FAILURE() << "wrote to read-only media";
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("readonly database"), std::string::npos) << e.what();
    }
}

} // namespace
