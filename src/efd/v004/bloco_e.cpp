// Block E of layout 2.0.3: the listed companies' ICMS, ICMS ST and IPI assessments of the
// period and the IPI of their documents; E001, E100, E110, E500 and E520 always have a line.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

namespace efd {

namespace {

// clang-format off
// The listed companies' assessments of a kind within the period.
#define EFD1_APURACOES(tipo)                                                                       \
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"                                                           \
    " WHERE " EFD1_EMPRESAS("A.CODIGO_EMPRESA") "\n"                                               \
    "   AND A.TIPO = '" tipo "'\n"                                                                 \
    "   AND A.DATA_INICIAL >= :data_inicial AND A.DATA_FINAL <= LAST_DAY(:data_final)\n"
// The sum of an assessment's adjustment items whose histories H meet a condition.
#define EFD1_SOMA_AJUSTES(condicao)                                                                \
    "NVL((SELECT SUM(IT.VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM IT\n"                              \
    "              JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = IT.ID_HISTORICO_ICMS\n" \
    "             WHERE IT.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS\n"                                 \
    "               AND " condicao "), 0)"
// The sum of an assessment's adjustment items of a history kind, not reversals.
#define EFD1_AJUSTES(tipo) EFD1_SOMA_AJUSTES("H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = 0")
// An extra-assessment debit: a special debit outside the balance.
#define EFD1_EXTRA_APURACAO "H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND H.EXTRA_APURACAO = 1"
// The adjustment code: the company's state, the tax (`imposto`, the third character: "0" ICMS
// in E111, "1" ICMS ST in E220) and the history kind's suffix; `especial` is the WHEN of the
// special debits, if any.
#define EFD1_CODIGO_AJUSTE(especial, imposto)                                                      \
    "TRIM(E.UF || CASE " especial                                                                  \
    "WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN '" imposto "09999'\n"                         \
    "                        WHEN H.TIPO = 'C' AND H.ESTORNO = 1 THEN '" imposto "19999'\n"          \
    "                        WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN '" imposto "29999'\n"  \
    "                        WHEN H.TIPO = 'D' AND H.ESTORNO = 1 THEN '" imposto "39999'\n"          \
    "                        WHEN H.TIPO = 'E' THEN '" imposto "49999' END)"
// An assessment's figures (A), Null as 0, with its adjustments that are not reversals: eleven
// columns.
#define EFD1_FIGURAS                                                                               \
    "NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_ANTERIOR,\n"                                    \
    "               NVL(A.VALOR_SAIDA, 0) VALOR_SAIDA, NVL(A.VALOR_ENTRADA, 0) VALOR_ENTRADA,\n"  \
    "               NVL(A.ESTORNO_CREDITO, 0) ESTORNO_CREDITO, NVL(A.ESTORNO_DEBITO, 0) ESTORNO_DEBITO,\n" \
    "               " EFD1_AJUSTES("C") " AJ_CREDITOS,\n"                                          \
    "               " EFD1_AJUSTES("D") " AJ_DEBITOS,\n"                                           \
    "               NVL(A.SALDO_DEVEDOR, 0) SALDO_DEVEDOR, NVL(A.DEDUCAO, 0) DEDUCAO,\n"           \
    "               NVL(A.IMPOSTO_RECOLHER, 0) IMPOSTO_RECOLHER,\n"                                \
    "               NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) SALDO_TRANSPORTAR"
#define EFD1_ZEROS_FIGURAS "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"
// The summed balances under the names of their fields.
#define EFD1_SALDOS(devedor, deducoes, recolher, transportar)                                      \
    "       " EFD1_VALOR("SUM(SALDO_DEVEDOR)") " " devedor ",\n"                                   \
    "       " EFD1_VALOR("SUM(DEDUCAO)") " " deducoes ",\n"                                        \
    "       " EFD1_VALOR("SUM(IMPOSTO_RECOLHER)") " " recolher ",\n"                               \
    "       " EFD1_VALOR("SUM(SALDO_TRANSPORTAR)") " " transportar ",\n"

const char *const kSqlRegistroE001 = "SELECT /*PRG# 8819*/ 'E001' REG, '0' IND_MOV FROM DUAL";
const char *const kSqlRegistroE100 = R"(SELECT /*PRG# 8819*/ 'E100' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI, TO_CHAR(:data_final, 'DDMMYYYY') DT_FIM
  FROM DUAL)";

// The 'P' assessments summed, with a row of zeros: always one row. The extra-assessment debits
// are DEB_ESP, out of the debit adjustments as they are out of the balance.
const char *const kSqlRegistroE110 = R"(SELECT /*PRG# 8819*/ 'E110' REG,
       )" EFD1_VALOR("SUM(VALOR_SAIDA)") R"( VL_TOT_DEBITOS,
       '0,00' VL_AJ_DEBITOS,
       )" EFD1_VALOR("SUM(AJ_DEBITOS - DEB_ESP)") R"( VL_TOTAL_AJ_DEBITOS,
       )" EFD1_VALOR("SUM(ESTORNO_CREDITO)") R"( VL_ESTORNOS_CRED,
       )" EFD1_VALOR("SUM(VALOR_ENTRADA)") R"( VL_TOT_CREDITOS,
       '0,00' VL_AJ_CREDITOS,
       )" EFD1_VALOR("SUM(AJ_CREDITOS)") R"( VL_TOTAL_AJ_CREDITOS,
       )" EFD1_VALOR("SUM(ESTORNO_DEBITO)") R"( VL_ESTORNO_DEB,
       )" EFD1_VALOR("SUM(SALDO_ANTERIOR)") R"( VL_SLD_CREDOR_ANT,
)" EFD1_SALDOS("VL_SLD_APURADO", "VL_TOT_DED", "VL_ICMS_RECOLHER", "VL_SLD_CREDOR_TRANSPORTAR") R"(       )" EFD1_VALOR("SUM(DEB_ESP)") R"( DEB_ESP
  FROM (SELECT )" EFD1_FIGURAS R"(,
               )" EFD1_SOMA_AJUSTES(EFD1_EXTRA_APURACAO) R"( DEB_ESP
)" EFD1_APURACOES("P") R"(        UNION ALL
        SELECT )" EFD1_ZEROS_FIGURAS R"(, 0 FROM DUAL))";

