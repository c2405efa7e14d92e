/*
 * Exercises db::Query, and below it the connection's cursors, against KORVA_FIS.ITEM, which the
 * tests expect to start with three rows: 1 Alcatra, 2 Picanha and 3 Costela, the last with no
 * VALOR or DATA. A typical test sets the SQL, fills the parameters, opens, and then reads fields
 * or moves the cursor. Statements given to Query name tables as schema.table, while those given to
 * native() quote the whole dotted name as one SQLite identifier. Expected texts use a decimal
 * comma and day/month/year dates, so they depend on how values are turned into text as well as on
 * the rows.
 */
#include "fixture.h"

#include "platform/db/datetime.h"

#include <sys/resource.h>

using db::DataType;
using db::Query;

class QueryTest : public DbFixture {};

// Names come back in upper case whatever the SQL's spelling, and lookups ignore case. DOBRO is an
// expression with an alias: 20.25 * 2 gives 40.5. AGORA has no table column behind it and must
// still be typed as a date. For an unknown name, fieldByName throws while findField returns null.
TEST_F(QueryTest, OpensBySessionNameAndReadsFieldsInSelectOrder) {
    Query q("data_base");
    q.sql().add("select nome, id, valor, data, valor * 2 dobro, sysdate agora");
    q.sql().add("  from korva_fis.item where id = :ID order by id");
    q.paramByName("id").setAsInteger(2);
    q.open();
    ASSERT_EQ(q.fieldCount(), 6);
    EXPECT_EQ(q.fieldNames(),
              (std::vector<std::string>{"NOME", "ID", "VALOR", "DATA", "DOBRO", "AGORA"}));
    EXPECT_EQ(q.fieldByName("Nome").asString(), "Picanha");
    EXPECT_EQ(q.fieldByName("VALOR").dataType(), DataType::Float);
    EXPECT_EQ(q.fieldByName("DATA").dataType(), DataType::DateTime);
    EXPECT_EQ(q.fieldByName("DATA").asString(), "10/12/2025 12:00:00");
    EXPECT_DOUBLE_EQ(q.fieldByName("dobro").asFloat(), 40.5);
    EXPECT_EQ(q.fieldByName("AGORA").dataType(), DataType::DateTime);
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_THROW(q.fieldByName("NADA"), db::Error);
    EXPECT_EQ(q.findField("NADA"), nullptr);
}

// With no row to look at, the type of DATA cannot come from a value, so it has to be known from
// the statement itself. Bof and Eof are both true on an empty result, and reading a field gives
// null instead of failing.
TEST_F(QueryTest, EmptyResultStillHasTypedFields) {
    Query q;
    q.setSql("SELECT ID, NOME, DATA FROM KORVA_FIS.ITEM WHERE ID < 0");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    ASSERT_EQ(q.fieldCount(), 3);
    EXPECT_EQ(q.fieldByName("DATA").dataType(), DataType::DateTime);
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
}

TEST_F(QueryTest, NavigatesLikeTheClientLibrary) {
    Query q;
    q.setSql("SELECT ID, NOME FROM KORVA_FIS.ITEM ORDER BY ID");
    q.open();
    std::vector<long long> seen;
    // Landing on the last row with next() does not set Eof; it takes one more next(). Otherwise
    // this loop would leave before pushing 3.
    while (!q.eof()) {
        seen.push_back(q.fieldByName("ID").asInteger());
        q.next();
    }
    EXPECT_EQ(seen, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3); // stays on the last row at Eof
    // Eof is a flag beside the cursor, not a position after the last row, so prior() goes from row
    // 3 to row 2.
    q.prior();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.first();
    EXPECT_TRUE(q.bof());
    q.prior();
    EXPECT_TRUE(q.bof());
    // Unlike next(), last() sets Eof at once, just as first() sets Bof.
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);
    // valueAt counts rows and columns from 0 while recNo counts from 1: row 0 is Alcatra while
    // recNo stays 3, and row 3 is already out of range.
    EXPECT_EQ(q.valueAt(0, 1).toString(), "Alcatra"); // read without moving
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_THROW(q.valueAt(3, 0), db::Error);
    EXPECT_TRUE(q.locate("NOME", db::Value("picanha"), {.caseInsensitive = true}));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    // A failed search must leave the cursor where it was. The bookmark taken next relies on this:
    // it marks ID 2, found by the search before.
    EXPECT_FALSE(q.locate("ID", db::Value(9)));
    auto mark = q.bookmark();
    q.first();
    ASSERT_TRUE(q.bookmarkValid(mark));
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.close();
    // A bookmark belongs to the open result, and closing the query ends it.
    EXPECT_FALSE(q.bookmarkValid(mark));
}

