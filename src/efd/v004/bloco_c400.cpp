// Block C of layout 2.0.3, the fiscal printers of the listed companies: each cash register
// (C400) with its reductions Z of the period (C405), and under each the day's PIS and COFINS
// (C410), the reduction's totalizers (C420), the day's coupons with their items (C460, C470)
// and their analytic lines (C490). A coupon belongs to a register by its note's series.
#include "efd/v004/layout.h"

#include "efd/sql/004.h"

namespace efd {

namespace {

// clang-format off
#define EFD1_CUPOM_C400 "   AND CAT.EFD_REGISTROC400 = 1 AND CAT.LIVRO_FISCAL = 1\n"
// The notes of the reduction :id_reducao_z: its register's series, its day and its company.
#define EFD1_CUPONS_DA_REDUCAO(juncoes)                                                            \
    "  FROM KORVA_FIS.REDUCAO_Z Z\n"                                                               \
    "  JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV\n"                              \
    "  JOIN KORVA_MAT.NOTA_SAIDA S ON S.SERIE = P.SERIE\n"                                         \
    "  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1\n" \
    "  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA\n"                       \
    juncoes                                                                                        \
    " WHERE Z.ID_REDUCAO_Z = :id_reducao_z\n"                                                      \
    "   AND TRUNC(S.DATA_EMISSAO) = TRUNC(Z.DATA_EMISSAO)\n"                                       \
    "   AND N.CODIGO_EMPRESA = Z.CODIGO_EMPRESA\n" EFD1_CUPOM_C400

// The registers with a reduction of a listed company in the period and a coupon of their series.
const char *const kSqlRegistroC400 = R"(SELECT /*PRG# 8819*/ 'C400' REG,
       NVL(P.MODELO_EFD, '2D') COD_MOD,
       SUBSTR(P.MODELO_ECF, 1, 20) ECF_MOD,
       SUBSTR(P.NUMERO_SERIE, 1, 20) ECF_FAB,
       SUBSTR(P.CODIGO_PDV, 1, 3) ECF_CX,
       P.SEQUENCIAL_PDV
  FROM KORVA_FIN.PDV P
 WHERE EXISTS (SELECT 1 FROM KORVA_FIS.REDUCAO_Z Z
                WHERE Z.SEQUENCIAL_PDV = P.SEQUENCIAL_PDV
                  AND )" EFD1_EMPRESAS("Z.CODIGO_EMPRESA") R"(
                  AND )" EFD1_NO_PERIODO("Z.DATA_EMISSAO") R"()
   AND EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA S
                 JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
                 JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
                WHERE S.SERIE = P.SERIE
)" EFD1_CUPOM_C400 R"()
 ORDER BY P.SEQUENCIAL_PDV)";

const char *const kSqlRegistroC405 = R"(SELECT /*PRG# 8819*/ 'C405' REG,
       )" EFD1_DATA("Z.DATA_EMISSAO") R"( DT_DOC,
       SUBSTR(TO_CHAR(Z.NUMERO_CRO), 1, 3) CRO,
       SUBSTR(TO_CHAR(Z.NUMERO_CRZ), 1, 6) CRZ,
       SUBSTR(TO_CHAR(Z.NUMERO_COO), 1, 6) NUM_COO_FIN,
       )" EFD1_VALOR("Z.GRANDE_TOTAL") R"( GT_FIN,
       )" EFD1_VALOR("Z.VALOR_VENDA_BRUTA") R"( VL_BRT,
       Z.ID_REDUCAO_Z
  FROM KORVA_FIS.REDUCAO_Z Z
 WHERE Z.SEQUENCIAL_PDV = :sequencial_pdv
   AND )" EFD1_EMPRESAS("Z.CODIGO_EMPRESA") R"(
   AND )" EFD1_NO_PERIODO("Z.DATA_EMISSAO") R"(
 ORDER BY Z.DATA_EMISSAO, Z.ID_REDUCAO_Z)";

// One row per reduction, empty without items: no grouping.
const char *const kSqlRegistroC410 = R"(SELECT /*PRG# 8819*/ 'C410' REG,
       )" EFD1_VALOR("SUM(I.VALOR_PIS)") R"( VL_PIS,
       )" EFD1_VALOR("SUM(I.VALOR_COFINS)") R"( VL_COFINS
)" EFD1_CUPONS_DA_REDUCAO("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n") EFD1_REGULAR;

