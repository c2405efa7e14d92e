// Code 011 (2.0.19), declared over 010. What it changes:
// - 0200, 0210, 0220 (added under 0200): the material's unit and genre, CEST; 0210's
//   components that are products by their product code.
// - 0460: without the NFC-e.
// - C100: the incoming documents' own freight; C101, D101 of incoming documents too; C113 up to
//   its access key with the producers' notes and NFC-e; C116 (added); C141 with advances;
//   C800 as the newer codes.
// - E310, E316: the DIFAL and FCP figures apart.
// - G125: 2.0.19's installments. K200 by weight; K220 with reclassifications; K230 own lines;
//   K235, K250, K255 of 2.0.19.
// - 1100: the export declaration.
// - 0190: also the units of the items' materials.
#include "efd/codes/011.h"

#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/010.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/comum.h"
#include "efd/v018/layout.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace efd {

// A component whose material is a product by the material's main product; TIPO_MATERIAL "P"
// for those, "M" for the others.
const char *const kSqlRegistro0210_011 = R"(SELECT /*PRG# 8819*/ '0210' REG,
       SUBSTR(NVL(C.PRODUTO, 'M' || TO_CHAR(C.CODIGO_MATERIAL)), 1, 60) COD_ITEM_COMP,
       TO_CHAR(C.QTD, 'FM9999999999999990D000000') QTD_COMP,
       TO_CHAR(0, 'FM9999999999999990D0000') PERDA,
       C.CODIGO_MATERIAL,
       C.CODIGO_UNIDADE_MEDIDA,
       CASE WHEN C.PRODUTO IS NULL THEN 'M' ELSE 'P' END TIPO_MATERIAL
  FROM (SELECT G.*,
               CASE WHEN G.TIPO_MATERIAL = 'P'
                    THEN (SELECT TO_CHAR(MIN(PC.CODIGO_PRODUTO)) FROM KORVA_VEN.PRODUTO PC
                           WHERE PC.CODIGO_MATERIAL = G.CODIGO_MATERIAL
                             AND NVL(PC.PRINCIPAL, 1) = 1) END PRODUTO
          FROM ()" EFD_COMPONENTES_0210 R"() G) C
 ORDER BY 2)";

const char *const kSqlRegistro0460_011 = EFD_REGISTRO_0460_010("\n   AND N.MODELO <> '65'");

// The rate differential of each item of an incoming document, for a company that writes C197:
// COD_AJ the item's code, else its entry category's; an item with neither has no line (the
// report lists its document, to be given a code). The code is the one the assessment books the
// differential under, and the amount goes in VL_ICMS, where E110 adds it up, or in VL_OUTROS,
// outside the balance, for a company that declares it as other amounts.
const char *const kSqlRegistroC197_011 = R"(SELECT 'C197' REG,
       SUBSTR()" EFD_DIFAL_CODIGO R"(, 1, 10) COD_AJ,
       ' ' DESCR_COMPL_AJ,
       )" EFD_COD_ITEM_DA_LINHA("N") R"( COD_ITEM,
       )" EFD_VALOR("N.BASE_CALCULO_ICMS_DIFERENCIAL") R"( VL_BC_ICMS,
       )" EFD_VALOR("N.ALIQUOTA_ICMS_DIFERENCIAL") R"( ALIQ_ICMS,
       CASE WHEN EMP.CONS_DIF_ALIQUOTA_C197 = 'O' THEN '0,00'
            ELSE )" EFD_VALOR("N.VALOR_ICMS_DIFERENCIAL") R"( END VL_ICMS,
       CASE WHEN EMP.CONS_DIF_ALIQUOTA_C197 = 'O'
            THEN )" EFD_VALOR("N.VALOR_ICMS_DIFERENCIAL") R"( ELSE '0,00' END VL_OUTROS,
       0 ORDEM_C197,
       N.ID_ITEM_NOTA ITEM_C197
)" EFD_C197_DIFAL_DA_NOTA R"(   AND )" EFD_DIFAL_CODIGO R"( IS NOT NULL
 ORDER BY 4, N.ID_ITEM_NOTA)";

