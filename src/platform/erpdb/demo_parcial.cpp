#include "demo_parcial.h"

#include "db/connection.h"
#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {

void addParcialDemo(Builder &b) {
    db::Connection &c = b.connection();
    auto cur = c.query("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                       "CODIGO_EMPRESA = 3 AND ANO = 2024 AND MES = 3",
                       {});
    if (!cur->next())
        throw db::Error("A apuração de março de 2024 da empresa 3 não existe.");
    const long marco = static_cast<long>(cur->value(0).toInteger());
    cur.reset();
    const long parcial =
        b.addPartial(marco, 3, db::dates::encode(2024, 3, 1), db::dates::encode(2024, 3, 15));
    // What a new partial copies from its month.
    c.execute("UPDATE KORVA_FIS.APURACAO_ICMS SET (ATIVIDADE_PREPONDERANTE, NOME_CONTADOR, "
              "CPF_CONTADOR, CRC_CONTADOR, GERA_BLOCO_1400, GERA_BLOCO_K, "
              "UTILIZA_DATA_AVERBACAO_1100) = (SELECT M.ATIVIDADE_PREPONDERANTE, M.NOME_CONTADOR, "
              "M.CPF_CONTADOR, M.CRC_CONTADOR, M.GERA_BLOCO_1400, M.GERA_BLOCO_K, "
              "M.UTILIZA_DATA_AVERBACAO_1100 FROM KORVA_FIS.APURACAO_ICMS M WHERE "
              "M.ID_APURACAO_ICMS = :MARCO) WHERE ID_APURACAO_ICMS = :PARCIAL",
              {{"MARCO", static_cast<double>(marco), db::DataType::Float},
               {"PARCIAL", static_cast<double>(parcial), db::DataType::Float}});
    // The fortnight's ICMS (12% of the carcasses sold on the 9th), split between the slaughter
    // and the boning cost centres.
    const long titulo = b.nextval("KORVA_FIN.SQ_TITULO_PAGAR");
    b.insert("KORVA_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", titulo},
                                        {"CODIGO_EMPRESA", 3},
                                        {"ID_APURACAO_ICMS", parcial},
                                        {"DOCUMENTO", "ICMS 1Q/03"},
                                        {"DATA_EMISSAO", db::dates::encode(2024, 3, 16)},
                                        {"DATA_VENCIMENTO", db::dates::encode(2024, 4, 10)},
                                        {"VALOR", 55176.00}});
    for (const auto &[custo, valor] : {std::pair{310, 38623.20}, std::pair{320, 16552.80}})
        b.insert("KORVA_FIN.CUSTO_TITULO_PAGAR",
                 {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"CODIGO_CUSTO", custo}, {"VALOR", valor}});
}

} // namespace erpdb
