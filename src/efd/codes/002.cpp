// Code 002 (2009), declared over 003. What it changes:
// - 0015, 0150: straight from the notes, the registrations as they have them; no work table
//   (Q_Incluir_Inscricao_0150, Q_Inscricao_0150), nothing under key 7, no registration check
//   (Q_inscricao_estadual_0015); the inconsistency report (Q_Inscricao) of the notes without
//   a category alone.
// - 0000: profile "B". 0100 (Q_Registro0100): the accountant's texts as stored.
// - 0400: the CFOP as stored, not padded to four digits.
// - 0190, 0200: texts and NCM only trimmed, a producer's complement of type "01", the exports
//   of the listed companies' orders and their units; no report keys of items without NCM.
// - C100, C113, C120 (5 fields, one per incoming note with PIS or COFINS), C170, C190 (11
//   fields): the series as stored, returns of another's issue by origin "DE", the item
//   reductions as stored.
// - C320, C321, C370, C390, C510, C590: amounts as stored, cut; C390 without
//   observation, no C350's own C390.
// - D100, D510, D590: no CT-e key nor type; the items cut.
// - 1001, 1100: no 1700 and 1710; the exports of the listed companies' orders.
// - H010: only the rows the selection grid marks.
#include "efd/codes/003.h"
#include "efd/codes/003_partes.h"
#include "efd/engine/edicoes.h"

#include "efd/codes/010.h"
#include "efd/codes/012.h"
#include "efd/sql/004.h"
#include "efd/v004/layout.h"
#include "efd/v018/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace efd {

