// The per-state books, ICMS ST and DIFAL/FCP, on a small month worked out by hand; what a
// recomputation keeps (keys, typed payment data); the credit batch and the inconsistency list.
#include "erpdb/builders.h"
#include "erpdb/procedures.h"
#include "erpdb/schema.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"
#include "db/session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A fresh stand-in database in memory with the procedures registered.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=KORVA"});
        erpdb::createSchema(conn());
        erpdb::registerProcedures();
    }
    void TearDown() override { db::Session::defaultSession().closeHandle(handle); }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    db::Value scalar(const std::string &sql, const db::Binds &binds = {}) {
        auto cur = conn().query(sql, binds);
        return cur->next() ? cur->value(0) : db::Value();
    }
    static db::DateTime date(int y, int m, int d) { return db::dates::encode(y, m, d); }

    db::Handle handle = 0;
};

erpdb::CompanyData company(int code, const char *cnpj, const char *uf) {
    erpdb::CompanyData c;
    c.code = code;
    c.name = "Frigorífico " + std::to_string(code);
    c.cnpj = cnpj;
    c.uf = uf;
    return c;
}

erpdb::EntityData entity(const char *name, const char *document, const char *uf) {
    erpdb::EntityData e;
    e.name = name;
    e.cpfCnpj = document;
    e.stateReg = "ISENTO";
    e.uf = uf;
    return e;
}