// The open query holds its own copy of the rows, so a delete and a rollback on the same connection
// neither disturb the result nor invalidate its current row.
TEST_F(QueryTest, SnapshotSurvivesChangesToTheTablesItRead) {
    Query q;
    q.setSql("SELECT ID, NOME FROM KORVA_FIS.ITEM ORDER BY ID");
    q.open();
    database->startTransaction();
    Query del;
    del.setSql("DELETE KORVA_FIS.ITEM WHERE ID = 1");
    EXPECT_EQ(del.execSql(), 1);
    database->rollback();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Alcatra");
}

TEST_F(QueryTest, ForwardOnlyReadsEveryRowOnceAndRefusesGoingBack) {
    Query q;
    // Set before open. In this mode rows can only be walked forward, so both going back and
    // editing are refused with db::Error. The sum 1 + 2 + 3 = 6 shows that no row is skipped or
    // read twice.
    q.setUniDirectional(true);
    q.setSql("SELECT ID FROM KORVA_FIS.ITEM ORDER BY ID");
    q.open();
    long long sum = 0;
    for (; !q.eof(); q.next())
        sum += q.fieldByName("ID").asInteger();
    EXPECT_EQ(sum, 6);
    EXPECT_THROW(q.prior(), db::Error);
    EXPECT_THROW(q.edit(), db::Error);
}

TEST_F(QueryTest, ChangingTheSqlClosesAndKeepsValuesOfSameNamedParams) {
    Query q;
    q.setSql("SELECT ID FROM KORVA_FIS.ITEM WHERE ID = :Código");
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName("CÓDIGO").setAsInteger(3);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    // Changing the text closes the query and scans the parameters again. Values are carried over
    // by name, ignoring case even for accented letters: :Código keeps its 3 and :NOME joins it as
    // a second parameter.
    q.sql().add("AND NOME = :NOME");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.params().count(), 2);
    EXPECT_EQ(q.paramByName("código").value().toInteger(), 3);
    EXPECT_THROW(q.paramByName("outro"), db::Error);
}

// Parameter names are found by scanning the text, not by parsing SQL. A colon inside a string
// literal is ignored, one inside a comment does count, a double colon introduces no name, and a
// name used twice is listed once.
TEST_F(QueryTest, ParametersFollowTheEngineScanner) {
    struct Case {
        const char *sql;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT ':x' A FROM DUAL WHERE 1 = :y", {"y"}},
        {"SELECT 1 FROM DUAL /* :inside */ WHERE 2 = :b", {"inside", "b"}},
        {"SELECT 1 FROM DUAL /*BLOCO(R) AND X = ::p BLOCO(R)*/", {}},
        {"SELECT 1 FROM DUAL WHERE 1 = :1 AND 2 = :1", {"1"}},
    };
    for (const auto &c : cases) {
        Query q;
        q.setSql(c.sql);
        std::vector<std::string> names;
        for (const auto &p : q.params())
            names.push_back(p.name());
        EXPECT_EQ(names, c.names) << c.sql;
    }
    Query q;
    q.setSql("SELECT 'a:b' || :y V FROM DUAL /* :z */");
    q.paramByName("y").setAsString("c");
    q.open(); // :z only in a comment: no value needed
    EXPECT_EQ(q.fieldByName("V").asString(), "a:bc");
}

