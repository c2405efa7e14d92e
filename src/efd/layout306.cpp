#include "efd/layout306.h"

#include "efd/sql_comum.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace efd {

namespace {

Registro &registro(Layout &l, const std::string &codigo) {
    Registro *r = EncontraRegistro(l, codigo);
    if (!r)
        throw std::logic_error("EFD " + l.codigo + ": no record " + codigo);
    return *r;
}

void edita(Layout &l, const std::string &codigo, const std::string &de, const std::string &para) {
    Registro &r = registro(l, codigo);
    r.sql = EditaSql(r.sql, de, para);
}

// COD_VER of record 0000, fixed in its query.
void versao(Layout &l, const std::string &anterior) {
    edita(l, "0000", "'" + anterior + "' COD_VER", "'" + l.codigo + "' COD_VER");
}

// Block 0: 0200's inventory unit the material's alone; 0210 under the items it describes, with
// its step after 0150; 0220 the registered conversions only, without a bar code.
void bloco0(Layout &l) {
    edita(l, "0200",
          "SUBSTR(KORVA.RETIRA_ESPACOS(NVL(M.UNIDADE_MEDIDA, S.UNIDADE_DOC)), 1, 6) UNID_INV",
          "SUBSTR(KORVA.RETIRA_ESPACOS(M.UNIDADE_MEDIDA), 1, 6) UNID_INV");
    InsereApos(l, "0205", Registro0210_306());
    InsereApos(l, "0150", EstruturaProduto_306(registro(l, "0200")));
    Registro &r0220 = registro(l, "0220");
    r0220.sql = EditaSql(r0220.sql, "LEFT JOIN KORVA_MAT.CONVERSAO_UNIDADE C",
                         "JOIN KORVA_MAT.CONVERSAO_UNIDADE C");
    r0220.campos = 3;
}

// Block 1: 1600 in place of 1601, in the block, its block-0 step and 1010's IND_CART.
void bloco1(Layout &l) {
    registro(l, "1601") = Registro1600_306();
    *EncontraPrePasso(l, "1601_0150") = Participantes1600_306();
    for (Bloco &b : l.blocos)
        for (std::string &p : b.abertura.principais)
            if (p == "1601")
                p = "1600";
    Registro &r1010 = registro(l, "1010");
    r1010.antesDeAbrir = Indicadores1010("1600");
    r1010.rotulo = "indicators from the queries of 1100, 1400, 1600, 1700";
}

// Block K of 3.0.3 has no joint-production records: a joint production table is own
// production (K230) or production by a third party (K250) as any other.
// E116 of 3.0.6: FEEF, FUNDERSUL and DIFAL with the fixed obligation code "090" and the fixed
// revenue codes "9800", "910" and "11410" (the book parameters' codes are 3.0.8's).
void blocoE(Layout &l) {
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
        edita(l, "E116", std::string("NVL(T.CODIGO_OBRIGACAO, '090'), ") + r.entre + r.parametro,
              std::string("'090', ") + r.entre + r.codigo);
}

void blocoK303(Layout &l) {
    for (const char *codigo : {"K290", "K300"})
        RemoveRegistro(l, codigo);
    const std::pair<const char *, const char *> conjuntas[] = {
        {"K230", " AND X.CONJUNTA = 0 AND X.TIPO_PROCESSO <> 'B'"},
        {"K250", " AND X.CONJUNTA = 0 AND X.ESPECIE = 'PRD'"}};
    for (const auto &[codigo, filtro] : conjuntas) {
        const char *sql = registro(l, codigo).sql;
        std::string semFiltro = filtro;
        semFiltro.erase(0, std::string(" AND X.CONJUNTA = 0").size());
        TrocaSql(l, sql, EditaSql(sql, filtro, semFiltro));
    }
}

} // namespace

// Layout 3.0.6 (code "015"): 3.0.8's declaration read for the company alone, with the
// differences of 3.0.6.
Layout Layout306() {
    Layout l = Layout308();
    EscopoEmpresa(l);
    l.codigo = "015";
    versao(l, "016");
    bloco0(l);
    blocoE(l);
    RemoveRegistro(l, "K260");
    bloco1(l);
    return l;
}

// Layout 3.0.3 (code "014"): 3.0.6's declaration with the differences of 3.0.3.
Layout Layout303() {
    Layout l = Layout306();
    l.codigo = "014";
    versao(l, "015");
    blocoK303(l);
    return l;
}

} // namespace efd
