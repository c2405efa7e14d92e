// What only the GIA reads: the GIA's own item amounts, the cattle suppliers' rural properties,
// freight records, CT-e, countries, orders, container products and currency indexes.
#include "schema.h"

namespace erpdb::detail {

namespace {

constexpr const char *kItensGia = R"(
VALOR_ICMS_OUTRAS_GIA NUMBER(15,2)
VALOR_IPI_OUTRAS_GIA NUMBER(15,2)
VALOR_ICMS_ST_SUBSTITUIDO NUMBER(15,2))";

} // namespace

std::vector<TableDef> giaTables() {
    return {
        {"KORVA_MAT.ITEM_ENTRADA", kItensGia, ""},
        {"KORVA_VEN.ITEM_SAIDA_PRODUTO", kItensGia, ""},
        {"KORVA_MAT.ITEM_NOTA_SERVICO", kItensGia, ""},
    };
}

std::string giaViewColumns(const std::string &voidNote) {
    std::string s;
    for (const char *c :
         {"VALOR_ICMS_OUTRAS_GIA", "VALOR_IPI_OUTRAS_GIA", "VALOR_ICMS_ST_SUBSTITUIDO"})
        s += ", CASE WHEN " + voidNote + " THEN 0 ELSE item." + c + " END AS " + c;
    return s;
}

} // namespace erpdb::detail