// An assessment's adjustment items (E111, E220); the caller's WHERE picks the assessments.
#define EFD1_ITENS_AJUSTE(reg, especial, imposto)                                                  \
    "SELECT /*PRG# 8819*/ '" reg "' REG,\n"                                                       \
    "       " EFD1_CODIGO_AJUSTE(especial, imposto) " COD_AJ_APUR,\n"                             \
    "       TRIM(H.DESCRICAO) DESCR_COMPL_AJ,\n"                                                  \
    "       IT.VALOR VL_AJ_APUR\n"                                                                \
    "  FROM KORVA_FIS.APURACAO_ICMS_ITEM IT\n"                                                    \
    "  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = IT.ID_HISTORICO_ICMS\n"           \
    "  JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = IT.ID_APURACAO_ICMS\n"              \
    "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"

// Every adjustment item of the 'P' assessments, reversals too, in history order; the
// extra-assessment debits under the special debits' suffix, as DEB_ESP sums them.
#define EFD1_ESPECIAL_E111 "WHEN " EFD1_EXTRA_APURACAO " THEN '059999'\n                        "
const char *const kSqlRegistroE111 = EFD1_ITENS_AJUSTE("E111", EFD1_ESPECIAL_E111, "0") R"( WHERE )" EFD1_EMPRESAS("A.CODIGO_EMPRESA") R"(
   AND A.TIPO = 'P'
   AND A.DATA_INICIAL >= :data_inicial AND A.DATA_FINAL <= LAST_DAY(:data_final)
 ORDER BY IT.ID_HISTORICO_ICMS, IT.ID_APURACAO_ICMS_ITEM)";

