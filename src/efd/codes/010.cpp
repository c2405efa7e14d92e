// Code 010 (2.0.18), its records and field counts selected from 017. What it changes:
// - No block B, 0002, 0205, 0220, C116, C191, C855, C895, E112, E113, E115, E530, K010,
//   K260 to K302, 1110, 1601; C197 of the rate differential and the presumed credits.
// - 0200: the unit the document's, the genre from the NCM; 0210 (own query) under 0200.
// - 0190: without the materials' units (no 0220 names them). 0460: every outgoing document, one
//   line per code.
// - C100, D100: every situation, then the voided NF-e, NFC-e and CT-e numbers (not in 009).
// - C100: the freight translated; C101, D101: outgoing documents; C113: returns alone; C141
//   without advances; C170: amounts truncated (the ICMS rate rounded), movement "1", no
//   account; C800 of 2.0.18.
// - E110, E116: the extra-assessment debits summed by their codes (not in 009).
// - Field counts: C195 3, C500 27, G130 8, G140 3, 1010 10 (with its 1600 indicator).
// - Q_RegistroG110: the installments of assets not written off before the period, active or
//   not; Q_ValidaRegistroC197, Q_ValidaRegistroD197: the note's own observation field.
// - E300 to E316: one E310 of 14 fields per state, its own E316.
// - G125: assets not written off, the last of 48 installments.
// - K220, K230, K235, K250, K255: 2.0.18's sources, production of every line.
// - 1100: no export declaration; 1600 in place of 1601.
#include "efd/codes/010.h"

#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/010.h"
#include "efd/sql/bloco_d.h"
#include "efd/sql/comum.h"
#include "efd/v018/layout.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "platform/db/numtext.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace efd {

