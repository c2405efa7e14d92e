// The record queries of the Mato Grosso do Sul GIA, one set per layout variant: both take the
// documents of the CNPJ group (the month's, as the assessment counts them); "0210" keeps 5927
// for São Paulo companies and counts only the histories that go to the GIA.
#include "declarations/gia_ms.h"
#include "declarations/gia_sql_comum.h"
#include "declarations/sql_lancamentos.h"

namespace declaracoes {

namespace {

// "3 - Retificadora": the rectifying declaration's fields are written.
#define MS_RETIFICADORA "SUBSTR(:TipoGia_Codigo, 1, 1) = '3'"

const char *const kSqlCabecalhoGia =
    R"(SELECT TRIM(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '-', '')) Contrib_InscEstad,
       TO_CHAR(:data_inicial, 'YYYY') Gia_AnoRef,
       CASE WHEN SUBSTR(:Gia_FormaEntrSubstituida, 1, 1) = '2'
            THEN TO_CHAR(:data_inicial, 'MM') ELSE '00' END Gia_MesIRef,
       TO_CHAR(:data_final, 'MM') Gia_MesFRef,
       SUBSTR(:TipoGia_Codigo, 1, 1) TipoGia_Codigo,
       CASE WHEN )" MS_RETIFICADORA R"( THEN SUBSTR(:Gia_TipoGiaSubstituta, 1, 1) ELSE '0' END
         Gia_TipoGiaSubstituta,
       CASE WHEN )" MS_RETIFICADORA R"( THEN :Gia_AnoSubstituida END Gia_AnoSubstituida,
       CASE WHEN )" MS_RETIFICADORA R"( THEN :Gia_MesISubstituida END Gia_MesISubstituida,
       CASE WHEN )" MS_RETIFICADORA R"( THEN :Gia_MesFSubstituida END Gia_MesFSubstituida,
       CASE WHEN )" MS_RETIFICADORA R"( THEN SUBSTR(:Gia_TipoGiaSubstituida, 1, 1) ELSE '0' END
         Gia_TipoGiaSubstituida,
       SUBSTR(:Gia_FormaEntrSubstituida, 1, 1) Gia_FormaEntrSubstituida,
       CASE WHEN )" MS_RETIFICADORA R"( THEN :Gia_AnoMudanca END Gia_AnoMudanca,
       CASE WHEN )" MS_RETIFICADORA R"( THEN :Gia_MesMudanca END Gia_MesMudanca,
       CASE WHEN )" MS_RETIFICADORA R"( THEN SUBSTR(:Justif_Codigo, 1, 1) ELSE '0' END
         Justif_Codigo
  FROM KORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)";

// Per CFOP, state and rate: each direction's sums, those adding up to zero dropped, then both
// directions together.
#define MS_OPERACOES_LADO(view, data, isenta, empresas, cfops)                                     \
    "SELECT TRUNC(N.CFOP) CFOP, N.UF, NVL(N.ALIQUOTA_ICMS, 0) ALIQUOTA,\n"                         \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_CONTABIL,\n"                                       \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALCULO,\n"                                      \
    "       SUM(NVL(N.VALOR_ICMS, 0)) IMPOSTO,\n"                                                  \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) ISENTAS,\n"                                          \
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) OUTRAS,\n"                                            \
    "       SUM(NVL(N.BASE_CALCULO_ICMS_ST, 0)) BASE_ST,\n"                                        \
    "       SUM(NVL(N.VALOR_ICMS_ST, 0)) IMPOSTO_ST\n"                                             \
    "  FROM " view " N\n"                                                                          \
    " WHERE " data "\n"                                                                            \
    "   AND " GIA_VALIDO "\n"                                                                      \
    "   AND " empresas "\n"                                                                        \
    "" isenta "   AND N.CFOP IS NOT NULL\n"                                                        \
    "   AND " cfops "\n"                                                                           \
    " GROUP BY TRUNC(N.CFOP), N.UF, NVL(N.ALIQUOTA_ICMS, 0)\n"                                     \
    "HAVING SUM(NVL(N.VALOR_CONTABIL, 0)) + SUM(NVL(N.BASE_CALCULO_ICMS, 0))\n"                    \
    "       + SUM(NVL(N.VALOR_ICMS, 0)) + SUM(NVL(N.VALOR_ICMS_ISENTAS, 0))\n"                     \
    "       + SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) + SUM(NVL(N.VALOR_ICMS_ST, 0)) <> 0\n"

