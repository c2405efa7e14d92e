#include "declarations/dime_sql.h"

#include "common/sql_grupo_cnpj.h"
#include "declarations/sql_lancamentos.h"

// The statements are laid out as SQL; the formatter would break them inside their macros.
// clang-format off

namespace declaracoes::dime {

// The calendar month of MES/ANO.
#define DIME_INICIO "TO_DATE('01/' || :MES || '/' || :ANO, 'DD/MM/YYYY')"
#define DIME_NO_MES(coluna) "TRUNC(" coluna ") BETWEEN " DIME_INICIO " AND LAST_DAY(" DIME_INICIO ")"

// Documents the books count: neither cancelled nor denied, of a category that keeps its
// accounting value.
#define DIME_VALIDO \
    "NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G') AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1"

// The company the run put under key 1 of the key-set table.
#define DIME_CHAVE1(coluna) \
    coluna " IN (SELECT K.NUMERO FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 1)"

// The entry note's rural property with its city (PC), and its company's cattle parameters (PP).
#define DIME_PROPRIEDADE(nota, empresa) \
    "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR\n" \
    "    ON PR.ID_PROPRIEDADE_RURAL = " nota ".ID_PROPRIEDADE_RURAL\n" \
    "  LEFT JOIN KORVA_FIN.CEP PCEP ON PCEP.CEP = PR.CEP\n" \
    "  LEFT JOIN KORVA_FIN.CIDADE PC ON PC.ID_CIDADE = PCEP.ID_CIDADE\n" \
    "  LEFT JOIN KORVA_PEC.PARAMETROS PP ON PP.CODIGO_EMPRESA = " empresa "\n"

// An entry of origin "FE" (or "F") whose company does not print the tax in its books counts
// only as a returned note.
#define DIME_SEM_IMPOSTO(origem) \
    "ORIGEM = '" origem "' AND IMPRIME_IMPOSTO_LIVROS = 0 AND NVL(IMPRIME_NOTA_DEVOLUCAO, 0) <> 1"
#define DIME_OUTRAS_CONTABIL(origem) \
    "ORIGEM = '" origem "' AND IMPRIME_IMPOSTO_LIVROS = 0 AND IMPRIME_NOTA_DEVOLUCAO = 0"

// The entries of records 22 and 24, summed per company, CFOP, origin and the print flags; the
// join to the entry note and the CFOP filter are the two records' difference.
// clang-format off
#define DIME_ENTRADAS(juncao, filtro)                                                              \
    "SELECT N.CODIGO_EMPRESA, N.CFOP, N.ORIGEM,\n"                                                 \
    "       NVL(PP.IMPRIME_IMPOSTO_LIVROS, 1) IMPRIME_IMPOSTO_LIVROS,\n"                           \
    "       NE.IMPRIME_NOTA_DEVOLUCAO,\n"                                                          \
    "       SUM(N.VALOR_CONTABIL) VALOR_CONTABIL, SUM(N.BASE_CALCULO_ICMS) BASE_CALCULO,\n"        \
    "       SUM(ROUND(N.VALOR_ICMS, 2)) IMPOSTO, SUM(N.VALOR_ICMS_ISENTAS) ISENTAS,\n"             \
    "       SUM(N.VALOR_ICMS_OUTRAS) OUTRAS\n"                                                     \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  " juncao " KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n"             \
    "" DIME_PROPRIEDADE("NE", "N.CODIGO_EMPRESA") " WHERE " DIME_VALIDO "\n"                       \
    "   AND " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   " filtro "\n"                                                                              \
    "   AND N.DATA_SAIDA_ENTRADA IS NOT NULL AND N.DATA_EMISSAO IS NOT NULL\n"                     \
    "   AND " DIME_NO_MES("GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)") "\n"                   \
    "   AND EXISTS (SELECT 1 FROM KORVA_MAT.ESTADO UE WHERE UE.UF = NVL(PC.UF, N.UF))\n"           \
    " GROUP BY N.CODIGO_EMPRESA, N.CFOP, N.ORIGEM, NVL(PP.IMPRIME_IMPOSTO_LIVROS, 1),\n"           \
    "          NE.IMPRIME_NOTA_DEVOLUCAO"
// clang-format on

// A note without origin is an ordinary one and counts its base and tax.
#define DIME_BASE_22 "CASE WHEN " DIME_SEM_IMPOSTO("FE") " THEN 0 ELSE BASE_CALCULO END"
#define DIME_IMPOSTO_22 "CASE WHEN " DIME_SEM_IMPOSTO("FE") " THEN 0 ELSE IMPOSTO END"

// The outputs of records 23 and 24.
// clang-format off
#define DIME_SAIDAS_23                                                                             \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE " DIME_VALIDO "\n"                                                                     \
    "   AND " SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " DIME_NO_MES("N.DATA_EMISSAO") "\n"                                                   \
    "   AND N.DATA_EMISSAO > TO_DATE('31/12/2002', 'DD/MM/YYYY')\n"                                \
    "   AND N.CFOP IS NOT NULL AND TRUNC(N.CFOP) NOT IN (1602, 5602)"
// clang-format on

const char *const kSqlQ_Tipo20 =
    R"(SELECT KORVA.SO_NUMERO(CONTADOR_CPF) CPF_CONTADOR, CONTADOR_NOME NOME_CONTADOR
  FROM (SELECT DISTINCT C.CONTADOR_NOME, C.CONTADOR_CPF
          FROM KORVA_FIS.CONFIGURACAO_EXERCICIO C
          LEFT JOIN KORVA_FIS.FILIAL F ON F.CODIGO_EMPRESA = C.CODIGO_EMPRESA
         WHERE NVL(F.CODIGO_EMPRESA_FILIAL, C.CODIGO_EMPRESA) = :CODIGO_EMPRESA
           AND )" DIME_INICIO R"( BETWEEN TRUNC(C.DATA_INICIO, 'MM')
                                 AND LAST_DAY(TRUNC(C.DATA_FINAL)))
 ORDER BY CONTADOR_NOME, CONTADOR_CPF)";

