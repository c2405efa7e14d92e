// The ICMS computation (gerar_apuracao_icms) and the state funds on small months worked out by
// hand: the automatic entries and their options, the copies of a partial's entries, two company
// codes of one CNPJ, and what a recomputation keeps.
#include "erpdb/builders.h"
#include "erpdb/procedures.h"
#include "erpdb/schema.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/session.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using db::dates::encode;

// Stores the CNPJ exactly as typed, with or without punctuation. companies() relies on this to
// give two codes the same number in two spellings.
erpdb::CompanyData company(int code, const char *name, const char *cnpj, const char *uf) {
    erpdb::CompanyData c;
    c.code = code;
    c.name = name;
    c.cnpj = cnpj;
    c.uf = uf;
    return c;
}

// The person type defaults to "J"; the farmers of the FUNDERSUL test pass "F" along with an
// 11-digit document. Every entity gets the state registration "ISENTO", so no test here can tell
// entities apart by it.
erpdb::EntityData entity(const char *name, const char *document, const char *uf,
                         const char *personType = "J") {
    erpdb::EntityData e;
    e.name = name;
    e.cpfCnpj = document;
    e.stateReg = "ISENTO";
    e.uf = uf;
    e.personType = personType;
    return e;
}

// The type is "C" for a credit or "D" for a debit. An empty adjustment code means the entry's code
// must come from elsewhere, such as the item or the category row; the tests of a fund's own
// entries set extraAssessment.
erpdb::HistoryData historyData(const char *description, const char *type,
                               const char *adjustmentCode = "", bool extraAssessment = false) {
    erpdb::HistoryData h;
    h.description = description;
    h.type = type;
    h.adjustmentCode = adjustmentCode;
    h.extraAssessment = extraAssessment;
    return h;
}

