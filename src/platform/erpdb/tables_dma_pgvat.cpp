// What the DMA of Bahia and the PGVAT file read beyond the other declarations: the cattle
// module's book parameters, the entry categories that print their return notes, the PGVAT
// participants' work-table columns, fixed assets with their CIAP entries, EFD item types, and
// the view columns the two writers select.
#include "schema.h"

namespace erpdb::detail {

std::vector<TableDef> dmaPgvatTables() {
    return {
        // IMPRIME_IMPOSTO_LIVROS: the books show the tax of the notes of origin "FE".
        {"KORVA_PEC.PARAMETROS", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
IMPRIME_IMPOSTO_LIVROS NUMBER(1))",
         "CODIGO_EMPRESA"},
        {"KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "IMPRIME_NOTA_DEVOLUCAO NUMBER(1)", ""},
        // The PGVAT participants' state, postal code and phone in the registration work table.
        {"KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150", R"(
UF_DEST VARCHAR2(2)
CEP VARCHAR2(9)
FONE VARCHAR2(20))",
         ""},
        // A fixed asset's write-off and the incoming item that brought it; its CIAP entries.
        {"KORVA_FIS.BEM", "DATA_BAIXA DATE\nID_ITEM_NOTA NUMBER(10)", ""},
        {"KORVA_FIS.CONTA_CORRENTE_CIAP", R"(
ID_CONTA_CORRENTE_CIAP NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
CODIGO_BEM NUMBER(10)
DATA_LANCAMENTO DATE
VALOR NUMBER(15,2))",
         "ID_CONTA_CORRENTE_CIAP"},
        {"KORVA_FIS.TIPO_ITEM_EFD", R"(
ID_TIPO_ITEM_EFD NUMBER(10) NOT NULL
CODIGO_EFD VARCHAR2(2)
DESCRICAO VARCHAR2(60))",
         "ID_TIPO_ITEM_EFD"},
        {"KORVA_MAT.MATERIAL", "ID_TIPO_ITEM_EFD NUMBER(10)\nID_CLASSIFICACAO_FISCAL NUMBER(10)",
         ""},
    };
}

std::string dmaPgvatViewColumns(bool incoming, const std::string &voidNote) {
    return std::string(", ") +
           (incoming
                ? "(SELECT dc.IMPRIME_NOTA_DEVOLUCAO FROM \"KORVA_MAT.CATEGORIA_NOTA_ENTRADA\" "
                  "dc WHERE dc.SEQUENCIAL_CATEGORIA_ENTRADA = "
                  "nota.SEQUENCIAL_CATEGORIA_ENTRADA)"
                : "NULL") +
           " AS IMPRIME_NOTA_DEVOLUCAO, CASE WHEN " + voidNote +
           " THEN 0 ELSE item.BASE_CALCULO_ICMS END AS BASE_CALCULO, " +
           // PGVAT's document type: 31 the NF-e (and NFC-e), 32 the CT-e, else the model's number.
           "CASE nota.MODELO WHEN '55' THEN 31 WHEN '65' THEN 31 WHEN '57' THEN 32 ELSE "
           "CAST(nota.MODELO AS INTEGER) END AS CODIGO_CHAVE, " +
           (incoming ? "NULL"
                     : "(SELECT MIN(pc.CODIGO_CLIENTE) FROM \"KORVA_FIN.CLIENTE\" pc WHERE "
                       "pc.ID_ENTIDADE = nota.ID_ENTIDADE)") +
           " AS CODIGO_CLIENTE";
}

} // namespace erpdb::detail
