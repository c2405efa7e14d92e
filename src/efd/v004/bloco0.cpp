// Block 0 of layout 2.0.3: the taxpayer (the dispatched company), its accountant, the
// participants after the registration check, and the units, items, natures and texts the
// listed companies' documents name.
#include "efd/v004/layout.h"
#include "efd/v018/layout.h"

#include "efd/sql/004.h"
#include "efd/v018/participantes.h"

#include "common/rotinas_banco.h"

#include <iterator>

namespace efd {

namespace {

// clang-format off
// The company, its CEP and the CEP's city are inner joins: without one of them there is no row.
const char *const kSqlRegistro0000 = R"(SELECT /*PRG# 8819*/ '0000' REG,
       :cod_ver COD_VER,
       :codigo_finalidade COD_FIN,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIM,
       SUBSTR(EMP.RAZAO_SOCIAL, 1, 100) NOME,
       DECODE(EMP.TIPO_PESSOA, 'J', TRIM()" EFD1_SEM_SEPARADORES("EMP.CGC") R"()) CNPJ,
       DECODE(EMP.TIPO_PESSOA, 'F', TRIM()" EFD1_SEM_SEPARADORES("EMP.CGC") R"()) CPF,
       EMP.UF,
       TRIM()" EFD1_SEM_SEPARADORES("EMP.INSCRICAO_ESTADUAL") R"() IE,
       LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN,
       EMP.INSCRICAO_MUNICIPAL IM,
       NVL(EMP.PERFIL_EFD, 'B') IND_PERFIL,
       '0' IND_ATIV
  FROM KORVA_FIS.EMPRESA EMP
  JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE EMP.CODIGO_EMPRESA = :codigo_empresa)";

const char *const kSqlRegistro0001 = "SELECT /*PRG# 8819*/ '0001' REG, '0' IND_MOV FROM DUAL";

// Telephone and fax: digits only, ten with leading zeros; Null stays Null.
#define EFD1_SO_FONE(x) "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(" x ", '-', ''), '.', ''), '(', ''), ')', ''), ' ', '')"
#define EFD1_FONE(x) "DECODE(" x ", NULL, NULL, LPAD(" EFD1_SO_FONE(x) ", 10, '0'))"

const char *const kSqlRegistro0005 = R"(SELECT /*PRG# 8819*/ '0005' REG,
       KORVA.RETIRA_ESPACOS(EMP.FANTASIA) FANTASIA,
       LPAD(TRIM(REPLACE(EMP.CEP, '-', '')), 8, '0') CEP,
       KORVA.RETIRA_ESPACOS(EMP.ENDERECO) END_,
       EMP.NUMERO NUM,
       EMP.BAIRRO,
       )" EFD1_FONE("EMP.FONE") R"( FONE,
       )" EFD1_FONE("EMP.FAX") R"( FAX,
       EMP.E_MAIL EMAIL
  FROM KORVA_FIS.EMPRESA EMP
 WHERE EMP.CODIGO_EMPRESA = :codigo_empresa)";

// The notes with an ICMS ST item: the addressee's state and registration, checked by the
// 0015 step.
#define EFD1_FONTE_0015(notas)                                                                     \
    "SELECT N.UF_DEST UF_ST, N.INSCRICAO_ESTADUAL_DEST ID_ST, N.TIPO_DEST,\n"                      \
    "       N.ID_ENTIDADE_DEST ID_ENTIDADE, N.ID_ENTIDADE_DEST, N.ORIGEM, N.ID_NOTA_FISCAL\n"      \
    notas                                                                                          \
    "   AND CAT.EFD_REGISTRO0015 = 1\n"                                                            \
    "   AND EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I\n"                                         \
    "                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND NVL(I.ALIQUOTA_ICMS_ST, 0) > 0)\n"
// One row per state.
const char *const kSqlInscricaoEstadual0015 =
    R"(SELECT /*PRG# 8819*/ UF_ST, ID_ST, TIPO_DEST, ID_ENTIDADE, ID_ENTIDADE_DEST, ORIGEM
  FROM (SELECT F.*, ROW_NUMBER() OVER (PARTITION BY F.UF_ST ORDER BY F.ID_NOTA_FISCAL) LINHA
          FROM ()" EFD1_FONTE_0015(EFD1_ENTRADAS) R"(UNION ALL
)" EFD1_FONTE_0015(EFD1_SAIDAS) R"() F)
 WHERE LINHA = 1
 ORDER BY UF_ST)";