class StateBooks : public StandIn {
protected:
    void SetUp() override {
        StandIn::SetUp();
        erpdb::Builder b(conn());
        b.addCompany(company(1, "12.345.678/0001-95", "MS"));
        b.addCompany(company(2, "12345678000195", "MS"));
        b.addCompany(company(3, "98.765.432/0001-98", "MS"));
        sp = b.addEntity(entity("Cliente SP", "11222333000181", "SP"));
        pr = b.addEntity(entity("Cliente PR", "33444555000163", "PR"));
        april = b.addAssessment(1, 2024, 4);
        month = b.addAssessment(1, 2024, 5);
        // Carried from April: ST credit 7.77 in SP; DIFAL credit 3.00 in PR (a negative tax, as
        // computed) and 1.10 in SP (as April's closing wrote it back, its tax to pay 0).
        b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 901},
                                                {"ID_APURACAO_ICMS", april},
                                                {"UF", "SP"},
                                                {"SALDO_CREDOR_TRANSPORTAR", 7.77}});
        b.insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", 901},
                                              {"ID_APURACAO_ICMS", april},
                                              {"UF", "PR"},
                                              {"ORIGEM", "D"},
                                              {"IMPOSTO_RECOLHER", -3.00}});
        b.insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", 902},
                                              {"ID_APURACAO_ICMS", april},
                                              {"UF", "SP"},
                                              {"ORIGEM", "D"},
                                              {"IMPOSTO_RECOLHER", 0.0},
                                              {"SALDO_CREDOR_TRANSPORTAR", 1.10}});
        // May 2024 (codes 1 and 2 share the CNPJ, code 3 does not count):
        //   out  SP  ST 100.00 + 50.50 (code 1) + 9.50 (code 2); DIFAL dest 40.00, FCP 8.00
        //   out  PR  ST 20.00; DIFAL dest 12.34, origin share 1.00 (for MS)
        //   out  SP  code 3: ST 500.00, DIFAL 70.00 -- ignored
        //   in   SP  return of a sale (CFOP 2202): ST 10.00, DIFAL dest 4.00, FCP 0.80
        //   in   PR  purchase (CFOP 2102): ST 5.00 the supplier retained -- no credit
        //   in   PR  refund of ST (CFOP 2603): 3.25
        sell(1, sp, 5, 100.00,
             {{"VALOR_ICMS_INTER_UF_DESTINO", 40.00}, {"VALOR_COMBATE_POBREZA", 8.00}});
        sell(1, sp, 6, 50.50, {});
        sell(2, sp, 7, 9.50, {});
        sell(1, pr, 8, 20.00,
             {{"VALOR_ICMS_INTER_UF_DESTINO", 12.34}, {"VALOR_ICMS_INTER_UF_REM", 1.00}});
        sell(3, sp, 9, 500.00, {{"VALOR_ICMS_INTER_UF_DESTINO", 70.00}});
        receive(2, sp, 2202, 10.00,
                {{"VALOR_ICMS_INTER_UF_DESTINO", 4.00}, {"VALOR_COMBATE_POBREZA", 0.80}});
        receive(1, pr, 2102, 5.00, {});
        receive(2, pr, 2603, 3.25, {});
    }

    void sell(int company, long customer, int day, double st, const erpdb::Columns &extra) {
        erpdb::NoteData n;
        n.company = company;
        n.entity = customer;
        n.number = ++number;
        n.issued = date(2024, 5, day);
        erpdb::ItemData i;
        i.cfop = 6401;
        i.unitPrice = 1000;
        i.stValue = st;
        i.extra = extra;
        erpdb::Builder(conn()).addOutgoing(n, {i});
    }
    void receive(int company, long partner, int cfop, double st, const erpdb::Columns &extra) {
        erpdb::NoteData n;
        n.company = company;
        n.entity = partner;
        n.number = ++number;
        n.issued = date(2024, 5, 22);
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = 500;
        i.stValue = st;
        i.extra = extra;
        erpdb::Builder(conn()).addIncoming(n, {i});
    }

    void run(const char *procedure, long id) {
        conn().execute(std::string("begin korva_fis.") + procedure +
                           "(p_id_apuracao_icms => :p_id_apuracao_icms); end;",
                       {{"p_id_apuracao_icms", static_cast<double>(id), db::DataType::Float}});
    }
    void exec(const std::string &sql) { conn().execute(sql, {}); }

    // Column values of the state rows of an assessment, by UF (and ORIGEM for DIFAL).
    std::map<std::string, std::map<std::string, db::Value>> rows(const std::string &table,
                                                                 long id) {
        std::map<std::string, std::map<std::string, db::Value>> out;
        auto cur = conn().query("SELECT * FROM " + table + " WHERE ID_APURACAO_ICMS = :ID",
                                {{"ID", static_cast<double>(id), db::DataType::Float}});
        while (cur->next()) {
            std::map<std::string, db::Value> r;
            for (int i = 0; i < cur->columnCount(); ++i)
                r[cur->column(i).name] = cur->value(i);
            const std::string key =
                r["UF"].toString() + (r.count("ORIGEM") ? r["ORIGEM"].toString() : "");
            out[key] = r;
        }
        return out;
    }
    static double n(const db::Value &v) { return v.isNull() ? 0.0 : v.toFloat(); }

    long sp = 0, pr = 0, april = 0, month = 0, number = 0;
};

TEST_F(StateBooks, StBookHasOneRowPerStateOfTheCnpj) {
    run("pkg_apuracao_icms_st.apurar_icms_st", month);
    auto st = rows("KORVA_FIS.APURACAO_ICMS_ST", month);
    ASSERT_EQ(st.size(), 2u);
    struct Expected {
        const char *uf;
        double out, in, returns, previous;
    } expected[] = {{"SP", 160.00, 0, 10.00, 7.77}, {"PR", 20.00, 3.25, 0, 0}};
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.uf);
        auto &r = st[e.uf];
        EXPECT_DOUBLE_EQ(n(r["VALOR_SAIDA"]), e.out);
        EXPECT_DOUBLE_EQ(n(r["VALOR_ENTRADA"]), e.in);
        EXPECT_DOUBLE_EQ(n(r["VALOR_DEVOLUCAO_ICMS_ST"]), e.returns);
        EXPECT_DOUBLE_EQ(n(r["SALDO_CREDOR_PERIODO_ANTERIOR"]), e.previous);
    }
}