// GoogleTest builds a new fixture object for each test, so every test starts with a new in-memory
// database, customer keys of 0 and a note counter of 0. Nothing written by one test can be relied
// on in another.
class AssessmentProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        // The handle has to be set first: conn() looks the connection up by it, and both the
        // schema and the builders go through conn().
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=KORVA"});
        erpdb::createSchema(conn());
        erpdb::registerProcedures();
    }
    void TearDown() override { db::Session::defaultSession().closeHandle(handle); }

    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    // Each call returns a new Builder over the same connection, so rows added through one are
    // visible to the queries and to any other Builder of the test.
    erpdb::Builder build() { return erpdb::Builder(conn()); }

    // Reads the first column of the first row only. A query that finds no row yields a default
    // db::Value instead of failing, so a wrong WHERE shows up as a failed comparison and not as an
    // error.
    db::Value scalar(const std::string &sql, const db::Binds &b = {}) {
        auto cur = conn().query(sql, b);
        return cur->next() ? cur->value(0) : db::Value();
    }
    // Turns null into 0.0, because SUM over no rows is null in SQL; a test can then compare a
    // total without a special case for the empty table.
    double number(const std::string &sql, const db::Binds &b = {}) {
        db::Value v = scalar(sql, b);
        return v.isNull() ? 0.0 : v.toFloat();
    }
    // Takes no binds, so callers join the keys into the SQL text. That suits the constants and the
    // keys a test has just read back, and nothing else is passed here.
    void exec(const std::string &sql) { conn().execute(sql, {}); }

    // Keys and flags are bound as Float as well as amounts. A double holds whole numbers exactly
    // up to 2^53, far above the keys created here.
    static db::Bind num(const char *name, double v) { return {name, v, db::DataType::Float}; }
    static db::Bind date(const char *name, db::DateTime d) { return {name, d, db::DataType::Date}; }

    // The calls exactly as the module makes them: one-call blocks with named binds.
    void gerarApuracaoIcms(long id, long partial, db::DateTime start, db::DateTime end,
                           int company = 1) {
        // The month's key goes in p_id_apuracao_icms even when a partial is computed; the
        // partial's key goes in p_id_apuracao_parcial, and 0 there means the month itself.
        // Consolidation is fixed at 1, which is why the expected sums for company 1 include the
        // notes of company 2.
        conn().execute("begin korva_fis.pkg_apuracao_icms.gerar_apuracao_icms("
                       "p_codigo_empresa => :p_codigo_empresa, p_data_inicio => :p_data_inicio, "
                       "p_data_final => :p_data_final, p_id_apuracao_icms => :p_id_apuracao_icms, "
                       "p_id_apuracao_parcial => :p_id_apuracao_parcial, "
                       "p_consolidar_empresa_cnpj => :p_consolidar_empresa_cnpj); end;",
                       {num("p_codigo_empresa", company), date("p_data_inicio", start),
                        date("p_data_final", end), num("p_id_apuracao_icms", id),
                        num("p_id_apuracao_parcial", partial),
                        num("p_consolidar_empresa_cnpj", 1)});
    }
    void fund(const std::string &procedure, long id, long partial, db::DateTime start,
              db::DateTime end, int company) {
        // A bind can't stand for a procedure name, so the name is spliced into the block. The
        // parameters are matched by name and differ from those of gerar_apuracao_icms:
        // codigo_empresa has no prefix and the end date is p_data_fim, not p_data_final.
        conn().execute("begin korva_fis.pkg_apuracao_icms." + procedure +
                           "(codigo_empresa => :codigo_empresa, p_data_inicio => :p_data_inicio, "
                           "p_data_fim => :p_data_fim, p_id_apuracao_icms => :p_id_apuracao_icms, "
                           "p_id_apuracao_parcial => :p_id_apuracao_parcial, "
                           "p_consolidar_empresa_cnpj => :p_consolidar_empresa_cnpj); end;",
                       {num("codigo_empresa", company), date("p_data_inicio", start),
                        date("p_data_fim", end), num("p_id_apuracao_icms", id),
                        num("p_id_apuracao_parcial", partial),
                        num("p_consolidar_empresa_cnpj", 1)});
    }
    void fundeinfra(long id, long partial, db::DateTime start, db::DateTime end, int company,
                    db::Value due) {
        // Kept apart from fund() because this procedure takes a due date and no consolidation
        // flag. The due date is a db::Value so that it can be left empty; its bind still declares
        // the Date type, which an empty value could not convey by itself.
        conn().execute("begin korva_fis.pkg_apuracao_icms.apurar_fundeinfra("
                       "codigo_empresa => :codigo_empresa, p_data_inicio => :p_data_inicio, "
                       "p_data_fim => :p_data_fim, p_id_apuracao_icms => :p_id_apuracao_icms, "
                       "p_id_apuracao_parcial => :p_id_apuracao_parcial, "
                       "p_data_vencimento => :p_data_vencimento); end;",
                       {num("codigo_empresa", company),
                        date("p_data_inicio", start),
                        date("p_data_fim", end),
                        num("p_id_apuracao_icms", id),
                        num("p_id_apuracao_parcial", partial),
                        {"p_data_vencimento", due, db::DataType::Date}});
    }

    // One row of APURACAO_ICMS_ITEM with its nulls flattened by the query in entries(): 0 for a
    // missing history, flag or copied key, a single space for a missing code and "M" for a missing
    // origin. Only the due date stays a db::Value. The field order matters, since entries() fills
    // the struct by position.
    struct Item {
        long id;
        long history;
        std::string code;
        double value;
        std::string origin;
        int automatic;
        long copyOf;
        db::Value due;
    };
    // The entries of an assessment, by key.
    std::vector<Item> entries(long assessment, const std::string &where = "1 = 1") {
        std::vector<Item> out;
        // The default condition "1 = 1" keeps the text after AND valid when the caller gives none.
        // Ordering by key makes the indexes used in the tests meaningful: an entry typed before a
        // computation comes before the ones the computation adds. The code falls back to ' '
        // because in Oracle's SQL an empty string is itself null.
        auto cur = conn().query(
            "SELECT ID_APURACAO_ICMS_ITEM, NVL(ID_HISTORICO_ICMS, 0), NVL(CODIGO_AJUSTE, ' '), "
            "VALOR, NVL(ORIGEM, 'M'), NVL(AUTOMATICO, 0), NVL(ID_APURACAO_ICMS_ITEM_PARCIAL, 0), "
            "DATA_VENCIMENTO FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :ID AND " +
                where + " ORDER BY ID_APURACAO_ICMS_ITEM",
            {num("ID", assessment)});
        // The column numbers follow the SELECT list and the braces follow the fields of Item, so a
        // new column has to be added in the same place in all three.
        while (cur->next())
            out.push_back({static_cast<long>(cur->value(0).toInteger()),
                           static_cast<long>(cur->value(1).toInteger()), cur->value(2).toString(),
                           cur->value(3).toFloat(), cur->value(4).toString(),
                           static_cast<int>(cur->value(5).toInteger()),
                           static_cast<long>(cur->value(6).toInteger()), cur->value(7)});
        return out;
    }

    db::DateTime may(int day) { return encode(2024, 5, day); }

    // Two company codes of one CNPJ in Mato Grosso do Sul and an unrelated company.
    void companies(const std::string &uf = "MS") {
        // The state applies to the three companies only; the customers stay in SP and MS whatever
        // is passed. Must run before sale(), which needs the customer keys set here.
        auto b = build();
        b.addCompany(company(1, "Frigorífico Pantanal", "12.345.678/0001-95", uf.c_str()));
        // The same 14 digits as company 1 without the punctuation. Comparing the CNPJ as plain
        // text would treat the two as different companies and lose the notes of code 2 from every
        // consolidated sum.
        b.addCompany(company(2, "Frigorífico Pantanal Filial", "12345678000195", uf.c_str()));
        b.addCompany(company(3, "Outra Empresa", "98.765.432/0001-98", uf.c_str()));
        customerSp = b.addEntity(entity("Mercado Paulista", "11222333000181", "SP"));
        customerMs = b.addEntity(entity("Açougue Local", "22333444000172", "MS"));
    }

    // An outgoing note of one item carrying the given credit columns.
    void sale(int company, db::DateTime day, long customer, double credit, long history,
              const std::string &code, std::string situation = "N") {
        // The credit is written straight into the item and not derived from its value: each sale
        // is 100 x 30 = 3,000.00 at 12%, yet the expected figures depend only on the credit passed
        // in.
        erpdb::NoteData n;
        n.company = company;
        n.entity = customer;
        // Counts up before use, so the first note of a test is number 1 and no two notes made
        // through this counter share a number.
        n.number = ++noteNumber;
        n.issued = day;
        n.situation = situation;
        erpdb::ItemData i;
        i.cfop = 5101;
        i.quantity = 100;
        i.unitPrice = 30;
        i.icmsRate = 12;
        // These go in as raw columns by name. The history is stored as given, so a caller passing
        // 0 stores 0 and not null; the FEEF test clears the column itself afterwards.
        i.extra = {{"VALOR_CREDITO_PRESUMIDO", credit},
                   {"ID_HISTORICO_CRED_PRESUMIDO", history},
                   {"COD_AJUSTE_PRESUMIDO_APURACAO", code}};
        build().addOutgoing(n, {i});
    }

    // Set by companies(); until then they are 0 and point to no customer.
    long customerSp = 0, customerMs = 0;
    // Shared by sale() and by the purchase and sale lambdas of the fund tests, so notes of
    // different helpers in one test don't collide.
    long noteNumber = 0;
    db::Handle handle = 0;
};