// clang-format on

} // namespace

// clang-format off
// The exercise of the listed companies' head company (the companies themselves when none is a
// branch) that covers the period.
const char *const kSqlRegistro0100_004 = R"(SELECT /*PRG# 8819*/ '0100' REG,
       KORVA.RETIRA_ESPACOS(CE.CONTADOR_NOME) NOME,
       TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CE.CONTADOR_CPF, '-', ''), '.', ''), '/', ''), ' ', '')) CPF,
       SUBSTR(TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CE.CONTADOR_CRC, '-', ''), '.', ''), '/', ''), ' ', '')), 1, 15) CRC,
       TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CE.CNPJ_ESCRITORIO_CONTABIL, '-', ''), '.', ''), '/', ''), ' ', '')) CNPJ,
       KORVA.RETIRA_ESPACOS(REPLACE(REPLACE(CE.CEP_ESCRITORIO_CONTABIL, '.', ''), '-', '')) CEP,
       KORVA.RETIRA_ESPACOS(CE.END_ESCRITORIO_CONTABIL) END_,
       KORVA.RETIRA_ESPACOS(CE.NUM_ESCRITORIO_CONTABIL) NUM,
       KORVA.RETIRA_ESPACOS(CE.COMPL_ESCRITORIO_CONTABIL) COMPL,
       KORVA.RETIRA_ESPACOS(CE.BAIRRO_ESCRITORIO_CONTABIL) BAIRRO,
       TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CE.FONE_ESCRITORIO_CONTABIL, '-', ''), '(', ''), ')', ''), ' ', '')) FONE,
       TRIM(REPLACE(REPLACE(REPLACE(REPLACE(CE.FAX_ESCRITORIO_CONTABIL, '-', ''), '(', ''), ')', ''), ' ', '')) FAX,
       KORVA.RETIRA_ESPACOS(CE.EMAIL_ESCRITORIO_CONTABIL) EMAIL,
       LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN
  FROM KORVA_FIS.CONFIGURACAO_EXERCICIO CE
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = CE.CEP_ESCRITORIO_CONTABIL
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE CE.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F
                              WHERE )" EFD1_EMPRESAS("F.CODIGO_EMPRESA_FILIAL") R"(
                             UNION
                             SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E
                              WHERE )" EFD1_EMPRESAS("E.CODIGO_EMPRESA") R"(
                                AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F
                                                 WHERE )" EFD1_EMPRESAS("F.CODIGO_EMPRESA_FILIAL") R"())
   AND CE.DATA_INICIO <= :data_inicial
   AND CE.DATA_FINAL >= :data_final
 ORDER BY CE.ID_CONFIGURACAO_EXERCICIO)";

const char *const kSqlFaltaRegistro0000_004 = R"(SELECT /*PRG# 8819*/ EMP.CODIGO_EMPRESA,
       EMP.RAZAO_SOCIAL,
       EMP.CEP,
       CEP.CEP CEP_CADASTRADO,
       CID.CODIGO_MUNICIPIO
  FROM KORVA_FIS.EMPRESA EMP
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE EMP.CODIGO_EMPRESA = :codigo_empresa)";

