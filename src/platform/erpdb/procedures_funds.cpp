// The state fund contributions: FEEF (Mato Grosso), FUNDERSUL (Mato Grosso do Sul) and
// FUNDEINFRA (Goiás), each written as automatic adjustment entries of the assessment being
// computed (the partial's own when a partial is computed).
#include "procedures.h"
#include "procedures_support.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/routines.h"

namespace erpdb {

namespace {

using namespace procedures;

// What every fund procedure receives and works on.
struct FundRun {
    Assessment target; // the assessment whose entries are written
    int company = 0;
    db::DateTime start, end;
    long long mainId = 0; // not 0 for a whole-month run: its partials' days are left out
    Row parameters;       // KORVA_FIS.PARAMETRO_LIVROS of the company, empty when missing
    db::Binds period() const { return binds({{"INICIO", start}, {"FIM", end}}); }
};

FundRun openRun(db::ProcedureCall &call, bool consolidate) {
    db::Connection &c = call.connection();
    FundRun run;
    run.company = argInt(call, "CODIGO_EMPRESA", 0);
    run.start = argDate(call, "P_DATA_INICIO", 1);
    run.end = argDate(call, "P_DATA_FIM", 2);
    const long long id = argId(call, "P_ID_APURACAO_ICMS", 3);
    const long long partial = argId(call, "P_ID_APURACAO_PARCIAL", 4);
    run.target = loadAssessment(c, partial ? partial : id, consolidate);
    run.target.companies =
        companiesOf(c, run.company ? run.company : run.target.company, consolidate);
    if (!run.company)
        run.company = run.target.company;
    run.mainId = partial ? 0 : id;
    if (auto p = fetchOne(c, "SELECT * FROM KORVA_FIS.PARAMETRO_LIVROS WHERE CODIGO_EMPRESA = :E",
                          binds({{"E", run.company}})))
        run.parameters = *p;
    return run;
}

std::string stateOf(db::Connection &c, int company) {
    auto row = fetchOne(c, "SELECT UF FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                        binds({{"E", company}}));
    return row ? row->text("UF") : "";
}

db::Value requiredHistory(const FundRun &run, const char *column, const char *fund) {
    const db::Value &h = run.parameters[column];
    if (h.isNull())
        throw db::Error(std::string("Histórico do ") + fund +
                        " não informado nos Parâmetros dos Livros Fiscais da empresa " +
                        std::to_string(run.company) + ". Por favor verifique!");
    return h;
}

double percentOr(const Row &parameters, const char *column, double fallback) {
    const db::Value &v = parameters[column];
    return v.isNull() ? fallback : v.toFloat();
}

// FEEF/MT: a share of the tax benefits enjoyed in the period, the presumed or granted credits
// and the ICMS relief of the outgoing documents.
void apurarFeef(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const bool consolidate = argInt(call, "P_CONSOLIDAR_EMPRESA_CNPJ", 5) != 0;
    FundRun run = openRun(call, consolidate);
    const EntryRules rules{"F", "ORIGEM = 'F' AND NVL(AUTOMATICO, 0) = 1", true};

    const bool configured = !run.parameters["ID_HISTORICO_FEEF"].isNull() ||
                            !run.parameters["PERCENTUAL_FEEF"].isNull();
    if (stateOf(c, run.company) != "MT" && !configured) {
        syncEntries(c, run.target.id, rules, {});
        return;
    }
    auto row = fetchOne(c,
                        "SELECT NVL(SUM(NVL(S.VALOR_CREDITO_PRESUMIDO, 0) + "
                        "NVL(S.VALOR_DESONERACAO_ICMS, 0)), 0) BENEFICIO "
                        "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS S WHERE " +
                            documentScope(run.target.companies, "S", true, run.mainId),
                        run.period());
    const double benefit = money(row ? row->number("BENEFICIO") : 0);
    const double percent = percentOr(run.parameters, "PERCENTUAL_FEEF", 10.0);
    const double value = percentOf(benefit, percent);
    std::vector<Entry> wanted;
    if (value > 0) {
        Entry e;
        e.history = requiredHistory(run, "ID_HISTORICO_FEEF", "FEEF");
        e.code = adjustmentCode(c, e.history);
        e.value = value;
        e.dueDate = dayOfNextMonth(run.end, 5);
        e.note = "FEEF " + periodText(run.start, run.end) + ": " + db::Value(percent).toString() +
                 "% sobre benefícios fiscais de " + db::Value(benefit).toString();
        e.kind = "FE";
        wanted.push_back(e);
    }
    syncEntries(c, run.target.id, rules, wanted);
}

// FUNDERSUL/MS: the contribution that keeps the ICMS deferred on the internal purchases of
// cattle and farm products; the buyer pays a share of the value of the deferred purchases.
void apurarFundersul(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const bool consolidate = argInt(call, "P_CONSOLIDAR_EMPRESA_CNPJ", 5) != 0;
    FundRun run = openRun(call, consolidate);
    const EntryRules rules{"U", "ORIGEM = 'U' AND NVL(AUTOMATICO, 0) = 1", true};
    const std::string state = stateOf(c, run.company);
    const double percent = percentOr(run.parameters, "PERCENTUAL_FUNDERSUL", 0.0);
    if (state != "MS" || percent <= 0) {
        syncEntries(c, run.target.id, rules, {});
        return;
    }
    db::Binds b = run.period();
    b.push_back({"UF", db::Value(state), db::DataType::Text});
    auto row = fetchOne(c,
                        "SELECT NVL(SUM(NVL(E.VALOR_CONTABIL, 0)), 0) BASE "
                        "FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS E WHERE " +
                            documentScope(run.target.companies, "E", false, run.mainId) +
                            " AND E.UF = :UF AND SUBSTR(E.CFOP, 1, 1) = '1'"
                            " AND NVL(E.VALOR_ICMS, 0) = 0 AND ("
                            "SUBSTR(E.NCM, 1, 4) IN ('0102', '1005', '1201', '5201', '1006')"
                            " OR SUBSTR(E.NCM, 1, 4) IN ('1001', '1007', '1008', '1202'))",
                        b);
    const double base = money(row ? row->number("BASE") : 0);
    const double value = percentOf(base, percent);
    std::vector<Entry> wanted;
    if (value > 0) {
        Entry e;
        e.history = requiredHistory(run, "ID_HISTORICO_FUNDERSUL", "FUNDERSUL");
        e.code = adjustmentCode(c, e.history);
        e.value = value;
        e.dueDate = dayOfNextMonth(run.end, 10);
        e.note = "FUNDERSUL " + periodText(run.start, run.end) + ": " +
                 db::Value(percent).toString() + "% sobre aquisições com diferimento de " +
                 db::Value(base).toString();
        e.kind = "FU";
        wanted.push_back(e);
    }
    // The FUNDERSUL the sales' C197 lines declare (code MS70000002, a special debit), booked
    // under its own code beside the contribution on the purchases.
    auto sales = fetchOne(c,
                          "SELECT NVL(SUM(NVL(S.VALOR_FUNDERSUL, 0)), 0) VALOR FROM "
                          "KORVA_FIS.V_NOTA_SAIDA_ICMS S WHERE " +
                              documentScope(run.target.companies, "S", true, run.mainId) +
                              " AND NVL(S.VALOR_FUNDERSUL, 0) > 0 AND S.DATA_EMISSAO >= "
                              "TO_DATE('01/03/2019', 'DD/MM/YYYY') AND " +
                              withBookNote("S"),
                          run.period());
    if (const double v = money(sales ? sales->number("VALOR") : 0); v > 0) {
        Entry e;
        e.history = requiredHistory(run, "ID_HISTORICO_FUNDERSUL", "FUNDERSUL");
        e.code = "MS70000002";
        e.value = v;
        e.dueDate = dayOfNextMonth(run.end, 10);
        e.note = "FUNDERSUL " + periodText(run.start, run.end) +
                 " declarado nos documentos fiscais de saída";
        e.kind = "AD";
        wanted.push_back(e);
    }
    syncEntries(c, run.target.id, rules, wanted);
}

// The database's own rule for the FUNDEINFRA due date (a day of the following month).
db::DateTime fundeinfraDueDate(db::Connection &c, int company, db::DateTime end) {
    auto row =
        fetchOne(c,
                 "SELECT KORVA_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(:E, :FIM) "
                 "VENCIMENTO FROM DUAL",
                 binds({{"E", company}, {"FIM", end}}));
    if (!row || (*row)["VENCIMENTO"].isNull())
        throw db::Error("Não foi possível calcular o vencimento do FUNDEINFRA da empresa " +
                        std::to_string(company) + ".");
    return db::dates::truncDay((*row)["VENCIMENTO"].toDateTime());
}

// FUNDEINFRA/GO: an optional contribution on the sales of the products whose order category
// carries a FUNDEINFRA adjustment ('FI') for the company's state, for companies that opted in;
// the fund exists from 2023.
void apurarFundeinfra(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    FundRun run = openRun(call, true);
    const EntryRules rules{
        "I", "ORIGEM = 'I' AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL AND NVL(AUTOMATICO, 0) = 1",
        false};

    auto opted =
        fetchOne(c,
                 "SELECT NVL(GERAR_CONTRIBUICAO_FUNDEINFRA, 0) G FROM KORVA_VEN.PARAMETROS "
                 "WHERE CODIGO_EMPRESA = :E",
                 binds({{"E", run.company}}));
    if (!opted || opted->integer("G") != 1) {
        syncEntries(c, run.target.id, rules, {});
        return;
    }

    db::DateTime due = fundeinfraDueDate(c, run.company, run.end);
    if (auto v = call.optionalArg("P_DATA_VENCIMENTO", 5); v && !v->isNull()) {
        const db::DateTime typed = db::dates::truncDay(v->toDateTime());
        if (typed.days > 0)
            due = typed;
    }
    const double percent = percentOr(run.parameters, "PERCENTUAL_FUNDEINFRA", 0.5);
    db::Binds b = run.period();
    b.push_back({"UF", db::Value(stateOf(c, run.company)), db::DataType::Text});
    const auto groups =
        fetch(c,
              "SELECT A.ID_HISTORICO_ICMS, A.CODIGO_AJUSTE_DOC_FISCAL, "
              "NVL(SUM(NVL(S.VALOR_CONTABIL, 0)), 0) BASE FROM KORVA_FIS.V_NOTA_SAIDA_ICMS S "
              "JOIN KORVA_VEN.CATEGORIA_AJUSTES_EFD A ON A.CATEGORIA = S.CATEGORIA AND "
              "A.UF = :UF AND A.FINALIDADE = 'FI' WHERE " +
                  documentScope(run.target.companies, "S", true, run.mainId) +
                  " AND S.DATA_EMISSAO >= TO_DATE('01/01/2023', 'DD/MM/YYYY')"
                  " GROUP BY A.ID_HISTORICO_ICMS, A.CODIGO_AJUSTE_DOC_FISCAL"
                  " ORDER BY A.ID_HISTORICO_ICMS, A.CODIGO_AJUSTE_DOC_FISCAL",
              b);
    std::vector<Entry> wanted;
    for (const Row &g : groups) {
        const double base = money(g.number("BASE"));
        const double value = percentOf(base, percent);
        if (value <= 0)
            continue;
        Entry e;
        e.history = g["ID_HISTORICO_ICMS"].isNull()
                        ? requiredHistory(run, "ID_HISTORICO_FUNDEINFRA", "FUNDEINFRA")
                        : g["ID_HISTORICO_ICMS"];
        e.code = g.text("CODIGO_AJUSTE_DOC_FISCAL");
        if (e.code.empty())
            e.code = adjustmentCode(c, e.history);
        e.value = value;
        e.dueDate = due;
        e.note = "FUNDEINFRA " + periodText(run.start, run.end) + ": " +
                 db::Value(percent).toString() + "% sobre vendas de " + db::Value(base).toString();
        e.kind = "FI";
        wanted.push_back(e);
    }
    syncEntries(c, run.target.id, rules, wanted);
}

} // namespace

void registerFundProcedures() {
    auto &r = db::Routines::instance();
    r.addProcedure("KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FEEF", apurarFeef);
    r.addProcedure("KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL", apurarFundersul);
    r.addProcedure("KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA", apurarFundeinfra);
}

} // namespace erpdb