namespace {

// The records of 2.0.18 and their field counts, block by block; a record of the neighbouring
// declaration that is not here is not in this layout.
const std::map<std::string, int> kCampos010 = {
    {"0000", 15}, {"0005", 10}, {"0015", 3},  {"0100", 14}, {"0150", 13}, {"0190", 3},
    {"0200", 12}, {"0210", 4},  {"0300", 7},  {"0305", 4},  {"0400", 3},  {"0450", 3},
    {"0460", 3},  {"0500", 7},  {"0600", 4},

    {"C100", 29}, {"C101", 4},  {"C110", 3},  {"C113", 9},  {"C114", 6},  {"C115", 10},
    {"C120", 6},  {"C130", 8},  {"C140", 7},  {"C141", 4},  {"C160", 7},  {"C170", 37},
    {"C172", 4},  {"C190", 12}, {"C195", 3},  {"C400", 5},  {"C405", 7},  {"C410", 3},
    {"C420", 5},  {"C460", 10}, {"C470", 11}, {"C490", 8},  {"C500", 27}, {"C510", 21},
    {"C590", 11}, {"C800", 17}, {"C850", 8},  {"C860", 6},  {"C890", 8},

    {"D100", 23}, {"D101", 4},  {"D110", 5},  {"D120", 5},  {"D130", 14}, {"D160", 8},
    {"D162", 10}, {"D190", 9},  {"D195", 3},  {"D197", 8},  {"D500", 24}, {"D510", 20},
    {"D590", 11},

    {"E100", 3},  {"E110", 15}, {"E111", 4},  {"E116", 10}, {"E200", 4},  {"E210", 15},
    {"E220", 4},  {"E250", 10}, {"E300", 4},  {"E310", 14}, {"E311", 4},  {"E316", 10},
    {"E500", 4},  {"E510", 6},  {"E520", 8},

    {"G125", 10}, {"G130", 8},  {"G140", 3},  {"H010", 11},

    {"K100", 3},  {"K200", 6},  {"K220", 5},  {"K230", 6},  {"K235", 5},  {"K250", 4},
    {"K255", 5},

    {"1010", 10}, {"1100", 12}, {"1105", 7},  {"1400", 4},  {"1600", 4},  {"1700", 8},
    {"1710", 3},
};

// The pre-pass steps of the neighbour's records that 2.0.18 lacks: the participants of E113,
// 1601 and 1110, block K's complete layout. The exported items of 1105 stay: 0200 declares
// them.
const std::set<std::string> kPassosRemovidos010 = {"E113_0150", "1601_0150", "1110_0150",
                                                   "K260",      "K290",      "K300"};

void codigos(const std::vector<Registro> &rs, std::vector<std::string> &out) {
    for (const Registro &r : rs) {
        out.push_back(r.codigo);
        codigos(r.filhos, out);
    }
}

// The codes of every record of the layout, block 0's points included.
std::vector<std::string> codigosDoLayout(const Layout &l) {
    std::vector<std::string> out;
    auto visita = [&out](const Passo &p) {
        if (const auto *r = std::get_if<Registro>(&p))
            codigos({*r}, out);
    };
    for (const Bloco &b : l.blocos) {
        for (const auto *passos : {&b.antes, &b.corpo})
            for (const Passo &p : *passos)
                visita(p);
        for (const PassoEncaixado &p : b.noBloco0)
            visita(p.passo);
    }
    return out;
}

std::string nomeDoPasso(const Passo &p) {
    if (const auto *pp = std::get_if<PrePasso>(&p))
        return pp->nome;
    if (const auto *a = std::get_if<Acao>(&p))
        return a->nome;
    return {};
}

// D197's check lists the documents with a book note whose item and category lack the code
// (key 16), as C197's.
void DiferencialD197(Layout &l) {
    const char *&validacao = l.consultas.at("Q_ValidaRegistroD197");
    validacao = ComNotaDoLivro(validacao);
}

std::vector<Vinculo> periodoEmpresa() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

// The position of a record among a block's steps.
std::vector<Passo>::iterator passo(std::vector<Passo> &passos, const std::string &codigo) {
    auto it = std::find_if(passos.begin(), passos.end(), [&](const Passo &p) {
        const auto *r = std::get_if<Registro>(&p);
        return r && r->codigo == codigo;
    });
    if (it == passos.end())
        throw std::logic_error("EFD 010: no step " + codigo);
    return it;
}

// 0210 lists the technical sheet of an item of type 03 or 04 when block K is written in its
// simplified form.
bool ComponentesDoItem(Execucao &e) {
    db::Query &r0000 = e.registro0000();
    if (r0000.fieldByName("GERA_BLOCO_K").asInteger() != 1 ||
        r0000.fieldByName("BLOCO_K_COMPLETO").asInteger() != 0)
        return false;
    const std::string tipo = e.pai()->fieldByName("TIPO_ITEM").asString();
    return tipo == "03" || tipo == "04";
}

// Block 0's 0210: under each 0200 line, and the pass before 0190 that puts the components'
// materials and units under keys 6 and 11, so that 0200 and 0190 declare them.
void Declara0210(Layout &l) {
    Registro *r0200 = &RegistroDe(l, "0200");
    Registro r0210;
    r0210.codigo = "0210";
    r0210.sql = kSqlRegistro0210_010;
    r0210.campos = 4;
    r0210.vinculos = {doPai("codigo_produto", "COD_ITEM", db::DataType::Text)};
    r0210.condicao = ComponentesDoItem;
    r0210.rotulo = "GERA_BLOCO_K 1, BLOCO_K_COMPLETO 0, TIPO_ITEM 03 or 04";
    r0200->filhos = {r0210};

    PrePasso componentes;
    componentes.nome = "0210_0190";
    componentes.sql = kSqlRegistro0210_010;
    componentes.vinculos = r0210.vinculos;
    componentes.condicao = ComponentesDoItem;
    componentes.rotulo = r0210.rotulo + "; materials under key 6, units under 11";
    componentes.regras = {[](db::Query &q, Execucao &) {
                              const db::Field &m = q.fieldByName("CODIGO_MATERIAL");
                              IncluirClausulaIN(6, m.asString(), m.asFloat());
                          },
                          NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true)};
    componentes.fecha = true;
    PrePasso itens;
    itens.nome = "0200_0210";
    itens.sql = r0200->sql;
    itens.vinculos = r0200->vinculos;
    itens.antesDeAbrir = r0200->antesDeAbrir;
    itens.filhos = {componentes};
    itens.fecha = true;

    std::vector<Passo> &corpo = BlocoDe(l, "0001").corpo;
    corpo.insert(passo(corpo, "0190"), itens);
}

