// Block D of layout 2.0.3: the listed companies' transport documents of D100 categories with
// their analytic lines; the family is filed only when D100 had a row.
#include "efd/layout004.h"

#include "efd/sql_primeira.h"

namespace efd {

namespace {

// clang-format off
#define EFD1_D100(notas, indOper, data)                                                            \
    "SELECT 'D100' REG, '" indOper "' IND_OPER, N.EMITENTE IND_EMIT, N.ID_ENTIDADE_DEST COD_PART,\n" \
    "       TRIM(MD.CODIGO) COD_MOD, " EFD1_SITUACAO " COD_SIT,\n"                                 \
    "       SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 4) SER,\n"                                    \
    "       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 9) NUM_DOC, N.CHAVE_ACESSO CHV_CTE,\n"          \
    "       " EFD1_DATA("N.DATA_EMISSAO") " DT_DOC, " EFD1_DATA(data) " DT_A_P,\n"                 \
    "       CASE WHEN N.CHAVE_ACESSO IS NOT NULL THEN '0' END TP_CTE,\n"                           \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_DOC, " EFD1_VALOR("NVL(T.VALOR_DESCONTO, 0)") " VL_DESC,\n" \
    "       DECODE(N.MODALIDADE_FRETE, 0, 1, 1, 2, 2, 0, 9) IND_FRT,\n"                            \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_SERV,\n"                                           \
    "       " EFD1_VALOR("NVL(T.BASE_ICMS, 0)") " VL_BC_ICMS, " EFD1_VALOR("NVL(T.VALOR_ICMS, 0)") " VL_ICMS,\n" \
    "       " EFD1_VALOR("N.VALOR_TOTAL - NVL(T.BASE_ICMS, 0)") " VL_NT, N.ID_NOTA_FISCAL\n"      \
    notas("  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(I.VALOR_DESCONTO) VALOR_DESCONTO,\n"         \
          "                    SUM(I.BASE_CALCULO_ICMS) BASE_ICMS, SUM(I.VALOR_ICMS) VALOR_ICMS\n" \
          "               FROM KORVA_NFE.ITEM_NOTA I GROUP BY I.ID_NOTA_FISCAL) T\n"             \
          "    ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                                        \
    "   AND CAT.EFD_REGISTROD100 = 1\n"

// The transport documents the companies receive and issue, in document order.
const char *const kSqlRegistroD100 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD1_D100(EFD1_ENTRADAS_COM, "0", EFD1_DATA_ENTRADA) R"(UNION ALL
)" EFD1_D100(EFD1_SAIDAS_COM, "1", "N.DATA_EMISSAO") R"()
 ORDER BY IND_OPER, ID_NOTA_FISCAL)";

#define EFD1_D190(notas)                                                                           \
    "SELECT " EFD1_CST("I.CST_ICMS") " CST_ICMS, " EFD1_CFOP("I.CFOP") " CFOP,\n"                 \
    "       " EFD1_VALOR("NVL(I.ALIQUOTA_ICMS, 0)") " ALIQ_ICMS,\n"                               \
    "       " EFD1_VALOR("SUM(NVL(I.TOTAL_ITEM, 0))") " VL_OPR,\n"                                \
    "       " EFD1_VALOR("SUM(NVL(I.BASE_CALCULO_ICMS, 0))") " VL_BC_ICMS,\n"                     \
    "       " EFD1_VALOR("SUM(NVL(I.VALOR_ICMS, 0))") " VL_ICMS,\n"                               \
    "       " EFD1_VALOR("SUM(ROUND(NVL(I.TOTAL_ITEM, 0) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2))") " VL_RED_BC\n" \
    notas("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n")                \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROD190 = 1\n" EFD1_REGULAR                                               \
    " GROUP BY I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS\n"
const char *const kSqlRegistroD190 = R"(SELECT /*PRG# 8819*/ 'D190' REG, X.* FROM (
)" EFD1_D190(EFD1_ENTRADAS_COM) R"(UNION ALL
)" EFD1_D190(EFD1_SAIDAS_COM) R"() X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ_ICMS)";

const char *const kSqlRegistroD001 =
    "SELECT /*PRG# 8819*/ 'D001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
// clang-format on

const std::vector<std::string> kSemDocumento = {"02", "03", "04", "05"};

Campo valor(std::string nome, std::string coluna = {}) {
    return Campo{std::move(nome), std::move(coluna), "COD_SIT", kSemDocumento};
}

} // namespace

Bloco BlocoD_004() {
    Registro d190 = Registro004("D190", kSqlRegistroD190,
                                {{"REG"},
                                 {"CST_ICMS"},
                                 {"CFOP"},
                                 {"ALIQ_ICMS"},
                                 {"VL_OPR"},
                                 {"VL_BC_ICMS"},
                                 {"VL_ICMS"},
                                 {"VL_RED_BC"},
                                 Vazio("COD_OBS")},
                                {daExecucao("data_inicial", db::DataType::Date),
                                 daExecucao("data_final", db::DataType::Date),
                                 doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)});
    d190.condicao = [](Execucao &e) {
        const std::string m = e.pai()->fieldByName("COD_MOD").asString();
        for (const char *x : {"07", "08", "8B", "09", "10", "11", "26", "27", "57"})
            if (m == x)
                return true;
        return false;
    };
    d190.rotulo = "COD_MOD 07, 08, 8B, 09, 10, 11, 26, 27, 57";
    Registro d100 = Registro004("D100", kSqlRegistroD100,
                                {{"REG"},
                                 {"IND_OPER"},
                                 {"IND_EMIT"},
                                 valor("COD_PART"),
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"SER"},
                                 Vazio("SUB"),
                                 {"NUM_DOC"},
                                 {"CHV_CTE"},
                                 valor("DT_DOC"),
                                 valor("DT_A_P"),
                                 valor("TP_CT-e", "TP_CTE"),
                                 Vazio("CHV_CTE_REF"),
                                 valor("VL_DOC"),
                                 valor("VL_DESC"),
                                 valor("IND_FRT"),
                                 valor("VL_SERV"),
                                 valor("VL_BC_ICMS"),
                                 valor("VL_ICMS"),
                                 valor("VL_NT"),
                                 Vazio("COD_INF"),
                                 Vazio("COD_CTA")},
                                Periodo004());
    d100.filhos = {d190};
    d100.arquivamento = Arquivamento::QuandoSecaoRodou;

    Bloco d;
    d.abertura.codigo = "D001";
    d.abertura.sql = kSqlRegistroD001;
    d.abertura.principais = {"D100"};
    d.corpo = {d100};
    d.fechamento.codigo = "D990";
    return d;
}

} // namespace efd