const char *const kSqlQ_Tipo21 =
    R"(SELECT KORVA.SO_NUMERO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL,
       :TIPO_DECLARACAO TIPO_DECLARACAO, :REGIME_APURACAO REGIME_APURACAO,
       :PORTE_EMPRESA PORTE_EMPRESA, :APURACAO_CONSOLIDADA APURACAO_CONSOLIDADA,
       :APURACAO_CENTRALIZADA APURACAO_CENTRALIZADA,
       :TRANSFERENCIA_CREDITO TRANSFERENCIA_CREDITO, :CREDITOS_PRESUMIDOS CREDITOS_PRESUMIDOS,
       :CREDITOS_INCENTIVOS_FISCAIS CREDITOS_INCENTIVOS_FISCAIS, :MOVIMENTO MOVIMENTO,
       :SUBSTITUTO_TRIBUTARIO SUBSTITUTO_TRIBUTARIO, :ESCRITA_CONTABIL ESCRITA_CONTABIL,
       ABS(:QUANTIDADE_TRABALHADORES) QUANTIDADE_TRABALHADORES
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
    OR ()" SQL_GRUPO_CNPJ("E.CODIGO_EMPRESA") R"(
        AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.FILIAL F
                         WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA))
 ORDER BY E.CODIGO_EMPRESA)";

const char *const kSqlQ_Tipo22 = R"(SELECT CODIGO_EMPRESA, TRUNC(CFOP) CODIGO_NATUREZA_OPERACAO,
       SUM(VALOR_CONTABIL) VALOR_CONTABIL, SUM()" DIME_BASE_22 R"() BASE_CALCULO,
       SUM()" DIME_IMPOSTO_22 R"() IMPOSTO_CREDITADO,
       SUM(ISENTAS) ISENTAS, SUM(OUTRAS) OUTRAS
  FROM ()" DIME_ENTRADAS("LEFT JOIN", "AND N.CFOP IS NOT NULL") R"()
 GROUP BY TRUNC(CFOP), CODIGO_EMPRESA
 ORDER BY 2, 1)";

const char *const kSqlQ_Tipo23 = R"(SELECT N.CODIGO_EMPRESA, TRUNC(N.CFOP) CFOP,
       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,
       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,
       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO_DEBITADO,
       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS,
       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS
)" DIME_SAIDAS_23 R"(
 GROUP BY TRUNC(N.CFOP), N.CODIGO_EMPRESA
 ORDER BY 2, 1)";

