// The record queries of the Mato Grosso GIA, one set per layout variant: both take the
// documents of the CNPJ group; "0210" the in-period IPI "other" amount of the GIA and only the
// histories that go to the GIA.
#include "declarations/gia_mt.h"
#include "declarations/gia_sql_comum.h"
#include "declarations/sql_lancamentos.h"

namespace declaracoes {

namespace {

// The company, its head office (the company that has it as a branch, not an associate; else
// itself), its postal code's city and the head office's exercise configuration: the one that
// covers the period's last day, else the latest.
const char *const kSqlGeral =
    R"(SELECT TO_NUMBER(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', '')) CAMPO_03,
       :data_inicial CAMPO_04, :data_final CAMPO_05,
       SUBSTR(:tipo, 1, 1) CAMPO_06, SUBSTR(:motivo, 1, 1) CAMPO_07,
       E.TIPO_CONTRIBUINTE CAMPO_10, E.RAZAO_SOCIAL CAMPO_11,
       '(0XX)' || REPLACE(REPLACE(E.FONE, '(', ''), ')', '-') CAMPO_12,
       E.ESCRITA_CONTABIL_REGULAR CAMPO_13, E.DATA_JUCEMAT CAMPO_14, E.DATA_SEFAZ CAMPO_15,
       SUBSTR(:periodicidade, 1, 1) CAMPO_18,
       NVL(REPLACE(REPLACE(REPLACE(E.CNAE, ' ', ''), '.', ''), '-', ''), '5154301') CAMPO_19,
       NVL(TO_NUMBER(:CaixaInicio), 0) CAMPO_20, NVL(TO_NUMBER(:CaixaFinal), 0) CAMPO_21,
       NVL(:FuncionariosInicio, '0') CAMPO_22, NVL(:FuncionariosFinal, '0') CAMPO_23,
       SUBSTR(:TipoContabilista, 1, 1) CAMPO_24,
       SUBSTR(REPLACE(REPLACE(CE.CONTADOR_CRC, '/', ''), '-', ''), 1, 11) CAMPO_25,
       TRUNC(SYSDATE) CAMPO_26,
       :MovimentacaoPeriodo CAMPO_27, :MovimentacaoExercicio CAMPO_28,
       E.VERSAO_FRONT_END CAMPO_29, C.CODIGO_GIA CAMPO_31,
       :MovimentacaoExercicio MOVIMENTACAOEXERCICIO
  FROM (SELECT X.INSCRICAO_ESTADUAL, X.TIPO_CONTRIBUINTE, X.RAZAO_SOCIAL, X.FONE,
               X.ESCRITA_CONTABIL_REGULAR, X.DATA_JUCEMAT, X.DATA_SEFAZ, X.CNAE,
               X.VERSAO_FRONT_END, X.CEP,
               NVL((SELECT MIN(F.CODIGO_EMPRESA) FROM KORVA_FIS.FILIAL F
                     WHERE F.CODIGO_EMPRESA_FILIAL = X.CODIGO_EMPRESA AND F.COLIGADA = 0),
                   X.CODIGO_EMPRESA) CODIGO_EMPRESA_FILIAL
          FROM KORVA_FIS.EMPRESA X
         WHERE X.CODIGO_EMPRESA = :codigo_empresa) E
  JOIN KORVA_FIN.CEP P
    ON REPLACE(TRIM(P.CEP), '-', '') = REPLACE(TRIM(E.CEP), '-', '')
  JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
  JOIN KORVA_FIS.CONFIGURACAO_EXERCICIO CE ON CE.CODIGO_EMPRESA = E.CODIGO_EMPRESA_FILIAL
 ORDER BY CASE WHEN CE.DATA_INICIO <= :data_final AND CE.DATA_FINAL >= :data_final
               THEN 0 ELSE 1 END,
          CE.DATA_INICIO DESC, CE.ID_CONFIGURACAO_EXERCICIO DESC)";

// What a missing general block lacks, in the order the block joins them.
const char *const kSqlGeralFalta = R"(SELECT E.CEP,
       (SELECT COUNT(*) FROM KORVA_FIN.CEP P
         WHERE REPLACE(TRIM(P.CEP), '-', '') = REPLACE(TRIM(E.CEP), '-', '')) CEPS,
       (SELECT COUNT(*) FROM KORVA_FIN.CEP P JOIN KORVA_FIN.CIDADE C
            ON C.ID_CIDADE = P.ID_CIDADE
         WHERE REPLACE(TRIM(P.CEP), '-', '') = REPLACE(TRIM(E.CEP), '-', '')) CIDADES,
       NVL((SELECT MIN(F.CODIGO_EMPRESA) FROM KORVA_FIS.FILIAL F
             WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA AND F.COLIGADA = 0),
           E.CODIGO_EMPRESA) MATRIZ
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

const char *const kSqlExercicios =
    "SELECT COUNT(*) FROM KORVA_FIS.CONFIGURACAO_EXERCICIO CE WHERE CE.CODIGO_EMPRESA = :matriz";

// Stock movements up to the period's end, summed per company, material and side of the
// period's start, then classed by their material's family: the company's own classification
// row, else the one without company. The initial stock is a running figure over the company's
// whole history, so the history is read once, through the date index, and only the rows of
// classed materials are summed; the class is looked up per sum, not per item.
#define MT_CLASSIFICADO                                                                            \
    "N.CODIGO_MATERIAL IN (SELECT M.CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL M\n"                   \
    "                        JOIN KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA CL\n"                       \
    "                          ON CL.CODIGO_FAMILIA = M.CODIGO_FAMILIA)"

#define MT_MOVIMENTOS(empresas, ipiOutrasPeriodo)                                                  \
    "SELECT N.CODIGO_EMPRESA, N.CODIGO_MATERIAL,\n"                                                \
    "       CASE WHEN N.DATA_SAIDA_ENTRADA < :data_inicial THEN 1 ELSE 0 END ANTES,\n"             \
    "       NVL(N.BASE_CALCULO_ICMS, 0) + NVL(N.BASE_CALCULO_IPI, 0) TRIBUTADA,\n"                 \
    "       NVL(N.VALOR_ICMS_ISENTAS, 0) + NVL(N.VALOR_IPI_ISENTAS, 0) ISENTA,\n"                  \
    "       NVL(N.VALOR_ICMS_OUTRAS, 0) + CASE WHEN N.DATA_SAIDA_ENTRADA < :data_inicial\n"        \
    "         THEN NVL(N.VALOR_IPI_OUTRAS, 0) ELSE NVL(N." ipiOutrasPeriodo ", 0) END OUTRAS\n"    \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    " WHERE N.DATA_SAIDA_ENTRADA < :data_final + 1\n"                                              \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND " MT_CLASSIFICADO "\n"                                                                 \
    "UNION ALL\n"                                                                                  \
    "SELECT N.CODIGO_EMPRESA, N.CODIGO_MATERIAL,\n"                                                \
    "       CASE WHEN N.DATA_EMISSAO < :data_inicial THEN 1 ELSE 0 END,\n"                         \
    "       -NVL(N.BASE_CALCULO_ICMS, 0), -NVL(N.VALOR_ICMS_ISENTAS, 0),\n"                        \
    "       -NVL(N.VALOR_ICMS_OUTRAS, 0)\n"                                                        \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    " WHERE N.DATA_EMISSAO < :data_final + 1\n"                                                    \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND " MT_CLASSIFICADO "\n"

// clang-format off
#define MT_CLASSES(empresas, ipiOutrasPeriodo)                                                     \
    "SELECT CL.TIPO CLASSE, D.ANTES, D.TRIBUTADA, D.ISENTA, D.OUTRAS\n"                            \
    "  FROM (SELECT CODIGO_EMPRESA, CODIGO_MATERIAL, ANTES, SUM(TRIBUTADA) TRIBUTADA,\n"           \
    "               SUM(ISENTA) ISENTA, SUM(OUTRAS) OUTRAS\n"                                      \
    "          FROM (" MT_MOVIMENTOS(empresas, ipiOutrasPeriodo) ") Y\n"                           \
    "         GROUP BY CODIGO_EMPRESA, CODIGO_MATERIAL, ANTES) D\n"                                \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL\n"                       \
    "  JOIN KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA CL ON CL.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"     \
    "   AND (CL.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"                                               \
    "        OR (CL.CODIGO_EMPRESA IS NULL\n"                                                      \
    "            AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA C2\n"          \
    "                             WHERE C2.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"                    \
    "                               AND C2.CODIGO_EMPRESA = D.CODIGO_EMPRESA)))\n"