// 2.0.19's production by outside parties: the items of the company's "B" lines' orders closed in
// the period, moved by hand or of an order that came from outside processing, per closing date
// and product; K255 reads the date and the product.
const char *const kSqlRegistroK250_011 = R"(SELECT /*PRG# 8819*/ 'K250' REG,
       TO_CHAR(G.DATA_ENCERRAMENTO, 'DDMMYYYY') DT_PROD,
       SUBSTR(TO_CHAR(G.CODIGO_PRODUTO), 1, 60) COD_ITEM,
       TO_CHAR(G.QTD, 'FM9999999999999990D000') QTD,
       G.DATA_ENCERRAMENTO, G.CODIGO_PRODUTO
  FROM (SELECT TRUNC(T.DATA_ENCERRAMENTO) DATA_ENCERRAMENTO, I.CODIGO_PRODUTO,
               SUM(CASE WHEN M.UNIDADE_MEDIDA = 'KG' THEN I.PESO ELSE I.QUANTIDADE END) QTD
          FROM KORVA_PCP.ITEM_TABELA_PCP I
          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP
          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
          LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
         WHERE LP.TIPO_PROCESSO = 'B'
           AND )" EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") R"(
           AND (NVL(I.MOVIMENTO_MANUAL, 0) = 1 OR T.ORIGEM = 'B')
           AND T.DATA_ENCERRAMENTO >= :data_inicial AND T.DATA_ENCERRAMENTO < :data_final + 1
         GROUP BY TRUNC(T.DATA_ENCERRAMENTO), I.CODIGO_PRODUTO) G
 ORDER BY G.DATA_ENCERRAMENTO, G.CODIGO_PRODUTO)";