// ---- gerar_apuracao_icms ----

class IcmsEntries : public AssessmentProcedures {
protected:
    void SetUp() override {
        // The base set-up opens the connection and creates the schema, which every line below
        // needs.
        AssessmentProcedures::SetUp();
        companies();
        auto b = build();
        // Has no adjustment code of its own. The entries booked under it take the code of the
        // items, which is how one history ends up with two entries, MS020001 and MS020002.
        credit = b.addHistory(historyData("Crédito presumido abate", "C", "", false));
        returned =
            b.addHistory(historyData("Estorno crédito presumido devoluções", "D", "MS000002"));
        // ID_HISTORICO_ICMS on the assessment names the history for returned sales. The incoming
        // items below carry no history, so this is the only link from a return to its debit entry.
        month = b.addAssessment(1, 2024, 5, {{"ID_HISTORICO_ICMS", returned}});
        // Hand computation of May 2024 (companies 1 and 2 share the CNPJ; 3 does not):
        //   sales credits, history `credit`, code MS020001: 120.00 (10/05, code 1)
        //     + 80.55 (12/05, code 2) = 200.55
        //   code MS020002: 30.10 (20/05, code 2)
        //   not counted: 999.00 of company 3, 500.00 of a cancelled note, 50.00 in June
        //   returned sales (CFOP 1202, 25/05, code 2), credit codes MS020001 15.25 and MS020002
        //     4.75 -> one debit entry of 20.00 under the returned-sales history's code MS000002
        sale(1, may(10), customerMs, 120.00, credit, "MS020001");
        sale(2, may(12), customerMs, 80.55, credit, "MS020001");
        sale(2, may(20), customerMs, 30.10, credit, "MS020002");
        sale(3, may(15), customerMs, 999.00, credit, "MS020001");
        sale(1, may(16), customerMs, 500.00, credit, "MS020001", "C");
        // The day after the period's last day, so it catches an end date that is taken one day too
        // far.
        sale(1, encode(2024, 6, 1), customerMs, 50.00, credit, "MS020001");
        erpdb::NoteData n;
        n.company = 2;
        n.entity = customerMs;
        n.number = 900;
        n.issued = may(25);
        erpdb::ItemData i;
        i.cfop = 1202;
        i.unitPrice = 100;
        // No ID_HISTORICO_CRED_PRESUMIDO here, unlike the sales: a return is booked under the
        // history of the assessment.
        i.extra = {{"VALOR_CREDITO_PRESUMIDO", 15.25},
                   {"COD_AJUSTE_PRESUMIDO_APURACAO", "MS020001"}};
        // Copies the first item and then replaces the whole list of extra columns, so the two
        // differ only in credit and code. Two codes on one note show that returns are summed
        // together and not by code: 15.25 + 4.75 = 20.00.
        erpdb::ItemData other = i;
        other.extra = {{"VALOR_CREDITO_PRESUMIDO", 4.75},
                       {"COD_AJUSTE_PRESUMIDO_APURACAO", "MS020002"}};
        build().addIncoming(n, {i, other});
    }
    // Keys of the two histories and of the assessment for May 2024, set in SetUp() and used by
    // each test as the expected history or as the assessment to compute.
    long credit = 0, returned = 0, month = 0;
};

TEST_F(IcmsEntries, AutomaticEntriesSumTheCreditsOfEveryCodeOfTheCnpj) {
    build().addAdjustment(month, credit, 10.00); // typed by the user: never touched
    gerarApuracaoIcms(month, 0, may(1), may(31));

    auto all = entries(month);
    // The typed entry plus three automatic ones: two codes of sales credit and the returns. It is
    // checked before the indexing below, since ASSERT ends the test and a short list would
    // otherwise be read past its end.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].automatic, 0);
    EXPECT_DOUBLE_EQ(all[0].value, 10.00);
    struct Expected {
        long history;
        const char *code;
        double value;
    } expected[] = {
        {credit, "MS020001", 200.55}, {credit, "MS020002", 30.10}, {returned, "MS000002", 20.00}};
    // The automatic entries start at index 1 because the typed one was inserted first and has the
    // lowest key.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Item &e = all[i + 1];
        EXPECT_EQ(e.history, expected[i].history);
        EXPECT_EQ(e.code, expected[i].code);
        EXPECT_DOUBLE_EQ(e.value, expected[i].value);
        // entries() reads a null origin as "M", so this holds both for a stored 'M' and for no
        // origin at all. What sets the computed entries apart from the typed one is the automatic
        // flag.
        EXPECT_EQ(e.origin, "M");
        EXPECT_EQ(e.automatic, 1);
        EXPECT_EQ(e.copyOf, 0);
    }
}

