// The presumed/granted credit batch: changes the credit columns of the items the user selected
// (key 99 of KORVA.CLAUSULA_IN) through KORVA_NFE.ITEM_NOTA, which routes the writes to the
// item tables.
#include "procedures.h"
#include "procedures_support.h"

#include "db/error.h"
#include "db/routines.h"

namespace erpdb {

namespace {

using namespace procedures;

bool flag(const db::ProcedureCall &call, const char *name, int position) {
    return argInt(call, name, position) == 1;
}

void alteraCredPresumidoOutorgado(db::ProcedureCall &call) {
    db::Connection &c = call.connection();
    const std::string kind = call.arg("TIPO", 9).toString();
    if (kind != "E" && kind != "S")
        throw db::Error("Tipo de nota inválido para o crédito presumido/outorgado: '" + kind +
                        "' (informe E para entradas ou S para saídas).");
    const bool setDocCode = flag(call, "P_ATUALIZA_COD_AJUSTE_DOC", 0);
    const bool setAssessmentCode = flag(call, "P_ATUALIZA_COD_AJUSTE_APURA", 2);
    const bool setHistory = flag(call, "P_ATUALIZA_HISTORICO", 4);
    const bool setRate = flag(call, "P_ATUALIZA_ALIQUOTA", 6);
    const bool setBaseValue = flag(call, "P_ATUALIZA_BASE_VALOR", 8);

    db::Value history;
    if (setHistory) {
        const long long h = argId(call, "P_CODIGO_HISTORICO", 5);
        if (h) {
            if (!fetchOne(c,
                          "SELECT 1 X FROM KORVA_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :H",
                          binds({{"H", h}})))
                throw db::Error("Código Histórico " + std::to_string(h) +
                                " inválido ou não cadastrado.");
            history = db::Value(h);
        }
    }
    db::Value rate;
    if (setRate) {
        const db::Value &r = call.arg("P_ALIQUOTA", 7);
        if (!r.isNull() && r.toFloat() != 0)
            rate = db::Value(r.toFloat());
    }

    const auto items = fetch(c,
                             "SELECT I.* FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_ITEM_NOTA IN "
                             "(SELECT K.NUMERO FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 99) AND "
                             "I.TIPO_DOCUMENTO = :TIPO ORDER BY I.ID_ITEM_NOTA",
                             binds({{"TIPO", kind == "E" ? 0 : 1}}));
    for (const Row &item : items) {
        db::Value docCode = item["COD_AJUSTE_CREDITO_PRESUMIDO"];
        db::Value assessmentCode = item["COD_AJUSTE_PRESUMIDO_APURACAO"];
        db::Value itemHistory = item["ID_HISTORICO_CRED_PRESUMIDO"];
        db::Value itemRate = item["ALIQUOTA_CREDITO_PRESUMIDO"];
        db::Value base = item["BASE_CREDITO_PRESUMIDO"];
        db::Value value = item["VALOR_CREDITO_PRESUMIDO"];
        if (setDocCode)
            docCode = call.arg("P_COD_AJUSTE_DOC", 1);
        if (setAssessmentCode)
            assessmentCode = call.arg("P_COD_AJUSTE_APURACAO", 3);
        if (setHistory)
            itemHistory = history;
        if (setRate)
            itemRate = rate;
        if (setBaseValue) {
            // The credit is the rate applied to the item's ICMS base (the goods' value when it
            // has none); without a rate there is no credit.
            if (itemRate.isNull() || itemRate.toFloat() == 0) {
                base = db::Value();
                value = db::Value();
            } else {
                const double b = item.number("BASE_CALCULO_ICMS") != 0
                                     ? item.number("BASE_CALCULO_ICMS")
                                     : item.number("TOTAL_ITEM");
                base = db::Value(money(b));
                value = db::Value(percentOf(b, itemRate.toFloat()));
            }
        }
        c.execute("UPDATE KORVA_NFE.ITEM_NOTA SET COD_AJUSTE_CREDITO_PRESUMIDO = :DOC, "
                  "COD_AJUSTE_PRESUMIDO_APURACAO = :APURACAO, ID_HISTORICO_CRED_PRESUMIDO = :HIST, "
                  "ALIQUOTA_CREDITO_PRESUMIDO = :ALIQ, BASE_CREDITO_PRESUMIDO = :BASE, "
                  "VALOR_CREDITO_PRESUMIDO = :VALOR WHERE ID_ITEM_NOTA = :ID",
                  binds({{"DOC", docCode},
                         {"APURACAO", assessmentCode},
                         {"HIST", itemHistory},
                         {"ALIQ", itemRate},
                         {"BASE", base},
                         {"VALOR", value},
                         {"ID", item["ID_ITEM_NOTA"]}}));
    }
}

} // namespace

void registerCreditProcedures() {
    db::Routines::instance().addProcedure(
        "KORVA_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO", alteraCredPresumidoOutorgado);
}

} // namespace erpdb
