// Reads 1,000,000 rows of a 10-column table, every field as text, through raw SQLite, the
// engine's forward-only mode and its snapshot mode; prints times, memory and ratios.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include "proc_status.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRows = 1'000'000;
const char *kSelect = "SELECT C1, C2, C3, C4, C5, C6, C7, C8, C9, C10 FROM BENCH";

// Private resident memory: the pages of the database file the engine maps to read it are the
// system's page cache, shared, and not counted.
long currentRssKb() {
    return statusKb("RssAnon:");
}

struct Run {
    double seconds = 0; // processor time: steadier than the wall clock on a shared machine
    long peakGrowthKb = 0;
    size_t bytes = 0;
};

template <class F> Run measure(F &&body) {
    long base = currentRssKb();
    Run r;
    const std::clock_t t0 = std::clock();
    body(r, base);
    r.seconds = static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    return r;
}

void sample(Run &r, long base, int row) {
    if (row % 10000 == 0)
        r.peakGrowthKb = std::max(r.peakGrowthKb, currentRssKb() - base);
}

void build(const std::string &path) {
    sqlite3 *db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE BENCH (C1 INTEGER, C2 NUMBER(15,2), C3 VARCHAR2(40), C4 DATE,"
                 " C5 NUMBER, C6 VARCHAR2(10), C7 NUMBER(15,4), C8 VARCHAR2(60), C9 INTEGER,"
                 " C10 VARCHAR2(2));"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
                 " INSERT INTO BENCH SELECT i, i * 1.25, 'PRODUTO ' || i, 45000 + i % 3000,"
                 " i % 97, 'UN', i / 7.0, 'DESCRICAO DO ITEM NUMERO ' || i, i % 13, 'MS' FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Stores kWrites rows through the engine into a table declared with Oracle's sizes, which
// holds every value to its column, and into the same table declared without them.
void writes() {
    constexpr int kWrites = 100'000;
    db::Database database;
    database.setDatabaseName("Writes");
    database.setParams({"SERVER NAME=:memory:"});
    database.open();
    db::Connection &c = database.connection();
    c.execute("CREATE TABLE TIPADA (ID NUMBER(10), VALOR NUMBER(15,2), ALIQ NUMBER(7,4), "
              "NOME VARCHAR2(60), UF VARCHAR2(2))",
              {});
    c.execute("CREATE TABLE LIVRE (ID NUMBER, VALOR NUMBER, ALIQ NUMBER, NOME VARCHAR2, UF "
              "VARCHAR2)",
              {});
    auto pass = [&](const char *table) {
        const std::string sql = std::string("INSERT INTO ") + table +
                                " (ID, VALOR, ALIQ, NOME, UF) VALUES (:ID, :VALOR, :ALIQ, :NOME, "
                                ":UF)";
        const std::clock_t t0 = std::clock();
        database.startTransaction();
        for (int i = 0; i < kWrites; ++i)
            c.execute(sql, {{"ID", i, db::DataType::Integer},
                            {"VALOR", i * 1.25, db::DataType::Float},
                            {"ALIQ", (i % 100) / 7.0, db::DataType::Float},
                            {"NOME", "PRODUTO " + std::to_string(i), db::DataType::Text},
                            {"UF", "MS", db::DataType::Text}});
        database.commit();
        c.execute(std::string("DELETE FROM ") + table, {});
        return static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    };
    pass("LIVRE"); // warm-up: both tables' pages are on the free list from here on
    pass("TIPADA");
    std::vector<double> typed, plain, ratios;
    for (int i = 0; i < 5; ++i) {
        plain.push_back(pass("LIVRE"));
        typed.push_back(pass("TIPADA"));
        ratios.push_back(typed.back() / plain.back());
    }
    std::printf("writes of %d rows, 5 interleaved passes: sized columns best %6.3f s cpu, "
                "unsized best %6.3f s cpu; median ratio %5.2fx (what holding values "
                "to their columns costs)\n",
                kWrites, *std::min_element(typed.begin(), typed.end()),
                *std::min_element(plain.begin(), plain.end()), median(ratios));
}

int main(int argc, char **argv) {
    if (argc > 1 && std::string(argv[1]) == "--writes") {
        writes();
        return 0;
    }
    auto path = (std::filesystem::temp_directory_path() / "korva_engine_bench.db").string();
    std::filesystem::remove(path);
    std::printf("building %d rows x 10 columns...\n", kRows);
    build(path);

    auto rawOnce = [&] {
        return measure([&](Run &r, long base) {
            sqlite3 *db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // Read as the engine reads: through a map of the file.
            sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
            int row = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < 10; ++c) {
                    const unsigned char *t = sqlite3_column_text(st, c);
                    std::string s = t ? reinterpret_cast<const char *>(t) : "";
                    r.bytes += s.size();
                }
                sample(r, base, ++row);
            }
            sqlite3_finalize(st);
            sqlite3_close(db);
        });
    };
    rawOnce(); // warm-up: the first pass over a new file pays for the page cache

    db::Database database;
    database.setDatabaseName("Bench");
    database.setParams({"SERVER NAME=" + path});

    auto engine = [&](bool forwardOnly) {
        return measure([&](Run &r, long base) {
            db::Query q("Bench");
            q.setUniDirectional(forwardOnly);
            q.setSql(kSelect);
            q.open();
            std::vector<db::Field *> fields;
            for (int c = 0; c < q.fieldCount(); ++c)
                fields.push_back(&q.field(c));
            int row = 0;
            for (; !q.eof(); q.next()) {
                for (auto *f : fields)
                    r.bytes += f->asString().size();
                sample(r, base, ++row);
            }
        });
    };
    // Raw and engine passes take turns, so a noisy moment of the machine weighs on one round
    // of all three rather than on one side; each round's ratios are its own.
    constexpr int kRounds = 3;
    std::vector<Run> raw, forward, snapshot;
    std::vector<double> forwardRatio, snapshotRatio;
    for (int i = 0; i < kRounds; ++i) {
        raw.push_back(rawOnce());
        forward.push_back(engine(true));
        snapshot.push_back(engine(false));
        forwardRatio.push_back(forward.back().seconds / raw.back().seconds);
        snapshotRatio.push_back(snapshot.back().seconds / raw.back().seconds);
    }
    database.close();
    std::filesystem::remove(path);

    auto line = [&](const char *name, const std::vector<Run> &runs,
                    const std::vector<double> *ratios) {
        long peak = 0;
        double best = runs[0].seconds;
        for (const Run &r : runs) {
            peak = std::max(peak, r.peakGrowthKb);
            best = std::min(best, r.seconds);
        }
        std::printf("%-14s first pass %6.3f s cpu", name, runs[0].seconds);
        if (ratios)
            std::printf(" %5.2fx raw, median %5.2fx", (*ratios)[0], median(*ratios));
        else
            std::printf("                      ");
        std::printf("   best %6.3f s   peak growth %8ld KiB  (%zu bytes of text)\n", best, peak,
                    runs[0].bytes);
    };
    line("raw sqlite", raw, nullptr);
    line("forward-only", forward, &forwardRatio);
    line("snapshot", snapshot, &snapshotRatio);
    std::printf("%d interleaved rounds after a warm-up; goals, first pass included: forward-only "
                "<= 1.5x raw with flat memory; snapshot <= 3x raw\n",
                kRounds);
    writes();
    return 0;
}