// clang-format on

// One value of the stock: the class's kind before the period (INICIAL) or up to its end.
#define MT_ESTOQUE(classe, tipo, ate)                                                              \
    "SUM(CASE WHEN CLASSE = '" classe "'" ate " THEN " tipo " ELSE 0 END)"
#define MT_ANTES " AND ANTES = 1"
// clang-format off
#define MT_VALORES(ate, i)                                                                         \
    "" MT_ESTOQUE("PR", "TRIBUTADA", ate) " I" i "01, " MT_ESTOQUE("PR", "ISENTA", ate) " I" i "02, " MT_ESTOQUE("PR", "OUTRAS", ate) " I" i "03,\n"\
    "" MT_ESTOQUE("ME", "TRIBUTADA", ate) " I" i "04, " MT_ESTOQUE("ME", "ISENTA", ate) " I" i "05, " MT_ESTOQUE("ME", "OUTRAS", ate) " I" i "06,\n"\
    "" MT_ESTOQUE("PA", "TRIBUTADA", ate) " I" i "07, " MT_ESTOQUE("PA", "ISENTA", ate) " I" i "08, " MT_ESTOQUE("PA", "OUTRAS", ate) " I" i "09,\n"\
    "" MT_ESTOQUE("PE", "TRIBUTADA", ate) " I" i "10, " MT_ESTOQUE("PE", "ISENTA", ate) " I" i "11, " MT_ESTOQUE("PE", "OUTRAS", ate) " I" i "12,\n"\
    "" MT_ESTOQUE("MC", "OUTRAS", ate) " I" i "13, " MT_ESTOQUE("BA", "OUTRAS", ate) " I" i "14"
