// Code 015 (3.0.6), declared over 016 read for the company alone. What it changes:
// - 0150 (Q_Incluir_Inscricao_0150, Q_Inscricao_0150): name, address and district uncut;
//   the rural registration of a non-legal person only from an incoming document.
// - 0200, 0210 (added, own query), 0220: the material's inventory unit; the product structure;
//   registered conversions only.
// - C113, C170 (truncated), C500 (33 fields).
// - D100: voided CT-e numbers of the company, the cities only of freight models; D195's text
//   untrimmed.
// - E111, E113, E116: fixed codes, the DIFAL of the documents; no E530.
// - K230, K235: the groups' dates as found; no K260, K265.
// - 1600 (added, own query) in place of 1601; 1010's IND_CART.
// - Q_Inscricao: no section of the intermediaries' CNPJ without an entity.
#include "efd/codes/015.h"

#include "efd/codes/016.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/bloco_e.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_d.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace efd {

namespace {

// The report has no section of intermediaries.
void frame(Layout &l) {
    const char *&inscricao = l.consultas.at("Q_Inscricao");
    inscricao = SemTrecho(inscricao, "\n        UNION ALL\n        SELECT 'CNPJ do Intermediador",
                          ")\n GROUP BY RELATORIO");
}

// C170's amounts and rates (fields 8, 13 to 36) truncated, but for the incoming items' VL_PIS
// and VL_COFINS, which stay rounded; the incoming arm comes first in both of its queries.
const char *truncaC170(const char *sql) {
    std::string s = sql;
    const std::string::size_type saidas = s.find("  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n");
    if (saidas == std::string::npos)
        throw std::logic_error("EFD 015: C170 has no incoming items");
    const auto trunca = [&](const std::string &coluna, const char *casas,
                            std::string::size_type desde, int arms) {
        const std::string de = "ROUND(NVL(N." + coluna + ", 0), " + casas + ")",
                          para = "TRUNC(NVL(N." + coluna + ", 0), " + casas + ")";
        int n = 0;
        for (std::string::size_type p = s.find(de, desde); p != std::string::npos;
             p = s.find(de, p + para.size()), ++n)
            s.replace(p, de.size(), para);
        if (n != arms)
            throw std::logic_error("EFD 015: C170 rounds " + coluna + " " + std::to_string(n) +
                                   " times");
    };
    for (const char *coluna :
         {"VALOR_DESCONTO", "BASE_CALCULO_ICMS", "ALIQUOTA_ICMS", "VALOR_ICMS",
          "BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "VALOR_ICMS_ST", "BASE_CALCULO_IPI",
          "ALIQUOTA_IPI", "VLR_IPI_ITEM", "BASE_CALCULO_PIS", "BASE_CALCULO_COFINS"})
        trunca(coluna, "2", 0, 2);
    for (const char *coluna : {"ALIQUOTA_PIS", "ALIQUOTA_COFINS"})
        trunca(coluna, "4", 0, 2);
    for (const char *coluna : {"VALOR_PIS", "VALOR_COFINS"})
        trunca(coluna, "2", saidas, 1);
    return EditaSql(sql, sql, s);
}

// C113 without the returned documents' company test; C170 truncated; C500 with 33 fields, the
// outgoing bills only for a profile other than "B".
void blocoC(Layout &l) {
    // C113 of every returned document, whatever its company.
    EditaSqlRegistro(
        l, "C113",
        "   AND R.CODIGO_EMPRESA = (SELECT X.CODIGO_EMPRESA FROM KORVA_NFE.NOTA_FISCAL X\n"
        "                            WHERE X.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL)\n",
        "");
    Registro &c170 = RegistroDe(l, "C170");
    c170.sql = truncaC170(c170.sql);
    c170.sqlIntercalada = truncaC170(c170.sqlIntercalada);
    const char *c500 = RegistroDe(l, "C500").sql;
    TrocaSql(l, c500,
             EditaSql(c500,
                      "   AND (N.MODELO NOT IN ('06', '28', '29') OR NVL(EMP.PERFIL_EFD, 'B') = "
                      "'A')\n",
                      "   AND NVL(EMP.PERFIL_EFD, 'B') <> 'B'\n"));
    RegistroDe(l, "C500").campos = 33;
}

// The participants' work table takes name, address and district uncut. A participant that is
// not a legal person has the registration of the rural property of its CPF or CNPJ only when an
// incoming document names it (not the one the entity is linked to).
void participantes(Layout &l) {
    const char *&inclui = l.consultas.at("Q_Incluir_Inscricao_0150");
    for (const char *campo : {"NOME_DEST", "LOGRADOURO_DEST", "NUMERO_DEST", "BAIRRO_DEST"}) {
        const std::string c = campo;
        inclui = EditaSql(inclui, "SUBSTR(:" + c + ", 1, 60)", ":" + c);
    }
    const char *&candidatos = l.consultas.at("Q_Inscricao_0150");
    const std::string sql = candidatos, documentos = "WITH DOCUMENTOS AS (",
                      saidas = "\nUNION SELECT N.ID_ENTIDADE FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N",
                      semDocumento = "WHEN E.ID_ENTIDADE NOT IN (SELECT D.ID_ENTIDADE FROM "
                                     "DOCUMENTOS D) THEN ' '\n            ELSE NVL(NVL(";
    const std::string::size_type a = sql.find(documentos);
    const std::string::size_type b = a == std::string::npos ? a : sql.find(saidas, a);
    if (b == std::string::npos || sql.find(semDocumento) == std::string::npos)
        throw std::logic_error("EFD 015: no document participants in Q_Inscricao_0150");
    const std::string entradas = sql.substr(a + documentos.size(), b - a - documentos.size());
    // incoming documents only
    candidatos =
        EditaSql(candidatos, semDocumento,
                 "WHEN E.ID_ENTIDADE NOT IN (" + entradas + ") THEN ' '\n            ELSE NVL(");
    candidatos = SemTrecho(candidatos, ",\n                         (SELECT MIN(", ", ' ') END IE");
}

// D100's voided CT-e numbers of the company alone (the function's own default); an outgoing
// document's cities only for models "57", "63" and "67", as an incoming one's. D195's text
// untrimmed, an observation of blanks kept.
void blocoD(Layout &l) {
    const char *d100 = RegistroDe(l, "D100").sql;
    const char *sql =
        EditaSql(d100, "PPL_INUTILIZACAO_CTE(:codigo_empresa, :data_inicial, :data_final, 1)",
                 "PPL_INUTILIZACAO_CTE(:codigo_empresa, :data_inicial, :data_final)");
    const std::pair<const char *, const char *> cidades[] = {
        {EFD_D_VALIDA(EFD_D100_ORIGEM_SAIDA), EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_ORIGEM_SAIDA))},
        {EFD_D_VALIDA(EFD_D100_DESTINO_SAIDA),
         EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_DESTINO_SAIDA))}};
    for (const auto &[de, para] : cidades)
        sql = EditaSql(sql, de, para);
    TrocaSql(l, d100, sql);
    EditaSqlRegistro(l, "D195", "TRIM(" EFD_TEXTO_247("O.DESCRICAO") ") TXT_COMPL",
                     EFD_TEXTO_247("O.DESCRICAO") " TXT_COMPL");
}

