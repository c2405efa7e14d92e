#include "efd/codes/010.h"

#include "efd/sql/010.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/bloco_d.h"
#include "efd/sql/bloco_e.h"
#include "efd/sql/comum.h"

namespace efd {

// Layout 2.0.18's C101: the sharing of outgoing documents alone.
// clang-format off
#define EFD_C101_SAIDA_010(saida) \
    "SELECT /*PRG# 8819*/ * FROM (\n" \
    EFD_C101_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "1", "N.VLR_ICMS_INTER_UF_DESTINO_TOT", "N.VR_ICMS_INTER_UF_REM_TOT", saida) ")"

// clang-format on
// clang-format off
const char *const kSqlRegistroC101_010 = EFD_C101_SAIDA_010("N.ID_NOTA_FISCAL = :id_nota_fiscal");

const char *const kSqlRegistroC101DoMes_010 =
    EFD_C101_SAIDA_010(EFD_NOTAS_C100_SAIDA) "\n"
    " ORDER BY ID_NOTA_FISCAL, VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM";

// clang-format on

// Layout 2.0.18's D101: outgoing documents alone.
const char *const kSqlRegistroD101_010 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D101_ARM("KORVA_FIS.V_NOTA_SAIDA_ICMS", "1", "N.VLR_ICMS_INTER_UF_DESTINO_TOT",
                "N.VR_ICMS_INTER_UF_REM_TOT") R"())";

// Every component by its material code.
const char *const kSqlRegistro0210_010 = R"(SELECT /*PRG# 8819*/ '0210' REG,
       SUBSTR('M' || TO_CHAR(C.CODIGO_MATERIAL), 1, 60) COD_ITEM_COMP,
       TO_CHAR(C.QTD, 'FM9999999999999990D000000') QTD_COMP,
       TO_CHAR(0, 'FM9999999999999990D0000') PERDA,
       C.CODIGO_MATERIAL,
       C.CODIGO_UNIDADE_MEDIDA
  FROM ()" EFD_COMPONENTES_0210 R"() C
 ORDER BY 2)";

// The entries of the state's rows whose history is of one type.
#define EFD_LANCAMENTOS_DIFAL_010(tipo)                                                            \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_DIFAL_ITEM I\n"                                  \
    "           JOIN KORVA_FIS.APURACAO_DIFAL D2 ON D2.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL\n"  \
    "           JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"    \
    "          WHERE D2.ID_APURACAO_ICMS = :id_apuracao_icms AND D2.UF = :uf AND H.TIPO = '" tipo  \
    "')"

// Those entries and the state's reversals of the other kind.
#define EFD_OUTROS_DIFAL_010(tipo, estorno)                                                        \
    EFD_VALOR("NVL(" EFD_LANCAMENTOS_DIFAL_010(tipo) ", 0) + NVL(SUM(D." estorno "), 0)")

// The state's rows, DIFAL and FCP, summed field by field; zeros (IND_MOV_DIFAL 0) without one.
const char *const kSqlRegistroE310_010 = R"(SELECT /*PRG# 8819*/ 'E310' REG,
       CASE WHEN COUNT(D.ID_APURACAO_DIFAL) > 0 THEN '1' ELSE '0' END IND_MOV_DIFAL,
       )" EFD_VALOR("SUM(D.SALDO_CREDOR_PERIODO_ANTERIOR)") R"( VL_SLD_CRED_ANT_DIFAL,
       )" EFD_VALOR("SUM(D.VALOR_SAIDA_DIFAL)") R"( VL_TOT_DEBITOS_DIFAL,
       )" EFD_OUTROS_DIFAL_010("D", "ESTORNO_CREDITO") R"( VL_OUT_DEB_DIFAL,
       )" EFD_VALOR("SUM(D.VALOR_SAIDA_FCP)") R"( VL_TOT_DEB_FCP,
       )" EFD_VALOR("SUM(D.VALOR_ENTRADA_DIFAL)") R"( VL_TOT_CREDITOS_DIFAL,
       )" EFD_VALOR("SUM(D.VALOR_ENTRADA_FCP)") R"( VL_TOT_CRED_FCP,
       )" EFD_OUTROS_DIFAL_010("C", "ESTORNO_DEBITO") R"( VL_OUT_CRED_DIFAL,
       )" EFD_VALOR("SUM(D.SALDO_DEVEDOR)") R"( VL_SLD_DEV_ANT_DIFAL,
       )" EFD_VALOR("SUM(D.DEDUCAO)") R"( VL_DEDUCOES_DIFAL,
       )" EFD_VALOR("SUM(D.IMPOSTO_RECOLHER)") R"( VL_RECOL,
       )" EFD_VALOR("SUM(D.SALDO_CREDOR_TRANSPORTAR)") R"( VL_SLD_CRED_TRANSPORTAR,
       '0' DEB_ESP_DIFAL,
       :uf UF
  FROM KORVA_FIS.APURACAO_DIFAL D
 WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = :uf)";

// The state's amounts to pay, per due date and revenue code, under obligation "003".
const char *const kSqlRegistroE316_010 = R"(SELECT /*PRG# 8819*/ 'E316' REG,
       '003' COD_OR,
)" EFD_OBRIGACAO_VALORES("D") R"(  FROM KORVA_FIS.APURACAO_DIFAL D
  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS
 WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = :uf
   AND NVL(D.IMPOSTO_RECOLHER, 0) <> 0
 GROUP BY D.DATA_VENCIMENTO_RECOLHER, D.CODIGO_RECEITA_EFD, A.DATA_FINAL
 ORDER BY 4, 5)";