// Block 1: 1600 in the place of 1601, its operators under key 13 at block 0's card point, and
// 1010's card indicator from it.
void Declara1600(Layout &l) {
    Bloco &b = BlocoDe(l, "1001");
    Registro r1600;
    r1600.codigo = "1600";
    r1600.sql = kSqlRegistro1600_010;
    r1600.campos = 4;
    r1600.vinculos = periodoEmpresa();
    *passo(b.corpo, "1601") = r1600;
    std::replace(b.abertura.principais.begin(), b.abertura.principais.end(), std::string("1601"),
                 std::string("1600"));

    PrePasso operadoras;
    operadoras.nome = "1600_0150";
    operadoras.sql = kSqlRegistro1600_010;
    operadoras.vinculos = periodoEmpresa();
    operadoras.regras = {RegraParticipante("COD_PART")};
    operadoras.fecha = true;
    b.noBloco0.push_back({Encaixe::Registro1601, operadoras});

    Registro *r1010 = &RegistroDe(l, "1010");
    r1010->rotulo = "indicators from the queries of 1100, 1400, 1600, 1700";
    r1010->antesDeAbrir = [](db::Query &q, Execucao &e) {
        q.paramByName("IND_EXP").setAsString(IndicadorRegistro1010(e, "1100"));
        q.paramByName("IND_VA").setAsString(IndicadorRegistro1010(e, "1400"));
        q.paramByName("IND_CART").setAsString(IndicadorRegistro1010(e, "1600"));
        q.paramByName("IND_FORM").setAsString(IndicadorRegistro1010(e, "1700"));
    };
}

// C100's freight mode as the newer declaration writes it (the document's own, "9" for a
// consumer's NFC-e), and as 2.0.18 translates it: the issuer's freight ("0") is "1", the
// recipient's ("1") is "2", a third party's ("2") is "0".
const std::string kFreteC100 =
    "CASE WHEN N.TIPO_DOCUMENTO = 1 AND N.MODELO = '65' THEN '9' ELSE TO_CHAR(NVL(N.MODALIDADE_FRETE, 9)) END";

const Troca kExportacao1100_010[] = {
    {"CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER CI WHERE CI.ID_INVOICE = INV.ID_INVOICE "
     "AND CI.EXPORTACAO_INDIRETA = 1) THEN 1 ELSE 0 END NAT_EXP, ",
     "'0' NAT_EXP, "},
    {"CASE WHEN INV.TIPO_DECLARACAO_EXP = 0 THEN SUBSTR(KORVA.SO_NUMERO(INV.NUMERO_RE), 1, 12) "
     "END NRO_RE, ",
     "SUBSTR(KORVA.SO_NUMERO(INV.NUMERO_RE), 1, 12) NRO_RE, "},
    {"CASE WHEN INV.TIPO_DECLARACAO_EXP = 0 THEN TO_CHAR(INV.DATA_BL, 'DDMMYYYY') END DT_RE, ",
     "TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_RE, "},
};

// 0200's unit: the document's, else the material's; its genre the NCM's first two digits.
const Troca kItem0200_010[] = {
    {"NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)", "NVL(S.UNIDADE_DOC, M.UNIDADE_MEDIDA)"},
    {"NVL(M.CODIGO_GENERO, SUBSTR(DECODE(S.NCM, '99999999', NULL, S.NCM), 1, 2))",
     "SUBSTR(DECODE(S.NCM, '99999999', NULL, S.NCM), 1, 2)"},
};

// C141 of a payable title: its own due date, the advance not moved to the document's date.
const char *const kVencimentoC141 =
    "SELECT CASE WHEN NVL(T.ADIANTAMENTO, 0) = 1 AND T.DATA_VENCIMENTO <= :data_doc\n"
    "                    THEN TRUNC(:data_doc) ELSE T.DATA_VENCIMENTO END VENCIMENTO,";