TEST_F(IcmsEntries, RecomputingUpdatesInPlaceAndFollowsTheOptions) {
    gerarApuracaoIcms(month, 0, may(1), may(31));
    // Kept as a copy to compare keys later. In key order it holds MS020001, MS020002 and the
    // returns, so first[0] is the entry the refund hangs on and first[2] the one that outlives the
    // sales option.
    const auto first = entries(month);
    ASSERT_EQ(first.size(), 3u);
    // A refund typed on an automatic entry stays attached to it.
    exec("INSERT INTO KORVA_FIS.RESSARCIMENTO (ID_RESSARCIMENTO, ID_APURACAO_ICMS_ITEM, VALOR) "
         "VALUES (1, " +
         std::to_string(first[0].id) + ", 5)");

    // The 12/05 credit becomes 100.00: code MS020001 now sums 220.00.
    exec("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_CREDITO_PRESUMIDO = 100 "
         "WHERE VALOR_CREDITO_PRESUMIDO = 80.55");
    gerarApuracaoIcms(month, 0, may(1), may(31));
    auto again = entries(month);
    ASSERT_EQ(again.size(), 3u);
    // Equal keys mean the rows were updated and not deleted and inserted again. The refund refers
    // to its entry by key, so a new key would leave it attached to nothing.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(again[i].id, first[i].id);
    EXPECT_DOUBLE_EQ(again[0].value, 220.00);
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_FIS.RESSARCIMENTO"), 1);

    // Without the sales option only the returned-sales entry remains, with its key; the
    // refund of the dropped entry goes with it.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS SET SAIDA_CREDITO_REGISTRO_E110 = 0");
    gerarApuracaoIcms(month, 0, may(1), may(31));
    again = entries(month);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, first[2].id);
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_FIS.RESSARCIMENTO"), 0);
}

// Each case removes one history the computation needs and then checks two things: that the error
// names the cause, and that the entries of the earlier run are unchanged.
TEST_F(IcmsEntries, MissingHistoriesStopTheComputationAndWriteNothing) {
    gerarApuracaoIcms(month, 0, may(1), may(31));
    const auto before = entries(month);
    struct Case {
        const char *name;
        const char *change;
        const char *message;
    } cases[] = {
        {"returned sales without history",
         "UPDATE KORVA_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS "
         "= NULL",
         "Histórico das devoluções de saída não informado"},
        {"credit without history",
         "UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET "
         "ID_HISTORICO_CRED_PRESUMIDO = NULL WHERE "
         "VALOR_CREDITO_PRESUMIDO = 30.10",
         "Crédito presumido/outorgado sem histórico"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own transaction, so the history it removes is back in place for
        // the next one.
        conn().begin();
        exec(c.change);
        // Gives the computation something new to write. With the 10/05 credit at 1.00, MS020001
        // would sum 81.55 instead of 200.55, so a run that wrote some entries before stopping
        // would be noticed below.
        exec("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_CREDITO_PRESUMIDO = 1 "
             "WHERE VALOR_CREDITO_PRESUMIDO = 120");
        try {
            gerarApuracaoIcms(month, 0, may(1), may(31));
            // Reached only if the call returns normally. The failure is recorded and the loop goes
            // on, so the entries are still compared and the transaction still rolled back.
            ADD_FAILURE() << "no error";
        } catch (const db::Error &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Read before the rollback on purpose: afterwards the old values would be back in any case
        // and a partial write would go unseen.
        const auto after = entries(month);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_DOUBLE_EQ(after[i].value, before[i].value);
        conn().rollback();
    }
}

// What the documents' C197 lines declare is booked under their codes, so the file counts each
// amount once: the rate differential and presumed credit of the purchases with a book note,
// and the sales' presumed credit under its document code.
TEST_F(IcmsEntries, TheDocumentsAdjustmentsAreBookedUnderTheirOwnCodes) {
    auto b = build();
    // Switched on for both codes of the CNPJ, since the purchases below belong to company 2 while
    // the assessment belongs to company 1. The assessment has its own C197 flag, set next.
    exec("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, CONS_DIF_ALIQUOTA_C197 = 'I' "
         "WHERE CODIGO_EMPRESA IN (1, 2)");
    exec("UPDATE KORVA_FIS.APURACAO_ICMS SET GERA_REGISTRO_C197 = 1");
    // The purchase items carry only adjustment codes and no history, so these two histories are
    // found by their code. The end of the test relies on that by changing the code of this one.
    const long difal = b.addHistory(historyData("Diferencial de alíquota", "D", "MS40000001"));
    const long presumido = b.addHistory(historyData("Crédito presumido", "C", "MS10000001"));
    // Gives one sale a document code. Its 30.10 then leaves MS020002 and is booked under
    // MS10000002, still with the history stored on the item.
    exec("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET COD_AJUSTE_CREDITO_PRESUMIDO = 'MS10000002' "
         "WHERE VALOR_CREDITO_PRESUMIDO = 30.10");
    // Gloves for own use: 110,10 + 42,05 of differential, 22,20 of presumed credit; the same
    // purchase without a book note is declared nowhere and booked nowhere.
    auto compra = [&](long number, bool nota) {
        erpdb::NoteData n;
        n.company = 2;
        n.entity = customerSp;
        n.number = number;
        n.issued = may(8);
        erpdb::ItemData i;
        i.cfop = 2556;
        i.unitPrice = 1000;
        i.extra = {
            {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0}, {"VALOR_ICMS_DIFERENCIAL", 110.10},
            {"COD_AJUSTE_DIFAL", "MS40000001"},  {"COD_AJUSTE_CREDITO_PRESUMIDO", "MS10000001"},
            {"ALIQUOTA_CREDITO_PRESUMIDO", 2.0}, {"VALOR_CREDITO_PRESUMIDO", 22.20}};
        // Same item with fewer columns: the second one has a differential but no presumed credit,
        // so the credit stays 22.20 while the differential adds up to 110.10 + 42.05 = 152.15.
        erpdb::ItemData j = i;
        j.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                   {"VALOR_ICMS_DIFERENCIAL", 42.05},
                   {"COD_AJUSTE_DIFAL", "MS40000001"}};
        // The builder returns the note's sequence number, while the book note refers to
        // ID_NOTA_FISCAL, so the INSERT looks that key up from the sequence.
        const long seq = build().addIncoming(n, {i, j});
        if (nota)
            exec("INSERT INTO KORVA_FIS.OBSERVACAO_LIVRO (ID_OBSERVACAO_LIVRO, ID_NOTA_FISCAL, "
                 "DESCRICAO) SELECT 77, ID_NOTA_FISCAL, 'Dif. Aliquota' FROM "
                 "KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                 std::to_string(seq));
    };
    compra(501, true);
    // Identical to 501 but for its number and the book note. If it were counted too, the
    // differential would be 304.30 and the presumed credit 44.40.
    compra(502, false);
    gerarApuracaoIcms(month, 0, may(1), may(31));
    // Listed in the order in which the computation adds the entries, as entries() sorts by key.
    // The kind separates sales credit (CP), amounts declared by the documents (AD) and returned
    // sales (DV).
    struct Esperado {
        long history;
        const char *code;
        double value;
        const char *kind;
    } esperado[] = {{credit, "MS020001", 200.55, "CP"},
                    {credit, "MS10000002", 30.10, "AD"},
                    {presumido, "MS10000001", 22.20, "AD"},
                    {difal, "MS40000001", 152.15, "AD"},
                    {returned, "MS000002", 20.00, "DV"}};
    const auto all = entries(month);
    ASSERT_EQ(all.size(), std::size(esperado));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].history, esperado[i].history);
        EXPECT_EQ(all[i].code, esperado[i].code);
        EXPECT_DOUBLE_EQ(all[i].value, esperado[i].value);
        EXPECT_EQ(scalar("SELECT TIPO_AJUSTE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE "
                         "ID_APURACAO_ICMS_ITEM = " +
                         std::to_string(all[i].id))
                      .toString(),
                  esperado[i].kind);
    }
    // A document code without its history stops the computation.
    exec("UPDATE KORVA_FIS.HISTORICO_ICMS SET CODIGO_AJUSTE = 'MS49999999' WHERE "
         "ID_HISTORICO_ICMS = " +
         std::to_string(difal));
    // The purchases still carry MS40000001, but no history has that code any more. The whole
    // message is compared here because it must name the code the user has to register.
    try {
        gerarApuracaoIcms(month, 0, may(1), may(31));
        ADD_FAILURE() << "no error";
    } catch (const db::Error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Nenhum histórico de débito com o código de ajuste MS40000001 dos documentos "
                  "fiscais. Cadastre o histórico e apure novamente.");
    }
}