// clang-format on

// One row always; with no movement at all every sum is null (the elements are written empty).
#define MT_SQL_ESTOQUE(empresas, ipiOutrasPeriodo)                                                 \
    "SELECT " MT_VALORES(MT_ANTES, "I") ",\n" MT_VALORES(                                          \
        "", "F") "\n"                                                                              \
                 "  FROM (" MT_CLASSES(empresas, ipiOutrasPeriodo) ") X"

// The period's assessment rows per month, each row with its items' sums. The block has no field
// for deductions: its other credits are the credit entries (annex VI's sum), its closing debit
// balance the month's before deductions and its closing credit balance the total credits less
// the total debits, so that its debits and credits give both balances.
#define MT_ITENS(tipo, historicos)                                                                 \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                                   \
    "   JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"            \
    "  WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS\n"                                            \
    "    AND H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = 0" historicos ")"

// clang-format off
#define MT_APURACAO(historicos)                                                                    \
    "SELECT MES CAMPO_01, NVL(SUM(VALOR_SAIDA), 0) CAMPO_02, NVL(SUM(VALOR_ENTRADA), 0) CAMPO_03,\n"\
    "       NVL(SUM(DEBITOS), 0) CAMPO_04, NVL(SUM(CREDITOS), 0) CAMPO_05,\n"                      \
    "       NVL(SUM(ESTORNO_CREDITO), 0) CAMPO_06, NVL(SUM(ESTORNO_DEBITO), 0) CAMPO_07,\n"        \
    "       NVL(SUM(SALDO_CREDOR_PERIODO_ANTERIOR), 0) CAMPO_08,\n"                                \
    "       NVL(SUM(SALDO_CREDOR_TRANSPORTAR), 0) CAMPO_09, NVL(SUM(DEVEDOR), 0) CAMPO_10\n"      \
    "  FROM (SELECT TO_CHAR(A.DATA_INICIAL, 'MM') MES, A.VALOR_SAIDA, A.VALOR_ENTRADA,\n"          \
    "               " MT_ITENS("D", historicos SQL_DEBITO_NA_APURACAO) " DEBITOS,\n"                                      \
    "               " MT_ITENS("C", historicos) " CREDITOS,\n"                                    \
    "               A.ESTORNO_CREDITO, A.ESTORNO_DEBITO, A.SALDO_CREDOR_PERIODO_ANTERIOR,\n"       \
    "               GREATEST(NVL(A.TOTAL_CREDITO, 0) - NVL(A.TOTAL_DEBITO, 0), 0)\n"               \
    "                 SALDO_CREDOR_TRANSPORTAR,\n"                                               \
    "               A.SALDO_DEVEDOR DEVEDOR\n"                                                    \
    "          FROM KORVA_FIS.APURACAO_ICMS A\n"                                                   \
    "         WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"                                          \
    "           AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final) X\n"            \
    " GROUP BY MES\n"                                                                              \
    " ORDER BY MES"
