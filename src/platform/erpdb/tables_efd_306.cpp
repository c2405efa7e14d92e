// What the EFD layouts of 2020 and 2021 read beyond the later ones: the card receipts of the
// coupons by kind and the product structure of the technical sheets.
#include "schema.h"

namespace erpdb::detail {

std::vector<TableDef> efd306Tables() {
    return {
        // A coupon's card receipts: the operator's entity and the kind, "C" credit or "D" debit.
        {"KORVA_PDV.CUPOM_RECEBIMENTO", R"(
ID_CUPOM_RECEBIMENTO NUMBER(10) NOT NULL
ID_CUPOM NUMBER(10)
ID_ENTIDADE_OPERADORA NUMBER(10)
TIPO_CARTAO VARCHAR2(1)
VALOR NUMBER(15,2))",
         "ID_CUPOM_RECEBIMENTO"},
        // A sheet row's kind ("G" a grouping row, not a component), its unit and, instead of its
        // own material, a component sheet whose rows it stands for.
        {"KORVA_PCP.FICHA_TECNICA_ITEM", R"(
TIPO VARCHAR2(1)
CODIGO_UNIDADE_MEDIDA VARCHAR2(6)
ID_FICHA_TECNICA_COMPONENTE NUMBER(10))",
         ""},
        // The net weight of one unit of the product, which turns a sheet quantity in another
        // unit into the product's.
        {"KORVA_VEN.PRODUTO", "PESO_LIQUIDO NUMBER(15,3)", ""},
    };
}

} // namespace erpdb::detail