namespace {

// The record's query as the newer declaration (`novo`) has it, wherever the layout reads it.
void ConsultaDoNovo(Layout &l, const Layout &novo, const std::string &codigo) {
    TrocaSql(l, RegistroDe(l, codigo).sql, RegistroDe(novo, codigo).sql);
}

const std::string kProdutorC113 = "UNION\nSELECT 'C113' REG, '0' IND_OPER, '1' IND_EMIT,";

// 2.0.19 leaves every one of those fields empty for a cancelled coupon.
const Troca kCamposC800_011[] = {
    {"'0' VL_PIS_ST", "CASE WHEN N.SITUACAO_NFE = 'C' THEN ' ' ELSE '0' END VL_PIS_ST"},
    {"'0' VL_COFINS_ST", "CASE WHEN N.SITUACAO_NFE = 'C' THEN ' ' ELSE '0' END VL_COFINS_ST"},
};

const char *const kReclassificacaoK220 = "L.DATA_PRODUCAO < :data_final + 1";

// 2.0.19: the active installments, and the inactive ones of an asset written off in the period.
const char *const kCiapCreditado011 =
    "((P.ATIVO = 1 AND (P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial)) OR "
    "(P.ATIVO = 0 AND TRUNC(P.DATA_BAIXA) BETWEEN :data_inicial AND :data_final))";
const char *const kBaixaNoPeriodoG125 =
    "WHERE TRUNC(P.DATA_BAIXA) BETWEEN :data_inicial AND :data_final\n         GROUP BY";

void Ciap011(Layout &l) {
    EditaSqlRegistro(l, "G125", kCiapNaoBaixado010, kCiapCreditado011);
    EditaSqlRegistro(l, "G125", kOutrosG125_010, kOutrosG125);
    EditaSqlRegistro(l, "G125", kUltimaParcelaG125, kBaixaNoPeriodoG125);
}

const char *const kItensC197_011 =
    EFD_ITENS_C197_DIFAL "\n"
                         "                           AND O.DESCRICAO IS NOT NULL)))\n";
// The end of the incoming items' condition once C197's are gone.
const char *const kFimItensEntrada = "(TRUNC(N.QUANTIDADE, 3) > 0)))\n";

// 2.0.19's K255 names a material that is a product by its main product's code (key 10 in the
// pre-pass), other materials as "M" and the code (key 6).
const char *const kPrincipalK255 = "(SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP\n"
                                   "   WHERE PP.CODIGO_MATERIAL = R.CODIGO_MATERIAL AND "
                                   "NVL(PP.PRINCIPAL, 1) = 1)";
void ProdutosK255_011(Layout &l) {
    const std::string principal = kPrincipalK255;
    EditaSqlRegistro(l, "K255", "'M' || TO_CHAR(R.CODIGO_MATERIAL) COD_ITEM,",
                     "NVL(DECODE(M.TIPO_MATERIAL, 'P', TO_CHAR(" + principal +
                         ")),\n           'M' || TO_CHAR(R.CODIGO_MATERIAL)) COD_ITEM,");
    EditaSqlRegistro(l, "K255", "'M' TIPO_MATERIAL, R.CODIGO_MATERIAL,",
                     "CASE WHEN M.TIPO_MATERIAL = 'P' AND " + principal +
                         " IS NOT NULL\n            THEN 'P' ELSE 'M' END TIPO_MATERIAL, "
                         "R.CODIGO_MATERIAL,");
    EditaSqlRegistro(l, "K255", " GROUP BY R.CODIGO_MATERIAL, M.UNIDADE_MEDIDA\n",
                     " GROUP BY R.CODIGO_MATERIAL, M.UNIDADE_MEDIDA, M.TIPO_MATERIAL\n");
}

const char *const kSubstituidoK235_011 =
    "QTD,\n       CASE WHEN X.FONTE = 4 THEN X.COD_INS_SUBST\n"
    "            ELSE " EFD_K_SUBSTITUIDO_010_CODIGO " END COD_INS_SUBST,\n";
// 2.0.19's, of the requisitions and of K255: the highest product among the items of the
// product's sheet whose substitutes hold the material (the produced product's own for a
// requisition); the other K235 sources keep 2.0.18's.
#define EFD_K_SUBSTITUIDO_011(produto, material)                                                   \
    "NVL((SELECT TO_CHAR(MAX(PI.CODIGO_PRODUTO)) FROM KORVA_PCP.FICHA_TECNICA FT\n"                \
    "       JOIN KORVA_PCP.FICHA_TECNICA_ITEM FI ON FI.ID_FICHA_TECNICA = FT.ID_FICHA_TECNICA\n"   \
    "       JOIN KORVA_VEN.PRODUTO PI\n"                                                           \
    "         ON PI.CODIGO_MATERIAL = FI.CODIGO_MATERIAL AND NVL(PI.PRINCIPAL, 1) = 1\n"           \
    "       JOIN KORVA_PCP.FICHA_TECNICA_ITEM_SUB S\n"                                             \
    "         ON S.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM\n"                             \
    "       JOIN KORVA_VEN.PRODUTO PS ON PS.CODIGO_PRODUTO = S.CODIGO_PRODUTO_SUBSTITUTO\n"        \
    "      WHERE FT.CODIGO_PRODUTO = " produto " AND PS.CODIGO_MATERIAL = " material "), ' ')"
const char *const kInsumoSubstituido =
    "MAX(" EFD_K_SUBSTITUTO("R.CODIGO_PRODUTO", "IR.CODIGO_MATERIAL") ") COD_INS_SUBST";
const char *const kInsumoSubstituido011 = "MAX(" EFD_K_SUBSTITUIDO_011(
    "R.CODIGO_PRODUTO", "(SELECT PP.CODIGO_MATERIAL FROM KORVA_VEN.PRODUTO PP\n"
                        "                                WHERE PP.CODIGO_PRODUTO = "
                        "R.CODIGO_PRODUTO)") ") COD_INS_SUBST";
const char *const kRetornoSubstituido =
    "MAX(" EFD_K_SUBSTITUTO("R.CODIGO_PRODUTO", "R.CODIGO_MATERIAL") ") COD_INS_SUBST";
const char *const kRetornoSubstituido011 =
    "MAX(" EFD_K_SUBSTITUIDO_011("R.CODIGO_PRODUTO", "R.CODIGO_MATERIAL") ") COD_INS_SUBST";

void Substituidos011(Layout &l) {
    EditaSqlRegistro(l, "K235", kSubstituidoK235_010, kSubstituidoK235_011);
    EditaSqlRegistro(l, "K235", kInsumoSubstituido, kInsumoSubstituido011);
    EditaSqlRegistro(l, "K255", kRetornoSubstituido, kRetornoSubstituido011);
    EncontraPrePasso(l, "K255")->regras.push_back(ChaveSubstituido);
}

// 2.0.19's 0200 of an incoming item bought as a cattle species: the species' receiving material
// gives description, unit, type and NCM; the item keeps its code.
const char *const kEntradas0200 = "SELECT 1 FONTE, N.ID_ITEM_NOTA ORDEM,\n";
const char *const kMaterialDoItem0200 =
    "       NVL(P.CODIGO_MATERIAL, N.CODIGO_MATERIAL) CODIGO_MATERIAL, P.CODIGO_PRODUTO,\n"
    "       N.DESCRICAO DESCRICAO_DOC, N.NCM NCM_DOC,";
const char *const kMaterialDaEspecie0200 =
    "       NVL(ES.CODIGO_MATERIAL_RECEBIMENTO, NVL(P.CODIGO_MATERIAL, N.CODIGO_MATERIAL))\n"
    "         CODIGO_MATERIAL,\n"
    "       CASE WHEN ES.CODIGO_MATERIAL_RECEBIMENTO IS NULL THEN P.CODIGO_PRODUTO END\n"
    "         CODIGO_PRODUTO,\n"
    "       CASE WHEN ES.CODIGO_MATERIAL_RECEBIMENTO IS NULL THEN N.DESCRICAO END DESCRICAO_DOC,\n"
    "       CASE WHEN ES.CODIGO_MATERIAL_RECEBIMENTO IS NULL THEN N.NCM END NCM_DOC,";
const char *const kProdutoDoItem0200 =
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = N.CODIGO_PRODUTO\n";
const char *const kEspecieDoItem0200 =
    "  LEFT JOIN KORVA_PEC.ITEM_ESPECIE_NOTA IE ON IE.ID_ITEM_NOTA = N.ID_ITEM_NOTA\n"
    "  LEFT JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = IE.ID_ESPECIE\n";

// The 0200 query with its incoming items' source reading the species.
const char *Especie0200(const char *sql) {
    std::string s = sql;
    const auto inicio = s.find(kEntradas0200);
    if (inicio == std::string::npos)
        throw std::logic_error("EFD 011: 0200 has no incoming items' source");
    for (const auto &[de, para] :
         {std::pair{std::string(kMaterialDoItem0200), std::string(kMaterialDaEspecie0200)},
          std::pair{std::string(kProdutoDoItem0200),
                    std::string(kProdutoDoItem0200) + kEspecieDoItem0200}}) {
        const auto em = s.find(de, inicio);
        if (em == std::string::npos)
            throw std::logic_error("EFD 011: 0200's incoming items have no " + de);
        s.replace(em, de.size(), para);
    }
    return GuardaSql(s);
}

// The sources 2.0.19 changes from 2.0.18: 0200's material unit and genre, 0460 without the
// NFC-e, C113's producers' notes and NFC-e, C141's advances, K200 by weight, the incoming
// documents' own freight mode, C101 and D101 of incoming documents as the newer declaration
// (`novo`) has them, 1100's export declaration, and 0210's components that are products by
// their product code: those go under key 10 (0200 declares them), the materials under key 6.
void Fontes011(Layout &l, Layout &novo) {
    ConsultaDoNovo(l, novo, "0200");
    RegistroDe(l, "0460").sql = kSqlRegistro0460_011;
    Registro *c113 = &RegistroDe(l, "C113");
    c113->sql =
        EditaSql(SemTrechoEntre(RegistroDe(novo, "C113").sql, kDevolucaoC113, kProdutorC113),
                 kDevolucaoC113, ModelosForaC113("'65', '59'"));
    RegistroDe(l, "C141") = RegistroDe(novo, "C141");
    RegistroDe(l, "K250") = RegistroDe(novo, "K250");
    *EncontraPrePasso(l, "K250") = *EncontraPrePasso(novo, "K250");
    RegistroDe(l, "K250").sql = kSqlRegistroK250_011;
    EncontraPrePasso(l, "K250")->sql = kSqlRegistroK250_011;
    ProdutosK255_011(l);
    for (const Troca &t : kCamposC800_011)
        EditaSqlRegistro(l, "C800", t.de, t.para);
    EditaSqlRegistro(
        l, "C800", kC800Valor010,
        "CASE WHEN N.SITUACAO_NFE = 'C' OR N.COD_SIT IN ('02', '03', '04', '05', '08') "
        "THEN ' ' ELSE ");
    EditaSqlRegistro(
        l, "C800", kC800Data010,
        "CASE WHEN N.SITUACAO_NFE = 'C' OR N.COD_SIT IN ('02', '03', '04', '05') THEN ' ' "
        "ELSE TO_CHAR(N.DATA_EMISSAO");
    // K200 weighs every item.
    EditaSqlRegistro(
        l, "K200", "CASE WHEN M.UNIDADE_MEDIDA = 'KG' THEN E.PESO ELSE E.QUANTIDADE END", "E.PESO");
    // 2.0.19 translates the outgoing documents' alone; an incoming one keeps its own.
    const std::string freteC100 =
        "CASE WHEN N.TIPO_DOCUMENTO = 1 AND N.MODELO = '65' THEN '9' WHEN N.TIPO_DOCUMENTO = 1 THEN " +
        kFreteTraduzido + " ELSE TO_CHAR(NVL(N.MODALIDADE_FRETE, 9)) END";
    EditaSqlRegistro(l, "C100", kFreteC100_010, freteC100);
    for (const char *codigo : {"C101", "D101"})
        RegistroDe(l, codigo) = RegistroDe(novo, codigo);
    for (const Troca &t : kDeclaracao1100)
        EditaSqlRegistro(l, "1100", t.para, t.de);
    const char *k220 = RegistroDe(l, "K220").sql;
    TrocaSql(l, k220,
             EditaSql(k220, kNotasK220, kNotasK220 + RamoK220(kNotasK220, kReclassificacaoK220)));
    EditaSqlRegistro(l, "K230", kProducao010, kProducaoPropria);
    // 0200 and 0220 as the newer declaration has them, their C197 items as 2.0.18's.
    TrocaEmTodas(l, kItensC197, kItensC197_011);
    Ciap011(l);
    Substituidos011(l);
    const char *r0200 = RegistroDe(l, "0200").sql;
    TrocaSql(l, r0200, Especie0200(r0200));
    // The unit of every 0200 line, the material's own, under key 11: 0190 declares it.
    EncontraPrePasso(l, "0200_0210")->regras.push_back(NaChave(11, "UNID_INV", true, true));
    TrocaSql(l, kSqlRegistro0210_010, kSqlRegistro0210_011);
    PrePasso *componentes = EncontraPrePasso(l, "0210_0190");
    componentes->rotulo = "GERA_BLOCO_K 1, BLOCO_K_COMPLETO 0, TIPO_ITEM 03 or 04; materials "
                          "under key 6, products under key 10, units under 11";
    componentes->regras = {
        RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM_COMP"),
        NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true)};
}

} // namespace

