#pragma once

#include "efd/engine/motor.h"

// The declaration of layout 3.1.6 (layout code "018"), block by block.
namespace efd {

Layout Layout316();
Bloco Bloco0_316();
Bloco BlocoB_316();
// A record of a query, its field count, binds and children (every block of 018).
Registro DeclaraRegistro(std::string codigo, const char *sql, int campos,
                         std::vector<Vinculo> vinculos = {}, std::vector<Registro> filhos = {});
// Block E: the assessment of ICMS, ICMS ST, DIFAL/FCP and IPI; E001 always has data.
Bloco BlocoE_316();
// Block K: stock balances and the plant's production, with its pre-pass; K001 has data with
// GERA_BLOCO_K 1 and a stock balance.
Bloco BlocoK_316();
// Block 1: exports, values per municipality, card payments, contingency numbers.
Bloco Bloco1_316();
// An indicator of 1010: "S" when the record's query has a row, else "N".
std::string IndicadorRegistro1010(Execucao &e, const std::string &codigo);
// 1010's hook: its indicators from the queries of 1100, 1400, the card record and 1700.
Gancho Indicadores1010(std::string cartoes);
// Block G (the CIAP) with the asset records it puts into block 0, and the tests they share.
Bloco BlocoG_316();
std::map<std::string, Teste> TestesBlocoG_316();
// The test "completo" of block K's complete layout: K010 says "1".
Teste TesteCompleto_316();
// Block H (the inventory) with its pre-pass; the form's inventory options are its run values.
Bloco BlocoH_316();
// The openers and closers of blocks C, D, G, H and K, and blocks E and 1.
std::vector<Bloco> BlocosCa1_316();

// The accountant; also the exercise check that opens it before block 0.
extern const char *const kSqlRegistro0100;
// When 0000 wrote no line, refuses the run (Recusa) naming what the company lacks: the row of
// the query `falta` (kSqlFaltaRegistro0000 and the like) for the run value `chave`, or
// `semEmpresa` when it has none.
void ConfereRegistro0000(Execucao &e, const char *falta, const std::string &chave,
                         const std::string &semEmpresa);
// 0200's keys 8 and 9 for the inconsistency report: an item without NCM that needs one.
void ChavesNcm(db::Query &q, Execucao &e);
// What a company lacks for record 0000 (its CEP, the CEP's city): one row per assessment.
extern const char *const kSqlFaltaRegistro0000;
// Record 1400: the transport documents whose category has a DIPAM parameter.
extern const char *const kSqlRegistro1400;

} // namespace efd