// A failure must name its cause and leave no trace: the query stays closed after a failed open,
// and the table keeps its three rows after two refused inserts.
TEST_F(QueryTest, BadInputRaisesAClearErrorAndChangesNothing) {
    Query q;
    q.setSql("SELECT * FROM KORVA_FIS.NAO_EXISTE");
    try {
        q.open();
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("KORVA_FIS.NAO_EXISTE"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(q.active());

    Query ins;
    ins.setSql("INSERT INTO KORVA_FIS.ITEM (ID, NOME) VALUES (:ID, :NOME)");
    ins.paramByName("ID").setAsInteger(4);
    EXPECT_THROW(ins.execSql(), db::Error); // :NOME has no value
    ins.paramByName("NOME").setAsString("x");
    ins.paramByName("ID").setAsString("quatro");
    // Retyping does not convert on the spot; the text "quatro" is refused only when the statement
    // is executed.
    ins.paramByName("ID").setDataType(DataType::Integer);
    EXPECT_THROW(ins.execSql(), db::Error); // not a number
    EXPECT_EQ(count(), 3);
}

TEST_F(QueryTest, DataSourcesHearStateAndValueChanges) {
    Query q;
    q.setSql("SELECT ID, NOME FROM KORVA_FIS.ITEM ORDER BY ID");
    db::DataSource ds(&q);
    std::vector<db::DataEvent> events;
    ds.addListener([&](db::DataEvent e, db::Field *) { events.push_back(e); });
    q.open();
    q.disableControls();
    q.next();
    q.next();
    // Opening sent the single event so far. The two moves made while controls are disabled send
    // nothing, and enabling them again sends one DatasetChanged in place of both.
    EXPECT_EQ(events.size(), 1u);
    q.enableControls();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), db::DataEvent::DatasetChanged);
}

TEST_F(QueryTest, AStatementOpenedAgainReadsItsOwnParametersAndTwoOpenAtOnceStayApart) {
    db::Connection &c = database->connection();
    const std::string sql = "SELECT NOME FROM KORVA_FIS.ITEM WHERE ID >= :ID ORDER BY ID";
    // Drains whatever the cursor has left, so a cursor already advanced by one row yields only the
    // rows after it.
    auto names = [](db::Cursor &cur) {
        std::vector<std::string> out;
        while (cur.next())
            out.push_back(cur.value(0).toString());
        return out;
    };
    // The same text is open twice with different binds. Cursor a stands on Picanha while b reads
    // all three rows, and a must then go on to Costela. Sharing one prepared statement between
    // them would rebind or rewind a.
    auto a = c.query(sql, {{"ID", db::Value(2)}});
    ASSERT_TRUE(a->next());
    EXPECT_EQ(a->value(0).toString(), "Picanha");
    {
        auto b = c.query(sql, {{"ID", db::Value(1)}}); // while the first is still open
        EXPECT_EQ(names(*b), (std::vector<std::string>{"Alcatra", "Picanha", "Costela"}));
    }
    EXPECT_EQ(names(*a), (std::vector<std::string>{"Costela"}));
    // Closes the first cursor, so that the next query with this text runs when no other is open.
    // It must see its own bind, 3, and none of the earlier ones.
    a.reset();
    EXPECT_EQ(names(*c.query(sql, {{"ID", db::Value(3)}})), (std::vector<std::string>{"Costela"}));

    // A first step that fails hands the statement back clean.
    const std::string date = "SELECT TO_CHAR(TO_DATE(:T), 'DD/MM/YYYY') FROM DUAL";
    // The bad date is reported by query() itself, before any next(). The same text must then work
    // with a valid date.
    EXPECT_THROW(c.query(date, {{"T", db::Value("abc")}}), db::Error);
    EXPECT_EQ(names(*c.query(date, {{"T", db::Value("29/02/2024")}})),
              (std::vector<std::string>{"29/02/2024"}));

    // The schema changing between two opens.
    native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (4, 'Cupim', 1, NULL)");
    native("CREATE TABLE \"KORVA_FIS.OUTRA\" (X INTEGER)");
    EXPECT_EQ(names(*c.query(sql, {{"ID", db::Value(3)}})),
              (std::vector<std::string>{"Costela", "Cupim"}));
}