// Layout 2.0.19 (code "011"): 2.0.18 with the records it adds (0220 under 0200, C116 under
// C110), CEST in 0200, C113 up to its access key and E310
// with the DIFAL and FCP figures apart, as the newer declaration has them.
Layout Layout219() {
    Layout l = Layout218();
    l.codigo = "011";
    Layout novo = Layout312();

    EditaSqlRegistro(l, "0190", "SELECT NVL(I.UNID_DOC, I.UNID_MAT) UNID FROM ITENS I\n",
                     std::string("SELECT NVL(I.UNID_DOC, I.UNID_MAT) UNID FROM ITENS I\n") +
                         kUnidadeMaterial0190);
    RegistroDe(l, "0200").campos = 13;
    RegistroDe(l, "C113").campos = 10;

    Registro r0220 = FilhoDe(RegistroDe(novo, "0200"), "0220");
    r0220.campos = 3;
    RegistroDe(l, "0200").filhos.push_back(r0220);
    RegistroDe(l, "C110").filhos.push_back(FilhoDe(RegistroDe(novo, "C110"), "C116"));
    RegistroDe(l, "E310") = RegistroDe(novo, "E310");
    Fontes011(l, novo);
    return l;
}

// C197's fields over its branches, each line of the differential by item first.
const char *const kC197DoItem =
    R"(SELECT /*PRG# 8819*/ REG, COD_AJ, DESCR_COMPL_AJ, COD_ITEM, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS FROM (
)";