// clang-format off
#define MS_OPERACOES(empresas, cfops)                                                              \
    "SELECT LPAD(TO_CHAR(CFOP), 4, '0') Cfop_Codigo, ALIQUOTA CargaTribLiquida, UF UF_Sigla,\n"    \
    "       SUM(VALOR_CONTABIL) ValorContabil, SUM(BASE_CALCULO) BaseCalcIntegral,\n"              \
    "       SUM(IMPOSTO) Imposto, SUM(ISENTAS) IsentaNaoTributada, SUM(OUTRAS) Outras,\n"          \
    "       SUM(BASE_ST) BaseCalcSubstTrib, SUM(IMPOSTO_ST) ImpostoRetidoSubstTrib\n"              \
    "  FROM (" MS_OPERACOES_LADO("KORVA_FIS.V_NOTA_SAIDA_ICMS", GIA_SAIDA_NO_PERIODO, "   AND NVL(N.ISENTA_VALOR_CONTABIL, 0) <> 1\n", empresas, cfops) "        UNION ALL\n"\
    "" MS_OPERACOES_LADO("KORVA_FIS.V_NOTA_ENTRADA_ICMS", GIA_ENTRADA_NO_PERIODO, "", empresas, cfops) ") X\n"\
    " GROUP BY CFOP, ALIQUOTA, UF\n"                                                               \
    " ORDER BY 1, 3, 2"
// clang-format on

// The item sums of the period's own assessment row by history type and reversal flag.
#define MS_ITENS(tipo, estorno, historicos)                                                        \
    "(SELECT SUM(I.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                                   \
    "   JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"            \
    "  WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND I.VALOR > 0\n"                            \
    "    AND H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = " estorno historicos ")"

#define MS_ASSESSMENT_ROW                                                                          \
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"                                                           \
    " WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"                                                  \
    "   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final\n"                       \
    "   AND A.TIPO = 'P'\n"                                                                        \
    " ORDER BY A.ID_APURACAO_ICMS"

// clang-format off
#define MS_APURACAO(historicos)                                                                    \
    "SELECT A.VALOR_SAIDA SaidPrestDebImposto,\n"                                                  \
    "       " MS_ITENS("D", "0", historicos SQL_DEBITO_NA_APURACAO) " OutrosDeb,\n"                                       \
    "       " MS_ITENS("C", "1", historicos) " EstornoCred,\n"                                     \
    "       A.TOTAL_DEBITO TotalDeb, A.VALOR_ENTRADA EntrAquisCredImposto,\n"                      \
    "       A.SALDO_CREDOR_PERIODO_ANTERIOR SaldoCredorExAnterior,\n"                              \
    "       " MS_ITENS("C", "0", historicos) " OutrosCred,\n"                                      \
    "       " MS_ITENS("D", "1", historicos) " EstornoDeb,\n"                                      \
    "       A.TOTAL_CREDITO TotalCred, A.SALDO_DEVEDOR SaldoDevedor, A.DEDUCAO Deducoes,\n"        \
    "       A.IMPOSTO_RECOLHER ImpostoRecolher,\n"                                                 \
    "       A.SALDO_CREDOR_TRANSPORTAR SaldoCredorTransportar\n"                                   \
    "" MS_ASSESSMENT_ROW ""
// clang-format on

const char *const kSqlApuracaoIcmsST = R"(SELECT A.ID_APURACAO_ICMS
)" MS_ASSESSMENT_ROW;