TEST_F(QueryTest, AGroupedQueryOverAUnionViewKeepsItsRowsAndTypes) {
    // The second arm repeats each item with ID + 10 and twice the VALOR. With ID > 1, Alcatra is
    // left with row 11 only (10.5 * 2 = 21), while Picanha sums rows 2 and 12: 20.25 + 40.5 =
    // 60.75. Costela has only nulls, which read as empty texts and leave just the separators.
    native(
        "CREATE VIEW \"KORVA_FIS.V_ITEM\" AS SELECT ID, NOME, VALOR, DATA FROM \"KORVA_FIS.ITEM\" "
        "UNION ALL SELECT ID + 10, NOME, VALOR * 2, DATA FROM \"KORVA_FIS.ITEM\"");
    Query q;
    q.setSql("SELECT V.NOME, SUM(V.VALOR) TOTAL, MAX(V.DATA) ULTIMA FROM KORVA_FIS.V_ITEM V "
             "WHERE V.ID > :DE GROUP BY V.NOME ORDER BY V.NOME");
    q.paramByName("DE").setAsInteger(1);
    q.open();
    std::vector<std::string> rows;
    for (; !q.eof(); q.next())
        rows.push_back(q.fieldByName("NOME").asString() + " " + q.fieldByName("TOTAL").asString() +
                       " " + q.fieldByName("ULTIMA").asString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Alcatra 21 09/12/2025", "Costela  ",
                                              "Picanha 60,75 10/12/2025 12:00:00"}));
    // MAX over a column of a union view has no declared type of its own, yet the result must still
    // be a date.
    EXPECT_EQ(q.fieldByName("ULTIMA").dataType(), DataType::DateTime);
}