// clang-format on

const char *const kSqlRecolhimento = "SELECT TO_CHAR(:data_inicial, 'MM') CAMPO_01 FROM DUAL";

// The CFOP as text: four digits, or four digits, a period and one decimal.
#define MT_CFOP                                                                                    \
    "CASE WHEN N.CFOP = TRUNC(N.CFOP) THEN TO_CHAR(TRUNC(N.CFOP))\n"                               \
    "     ELSE TO_CHAR(TRUNC(N.CFOP, 1), 'FM0000.0') END"

#define MT_ENTRADAS_SAIDAS_LADO(view, data, empresas)                                              \
    "SELECT " MT_CFOP " CFOP, N.VALOR_CONTABIL, N.BASE_CALCULO_ICMS, N.VALOR_ICMS,\n"              \
    "       N.VALOR_ICMS_ISENTAS, N.VALOR_ICMS_OUTRAS, N.BASE_CALCULO_IPI\n"                       \
    "  FROM " view " N\n"                                                                          \
    " WHERE " data "\n"                                                                            \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND N.CFOP IS NOT NULL\n"

// clang-format off
#define MT_ENTRADAS_SAIDAS(empresas)                                                               \
    "SELECT CFOP CAMPO_01, NVL(SUM(VALOR_CONTABIL), 0) CAMPO_02,\n"                                \
    "       NVL(SUM(BASE_CALCULO_ICMS), 0) CAMPO_03, NVL(SUM(VALOR_ICMS), 0) CAMPO_04,\n"          \
    "       NVL(SUM(VALOR_ICMS_ISENTAS), 0) CAMPO_05, NVL(SUM(VALOR_ICMS_OUTRAS), 0) CAMPO_06,\n"  \
    "       NVL(SUM(BASE_CALCULO_IPI), 0) CAMPO_07\n"                                              \
    "  FROM (" MT_ENTRADAS_SAIDAS_LADO("KORVA_FIS.V_NOTA_ENTRADA_ICMS", GIA_ENTRADA_NO_PERIODO, empresas) "UNION ALL\n"\
    "" MT_ENTRADAS_SAIDAS_LADO("KORVA_FIS.V_NOTA_SAIDA_ICMS", GIA_SAIDA_NO_PERIODO, empresas) ") X\n"\
    " GROUP BY CFOP\n"                                                                             \
    " ORDER BY CFOP"
// clang-format on

