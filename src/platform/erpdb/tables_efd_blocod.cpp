// What EFD block D reads besides the notes: the CT-e records of the company's transport
// documents, the freight records of an outgoing transport document with the note of goods it
// carries, the freight cities of an incoming one, the communication class of a material and
// the company's D197 choices. A table named here that another file declares gets these columns
// added to it.
#include "schema.h"

namespace erpdb::detail {

std::vector<TableDef> efdBlocoDTables() {
    return {
        // Cities are KORVA_FIN.CIDADE codes; SITUACAO "C" cancelled, "G" denied.
        {"KORVA_FIS.CTE", R"(
CHAVE_ACESSO VARCHAR2(44)
CODIGO_MUNICIPIO_INICIO NUMBER(7)
CODIGO_MUNICIPIO_FIM NUMBER(7)
SITUACAO VARCHAR2(1))",
         ""},
        // CODIGO_PAGADOR 0: the sender pays. SEQUENCIAL_NOTA_CARGA is the outgoing note of the
        // goods carried.
        {"KORVA_PEC.FRETE_CTRC", R"(
ID_FRETE_CTRC NUMBER(10) NOT NULL
SEQUENCIAL_NOTA_SAIDA NUMBER(10)
CODIGO_MUNICIPIO_COLETA NUMBER(7)
CODIGO_MUNICIPIO_ENTREGA NUMBER(7)
PLACA VARCHAR2(8)
UF_PLACA VARCHAR2(2)
CODIGO_PAGADOR NUMBER(1)
VALOR_FRETE_LIQUIDO NUMBER(15,2)
VALOR_SEC_CAT NUMBER(15,2)
VALOR_DESPESAS NUMBER(15,2)
VALOR_PEDAGIO NUMBER(15,2)
VALOR_OUTROS NUMBER(15,2)
VALOR_FRETE NUMBER(15,2)
ID_ENTIDADE_REMETENTE NUMBER(10)
ID_ENTIDADE_DESTINATARIO NUMBER(10)
SEQUENCIAL_NOTA_CARGA NUMBER(10)
SERIE VARCHAR2(3))",
         "ID_FRETE_CTRC"},
        {"KORVA_MAT.NOTA_ENTRADA", R"(
CODIGO_MUNICIPIO_ORIGEM NUMBER(7)
CODIGO_MUNICIPIO_DESTINO NUMBER(7))",
         ""},
        // The class of a communication service item (D510).
        {"KORVA_MAT.MATERIAL", "CLASSE_COMUNICACAO VARCHAR2(4)", ""},
        // D197: GERAR_REGISTRO_D197 1 writes the rate differential; CONS_DIF_ALIQUOTA_D197 "I"
        // puts it in VL_ICMS, "O" in VL_OUTROS.
        {"KORVA_FIS.EMPRESA", R"(
GERAR_REGISTRO_D197 NUMBER(1)
CONS_DIF_ALIQUOTA_D197 VARCHAR2(1))",
         ""},
    };
}

} // namespace erpdb::detail