// The participants of the listed companies' notes (outgoing ones but the fiscal printer's) in
// a regular situation, the first row of each participant.
#define EFD1_PARTICIPANTE_NOTA(notas, filtro)                                                      \
    "SELECT N.ID_ENTIDADE_DEST COD_PART, SUBSTR(TRIM(N.NOME_DEST), 1, 100) NOME,\n"               \
    "       LPAD(TO_CHAR(NVL(N.CODIGO_PAIS_DEST, 1058)), 5, '0') COD_PAIS,\n"                      \
    "       DECODE(N.TIPO_DEST, 'J', " EFD1_SEM_SEPARADORES("N.CNPJ_CPF_DEST") ") CNPJ,\n"         \
    "       DECODE(N.TIPO_DEST, 'F', " EFD1_SEM_SEPARADORES("N.CNPJ_CPF_DEST") ") CPF,\n"          \
    "       CASE WHEN UPPER(TRIM(N.INSCRICAO_ESTADUAL_DEST)) = 'ISENTO' THEN NULL\n"               \
    "            WHEN N.TIPO_DEST = 'J' AND NVL(N.CODIGO_PAIS_DEST, 1058) = 1058\n"                \
    "            THEN " EFD1_SEM_SEPARADORES("N.INSCRICAO_ESTADUAL_DEST") " END IE,\n"             \
    "       DECODE(N.TIPO_DEST, 'E', NULL, LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0')) COD_MUN,\n" \
    "       DECODE(KORVA.SO_NUMERO(N.SUFRAMA_DEST), NULL, NULL, LPAD(KORVA.SO_NUMERO(N.SUFRAMA_DEST), 9, '0')) SUFRAMA,\n" \
    "       TRIM(N.LOGRADOURO_DEST) END_, SUBSTR(N.NUMERO_DEST, 1, 10) NUM, N.TIPO_DEST TIPO,\n"   \
    "       N.UF_DEST UF, N.ORIGEM, TRIM(N.BAIRRO_DEST) BAIRRO,\n"                                 \
    "       (SELECT MIN(C.CODIGO_CLIENTE) FROM KORVA_FIN.CLIENTE C\n"                              \
    "         WHERE C.ID_ENTIDADE = N.ID_ENTIDADE_DEST) CODIGO_CLIENTE,\n"                         \
    "       N.ID_ENTIDADE_DEST ID_ENTIDADE\n"                                                      \
    notas                                                                                          \
    "   AND CAT.EFD_REGISTRO0150 = 1" filtro "\n"                                                  \
    "   AND (CASE WHEN N.SITUACAO = 'C' THEN '02' WHEN N.SITUACAO = 'G' THEN '04'\n"              \
    "             WHEN N.SITUACAO = 'I' THEN '05'\n"                                               \
    "             WHEN NVL(CAT.NOTA_COMPLEMENTO, 0) = 1 THEN '06' ELSE '00' END) NOT IN ('02', '03', '04', '05')\n"
// clang-format on

namespace {

// clang-format off
const char *const kSqlInscricao0150 =
    R"(SELECT /*PRG# 8819*/ COD_PART, NOME, COD_PAIS, CNPJ, CPF, IE, COD_MUN, SUFRAMA, END_, NUM,
       TIPO, UF, ORIGEM, BAIRRO, CODIGO_CLIENTE, ID_ENTIDADE
  FROM (SELECT P.*, ROW_NUMBER() OVER (PARTITION BY P.COD_PART ORDER BY P.FONTE) LINHA
          FROM (SELECT 1 FONTE, X.* FROM ()" EFD1_PARTICIPANTE_NOTA(EFD1_ENTRADAS_COM(EFD1_CIDADE_DEST), "") R"() X
                UNION ALL
                SELECT 2 FONTE, X.* FROM ()" EFD1_PARTICIPANTE_NOTA(EFD1_SAIDAS_COM(EFD1_CIDADE_DEST), " AND NVL(CAT.EFD_REGISTROC400, 0) = 0") R"() X) P)
 WHERE LINHA = 1
 ORDER BY COD_PART)";

// The CFOP-5 items of the consumer notes C321 sums and C370 lists.
#define EFD1_ITENS_CONSUMIDOR(flag)                                                                \
    "   AND CAT.EFD_REGISTRO" flag " = 1\n"                                                         \
    "   AND (NVL(CAT.EFD_REGISTROC321, 0) = 1 OR NVL(CAT.EFD_REGISTROC370, 0) = 1)\n"              \
    "   AND " EFD1_CFOP5 "\n" EFD1_REGULAR

// The items of the coupons C470 lists: a positive total.
#define EFD1_ITENS_CUPOM "   AND CAT.EFD_REGISTROC400 = 1 AND I.TOTAL_ITEM > 0\n"

// The units of the items C170 lists (the note's and the material's), of the consumer notes'
// and coupons' items, of the transport services and items, of record 1400 and of the inventory
// (key 11).
const char *const kSqlRegistro0190 =
    R"(SELECT /*PRG# 8819*/ '0190' REG, X.UNID, NVL(U.DESCRICAO, X.UNID) DESCR
  FROM (SELECT TRIM(I.UNIDADE_MEDIDA) UNID
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(M.UNIDADE_MEDIDA)
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(I.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(M.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0190 = 1
        UNION
        SELECT TRIM(I.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CONSUMIDOR("0190") R"(        UNION
        SELECT TRIM(I.UNIDADE_MEDIDA)
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CUPOM R"(        UNION
        SELECT NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA))
)" EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_D110("0190") R"(        UNION
        SELECT NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA))
)" EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_D110("0190") R"(        UNION
        SELECT 'UN'
)" EFD1_SAIDAS EFD1_TRANSPORTE_SEM_ITENS("0190") R"(        UNION
        SELECT 'UN'
)" EFD1_ENTRADAS EFD1_TRANSPORTE_SEM_ITENS("0190") EFD1_UNIDADES_1400 R"(        UNION
        SELECT TRIM(K.CARACTER) FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 11) X
  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.UNIDADE_MEDIDA = X.UNID
 WHERE X.UNID IS NOT NULL
 ORDER BY X.UNID)";