// A column of the view that fails whenever it is worked out: a query that does not name it
// must not compute it, whatever its form.
TEST_F(QueryTest, AQueryOverAUnionViewWorksOutOnlyTheColumnsItNames) {
    // Its arms agree in affinity, as the document views do, so SQLite can merge it.
    native("CREATE VIEW \"KORVA_FIS.V_ITEM\" AS SELECT ID, NOME, VALOR, DATA, ora_div(ID, 0) RUIM "
           "FROM \"KORVA_FIS.ITEM\" UNION ALL SELECT CAST(ID + 10 AS INTEGER), NOME, "
           "CAST(VALOR * 2 AS NUMBER(15,2)), DATA, ora_div(ID, 0) FROM \"KORVA_FIS.ITEM\"");
    // Gives the join cases a second table: Alcatra and Picanha fall under Traseiro, Costela under
    // Dianteiro.
    native("CREATE TABLE \"KORVA_FIS.GRUPO\" (NOME VARCHAR2(40), GRUPO VARCHAR2(10))");
    native("INSERT INTO \"KORVA_FIS.GRUPO\" VALUES ('Alcatra', 'Traseiro'), "
           "('Picanha', 'Traseiro'), ('Costela', 'Dianteiro')");
    // Flattens a result into one text, with a space between fields and a newline after each row. A
    // null adds nothing, so Costela's row ends in a space.
    auto rows = [](const std::string &sql) {
        Query q;
        q.setSql(sql);
        q.open();
        std::string out;
        for (; !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i)
                out += (i ? " " : "") + q.field(i).asString();
            out += "\n";
        }
        return out;
    };
    struct Case {
        const char *sql, *rows;
    };
    // The forms covered are grouping, counting, DISTINCT, both join styles, HAVING and window
    // totals. The view's amounts are 10.5, 20.25, 21 and 40.5 plus two nulls. Traseiro thus totals
    // 92.25, and its average over four rows is 23.0625. Dianteiro sums to null, which HAVING
    // drops.
    const Case cases[] = {
        {"SELECT V.NOME, SUM(V.VALOR) FROM KORVA_FIS.V_ITEM V WHERE V.ID > 1 GROUP BY V.NOME "
         "ORDER BY V.NOME",
         "Alcatra 21\nCostela \nPicanha 60,75\n"},
        {"SELECT COUNT(*) FROM KORVA_FIS.V_ITEM V WHERE V.DATA IS NOT NULL", "4\n"},
        {"SELECT DISTINCT V.DATA FROM KORVA_FIS.V_ITEM V WHERE V.DATA IS NOT NULL ORDER BY 1",
         "09/12/2025\n10/12/2025 12:00:00\n"},
        {"SELECT G.GRUPO, SUM(V.VALOR) FROM KORVA_FIS.V_ITEM V JOIN KORVA_FIS.GRUPO G ON "
         "G.NOME = V.NOME GROUP BY G.GRUPO HAVING SUM(V.VALOR) > 0 ORDER BY G.GRUPO",
         "Traseiro 92,25\n"},
        {"SELECT V.ID, G.GRUPO FROM KORVA_FIS.V_ITEM V, KORVA_FIS.GRUPO G WHERE G.NOME = V.NOME "
         "AND V.ID > 12 ORDER BY V.ID",
         "13 Dianteiro\n"},
        {"SELECT V.ID, SUM(V.VALOR) OVER () FROM KORVA_FIS.V_ITEM V WHERE V.ID IN (2, 11) "
         "ORDER BY V.ID",
         "2 41,25\n11 41,25\n"},
        // Totals over the whole result, beside a join, with no rows, and per partition.
        {"SELECT V.ID, COUNT(*) OVER () N, MAX(V.VALOR) OVER () - V.VALOR FALTA, "
         "AVG(V.VALOR) OVER () MEDIA FROM KORVA_FIS.V_ITEM V JOIN KORVA_FIS.GRUPO G ON G.NOME = "
         "V.NOME WHERE G.GRUPO = 'Traseiro' AND V.VALOR IS NOT NULL ORDER BY V.ID",
         "1 4 30 23,0625\n2 4 20,25 23,0625\n11 4 19,5 23,0625\n12 4 0 23,0625\n"},
        {"SELECT V.ID, SUM(V.VALOR) OVER () FROM KORVA_FIS.V_ITEM V WHERE V.ID > 99", ""},
        {"SELECT V.ID, SUM(V.VALOR) OVER (PARTITION BY V.NOME) FROM KORVA_FIS.V_ITEM V WHERE "
         "V.ID IN (1, 2, 11) ORDER BY V.ID",
         "1 31,5\n2 20,25\n11 31,5\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            EXPECT_EQ(rows(c.sql), c.rows);
        } catch (const db::Error &e) {
            ADD_FAILURE() << e.what(); // the unnamed column was worked out
        }
    }
    // Reading only the needed columns must not cost DATA its date type.
    Query dates;
    dates.setSql("SELECT DISTINCT V.DATA FROM KORVA_FIS.V_ITEM V WHERE V.ID = 1");
    dates.open();
    EXPECT_EQ(dates.fieldByName("DATA").dataType(), DataType::DateTime);
    // Named, the column is worked out.
    EXPECT_THROW(rows("SELECT MAX(V.RUIM) FROM KORVA_FIS.V_ITEM V"), db::Error);
}