const char *const kSqlQ_Tipo24 =
    R"(SELECT 1 ORDEM, SUM(VALOR_CONTABIL) VALOR_CONTABIL, SUM()" DIME_BASE_22 R"() BASE_CALCULO,
       SUM()" DIME_IMPOSTO_22 R"() IMPOSTO_CREDITADO,
       SUM(CASE WHEN )" DIME_SEM_IMPOSTO("FE") R"( THEN 0 ELSE ISENTAS END) ISENTAS,
       SUM(CASE WHEN OUTRAS > 0 THEN OUTRAS
                WHEN )" DIME_OUTRAS_CONTABIL("FE") R"( THEN VALOR_CONTABIL
                ELSE 0 END) OUTRAS
  FROM ()" DIME_ENTRADAS("JOIN", "") R"()
UNION ALL
SELECT 2 ORDEM, SUM(NVL(N.VALOR_CONTABIL, 0)), SUM(NVL(N.BASE_CALCULO_ICMS, 0)),
       SUM(NVL(N.VALOR_ICMS, 0)), SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)),
       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0))
)" DIME_SAIDAS_23 R"(
 ORDER BY 1)";

// The entries of one kind of history code of the assessment.
#define DIME_LANCAMENTOS(tipo, mais)                                                               \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                                   \
    "    JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"           \
    "   WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND H.TIPO = '" tipo                         \
    "' AND H.ESTORNO = 0" mais ")"

// The assessment row of the run, with its company.
#define DIME_APURACAO                                                                              \
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"                                                           \
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"                          \
    " WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS"

const char *const kSqlQ_Tipo25 = R"(SELECT A.VALOR_SAIDA DEBITOS_SAIDAS, 0 DEBITO_DIFERENCIAL_ATIVO,
       0 DEBITO_DIFERENCIAL_MATERIAL, 0 DEBITO_MAQUINAS, A.ESTORNO_CREDITO,
       0 OUTROS_ESTORNOS,
       )" DIME_LANCAMENTOS("D", SQL_DEBITO_NA_APURACAO) R"( VALOR_OUTROS_DEBITOS,
       A.TOTAL_DEBITO SUBTOTAL_DEBITOS
)" DIME_APURACAO R"( AND A.TIPO = 'P')";

const char *const kSqlQ_Tipo26 =
    R"(SELECT A.SALDO_CREDOR_PERIODO_ANTERIOR, A.VALOR_ENTRADA, 0 CREDITO_ATIVO_PERMANENTE,
       0 CREDITO_DIFERENCIAL_MATERIAL, 0 CREDITO_ICMS_RETIDO_ST, A.ESTORNO_DEBITO ESTORNO_DEBITO_TRANSF,
       0 OUTROS_ESTORNOS, 0 CREDITOS_PRESUMIDOS, 0 CREDITOS_INCENTIVOS_FISCAL,
       0 CREDITO_RELATIVO_OP_IMPORTACAO, 0 CREDITO_AQUISICAO_ATACADISTA,
       0 CREDITO_RESPONSABILIDADE_TRIB, 0 OUTROS_PAGAMENTOS,
       0 TOTAL_CREDITOS_REGIME_ESPECIAL, 0 RESTITUICAO_ICMS,
       )" DIME_LANCAMENTOS("C", "") R"( OUTROS_CREDITOS,
       A.TOTAL_CREDITO SUBTOTAL_CREDITOS
)" DIME_APURACAO R"( AND A.TIPO = 'P')";

// D, C and the quadro 46 total P; a balance needs both D and C.
#define DIME_SALDO(expressao)                                                                      \
    "CASE WHEN A.TOTAL_DEBITO IS NULL OR A.TOTAL_CREDITO IS NULL THEN 0 ELSE " expressao " END"

const char *const kSqlQ_Tipo30 =
    R"(SELECT NVL(A.TOTAL_DEBITO, 0) SUBTOTAL_DEBITOS, NVL(A.TOTAL_DEBITO, 0) TOTAL_DEBITOS,
       :DCIP CREDITO_DCIP, NVL(A.TOTAL_CREDITO, 0) SUBTOTAL_CREDITOS,
       NVL(A.TOTAL_CREDITO, 0) + :DCIP TOTAL_CREDITOS,
       )" DIME_SALDO("A.TOTAL_DEBITO - :DCIP - A.TOTAL_CREDITO") R"( SALDO_DEVEDOR,
       NVL(A.IMPOSTO_RECOLHER, 0) - :DCIP IMPOSTO_RECOLHER,
       )" DIME_SALDO("A.TOTAL_CREDITO + :DCIP - A.TOTAL_DEBITO") R"( SALDO_CREDOR,
       )" DIME_SALDO("A.TOTAL_CREDITO + :DCIP - A.TOTAL_DEBITO") R"( SALDO_CREDOR_OUTROS_CREDITOS,
       CASE WHEN NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) = 0 THEN 0
            ELSE A.SALDO_CREDOR_TRANSPORTAR + :DCIP END SALDO_CREDOR_TRANSPORTAR
)" DIME_APURACAO;