// The obligations of the assessments a WHERE picks (E116, E250): what each has to pay, with
// its obligation code, due date and revenue code; then the company, the assessment and 1, the
// order of the lines.
#define EFD1_OBRIGACOES(reg)                                                                       \
    "SELECT /*PRG# 8819*/ '" reg "' REG, T.CODIGO_OBRIGACAO COD_OR,\n"                             \
    "       " EFD1_VALOR("A.IMPOSTO_RECOLHER") " VL_OR,\n"                                        \
    "       " EFD1_DATA("A.DATA_VENCIMENTO_RECOLHER") " DT_VCTO, A.CODIGO_RECEITA_EFD COD_REC,\n" \
    "       NULL NUM_PROC, NULL IND_PROC, NULL PROC, NULL TXT_COMPL,\n"                           \
    "       TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF, A.CODIGO_EMPRESA, A.ID_APURACAO_ICMS, 1\n"   \
    "  FROM KORVA_FIS.APURACAO_ICMS A\n"                                                           \
    "  LEFT JOIN KORVA_FIS.TABELA_OBRIGACAO_ICMS T\n"                                              \
    "    ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS\n"                            \
    " WHERE " EFD1_EMPRESAS("A.CODIGO_EMPRESA") "\n"                                              \
    "   AND A.IMPOSTO_RECOLHER > 0\n"

// What E110's assessments have to pay: their sum is its VL_ICMS_RECOLHER; after each, its
// extra-assessment debits, DEB_ESP, under "090" and its revenue code, one line per due date
// (the entry's, else the assessment's).
const char *const kSqlRegistroE116 = EFD1_OBRIGACOES("E116") R"(   AND A.TIPO = 'P'
   AND A.DATA_INICIAL >= :data_inicial AND A.DATA_FINAL <= LAST_DAY(:data_final)
 UNION ALL
SELECT 'E116', '090', )" EFD1_VALOR("SUM(IT.VALOR)") R"(,
       )" EFD1_DATA("NVL(IT.DATA_VENCIMENTO, A.DATA_VENCIMENTO_RECOLHER)") R"(, A.CODIGO_RECEITA_EFD,
       NULL, NULL, NULL, 'Valores recolhidos ou a recolher extra-apuração',
       TO_CHAR(A.DATA_FINAL, 'MMYYYY'), A.CODIGO_EMPRESA, A.ID_APURACAO_ICMS, 2
  FROM KORVA_FIS.APURACAO_ICMS A
  JOIN KORVA_FIS.APURACAO_ICMS_ITEM IT ON IT.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = IT.ID_HISTORICO_ICMS
 WHERE )" EFD1_EMPRESAS("A.CODIGO_EMPRESA") R"(
   AND A.TIPO = 'P' AND )" EFD1_EXTRA_APURACAO R"(
   AND A.DATA_INICIAL >= :data_inicial AND A.DATA_FINAL <= LAST_DAY(:data_final)
 GROUP BY A.CODIGO_EMPRESA, A.ID_APURACAO_ICMS, NVL(IT.DATA_VENCIMENTO, A.DATA_VENCIMENTO_RECOLHER),
          A.CODIGO_RECEITA_EFD, A.DATA_FINAL
 ORDER BY 11, 12, 13, 4)";

// What E210's assessments of the state have to pay: their sum is its VL_ICMS_RECOL_ST.
const char *const kSqlRegistroE250 = EFD1_OBRIGACOES("E250") R"(   AND A.TIPO = 'S'
   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = LAST_DAY(:data_final)
   AND NVL(A.UF, :uf) = :uf
 ORDER BY A.CODIGO_EMPRESA, A.ID_APURACAO_ICMS)";

// The addressee states of the documents with ICMS ST.
#define EFD1_UF_ST(notas)                                                                          \
    "SELECT N.UF_DEST\n" notas                                                                     \
    "   AND N.SITUACAO <> 'C'\n"                                                                   \
    "   AND EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I\n"                                         \
    "                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND NVL(I.VALOR_ICMS_ST, 0) > 0)\n"