TEST_F(StateBooks, RecomputingKeepsKeysTypedPaymentDataAndRowsWithEntries) {
    run("pkg_apuracao_icms_st.apurar_icms_st", month);
    auto first = rows("KORVA_FIS.APURACAO_ICMS_ST", month);
    const db::Value spKey = first["SP"]["ID_APURACAO_ICMS_ST"];
    const db::Value prKey = first["PR"]["ID_APURACAO_ICMS_ST"];
    // The user types SP's payment data and an adjustment of PR; then PR's sale is cancelled.
    exec("UPDATE KORVA_FIS.APURACAO_ICMS_ST SET CODIGO_RECEITA_EFD = '100099', "
         "ID_TABELA_OBRIGACAO_ICMS = 4, DATA_VENCIMENTO_RECOLHER = TO_DATE('09/06/2024') "
         "WHERE UF = 'SP' AND ID_APURACAO_ICMS = " +
         std::to_string(month));
    exec("INSERT INTO KORVA_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, "
         "ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, VALOR) VALUES (1, " +
         prKey.toString() + ", " + std::to_string(month) + ", 2)");
    exec("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE DOCUMENTO = 4");
    exec("DELETE FROM KORVA_MAT.ITEM_ENTRADA");

    run("pkg_apuracao_icms_st.apurar_icms_st", month);
    auto again = rows("KORVA_FIS.APURACAO_ICMS_ST", month);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again["SP"]["ID_APURACAO_ICMS_ST"], spKey);
    EXPECT_EQ(again["SP"]["CODIGO_RECEITA_EFD"], db::Value("100099"));
    EXPECT_DOUBLE_EQ(n(again["SP"]["ID_TABELA_OBRIGACAO_ICMS"]), 4);
    EXPECT_DOUBLE_EQ(again["SP"]["DATA_VENCIMENTO_RECOLHER"].toDateTime().days,
                     date(2024, 6, 9).days);
    EXPECT_DOUBLE_EQ(n(again["SP"]["VALOR_DEVOLUCAO_ICMS_ST"]), 0);
    // PR lost its movement but keeps its row (and key) for the adjustment typed on it.
    EXPECT_EQ(again["PR"]["ID_APURACAO_ICMS_ST"], prKey);
    EXPECT_DOUBLE_EQ(n(again["PR"]["VALOR_SAIDA"]), 0);

    exec("DELETE FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM");
    run("pkg_apuracao_icms_st.apurar_icms_st", month);
    EXPECT_EQ(rows("KORVA_FIS.APURACAO_ICMS_ST", month).count("PR"), 0u);
}

TEST_F(StateBooks, APartialBookCoversItsDaysAndBringsNoCreditForward) {
    // 01-15/05 holds the sales of the 5th to the 8th, not the incoming notes of the 22nd; the
    // credit of April stays with the month.
    const long partial =
        erpdb::Builder(conn()).addPartial(month, 1, date(2024, 5, 1), date(2024, 5, 15));
    run("pkg_apuracao_icms_st.apurar_icms_st", partial);
    auto st = rows("KORVA_FIS.APURACAO_ICMS_ST", partial);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_DOUBLE_EQ(n(st["SP"]["VALOR_SAIDA"]), 160.00);
    EXPECT_DOUBLE_EQ(n(st["SP"]["VALOR_DEVOLUCAO_ICMS_ST"]), 0);
    EXPECT_DOUBLE_EQ(n(st["SP"]["SALDO_CREDOR_PERIODO_ANTERIOR"]), 0);
    EXPECT_DOUBLE_EQ(n(st["PR"]["VALOR_ENTRADA"]), 0);
    EXPECT_TRUE(rows("KORVA_FIS.APURACAO_ICMS_ST", month).empty());
}

