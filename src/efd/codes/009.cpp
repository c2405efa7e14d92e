// Code 009 (2.0.14), declared over 010. What it changes:
// - 0000: the 1400, block K and C197 settings only.
// - 0015 and Q_inscricao_estadual_0015: the substitutes' registrations without dots.
// - 0305: a blank function without location; 0500: a blank DT_ALT without a date.
// - 0190: without the materials' units (0200 names the document's). 0210: for the sheets and
//   sub-sheets whenever block K is written.
// - C100: a document without model is an NFC-e; C160's volumes as stored, no carrier for a
//   carrier company; C500 without the connection type and voltage group.
// - C101, C800 to C890, D101, E300 to E316, 1600: none.
// - Block K (K001 to K990): only when the assessment asks for it, from the database's
//   production orders (K230, K235 of 009's own queries).
// - 1400: without the producers of type "A".
// - D100: without situations 04 and 05, no voided CT-e numbers.
// - E110, E116: the extra-assessment debits by the company's DIFAL setting.
// - 1010: no 1600 indicator. The "completo" test: none.
#include "efd/codes/009.h"

#include "efd/codes/010.h"
#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

#include "common/rotinas_banco.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// The registration of a substitute of 0015 as each code writes it.
const char *const kInscricao0015_010 =
    "REPLACE(REPLACE(REPLACE(X.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '') ID_ST";

bool GeraBlocoK(Execucao &e) {
    return e.registro0000().fieldByName("GERA_BLOCO_K").asInteger() == 1;
}

// Block K writes more than K001 and K990 only when the stock (K200, walked by the pre-pass
// before) has a row.
bool ComEstoque(Execucao &e) {
    return e.temConsulta("K200") && !e.consulta("K200").isEmpty();
}

// 0210 lists the technical sheet of an item of type 03 or 04 whenever block K is written.
bool ComponentesDoItem(Execucao &e) {
    if (!GeraBlocoK(e))
        return false;
    const std::string tipo = e.pai()->fieldByName("TIPO_ITEM").asString();
    return tipo == "03" || tipo == "04";
}

// 0000 of 2.0.14 hands the later steps the 1400, block K and C197 settings only.
void Frame(Layout &l) {
    Registro *r0000 = &RegistroDe(l, "0000");
    const std::string s = r0000->sql;
    const std::string inicio = ",\n       NVL(API.TIPO_DOC_BLOCO_K, 0) TIPO_DOC_BLOCO_K";
    const auto a = s.find(inicio);
    const auto b = s.find("\n  FROM KORVA_FIS.APURACAO_ICMS API", a);
    if (a == std::string::npos || b == std::string::npos)
        throw std::logic_error("EFD 009: 0000 has no block K settings");
    EditaSqlRegistro(l, "0000", s.substr(a, b - a),
                     ",\n       NVL(API.GERA_REGISTRO_C197, 0) GERA_REGISTRO_C197");
    l.testes.erase("completo");

    // The records 2.0.14 does not have: their children and their block-0 steps go with them.
    for (const char *codigo : {"C101", "C800", "C860", "D101", "E300", "1600"})
        if (!RemoveRegistro(l, codigo))
            throw std::logic_error(std::string("EFD 009: no record ") + codigo);
    // Block 0 lists no card operator of 1600 of its own; C160's carriers it lists.
    RemovePassoDoBloco0(l, "1600_0150");
    // A carrier company names no carrier of its own sales.
    EditaRegistro(l, "C160", "CASE WHEN T.ID_ENTIDADE IS NULL\n",
                  "CASE WHEN T.ID_ENTIDADE IS NULL\n"
                  "              OR (EMP.RAMO_ATIVIDADE = 'TRAN' AND TRIM(EMP.CGC) IS NOT NULL)\n");
    RegistroDe(l, "1010").rotulo = "indicators from the queries of 1100, 1400, 1700";
}

// Block 0: the technical sheet and its sub-sheets whenever block K is written. The components'
// materials stay under key 6 and their units under 11, the pass 2.0.18 makes before 0190: 0210
// names each as "M" and the material, and 0200 must declare it.
void Bloco0(Layout &l) {
    // The substitute registrations without their dots alone.
    const char *&p0015 = l.consultas.at("Q_inscricao_estadual_0015");
    p0015 = EditaTodasSql(p0015, kInscricao0015_010, kInscricao0015_009);

    // 0200 names the document's unit, as 010's: the material's is named by no record.
    EditaSqlRegistro(l, "0190", kUnidadeMaterial0190, "");

    TrocaSql(l, kSqlRegistro0210_010, kSqlRegistro0210_009);
    const std::string rotulo = "GERA_BLOCO_K 1, TIPO_ITEM 03 or 04";
    Registro *r0210 = &RegistroDe(l, "0210");
    r0210->condicao = ComponentesDoItem;
    r0210->rotulo = rotulo;
    PrePasso *componentes = EncontraPrePasso(l, "0210_0190");
    componentes->condicao = ComponentesDoItem;
    componentes->rotulo = rotulo + "; materials under key 6, units under 11";

    EditaSqlRegistro(l, "0305", "NVL(SUBSTR(B.LOCALIZACAO, 1, 255), '.') FUNC",
                     "NVL(SUBSTR(B.LOCALIZACAO, 1, 255), ' ') FUNC");
    EditaSqlRegistro(l, "0500", "TO_CHAR(NVL(CC.DATA_CADASTRO, SYSDATE), 'DDMMYYYY') DT_ALT",
                     "NVL(TO_CHAR(CC.DATA_CADASTRO, 'DDMMYYYY'), ' ') DT_ALT");
}