// K250 of what came back from processing and K255 of the remittances times the yield, in the
// records and in block K's pre-pass (block 0 declares their items).
void DeclaraK250(Layout &l) {
    const std::vector<Vinculo> consumo = {daExecucao("data_inicial", db::DataType::Date),
                                          daExecucao("data_final", db::DataType::Date),
                                          daExecucao("codigo_empresa", db::DataType::Float),
                                          doPai("quantidade", "QUANTIDADE", db::DataType::Float),
                                          doPai("codigo_produto", "COD_ITEM", db::DataType::Text)};
    Registro *k250 = &RegistroDe(l, "K250");
    k250->sql = kSqlRegistroK250_010;
    k250->filhos.at(0).sql = kSqlRegistroK255_010;
    k250->filhos.at(0).vinculos = consumo;
    PrePasso *p250 = EncontraPrePasso(l, "K250");
    p250->sql = kSqlRegistroK250_010;
    p250->filhos.at(0).sql = kSqlRegistroK255_010;
    p250->filhos.at(0).vinculos = consumo;
}

// C800 of 2.0.18: the date blank for situations 02 to 05, the amounts for 08 too, no buyer's
// CNPJ or CPF and the ST's PIS and COFINS 0.
const char *const kC800Cancelado = "CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE ";
const Troca kCamposC800_010[] = {
    {"CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE TO_CHAR(N.DATA_EMISSAO", kC800Data010},
    {"REPLACE(REPLACE(REPLACE(N.CPF_CNPJ, '.', ''), '-', ''), '/', '') CNPJ_CPF", "' ' CNPJ_CPF"},
    {"CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE '0,00' END VL_PIS_ST", "'0' VL_PIS_ST"},
    {"CASE WHEN N.COD_SIT = '02' THEN ' ' ELSE '0,00' END VL_COFINS_ST", "'0' VL_COFINS_ST"},
};

// C170 of 2.0.18: its amounts truncated (the ICMS rate rounded, as C190's key has it), the
// incoming items' PIS and COFINS rounded, the ST tax 0 without an ST base, the movement "1" and
// no account.
std::string TruncaDaMascara(const std::string &coluna) {
    return "REPLACE(TO_CHAR(TRUNC(NVL(" + coluna + ", 0), 2), 'FM9999999999999990.00'), '.', ',')";
}
std::string ArredondaDaMascara(const std::string &coluna) {
    return "REPLACE(TO_CHAR(ROUND(NVL(" + coluna + ", 0), 2), 'FM9999999999999990.00'), '.', ',')";
}
const char *const kSaidasC170 = "  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n";
std::string CamposC170_010(const char *sql) {
    std::string s = sql;
    auto trocaEm = [&s](std::string::size_type desde, const std::string &de,
                        const std::string &para) {
        bool achou = false;
        for (auto p = s.find(de, desde); p != std::string::npos; p = s.find(de, p + para.size())) {
            s.replace(p, de.size(), para);
            achou = true;
        }
        if (!achou)
            throw std::logic_error("EFD 010: C170 has no " + de);
    };
    for (const char *coluna :
         {"N.VALOR_DESCONTO", "N.BASE_CALCULO_ICMS", "N.VALOR_ICMS", "N.BASE_CALCULO_ICMS_ST",
          "N.ALIQUOTA_ICMS_ST", "N.BASE_CALCULO_IPI", "N.ALIQUOTA_IPI", "N.VLR_IPI_ITEM",
          "N.BASE_CALCULO_PIS", "N.BASE_CALCULO_COFINS"})
        trocaEm(0, ArredondaDaMascara(coluna) + " ", TruncaDaMascara(coluna) + " ");
    trocaEm(0, ArredondaDaMascara("N.VALOR_ICMS_ST"),
            TruncaDaMascara("CASE WHEN NVL(N.BASE_CALCULO_ICMS_ST, 0) = 0 THEN 0 ELSE "
                            "N.VALOR_ICMS_ST END"));
    for (const char *coluna : {"N.ALIQUOTA_PIS", "N.ALIQUOTA_COFINS"})
        trocaEm(0,
                std::string("REPLACE(TO_CHAR(ROUND(NVL(") + coluna +
                    ", 0), 4), 'FM9999990.0000'), '.', ',')",
                std::string("REPLACE(TO_CHAR(TRUNC(NVL(") + coluna +
                    ", 0), 4), 'FM9999999999999990.0000'), '.', ',')");
    // The outgoing arm follows the incoming one in both queries.
    const auto saidas = s.find(kSaidasC170);
    if (saidas == std::string::npos)
        throw std::logic_error("EFD 010: C170 has no outgoing arm");
    const auto arm = s.rfind("SELECT N.ID_ITEM_NOTA,", saidas);
    for (const char *coluna : {"N.VALOR_PIS", "N.VALOR_COFINS"})
        trocaEm(arm, ArredondaDaMascara(coluna), TruncaDaMascara(coluna));
    trocaEm(0, "       '0' IND_MOV,\n", "       '1' IND_MOV,\n");
    trocaEm(0, "       X.COD_CTA,\n", "       ' ' COD_CTA,\n");
    return s;
}