namespace {

void removeCampo(Layout &l, const std::string &codigo, const std::string &campo) {
    std::vector<Campo> &c = RegistroDe(l, codigo).colunas;
    if (std::erase_if(c, [&](const Campo &x) { return x.nome == campo; }) == 0)
        throw std::logic_error("EFD 002: no field " + campo + " in " + codigo);
}

// 0015 and 0150 read straight from the notes: the registrations as the notes have them, no
// work table and nothing under key 7.
void Participantes(Layout &l) {
    for (const char *acao : {"inscrições 0015", "limpa a tabela 0150", "participantes 0150"}) {
        EncontraAcao(l, acao);
        for (Bloco &b : l.blocos)
            std::erase_if(b.corpo, [&](const Passo &p) {
                const auto *a = std::get_if<Acao>(&p);
                return a && a->nome == acao;
            });
    }
    for (const char *codigo : {"0015", "0150"})
        RegistroDe(l, codigo).vinculos = Periodo004();
    RegistroDe(l, "0015").sql =
        GuardaSql(std::string("SELECT /*PRG# 8424*/ '0015' REG, F.UF_ST, F.ID_ST IE_ST\n"
                              "  FROM (") +
                  SemOrdem(l.consultas.at("Q_inscricao_estadual_0015")) +
                  ") F\n"
                  " ORDER BY F.UF_ST");
    RegistroDe(l, "0150").sql = GuardaSql(
        std::string("SELECT /*PRG# 8424*/ '0150' REG, P.COD_PART, P.NOME, P.COD_PAIS, P.CNPJ, "
                    "P.CPF, P.IE, P.COD_MUN,\n"
                    "       P.SUFRAMA, P.END_, P.NUM, P.BAIRRO\n"
                    "  FROM (") +
        SemOrdem(l.consultas.at("Q_Inscricao_0150")) +
        ") P\n"
        " ORDER BY P.COD_PART");
    for (const char *q :
         {"Q_inscricao_estadual_0015", "Q_Inscricao_0150", "Q_Incluir_Inscricao_0150"})
        l.consultas.erase(q);
    // The report names only the notes the file leaves out for want of a category.
    l.consultas.at("Q_Inscricao") =
        TrocaTodasSql(kSqlNotasSemCategoria_004, "/*PRG# 8819*/", "/*PRG# 8424*/");
}

// 0200 of 2009: texts and NCM only trimmed, a producer's complement of type "01", the exports
// of the listed companies' orders, and no material column, so no report keys of items without
// NCM. The exports keep the finished order that 1100 asks for, so 0200 lists what 1105 names;
// 0190 declares their units by the same rule.
void Itens(Layout &l) {
    // clang-format off
    EditaRegistro(l, "0200", "LPAD(KORVA.RETIRA_ESPACOS(TRIM(REPLACE(", "LPAD(TRIM(REPLACE(");
    EditaRegistro(l, "0200", ", '.', ''))), 8, '0')", ", '.', '')), 8, '0')");
    EditaRegistro(l, "0200", "KORVA.RETIRA_ESPACOS(", "TRIM(");
    EditaRegistro(l, "0200", "CASE WHEN N.ORIGEM = 'FE' AND NVL(CAT.NOTA_COMPLEMENTO, 0) = 1 THEN '99' WHEN N.ORIGEM = 'FE' THEN '01' ELSE '07' END",
                  "CASE WHEN N.ORIGEM = 'FE' THEN '01' ELSE '07' END");
    EditaRegistro(l, "0200", " ALIQ_ICMS, CODIGO_MATERIAL\n", " ALIQ_ICMS\n");
    for (const char *codigo : {"0190", "0200"}) {
        EditaRegistro(l, codigo, "                JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO\n", "");
        EditaRegistro(l, codigo, "               WHERE CT.ID_INVOICE = INV.ID_INVOICE AND PE.SITUACAO = 'F'\n                 AND " EFD1_EMPRESAS("NS.CODIGO_EMPRESA") ")\n",
                      "               WHERE CT.ID_INVOICE = INV.ID_INVOICE AND PE.SITUACAO = 'F')\n"
                      "   AND INV.ID_ORDEM_VENDA IN (SELECT OV.ID_ORDEM_VENDA FROM KORVA_VEN.ORDEM_VENDA OV WHERE " EFD1_EMPRESAS("OV.CODIGO_EMPRESA") ")\n");
    }
    // clang-format on
    Registro &r0200 = RegistroDe(l, "0200");
    r0200.aposFilhos = {};
    r0200.rotulo.clear();
}

// Block 0 of 2009: the profile "B", the accountant's texts as stored, no report keys of items
// without NCM.
void Bloco0(Layout &l) {
    EditaRegistro(l, "0000", "NVL(EMP.PERFIL_EFD, 'B') IND_PERFIL", "'B' IND_PERFIL");
    for (const char *coluna : {"CE.CONTADOR_NOME", "CE.END_ESCRITORIO_CONTABIL",
                               "CE.NUM_ESCRITORIO_CONTABIL", "CE.COMPL_ESCRITORIO_CONTABIL",
                               "CE.BAIRRO_ESCRITORIO_CONTABIL", "CE.EMAIL_ESCRITORIO_CONTABIL"})
        EditaRegistro(l, "0100", std::string("KORVA.RETIRA_ESPACOS(") + coluna + ")", coluna);
    EditaRegistro(l, "0100",
                  "KORVA.RETIRA_ESPACOS(REPLACE(REPLACE(CE.CEP_ESCRITORIO_CONTABIL, '.', ''), "
                  "'-', ''))",
                  "REPLACE(REPLACE(CE.CEP_ESCRITORIO_CONTABIL, '.', ''), '-', '')");
    Participantes(l);
    // Key 3 from the C300 summaries alone.
    if (!EncontraPrePasso(l, "C350"))
        throw std::logic_error("EFD 002: no C350 pre-pass");
    for (Bloco &b : l.blocos)
        std::erase_if(b.corpo, [](const Passo &p) {
            const auto *pp = std::get_if<PrePasso>(&p);
            return pp && pp->nome == "C350";
        });
    Itens(l);
    EditaRegistro(l, "0400", "TRIM(TO_CHAR(TRUNC(I.CFOP), '0000')) COD_NAT",
                  "TO_CHAR(I.CFOP) COD_NAT");
}

// Block C of 2009: the series as stored, the returns of another's issue by their origin "DE",
// C170's text only trimmed and its nature the plain CFOP, C190 of 11 fields with the reduction
// of the items' totals as stored (a sale's at its list price when it has one, a complementary
// note's base not reduced).
void BlocoC(Layout &l) {
    EditaRegistro(l, "C100", "SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER",
                  "SUBSTR(N.SERIE, 1, 3) SER");
    EditaRegistro(l, "C113", "N.ORIGEM = 'DS'", "N.ORIGEM = 'DE'");
    for (const char *descricao : {"NVL(M.NOME, I.DESCRICAO)", "NVL(P.DESCRICAO, I.DESCRICAO)"})
        EditaRegistro(l, "C170",
                      std::string("TRIM(KORVA.TIRA_ACENTO(REPLACE(REPLACE(REPLACE(") + descricao +
                          ", CHR(13), ''), CHR(10), ''), CHR(9), ''))) DESCR_COMPL",
                      std::string("TRIM(") + descricao + ") DESCR_COMPL");
    EditaRegistro(l, "C170", "TRIM(TO_CHAR(TRUNC(I.CFOP), '0000')) CFOP,",
                  "TRIM(TO_CHAR(TRUNC(I.CFOP), '0000')) CFOP, I.CFOP COD_NAT,");
    EncontraCampo(l, "C170", "COD_NAT").coluna = "COD_NAT";
    removeCampo(l, "C190", "COD_OBS");
    // 2009 leaves C390's observation blank.
    EncontraCampo(l, "C390", "COD_OBS").vazio = true;
    // A sale's item reduced at its list price, else on its total; its base as it stands.
    // clang-format off
    EditaRegistro(l, "C190", EFD1_REDUCAO_SAIDA_C190,
                  "CASE WHEN " EFD1_PAUTA " THEN " EFD1_REDUCAO_PAUTA "\n"
                  "                              ELSE " EFD1_REDUCAO " END");
    // clang-format on
    EditaRegistro(l, "C190", EFD1_BASE_SAIDA_C190, "I.BASE_CALCULO_ICMS");
    EditaRegistro(l, "C190", "ROUND(ROUND(NVL(I.TOTAL_ITEM, 0), 2) * NVL(I.REDUCAO_BASE_ICMS",
                  "ROUND(NVL(I.TOTAL_ITEM, 0) * NVL(I.REDUCAO_BASE_ICMS");
}

// clang-format off
// The incoming note itself as its import document, with its items' PIS and COFINS cut to two
// decimals.
const char *const kSqlRegistroC120_002 = R"(SELECT /*PRG# 8424*/ 'C120' REG,
       '1' COD_DOC_IMP,
       TO_CHAR(N.NUMERO_DOCUMENTO) NUM_DOC_IMP,
       TO_CHAR(TRUNC(T.PIS, 2), 'FM9999999999999990D00') PIS_IMP,
       TO_CHAR(TRUNC(T.COFINS, 2), 'FM9999999999999990D00') COFINS_IMP
  FROM KORVA_NFE.NOTA_FISCAL N
  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
  JOIN (SELECT I.ID_NOTA_FISCAL, SUM(I.VALOR_PIS) PIS, SUM(I.VALOR_COFINS) COFINS
          FROM KORVA_NFE.ITEM_NOTA I GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 0
   AND CAT.EFD_REGISTROC120 = 1 AND CAT.LIVRO_FISCAL = 1
   AND (T.PIS > 0 OR T.COFINS > 0))";
// clang-format on

// C120 of 2009: one line per incoming note with PIS or COFINS, of 5 fields.
void RegistroC120(Layout &l) {
    Registro &c120 = RegistroDe(l, "C120");
    c120.sql = kSqlRegistroC120_002;
    c120.colunas = {{"REG"}, {"COD_DOC_IMP"}, {"NUM_DOC_IMP"}, {"PIS_IMP"}, {"COFINS_IMP"}};
}

// clang-format off
// An item's base reduction on its total as stored.
#define EFD1_REDUCAO_002 "ROUND(NVL(I.TOTAL_ITEM, 0) * NVL(I.REDUCAO_BASE_ICMS, 0) / 100, 2)"
// clang-format on

// The consumer notes and utility bills of 2009: amounts of the items as stored, cut, not
// rounded item by item; reductions on the totals as stored; C390 without observation and its
// base not reduced; C590 names the bill's 0460 code.
void ConsumidoresEContas(Layout &l) {
    // clang-format off
    EditaSqlRegistro(l, "C320", EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") " VL_OPR", EFD1_VALOR("NVL(SUM(I.TOTAL_ITEM), 0)") " VL_OPR");
    EditaSqlRegistro(l, "C321", EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") " VL_ITEM", EFD1_VALOR("SUM(I.TOTAL_ITEM)") " VL_ITEM");
    EditaSqlRegistro(l, "C370", EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") " VL_ITEM", EFD1_VALOR("I.TOTAL_ITEM") " VL_ITEM");
    EditaSqlRegistro(l, "C510", EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") " VL_ITEM", EFD1_VALOR("I.TOTAL_ITEM") " VL_ITEM");
    EditaSqlRegistro(l, "C590", EFD1_VALOR("SUM(ROUND(I.TOTAL_ITEM, 2))") " VL_OPR", EFD1_VALOR("SUM(I.TOTAL_ITEM)") " VL_OPR");
    for (const char *codigo : {"C320", "C590"})
        EditaSqlRegistro(l, codigo, EFD1_REDUCAO, EFD1_REDUCAO_002);
    EditaSqlRegistro(l, "C390", EFD1_VALOR("SUM(X.TOTAL)") " VL_OPR", EFD1_VALOR("NVL(SUM(X.TOTAL), 0)") " VL_OPR");
    EditaSqlRegistro(l, "C390", "ROUND(I.TOTAL_ITEM, 2) TOTAL", "I.TOTAL_ITEM TOTAL");
    // clang-format on
    Registro &c390 = RegistroDe(l, "C390");
    const std::string s = c390.sql;
    const auto reducao = s.find("               CASE WHEN ");
    const auto base = s.find(" END BASE", reducao);
    if (reducao == std::string::npos || base == std::string::npos)
        throw std::logic_error("EFD 002: C390 is not the query of 2.0.3");
    c390.sql = GuardaSql(s.substr(0, reducao) +
                         "               CASE WHEN I.REDUCAO_BASE_ICMS > 0 THEN " EFD1_REDUCAO_002
                         " END REDUCAO,\n"
                         "               I.BASE_CALCULO_ICMS BASE" +
                         s.substr(base + std::string(" END BASE").size()));
    // clang-format off
    EditaSqlRegistro(l, "C590", "       0 VL_RED_ICMS\n",
          "       0 VL_RED_ICMS,\n"
          "       CASE WHEN N.TIPO_DOCUMENTO = 0 AND CAT.EFD_REGISTRO0460 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"
          "            THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END COD_OBS\n");
    EditaSqlRegistro(l, "C590", " VL_RED_ICMS\n",
          " VL_RED_ICMS,\n"
          "       MAX(CASE WHEN N.TIPO_DOCUMENTO = 0 AND CAT.EFD_REGISTRO0460 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"
          "                THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END) COD_OBS\n");
    // clang-format on
    EncontraCampo(l, "C590", "COD_OBS") = Campo{"COD_OBS"};
}

// Block D of 2009: no CT-e key nor its type; the bills' items cut, not rounded, and their
// reductions on the totals as stored.
void BlocoD(Layout &l) {
    for (const char *campo : {"CHV_CTE", "TP_CT-e"}) {
        Campo &c = EncontraCampo(l, "D100", campo);
        c.vazio = true;
        c.vazioCom.clear();
    }
    // clang-format off
    EditaSqlRegistro(l, "D510", EFD1_VALOR_ARREDONDADO("I.TOTAL_ITEM") " VL_ITEM", EFD1_VALOR("I.TOTAL_ITEM") " VL_ITEM");
    EditaSqlRegistro(l, "D590", EFD1_VALOR("SUM(ROUND(NVL(I.TOTAL_ITEM, 0), 2))") " VL_OPR", EFD1_VALOR("SUM(NVL(I.TOTAL_ITEM, 0))") " VL_OPR");
    EditaSqlRegistro(l, "D590", EFD1_REDUCAO, EFD1_REDUCAO_002);
    // clang-format on
}

// Block 1 of 2009: no contingency records (1001 reads 1100 alone); the exports of the orders
// of the listed companies.
void Bloco1(Layout &l) {
    if (!RemoveRegistro(l, "1700"))
        throw std::logic_error("EFD 002: no record 1700");
    EditaRegistro(
        l, "1100",
        "                JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO\n",
        "");
    EditaRegistro(l, "1100",
                  "               WHERE CT.ID_INVOICE = INV.ID_INVOICE AND PE.SITUACAO = 'F'\n"
                  "                 AND NS.CODIGO_EMPRESA IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN "
                  "WHERE CHAVE = 1))",
                  "               WHERE CT.ID_INVOICE = INV.ID_INVOICE AND PE.SITUACAO = 'F')\n"
                  "   AND OV.CODIGO_EMPRESA IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE "
                  "= 1)");
}

// Block H of 2009: the inventory rows carry the run's mark SELECIONA (and the description the
// selection grid shows), and only the marked ones count and are written (all of them unless the
// form's selection says otherwise).
void BlocoH(Layout &l) {
    EditaRegistro(
        l, "H010", "SUM(G.VALOR_ITEM) OVER () VALOR_TOTAL",
        "SUM(G.VALOR_ITEM) OVER () VALOR_TOTAL,\n       :seleciona SELECIONA, G.DESCRICAO");
    const auto marcada = [](db::Query &q, Execucao &) {
        const db::Field &f = q.fieldByName("SELECIONA");
        return !f.isNull() && f.asInteger() == 1;
    };
    PrePasso *inventario = EncontraPrePasso(l, "H010");
    if (!inventario)
        throw std::logic_error("EFD 002: no inventory pre-pass");
    Registro &h010 = RegistroDe(l, "H010");
    inventario->vinculos.push_back(daExecucao("seleciona", db::DataType::Integer));
    h010.vinculos.push_back(daExecucao("seleciona", db::DataType::Integer));
    inventario->linhaSe = marcada;
    h010.linhaSe = marcada;
    inventario->rotulo += "; rows whose SELECIONA is 1";
    h010.rotulo = "rows whose SELECIONA is 1";
}

} // namespace

Layout Layout002() {
    Layout l = Layout003();
    l.codigo = "002";
    Bloco0(l);
    BlocoC(l);
    RegistroC120(l);
    ConsumidoresEContas(l);
    BlocoD(l);
    BlocoH(l);
    Bloco1(l);
    return l;
}

} // namespace efd