const char *const kSqlRegistroE200 = R"(SELECT /*PRG# 8819*/ 'E200' REG, UF_DEST UF,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI, TO_CHAR(:data_final, 'DDMMYYYY') DT_FIM
  FROM ()" EFD1_UF_ST(EFD1_ENTRADAS) R"(UNION
)" EFD1_UF_ST(EFD1_SAIDAS) R"()
 ORDER BY UF_DEST)";

// Every 'S' assessment of the state (or without a state) summed into one line with the
// state's return credits, zeros without either; its state selects E220's items. The return
// credits are VL_DEVOL_ST alone: VL_OUT_CRED_ST is the sum of E220's credits.
const char *const kSqlRegistroE210 = R"(SELECT /*PRG# 8819*/ 'E210' REG, '1' IND_MOV_ST,
       )" EFD1_VALOR("SUM(SALDO_ANTERIOR)") R"( VL_SLD_CRED_ANT_ST,
       )" EFD1_VALOR("SUM(DEVOLUCAO)") R"( VL_DEVOL_ST, '0,00' VL_RESSARC_ST,
       )" EFD1_VALOR("SUM(AJ_CREDITOS)") R"( VL_OUT_CRED_ST,
       '0,00' VL_AJ_CREDITOS_ST,
       )" EFD1_VALOR("SUM(VALOR_SAIDA)") R"( VL_RETENCAO_ST,
       )" EFD1_VALOR("SUM(AJ_DEBITOS)") R"( VL_OUT_DEB_ST,
       '0,00' VL_AJ_DEBITOS_ST,
)" EFD1_SALDOS("VL_SLD_DEV_ANT_ST", "VL_DEDUCOES_ST", "VL_ICMS_RECOL_ST", "VL_SLD_CRED_ST_TRANSPORTAR") R"(       '0,00' DEB_ESP_ST,
       :uf UF
  FROM (SELECT A.ID_APURACAO_ICMS, )" EFD1_FIGURAS R"(, 0 DEVOLUCAO
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE )" EFD1_EMPRESAS("A.CODIGO_EMPRESA") R"(
   AND A.TIPO = 'S'
   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = LAST_DAY(:data_final)
   AND NVL(A.UF, :uf) = :uf
)" EFD1_DEVOLUCOES_ST R"(        UNION ALL
        SELECT NULL, )" EFD1_ZEROS_FIGURAS R"(, 0 FROM DUAL))";

// The adjustment items of every assessment E210 summed, so its credits are their sum.
const char *const kSqlRegistroE220 = EFD1_ITENS_AJUSTE("E220", "", "1") R"( WHERE )" EFD1_EMPRESAS("A.CODIGO_EMPRESA") R"(
   AND A.TIPO = 'S'
   AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = LAST_DAY(:data_final)
   AND NVL(A.UF, :uf) = :uf
 ORDER BY IT.ID_HISTORICO_ICMS, IT.ID_APURACAO_ICMS_ITEM)";

const char *const kSqlRegistroE500 = R"(SELECT /*PRG# 8819*/ 'E500' REG, 0 IND_APUR,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI, TO_CHAR(:data_final, 'DDMMYYYY') DT_FIM
  FROM DUAL)";