// Twelve thousand rows fill several blocks of values; rows on either side of a block's end read,
// change, go and come back as any other.
TEST_F(QueryTest, ALargeResultKeepsEveryRowAcrossItsBlocksThroughEditsAndACancel) {
    // Fills IDs 4 to 12000, so that with the three starting rows the ID of a row is its index plus
    // 1. VALOR is ID / 4 and DATA is 45000 + ID, which gives 3000 and 57000 on the last row.
    native("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
           "INSERT INTO \"KORVA_FIS.ITEM\" SELECT i, 'DESCRICAO LONGA DO ITEM ' || i, i / 4.0, "
           "45000 + i FROM n");
    Query q;
    q.setSql("SELECT ID, NOME, VALOR, DATA FROM KORVA_FIS.ITEM ORDER BY ID");
    q.setCachedUpdates(true);
    // Carries no SQL, since these changes are cancelled and never applied.
    db::UpdateSql upd;
    q.setUpdateObject(&upd);
    q.open();
    ASSERT_EQ(q.recordCount(), 12000);
    // 16,384 values a block, four a row: rows 4,096 and 4,097 are the two sides of the first end.
    for (int row : {0, 4095, 4096, 8191, 8192, 11999}) {
        const long long id = row + 1;
        EXPECT_EQ(q.valueAt(row, 0), db::Value(id)) << row;
        if (id > 3) {
            EXPECT_EQ(q.valueAt(row, 1).toString(),
                      "DESCRICAO LONGA DO ITEM " + std::to_string(id));
        }
    }
    // setRecNo counts from 1, so this is index 4096, the first row of the second block. Deleting
    // record 4096 afterwards takes away the last row of the first block, and the edited row moves
    // down to index 4095.
    q.setRecNo(4097);
    q.edit();
    q.fieldByName("NOME").setAsString("Costela gaúcha");
    q.post();
    q.setRecNo(4096);
    q.deleteRecord();
    q.last();
    q.edit();
    q.fieldByName("VALOR").setAsFloat(1.25);
    q.post();
    EXPECT_EQ(q.recordCount(), 11999);
    EXPECT_EQ(q.valueAt(4095, 1).toString(), "Costela gaúcha");
    EXPECT_EQ(q.valueAt(11998, 2).toFloat(), 1.25);
    // Must undo both edits and the delete together: row 4096 returns to its old place, which
    // pushes 4097 back to index 4096 with its original name.
    q.cancelUpdates();
    ASSERT_EQ(q.recordCount(), 12000);
    EXPECT_EQ(q.valueAt(4095, 1).toString(), "DESCRICAO LONGA DO ITEM 4096");
    EXPECT_EQ(q.valueAt(4096, 1).toString(), "DESCRICAO LONGA DO ITEM 4097");
    EXPECT_EQ(q.valueAt(11999, 2).toFloat(), 3000.0);
    EXPECT_EQ(q.valueAt(11999, 3).toDateTime().days, 57000.0);
    q.close();
    q.open();
    EXPECT_EQ(q.valueAt(4096, 1).toString(), "DESCRICAO LONGA DO ITEM 4097");
}

// Each IN list below is a temporary table with a page cache of its own, freed when the statement
// ends: a second run reuses that memory instead of faulting fresh pages in (about 500 a run if
// the heap's top went back to the system in between).
TEST_F(QueryTest, AStatementRunAgainReusesTheMemoryOfItsTemporaryTables) {
    std::string sql = "SELECT 0";
    // Each subquery counts the items whose ID is in {1, 2, 3, i}. No item has an ID above 3, so
    // each adds 3 and the total is 3 * 24 = 72. The differing literal keeps the 24 subqueries from
    // being identical.
    for (int i = 1; i <= 24; ++i)
        sql += "\n + (SELECT COUNT(*) FROM KORVA_FIS.ITEM WHERE ID IN (SELECT ID FROM "
               "KORVA_FIS.ITEM UNION ALL SELECT " +
               std::to_string(i) + " FROM DUAL))";
    sql += " N FROM DUAL";
    auto run = [&] {
        Query q;
        q.setSql(sql);
        q.open();
        return q.fieldByName("N").asInteger();
    };
    // Also warms up the heap: the page faults of this first run come before the measurement and
    // are not counted.
    ASSERT_EQ(run(), 3 * 24);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (int i = 0; i < 5; ++i)
        run();
    getrusage(RUSAGE_SELF, &after);
    // The limit covers all five runs together; at about 500 faults a run, memory that was not
    // reused would exceed it many times over.
    EXPECT_LT(after.ru_minflt - before.ru_minflt, 100);
}
