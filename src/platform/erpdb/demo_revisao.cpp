// Demo rows for the document review: presumed credits, a relief and reviewed items in March.
#include "demo.h"

#include "builders.h"

#include "db/connection.h"

namespace erpdb::detail {

void demoRevisaoNotas(Builder &b, long creditoPresumido) {
    db::Connection &c = b.connection();
    const std::string h = std::to_string(creditoPresumido);
    // The first two items of each direction in March carry a presumed credit of 3% of their
    // ICMS base under the demo's credit history.
    for (const char *tabela : {"KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.ITEM_ENTRADA"})
        c.execute(std::string("UPDATE ") + tabela +
                      " SET COD_AJUSTE_CREDITO_PRESUMIDO = 'MS10000001', "
                      "COD_AJUSTE_PRESUMIDO_APURACAO = 'MS020001', "
                      "ID_HISTORICO_CRED_PRESUMIDO = " +
                      h +
                      ", ALIQUOTA_CREDITO_PRESUMIDO = 3, BASE_CREDITO_PRESUMIDO = "
                      "BASE_CALCULO_ICMS, VALOR_CREDITO_PRESUMIDO = ROUND(BASE_CALCULO_ICMS * "
                      "0.03, 2) WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM " +
                      tabela +
                      " WHERE NVL(BASE_CALCULO_ICMS, 0) > 0 ORDER BY ID_ITEM_NOTA "
                      "FETCH FIRST 2 ROWS ONLY)",
                  {});
    // An incoming item with relief, and two items already reviewed.
    c.execute("UPDATE KORVA_MAT.ITEM_ENTRADA SET BASE_DESONERACAO_ICMS = TOTAL_ITEM, "
              "VALOR_DESONERACAO_ICMS = ROUND(TOTAL_ITEM * 0.07, 2), "
              "ALIQ_DESONERACAO_ICMS = 7, MOTIVO_DESONERACAO_ICMS = '9', "
              "COD_AJUSTE_ICMS_DESONERADO = 'MS50000001' WHERE ID_ITEM_NOTA = "
              "(SELECT MAX(ID_ITEM_NOTA) FROM KORVA_MAT.ITEM_ENTRADA)",
              {});
    c.execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET CONFERIDO = 1, USUARIO_CONFERIDO = "
              "'FISCAL', DATA_CONFERIDO = TO_DATE('12/03/2024 10:30', 'DD/MM/YYYY HH24:MI') "
              "WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM (SELECT ID_ITEM_NOTA FROM "
              "KORVA_VEN.ITEM_SAIDA_PRODUTO ORDER BY ID_ITEM_NOTA) WHERE ROWNUM <= 2)",
              {});
}

} // namespace erpdb::detail
