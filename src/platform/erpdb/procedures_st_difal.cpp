// The per-state books: ICMS ST (KORVA_FIS.APURACAO_ICMS_ST) and DIFAL/FCP
// (KORVA_FIS.APURACAO_DIFAL, ORIGEM 'D' and 'F'). A state's row keeps its key across
// recomputations, so its adjustment entries and the payment data the user typed stay with it.
#include "procedures.h"
#include "procedures_support.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"
#include "db/routines.h"

#include <algorithm>
#include <map>
#include <set>

namespace erpdb {

namespace {

using namespace procedures;

struct Book {
    Assessment a;
    long long previous = 0; // last month's main assessment of the company, 0 when none
    db::Binds period() const { return binds({{"INICIO", a.start}, {"FIM", a.end}}); }
};

Book openBook(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    Book b;
    b.a = loadAssessment(c, argId(call, "P_ID_APURACAO_ICMS", 0), true);
    const db::dates::Parts p = db::dates::decode(b.a.start);
    const db::DateTime monthStart = db::dates::encode(p.year, p.month, 1);
    // The month's main assessment brings the last month's credit forward; its partials do not,
    // so that the credit is used once.
    if (mainOf(c, b.a.id))
        return b;
    if (auto prev = fetchOne(
            c,
            "SELECT A.ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS A WHERE A.CODIGO_EMPRESA = :E "
            "AND TRUNC(A.DATA_INICIAL) = ADD_MONTHS(:INICIO, -1) AND NOT EXISTS (SELECT 1 FROM "
            "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PARCIAL = "
            "A.ID_APURACAO_ICMS) ORDER BY A.ID_APURACAO_ICMS",
            binds({{"E", b.a.company}, {"INICIO", monthStart}})))
        b.previous = prev->integer("ID_APURACAO_ICMS");
    return b;
}

// Sums of the adjustment entries of one state row, by kind of history.
struct EntrySums {
    double otherDebits = 0, creditReversals = 0, debitReversals = 0, otherCredits = 0,
           deductions = 0;
};

EntrySums difalEntrySums(db::Connection &c, long long rowId) {
    EntrySums s;
    for (const Row &r :
         fetch(c,
               "SELECT H.TIPO, NVL(H.ESTORNO, 0) ESTORNO, NVL(SUM(NVL(I.VALOR, 0)), 0) VALOR "
               "FROM KORVA_FIS.APURACAO_DIFAL_ITEM I JOIN KORVA_FIS.HISTORICO_ICMS H ON "
               "H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE I.ID_APURACAO_DIFAL = :ID "
               "GROUP BY H.TIPO, NVL(H.ESTORNO, 0)",
               binds({{"ID", rowId}}))) {
        const std::string kind = r.text("TIPO");
        const bool reversal = r.integer("ESTORNO") == 1;
        const double v = r.number("VALOR");
        if (kind == "D")
            (reversal ? s.debitReversals : s.otherDebits) += v;
        else if (kind == "C")
            (reversal ? s.creditReversals : s.otherCredits) += v;
        else if (kind == "E" && !reversal)
            s.deductions += v;
    }
    return s;
}

bool hasItems(db::Connection &c, const std::string &table, const std::string &keyColumn,
              long long id) {
    auto r = fetchOne(c, "SELECT COUNT(*) N FROM " + table + " WHERE " + keyColumn + " = :ID",
                      binds({{"ID", id}}));
    return r && r->integer("N") > 0;
}

// ---- ICMS ST ----

struct StFigures {
    double out = 0, in = 0, returns = 0, previousCredit = 0;
    bool any() const { return out != 0 || in != 0 || returns != 0 || previousCredit != 0; }
};

void apurarIcmsSt(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const Book b = openBook(call);
    std::map<std::string, StFigures> states;

    for (const Row &r : fetch(c,
                              "SELECT S.UF, NVL(SUM(NVL(S.VALOR_ICMS_ST, 0)), 0) V FROM "
                              "KORVA_FIS.V_NOTA_SAIDA_ICMS S WHERE " +
                                  documentScope(b.a.companies, "S", true, 0) + " GROUP BY S.UF",
                              b.period()))
        states[r.text("UF")].out = money(r.number("V"));
    // The substitute's credits in a state are the ST of its own sales returned from there and
    // of the refunds of ST recorded from there (CFOP 1.603/2.603). ST a supplier retained on a
    // purchase was the supplier's to pay: it is no credit of this book.
    const std::string ret = salesReturn("E");
    const std::string refund = "(SUBSTR(E.CFOP, 1, 1) IN ('1', '2') AND SUBSTR(E.CFOP, 2, 3) = "
                               "'603')";
    for (const Row &r : fetch(
             c,
             "SELECT E.UF, NVL(SUM(CASE WHEN " + refund +
                 " THEN NVL(E.VALOR_ICMS_ST, 0) ELSE 0 END), 0) ENTRADA, NVL(SUM(CASE WHEN " + ret +
                 " THEN NVL(E.VALOR_ICMS_ST, 0) ELSE 0 END), 0) DEVOLUCAO FROM "
                 "KORVA_FIS.V_NOTA_ENTRADA_ICMS E WHERE " +
                 documentScope(b.a.companies, "E", false, 0) + " GROUP BY E.UF",
             b.period())) {
        states[r.text("UF")].in = money(r.number("ENTRADA"));
        states[r.text("UF")].returns = money(r.number("DEVOLUCAO"));
    }
    if (b.previous)
        for (const Row &r : fetch(c,
                                  "SELECT UF, NVL(SALDO_CREDOR_TRANSPORTAR, 0) SALDO FROM "
                                  "KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :ID",
                                  binds({{"ID", b.previous}})))
            if (r.number("SALDO") > 0)
                states[r.text("UF")].previousCredit = money(r.number("SALDO"));

    std::set<std::string> done;
    for (const Row &r : fetch(c,
                              "SELECT ID_APURACAO_ICMS_ST, UF FROM KORVA_FIS.APURACAO_ICMS_ST "
                              "WHERE ID_APURACAO_ICMS = :ID ORDER BY ID_APURACAO_ICMS_ST",
                              binds({{"ID", b.a.id}}))) {
        const long long rowId = r.integer("ID_APURACAO_ICMS_ST");
        const std::string uf = r.text("UF");
        StFigures f;
        if (!done.count(uf) && states.count(uf))
            f = states[uf];
        if (!f.any() &&
            !hasItems(c, "KORVA_FIS.APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST", rowId)) {
            c.execute("DELETE FROM KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = :ID",
                      binds({{"ID", rowId}}));
            continue;
        }
        done.insert(uf);
        c.execute("UPDATE KORVA_FIS.APURACAO_ICMS_ST SET VALOR_SAIDA = :SAIDA, VALOR_ENTRADA = "
                  ":ENTRADA, SALDO_CREDOR_PERIODO_ANTERIOR = :SALDO, VALOR_DEVOLUCAO_ICMS_ST = "
                  ":DEVOLUCAO WHERE ID_APURACAO_ICMS_ST = :ID",
                  binds({{"SAIDA", f.out},
                         {"ENTRADA", f.in},
                         {"SALDO", f.previousCredit},
                         {"DEVOLUCAO", f.returns},
                         {"ID", rowId}}));
    }
    for (const auto &[uf, f] : states) {
        if (done.count(uf) || !f.any() || uf.empty())
            continue;
        const long long key = nextKey(c, "KORVA_FIS.SQ_APURACAO_ICMS_ST",
                                      "KORVA_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST");
        c.execute("INSERT INTO KORVA_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, "
                  "UF, VALOR_SAIDA, VALOR_ENTRADA, SALDO_CREDOR_PERIODO_ANTERIOR, "
                  "VALOR_DEVOLUCAO_ICMS_ST) VALUES (:KEY, :ID, :UF, :SAIDA, :ENTRADA, :SALDO, "
                  ":DEVOLUCAO)",
                  binds({{"KEY", key},
                         {"ID", b.a.id},
                         {"UF", uf},
                         {"SAIDA", f.out},
                         {"ENTRADA", f.in},
                         {"SALDO", f.previousCredit},
                         {"DEVOLUCAO", f.returns}}));
    }
}

// ---- DIFAL and FCP ----

struct DifalFigures {
    double out = 0, in = 0, returns = 0, previousCredit = 0;
    bool any() const { return out != 0 || in != 0 || returns != 0 || previousCredit != 0; }
};

using DifalKey = std::pair<std::string, std::string>; // UF, ORIGEM

void apurarDifal(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const Book b = openBook(call);
    const std::string own = b.a.state;
    std::map<DifalKey, DifalFigures> rows;

    // The destination's share and the FCP belong to the customer's state; the origin's share
    // (the sender's part of the interstate DIFAL) to the company's own state.
    for (const Row &r :
         fetch(c,
               "SELECT S.UF, NVL(SUM(NVL(S.VALOR_ICMS_INTER_UF_DESTINO, 0)), 0) DEST, "
               "NVL(SUM(NVL(S.VALOR_COMBATE_POBREZA, 0)), 0) FCP, "
               "NVL(SUM(NVL(S.VALOR_ICMS_INTER_UF_REM, 0)), 0) REM "
               "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS S WHERE " +
                   documentScope(b.a.companies, "S", true, 0) + " GROUP BY S.UF",
               b.period())) {
        const std::string uf = r.text("UF");
        rows[{uf, "D"}].out += r.number("DEST");
        rows[{uf, "F"}].out += r.number("FCP");
        rows[{own, "D"}].out += r.number("REM");
    }
    const std::string ret = salesReturn("E");
    auto part = [&](const char *column, bool returns) {
        return "NVL(SUM(CASE WHEN " + ret + (returns ? " THEN NVL(E." : " THEN 0 ELSE NVL(E.") +
               column + (returns ? ", 0) ELSE 0 END), 0) " : ", 0) END), 0) ");
    };
    for (const Row &r : fetch(c,
                              "SELECT E.UF, " + part("VALOR_ICMS_INTER_UF_DESTINO", false) +
                                  "DEST, " + part("VALOR_COMBATE_POBREZA", false) + "FCP, " +
                                  part("VALOR_ICMS_INTER_UF_REM", false) + "REM, " +
                                  part("VALOR_ICMS_INTER_UF_DESTINO", true) + "DEST_DEV, " +
                                  part("VALOR_COMBATE_POBREZA", true) + "FCP_DEV, " +
                                  part("VALOR_ICMS_INTER_UF_REM", true) +
                                  "REM_DEV FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS E WHERE " +
                                  documentScope(b.a.companies, "E", false, 0) + " GROUP BY E.UF",
                              b.period())) {
        const std::string uf = r.text("UF");
        rows[{uf, "D"}].in += r.number("DEST");
        rows[{uf, "F"}].in += r.number("FCP");
        rows[{own, "D"}].in += r.number("REM");
        rows[{uf, "D"}].returns += r.number("DEST_DEV");
        rows[{uf, "F"}].returns += r.number("FCP_DEV");
        rows[{own, "D"}].returns += r.number("REM_DEV");
    }
    // Last month's credit: a negative tax to pay as computed, or the credit its closing wrote
    // back (the closing stores the tax to pay as 0 and the credit apart).
    if (b.previous)
        for (const Row &r : fetch(c,
                                  "SELECT UF, ORIGEM, NVL(IMPOSTO_RECOLHER, 0) RECOLHER, "
                                  "NVL(SALDO_CREDOR_TRANSPORTAR, 0) TRANSPORTAR FROM "
                                  "KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :ID",
                                  binds({{"ID", b.previous}}))) {
            const double credit = std::max(-r.number("RECOLHER"), r.number("TRANSPORTAR"));
            if (credit > 0)
                rows[{r.text("UF"), r.text("ORIGEM")}].previousCredit = credit;
        }
    for (auto &[key, f] : rows) {
        f.out = money(f.out);
        f.in = money(f.in);
        f.returns = money(f.returns);
        f.previousCredit = money(f.previousCredit);
    }

    Row parameters;
    if (auto p = fetchOne(c, "SELECT * FROM KORVA_FIS.PARAMETRO_LIVROS WHERE CODIGO_EMPRESA = :E",
                          binds({{"E", b.a.company}})))
        parameters = *p;

    // Stored balances, as the DIFAL and FCP screens show them: the deductions lower the tax to
    // pay, and a negative result (credits above the debits, or deductions above the balance due)
    // is the credit carried to the next month.
    auto write = [&](long long rowId, const std::string &origin, const DifalFigures &f) {
        const EntrySums s = difalEntrySums(c, rowId);
        const double debit = db::numbers::clean(f.out + s.otherDebits + s.creditReversals);
        const double credit = db::numbers::clean(f.in + s.debitReversals + s.otherCredits +
                                                 f.returns + f.previousCredit);
        const double balance = money(debit - credit);
        const double toPay = money(balance - s.deductions);
        const bool fcp = origin == "F";
        c.execute(
            "UPDATE KORVA_FIS.APURACAO_DIFAL SET VALOR_SAIDA_DIFAL = :SAIDA_DIFAL, "
            "VALOR_SAIDA_FCP = :SAIDA_FCP, VALOR_ENTRADA_DIFAL = :ENTRADA_DIFAL, "
            "VALOR_ENTRADA_FCP = :ENTRADA_FCP, SALDO_CREDOR_PERIODO_ANTERIOR = :SALDO, "
            "VALOR_DEVOLUCAO_DIFAL = :DEVOLUCAO, SALDO_DEVEDOR = :DEVEDOR, "
            "IMPOSTO_RECOLHER = :RECOLHER, ID_TABELA_OBRIGACAO_ICMS = "
            "NVL(ID_TABELA_OBRIGACAO_ICMS, :OBRIGACAO), CODIGO_RECEITA_EFD = "
            "NVL(CODIGO_RECEITA_EFD, :RECEITA) WHERE ID_APURACAO_DIFAL = :ID",
            binds({{"SAIDA_DIFAL", fcp ? db::Value() : db::Value(f.out)},
                   {"SAIDA_FCP", fcp ? db::Value(f.out) : db::Value()},
                   {"ENTRADA_DIFAL", fcp ? db::Value() : db::Value(f.in)},
                   {"ENTRADA_FCP", fcp ? db::Value(f.in) : db::Value()},
                   {"SALDO", f.previousCredit},
                   {"DEVOLUCAO", f.returns},
                   {"DEVEDOR", std::max(balance, 0.0)},
                   {"RECOLHER", toPay},
                   {"OBRIGACAO",
                    parameters[fcp ? "ID_TABELA_OBRIGACAO_FCP" : "ID_TABELA_OBRIGACAO_DIFAL"]},
                   {"RECEITA", parameters[fcp ? "CODIGO_RECEITA_FCP" : "CODIGO_RECEITA_DIFAL"]},
                   {"ID", rowId}}));
    };

    std::set<DifalKey> done;
    for (const Row &r : fetch(c,
                              "SELECT ID_APURACAO_DIFAL, UF, ORIGEM FROM KORVA_FIS.APURACAO_DIFAL "
                              "WHERE ID_APURACAO_ICMS = :ID ORDER BY ID_APURACAO_DIFAL",
                              binds({{"ID", b.a.id}}))) {
        const long long rowId = r.integer("ID_APURACAO_DIFAL");
        const DifalKey key{r.text("UF"), r.text("ORIGEM")};
        DifalFigures f;
        if (!done.count(key) && rows.count(key))
            f = rows[key];
        if (!f.any() && !hasItems(c, "KORVA_FIS.APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL", rowId)) {
            c.execute("DELETE FROM KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_DIFAL = :ID",
                      binds({{"ID", rowId}}));
            continue;
        }
        done.insert(key);
        write(rowId, key.second, f);
    }
    for (const auto &[key, f] : rows) {
        if (done.count(key) || !f.any() || key.first.empty())
            continue;
        const long long rowId = nextKey(c, "KORVA_FIS.SQ_APURACAO_DIFAL",
                                        "KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_DIFAL");
        c.execute(
            "INSERT INTO KORVA_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, UF, "
            "ORIGEM) VALUES (:KEY, :ID, :UF, :ORIGEM)",
            binds({{"KEY", rowId}, {"ID", b.a.id}, {"UF", key.first}, {"ORIGEM", key.second}}));
        write(rowId, key.second, f);
    }
}

} // namespace

void registerStDifalProcedures() {
    auto &r = db::Routines::instance();
    r.addProcedure("KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST", apurarIcmsSt);
    r.addProcedure("KORVA_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL", apurarDifal);
}

} // namespace erpdb