// Freight collected in cities of the region: by the freight record's collection city, or by
// the city of a CT-e's note; each note counted once per city. A freight record of the period
// may bill a note of an earlier month, so its notes are sought by their keys, not by the
// period; the CT-e arm keeps only the period's notes that have one.
#define MT_ANEXO_I(empresas)                                                                       \
    "SELECT MUNICIPIO CAMPO_3, SUM(VALOR_TOTAL) CAMPO_5\n"                                         \
    "  FROM (SELECT DISTINCT N.SEQUENCIAL_NOTA, TRIM(TO_CHAR(C.CODIGO_GIA)) MUNICIPIO,\n"          \
    "               N.VALOR_TOTAL\n"                                                               \
    "          FROM KORVA_PEC.FRETE_CTRC F\n"                                                      \
    "          JOIN (SELECT N.SEQUENCIAL_NOTA, N.VALOR_TOTAL\n"                                    \
    "                  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                       \
    "                 WHERE N.SITUACAO_NFE = 'A'\n"                                                \
    "                   AND " empresas "\n"                                                        \
    "                   AND N.SEQUENCIAL_NOTA IN\n"                                                \
    "                       (SELECT G.SEQUENCIAL_NOTA_SAIDA_FRETE FROM KORVA_PEC.FRETE_CTRC G\n"   \
    "                         WHERE G.DATA_EMISSAO >= :data_inicial\n"                             \
    "                           AND G.DATA_EMISSAO < :data_final + 1)) N\n"                        \
    "            ON N.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA_FRETE\n"                           \
    "          JOIN KORVA_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA\n"                      \
    "          JOIN KORVA_MAT.ESTADO U ON U.UF = C.UF\n"                                           \
    "         WHERE F.DATA_EMISSAO >= :data_inicial AND F.DATA_EMISSAO < :data_final + 1\n"        \
    "           AND C.CODIGO_GIA IS NOT NULL\n"                                                    \
    "           AND U.CODIGO_REGIAO_UF = 'DE'\n"                                                   \
    "        UNION\n"                                                                              \
    "        SELECT DISTINCT N.SEQUENCIAL_NOTA, TRIM(TO_CHAR(N.CODIGO_GIA)), N.VALOR_TOTAL\n"      \
    "          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                               \
    "          JOIN KORVA_MAT.ESTADO U ON U.UF = N.UF\n"                                           \
    "         WHERE N.SITUACAO_NFE = 'A'\n"                                                        \
    "           AND " empresas "\n"                                                                \
    "           AND " GIA_SAIDA_NO_PERIODO "\n"                                                    \
    "           AND N.SEQUENCIAL_NOTA IN (SELECT T.SEQUENCIAL_NOTA_SAIDA FROM KORVA_FIS.CTE T)\n"  \
    "           AND U.CODIGO_REGIAO_UF = 'DE'\n"                                                   \
    "           AND N.CODIGO_GIA IS NOT NULL) X\n"                                                 \
    " GROUP BY MUNICIPIO\n"                                                                        \
    " ORDER BY TO_NUMBER(MUNICIPIO)"

#define MT_ANEXO_III_ENTRADA(empresas)                                                             \
    "SELECT U.CODIGO_UF_GIA CAMPO_2, NVL(SUM(N.VALOR_CONTABIL), 0) CAMPO_3,\n"                     \
    "       NVL(SUM(N.BASE_CALCULO_ICMS), 0) CAMPO_4, NVL(SUM(N.VALOR_ICMS_OUTRAS), 0) CAMPO_5,\n" \
    "       NVL(SUM(N.VALOR_ICMS_ISENTAS), 0) CAMPO_8\n"                                           \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                     \
    "  JOIN KORVA_MAT.ESTADO U ON U.UF = N.UF\n"                                                   \
    " WHERE " GIA_ENTRADA_NO_PERIODO "\n"                                                          \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND N.CFOP > 2000 AND N.CFOP < 3000\n"                                                     \
    " GROUP BY U.CODIGO_UF_GIA\n"                                                                  \
    " ORDER BY U.CODIGO_UF_GIA"