void FontesC170_010(Layout &l) {
    Registro *c170 = &RegistroDe(l, "C170");
    for (const char **sql : {&c170->sql, &c170->sqlIntercalada})
        if (*sql)
            *sql = GuardaSql(CamposC170_010(*sql));
}

const char *const kFimK220 = ") X\n WHERE X.TIPO_ORI IN";
const char *const kEstoqueK220_010 = R"(
        UNION ALL
        SELECT R.DATA, 'M' || TO_CHAR(R.ORIGEM), 'M' || TO_CHAR(R.DESTINO), SUM(R.QTD),
               'M', 'M', R.ORIGEM, R.DESTINO, MO.TIPO_ITEM, MD.TIPO_ITEM
          FROM (SELECT TRUNC(E.DATA_MOVIMENTO) DATA,
                       MAX(CASE WHEN E.TIPO_MOVIMENTO = 'S' THEN E.CODIGO_MATERIAL END) ORIGEM,
                       MAX(CASE WHEN E.TIPO_MOVIMENTO = 'E' THEN E.CODIGO_MATERIAL END) DESTINO,
                       SUM(CASE WHEN E.TIPO_MOVIMENTO = 'E' THEN E.QUANTIDADE ELSE 0 END) QTD
                  FROM KORVA_MAT.CONTA_CORRENTE_ESTOQUE E
                 WHERE E.ID_AJUSTE_ESTOQUE IS NOT NULL AND E.ID_PRECO_LOTE_ABATE IS NOT NULL
                   AND )" EFD_GRUPO_CNPJ("E.CODIGO_EMPRESA") R"(
                   AND E.DATA_MOVIMENTO >= :data_inicial AND E.DATA_MOVIMENTO < :data_final + 1
                 GROUP BY E.ID_PRECO_LOTE_ABATE, TRUNC(E.DATA_MOVIMENTO)) R
          JOIN KORVA_MAT.MATERIAL MO ON MO.CODIGO_MATERIAL = R.ORIGEM
          JOIN KORVA_MAT.MATERIAL MD ON MD.CODIGO_MATERIAL = R.DESTINO
         GROUP BY R.DATA, R.ORIGEM, R.DESTINO, MO.TIPO_ITEM, MD.TIPO_ITEM)";
// Shipped order items filled from batches of another product: the batches' product turned into
// the one the item's stock entry names, their weight summed per day.
const char *const kExpedicaoK220_010 = R"(
        UNION ALL
        SELECT R.DATA, TO_CHAR(R.ORIGEM), TO_CHAR(R.DESTINO), SUM(R.PESO),
               'P', 'P', R.ORIGEM, R.DESTINO, NVL(MO.TIPO_ITEM, '04'), NVL(MD.TIPO_ITEM, '04')
          FROM (SELECT TRUNC(CP.DATA_ESTOQUE) DATA, PL.CODIGO_PRODUTO ORIGEM,
                       CP.CODIGO_PRODUTO DESTINO, PL.PESO
                  FROM KORVA_VEN.ITEM_PEDIDO IP
                  JOIN KORVA_VEN.CONTA_CORRENTE_PRODUTO CP ON CP.ID_ITEM_PEDIDO = IP.ID_ITEM_PEDIDO
                  JOIN KORVA_VEN.ITEM_PEDIDO_LOTE PL ON PL.ID_ITEM_PEDIDO = IP.ID_ITEM_PEDIDO
                 WHERE CP.TIPO_MOVIMENTO = 'E'
                   AND )" EFD_GRUPO_CNPJ("CP.CODIGO_EMPRESA") R"(
                   AND CP.DATA_ESTOQUE >= :data_inicial AND CP.DATA_ESTOQUE < :data_final + 1) R
          JOIN KORVA_VEN.PRODUTO PO ON PO.CODIGO_PRODUTO = R.ORIGEM
          LEFT JOIN KORVA_MAT.MATERIAL MO ON MO.CODIGO_MATERIAL = PO.CODIGO_MATERIAL
          JOIN KORVA_VEN.PRODUTO PD ON PD.CODIGO_PRODUTO = R.DESTINO
          LEFT JOIN KORVA_MAT.MATERIAL MD ON MD.CODIGO_MATERIAL = PD.CODIGO_MATERIAL
         GROUP BY R.DATA, R.ORIGEM, R.DESTINO, MO.TIPO_ITEM, MD.TIPO_ITEM)";