// Block C: a document without a model is a consumer's NFC-e (no participant, no amounts);
// C160's volumes as stored; C500 without the connection type and voltage group.
void BlocoC(Layout &l) {
    EditaSqlRegistro(l, "C100", " OR N.MODELO = '65' THEN ' '",
                     " OR NVL(N.MODELO, '65') = '65' THEN ' '");
    EditaRegistro(l, "C160", "TO_CHAR(ROUND(NVL(NS.QUANTIDADE_VOLUMES, 0))) QTD_VOL",
                  "TO_CHAR(NVL(NS.QUANTIDADE_VOLUMES, 0)) QTD_VOL");
    EditaSqlRegistro(
        l, "C500",
        "CASE WHEN N.COD_SIT IN ('02', '03') THEN ' ' ELSE NVL(TO_CHAR(MAX(N.TIPO_LIGACAO)), "
        "' ') END TP_LIGACAO",
        "' ' TP_LIGACAO");
    EditaSqlRegistro(
        l, "C500",
        "CASE WHEN N.COD_SIT IN ('02', '03') THEN ' ' ELSE NVL(MAX(N.GRUPO_TENSAO), ' ') "
        "END COD_GRUPO_TENSAO",
        "' ' COD_GRUPO_TENSAO");
}

// Block 1: 1400 leaves out the producers of type "A" only.
void Bloco1(Layout &l) {
    EditaSqlRegistro(l, "1400", "NVL(ENT.TIPO_PRODUTOR, ' ') NOT IN ('A', 'C')",
                     "NVL(ENT.TIPO_PRODUTOR, ' ') <> 'A'");
}

// The production tables of the period's orders, linked by the database before block K reads
// its orders (KORVA_FIS.BLOCO_K230).
void gera_filhos_blocoK(Execucao &e) {
    db::Query q;
    q.setSql(kSqlGravaTabelaPcp_009);
    q.paramByName("p_data_inicial").setAsDate(e.valor("data_inicial").toDateTime());
    q.paramByName("p_data_final").setAsDate(e.valor("data_final").toDateTime());
    q.paramByName("p_codigo_empresa").setAsFloat(e.valor("codigo_empresa").toFloat());
    q.paramByName("p_id_apuracao_icms").setAsFloat(e.valor("id_apuracao_icms").toFloat());
    q.execSql();
}

// The item rule, the unit and key 15 of a consumed item.
std::vector<RegraChave> regrasConsumo() {
    return {RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM"),
            NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true), NaChave(15, "COD_ITEM")};
}

// Block K, only when the assessment asks for it (else not even K001 and K990): K100, the stock
// (a zero balance kept), the reclassifications, the production orders of the database (offal,
// then deboning) with what each consumed, and production by outside parties.
void BlocoK(Layout &l) {
    Bloco &k = BlocoDe(l, "K001");
    k.condicao = GeraBlocoK;
    k.abertura.teste = {};
    EditaSqlRegistro(l, "K200", "HAVING SUM(S.QTD) > 0", "HAVING SUM(S.QTD) >= 0");

    const std::vector<Vinculo> periodo = {daExecucao("data_inicial", db::DataType::Date),
                                          daExecucao("data_final", db::DataType::Date),
                                          daExecucao("codigo_empresa", db::DataType::Float)};
    std::vector<Vinculo> ordem = periodo;
    for (Vinculo v : {doPai("numero_op", "COD_DOC_OP", db::DataType::Text),
                      doPai("codigo_produto", "CODIGO_PRODUTO", db::DataType::Float),
                      doPai("tipo_op", "TIPO_OP", db::DataType::Text)})
        ordem.push_back(v);

    Registro *k230 = &RegistroDe(l, "K230");
    k230->sql = kSqlRegistroK230_009;
    k230->vinculos = periodo;
    k230->antesDeAbrir = {};
    Registro &k235 = k230->filhos.at(0);
    k235.sql = kSqlRegistroK235_009;
    k235.vinculos = ordem;
    for (const char *codigo : {"K220", "K230", "K250"}) {
        Registro *r = &RegistroDe(l, codigo);
        r->condicao = {};
        r->rotulo.clear();
    }

    // The pre-pass: K200's keys, then the database links the orders, then the orders' keys.
    // Without stock the block writes K001 and K990 alone, so the orders' items are not put
    // into block 0 either: 0200 would declare items no record names.
    for (PassoEncaixado &p : k.noBloco0) {
        auto *pp = std::get_if<PrePasso>(&p.passo);
        if (!pp || pp->nome == "K200")
            continue;
        pp->condicao = ComEstoque;
        pp->rotulo = "K200 has a row";
        if (pp->nome == "K230") {
            pp->sql = kSqlRegistroK230_009;
            pp->vinculos = periodo;
            pp->antesDeAbrir = {};
            PrePasso &consumo = pp->filhos.at(0);
            consumo.sql = kSqlRegistroK235_009;
            consumo.vinculos = ordem;
            consumo.regras = regrasConsumo();
        }
    }
    k.noBloco0.insert(k.noBloco0.begin() + 1,
                      {Encaixe::BlocoK, Acao{"gera_filhos_blocoK", gera_filhos_blocoK}});
}

} // namespace

const char *const kInscricao0015_009 = "REPLACE(X.INSCRICAO_ESTADUAL, '.', '') ID_ST";

// Layout 2.0.14 (code "009"): 2.0.18 without the records it added (C101, C800 to C890, D101,
// E300 to E316, 1600), block K from the database's production orders when the assessment
// asks for it, and the record sources 2.0.14 reads differently.
Layout Layout214() {
    Layout l = Layout218SemInutilizados();
    l.codigo = "009";
    Frame(l);
    Bloco0(l);
    BlocoC(l);
    Bloco1(l);
    BlocoK(l);
    return l;
}

} // namespace efd