// The output documents of quadro 11: issued in the month by the company of key 1, neither
// cancelled nor returned, of an order category of record 54 kept in the books.
#define DIME_SAIDAS_32(tipo)                                                                       \
    "  FROM KORVA_MAT.NOTA_SAIDA NS\n"                                                             \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.CATEGORIA = NS.CATEGORIA\n"                        \
    "   AND CP.REGISTRO_54 = 1 AND CP.LIVRO_FISCAL = 1 AND CP.TIPO_REGISTRO_54 = '" tipo "'\n"

// clang-format off
#define DIME_FILTRO_32                                                                             \
    " WHERE " DIME_NO_MES("NS.DATA_EMISSAO") "\n"                                                  \
    "   AND NVL(NS.SITUACAO, ' ') NOT IN ('C', 'R')\n"                                             \
    "   AND " DIME_CHAVE1("NS.CODIGO_EMPRESA") "\n"
// clang-format on

#define DIME_CLIENTE "  JOIN KORVA_FIN.CLIENTE CL ON CL.ID_ENTIDADE = NS.ID_ENTIDADE\n"

#define DIME_PRODUTOS_VENDIDOS                                                                     \
    "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE ELSE I.PESO END * I.VALOR_UNITARIO"

// The ST rows of the month balanced on their own items: the debits of item 070 against the
// credits of 090 to 120 (the ST rows' credits on entries and their credit entries).
const char *const kSqlQ_Tipo32 =
    R"(SELECT D.VALOR_PRODUTOS, D.VALOR_IPI, 0 DESPESAS_ACESSORIAS, D.BASE_CALCULO, D.VALOR_ICMS,
       D.BASE_SUBSTITUICAO, S.IMPOST_RETIDO_ST, S.IMPOST_RETIDO_ST TOTAL_DEBITOS,
       S.SALDO_C_PERIODO_ANT_ST, S.DEVOLUCAO_ST DEV_MERC_DESFAZIMENTO_VENDA,
       0 RESSARCIMENTO_ICMS_ST, S.VALOR_OUTROS_CREDITOS, S.TOTAL_CREDITOS,
       0 IMPOST_1_DECENDIO, 0 IMPOST_2_DECENDIO, 0 ANT_COMBUSTIVEIS_LIQUIDOS_GAS,
       0 TOT_AJUSTES_APURACAO_DECENDIAL,
       CASE WHEN S.IMPOST_RETIDO_ST > S.TOTAL_CREDITOS
            THEN S.IMPOST_RETIDO_ST - S.TOTAL_CREDITOS ELSE 0 END IMPOSTO_RECOLHER_ST,
       CASE WHEN S.TOTAL_CREDITOS > S.IMPOST_RETIDO_ST
            THEN S.TOTAL_CREDITOS - S.IMPOST_RETIDO_ST ELSE 0 END SALDO_CREDOR_TRANSPORTAR_ST
  FROM (SELECT SUM(PRODUTOS) VALOR_PRODUTOS, SUM(IPI) VALOR_IPI, SUM(BASE) BASE_CALCULO,
               SUM(ICMS) VALOR_ICMS, SUM(BASE_ST) BASE_SUBSTITUICAO
          FROM (SELECT I.QUANTIDADE * I.VALOR_UNITARIO PRODUTOS, I.VALOR_IPI_NFE IPI,
                       CASE WHEN NVL(I.ALIQUOTA_ICMS_NFE, 0) <> 0
                            THEN I.BASE_CALCULO_ICMS ELSE 0 END BASE,
                       I.VALOR_ICMS_NFE ICMS, I.BASE_CALCULO_ICMS_ST BASE_ST
)" DIME_SAIDAS_32("I") R"(                  JOIN KORVA_MAT.NOTA_DEVOLUCAO ND
                    ON ND.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
                  JOIN KORVA_MAT.ENTRADA_NOTA_DEVOLUCAO ED
                    ON ED.ID_NOTA_DEVOLUCAO = ND.ID_NOTA_DEVOLUCAO
                  JOIN KORVA_MAT.ITEM_NOTA_DEVOLUCAO I
                    ON I.ID_ENTRADA_NOTA_DEVOLUCAO = ED.ID_ENTRADA_NOTA_DEVOLUCAO
                  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                  JOIN KORVA_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = ED.CODIGO_FORNECEDOR
)" DIME_FILTRO_32 R"(                UNION ALL
                SELECT )" DIME_PRODUTOS_VENDIDOS R"(, I.VALOR_IPI,
                       CASE WHEN NVL(I.ALIQUOTA_ICMS, 0) <> 0
                            THEN )" DIME_PRODUTOS_VENDIDOS R"( ELSE 0 END,
                       I.VALOR_ICMS_NFE, I.BASE_CALCULO_ICMS_ST
)" DIME_SAIDAS_32("I") R"(                  JOIN KORVA_VEN.ITEM_SAIDA_PRODUTO I
                    ON I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
                  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
)" DIME_CLIENTE DIME_FILTRO_32 R"(                UNION ALL
                SELECT I.VALOR_TOTAL, I.IPI_VALOR,
                       CASE WHEN NVL(I.ICMS, 0) <> 0 THEN I.VALOR_TOTAL ELSE 0 END,
                       I.VALOR_ICMS_NFE, I.BASE_CALCULO_ICMS_ST
)" DIME_SAIDAS_32("I") R"(                  JOIN KORVA_MAT.ITEM_NOTA_SERVICO I
                    ON I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
)" DIME_CLIENTE DIME_FILTRO_32 R"(                UNION ALL
                SELECT NS.VALOR_TOTAL,
                       CASE WHEN T.CODIGO_TIPO_IMPOSTO = 2 AND T.CODIGO_TIPO_TRIBUTACAO = 1
                            THEN T.IMPOSTO_DEBITADO ELSE 0 END,
                       CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 THEN T.BASE_CALCULO ELSE 0 END,
                       CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 1
                            THEN T.IMPOSTO_DEBITADO ELSE 0 END,
                       CASE WHEN T.CODIGO_TIPO_IMPOSTO = 1 AND T.CODIGO_TIPO_TRIBUTACAO = 4
                            THEN T.BASE_CALCULO ELSE 0 END
)" DIME_SAIDAS_32("C") DIME_CLIENTE R"(                  LEFT JOIN KORVA_FIS.TRIBUTACAO_SAIDA T
                    ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
)" DIME_FILTRO_32 R"()) D,
       (SELECT R.*, R.SALDO_C_PERIODO_ANT_ST + R.DEVOLUCAO_ST + R.VALOR_OUTROS_CREDITOS
                 TOTAL_CREDITOS
          FROM (SELECT NVL(SUM(ST.VALOR_SAIDA), 0) IMPOST_RETIDO_ST,
                       NVL(SUM(ST.SALDO_CREDOR_PERIODO_ANTERIOR), 0) SALDO_C_PERIODO_ANT_ST,
                       NVL(SUM(ST.VALOR_DEVOLUCAO_ICMS_ST), 0) DEVOLUCAO_ST,
                       NVL(SUM(ST.VALOR_ENTRADA), 0)
                       + NVL((SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM I
                                JOIN KORVA_FIS.APURACAO_ICMS_ST SC
                                  ON SC.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST
                                JOIN KORVA_FIS.APURACAO_ICMS AC
                                  ON AC.ID_APURACAO_ICMS = SC.ID_APURACAO_ICMS
                                JOIN KORVA_FIS.HISTORICO_ICMS H
                                  ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                               WHERE AC.TIPO = 'P' AND AC.MES = :MES AND AC.ANO = :ANO
                                 AND )" DIME_CHAVE1("AC.CODIGO_EMPRESA") R"(
                                 AND H.TIPO = 'C' AND H.ESTORNO = 0), 0) VALOR_OUTROS_CREDITOS
                  FROM KORVA_FIS.APURACAO_ICMS A
                  JOIN KORVA_FIS.APURACAO_ICMS_ST ST ON ST.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                 WHERE A.TIPO = 'P' AND A.MES = :MES AND A.ANO = :ANO
                   AND )" DIME_CHAVE1("A.CODIGO_EMPRESA") R"() R) S)";

