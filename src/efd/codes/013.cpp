// Code 013 (3.0.1), declared over 012. What it changes:
// - Block B (B001, B990): added, without data.
// - C113: the complemented note of a settlement; C170: VL_ABAT_NT; C191 (added) under C190;
//   C197: the FUNDERSUL.
// - E110, E116: the FUNDERSUL.
// - K220: the closed product transformations.
// - 1010 of 13 fields; 1600 through the card fares.
// - The saved inventory (Q_Inventario): one line per item and warehouse.
#include "efd/codes/011.h"
#include "efd/codes/012.h"
#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_c.h"
#include "efd/v018/layout.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// Block B between blocks 0 and C, always without data.
void blocoB(Layout &l) {
    for (auto b = l.blocos.begin(); b != l.blocos.end(); ++b)
        if (b->abertura.codigo == "0001") {
            l.blocos.insert(b + 1, BlocoB_316());
            return;
        }
    throw std::logic_error("EFD 013: no block 0");
}

// C113 of a complement note also names the note it complements in its settlement (3.1.2's
// settlement branch, of complements alone), after the returned documents.
void complementos(Layout &l, const Layout &novo) {
    const std::string s312 = RegistroDe(novo, "C113").sql;
    const std::string::size_type m = s312.find("  FROM KORVA_PEC.ACERTO_NOTA_FISCAL A\n");
    const std::string::size_type a = m == std::string::npos ? m : s312.rfind("UNION\n", m);
    const std::string::size_type b = a == std::string::npos ? a : s312.find("UNION\n", m);
    if (b == std::string::npos)
        throw std::logic_error("EFD 013: no settlement branch in C113");
    const std::string ramo = EditaSql(s312.substr(a, b - a).c_str(),
                                      "   AND A.TIPO IN ('J', 'C')\n", "   AND A.TIPO = 'C'\n");
    const std::string produtores = "UNION\nSELECT 'C113' REG, '0' IND_OPER, '1' IND_EMIT,";
    EditaRegistro(l, "C113", produtores, ramo + produtores);
}

// C170 with VL_ABAT_NT; C191 under each C190 line, its CST, CFOP and rate (the FCP of the
// document's items of that line); C197's FUNDERSUL lines joined without merging rows, so two
// equal items keep a line each.
void blocoC(Layout &l) {
    RegistroDe(l, "C170").campos = 38;
    Layout novo = Layout312();
    const Registro *c190 = &RegistroDe(novo, "C190");
    for (const Registro &filho : c190->filhos)
        if (filho.codigo == "C191")
            RegistroDe(l, "C190").filhos.push_back(filho);
    if (!EncontraRegistro(l, "C191"))
        throw std::logic_error("EFD 013: no C191 under C190");
    // The outgoing FUNDERSUL lines of 3.1.2 (from 01/03/2019, whatever the company's C197 flag
    // and the document's situation) after the differential's.
    Registro *c197 = &RegistroDe(l, "C197");
    const std::string s312 = RegistroDe(novo, "C197").sql;
    const std::string inicio = "SELECT 'C197' REG,\n       'MS70000002' COD_AJ,";
    const std::string::size_type a = s312.find(inicio);
    const std::string::size_type b = a == std::string::npos ? a : s312.find("\nUNION\n", a);
    if (b == std::string::npos)
        throw std::logic_error("EFD 013: no FUNDERSUL branch in C197");
    TrocaSql(l, c197->sql,
             GuardaSql("SELECT /*PRG# 8819*/ * FROM (\n" + SemOrdem(c197->sql) + "\nUNION ALL\n" +
                       s312.substr(a, b - a) + ")\n ORDER BY COD_AJ, COD_ITEM"));
    complementos(l, novo);
}

// The FUNDERSUL: its entries of any history in DEB_ESP, one E116 line per due date. E111 keeps
// the entries no document declares (the contribution on the purchases): without their lines
// DEB_ESP would exceed what the file declares; the sales' FUNDERSUL stays out, C197 has it.
void blocoE(Layout &l, const Layout &anterior) {
    EditaRegistro(l, "E110", "I.ORIGEM = 'F' AND H.TIPO = 'D' ",
                  "I.ORIGEM IN ('F', 'U') AND (H.TIPO = 'D' OR I.ORIGEM = 'U') ");
    const std::string fundersul =
        RamoUnionAll(RegistroDe(anterior, "E116").sql, "NVL(P.CODIGO_RECEITA_FUNDERSUL");
    EditaRegistro(l, "E116", "ORDER BY 11, 4", fundersul + "ORDER BY 11, 4");
}

// 1010 with its four closing "N"; 1600 of the card receipts through their fares' operators,
// the coupons up to the last second of the period.
void bloco1(Layout &l) {
    RegistroDe(l, "1010").campos = 13;
    EditaRegistro(l, "1600", "TO_CHAR(CU.ID_ENTIDADE_OPERADORA) COD_PART",
                  "TO_CHAR(OP.ID_ENTIDADE) COD_PART");
    EditaRegistro(l, "1600", "  FROM KORVA_PDV.CUPOM CU\n",
                  "  FROM KORVA_PDV.CUPOM CU\n"
                  "  JOIN KORVA_PDV.CARTAO_TARIFA T ON T.ID_TARIFA_CARTAO = CU.ID_TARIFA_CARTAO\n"
                  "  JOIN KORVA_PDV.CARTAO_OPERADORA OP ON OP.ID_CARTAO_OPERADORA = "
                  "T.ID_CARTAO_OPERADORA\n");
    EditaRegistro(l, "1600",
                  "   AND TRUNC(CU.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final\n",
                  "   AND CU.DATA_EMISSAO >= :data_inicial AND CU.DATA_EMISSAO <= :data_final + "
                  "0.99999\n");
    EditaRegistro(l, "1600", "   AND CU.ID_ENTIDADE_OPERADORA IS NOT NULL\n", "");
    EditaRegistro(l, "1600", " GROUP BY CU.ID_ENTIDADE_OPERADORA", " GROUP BY OP.ID_ENTIDADE");
}

// The saved inventory one line per item and warehouse, each with its warehouse, ownership and
// participant.
void inventario(Layout &l, const Layout &anterior) {
    l.consultas.at("Q_Inventario") =
        EditaSql(anterior.consultas.at("Q_Inventario"),
                 "CASE WHEN S.COD_PART IS NOT NULL THEN S.CODIGO_ALMOXARIFADO END\n"
                 "                 CODIGO_ALMOXARIFADO,",
                 "S.CODIGO_ALMOXARIFADO,");
}

} // namespace

Layout Layout301() {
    Layout l = Layout221();
    l.codigo = "013";
    blocoB(l);
    blocoC(l);
    // The FUNDERSUL's E116 branch as 2.0.19 has it (2.0.21 leaves it out).
    const Layout l219 = Layout219();
    blocoE(l, l219);
    bloco1(l);
    inventario(l, l219);
    // K220 with the closed product transformations, as the newer declaration has it.
    const char *k220 = RegistroDe(l, "K220").sql;
    TrocaSql(l, k220, ComTransformacoesK220(k220));
    return l;
}

} // namespace efd
