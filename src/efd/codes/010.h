#pragma once

#include "efd/engine/edicoes.h"

#include <string>

namespace efd {

// Layout 2.0.18 (code "010"): the documents of the CNPJ, block K without the complete layout's
// records, one E310 of 14 fields per state, 1600 for the card payments, 0210 for the technical
// sheets of block K, C100 and D100 of every situation with the voided numbers.
Layout Layout218();
// 2.0.18 with C100 and D100 of the newer declaration (no denied or voided numbers): the base
// of the older codes.
Layout Layout218SemInutilizados();
// C197 of the incoming items' rate differential under a document's first C195, and of the
// presumed credits the assessment books under the documents' codes; the items it names in 0200
// and the check of the notes without a code (key 16).
void DiferencialC197(Layout &l);
// A check of key 16 that reads the documents with a book observation (C195's) among them.
const char *ComNotaDoLivro(const char *validacao);
// The line of 0190 that lists the documents' materials' units (2.0.18 leaves it out, 0220 of
// 2.0.19 names them).
extern const char *const kUnidadeMaterial0190;

// The records of 2.0.18 that are its own.
extern const char *const kSqlRegistro0210_010;
extern const char *const kSqlRegistroE310_010;
extern const char *const kSqlRegistroE316_010;
extern const char *const kSqlRegistro1600_010;
// Its 0460: every outgoing document, one line per code and text.
extern const char *const kSqlRegistro0460_010;
// Its C101 and D101: outgoing documents alone.
extern const char *const kSqlRegistroC101_010;
extern const char *const kSqlRegistroC101DoMes_010;
extern const char *const kSqlRegistroD101_010;
// Its K250 (what came back from processing) and K255 (the remittances times the yield).
extern const char *const kSqlRegistroK250_010;
extern const char *const kSqlRegistroK255_010;

// The steps and texts of 2.0.18 that code 011 takes up.
// C100's freight mode as 2.0.18 translates it: the issuer's freight ("0") is "1", the
// recipient's ("1") is "2", a third party's ("2") is "0".
extern const std::string kFreteTraduzido;
extern const std::string kFreteC100_010;
// 1100's export declaration: 2.0.18 has none (IND_DOC 0, the sale order, the bill of lading's
// date) and no indirect export.
extern const Troca kDeclaracao1100[3];
// C113's first source, the documents the current one returns.
extern const std::string kDevolucaoC113;
// A returned outgoing document of these models is no C113 line.
std::string ModelosForaC113(const std::string &modelos);
// C800's date and amounts of 2.0.18.
extern const char *const kC800Data010;
extern const char *const kC800Valor010;
// K230's production: of the company's own lines (the newer declaration's) and of every line.
extern const char *const kProducaoPropria;
extern const char *const kProducao010;
// The branch of the newer declaration's K220 that ends with `fim`, from the end of the one
// before it (`desde`).
std::string RamoK220(const std::string &desde, const std::string &fim);
// The incoming notes of K220's first branch.
extern const char *const kNotasK220;
// G125's installments of 2.0.18: the assets not written off, the last of the 48 installments,
// and the other movements.
extern const char *const kCiapNaoBaixado010;
extern const char *const kUltimaParcelaG125;
extern const char *const kOutrosG125;
extern const char *const kOutrosG125_010;
// The incoming items of C197 among the items 0190, 0200 and 0220 declare.
extern const char *const kItensC197;
// COD_INS_SUBST of 2.0.18's K235.
extern const char *const kSubstituidoK235_010;
// Block 0 declares the input COD_INS_SUBST names: a material under key 6, a product under 10.
void ChaveSubstituido(db::Query &q, Execucao &);

} // namespace efd