// An item of 0200: its description, unit, type, NCM and highest ICMS rate.
#define EFD1_ITEM_0200(codigo, descricao)                                                          \
    "SELECT " codigo " COD_ITEM, " descricao " DESCR_ITEM,\n"                                      \
    "       P.CODIGO_PRODUTO COD_BARRA, NVL(TRIM(M.UNIDADE_MEDIDA), TRIM(I.UNIDADE_MEDIDA)) UNID_INV,\n" \
    "       NVL(TRIM(M.TIPO_ITEM), CASE WHEN P.CODIGO_PRODUTO IS NOT NULL THEN '04' ELSE '07' END) TIPO_ITEM,\n" \
    "       " EFD1_NCM("NVL(I.NCM, M.NCM)") " COD_NCM, M.CODIGO_MATERIAL,\n"                      \
    "       I.ALIQUOTA_ICMS\n"

// The items C170 lists, those of the inventory (key 10), the CIAP's assets of the period, the
// items of the period's exports (1105), those of the consumer notes, those of the regular
// coupons (of a main product or none), the items of D110, the transport service (genre "00")
// and the items of record 1400, one row per code, in code order.
const char *const kSqlRegistro0200 =
    R"(SELECT /*PRG# 8819*/ '0200' REG, COD_ITEM, DESCR_ITEM, NULL COD_BARRA, UNID_INV, TIPO_ITEM,
       COD_NCM, NULL EX_IPI, DECODE(COD_ITEM, 'SERVICO TRANSPORTE', '00') COD_GEN, NULL COD_LST,
       TO_CHAR(TRUNC(NVL(ALIQ, 0), 2), 'FM9999999999999990D00') ALIQ_ICMS, CODIGO_MATERIAL
  FROM (SELECT T.*, MAX(T.ALIQUOTA_ICMS) OVER (PARTITION BY T.COD_ITEM) ALIQ,
               ROW_NUMBER() OVER (PARTITION BY T.COD_ITEM ORDER BY T.FONTE) LINHA
          FROM ()" EFD1_ITEM_0200("1 FONTE, " EFD1_ITEM_ENTRADA, "TRIM(NVL(M.NOME, I.DESCRICAO))")
    EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0200 = 1
                UNION ALL
)" EFD1_ITEM_0200("2, " EFD1_ITEM_SAIDA, "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))")
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_C170 R"(   AND CAT.EFD_REGISTRO0200 = 1
                UNION ALL
                SELECT 3, TO_CHAR(P.CODIGO_PRODUTO), TRIM(P.DESCRICAO), P.CODIGO_PRODUTO,
                       TRIM(M.UNIDADE_MEDIDA), NVL(TRIM(M.TIPO_ITEM), '04'),
                       )" EFD1_NCM("M.NCM") R"(, M.CODIGO_MATERIAL, NULL
                  FROM KORVA_VEN.PRODUTO P
                  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
                 WHERE TO_CHAR(P.CODIGO_PRODUTO) IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 10)
                UNION ALL
                SELECT 4, 'M' || TO_CHAR(M.CODIGO_MATERIAL), TRIM(M.NOME), NULL,
                       TRIM(M.UNIDADE_MEDIDA), NVL(TRIM(M.TIPO_ITEM), '07'),
                       )" EFD1_NCM("M.NCM") R"(, M.CODIGO_MATERIAL, NULL
                  FROM KORVA_MAT.MATERIAL M
                 WHERE 'M' || TO_CHAR(M.CODIGO_MATERIAL) IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 10)
                UNION ALL
                SELECT 5, CASE WHEN M.TIPO_MATERIAL = 'P' THEN TO_CHAR(P.CODIGO_PRODUTO)
                               ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END,
                       TRIM(M.NOME), P.CODIGO_PRODUTO, TRIM(M.UNIDADE_MEDIDA), NVL(TRIM(M.TIPO_ITEM), '04'),
                       )" EFD1_NCM("M.NCM") R"(, M.CODIGO_MATERIAL, NULL
                  FROM KORVA_FIS.BEM B
                  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = B.SEQUENCIAL_ITEM_ENTRADA AND I.TIPO_DOCUMENTO = 0
                  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
                  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                 WHERE )" EFD1_EMPRESAS("N.CODIGO_EMPRESA") R"(
                   AND NVL(P.PRINCIPAL, 1) = 1
                   AND B.ID_BEM IN (SELECT C.ID_BEM FROM KORVA_FIS.CONTA_CORRENTE_CIAP C
                                     WHERE )" EFD1_NO_PERIODO("C.DATA_REFERENCIA") R"()
                   AND (B.DATA_BAIXA IS NULL OR NOT ()" EFD1_NO_PERIODO("B.DATA_BAIXA") R"())
                UNION ALL
)" EFD1_ITEM_0200("6, " EFD1_ITEM_SAIDA, "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))") R"(  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
  JOIN KORVA_MAT.NOTA_SAIDA NSX ON NSX.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN KORVA_VEN.CONTAINER CX ON CX.SEQUENCIAL_PEDIDO = NSX.SEQUENCIAL_PEDIDO
  JOIN KORVA_VEN.INVOICE INV ON INV.ID_INVOICE = CX.ID_INVOICE
)" EFD1_ITENS_SAIDA R"( WHERE N.TIPO_DOCUMENTO = 1
   AND CAT.EFD_REGISTRO0200 = 1 AND CAT.LIVRO_FISCAL = 1
   AND )" EFD1_NO_PERIODO("INV.DATA_BL") R"(
   AND )" EFD1_EXPORTADA("INV.ID_INVOICE") R"(
)" EFD1_REGULAR R"(                UNION ALL
)" EFD1_ITEM_0200("7, " EFD1_ITEM_SAIDA, "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))")
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CONSUMIDOR("0200") R"(                UNION ALL
)" EFD1_ITEM_0200("8, " EFD1_ITEM_SAIDA, "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))")
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_CUPOM R"(   AND CAT.EFD_REGISTRO0200 = 1 AND NVL(P.PRINCIPAL, 1) = 1
)" EFD1_REGULAR R"(                UNION ALL
)" EFD1_ITEM_0200("13, " EFD1_ITEM_SAIDA, "TRIM(NVL(P.DESCRICAO, I.DESCRICAO))")
    EFD1_SAIDAS_COM(EFD1_ITENS_SAIDA) EFD1_ITENS_D110("0200") R"(                UNION ALL
)" EFD1_ITEM_0200("14, " EFD1_ITEM_ENTRADA, "TRIM(NVL(M.NOME, I.DESCRICAO))")
    EFD1_ENTRADAS_COM(EFD1_ITENS_ENTRADA) EFD1_ITENS_D110("0200") R"(                UNION ALL
)" EFD1_SERVICO_TRANSPORTE_0200("9") EFD1_SAIDAS EFD1_TRANSPORTE_SEM_ITENS("0200") R"(                UNION ALL
)" EFD1_SERVICO_TRANSPORTE_0200("10") EFD1_ENTRADAS EFD1_TRANSPORTE_SEM_ITENS("0200") EFD1_ITENS_1400 R"() T)
 WHERE LINHA = 1
 ORDER BY COD_ITEM)";