// Block 0: 0200's inventory unit the material's alone; 0210 under the items it describes, with
// its step after 0150; 0220 the registered conversions only, without a bar code. 0460 keeps
// 3.0.8's trimmed text: every field is trimmed when written, so an untrimmed text would only
// give an observation of blanks a 0460 without the text the record requires.
void bloco0(Layout &l) {
    participantes(l);
    EditaSqlRegistro(
        l, "0200",
        "SUBSTR(KORVA.RETIRA_ESPACOS(NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)), 1, 6) UNID_INV",
        "SUBSTR(KORVA.RETIRA_ESPACOS(M.UNIDADE_MEDIDA), 1, 6) UNID_INV");
    InsereApos(l, "0205", Registro0210_306());
    InsereApos(l, "0150", EstruturaProduto_306(RegistroDe(l, "0200")));
    EditaSqlRegistro(l, "0220", "LEFT JOIN KORVA_MAT.CONVERSAO_UNIDADE C",
                     "JOIN KORVA_MAT.CONVERSAO_UNIDADE C");
    RegistroDe(l, "0220").campos = 3;
}

// Block 1: 1600 in place of 1601, in the block, its block-0 step and 1010's IND_CART.
void bloco1(Layout &l) {
    RegistroDe(l, "1601") = Registro1600_306();
    *EncontraPrePasso(l, "1601_0150") = Participantes1600_306();
    for (Bloco &b : l.blocos)
        for (std::string &p : b.abertura.principais)
            if (p == "1601")
                p = "1600";
    Registro &r1010 = RegistroDe(l, "1010");
    r1010.antesDeAbrir = Indicadores1010("1600");
    r1010.rotulo = "indicators from the queries of 1100, 1400, 1600, 1700";
}