// The IPI of the regular documents' items, per document and then per CFOP and CST: a
// document's total counts once however many of its items share them.
#define EFD1_IPI(notas)                                                                            \
    "SELECT " EFD1_CFOP("I.CFOP") " CFOP, TRIM(TO_CHAR(TO_NUMBER(I.CST_IPI), '00')) CST_IPI,\n"   \
    "       N.ID_NOTA_FISCAL, MAX(N.VALOR_TOTAL) VL_CONT_IPI,\n"                                   \
    "       NVL(SUM(I.BASE_CALCULO_IPI), 0) VL_BC_IPI, NVL(SUM(I.VLR_IPI_ITEM), 0) VL_IPI\n"        \
    notas("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                \
    "   AND N.SITUACAO <> 'C'\n"                                                                   \
    "   AND NVL(I.VLR_IPI_ITEM, 0) > 0\n"                                                          \
    " GROUP BY I.CFOP, I.CST_IPI, N.ID_NOTA_FISCAL\n"
const char *const kSqlRegistroE510 = R"(SELECT /*PRG# 8819*/ 'E510' REG, CFOP, CST_IPI,
       SUM(TRUNC(VL_CONT_IPI, 2)) VL_CONT_IPI, SUM(TRUNC(VL_BC_IPI, 2)) VL_BC_IPI,
       SUM(TRUNC(VL_IPI, 2)) VL_IPI
  FROM ()" EFD1_IPI(EFD1_ENTRADAS_COM) R"(UNION ALL
)" EFD1_IPI(EFD1_SAIDAS_COM) R"()
 GROUP BY CFOP, CST_IPI
 ORDER BY CFOP, CST_IPI)";

// The IPI assessments summed, with a row of zeros; a Null reversal counts as 0.
#define EFD1_AJUSTES_IPI(tipo)                                                                     \
    "NVL((SELECT SUM(IT.VALOR) FROM KORVA_FIS.APURACAO_IPI_ITEM IT\n"                               \
    "              JOIN KORVA_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = IT.ID_HISTORICO_IPI\n"   \
    "             WHERE IT.ID_APURACAO_IPI = A.ID_APURACAO_IPI\n"                                   \
    "               AND H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = 0), 0)"
const char *const kSqlRegistroE520 = R"(SELECT /*PRG# 8819*/ 'E520' REG,
       )" EFD1_VALOR("SUM(SALDO_ANTERIOR)") R"( VL_SD_ANT_IPI,
       )" EFD1_VALOR("SUM(VALOR_SAIDA)") R"( VL_DEB_IPI,
       )" EFD1_VALOR("SUM(VALOR_ENTRADA)") R"( VL_CRED_IPI,
       )" EFD1_VALOR("SUM(OUTROS_DEBITOS)") R"( VL_OD_IPI,
       )" EFD1_VALOR("SUM(OUTROS_CREDITOS)") R"( VL_OC_IPI,
       )" EFD1_VALOR("SUM(SALDO_TRANSPORTAR)") R"( VL_SC_IPI,
       )" EFD1_VALOR("SUM(IMPOSTO_RECOLHER)") R"( VL_SD_IPI
  FROM (SELECT NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_ANTERIOR,
               NVL(A.VALOR_SAIDA, 0) VALOR_SAIDA, NVL(A.VALOR_ENTRADA, 0) VALOR_ENTRADA,
               )" EFD1_AJUSTES_IPI("D") R"( + NVL(A.ESTORNO_DEBITO, 0) OUTROS_DEBITOS,
               )" EFD1_AJUSTES_IPI("C") R"( + NVL(A.ESTORNO_CREDITO, 0) OUTROS_CREDITOS,
               NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) SALDO_TRANSPORTAR,
               NVL(A.IMPOSTO_RECOLHER, 0) IMPOSTO_RECOLHER
          FROM KORVA_FIS.APURACAO_IPI A
         WHERE )" EFD1_EMPRESAS("A.CODIGO_EMPRESA") R"(
           AND A.DATA_INICIAL = :data_inicial AND A.DATA_FINAL = LAST_DAY(:data_final)
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0 FROM DUAL))";
// clang-format on

std::vector<Campo> campos(std::initializer_list<const char *> nomes) {
    std::vector<Campo> c;
    for (const char *n : nomes)
        c.push_back(Campo{n});
    return c;
}

} // namespace