// The CFOPs of the items C170 lists, with their natures.
#define EFD1_NATUREZA(notas, itens)                                                                \
    "SELECT DISTINCT " EFD1_CFOP("I.CFOP") " COD_NAT, KORVA.RETIRA_ESPACOS(NO.DESCRICAO) DESCR_NAT\n" \
    notas("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"                  \
          "  JOIN KORVA_MAT.NATUREZA_OPERACAO NO ON NO.CFOP = TRUNC(I.CFOP)\n")                    \
    "   AND CAT.EFD_REGISTRO0400 = 1 AND CAT.EFD_REGISTROC100 = 1 AND CAT.EFD_REGISTROC170 = 1\n" \
    EFD1_REGULAR EFD1_LISTA_ITENS
const char *const kSqlRegistro0400 = R"(SELECT /*PRG# 8819*/ '0400' REG, COD_NAT, DESCR_NAT
  FROM ()" EFD1_NATUREZA(EFD1_ENTRADAS_COM, "") R"(UNION
)" EFD1_NATUREZA(EFD1_SAIDAS_COM, "") R"()
 ORDER BY COD_NAT)";

// The complementary texts C110 writes: its notes' codes and texts ...
#define EFD1_INFORMACAO(notas, emitente)                                                           \
    "SELECT " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " COD_INF, " EFD1_TEXTO_NOTA " TXT\n"          \
    notas                                                                                          \
    "   AND CAT.EFD_REGISTRO0450 = 1 AND CAT.EFD_REGISTROC110 = 1\n"                               \
    "   AND " emitente "\n"                                                                        \
    EFD1_REGULAR                                                                                   \
    "   AND TRIM(N.INF_COMPLEMENTARES) IS NOT NULL\n"