// Electricity and fuels: the substitution of record 49's energy column.
#define DIME_ENERGIA                                                                               \
    "(TRUNC(CFOP) BETWEEN 1250 AND 1257 OR TRUNC(CFOP) BETWEEN 2250 AND 2257\n"                    \
    "  OR TRUNC(CFOP) IN (3250, 3251) OR TRUNC(CFOP) BETWEEN 1651 AND 1653\n"                      \
    "  OR TRUNC(CFOP) BETWEEN 1658 AND 1664 OR TRUNC(CFOP) BETWEEN 2651 AND 2653\n"                \
    "  OR TRUNC(CFOP) BETWEEN 2658 AND 2664)"

const char *const kSqlQ_Tipo49 = R"(SELECT UF SIGLA_ESTADO, SUM(VALOR_CONTABIL) VALOR_CONTABIL,
       SUM(BASE_CALCULO) VALOR_BASE_CALCULO, SUM(ISENTAS + OUTRAS) VALOR_OUTRAS,
       SUM(CASE WHEN )" DIME_ENERGIA R"( THEN SUBSTITUICAO ELSE 0 END)
         VALOR_SUBST_TRIB_PETR_ENERGIA,
       SUM(CASE WHEN )" DIME_ENERGIA R"( THEN 0 ELSE SUBSTITUICAO END) VALOR_SUBST_OUTROS_PROD
  FROM (SELECT UF, CFOP, NVL(SUM(VALOR_CONTABIL), 0) VALOR_CONTABIL,
               CASE WHEN )" DIME_SEM_IMPOSTO("F") R"( THEN 0
                    ELSE NVL(ROUND(SUM(BASE_CALCULO), 2), 0) END BASE_CALCULO,
               CASE WHEN SUM(OUTRAS) > 0 THEN ROUND(SUM(OUTRAS), 2)
                    WHEN )" DIME_OUTRAS_CONTABIL("F") R"(
                    THEN NVL(ROUND(SUM(VALOR_CONTABIL), 2), 0) ELSE 0 END OUTRAS,
               CASE WHEN )" DIME_SEM_IMPOSTO("F") R"( THEN 0
                    ELSE NVL(ROUND(SUM(ISENTAS), 2), 0) END ISENTAS,
               NVL(SUM(SUBSTITUICAO), 0) SUBSTITUICAO
          FROM (SELECT CASE WHEN NE.ID_PROPRIEDADE_RURAL IS NULL THEN N.UF
                            ELSE PC.UF END UF,
                       N.CFOP, N.ORIGEM, NVL(PP.IMPRIME_IMPOSTO_LIVROS, 1)
                       IMPRIME_IMPOSTO_LIVROS, NE.IMPRIME_NOTA_DEVOLUCAO,
                       N.VALOR_CONTABIL, N.BASE_CALCULO_ICMS BASE_CALCULO,
                       N.VALOR_ICMS_OUTRAS OUTRAS, N.VALOR_ICMS_ISENTAS ISENTAS,
                       N.VALOR_ICMS_ST SUBSTITUICAO
                  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
                  JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
)" DIME_PROPRIEDADE("NE", "N.CODIGO_EMPRESA") R"(                 WHERE )" DIME_VALIDO R"(
                   AND )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                   AND )" DIME_NO_MES("N.DATA_EMISSAO") R"()
         GROUP BY UF, CFOP, ORIGEM, IMPRIME_IMPOSTO_LIVROS, IMPRIME_NOTA_DEVOLUCAO)
 GROUP BY UF
 ORDER BY UF)";