// The card receipts of the company's coupons per card operator, credit and debit apart.
const char *const kSqlRegistro1600_010 = R"(SELECT /*PRG# 8819*/ '1600' REG,
       TO_CHAR(CU.ID_ENTIDADE_OPERADORA) COD_PART,
       )" EFD_VALOR("SUM(DECODE(CU.TIPO_CARTAO, 'D', 0, CU.VALOR_TOTAL))") R"( TOT_CREDITO,
       )" EFD_VALOR("SUM(DECODE(CU.TIPO_CARTAO, 'D', CU.VALOR_TOTAL, 0))") R"( TOT_DEBITO
  FROM KORVA_PDV.CUPOM CU
 WHERE )" EFD_GRUPO_CNPJ("CU.CODIGO_EMPRESA") R"(
   AND TRUNC(CU.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final
   AND CU.ID_TARIFA_CARTAO IS NOT NULL
   AND CU.ID_ENTIDADE_OPERADORA IS NOT NULL
   AND (CU.STATUS = 'A' OR (CU.STATUS = 'D' AND NVL(CU.TIPO_NFCE, 0) <> 1))
 GROUP BY CU.ID_ENTIDADE_OPERADORA
 ORDER BY 2)";

// Every outgoing document, the consumer's NFC-e too; 2.0.19 leaves the NFC-e out.
const char *const kSqlRegistro0460_010 = EFD_REGISTRO_0460_010("");

// The products that came back from an outside party's processing (items of types 03 and 04)
// per closing date, item and order of the company's "B" lines; QUANTIDADE feeds K255.
const char *const kSqlRegistroK250_010 = R"(SELECT /*PRG# 8819*/ 'K250' REG,
       TO_CHAR(G.DATA_FECHAMENTO, 'DDMMYYYY') DT_PROD,
       G.COD_ITEM,
       TO_CHAR(G.QTD, 'FM9999999999999990D000') QTD,
       G.QTD QUANTIDADE, G.ID_TABELA_PCP
  FROM (SELECT TRUNC(T.DATA_FECHAMENTO) DATA_FECHAMENTO, T.ID_TABELA_PCP,
               NVL(TO_CHAR(P.CODIGO_PRODUTO), 'M' || TO_CHAR(R.CODIGO_MATERIAL)) COD_ITEM,
               SUM(R.QUANTIDADE) QTD
          FROM KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO R
          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = R.ID_TABELA_PCP
          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = R.CODIGO_MATERIAL
          LEFT JOIN KORVA_VEN.PRODUTO P
            ON P.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1
         WHERE LP.TIPO_PROCESSO = 'B'
           AND )" EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") R"(
           AND T.DATA_FECHAMENTO >= :data_inicial AND T.DATA_FECHAMENTO < :data_final + 1
           AND M.TIPO_ITEM IN ('03', '04')
         GROUP BY TRUNC(T.DATA_FECHAMENTO), T.ID_TABELA_PCP,
                  NVL(TO_CHAR(P.CODIGO_PRODUTO), 'M' || TO_CHAR(R.CODIGO_MATERIAL))) G
 ORDER BY G.DATA_FECHAMENTO, G.COD_ITEM, G.ID_TABELA_PCP)";

// What a K250 product consumed: the period's remittances for processing of products of its
// raw-material group, each quantity times the product's yield, per date and item; the first
// line of each date takes the difference to the K250 quantity.
const char *const kSqlRegistroK255_010 = R"(SELECT /*PRG# 8819*/ 'K255' REG,
       TO_CHAR(X.DATA_CONSUMO, 'DDMMYYYY') DT_CONS,
       X.COD_ITEM,
       TO_CHAR(X.QTD + CASE WHEN X.LINHA = 1 THEN :quantidade - SUM(X.QTD) OVER () ELSE 0 END,
               'FM9999999999999990D000') QTD,
       ' ' COD_INS_SUBST,
       'P' TIPO_MATERIAL, X.CODIGO_MATERIAL, X.CODIGO_UNIDADE_MEDIDA
  FROM (SELECT TRUNC(R.DATA_SAIDA_ENTRADA) DATA_CONSUMO, TO_CHAR(P.CODIGO_PRODUTO) COD_ITEM,
               P.CODIGO_MATERIAL, M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA,
               SUM(R.QUANTIDADE * CASE WHEN NVL(D.RENDIMENTO_COMPOSTO, 0) = 0
                                       THEN NVL(D.RENDIMENTO_PADRAO, 0)
                                       ELSE D.RENDIMENTO_COMPOSTO END / 100) QTD,
               ROW_NUMBER() OVER (PARTITION BY TRUNC(R.DATA_SAIDA_ENTRADA)
                                  ORDER BY TO_CHAR(P.CODIGO_PRODUTO)) LINHA
          FROM KORVA_PCP.TABELA_PCP_REM_BENEFICIAMENTO R
          JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = R.CODIGO_PRODUTO
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
          JOIN KORVA_VEN.PRODUTO D ON TO_CHAR(D.CODIGO_PRODUTO) = :codigo_produto
         WHERE )" EFD_GRUPO_CNPJ("R.CODIGO_EMPRESA") R"(
           AND R.DATA_SAIDA_ENTRADA >= :data_inicial AND R.DATA_SAIDA_ENTRADA < :data_final + 1
           AND P.GRUPO_MATERIA_PRIMA = D.GRUPO_MATERIA_PRIMA
           AND M.TIPO_ITEM IN ('00', '01', '02', '03', '04', '05', '06', '10')
         GROUP BY TRUNC(R.DATA_SAIDA_ENTRADA), P.CODIGO_PRODUTO, P.CODIGO_MATERIAL,
                  M.UNIDADE_MEDIDA) X
 ORDER BY X.DATA_CONSUMO, X.COD_ITEM)";

} // namespace efd