// The CIAP of 2.0.18: every installment of the period of an asset not written off before it,
// "BA" at an asset's last installment, "OT" for any asset written off in the period; G110's
// appropriated ICMS from those installments, not truncated (2.0.19 keeps it).
const char *const kCiapCreditado =
    "((P.ATIVO = 1 AND (P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial)) OR "
    "(P.DATA_BAIXA IS NOT NULL AND P.ATIVO = 0))";
const char *const kBaixaG125 = "WHERE P.DATA_BAIXA IS NOT NULL\n         GROUP BY";

void Ciap010(Layout &l) {
    EditaSqlRegistro(l, "G125", kCiapCreditado, kCiapNaoBaixado010);
    EditaSqlRegistro(l, "G125", kBaixaG125, kUltimaParcelaG125);
    EditaSqlRegistro(l, "G125", kOutrosG125, kOutrosG125_010);
    const char *&g110 = l.consultas.at("Q_RegistroG110");
    g110 = EditaSql(EditaSql(g110, kCiapCreditado, kCiapNaoBaixado010),
                    "THEN TRUNC(NVL(P.VALOR, 0), 2) ELSE 0 END", "THEN NVL(P.VALOR, 0) ELSE 0 END");
}

const char *const kSubstituidoK235 = "QTD, X.COD_INS_SUBST,\n";

void Substituidos010(Layout &l) {
    EditaSqlRegistro(l, "K235", kSubstituidoK235, kSubstituidoK235_010);
    EncontraPrePasso(l, "K235")->regras.push_back(ChaveSubstituido);
}

// C100 and D100 of every situation: the denied documents beside the others and, after the
// documents, the voided NF-e, NFC-e and CT-e numbers of the CNPJ group.
void SituacoesC100D100_010(Layout &l) {
    const std::string naoInutilizadas = "   AND N.COD_SIT NOT IN ('04', '05')\n";
    Registro &c100 = RegistroDe(l, "C100");
    TrocaSql(l, c100.sql,
             EditaSql(EditaTodasSql(c100.sql, naoInutilizadas, ""), ")\n ORDER BY ID_NOTA_FISCAL",
                      " UNION ALL\n" EFD_C100_INUTILIZADOS
                      ")\n ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), "
                      "ID_NOTA_FISCAL, COD_MOD, SER, TO_NUMBER(NUM_DOC)"));
    Registro &d100 = RegistroDe(l, "D100");
    TrocaSql(l, d100.sql,
             EditaSql(EditaTodasSql(d100.sql, naoInutilizadas, ""),
                      ")\n ORDER BY DOCUMENTO, ID_NOTA_FISCAL",
                      "\nUNION ALL\n" EFD_D100_INUTILIZADOS
                      ")\n ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), DOCUMENTO, ID_NOTA_FISCAL"));
}

