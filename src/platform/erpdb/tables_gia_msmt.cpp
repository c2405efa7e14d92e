// What the GIA of Mato Grosso do Sul and of Mato Grosso read beyond the other formats: the
// rate differential's rate and base on the items, the classes of the material families for
// the stock, and the company's registration data of the XML.
#include "schema.h"

namespace erpdb::detail {

namespace {

constexpr const char *kItensDiferencial = R"(
ALIQUOTA_ICMS_DIFERENCIAL NUMBER(7,4)
BASE_CALCULO_ICMS_DIFERENCIAL NUMBER(15,2))";

} // namespace

std::vector<TableDef> giaMsMtTables() {
    return {
        {"KORVA_MAT.ITEM_ENTRADA", kItensDiferencial, ""},
        {"KORVA_VEN.ITEM_SAIDA_PRODUTO", kItensDiferencial, ""},
        {"KORVA_MAT.ITEM_NOTA_SERVICO", kItensDiferencial, ""},
        {"KORVA_MAT.MATERIAL", "CODIGO_FAMILIA NUMBER(10)", ""},
        // The GIA class of a family's stock (PR, ME, PA, PE, MC, BA), per company or for all
        // (no company).
        {"KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA", R"(
CODIGO_FAMILIA NUMBER(10) NOT NULL
TIPO VARCHAR2(2)
CODIGO_EMPRESA NUMBER(5))",
         ""},
        {"KORVA_FIS.EMPRESA", R"(
TIPO_CONTRIBUINTE VARCHAR2(2)
ESCRITA_CONTABIL_REGULAR VARCHAR2(1)
DATA_JUCEMAT DATE
DATA_SEFAZ DATE)",
         ""},
    };
}

std::string giaMsMtViewColumns(const std::string &voidNote) {
    return ", item.ALIQUOTA_ICMS_DIFERENCIAL, CASE WHEN " + voidNote +
           " THEN 0 ELSE item.BASE_CALCULO_ICMS_DIFERENCIAL END AS BASE_CALCULO_ICMS_DIFERENCIAL";
}

} // namespace erpdb::detail
