// Columns and tables the EFD blocks E and 1 read beyond the assessment's own: the company's
// block E flags, the FEEF payment codes of the book parameters, the export, producer, card,
// bank and contingency data of block 1.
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
        // Exports: the declaration's type (0 export declaration, 1 simplified, 2 DU-E) and
        // date; containers of indirect export with their supplier and the notes bought for
        // them; the shipped orders; the destination countries' codes.
        {"KORVA_VEN.INVOICE", R"(
TIPO_DECLARACAO_EXP NUMBER(1)
DATA_DECLARACAO_EXP DATE)",
         ""},
        {"KORVA_VEN.CONTAINER", R"(
EXPORTACAO_INDIRETA NUMBER(1)
ID_ENTIDADE_FORNECEDOR NUMBER(10))",
         ""},
        {"KORVA_VEN.CONTAINER_EXPORT_INDIRETA", R"(
ID_CONTAINER_EXPORT_INDIRETA NUMBER(10) NOT NULL
ID_CONTAINER NUMBER(10)
SEQUENCIAL_NOTA_ENTRADA NUMBER(10))",
         "ID_CONTAINER_EXPORT_INDIRETA"},
        // SITUACAO 'F': shipped.
        {"KORVA_VEN.PEDIDO", R"(
SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SITUACAO VARCHAR2(1))",
         "SEQUENCIAL_PEDIDO"},
        {"KORVA_VEN.PAIS", R"(
CODIGO_PAIS NUMBER(5) NOT NULL
NOME VARCHAR2(60)
CODIGO_SISCOMEX VARCHAR2(3)
CODIGO_BACEN VARCHAR2(5))",
         "CODIGO_PAIS"},
        // Values per municipality: producer notes (ORIGEM 'FE', 'ES'), producers' kind, the
        // cities' GIA codes, the IPM code of a document category, the transport start cities.
        {"KORVA_MAT.NOTA_ENTRADA", R"(
ORIGEM VARCHAR2(2))",
         ""},
        {"KORVA_MAT.NOTA_SAIDA", R"(
CODIGO_MUNICIPIO_INICIO_CTE NUMBER(7)
CODIGO_MUNICIPIO_COLETA NUMBER(7))",
         ""},
        {"KORVA_VEN.ENTIDADE", R"(
TIPO_PRODUTOR VARCHAR2(1))",
         ""},
        {"KORVA_FIN.CIDADE", R"(
CODIGO_GIA VARCHAR2(10))",
         ""},
        {"KORVA_FIS.PARAMETRO_DIPAM", R"(
CATEGORIA NUMBER(10)
CODIGO_IPM VARCHAR2(10))",
         ""},
        // Card payments: the coupon's operator and intermediary (entities), its amount, whether
        // it was issued as an NFC-e of type 1; the bank histories of record 1601 and the
        // agencies' entities.
        {"KORVA_PDV.CUPOM", R"(
VALOR_TOTAL NUMBER(15,2)
ID_ENTIDADE_OPERADORA NUMBER(10)
ID_ENTIDADE_INTERMEDIADOR NUMBER(10)
TIPO_NFCE NUMBER(1))",
         ""},
        // The card of the payment: "C" credit, "D" debit (record 1600).
        {"KORVA_PDV.CUPOM", "TIPO_CARTAO VARCHAR2(1)", ""},
        // The card fares and the operator each belongs to (record 1600 from layout 3.0.1).
        {"KORVA_PDV.CARTAO_TARIFA", R"(
ID_TARIFA_CARTAO NUMBER(10) NOT NULL
ID_CARTAO_OPERADORA NUMBER(10)
DESCRICAO VARCHAR2(60))",
         "ID_TARIFA_CARTAO"},
        {"KORVA_PDV.CARTAO_OPERADORA", R"(
ID_CARTAO_OPERADORA NUMBER(10) NOT NULL
ID_ENTIDADE NUMBER(10)
NOME VARCHAR2(60))",
         "ID_CARTAO_OPERADORA"},
        {"KORVA_FIS.EMPRESA_HISTORICO_BANCARIO_EFD", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
ID_HISTORICO_BANCARIO NUMBER(10) NOT NULL)",
         "CODIGO_EMPRESA, ID_HISTORICO_BANCARIO"},
        {"KORVA_FIN.AGENCIA", R"(
ID_ENTIDADE NUMBER(10))",
         ""},
        // Contingency runs of NF-e numbers and the voided NF-e and CT-e ranges.
        {"KORVA_NFE.SEQUENCIA_CONTINGENCIA", R"(
ID_SEQUENCIA_CONTINGENCIA NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SERIE VARCHAR2(3)
DATA DATE
NUMERO_INICIAL NUMBER(9)
NUMERO_FINAL NUMBER(9)
PARAMETRO_CONTINGENCIA VARCHAR2(20)
AUTORIZACAO VARCHAR2(20))",
         "ID_SEQUENCIA_CONTINGENCIA"},
        {"KORVA_MAT.INUTILIZACAO_NFE", R"(
ID_INUTILIZACAO_NFE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SERIE VARCHAR2(3)
NUMERO_INICIAL NUMBER(9)
NUMERO_FINAL NUMBER(9)
DATA_INUTILIZACAO DATE
INDICADOR_OPERACAO NUMBER(1))",
         "ID_INUTILIZACAO_NFE"},
        // The voided CT-e number ranges as the materials module records them.
        {"KORVA_MAT.INUTILIZACAO_CTE", R"(
ID_INUTILIZACAO_CTE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SERIE VARCHAR2(3)
NUMERO_INICIAL NUMBER(9)
NUMERO_FINAL NUMBER(9)
DATA_INUTILIZACAO DATE)",
         "ID_INUTILIZACAO_CTE"},
        {"KORVA_FIS.CTE_INUTILIZACAO", R"(
ID_CTE_INUTILIZACAO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SERIE VARCHAR2(3)
NUMERO_INICIAL NUMBER(9)
NUMERO_FINAL NUMBER(9)
DATA_INUTILIZACAO DATE)",
         "ID_CTE_INUTILIZACAO"},
        // The voided NFC-e ranges, and the series that tell a voided NF-e number's direction.
        {"KORVA_PDV.INUTILIZACAO_NFCE", R"(
ID_INUTILIZACAO_NFCE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SERIE VARCHAR2(3)
NUMERO_INICIAL NUMBER(9)
NUMERO_FINAL NUMBER(9)
DATA_INUTILIZACAO DATE)",
         "ID_INUTILIZACAO_NFCE"},
        {"KORVA_VEN.PARAMETROS", R"(
SERIE VARCHAR2(3)
SERIE_DEVOLUCAO_ENTRADA VARCHAR2(3)
SERIE_DEV_MATERIA_PRIMA VARCHAR2(3)
SERIE_NFSE VARCHAR2(3)
SERIE_MATERIA_PRIMA VARCHAR2(3)
SERIE_DEVOLUCAO_SAIDA VARCHAR2(3))",
         ""},
    };
}

} // namespace erpdb::detail
