// Header fields of the goods documents that block C writes as they stand: the payment form
// (C100 IND_PGTO), the products total (C100 VL_MERC of some incoming origins), and a utility
// bill's consumption class, connection type and voltage group (C500). The views also give the
// payment and freight indicators in the book's own codes (IND_PGTO, IDENTIFICADOR_FRETE), as
// recorded, else from the payment form and the freight mode.
#include "schema.h"

namespace erpdb::detail {
namespace {

// FORMA_PAGAMENTO: 0 cash, 1 on credit, 2 other. CLASSE_CONSUMO: the consumption class of an
// electricity or gas bill ("01" commercial ... "08" public service); TIPO_LIGACAO: 1 single-,
// 2 two-, 3 three-phase; GRUPO_TENSAO: the voltage subgroup ("01" A1 ... "14" B4b). IND_PGTO:
// 0 cash, 1 on credit, 9 none; IDENTIFICADOR_FRETE: 0 by a third party, 1 by the issuer, 2 by
// the addressee, 9 no freight.
constexpr const char *kColunas = R"(
FORMA_PAGAMENTO NUMBER(1)
TOTAL_PRODUTOS NUMBER(15,2)
CLASSE_CONSUMO VARCHAR2(2)
TIPO_LIGACAO NUMBER(1)
GRUPO_TENSAO VARCHAR2(2)
IND_PGTO NUMBER(1)
IDENTIFICADOR_FRETE NUMBER(1))";

} // namespace

std::vector<TableDef> efdBlocoCCamposTables() {
    return {{"KORVA_MAT.NOTA_ENTRADA", kColunas, ""}, {"KORVA_MAT.NOTA_SAIDA", kColunas, ""}};
}

std::string efdBlocoCCamposViewColumns() {
    return ", nota.FORMA_PAGAMENTO, nota.TOTAL_PRODUTOS, nota.CLASSE_CONSUMO, nota.TIPO_LIGACAO, "
           "nota.GRUPO_TENSAO, "
           "IFNULL(nota.IND_PGTO, CASE nota.FORMA_PAGAMENTO WHEN 2 THEN 9 ELSE nota.FORMA_PAGAMENTO "
           "END) AS IND_PGTO, "
           "IFNULL(nota.IDENTIFICADOR_FRETE, CASE nota.MODALIDADE_FRETE WHEN 0 THEN 1 WHEN 1 THEN 2 "
           "WHEN 2 THEN 0 ELSE 9 END) AS IDENTIFICADOR_FRETE";
}

} // namespace erpdb::detail
