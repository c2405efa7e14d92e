#include "efd/v018/layout.h"

#include "efd/v018/bloco_c.h"
#include "efd/v018/bloco_d.h"
#include "efd/v018/consultas.h"

namespace efd {

namespace {

// The openers of blocks whose main queries tell whether they have data.

// Block B (ISS of the Federal District) is never filled.
const char *const kSqlRegistroB001 = "SELECT /*PRG# 8819*/ 'B001' REG, '1' IND_DAD FROM DUAL";

Bloco bloco(std::string abertura, const char *sql, std::vector<std::string> principais,
            std::string fechamento) {
    Bloco b;
    b.abertura.codigo = std::move(abertura);
    b.abertura.sql = sql;
    b.abertura.principais = std::move(principais);
    b.fechamento.codigo = std::move(fechamento);
    return b;
}

} // namespace

Bloco BlocoB_316() {
    return bloco("B001", kSqlRegistroB001, {}, "B990");
}

std::vector<Bloco> BlocosCa1_316() {
    Bloco c = BlocoC_316();
    Bloco d = BlocoD_316();
    Bloco e = BlocoE_316();
    Bloco g = BlocoG_316();
    Bloco h = BlocoH_316();

    return {c, d, e, g, h, BlocoK_316(), Bloco1_316()};
}

Layout Layout316() {
    Layout l;
    l.codigo = "018";
    l.blocos = {Bloco0_316(), BlocoB_316()};
    l.testes = TestesBlocoG_316();
    l.testes["completo"] = TesteCompleto_316();
    l.consultas = {{"Q_Inscricao", kSqlInscricao},
                   {"Q_ValidaRegistroC400", kSqlValidaRegistroC400},
                   {"Q_ValidaRegistroC197", kSqlValidaRegistroC197},
                   {"Q_ValidaRegistroD197", kSqlValidaRegistroD197},
                   {"Q_inscricao_estadual_0015", kSqlInscricaoEstadual0015},
                   {"Q_Inscricao_0150", kSqlInscricao0150},
                   {"Q_Incluir_Inscricao_0150", kSqlIncluirInscricao0150},
                   {"Q_Inventario", kSqlInventario},
                   {"Q_RegistroG110", kSqlConsultaG110}};
    for (Bloco &b : BlocosCa1_316())
        l.blocos.push_back(std::move(b));
    return l;
}

} // namespace efd