TEST_F(IcmsEntries, AClosedAssessmentIsRefused) {
    // Without a WHERE this closes every assessment; the fixture has created only the one for May.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE");
    EXPECT_THROW(gerarApuracaoIcms(month, 0, may(1), may(31)), db::Error);
    // The month had never been computed, so an empty list shows that the refusal came before
    // anything was written.
    EXPECT_TRUE(entries(month).empty());
}

TEST_F(IcmsEntries, APartialsEntriesAreCopiedIntoTheMonthAndNotCountedTwice) {
    // A partial is an assessment with its own key, so entries() and addAdjustment() take it just
    // as they take a month.
    const long partial = build().addPartial(month, 1, may(1), may(15));
    // Typed before the computation, so it has the lower key and is own[0] below. Its code X1
    // exists nowhere else in the test.
    const long typed = build().addAdjustment(partial, returned, 7.00, {{"CODIGO_AJUSTE", "X1"}});

    // The partial 01-15/05 sees the 10/05 and 12/05 credits (200.55); the month then leaves
    // those days out: 30.10 (20/05) and the 20.00 return (25/05).
    gerarApuracaoIcms(month, partial, may(1), may(15));
    // Run after the partial. The month has to take over what the partial booked and compute only
    // the days from 16/05 to 31/05 itself.
    gerarApuracaoIcms(month, 0, may(1), may(31));

    auto own = entries(partial);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].id, typed);
    EXPECT_DOUBLE_EQ(own[1].value, 200.55);

    auto copies = entries(month, "ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL");
    ASSERT_EQ(copies.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copies[i].copyOf, own[i].id);
        // The origin doesn't identify a copy by itself, as FUNDEINFRA entries have "I" too; the
        // key of the partial's entry in ID_APURACAO_ICMS_ITEM_PARCIAL does.
        EXPECT_EQ(copies[i].origin, "I");
        // Holds for the copy of the typed entry as well: in the month the copy belongs to the
        // computation, which may change or remove it.
        EXPECT_EQ(copies[i].automatic, 1);
        EXPECT_DOUBLE_EQ(copies[i].value, own[i].value);
        EXPECT_EQ(copies[i].history, own[i].history);
    }
    // Had the month counted the partial's days again, there would be a third entry here, MS020001
    // with 200.55.
    auto monthOwn = entries(month, "ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL");
    ASSERT_EQ(monthOwn.size(), 2u);
    EXPECT_DOUBLE_EQ(monthOwn[0].value, 30.10);
    EXPECT_DOUBLE_EQ(monthOwn[1].value, 20.00);

    // The summary's rule (the month and its partials, copies left out) gives the month's
    // figures once: 200.55 + 7.00 + 30.10 + 20.00.
    EXPECT_DOUBLE_EQ(number("SELECT SUM(VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE "
                            "ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL AND ID_APURACAO_ICMS IN (" +
                            std::to_string(month) + ", " + std::to_string(partial) + ")"),
                     257.65);

    // A copy keeps its key while its entry lives, and leaves with it.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET VALOR = 8 WHERE ID_APURACAO_ICMS_ITEM = " +
         std::to_string(typed));
    // Only the partial is recomputed, yet the month's copy goes from 7.00 to 8.00: a partial's run
    // refreshes the copies in the month as well.
    gerarApuracaoIcms(month, partial, may(1), may(15));
    auto after = entries(month, "ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].id, copies[0].id);
    EXPECT_DOUBLE_EQ(after[0].value, 8.00);
    exec("DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = " +
         std::to_string(typed));
    // This time the month's own run does the clean-up: it finds a copy whose source entry is gone
    // and removes it, leaving the copy of the 200.55.
    gerarApuracaoIcms(month, 0, may(1), may(31));
    after = entries(month, "ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].copyOf, own[1].id);
}

// ---- the state funds ----

TEST_F(AssessmentProcedures, FeefIsAShareOfTheBenefitsAndKeepsTypedEntries) {
    companies("MT");
    auto b = build();
    const long history = b.addHistory(historyData("FEEF/MT", "D", "MT050009", true));
    // Only company 1, the one passed to the procedure, has a parameter row; the benefits of
    // company 2 still count through the shared CNPJ.
    b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1}, {"ID_HISTORICO_FEEF", history}});
    const long month = b.addAssessment(1, 2024, 5);
    // Typed with origin F, the same as the fund's own entry, so origin can't decide which row to
    // overwrite. The automatic flag is what keeps the 3.00 from being replaced by the computed
    // share.
    const long typed = b.addAdjustment(month, history, 3.00, {{"ORIGEM", "F"}});
    // Benefits of May: presumed credit 300.00 (company 1) + ICMS relief 45.67 (company 2)
    // = 345.67; 10% = 34.567 -> 34.57, due on 05/06/2024.
    sale(1, may(3), customerSp, 300.00, 0, "");
    erpdb::NoteData n;
    n.company = 2;
    n.entity = customerSp;
    n.number = 77;
    n.issued = may(9);
    erpdb::ItemData i;
    i.unitPrice = 1000;
    i.extra = {{"VALOR_DESONERACAO_ICMS", 45.67}};
    b.addOutgoing(n, {i});
    // The share is taken from the credit amount alone, so a sale without a credit history counts
    // here, although gerar_apuracao_icms stops on one.
    exec("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET ID_HISTORICO_CRED_PRESUMIDO = NULL");

    fund("apurar_feef", month, 0, may(1), may(31), 1);
    // The second run must find the entry of the first and update it; adding another would give
    // three entries below.
    fund("apurar_feef", month, 0, may(1), may(31), 1);
    auto all = entries(month);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, typed);
    EXPECT_DOUBLE_EQ(all[0].value, 3.00);
    EXPECT_EQ(all[1].origin, "F");
    EXPECT_EQ(all[1].automatic, 1);
    // The code comes from the history: the sale passed an empty one and the other item has none.
    EXPECT_EQ(all[1].code, "MT050009");
    EXPECT_DOUBLE_EQ(all[1].value, 34.57);
    EXPECT_EQ(all[1].due, db::Value(encode(2024, 6, 5)));

    // Without a history to book it under, the computation stops and leaves the entry as it
    // was.
    exec("UPDATE KORVA_FIS.PARAMETRO_LIVROS SET ID_HISTORICO_FEEF = NULL");
    // Raises the benefits so that a run that went on despite the missing history would move the
    // entry away from 34.57.
    exec("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_CREDITO_PRESUMIDO = 600");
    EXPECT_THROW(fund("apurar_feef", month, 0, may(1), may(31), 1), db::Error);
    EXPECT_DOUBLE_EQ(entries(month)[1].value, 34.57);
}