// ... and those of the bills C500 and D500 write, but cancelled ones: any utility bill with a
// total, the communication bills of another's issue.
#define EFD1_INFORMACAO_CONTA(notas, flag, condicao)                                               \
    "SELECT " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") ", " EFD1_TEXTO_NOTA "\n"                      \
    notas                                                                                          \
    "   AND CAT.EFD_REGISTRO0450 = 1 AND CAT.EFD_REGISTRO" flag " = 1 AND " condicao "\n"         \
    "   AND (" EFD1_SITUACAO ") NOT IN ('02', '03')\n"                                            \
    "   AND TRIM(N.INF_COMPLEMENTARES) IS NOT NULL\n"
const char *const kSqlRegistro0450 = R"(SELECT /*PRG# 8819*/ '0450' REG, COD_INF, TXT
  FROM ()" EFD1_INFORMACAO(EFD1_ENTRADAS, "N.EMITENTE = 1") R"(UNION
)" EFD1_INFORMACAO(EFD1_SAIDAS, "(N.EMITENTE = 1 OR NVL(CAT.EFD_REGISTROC114, 0) = 1)") R"(UNION
)" EFD1_INFORMACAO_CONTA(EFD1_ENTRADAS, "C500", "N.VALOR_TOTAL > 0") R"(UNION
)" EFD1_INFORMACAO_CONTA(EFD1_SAIDAS, "C500", "N.VALOR_TOTAL > 0") R"(UNION
)" EFD1_INFORMACAO_CONTA(EFD1_ENTRADAS, "D500", "N.EMITENTE = 1") R"(UNION
)" EFD1_INFORMACAO_CONTA(EFD1_SAIDAS, "D500", "N.EMITENTE = 1") R"()
 ORDER BY COD_INF)";
// clang-format on

// No 0000 row stops the run naming what the company lacks.
void ConfereRegistro0000_004(Execucao &e) {
    ConfereRegistro0000(e, kSqlFaltaRegistro0000_004, "codigo_empresa",
                        "a empresa " + e.valor("codigo_empresa").toString() +
                            " não está cadastrada");
}

} // namespace