// The entries of E111 of either source, manual or automatic alike.
const char *entradasE111(const char *sql) {
    sql = EditaSql(sql, "AND ((NVL(I.AUTOMATICO, 0) = 0 AND H.TIPO IN ('C', 'D', 'E')) ",
                   "AND (H.TIPO IN ('C', 'D', 'E') ");
    sql = SemTrecho(sql, "OR (I.AUTOMATICO = 1 AND ((H.TIPO = 'C'", ")) OR (I.ORIGEM = 'F'");
    return EditaSql(sql, "OR (I.ORIGEM = 'F' AND NVL(I.AUTOMATICO, 0) = 0 AND ",
                    "OR (I.ORIGEM = 'F' AND ");
}

// E113 follows the E111 line of its entry: the step that declares E113's participants and
// items in block 0 takes E111's entries.
void entradasE113(Layout &l) {
    static const std::string inicio = "NVL(I.TIPO_AJUSTE, ' ') <> 'AD' AND (",
                             fim = " ORDER BY I.ID_APURACAO_ICMS_ITEM";
    const std::string e111 = RegistroDe(l, "E111").sql;
    PrePasso *passo = EncontraPrePasso(l, "E113_0150");
    const std::string sql = passo ? passo->sql : "";
    const std::string::size_type a = e111.find(inicio), b = e111.rfind(fim), c = sql.find(inicio);
    if (a == std::string::npos || b == std::string::npos || b < a || c == std::string::npos)
        throw std::logic_error("EFD " + l.codigo + ": no entries of E111 for E113's step");
    passo->sql = EditaSql(passo->sql, sql.substr(c), e111.substr(a, b - a));
}

// E116 of 3.0.6: FEEF, FUNDERSUL and DIFAL with the fixed obligation code "090" and the fixed
// revenue codes "9800", "910" and "11410" (the book parameters' codes are 3.0.8's).
// E110 as 3.0.8's: each adjustment field sums the entries of its codes, so that it equals the
// E111 or C197/D197 lines of those codes.
void blocoE(Layout &l) {
    Registro &e111 = RegistroDe(l, "E111");
    e111.sql = entradasE111(e111.sql);
    entradasE113(l);
    RemoveRegistro(l, "E530");
    struct Receita {
        const char *entre, *parametro, *codigo;
    };
    const Receita receitas[] = {
        {EFD_VALOR("SUM(I.VALOR)") ", TO_CHAR(ADD_MONTHS(TRUNC(A.DATA_FINAL, 'MM'), 1) + 4, "
                                   "'DDMMYYYY'), ",
         "NVL(P.CODIGO_RECEITA_FEEF, '9800')", "'9800'"},
        {EFD_VALOR("SUM(I.VALOR)") ", TO_CHAR(I.DATA_VENCIMENTO, 'DDMMYYYY'), ",
         "NVL(P.CODIGO_RECEITA_FUNDERSUL, '910')", "'910'"},
        {EFD_VALOR("X.VALOR") ", TO_CHAR(ADD_MONTHS(TRUNC(X.DATA_FINAL, 'MM'), 1) + 9, "
                              "'DDMMYYYY'), ",
         "NVL(P.CODIGO_RECEITA_DIFAL, '1141')", "'11410'"}};
    for (const Receita &r : receitas)
        EditaSqlRegistro(l, "E116",
                         std::string("NVL(T.CODIGO_OBRIGACAO, '090'), ") + r.entre + r.parametro,
                         std::string("'090', ") + r.entre + r.codigo);
}

