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
        // Cattle suppliers' rural properties and the breeders' register.
        {"KORVA_PEC.PROPRIEDADE_RURAL", R"(
ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL
ID_ENTIDADE NUMBER(10)
NOME VARCHAR2(60)
CEP VARCHAR2(9)
INSCRICAO_ESTADUAL VARCHAR2(20))",
         "ID_PROPRIEDADE_RURAL"},
        {"KORVA_PEC.PECUARISTA", R"(
ID_PECUARISTA NUMBER(10) NOT NULL
ID_ENTIDADE NUMBER(10)
TIPO_PESSOA VARCHAR2(1))",
         "ID_PECUARISTA"},
        // Freight records (CTRC), linked to the outgoing note that bills them or not.
        {"KORVA_PEC.FRETE_CTRC", R"(
ID_FRETE_CTRC NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
NUMERO_CTRC NUMBER(9)
DATA_EMISSAO DATE
SEQUENCIAL_NOTA_SAIDA_FRETE NUMBER(10)
ID_CIDADE_COLETA NUMBER(10)
VALOR NUMBER(15,2))",
         "ID_FRETE_CTRC"},
        {"KORVA_FIS.CTE", R"(
ID_CTE NUMBER(10) NOT NULL
SEQUENCIAL_NOTA_SAIDA NUMBER(10)
CHAVE_ACESSO VARCHAR2(44))",
         "ID_CTE"},
        {"KORVA_FIS.PAIS", R"(
CODIGO_PAIS NUMBER(5) NOT NULL
NOME VARCHAR2(60))",
         "CODIGO_PAIS"},
        {"KORVA_VEN.PEDIDO", R"(
SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
ID_ORDEM_VENDA NUMBER(10)
SITUACAO VARCHAR2(1))",
         "SEQUENCIAL_PEDIDO"},
        {"KORVA_VEN.CONTAINER_PRODUTO", R"(
ID_CONTAINER_PRODUTO NUMBER(10) NOT NULL
ID_CONTAINER NUMBER(10)
SEQUENCIAL_PEDIDO NUMBER(10)
NUMERO_RE VARCHAR2(20))",
         "ID_CONTAINER_PRODUTO"},
        {"KORVA_VEN.CONTAINER", "SITUACAO VARCHAR2(1)\nNUMERO_RE VARCHAR2(20)", ""},
        {"KORVA_VEN.ORDEM_VENDA", "CODIGO_INDICE NUMBER(5)\nCODIGO_CLIENTE NUMBER(10)", ""},
        {"KORVA_FIN.INDICE", R"(
CODIGO_INDICE NUMBER(5) NOT NULL
DESCRICAO VARCHAR2(60))",
         "CODIGO_INDICE"},
    };
}

std::string giaViewColumns(const std::string &voidNote) {
    std::string s;
    for (const char *c :
         {"VALOR_ICMS_OUTRAS_GIA", "VALOR_IPI_OUTRAS_GIA", "VALOR_ICMS_ST_SUBSTITUIDO"})
        s += ", CASE WHEN " + voidNote + " THEN 0 ELSE item." + c + " END AS " + c;
    return s + giaMsMtViewColumns(voidNote);
}

} // namespace erpdb::detail