Bloco BlocoE_004() {
    Registro e111 =
        Registro004("E111", kSqlRegistroE111,
                    campos({"REG", "COD_AJ_APUR", "DESCR_COMPL_AJ", "VL_AJ_APUR"}), Periodo004());
    Registro e110 = Registro004("E110", kSqlRegistroE110,
                                {{"REG"},
                                 {"VL_TOT_DEBITOS"},
                                 {"VL_AJ_DEBITOS"},
                                 {"VL_TOT_AJ_DEBITOS", "VL_TOTAL_AJ_DEBITOS"},
                                 {"VL_ESTORNOS_CRED"},
                                 {"VL_TOT_CREDITOS"},
                                 {"VL_AJ_CREDITOS"},
                                 {"VL_TOT_AJ_CREDITOS", "VL_TOTAL_AJ_CREDITOS"},
                                 {"VL_ESTORNOS_DEB", "VL_ESTORNO_DEB"},
                                 {"VL_SLD_CREDOR_ANT"},
                                 {"VL_SLD_APURADO"},
                                 {"VL_TOT_DED"},
                                 {"VL_ICMS_RECOLHER"},
                                 {"VL_SLD_CREDOR_TRANSPORTAR"},
                                 {"DEB_ESP"}},
                                Periodo004());
    // MES_REF (field 10) from January 2011.
    std::vector<Campo> obrigacao = campos({"REG", "COD_OR", "VL_OR", "DT_VCTO", "COD_REC",
                                           "NUM_PROC", "IND_PROC", "PROC", "TXT_COMPL"});
    obrigacao.push_back(APartirDe(201101, Campo{"MES_REF"}));
    e110.filhos = {e111, Registro004("E116", kSqlRegistroE116, obrigacao, Periodo004())};
    Registro e100 = Registro004("E100", kSqlRegistroE100,
                                {{"REG"}, {"DT_INI"}, {"DT_FIN", "DT_FIM"}}, Periodo004());
    e100.filhos = {e110};

    std::vector<Vinculo> v210 = Periodo004();
    v210.push_back(doPai("uf", "UF", db::DataType::Text));
    Registro e220 =
        Registro004("E220", kSqlRegistroE220,
                    campos({"REG", "COD_AJ_APUR", "DESCR_COMPL_AJ", "VL_AJ_APUR"}), v210);
    Registro e210 = Registro004(
        "E210", kSqlRegistroE210,
        campos({"REG", "IND_MOV_ST", "VL_SLD_CRED_ANT_ST", "VL_DEVOL_ST", "VL_RESSARC_ST",
                "VL_OUT_CRED_ST", "VL_AJ_CREDITOS_ST", "VL_RETENCAO_ST", "VL_OUT_DEB_ST",
                "VL_AJ_DEBITOS_ST", "VL_SLD_DEV_ANT_ST", "VL_DEDUCOES_ST", "VL_ICMS_RECOL_ST",
                "VL_SLD_CRED_ST_TRANSPORTAR", "DEB_ESP_ST"}),
        v210);
    e210.filhos = {e220, Registro004("E250", kSqlRegistroE250, obrigacao, v210)};
    Registro e200 = Registro004("E200", kSqlRegistroE200,
                                {{"REG"}, {"UF"}, {"DT_INI"}, {"DT_FIN", "DT_FIM"}}, Periodo004());
    e200.filhos = {e210};

    Registro e510 = Registro004(
        "E510", kSqlRegistroE510,
        campos({"REG", "CFOP", "CST_IPI", "VL_CONT_IPI", "VL_BC_IPI", "VL_IPI"}), Periodo004());
    Registro e520 = Registro004("E520", kSqlRegistroE520,
                                campos({"REG", "VL_SD_ANT_IPI", "VL_DEB_IPI", "VL_CRED_IPI",
                                        "VL_OD_IPI", "VL_OC_IPI", "VL_SC_IPI", "VL_SD_IPI"}),
                                Periodo004());
    e520.primeiraLinha = true;
    Registro e500 =
        Registro004("E500", kSqlRegistroE500,
                    {{"REG"}, {"IND_APUR"}, {"DT_INI"}, {"DT_FIN", "DT_FIM"}}, Periodo004());
    e500.filhos = {e510, e520};

    Bloco e;
    e.abertura.codigo = "E001";
    e.abertura.sql = kSqlRegistroE001;
    e.corpo = {e100, e200, e500};
    e.fechamento.codigo = "E990";
    return e;
}

} // namespace efd