// K230 of the groups' dates as found (an end after the period still empty), its quantity the
// number's plain text; K235's deboning and offal only for a product with a technical sheet,
// the deboning of the produced item itself included, each day as found.
void blocoK(Layout &l) {
    const char *k230 = RegistroDe(l, "K230").sql;
    const std::pair<const char *, const char *> edicoes230[] = {
        {"TO_CHAR(CASE WHEN G.DT_INICIO < :data_inicial THEN :data_inicial WHEN G.DT_INICIO > "
         ":data_final THEN :data_final ELSE G.DT_INICIO END, 'DDMMYYYY') DT_INI_OP",
         "TO_CHAR(G.DT_INICIO, 'DDMMYYYY') DT_INI_OP"},
        {"TO_CHAR(CASE WHEN G.DT_FINAL < :data_inicial THEN :data_inicial WHEN G.DT_FINAL > "
         ":data_final THEN NULL ELSE G.DT_FINAL END, 'DDMMYYYY') DT_FIN_OP",
         "TO_CHAR(CASE WHEN G.DT_FINAL > :data_final THEN NULL ELSE G.DT_FINAL END, 'DDMMYYYY') "
         "DT_FIN_OP"},
        {"TO_CHAR(G.QTDE_ENC, 'FM9999999999999990D000') QTD_ENC", "TO_CHAR(G.QTDE_ENC) QTD_ENC"}};
    const char *sql = k230;
    for (const auto &[de, para] : edicoes230)
        sql = EditaSql(sql, de, para);
    TrocaSql(l, k230, sql);

    const char *k235 = RegistroDe(l, "K235").sql;
    const std::string ficha =
        "\n           AND EXISTS (SELECT 1 FROM KORVA_PCP.FICHA_TECNICA FT\n"
        "                        WHERE FT.CODIGO_PRODUTO = :codigo_produto)\n";
    const std::pair<std::string, std::string> edicoes235[] = {
        {"GREATEST(MAX(W.DATA_PESAGEM), :inicio_periodo)",
         "NVL(MAX(W.DATA_PESAGEM), :inicio_periodo)"},
        {"GREATEST(MAX(LA.DATA_ABATE), :inicio_periodo)",
         "NVL(MAX(LA.DATA_ABATE), :inicio_periodo)"},
        {"\n           AND W.CODIGO_PRODUTO <> P.CODIGO_PRODUTO\n", ficha},
        {"\n   AND EXISTS (SELECT T3.ID_FAMILIA FROM KORVA_PCP.LOTE_ENTRADA L3\n",
         "\n   AND EXISTS (SELECT 1 FROM KORVA_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = "
         ":codigo_produto)\n   AND EXISTS (SELECT T3.ID_FAMILIA FROM KORVA_PCP.LOTE_ENTRADA L3\n"}};
    sql = k235;
    for (const auto &[de, para] : edicoes235)
        sql = EditaSql(sql, de, para);
    TrocaSql(l, k235, sql);
}

} // namespace

// Layout 3.0.6 (code "015"): 3.0.8's declaration with the differences of 3.0.6.
Layout Layout306() {
    Layout l = Layout308();
    l.codigo = "015";
    frame(l);
    bloco0(l);
    blocoC(l);
    blocoD(l);
    blocoE(l);
    RemoveRegistro(l, "K260");
    blocoK(l);
    bloco1(l);
    return l;
}

} // namespace efd