TEST_F(StateBooks, DifalRowsFillTheirOwnColumnsAndStoreTheBalance) {
    run("pkg_apuracao_difal.apurar_difal", month);
    auto difal = rows("KORVA_FIS.APURACAO_DIFAL", month);
    // SP D: 40.00 - 4.00 returned - 1.10 carried = 34.90; SP F: 8.00 - 0.80 = 7.20;
    // PR D: 12.34 - 3.00 carried = 9.34; MS D: the origin share 1.00. No PR FCP row.
    struct Expected {
        const char *key;
        double out, returns, previous, balance;
    } expected[] = {{"SPD", 40.00, 4.00, 1.10, 34.90},
                    {"SPF", 8.00, 0.80, 0, 7.20},
                    {"PRD", 12.34, 0, 3.00, 9.34},
                    {"MSD", 1.00, 0, 0, 1.00}};
    ASSERT_EQ(difal.size(), 4u);
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.key);
        auto &r = difal[e.key];
        const bool fcp = e.key[2] == 'F';
        EXPECT_DOUBLE_EQ(n(r[fcp ? "VALOR_SAIDA_FCP" : "VALOR_SAIDA_DIFAL"]), e.out);
        EXPECT_TRUE(r[fcp ? "VALOR_SAIDA_DIFAL" : "VALOR_SAIDA_FCP"].isNull());
        EXPECT_TRUE(r[fcp ? "VALOR_ENTRADA_DIFAL" : "VALOR_ENTRADA_FCP"].isNull());
        EXPECT_DOUBLE_EQ(n(r["VALOR_DEVOLUCAO_DIFAL"]), e.returns);
        EXPECT_DOUBLE_EQ(n(r["SALDO_CREDOR_PERIODO_ANTERIOR"]), e.previous);
        EXPECT_DOUBLE_EQ(n(r["SALDO_DEVEDOR"]), e.balance);
        EXPECT_DOUBLE_EQ(n(r["IMPOSTO_RECOLHER"]), e.balance);
        // No DIFAL parameters: the rows are written all the same, without payment codes.
        EXPECT_TRUE(r["CODIGO_RECEITA_EFD"].isNull());
    }
}

TEST_F(StateBooks, DifalRecomputationKeepsKeysAndTypedDataAndCountsTheEntries) {
    run("pkg_apuracao_difal.apurar_difal", month);
    auto first = rows("KORVA_FIS.APURACAO_DIFAL", month);
    const db::Value spKey = first["SPD"]["ID_APURACAO_DIFAL"];
    erpdb::Builder b(conn());
    erpdb::HistoryData deduction;
    deduction.description = "Dedução DIFAL";
    deduction.type = "E";
    const long h = b.addHistory(deduction);
    erpdb::HistoryData debit;
    debit.description = "Outros débitos DIFAL";
    debit.type = "D";
    const long d = b.addHistory(debit);
    exec("UPDATE KORVA_FIS.APURACAO_DIFAL SET CODIGO_RECEITA_EFD = '100102' WHERE "
         "ID_APURACAO_DIFAL = " +
         spKey.toString());
    // SP D entries: other debit 2.50, deduction 50.00. Balance 34.90 + 2.50 = 37.40; the
    // deduction brings the tax to pay to 0 and carries nothing (it is no credit).
    for (auto [hist, value] : {std::pair{d, 2.50}, std::pair{h, 50.00}})
        exec(
            "INSERT INTO KORVA_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL, "
            "ID_HISTORICO_ICMS, VALOR) VALUES (KORVA_FIS.SQ_APURACAO_DIFAL_ITEM.NEXTVAL, " +
            spKey.toString() + ", " + std::to_string(hist) + ", " +
            db::numbers::pointFixed(value, 2) + ")");
    b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1},
                                            {"CODIGO_RECEITA_DIFAL", "100110"},
                                            {"ID_TABELA_OBRIGACAO_DIFAL", 3}});

    run("pkg_apuracao_difal.apurar_difal", month);
    auto again = rows("KORVA_FIS.APURACAO_DIFAL", month);
    EXPECT_EQ(again["SPD"]["ID_APURACAO_DIFAL"], spKey);
    EXPECT_EQ(again["SPD"]["CODIGO_RECEITA_EFD"], db::Value("100102"));
    EXPECT_DOUBLE_EQ(n(again["SPD"]["ID_TABELA_OBRIGACAO_ICMS"]), 3);
    EXPECT_DOUBLE_EQ(n(again["SPD"]["SALDO_DEVEDOR"]), 37.40);
    // The deductions' excess over the balance is the credit carried.
    EXPECT_DOUBLE_EQ(n(again["SPD"]["IMPOSTO_RECOLHER"]), -12.60);
    EXPECT_EQ(again["PRD"]["CODIGO_RECEITA_EFD"], db::Value("100110"));
    EXPECT_TRUE(again["SPF"]["CODIGO_RECEITA_EFD"].isNull());
    for (const auto &[key, r] : first)
        EXPECT_EQ(again[key]["ID_APURACAO_DIFAL"], r.at("ID_APURACAO_DIFAL")) << key;
}

