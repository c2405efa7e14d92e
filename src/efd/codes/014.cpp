// Code 014 (3.0.3), declared over 015. What it changes:
// - 0150 and Q_Inscricao_0150: CNPJ for a legal person or 14 digits, CPF for a natural person
//   of fewer.
// - 0200: CEST "9999999" as it is; 0300: assets with installments alone.
// - C113: the NFC-e not grouped.
// - D100: the freight cities also of a cancelled document.
// - K230, K250: joint production as any other; no K290 to K302.
// - 1105, 1110: cancelled notes kept, no assessment read.
#include "efd/codes/014.h"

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

// Block 0 of 3.0.3: 0150's CNPJ for a legal person or 14 digits, its CPF for a natural person
// of fewer; 0200's CEST "9999999" as it is; 0300 of the assets with installments alone, not
// the principal assets they are aggregated to. C113's NFC-e not grouped.
void bloco0C_303(Layout &l) {
    const char *&candidatos = l.consultas.at("Q_Inscricao_0150");
    const std::string cnpj = "REPLACE(REPLACE(REPLACE(E.CPF_CNPJ, '.', ''), '-', ''), '/', '')";
    candidatos = EditaSql(candidatos,
                          "CASE WHEN NVL(E.TIPO_PESSOA, 'J') <> 'E' AND LENGTH(" + cnpj + ") = 14",
                          "CASE WHEN E.TIPO_PESSOA = 'J' OR LENGTH(" + cnpj + ") = 14");
    candidatos = EditaSql(candidatos,
                          "CASE WHEN NVL(E.TIPO_PESSOA, 'J') <> 'E' AND LENGTH(" + cnpj + ") < 14",
                          "CASE WHEN E.TIPO_PESSOA = 'F' AND LENGTH(" + cnpj + ") < 14");
    // The record's own query: the step of 0210 walks 3.0.6's items.
    Registro &r0200 = RegistroDe(l, "0200");
    r0200.sql = EditaSql(r0200.sql,
                         "NVL(DECODE(REPLACE(M.CODIGO_CEST, '.', ''), '9999999', ' ', "
                         "REPLACE(M.CODIGO_CEST, '.', '')), ' ')",
                         "NVL(REPLACE(M.CODIGO_CEST, '.', ''), ' ')");
    // C113's NFC-e of a manual outgoing note one line per link, two alike kept.
    EditaSqlRegistro(
        l, "C113",
        "UNION\nSELECT 'C113' REG, '1' IND_OPER, '0' IND_EMIT, ' ' COD_PART, '65' COD_MOD,",
        "UNION ALL\nSELECT 'C113' REG, '1' IND_OPER, '0' IND_EMIT, ' ' COD_PART, '65' COD_MOD,");
    const char *r0300 = RegistroDe(l, "0300").sql;
    TrocaSql(l, r0300,
             SemTrecho(r0300, "\n    OR (" EFD_GRUPO_CNPJ("B.CODIGO_EMPRESA"),
                       ")\n ORDER BY B.CODIGO_BEM"));
}

// X of EFD_D_VALIDA(X): the text between the cancelled test's ELSE and its END.
std::string semTesteDeCancelado(const std::string &validado) {
    static const std::string vazio = EFD_D_VALIDA("");
    const std::string::size_type corpo = vazio.size() - std::string(" END").size();
    return validado.substr(corpo, validado.size() - vazio.size());
}

// D100's freight cities also of a cancelled document.
void blocoD_303(Layout &l) {
    const char *d100 = RegistroDe(l, "D100").sql;
    const char *sql = d100;
    for (const char *cidade : {EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_ORIGEM_SAIDA)),
                               EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_DESTINO_SAIDA)),
                               EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_ORIGEM_ENTRADA)),
                               EFD_D_VALIDA(EFD_D100_FRETE(EFD_D100_DESTINO_ENTRADA))})
        sql = EditaSql(sql, cidade, semTesteDeCancelado(cidade));
    TrocaSql(l, d100, sql);
}

// 1105 and 1110 of 3.0.3 keep the cancelled, denied and voided notes, whatever the
// assessment's setting, and read no assessment: 1105 the CNPJ's notes of the invoice, 1110
// bound by the 1105 row's item and container alone.
void bloco1_303(Layout &l) {
    const std::string semApuracao = "JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = ",
                      situacao = "AND (N.COD_SIT NOT IN ('02', '03', '04', '05') OR "
                                 "A.CONSIDERA_NOTA_CANCELADA_1100 = 1) ";
    Registro &r1105 = RegistroDe(l, "1105");
    const char *sql = EditaSql(r1105.sql, "A.ID_APURACAO_ICMS, ", "");
    sql = EditaSql(sql, semApuracao + ":id_apuracao_icms ", "");
    sql = EditaSql(sql, EFD_GRUPO_CNPJ_APURACAO("N.CODIGO_EMPRESA"),
                   EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA"));
    sql = EditaSql(sql, situacao, "");
    const std::vector<Vinculo> invoice = {doPai("id_invoice", "ID_INVOICE", db::DataType::Float),
                                          daExecucao("codigo_empresa", db::DataType::Float)};
    Registro &r1110 = RegistroDe(l, "1110");
    const char *sql1110 = EditaSql(r1110.sql, semApuracao + ":ID_APURACAO_ICMS ", "");
    sql1110 = EditaSql(sql1110, situacao, "");
    const Gancho doItem = [](db::Query &q, Execucao &e) {
        db::Query &item = *e.pai();
        q.paramByName("CODIGO_PRODUTO").setAsString(item.fieldByName("COD_ITEM").asString());
        q.paramByName("ID_CONTAINER").setAsFloat(item.fieldByName("ID_CONTAINER").asFloat());
    };
    PrePasso &p1105 = *EncontraPrePasso(l, "1105_0150");
    PrePasso &p1110 = *EncontraPrePasso(l, "1110_0150");
    for (auto *r : {&r1105.vinculos, &p1105.vinculos})
        *r = invoice;
    r1110.antesDeAbrir = p1110.antesDeAbrir = doItem;
    TrocaSql(l, r1105.sql, sql);
    TrocaSql(l, r1110.sql, sql1110);
}

// Block K of 3.0.3 has no joint-production records: a joint production table is own
// production (K230) or production by a third party (K250) as any other.
void blocoK303(Layout &l) {
    for (const char *codigo : {"K290", "K300"})
        RemoveRegistro(l, codigo);
    const std::pair<const char *, const char *> conjuntas[] = {
        {"K230", " AND X.CONJUNTA = 0 AND X.TIPO_PROCESSO <> 'B'"},
        {"K250", " AND X.CONJUNTA = 0 AND X.ESPECIE = 'PRD'"}};
    for (const auto &[codigo, filtro] : conjuntas) {
        const char *sql = RegistroDe(l, codigo).sql;
        std::string semFiltro = filtro;
        semFiltro.erase(0, std::string(" AND X.CONJUNTA = 0").size());
        TrocaSql(l, sql, EditaSql(sql, filtro, semFiltro));
    }
}

} // namespace

// Layout 3.0.3 (code "014"): 3.0.6's declaration with the differences of 3.0.3.
Layout Layout303() {
    Layout l = Layout306();
    l.codigo = "014";
    bloco0C_303(l);
    blocoD_303(l);
    blocoK303(l);
    bloco1_303(l);
    return l;
}

} // namespace efd