const char *const kSqlQ_Tipo50 = R"(SELECT UF SIGLA_ESTADO,
       SUM(CASE WHEN NAO_CONTRIBUINTE = 1 THEN VALOR_CONTABIL ELSE 0 END)
         VALOR_CONTABIL_NAO_CONTR,
       SUM(CASE WHEN NAO_CONTRIBUINTE = 1 THEN 0 ELSE VALOR_CONTABIL END)
         VALOR_CONTABIL_CONTR,
       SUM(CASE WHEN NAO_CONTRIBUINTE = 1 THEN BASE_CALCULO ELSE 0 END)
         BASE_CALCULO_NAO_CONTR,
       SUM(CASE WHEN NAO_CONTRIBUINTE = 1 THEN 0 ELSE BASE_CALCULO END) BASE_CALCULO_CONTR,
       SUM(OUTRAS) OUTRAS, SUM(ICMSST) ICMSST
  FROM (SELECT NVL(CP.UF, NVL(VP.UF, N.UF)) UF,
               CASE WHEN N.TIPO_ENTIDADE IN ('F', 'E') OR N.RG_INSCRICAO LIKE 'I%'
                    THEN 1 ELSE 0 END NAO_CONTRIBUINTE,
               NVL(N.VALOR_CONTABIL, 0) VALOR_CONTABIL,
               NVL(N.BASE_CALCULO_ICMS, 0) BASE_CALCULO,
               NVL(N.VALOR_ICMS_ISENTAS, 0) + NVL(N.VALOR_ICMS_OUTRAS, 0) OUTRAS,
               NVL(N.VALOR_ICMS_ST, 0) ICMSST
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          LEFT JOIN KORVA_COOP.PROPRIEDADE_RURAL CP
            ON CP.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
          LEFT JOIN KORVA_FIN.VENDA_PDV_NOTA VN
            ON VN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
          LEFT JOIN KORVA_FIN.VENDA_PDV V ON V.ID_VENDA_PDV = VN.ID_VENDA_PDV
          LEFT JOIN KORVA_COOP.PROPRIEDADE_RURAL VP
            ON VP.ID_PROPRIEDADE_RURAL = V.ID_PROPRIEDADE_RURAL
         WHERE )" DIME_VALIDO R"(
           AND )" SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
           AND )" DIME_NO_MES("N.DATA_EMISSAO") R"()
 GROUP BY UF
 ORDER BY UF)";

