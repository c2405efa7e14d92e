// Demo rows for the document review: credit codes to review and items already reviewed in March.
#include "demo.h"

#include "builders.h"

#include "db/connection.h"

namespace erpdb::detail {

void demoRevisaoNotas(Builder &b, long creditoPresumido) {
    db::Connection &c = b.connection();
    const std::string h = std::to_string(creditoPresumido);
    // The first two items of each direction in March carry the presumed-credit codes and
    // history but no rate yet: the batch gives them one. Until then the month's figures are
    // those of the other demo rows.
    for (const char *tabela : {"KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.ITEM_ENTRADA"})
        c.execute(std::string("UPDATE ") + tabela +
                      " SET COD_AJUSTE_CREDITO_PRESUMIDO = 'MS10000001', "
                      "COD_AJUSTE_PRESUMIDO_APURACAO = 'MS020001', "
                      "ID_HISTORICO_CRED_PRESUMIDO = " +
                      h +
                      " WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM (SELECT ID_ITEM_NOTA "
                      "FROM " +
                      tabela +
                      " WHERE NVL(BASE_CALCULO_ICMS, 0) > 0 AND VALOR_CREDITO_PRESUMIDO IS NULL "
                      "ORDER BY ID_ITEM_NOTA) WHERE ROWNUM <= 2)",
                  {});
    // Two items already reviewed.
    c.execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET CONFERIDO = 1, USUARIO_CONFERIDO = "
              "'FISCAL', DATA_CONFERIDO = TO_DATE('12/03/2024 10:30', 'DD/MM/YYYY HH24:MI') "
              "WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM (SELECT ID_ITEM_NOTA FROM "
              "KORVA_VEN.ITEM_SAIDA_PRODUTO ORDER BY ID_ITEM_NOTA) WHERE ROWNUM <= 2)",
              {});
}

} // namespace erpdb::detail