// The totalizers by code, description and tax burden; the number is how many such rows share
// the code.
const char *const kSqlRegistroC420 = R"(SELECT /*PRG# 8819*/ 'C420' REG,
       SUBSTR(X.CODIGO_TOTALIZADOR, 1, 7) COD_TOT_PAR,
       )" EFD1_VALOR("X.VALOR") R"( VLR_ACUM_TOT,
       CASE WHEN X.TRIBUTADO <> 0 THEN TO_CHAR(X.NUMERO) END NR_TOT,
       CASE WHEN X.TRIBUTADO <> 0 THEN TO_CHAR(X.NUMERO) || ' - ' || X.DESCRICAO END DESCR_NR_TOT
  FROM (SELECT G.*, COUNT(*) OVER (PARTITION BY G.CODIGO_TOTALIZADOR) NUMERO
          FROM (SELECT T.CODIGO_TOTALIZADOR, T.DESCRICAO, NVL(T.TRIBUTADO, 0) TRIBUTADO,
                       SUM(I.VALOR) VALOR
                  FROM KORVA_FIS.REDUCAO_Z_ITEM I
                  JOIN KORVA_FIS.TIPO_TOTALIZADOR_ECF T ON T.CODIGO_TOTALIZADOR = I.CODIGO_TOTALIZADOR
                 WHERE I.ID_REDUCAO_Z = :id_reducao_z
                 GROUP BY T.CODIGO_TOTALIZADOR, T.DESCRICAO, NVL(T.TRIBUTADO, 0)) G) X
 ORDER BY X.CODIGO_TOTALIZADOR, X.DESCRICAO, X.TRIBUTADO)";

// The day's coupons, cancelled ones included.
const char *const kSqlRegistroC460 = R"(SELECT /*PRG# 8819*/ 'C460' REG,
       TRIM(MD.CODIGO) COD_MOD,
       )" EFD1_SITUACAO R"( COD_SIT,
       SUBSTR(TO_CHAR(N.NUMERO_DOCUMENTO), 1, 6) NUM_DOC,
       )" EFD1_DATA("N.DATA_EMISSAO") R"( DT_DOC,
       )" EFD1_VALOR("N.VALOR_TOTAL") R"( VL_DOC,
       )" EFD1_VALOR("NVL(T.VALOR_PIS, 0)") R"( VL_PIS,
       )" EFD1_VALOR("NVL(T.VALOR_COFINS, 0)") R"( VL_COFINS,
       N.ID_NOTA_FISCAL
)" EFD1_CUPONS_DA_REDUCAO("  LEFT JOIN KORVA_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = CAT.ID_MODELO_DOCUMENTO_EFD\n" EFD1_TOTAIS) R"( ORDER BY N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL)";

// A coupon's items with a quantity, in item order.
const char *const kSqlRegistroC470 = R"(SELECT /*PRG# 8819*/ 'C470' REG,
       ROW_NUMBER() OVER (ORDER BY I.ID_ITEM_NOTA) NUM_ITEM,
       )" EFD1_ITEM_SAIDA R"( COD_ITEM,
       TO_CHAR(TRUNC(I.QUANTIDADE, 3), 'FM9999999999999990D000') QTD,
       '000' QTD_CANC,
       TRIM(I.UNIDADE_MEDIDA) UNID,
       )" EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") R"( VL_ITEM,
       )" EFD1_CST("I.CST_ICMS") R"( CST_ICMS, )" EFD1_CFOP("I.CFOP") R"( CFOP,
       )" EFD1_VALOR("I.ALIQUOTA_ICMS") R"( ALIQ_ICMS,
       )" EFD1_VALOR("I.VALOR_PIS") R"( VL_PIS,
       )" EFD1_VALOR("I.VALOR_COFINS") R"( VL_COFINS
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = N.CATEGORIA
)" EFD1_ITENS_SAIDA R"( WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
)" EFD1_CUPOM_C400 EFD1_REGULAR R"(   AND TRUNC(I.QUANTIDADE, 3) > 0
 ORDER BY I.ID_ITEM_NOTA)";