#define MS_DIFERENCIAL_X "N.UF IN ('RS', 'SC', 'PR', 'SP', 'RJ', 'MG')"
#define MS_DIFERENCIAL(empresas, cfops)                                                              \
    "SELECT * FROM (\n"                                                                              \
    "SELECT MAX(CASE WHEN " MS_DIFERENCIAL_X " THEN NVL(N.ALIQUOTA_ICMS_DIFERENCIAL, 0) END)\n"      \
    "         AliquotaX,\n"                                                                          \
    "       MAX(CASE WHEN NOT " MS_DIFERENCIAL_X                                                     \
    " OR N.UF IS NULL THEN NVL(N.ALIQUOTA_ICMS_DIFERENCIAL, 0) END)\n"                               \
    "         AliquotaY,\n"                                                                          \
    "       SUM(CASE WHEN " MS_DIFERENCIAL_X                                                         \
    " THEN NVL(N.BASE_CALCULO_ICMS_DIFERENCIAL, 0) END)\n"                                           \
    "         BaseCalculoX,\n"                                                                       \
    "       SUM(CASE WHEN NOT " MS_DIFERENCIAL_X                                                     \
    " OR N.UF IS NULL THEN NVL(N.BASE_CALCULO_ICMS_DIFERENCIAL, 0) END)\n"                           \
    "         BaseCalculoY,\n"                                                                       \
    "       SUM(CASE WHEN " MS_DIFERENCIAL_X " THEN NVL(N.VALOR_ICMS_DIFERENCIAL, 0) END)\n"         \
    "         ICMSApuradoX,\n"                                                                       \
    "       SUM(CASE WHEN NOT " MS_DIFERENCIAL_X                                                     \
    " OR N.UF IS NULL THEN NVL(N.VALOR_ICMS_DIFERENCIAL, 0) END)\n"                                  \
    "         ICMSApuradoY,\n"                                                                       \
    "       COUNT(*) DOCUMENTOS\n"                                                                   \
    "  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                                       \
    " WHERE " GIA_ENTRADA_NO_PERIODO "\n"                                                            \
    "   AND " GIA_VALIDO "\n"                                                                        \
    "   AND " empresas "\n"                                                                          \
    "   AND N.CFOP IS NOT NULL\n"                                                                    \
    "   AND " cfops "\n"                                                                             \
    "   AND (NVL(N.BASE_CALCULO_ICMS_DIFERENCIAL, 0) > 0 OR NVL(N.VALOR_ICMS_DIFERENCIAL, 0) > 0)\n" \
    ") X WHERE DOCUMENTOS > 0"

// Other credits by the first two characters of the sub-item code, one line a code.
#define MS_OUTROS_CREDITOS(historicos)                                                             \
    "SELECT CODIGO Credito_Codigo, SUM(CREDITO) Valor\n"                                           \
    "  FROM (SELECT TRUNC(TO_NUMBER(REPLACE(SUBSTR(TO_CHAR(H.CODIGO_SUBITEM), 1, 2), ',', '')))\n" \
    "                 CODIGO,\n"                                                                   \
    "               CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR END CREDITO\n"   \
    "          FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"                                              \
    "          JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"        \
    "          JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"     \
    "         WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"                                          \
    "           AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = :data_final\n"               \
    "           AND A.TIPO = 'P' AND I.VALOR > 0" historicos ") X\n"                               \
    " GROUP BY CODIGO\n"                                                                           \
    " ORDER BY CODIGO"

#define EMPRESA SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA")
#define CFOPS "TRUNC(N.CFOP) NOT IN (1602, 5602, 5927)"
#define CFOPS_0210                                                                                 \
    "(TRUNC(N.CFOP) NOT IN (1602, 5602, 5927) OR (TRUNC(N.CFOP) = 5927 AND N.UF_EMPRESA = 'SP'))"
#define HISTORICOS_0210 " AND H.EFD_GIA = 1 AND H.DIEF = 0"

} // namespace

const SqlGiaMS kSqlGiaMS{
    kSqlCabecalhoGia,   MS_OPERACOES(EMPRESA, CFOPS),   MS_APURACAO(""),
    kSqlApuracaoIcmsST, MS_DIFERENCIAL(EMPRESA, CFOPS), MS_OUTROS_CREDITOS("")};

const SqlGiaMS kSqlGiaMS0210{kSqlCabecalhoGia,
                             MS_OPERACOES(SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA"), CFOPS_0210),
                             MS_APURACAO(HISTORICOS_0210),
                             kSqlApuracaoIcmsST,
                             MS_DIFERENCIAL(SQL_GRUPO_CNPJ("N.CODIGO_EMPRESA"), CFOPS_0210),
                             MS_OUTROS_CREDITOS(HISTORICOS_0210)};

#undef EMPRESA
#undef CFOPS
#undef CFOPS_0210
#undef HISTORICOS_0210

} // namespace declaracoes