// The sources 2.0.18 reads differently from the newer declaration: 0200's unit and genre,
// 0460 of every outgoing document, C100's freight, C101 and D101 of outgoing documents alone,
// C113 of returns alone, C141 without the advances, 1100 without the export declaration.
void Fontes010(Layout &l) {
    for (const Troca &t : kItem0200_010)
        EditaSqlRegistro(l, "0200", t.de, t.para);
    RegistroDe(l, "0460").sql = kSqlRegistro0460_010;
    Registro *c113 = &RegistroDe(l, "C113");
    c113->sql = EditaSql(SemTrechoEntre(c113->sql, kDevolucaoC113, ")\n ORDER BY COD_MOD"),
                         kDevolucaoC113, ModelosForaC113("'65'"));
    Registro *c141 = &RegistroDe(l, "C141");
    EditaSqlRegistro(l, "C141", kVencimentoC141, "SELECT T.DATA_VENCIMENTO VENCIMENTO,");
    std::erase_if(c141->vinculos, [](const Vinculo &v) { return v.parametro == "data_doc"; });
    DeclaraK250(l);
    for (const Troca &t : kCamposC800_010)
        EditaSqlRegistro(l, "C800", t.de, t.para);
    EditaSqlRegistro(l, "C800", kC800Cancelado, kC800Valor010);
    EditaSqlRegistro(l, "C100", kFreteC100, kFreteC100_010);
    Registro *c101 = &RegistroDe(l, "C101");
    c101->sql = kSqlRegistroC101_010;
    c101->sqlIntercalada = kSqlRegistroC101DoMes_010;
    RegistroDe(l, "D101").sql = kSqlRegistroD101_010;
    FontesC170_010(l);
    TrocaEmTodas(l, kItensC197, ")\n");
    const char *k220 = RegistroDe(l, "K220").sql;
    TrocaSql(l, k220,
             EditaSql(SemTrechoEntre(k220, kNotasK220, kFimK220),
                      std::string(kNotasK220) + kFimK220,
                      std::string(kNotasK220) + kEstoqueK220_010 + kExpedicaoK220_010 + kFimK220));
    EditaSqlRegistro(l, "K230", kProducaoPropria, kProducao010);
    EditaSqlRegistro(l, "K230", "X.ORDEM_CUSTO || '-' ||", "NVL(X.ORDEM_CUSTO, 1) || '-' ||");
    Ciap010(l);
    Substituidos010(l);
    for (const Troca &t : kDeclaracao1100)
        EditaSqlRegistro(l, "1100", t.de, t.para);
    for (const Troca &t : kExportacao1100_010)
        EditaSqlRegistro(l, "1100", t.de, t.para);
}

} // namespace

const char *const kUnidadeMaterial0190 = "UNION SELECT I.UNID_MAT FROM ITENS I\n";

const std::string kFreteTraduzido =
    "DECODE(NVL(N.MODALIDADE_FRETE, 9), 0, '1', 1, '2', 2, '0', TO_CHAR(NVL(N.MODALIDADE_FRETE, 9)))";

const std::string kFreteC100_010 =
    "CASE WHEN N.TIPO_DOCUMENTO = 1 AND N.MODELO = '65' THEN '9' ELSE " + kFreteTraduzido + " END";

const Troca kDeclaracao1100[] = {
    {"INV.TIPO_DECLARACAO_EXP IND_DOC, ", "'0' IND_DOC, "},
    {"INV.NUMERO_DECLARACAO_EXP NRO_DE, ", "TO_CHAR(INV.ID_ORDEM_VENDA) NRO_DE, "},
    {"TO_CHAR(INV.DATA_DECLARACAO_EXP, 'DDMMYYYY') DT_DE, ",
     "TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_DE, "},
};

const std::string kDevolucaoC113 = " WHERE D.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n";

std::string ModelosForaC113(const std::string &modelos) {
    return kDevolucaoC113 + "   AND (R.TIPO_DOCUMENTO = 0 OR NVL(R.MODELO, '55') NOT IN (" +
           modelos + "))\n";
}

const char *const kC800Data010 =
    "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') THEN ' ' ELSE TO_CHAR(N.DATA_EMISSAO";

const char *const kC800Valor010 =
    "CASE WHEN N.COD_SIT IN ('02', '03', '04', '05', '08') THEN ' ' ELSE ";

const char *const kProducaoPropria =
    "X.ESPECIE = 'PRD' AND NVL(X.OPERACAO, ' ') <> 'C' AND X.CONJUNTA = 0 AND X.TIPO_PROCESSO <> 'B'";

const char *const kProducao010 = "X.ESPECIE = 'PRD' AND X.CONJUNTA = 0";

const char *const kNotasK220 = "N.DATA_SAIDA_ENTRADA < :data_final + 1";

