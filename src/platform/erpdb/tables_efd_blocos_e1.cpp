// Columns and tables the EFD blocks E and 1 read beyond the assessment's own: the company's
// block E flags, the FEEF payment codes of the book parameters.
#include "schema.h"

namespace erpdb::detail {

std::vector<TableDef> efdBlocosE1Tables() {
    return {
        // CONS_DIF_ALIQUOTA_C197/D197: how the incoming documents' DIFAL is booked in C197 and
        // D197, 'I' ICMS (the default) or 'O' other values.
        {"KORVA_FIS.EMPRESA", R"(
CONS_DIF_ALIQUOTA_C197 VARCHAR2(1)
CONS_DIF_ALIQUOTA_D197 VARCHAR2(1)
GERA_AJUSTE_DIFAL_E110 NUMBER(1)
GERA_EXTRA_APURACAO_DIFAL_E110 NUMBER(1)
GERA_REGISTRO_E116_DIFAL NUMBER(1))",
         ""},
        {"KORVA_FIS.PARAMETRO_LIVROS", R"(
ID_TABELA_OBRIGACAO_FEEF NUMBER(10)
CODIGO_RECEITA_FEEF VARCHAR2(10))",
         ""},
    };
}

} // namespace erpdb::detail
