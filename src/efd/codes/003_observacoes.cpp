// The observations of the first generation's 2010 and 2009 files: the consumer notes that the
// analytic lines of C320 and C390 name go under key 3 before 0460 lists them.
#include "efd/codes/003.h"
#include "efd/codes/003_partes.h"
#include "efd/engine/edicoes.h"

#include "efd/sql/004.h"
#include "efd/v004/layout.h"
#include "efd/v018/layout.h"

#include <stdexcept>
#include <string>
#include <tuple>

namespace efd {

namespace {

// clang-format off
// A note's text as 0460 writes it.
#define EFD1_TEM_TEXTO EFD1_TEXTO_NOTA " IS NOT NULL"

// The incoming notes of 0460 categories with a text, and the outgoing consumer notes under key
// 3 (not cancelled, with a CFOP-5 item) of 0460 categories that also feed C320 or C390.
#define EFD1_OBSERVACAO(notas, condicao)                                                           \
    "SELECT " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " COD_OBS, " EFD1_TEXTO_NOTA " TXT\n"          \
    notas                                                                                          \
    "   AND CAT.EFD_REGISTRO0460 = 1" condicao "\n"                                                \
    "   AND " EFD1_TEM_TEXTO "\n"
#define EFD1_OBSERVACAO_CONSUMIDOR(flag)                                                           \
    EFD1_OBSERVACAO(EFD1_SAIDAS, " AND CAT.EFD_REGISTRO" flag " = 1")                              \
    "   AND NVL(N.SITUACAO, 'N') <> 'C'\n"                                                         \
    "   AND N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3)\n"           \
    "   AND EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I\n"                                         \
    "                WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND " EFD1_CFOP5 ")\n"
const char *const kSqlRegistro0460 = R"(SELECT /*PRG# 8424*/ '0460' REG, O.COD_OBS, O.TXT
  FROM ()" EFD1_OBSERVACAO(EFD1_ENTRADAS, "") R"(        UNION ALL
        SELECT C.COD_OBS, C.TXT
          FROM ()" EFD1_OBSERVACAO_CONSUMIDOR("C320") R"(UNION
)" EFD1_OBSERVACAO_CONSUMIDOR("C390") R"() C) O
 ORDER BY O.COD_OBS)";

// The note a C320 line names: per line the highest of its notes with a text.
#define EFD1_NOTA_DA_LINHA "MAX(CASE WHEN " EFD1_TEM_TEXTO " THEN N.ID_NOTA_FISCAL END) ID_NOTA_FISCAL"
// clang-format on

const std::string kInicioC320 = "SELECT /*PRG# 8819*/ 'C320' REG,";
const std::string kFimSelecao = "\n  FROM KORVA_NFE.NOTA_FISCAL N\n";

// C320's lines as their notes: its query selecting per line the note it names.
const char *notasDeC320(const char *c320) {
    const std::string s = SemOrdem(c320);
    const auto fim = s.find(kFimSelecao);
    if (s.rfind(kInicioC320, 0) != 0 || fim == std::string::npos)
        throw std::logic_error("EFD 003: C320 is not the query of 2.0.3");
    return GuardaSql("SELECT /*PRG# 8424*/ 'C320' REG, " EFD1_NOTA_DA_LINHA + s.substr(fim));
}

// C390's lines as their note: the C350 note, once per line, when it has a text.
const char *notasDeC390(const char *c390) {
    return GuardaSql("SELECT /*PRG# 8424*/ 'C390' REG, N.ID_NOTA_FISCAL\n"
                     "  FROM (" +
                     SemOrdem(c390) +
                     ") X\n"
                     "  JOIN KORVA_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = :id_nota_fiscal\n"
                     " WHERE " EFD1_TEM_TEXTO);
}

PrePasso prePasso(std::string nome, const char *sql, std::vector<Vinculo> vinculos) {
    PrePasso p;
    p.nome = std::move(nome);
    p.sql = sql;
    p.vinculos = std::move(vinculos);
    p.fecha = true;
    return p;
}

} // namespace

void Observacoes003(Layout &l, bool comC350) {
    std::vector<Vinculo> resumo = Periodo004();
    for (const auto &[parametro, coluna, tipo] :
         {std::tuple{"doc_inicial", "NUM_DOC_INI", db::DataType::Float},
          std::tuple{"doc_final", "NUM_DOC_FIN", db::DataType::Float},
          std::tuple{"serie", "SER", db::DataType::Text},
          std::tuple{"dia", "DIA", db::DataType::Date}})
        resumo.push_back(doPai(parametro, coluna, tipo));
    PrePasso c320 = prePasso("C320", notasDeC320(RegistroDe(l, "C320").sql), resumo);
    c320.regras = {NaChave(3, "ID_NOTA_FISCAL", false, true)};
    PrePasso c300 = prePasso("C300", RegistroDe(l, "C300").sql, Periodo004());
    c300.filhos = {c320};

    Registro r0460 = Registro004(
        "0460", TrocaTodasSql(kSqlRegistro0460, EFD1_DATA_ENTRADA, EFD1_DATA_ENTRADA_CASE),
        {{"REG"}, {"COD_OBS"}, {"TXT"}}, Periodo004());
    // Inserted after 0450 last first: key 3 emptied, C300, C350, then 0460.
    InsereApos(l, "0450", r0460);
    if (comC350) {
        PrePasso c390 = prePasso("C390", notasDeC390(RegistroDe(l, "C390").sql),
                                 {doPai("id_nota_fiscal", "ID_NOTA_FISCAL", db::DataType::Float)});
        c390.regras = {NaChave(3, "ID_NOTA_FISCAL", false, true)};
        PrePasso c350 = prePasso("C350", RegistroDe(l, "C350").sql, Periodo004());
        c350.filhos = {c390};
        InsereApos(l, "0450", c350);
    }
    InsereApos(l, "0450", c300);
    InsereApos(l, "0450", Acao{"limpa a chave 3", [](Execucao &) { common::LimpaClausulaIN(3); }});
}

} // namespace efd