TEST_F(AssessmentProcedures, FundersulKeepsTheDueDateTheUserTyped) {
    companies("MS");
    auto b = build();
    const long history = b.addHistory(historyData("FUNDERSUL", "D", "MS050001", true));
    // The rate is a parameter of the company and is given in percent: 1.5 means 1.5%.
    b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1},
                                            {"ID_HISTORICO_FUNDERSUL", history},
                                            {"PERCENTUAL_FUNDERSUL", 1.5}});
    const long month = b.addAssessment(1, 2024, 5);
    const long farmerMs = b.addEntity(entity("Fazenda Boa Vista", "12345678909", "MS", "F"));
    const long farmerGo = b.addEntity(entity("Fazenda Goiana", "98765432100", "GO", "F"));
    // A rate of 0 stands for a deferred purchase. The unit price serves as the whole value, as the
    // expected amounts show, since the quantity is left at its default.
    auto purchase = [&](int company, long farmer, int cfop, double value, double icmsRate) {
        erpdb::NoteData n;
        n.company = company;
        n.entity = farmer;
        n.number = ++noteNumber;
        n.issued = may(8);
        erpdb::ItemData i;
        i.ncm = "01022990";
        i.cfop = cfop;
        i.unitPrice = value;
        i.icmsRate = icmsRate;
        b.addIncoming(n, {i});
    };
    // Deferred internal cattle purchases: 100,000.00 (code 1) -> 1.5% = 1,500.00; a taxed
    // purchase and an interstate one do not count.
    purchase(1, farmerMs, 1101, 100000.00, 0);
    // If this taxed purchase counted, the base would be 105,000.00 and the fund 1,575.00.
    purchase(1, farmerMs, 1101, 5000.00, 12);
    // Differs from the counted one in both the farmer's state and the CFOP. Counting it would add
    // 105.00.
    purchase(2, farmerGo, 2101, 7000.00, 0);

    fund("apurar_fundersul", month, 0, may(1), may(31), 1);
    auto first = entries(month);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].origin, "U");
    EXPECT_DOUBLE_EQ(first[0].value, 1500.00);
    // With no date typed yet, the procedure sets the 10th of the following month.
    EXPECT_EQ(first[0].due, db::Value(encode(2024, 6, 10)));

    // The user types 12/06; a purchase of 20,000.00 (code 2) more gives 1,800.00.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = TO_DATE('12/06/2024') "
         "WHERE ORIGEM = 'U'");
    // Bought by the other code of the CNPJ, so the new base of 120,000.00 also proves the
    // consolidation: 1.5% of it is 1,800.00.
    purchase(2, farmerMs, 1101, 20000.00, 0);
    fund("apurar_fundersul", month, 0, may(1), may(31), 1);
    auto again = entries(month);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].id, first[0].id);
    EXPECT_DOUBLE_EQ(again[0].value, 1800.00);
    // The value was recomputed while the typed date stayed, so an update of an existing entry must
    // leave DATA_VENCIMENTO alone.
    EXPECT_EQ(again[0].due, db::Value(encode(2024, 6, 12)));
}