// Sales to non-contributors by their CFOPs; 6107.5 and the rest are a contributor's.
#define MT_NAO_CONTRIBUINTE "N.CFOP IN (6107, 6108, 6258, 6307, 6357)"
#define MT_ANEXO_III_SAIDA(empresas)                                                               \
    "SELECT U.CODIGO_UF_GIA CAMPO_2,\n"                                                            \
    "       NVL(SUM(CASE WHEN " MT_NAO_CONTRIBUINTE " THEN N.VALOR_CONTABIL END), 0) CAMPO_3,\n"   \
    "       NVL(SUM(CASE WHEN NOT " MT_NAO_CONTRIBUINTE " THEN N.VALOR_CONTABIL END), 0)\n"        \
    "         CAMPO_4,\n"                                                                          \
    "       NVL(SUM(CASE WHEN " MT_NAO_CONTRIBUINTE                                                \
    " THEN N.BASE_CALCULO_ICMS END), 0) CAMPO_5,\n"                                                \
    "       NVL(SUM(CASE WHEN NOT " MT_NAO_CONTRIBUINTE " THEN N.BASE_CALCULO_ICMS END), 0)\n"     \
    "         CAMPO_6,\n"                                                                          \
    "       NVL(SUM(N.VALOR_ICMS_OUTRAS), 0) CAMPO_7, NVL(SUM(N.VALOR_ICMS_ISENTAS), 0) CAMPO_8\n" \
    "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                                                       \
    "  JOIN KORVA_MAT.ESTADO U ON U.UF = N.UF\n"                                                   \
    " WHERE " GIA_SAIDA_NO_PERIODO "\n"                                                            \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n"                                                \
    "   AND N.CFOP > 6000 AND N.CFOP < 7000\n"                                                     \
    " GROUP BY U.CODIGO_UF_GIA\n"                                                                  \
    " ORDER BY U.CODIGO_UF_GIA"

// Other credits of the period per month and sub-item code.
#define MT_ANEXO_VI(historicos)                                                                    \
    "SELECT MES CAMPO_2, LPAD(CODIGO, 5, '0') CAMPO_3, SUM(VALOR) CAMPO_4\n"                       \
    "  FROM (SELECT TO_CHAR(A.DATA_INICIAL, 'MM') MES,\n"                                          \
    "               REPLACE(TO_CHAR(NVL(H.CODIGO_SUBITEM, 0)), ',', '') CODIGO, I.VALOR\n"         \
    "          FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                                              \
    "          JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"        \
    "          JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"     \
    "         WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"                                          \
    "           AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final\n"               \
    "           AND I.VALOR > 0\n"                                                                 \
    "           AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0" historicos ") X\n"                     \
    " GROUP BY MES, CODIGO\n"                                                                      \
    " ORDER BY MES, 2"

// Both layouts declare the month's documents, the CNPJ group's, as the assessment counts them.
#define GRUPO SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA")

} // namespace

const SqlGiaMT kSqlGiaMT{kSqlGeral,
                         kSqlGeralFalta,
                         kSqlExercicios,
                         MT_SQL_ESTOQUE(GRUPO, "VALOR_IPI_OUTRAS"),
                         MT_APURACAO(""),
                         kSqlRecolhimento,
                         MT_ENTRADAS_SAIDAS(GRUPO),
                         MT_ANEXO_I(GRUPO),
                         MT_ANEXO_III_ENTRADA(GRUPO),
                         MT_ANEXO_III_SAIDA(GRUPO),
                         MT_ANEXO_VI("")};

const SqlGiaMT kSqlGiaMT0210{kSqlGeral,
                             kSqlGeralFalta,
                             kSqlExercicios,
                             MT_SQL_ESTOQUE(GRUPO, "VALOR_IPI_OUTRAS_GIA"),
                             MT_APURACAO(" AND H.EFD_GIA = 1"),
                             kSqlRecolhimento,
                             MT_ENTRADAS_SAIDAS(GRUPO),
                             MT_ANEXO_I(GRUPO),
                             MT_ANEXO_III_ENTRADA(GRUPO),
                             MT_ANEXO_III_SAIDA(GRUPO),
                             MT_ANEXO_VI(" AND H.EFD_GIA = 1 AND H.DIEF = 0")};

#undef GRUPO

} // namespace declaracoes