// The branch of the newer declaration's K220 that ends with `fim`, from the end of the one
// before it (`desde`).
std::string RamoK220(const std::string &desde, const std::string &fim) {
    const std::string s = RegistroDe(Layout312(), "K220").sql;
    const auto inicio = s.find(desde);
    const auto ate = s.find(fim, inicio);
    if (inicio == std::string::npos || ate == std::string::npos)
        throw std::logic_error("EFD: the newer K220 has no branch up to " + fim);
    return s.substr(inicio + desde.size(), ate + fim.size() - inicio - desde.size());
}

const char *const kCiapNaoBaixado010 =
    "(P.DATA_BAIXA IS NULL OR TRUNC(P.DATA_BAIXA) >= :data_inicial)";

const char *const kUltimaParcelaG125 = "WHERE P.NUMERO_PARCELA >= 48\n         GROUP BY";

const char *const kOutrosG125 = "WHERE P.ATIVO = 1 AND TRUNC(P.DATA_BAIXA) BETWEEN";

const char *const kOutrosG125_010 = "WHERE TRUNC(P.DATA_BAIXA) BETWEEN";

const char *const kItensC197 = EFD_ITENS_C197_DIFAL ")))\n";

const char *const kSubstituidoK235_010 =
    "QTD,\n       " EFD_K_SUBSTITUIDO_010_CODIGO " COD_INS_SUBST,\n";

void ChaveSubstituido(db::Query &q, Execucao &) {
    const std::string codigo = common::AllTrim(q.fieldByName("COD_INS_SUBST").asString());
    if (codigo.empty())
        return;
    if (codigo[0] == 'M')
        IncluirClausulaIN(6, codigo.substr(1),
                          db::numbers::readPointPrefix(codigo.substr(1)).value());
    else
        IncluirClausulaIN(10, db::Value(codigo), db::Value());
}

// Layout 2.0.18 (code "010"), without block B, as its records and field counts select them from the
// newer declaration, with its own 0210, E310, E316 and 1600. E310 sums the DIFAL and FCP rows of
// a state into one line, and E311 and E316 take the state's items and amounts: a state with both
// rows is declared once.
Layout Layout218() {
    Layout l = Layout218SemInutilizados();
    SituacoesC100D100_010(l);
    // 0200 names the document's unit: the material's, with no 0220 to convert it, is named by
    // no record.
    EditaSqlRegistro(l, "0190", kUnidadeMaterial0190, "");
    // E110 sums the extra-assessment debits by their codes, as E111 lists them; DEB_ESP takes
    // the special debits alone, not the others a second time by the company's switch.
    AjustesComExtraApuracao(l);
    return l;
}

Layout Layout218SemInutilizados() {
    Layout l = Layout312();
    l.codigo = "010";
    std::erase_if(l.blocos, [](const Bloco &b) { return b.abertura.codigo == "B001"; });

    for (Bloco &b : l.blocos)
        std::erase_if(b.noBloco0, [](const PassoEncaixado &p) {
            return kPassosRemovidos010.count(nomeDoPasso(p.passo)) > 0;
        });
    std::erase_if(EncontraPrePasso(l, "1105_0150")->filhos,
                  [](const PrePasso &p) { return kPassosRemovidos010.count(p.nome) > 0; });
    Declara1600(l);
    // A child goes with its parent.
    for (const std::string &codigo : codigosDoLayout(l))
        if (!kCampos010.count(codigo) && EncontraRegistro(l, codigo))
            RemoveRegistro(l, codigo);
    Declara0210(l);

    // E300 for the DIFAL states alone (the company's when there is none), not the states of
    // the substitute registrations.
    EditaSqlRegistro(l, "E300",
                     "\n        UNION\n        SELECT T.UF_DEST FROM "
                     "KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T WHERE T.UF_DEST IS NOT NULL) X",
                     ") X");
    RegistroDe(l, "E310").sql = kSqlRegistroE310_010;
    RegistroDe(l, "E316").sql = kSqlRegistroE316_010;
    Fontes010(l);
    // C197 of the rate differential and the presumed credits, D197 of the differential and the
    // FUNDERSUL (from March 2019), with their checks (key 16; the ECF series of C400 is key
    // 12): the assessment books them as the documents' adjustments, which E110 adds up.
    DiferencialC197(l);
    DiferencialD197(l);

    for (const auto &[codigo, campos] : kCampos010) {
        Registro *r = &RegistroDe(l, codigo);
        r->campos = campos;
    }
    return l;
}

} // namespace efd
