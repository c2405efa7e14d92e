// The ICMS computation: the automatic adjustment entries the assessment's options ask for, and
// the copies of the partial assessments' entries into their month.
#include "procedures.h"
#include "procedures_support.h"

#include "db/error.h"
#include "db/routines.h"

namespace erpdb {

namespace {

using namespace procedures;

std::string documentText(const Row &r) {
    return "documento " + r.text("DOCUMENTO") + " (item " + r.text("ID_ITEM_NOTA") + ")";
}

// Entries under a document's adjustment code (the codes of C197/D197), kind "AD": their amounts
// are declared on the documents, not as assessment adjustments.
const char *const kAjusteDocumento = "AD";

// The document adjustment code the sale's C197 line carries, when the assessment writes its
// presumed-credit lines there; else the item's assessment code.
std::string presumedCreditCode(bool declaredOnDocuments) {
    if (!declaredOnDocuments)
        return "S.COD_AJUSTE_PRESUMIDO_APURACAO";
    return "CASE WHEN S.COD_AJUSTE_CREDITO_PRESUMIDO IS NOT NULL AND S.DATA_EMISSAO >= "
           "TO_DATE('01/03/2019', 'DD/MM/YYYY') THEN SUBSTR(TRIM(S.COD_AJUSTE_CREDITO_PRESUMIDO), "
           "1, 10) ELSE S.COD_AJUSTE_PRESUMIDO_APURACAO END";
}

// Presumed or granted credits of the sales, one credit entry per history and adjustment code
// ("Gera ajuste automático em Outros Créditos"). A credit the sales' C197 lines declare takes
// their code, so the file counts it once, among the documents' adjustments.
std::vector<Entry> salesCredits(db::Connection &c, const Assessment &target,
                                const std::vector<int> &companies, long long mainId,
                                const db::Binds &period, bool declaredOnDocuments) {
    const std::string scope = documentScope(companies, "S", true, mainId);
    if (auto missing =
            fetchOne(c,
                     "SELECT S.DOCUMENTO, S.ID_ITEM_NOTA FROM KORVA_FIS.V_NOTA_SAIDA_ICMS "
                     "S WHERE " +
                         scope +
                         " AND NVL(S.VALOR_CREDITO_PRESUMIDO, 0) <> 0 AND "
                         "S.ID_HISTORICO_CRED_PRESUMIDO IS NULL ORDER BY S.DOCUMENTO",
                     period))
        throw db::Error("Crédito presumido/outorgado sem histórico no " + documentText(*missing) +
                        " das notas de saída. Informe o histórico do crédito e apure novamente.");
    const std::string code = presumedCreditCode(declaredOnDocuments);
    std::vector<Entry> entries;
    for (const Row &r :
         fetch(c,
               "SELECT S.ID_HISTORICO_CRED_PRESUMIDO HISTORICO, " + code +
                   " CODIGO, MAX(CASE WHEN " + code +
                   " = S.COD_AJUSTE_PRESUMIDO_APURACAO THEN 0 ELSE 1 END) DOCUMENTO, "
                   "NVL(SUM(NVL(S.VALOR_CREDITO_PRESUMIDO, 0)), 0) VALOR FROM "
                   "KORVA_FIS.V_NOTA_SAIDA_ICMS S WHERE " +
                   scope +
                   " AND NVL(S.VALOR_CREDITO_PRESUMIDO, 0) <> 0 GROUP BY "
                   "S.ID_HISTORICO_CRED_PRESUMIDO, " +
                   code + " ORDER BY 1, 2",
               period)) {
        Entry e;
        e.history = r["HISTORICO"];
        e.code = r.text("CODIGO");
        e.value = money(r.number("VALOR"));
        e.note =
            "Crédito presumido/outorgado das saídas de " + periodText(target.start, target.end);
        e.kind = r.integer("DOCUMENTO") ? kAjusteDocumento : "CP";
        if (e.value != 0)
            entries.push_back(e);
    }
    return entries;
}

// The presumed credit of returned sales given back as one debit under the assessment's
// returned-sales history and its code ("Gera ajuste automático em Outros Débitos"). The items'
// own codes are credit codes: they do not name a debit.
std::vector<Entry> returnedSales(db::Connection &c, const Assessment &target,
                                 const std::vector<int> &companies, long long mainId,
                                 const db::Binds &period, const db::Value &history) {
    auto r = fetchOne(c,
                      "SELECT NVL(SUM(NVL(E.VALOR_CREDITO_PRESUMIDO, 0)), 0) VALOR FROM "
                      "KORVA_FIS.V_NOTA_ENTRADA_ICMS E WHERE " +
                          documentScope(companies, "E", false, mainId) + " AND " + salesReturn("E"),
                      period);
    const double value = r ? money(r->number("VALOR")) : 0;
    if (value == 0)
        return {};
    if (history.isNull())
        throw db::Error("Histórico das devoluções de saída não informado na apuração " +
                        std::to_string(target.id) +
                        ". Informe o histórico nos parâmetros da apuração e apure novamente.");
    Entry e;
    e.history = history;
    e.code = adjustmentCode(c, history);
    e.value = value;
    e.note = "Estorno do crédito presumido/outorgado das devoluções de vendas de " +
             periodText(target.start, target.end);
    e.kind = "DV";
    return {e};
}

// The history that books a document adjustment code: the non-reversed history of the debit or
// credit side the code's third character names, whose default code is that code.
db::Value documentHistory(db::Connection &c, const std::string &code, bool credit) {
    auto r = fetchOne(c,
                      "SELECT MIN(ID_HISTORICO_ICMS) H FROM KORVA_FIS.HISTORICO_ICMS WHERE "
                      "TRIM(CODIGO_AJUSTE) = :C AND TIPO = :T AND NVL(ESTORNO, 0) = 0",
                      binds({{"C", code}, {"T", credit ? "C" : "D"}}));
    if (!r || (*r)["H"].isNull())
        throw db::Error(std::string("Nenhum histórico de ") + (credit ? "crédito" : "débito") +
                        " com o código de ajuste " + code +
                        " dos documentos fiscais. Cadastre o histórico e apure novamente.");
    return (*r)["H"];
}

// The adjustments the incoming documents' C197 and D197 lines declare in VL_ICMS and that the
// assessment's balance counts (a code whose third character is "0" to "5" and fourth "0" or "3"
// to "8"): the rate differential of the items booked in the ICMS ("I"), and their presumed
// credit when the assessment writes it there. One entry per code, on the side the code names.
std::vector<Entry> incomingDocumentAdjustments(db::Connection &c, const Assessment &target,
                                               const std::vector<int> &companies, long long mainId,
                                               const db::Binds &period, bool presumedOnDocuments) {
    const std::string scope = documentScope(companies, "N", false, mainId);
    const std::string difalCode =
        "SUBSTR(TRIM(NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10)";
    const std::string from =
        " FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N JOIN KORVA_FIS.EMPRESA EMP ON "
        "EMP.CODIGO_EMPRESA = N.CODIGO_EMPRESA LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON "
        "CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA WHERE " +
        scope + " AND NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA) IS NOT NULL AND " +
        withBookNote("N");
    std::string sql =
        "SELECT " + difalCode + " CODIGO, TRUNC(NVL(N.VALOR_ICMS_DIFERENCIAL, 0), 2) VALOR" + from +
        " AND NVL(N.DIFERENCIAL_ALIQUOTA_ICMS, 0) > 0 AND ((N.REGISTRO_EFD = 'C100' AND "
        "NVL(EMP.GERAR_REGISTRO_C197, 0) = 1 AND NVL(EMP.CONS_DIF_ALIQUOTA_C197, 'I') = 'I') OR "
        "(N.REGISTRO_EFD = 'D100' AND NVL(EMP.GERAR_REGISTRO_D197, 0) = 1 AND "
        "NVL(EMP.CONS_DIF_ALIQUOTA_D197, 'I') = 'I'))";
    if (presumedOnDocuments)
        sql += " UNION ALL SELECT SUBSTR(TRIM(NVL(N.COD_AJUSTE_CREDITO_PRESUMIDO, "
               "NVL(N.COD_AJUSTE_DIFAL, CAT.CODIGO_AJUSTE_DIF_ALIQUOTA))), 1, 10) CODIGO, "
               "NVL(N.VALOR_CREDITO_PRESUMIDO, 0) VALOR" +
               from +
               " AND N.REGISTRO_EFD = 'C100' AND NVL(N.ALIQUOTA_CREDITO_PRESUMIDO, 0) > 0 AND "
               "NVL(N.VALOR_CREDITO_PRESUMIDO, 0) > 0";
    std::vector<Entry> entries;
    for (const Row &r :
         fetch(c,
               "SELECT CODIGO, SUM(VALOR) VALOR FROM (" + sql +
                   ") WHERE SUBSTR(CODIGO, 3, 1) IN ('0', '1', '2', '3', '4', '5') AND "
                   "SUBSTR(CODIGO, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8') GROUP BY CODIGO "
                   "ORDER BY CODIGO",
               period)) {
        Entry e;
        e.code = r.text("CODIGO");
        e.value = money(r.number("VALOR"));
        if (e.value == 0)
            continue;
        const bool credit = e.code[2] <= '2';
        e.history = documentHistory(c, e.code, credit);
        e.note = std::string(credit ? "Créditos" : "Débitos") +
                 " declarados nos documentos fiscais de " + periodText(target.start, target.end) +
                 " (" + e.code + ")";
        e.kind = kAjusteDocumento;
        entries.push_back(e);
    }
    return entries;
}

// Each own entry of the partials becomes an automatic copy in the main assessment, origin 'I',
// naming the entry it copies. `partial` 0 keeps the copies of every partial of the month.
void copyPartialEntries(db::Connection &c, long long mainId, long long partial) {
    const bool withKind = hasColumn(c, "KORVA_FIS.APURACAO_ICMS_ITEM", "TIPO_AJUSTE");
    const std::string partials =
        partial ? std::to_string(partial)
                : "SELECT ID_APURACAO_ICMS_PARCIAL FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS "
                  "WHERE ID_APURACAO_ICMS_PRINCIPAL = " +
                      std::to_string(mainId);
    std::vector<Entry> copies;
    for (const Row &r :
         fetch(c, "SELECT * FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS "
                  "IN (" +
                      partials +
                      ") AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL ORDER BY "
                      "ID_APURACAO_ICMS_ITEM")) {
        Entry e;
        e.history = r["ID_HISTORICO_ICMS"];
        e.code = r.text("CODIGO_AJUSTE");
        e.value = r.number("VALOR");
        e.dueDate = r["DATA_VENCIMENTO"];
        e.note = r.text("OBSERVACAO");
        e.kind = withKind ? r.text("TIPO_AJUSTE") : "";
        e.partialSource = r["ID_APURACAO_ICMS_ITEM"];
        copies.push_back(e);
    }
    // Copies of this partial, and copies whose entry no longer exists.
    const std::string own =
        "ORIGEM = 'I' AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NOT NULL" +
        (partial ? " AND (ID_APURACAO_ICMS_ITEM_PARCIAL IN (SELECT P.ID_APURACAO_ICMS_ITEM FROM "
                   "KORVA_FIS.APURACAO_ICMS_ITEM P WHERE P.ID_APURACAO_ICMS = " +
                       std::to_string(partial) +
                       ") OR ID_APURACAO_ICMS_ITEM_PARCIAL NOT IN (SELECT P.ID_APURACAO_ICMS_ITEM "
                       "FROM KORVA_FIS.APURACAO_ICMS_ITEM P))"
                 : std::string());
    syncEntries(c, mainId, EntryRules{"I", own, false}, copies);
}

void gerarApuracaoIcms(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const long long id = argId(call, "P_ID_APURACAO_ICMS", 3);
    const long long partial = argId(call, "P_ID_APURACAO_PARCIAL", 4);
    const bool consolidate = argInt(call, "P_CONSOLIDAR_EMPRESA_CNPJ", 5) != 0;
    const Assessment target = loadAssessment(c, partial ? partial : id, consolidate);
    int company = argInt(call, "P_CODIGO_EMPRESA", 0);
    if (!company)
        company = target.company;
    const std::vector<int> companies = companiesOf(c, company, consolidate);
    const db::Binds period = binds(
        {{"INICIO", argDate(call, "P_DATA_INICIO", 1)}, {"FIM", argDate(call, "P_DATA_FINAL", 2)}});
    const long long mainId = partial ? 0 : id;

    // The options are the month's: a partial follows its main assessment's.
    auto options = fetchOne(c, "SELECT * FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :ID",
                            binds({{"ID", id}}));
    if (!options)
        throw db::Error("Apuração " + std::to_string(id) + " não encontrada.");

    const bool presumedOnDocuments = options->integer("GERA_REGISTRO_C197") == 1;
    std::vector<Entry> wanted;
    if (options->integer("SAIDA_CREDITO_REGISTRO_E110") == 1)
        wanted = salesCredits(c, target, companies, mainId, period, presumedOnDocuments);
    for (Entry &e :
         incomingDocumentAdjustments(c, target, companies, mainId, period, presumedOnDocuments))
        wanted.push_back(e);
    if (options->integer("DEVOLUCAO_SAIDA_DEBITO_E110") == 1)
        for (Entry &e :
             returnedSales(c, target, companies, mainId, period, (*options)["ID_HISTORICO_ICMS"]))
            wanted.push_back(e);
    syncEntries(c, target.id,
                EntryRules{"M", "NVL(ORIGEM, 'M') = 'M' AND NVL(AUTOMATICO, 0) = 1", false},
                wanted);

    copyPartialEntries(c, id, partial);
}

} // namespace

void registerIcmsProcedures() {
    db::Routines::instance().addProcedure("KORVA_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS",
                                          gerarApuracaoIcms);
}

} // namespace erpdb