#define DIME_TRIBUTO(imposto, tributacao, coluna)                                                  \
    "SUM(CASE WHEN CODIGO_TIPO_IMPOSTO = " imposto " AND CODIGO_TIPO_TRIBUTACAO = " tributacao     \
    " THEN " coluna " ELSE 0 END)"
#define DIME_ITEM_010 DIME_TRIBUTO("11", "1", "BASE_CALCULO")
#define DIME_ITEM_030 DIME_TRIBUTO("2", "1", "IMPOSTO_CREDITADO")
#define DIME_ITEM_040 DIME_TRIBUTO("1", "5", "IMPOSTO_CREDITADO")

const char *const kSqlQ_Tipo51 =
    R"(SELECT )" DIME_ITEM_010 R"( ITEM_010, 0 ITEM_020, )" DIME_ITEM_030 R"( ITEM_030,
       )" DIME_ITEM_040 R"( ITEM_040, 0 ITEM_050,
       )" DIME_ITEM_010 R"( + )" DIME_ITEM_030 R"( + )" DIME_ITEM_040 R"( ITEM_980,
       0 ITEM_060, 0 ITEM_070, 0 ITEM_080, 0 ITEM_090, 0 ITEM_990
  FROM (SELECT DISTINCT NE.CODIGO_EMPRESA, NE.SEQUENCIAL_NOTA_ENTRADA,
               T.CODIGO_TIPO_TRIBUTACAO, T.CODIGO_TIPO_IMPOSTO, NE.ORIGEM, T.BASE_CALCULO,
               NVL(PP.IMPRIME_IMPOSTO_LIVROS, 1) IMPRIME_IMPOSTO_LIVROS,
               NE.IMPRIME_NOTA_DEVOLUCAO, T.IMPOSTO_CREDITADO, NE.VALOR_TOTAL
          FROM KORVA_MAT.NOTA_ENTRADA NE
          JOIN KORVA_MAT.TRIBUTACAO_ENTRADA T
            ON T.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
          JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CNE
            ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
          LEFT JOIN KORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = NE.ID_ENTIDADE
)" DIME_PROPRIEDADE("NE",
                    "NE.CODIGO_EMPRESA") R"(         WHERE )" DIME_CHAVE1("NE.CODIGO_EMPRESA") R"(
           AND )" DIME_NO_MES("NE.DATA_LIVRO") R"(
           AND NVL(NE.SITUACAO, ' ') NOT IN ('C', 'R')
           AND CNE.LIVRO_FISCAL = 1 AND NVL(CNE.ISENTA_VALOR_CONTABIL, 0) <> 1
           AND EXISTS (SELECT 1 FROM KORVA_MAT.ESTADO UE WHERE UE.UF = NVL(PC.UF, EN.UF))
           AND (NVL(T.BASE_CALCULO, 0) + NVL(T.IMPOSTO_CREDITADO, 0) <> 0
                OR NE.VALOR_TOTAL = 0)))";

} // namespace declaracoes::dime

// clang-format on