// The day's regular coupons' items by CST, CFOP and rate. The operation value adds the item's
// charges to its total; a complementary note's base loses its reduction (as in C390).
#define EFD1_COMPLEMENTAR_C490 "NVL(CAT.NOTA_COMPLEMENTO, 0) <> 0 AND N.ORIGEM = 'A'"
const char *const kSqlRegistroC490 = R"(SELECT /*PRG# 8819*/ 'C490' REG,
       )" EFD1_CST("X.CST_ICMS") R"( CST_ICMS, )" EFD1_CFOP("X.CFOP") R"( CFOP,
       )" EFD1_VALOR("NVL(X.ALIQUOTA_ICMS, 0)") R"( ALIQ_ICMS,
       )" EFD1_VALOR("SUM(X.OPERACAO)") R"( VL_OPR,
       )" EFD1_VALOR("NVL(SUM(X.BASE), 0)") R"( VL_BC_ICMS,
       )" EFD1_VALOR("NVL(SUM(X.VALOR_ICMS), 0)") R"( VL_ICMS
  FROM (SELECT I.CST_ICMS, I.CFOP, I.ALIQUOTA_ICMS, I.VALOR_ICMS,
               ROUND(NVL(I.TOTAL_ITEM, 0) + NVL(I.VALOR_FRETE, 0) + NVL(I.VALOR_SEGURO, 0) + NVL(I.VALOR_ICMS_ST, 0) + NVL(I.VLR_IPI_ITEM, 0) + NVL(I.DESPESAS_ACESSORIAS, 0), 2) - NVL(I.VALOR_DESCONTO, 0) OPERACAO,
               CASE WHEN )" EFD1_COMPLEMENTAR_C490 R"( THEN I.BASE_CALCULO_ICMS - ROUND(NVL(I.BASE_CALCULO_ICMS, 0) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2)
                    ELSE I.BASE_CALCULO_ICMS END BASE
)" EFD1_CUPONS_DA_REDUCAO("  JOIN KORVA_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n") EFD1_REGULAR R"() X
 GROUP BY X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS
 ORDER BY CST_ICMS, CFOP, ALIQ_ICMS)";
// clang-format on

// A coupon's fields after its number, blank when it is cancelled.
Campo doCupom(std::string nome) {
    return Campo{std::move(nome), {}, "COD_SIT", {"02"}};
}

} // namespace

Registro FiscaisC400_004() {
    const std::vector<Vinculo> reducao = {
        doPai("id_reducao_z", "ID_REDUCAO_Z", db::DataType::Float)};
    Registro c410 =
        Registro004("C410", kSqlRegistroC410, {{"REG"}, {"VL_PIS"}, {"VL_COFINS"}}, reducao);
    Registro c420 = Registro004(
        "C420", kSqlRegistroC420,
        {{"REG"}, {"COD_TOT_PAR"}, {"VLR_ACUM_TOT"}, {"NR_TOT"}, {"DESCR_NR_TOT"}}, reducao);
    Registro c470 = Registro004("C470", kSqlRegistroC470,
                                {{"REG"},
                                 {"COD_ITEM"},
                                 {"QTD"},
                                 {"QTD_CANC"},
                                 {"UNID"},
                                 {"VL_ITEM"},
                                 {"CST_ICMS"},
                                 {"CFOP"},
                                 {"ALIQ_ICMS"},
                                 {"VL_PIS"},
                                 {"VL_COFINS"}},
                                {doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)});
    c470.condicao = [](Execucao &e) { return e.pai()->fieldByName("COD_SIT").asString() != "02"; };
    c470.rotulo = "C460's COD_SIT not 02";
    Registro c460 = Registro004("C460", kSqlRegistroC460,
                                {{"REG"},
                                 {"COD_MOD"},
                                 {"COD_SIT"},
                                 {"NUM_DOC"},
                                 doCupom("DT_DOC"),
                                 doCupom("VL_DOC"),
                                 doCupom("VL_PIS"),
                                 doCupom("VL_COFINS"),
                                 Vazio("CPF_CNPJ"),
                                 Vazio("NOM_ADQ")},
                                reducao);
    c460.filhos = {c470};
    Registro c490 = Registro004("C490", kSqlRegistroC490,
                                {{"REG"},
                                 {"CST_ICMS"},
                                 {"CFOP"},
                                 {"ALIQ_ICMS"},
                                 {"VL_OPR"},
                                 {"VL_BC_ICMS"},
                                 {"VL_ICMS"},
                                 Vazio("COD_OBS")},
                                reducao);
    std::vector<Vinculo> registradora = Periodo004();
    registradora.push_back(doPai("sequencial_pdv", "SEQUENCIAL_PDV", db::DataType::Float));
    Registro c405 = Registro004(
        "C405", kSqlRegistroC405,
        {{"REG"}, {"DT_DOC"}, {"CRO"}, {"CRZ"}, {"NUM_COO_FIN"}, {"GT_FIN"}, {"VL_BRT"}},
        registradora);
    c405.filhos = {c410, c420, c460, c490};
    Registro c400 =
        Registro004("C400", kSqlRegistroC400,
                    {{"REG"}, {"COD_MOD"}, {"ECF_MOD"}, {"ECF_FAB"}, {"ECF_CX"}}, Periodo004());
    c400.filhos = {c405};
    return c400;
}

} // namespace efd