TEST_F(StateBooks, AClosedOrMissingAssessmentIsRefusedAndLeavesNothing) {
    exec("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE WHERE ID_APURACAO_ICMS = " +
         std::to_string(month));
    for (const char *procedure :
         {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"}) {
        EXPECT_THROW(run(procedure, month), db::Error) << procedure;
        EXPECT_THROW(run(procedure, 999), db::Error) << procedure;
    }
    EXPECT_TRUE(rows("KORVA_FIS.APURACAO_ICMS_ST", month).empty());
    EXPECT_TRUE(rows("KORVA_FIS.APURACAO_DIFAL", month).empty());
}

// ---- the presumed-credit batch ----

TEST_F(StateBooks, CreditBatchChangesOnlyTheSelectedItemsOfItsKind) {
    erpdb::HistoryData credit;
    credit.description = "Crédito presumido";
    credit.type = "C";
    const long h = erpdb::Builder(conn()).addHistory(credit);
    auto ids = [&](int kind) {
        std::vector<long> out;
        auto cur = conn().query("SELECT ID_ITEM_NOTA FROM KORVA_NFE.ITEM_NOTA WHERE "
                                "TIPO_DOCUMENTO = :T ORDER BY ID_ITEM_NOTA",
                                {{"T", kind, db::DataType::Integer}});
        while (cur->next())
            out.push_back(static_cast<long>(cur->value(0).toInteger()));
        return out;
    };
    const auto sales = ids(1);
    const auto purchases = ids(0);
    ASSERT_GE(sales.size(), 2u);
    // Two sales and one purchase selected; the batch of kind "S" leaves the purchase alone.
    for (long id : {sales[0], sales[1], purchases[0]})
        exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (99, " + std::to_string(id) +
             ")");
    auto batch = [&](int history, double rate, int baseValue, const char *kind) {
        conn().execute(
            "begin korva_fis.pkg_apuracao_icms.altera_credpresumido_outorgado(:p1, :p2, :p3, "
            ":p4, :p5, :p6, :p7, :p8, :p9, :p10); commit; end;",
            {{"p1", 1.0, db::DataType::Float},
             {"p2", "MS10000001", db::DataType::Text},
             {"p3", 0.0, db::DataType::Float},
             {"p4", "", db::DataType::Text},
             {"p5", static_cast<double>(history != 0), db::DataType::Float},
             {"p6", static_cast<double>(history), db::DataType::Float},
             {"p7", 1.0, db::DataType::Float},
             {"p8", rate, db::DataType::Float},
             {"p9", static_cast<double>(baseValue), db::DataType::Float},
             {"p10", kind, db::DataType::Text}});
    };
    // Each sale's item is 1,000.00 with no ICMS base: 3% of it is 30.00.
    batch(static_cast<int>(h), 3, 1, "S");
    auto item = [&](long id, const char *column) {
        return scalar(std::string("SELECT ") + column +
                          " FROM KORVA_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = :ID",
                      {{"ID", static_cast<double>(id), db::DataType::Float}});
    };
    for (long id : {sales[0], sales[1]}) {
        EXPECT_EQ(item(id, "COD_AJUSTE_CREDITO_PRESUMIDO"), db::Value("MS10000001"));
        EXPECT_DOUBLE_EQ(item(id, "ID_HISTORICO_CRED_PRESUMIDO").toFloat(), h);
        EXPECT_DOUBLE_EQ(item(id, "VALOR_CREDITO_PRESUMIDO").toFloat(), 30.00);
        EXPECT_DOUBLE_EQ(item(id, "BASE_CREDITO_PRESUMIDO").toFloat(), 1000.00);
    }
    EXPECT_TRUE(item(sales[2], "COD_AJUSTE_CREDITO_PRESUMIDO").isNull());
    EXPECT_TRUE(item(purchases[0], "COD_AJUSTE_CREDITO_PRESUMIDO").isNull());

    // A rate of 0 clears the credit; an unknown history is refused before anything changes.
    batch(0, 0, 1, "S");
    EXPECT_TRUE(item(sales[0], "VALOR_CREDITO_PRESUMIDO").isNull());
    EXPECT_THROW(batch(4242, 5, 1, "S"), db::Error);
    EXPECT_TRUE(item(sales[0], "ALIQUOTA_CREDITO_PRESUMIDO").isNull());
}

// ---- the inconsistency list ----

TEST_F(StateBooks, InconsistenciesListUnauthorizedNotesOfTheCompanyOrOfItsCnpj) {
    exec("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO_NFE = 'P' WHERE DOCUMENTO = 3");
    exec("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO_NFE = 'P', FORMA_EMISSAO = '3' "
         "WHERE DOCUMENTO = 2");
    exec("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'D' WHERE DOCUMENTO = 5");
    auto list = [&](int consolidate) {
        std::vector<std::tuple<double, std::string, std::string>> out;
        auto cur = conn().query(
            "SELECT DOCUMENTO, FORMA_EMISSAO, DESCRICAO_INCONSISTENCIA FROM "
            "TABLE(KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL(:P_CODIGO_EMPRESA,"
            " "
            ":P_DATA_INICIAL, :P_DATA_FINAL, :P_CONSOLIDAR_EMPRESA_CNPJ)) WHERE APURACAO = "
            "'ICMS/IPI' ORDER BY DOCUMENTO",
            {{"P_CODIGO_EMPRESA", 1.0, db::DataType::Float},
             {"P_DATA_INICIAL", date(2024, 5, 1), db::DataType::DateTime},
             {"P_DATA_FINAL", date(2024, 5, 31), db::DataType::DateTime},
             {"P_CONSOLIDAR_EMPRESA_CNPJ", static_cast<double>(consolidate), db::DataType::Float}});
        while (cur->next())
            out.emplace_back(cur->value(0).toFloat(), cur->value(1).toString(),
                             cur->value(2).toString());
        return out;
    };
    // Notes 1, 2 and 4 are company 1's, note 3 company 2's, note 5 company 3's.
    auto own = list(0);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(std::get<0>(own[0]), 2);
    EXPECT_EQ(std::get<1>(own[0]), "SCAN");
    EXPECT_EQ(std::get<2>(own[0]), "Nota emitida em contingência não autorizada");
    // The list form's call leaves the consolidation flag out: it defaults to the company alone.
    auto cur = conn().query(
        "SELECT COUNT(*) FROM TABLE(KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL("
        ":P_CODIGO_EMPRESA, :P_DATA_INICIAL, :P_DATA_FINAL)) WHERE APURACAO = 'ICMS/IPI'",
        {{"P_CODIGO_EMPRESA", 1.0, db::DataType::Float},
         {"P_DATA_INICIAL", date(2024, 5, 1), db::DataType::DateTime},
         {"P_DATA_FINAL", date(2024, 5, 31), db::DataType::DateTime}});
    ASSERT_TRUE(cur->next());
    EXPECT_EQ(cur->value(0).toInteger(), 1);
    auto cnpj = list(1);
    ASSERT_EQ(cnpj.size(), 2u);
    EXPECT_EQ(std::get<0>(cnpj[1]), 3);
    EXPECT_EQ(std::get<2>(cnpj[1]), "Nota fiscal eletrônica não autorizada");
}

} // namespace
