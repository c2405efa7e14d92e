// The natures a company of PA keeps for its DIEF: each its CFOP as the nature's code and the
// DIEF's ST operation, 1 within the state and 2 with another state, as the user registers them.
#include "generator_cases.h"

namespace erpdb {

void completeDiefNatures(db::Connection &c) {
    c.execute("UPDATE KORVA_MAT.NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO = CFOP WHERE "
              "CODIGO_NATUREZA_OPERACAO IS NULL",
              {});
    c.execute("UPDATE KORVA_MAT.NATUREZA_OPERACAO SET OPERACAO_ST_DIEF = CASE WHEN "
              "SUBSTR(TO_CHAR(CFOP), 1, 1) IN ('1', '5') THEN '1' ELSE '2' END WHERE "
              "OPERACAO_ST_DIEF IS NULL",
              {});
}

} // namespace erpdb