std::vector<Vinculo> Periodo004() {
    return {daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

Registro Registro004(std::string codigo, const char *sql, std::vector<Campo> campos,
                     std::vector<Vinculo> vinculos) {
    Registro r;
    r.codigo = std::move(codigo);
    r.sql = sql;
    r.colunas = std::move(campos);
    r.vinculos = std::move(vinculos);
    return r;
}

std::vector<Campo> Analiticos004(std::vector<Campo> resto) {
    std::vector<Campo> c = {{"REG"},    {"CST_ICMS"},   {"CFOP"},   {"ALIQ_ICMS"},
                            {"VL_OPR"}, {"VL_BC_ICMS"}, {"VL_ICMS"}};
    c.insert(c.end(), std::make_move_iterator(resto.begin()), std::make_move_iterator(resto.end()));
    return c;
}

Bloco Bloco0_004() {
    std::vector<Vinculo> empresa = {daExecucao("codigo_empresa", db::DataType::Float)};
    std::vector<Vinculo> v0000 = empresa;
    for (Vinculo v : Periodo004())
        v0000.push_back(v);
    v0000.push_back(daExecucao("codigo_finalidade", db::DataType::Integer));
    v0000.push_back(daExecucao("cod_ver", db::DataType::Text));
    Registro r0000 = Registro004("0000", kSqlRegistro0000,
                                 {{"REG"},
                                  {"COD_VER"},
                                  {"COD_FIN"},
                                  {"DT_INI"},
                                  {"DT_FIN", "DT_FIM"},
                                  {"NOME"},
                                  {"CNPJ"},
                                  {"CPF"},
                                  {"UF"},
                                  {"IE"},
                                  {"COD_MUN"},
                                  {"IM"},
                                  Vazio("SUFRAMA"),
                                  {"IND_PERFIL"},
                                  {"IND_ATIV"}},
                                 v0000);
    // Blocks C and D read its profile.
    r0000.instantaneo = true;
    r0000.deixaAberta = true;

    Registro r0005 = Registro004("0005", kSqlRegistro0005,
                                 {{"REG"},
                                  {"FANTASIA"},
                                  {"CEP"},
                                  {"END", "END_"},
                                  {"NUM"},
                                  Vazio("COMPL"),
                                  {"BAIRRO"},
                                  {"FONE"},
                                  {"FAX"},
                                  {"EMAIL"}},
                                 empresa);
    Registro r0015 = Registro004("0015", kSqlRegistro0015, {{"REG"}, {"UF_ST"}, {"IE_ST"}});
    Registro r0100 = Registro004("0100", kSqlRegistro0100_004,
                                 {{"REG"},
                                  {"NOME"},
                                  {"CPF"},
                                  {"CRC"},
                                  {"CNPJ"},
                                  {"CEP"},
                                  {"END", "END_"},
                                  {"NUM"},
                                  {"COMPL"},
                                  {"BAIRRO"},
                                  {"FONE"},
                                  {"FAX"},
                                  {"EMAIL"},
                                  {"COD_MUN"}},
                                 Periodo004());
    r0100.primeiraLinha = true;
    Registro r0150 = Registro004("0150", kSqlRegistro0150,
                                 {{"REG"},
                                  {"COD_PART"},
                                  {"NOME"},
                                  {"COD_PAIS"},
                                  {"CNPJ"},
                                  {"CPF"},
                                  {"IE"},
                                  {"COD_MUN"},
                                  {"SUFRAMA"},
                                  {"END", "END_"},
                                  {"NUM"},
                                  Vazio("COMPL"),
                                  {"BAIRRO"}});
    Registro r0190 =
        Registro004("0190", kSqlRegistro0190, {{"REG"}, {"UNID"}, {"DESCR"}}, Periodo004());
    Registro r0200 = Registro004("0200", kSqlRegistro0200,
                                 {{"REG"},
                                  {"COD_ITEM"},
                                  {"DESCR_ITEM"},
                                  {"COD_BARRA"},
                                  Vazio("COD_ANT_ITEM"),
                                  {"UNID_INV"},
                                  {"TIPO_ITEM"},
                                  {"COD_NCM"},
                                  {"EX_IPI"},
                                  {"COD_GEN"},
                                  {"COD_LST"},
                                  {"ALIQ_ICMS"}},
                                 Periodo004());
    r0200.aposFilhos = ChavesNcm;
    r0200.rotulo = "items without NCM under keys 8, 9";
    Registro r0400 =
        Registro004("0400", kSqlRegistro0400, {{"REG"}, {"COD_NAT"}, {"DESCR_NAT"}}, Periodo004());
    Registro r0450 =
        Registro004("0450", kSqlRegistro0450, {{"REG"}, {"COD_INF"}, {"TXT"}}, Periodo004());

    PontoEncaixe inventario{Encaixe::Inventario, [](Execucao &e) {
                                return e.temValor("gera_inventario") &&
                                       e.valor("gera_inventario").toInteger() == 1;
                            }};
    Bloco b;
    b.antes = {inventario, r0000, Acao{"confere 0000", ConfereRegistro0000_004}};
    b.abertura = {"0001", kSqlRegistro0001};
    b.corpo = {r0005,
               Acao{"inscrições 0015", PassoInscricao0015},
               r0015,
               r0100,
               Acao{"limpa a tabela 0150", LimpaTabela0150},
               PontoEncaixe{Encaixe::ParticipantesC160, {}},
               Acao{"participantes 0150", PassoInscricao0150},
               r0150,
               r0190,
               r0200,
               PontoEncaixe{Encaixe::Registros0300, {}},
               r0400,
               r0450,
               PontoEncaixe{Encaixe::Registros0500, {}}};
    b.fechamento = {"0990"};
    return b;
}

const char *const kSqlInscricaoEstadual0015_004 = kSqlInscricaoEstadual0015;
const char *const kSqlInscricao0150_004 = kSqlInscricao0150;

} // namespace efd