TEST_F(AssessmentProcedures, FundeinfraRunsWithoutParametersAndBooksTheOptedSales) {
    companies("GO");
    auto b = build();
    // Created without a code, so the GO40000029 expected below can only come from the category row
    // that follows.
    const long history = b.addHistory(historyData("FUNDEINFRA", "D", "", true));
    // Ties sales of category 10 in GO to the history and the adjustment code. Category 11 gets no
    // such row, which is why its sale stays out.
    b.insert("KORVA_VEN.CATEGORIA_AJUSTES_EFD", {{"ID_CATEGORIA_AJUSTES_EFD", 1},
                                                 {"CATEGORIA", 10},
                                                 {"UF", "GO"},
                                                 {"FINALIDADE", "FI"},
                                                 {"ID_HISTORICO_ICMS", history},
                                                 {"CODIGO_AJUSTE_DOC_FISCAL", "GO40000029"}});
    const long month = b.addAssessment(1, 2024, 5);
    // The category is optional on a note, though every sale here passes one. As with the purchases
    // above, the quantity is left at its default and the unit price counts as the item's value.
    auto sell = [&](int company, std::optional<long> category, double value) {
        erpdb::NoteData n;
        n.company = company;
        n.entity = customerSp;
        n.number = ++noteNumber;
        n.issued = may(20);
        n.category = category;
        erpdb::ItemData i;
        i.unitPrice = value;
        b.addOutgoing(n, {i});
    };
    // Sales of category 10 (beef): 50,000.00 + 12,345.67 = 62,345.67; 0.5% = 311.72835
    // -> 311.73. A sale of another category does not count.
    sell(1, 10, 50000.00);
    sell(2, 10, 12345.67);
    // If it counted, the contribution would grow by 45.00, 0.5% of 9,000.00.
    sell(1, 11, 9000.00);

    // No KORVA_VEN.PARAMETROS row: the company does not contribute, and the step still runs.
    fundeinfra(month, 0, may(1), may(31), 1, db::Value());
    EXPECT_TRUE(entries(month).empty());

    // The parameter row is added only now, so the same sales that booked nothing a moment ago are
    // booked in the next run.
    b.insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                      {"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                                      {"RECOLHIMENTO_FUNDEINFRA", "A"}});
    fundeinfra(month, 0, may(1), may(31), 1, db::Value(encode(2024, 6, 20)));
    auto all = entries(month);
    ASSERT_EQ(all.size(), 1u);
    // The origin matches that of a partial's copies, so the next check is needed to show that this
    // is an entry of its own.
    EXPECT_EQ(all[0].origin, "I");
    EXPECT_EQ(all[0].copyOf, 0);
    EXPECT_EQ(all[0].code, "GO40000029");
    EXPECT_DOUBLE_EQ(all[0].value, 311.73);
    EXPECT_EQ(all[0].due, db::Value(encode(2024, 6, 20)));

    // Without a due date the database's own rule gives it: the 10th of the next month.
    fundeinfra(month, 0, may(1), may(31), 1, db::Value());
    // The key is the same, but the date moves from 20/06 to 10/06: here a new run rewrites the due
    // date, whereas FUNDERSUL keeps the one it finds.
    EXPECT_EQ(entries(month)[0].id, all[0].id);
    EXPECT_EQ(entries(month)[0].due, db::Value(encode(2024, 6, 10)));

    // Opting out removes the contribution at the next run.
    exec("UPDATE KORVA_VEN.PARAMETROS SET GERAR_CONTRIBUICAO_FUNDEINFRA = 0");
    fundeinfra(month, 0, may(1), may(31), 1, db::Value());
    EXPECT_TRUE(entries(month).empty());
}

// The fund begins in 2023: a sale of 31/12/2022 books nothing, one of 02/01/2023 its 0.5%.
TEST_F(AssessmentProcedures, FundeinfraBooksNoSaleBeforeTheFundsFirstYear) {
    companies("GO");
    auto b = build();
    const long history = b.addHistory(historyData("FUNDEINFRA", "D", "", true));
    b.insert("KORVA_VEN.CATEGORIA_AJUSTES_EFD", {{"ID_CATEGORIA_AJUSTES_EFD", 1},
                                                 {"CATEGORIA", 10},
                                                 {"UF", "GO"},
                                                 {"FINALIDADE", "FI"},
                                                 {"ID_HISTORICO_ICMS", history},
                                                 {"CODIGO_AJUSTE_DOC_FISCAL", "GO40000029"}});
    // The contribution is switched on for the whole test, so an empty December can't be explained
    // by a company that has not opted in.
    b.insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                      {"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                                      {"RECOLHIMENTO_FUNDEINFRA", "A"}});
    // Both sales go in before either computation. At 0.5% the first would book 20.00 and the
    // second books 12.34, so the amount also tells which sale was counted.
    for (const auto &[dia, valor] :
         {std::pair{encode(2022, 12, 31), 4000.00}, std::pair{encode(2023, 1, 2), 2468.00}}) {
        erpdb::NoteData n;
        n.company = 1;
        n.entity = customerSp;
        n.number = ++noteNumber;
        n.issued = dia;
        n.category = 10;
        erpdb::ItemData i;
        i.unitPrice = valor;
        b.addOutgoing(n, {i});
    }
    // Each month needs an assessment of its own, as entries are read by assessment key.
    const long dezembro = b.addAssessment(1, 2022, 12), janeiro = b.addAssessment(1, 2023, 1);
    fundeinfra(dezembro, 0, encode(2022, 12, 1), encode(2022, 12, 31), 1, db::Value());
    EXPECT_TRUE(entries(dezembro).empty());
    fundeinfra(janeiro, 0, encode(2023, 1, 1), encode(2023, 1, 31), 1, db::Value());
    const auto lancados = entries(janeiro);
    ASSERT_EQ(lancados.size(), 1u);
    EXPECT_DOUBLE_EQ(lancados[0].value, 12.34);
}

TEST_F(AssessmentProcedures, AMonthsFundsLeaveOutTheDaysOfItsPartials) {
    companies("MT");
    auto b = build();
    const long history = b.addHistory(historyData("FEEF/MT", "D", "MT050009", true));
    b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1}, {"ID_HISTORICO_FEEF", history}});
    // Switches off the entries for sales credits, so the two sales leave only FEEF entries to
    // check, although they do carry presumed credit.
    const long month = b.addAssessment(1, 2024, 5, {{"SAIDA_CREDITO_REGISTRO_E110", 0}});
    const long partial = b.addPartial(month, 1, may(1), may(15));
    // Benefits: 100.00 on 10/05 (inside the partial) and 200.00 on 20/05 (code 2). FEEF 10%:
    // the partial 10.00, the rest of the month 20.00; the month also holds a copy of the 10.00.
    sale(1, may(10), customerSp, 100.00, 0, "");
    sale(2, may(20), customerSp, 200.00, 0, "");
    // Must come before the partial's gerar_apuracao_icms, which copies into the month whatever the
    // partial holds at that moment; the other way round there would be no 10.00 to copy yet.
    fund("apurar_feef", month, partial, may(1), may(15), 1);
    gerarApuracaoIcms(month, partial, may(1), may(15));
    // Covers 16/05 to 31/05 only. If it also took the partial's days, it would book 30.00, and
    // with the copy the 10.00 would be in the month twice.
    fund("apurar_feef", month, 0, may(1), may(31), 1);

    auto own = entries(partial);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_DOUBLE_EQ(own[0].value, 10.00);
    auto monthly = entries(month);
    ASSERT_EQ(monthly.size(), 2u);
    EXPECT_EQ(monthly[0].copyOf, own[0].id);
    EXPECT_DOUBLE_EQ(monthly[0].value, 10.00);
    EXPECT_EQ(monthly[1].origin, "F");
    EXPECT_DOUBLE_EQ(monthly[1].value, 20.00);

    // A closed partial is not computed.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE WHERE ID_APURACAO_ICMS = " +
         std::to_string(partial));
    // Only the partial is closed and the month stays open, so the procedure has to check the
    // assessment it is about to write to and not just the month.
    EXPECT_THROW(fund("apurar_feef", month, partial, may(1), may(15), 1), db::Error);
}

// The sale has a presumed credit that FEEF would count in MT, so it is the state of the company
// that keeps the list empty.
TEST_F(AssessmentProcedures, FundsOfAnotherStateWriteNothing) {
    companies("SP");
    const long history = build().addHistory(historyData("FEEF", "D"));
    const long month = build().addAssessment(1, 2024, 5);
    sale(1, may(3), customerSp, 300.00, history, "X");
    // No history is set in PARAMETRO_LIVROS here, which makes the FEEF run in MT fail. In SP the
    // call returns without an error, so the state is checked before the history is required.
    fund("apurar_feef", month, 0, may(1), may(31), 1);
    fund("apurar_fundersul", month, 0, may(1), may(31), 1);
    EXPECT_TRUE(entries(month).empty());
}

} // namespace