const char *ComNotaDoLivro(const char *validacao) {
    return EditaSql(
        validacao, "   AND N.OBSERVACAO_LIVRO IS NOT NULL\n",
        "   AND EXISTS (SELECT 1 FROM KORVA_FIS.OBSERVACAO_LIVRO O\n"
        "                WHERE O.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND O.DESCRICAO IS NOT NULL)\n");
}

void DiferencialC197(Layout &l) {
    Layout novo = Layout312();
    Registro c197 = FilhoDe(RegistroDe(novo, "C195"), "C197");
    // The differential's lines by item, then the presumed credits of the newer declaration
    // under the assessment's C197 setting, which books them under the documents' codes: E110
    // adds them among the documents' adjustments.
    const std::string desonerado =
        "UNION\nSELECT 'C197' REG,\n       SUBSTR(N.COD_AJUSTE_ICMS_DESONERADO";
    std::string ramos = Trecho(
        c197.sql, "UNION\nSELECT 'C197' REG,\n       SUBSTR(NVL(N.COD_AJUSTE_CREDITO_PRESUMIDO",
        desonerado);
    ramos.resize(ramos.size() - desonerado.size());
    const char *presumidos = EditaTodasSql(
        EditaTodasSql(ramos.c_str(), "UNION\n", "UNION ALL\n"), "       '0,00' VL_OUTROS\n",
        "       '0,00' VL_OUTROS,\n       1 ORDEM_C197,\n       0 ITEM_C197\n");
    c197.sql = GuardaSql(kC197DoItem + SemOrdem(kSqlRegistroC197_011) + "\n" + presumidos +
                         ")\n ORDER BY ORDEM_C197, COD_ITEM, ITEM_C197, COD_AJ, ALIQ_ICMS");
    c197.vinculos = {
        doPai("ID_NOTA_FISCAL", "ID_NOTA_FISCAL", db::DataType::Float),
        do0000("GERA_CREDITO_PRESUMIDO_C197", "GERA_REGISTRO_C197", db::DataType::Integer),
        daExecucao("id_apuracao_icms", db::DataType::Float)};
    RegistroDe(l, "C195").filhos = {c197};
    // The incoming notes of C197 without the category's adjustment code (key 16).
    l.consultas["Q_ValidaRegistroC197"] = ComNotaDoLivro(novo.consultas.at("Q_ValidaRegistroC197"));
    // 0200 lists the items of C197 as the newer declaration has them.
    TrocaEmTodas(l, std::string(kFimItensEntrada) + ")\n",
                 std::string(kFimItensEntrada) + kItensC197_011);
}

const char *ComTransformacoesK220(const char *k220) {
    const std::string fim = ") X\n WHERE X.TIPO_ORI IN";
    const std::string ramo =
        RamoK220(kReclassificacaoK220, "TP.DATA_ENCERRAMENTO < :data_final + 1");
    return EditaSql(k220, fim, ramo + fim);
}

} // namespace efd
