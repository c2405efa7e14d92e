#pragma once

#include "efd/engine/motor.h"

#include <functional>
#include <string>

// The edits a layout code is declared by, over its neighbour's declaration. Each name says its
// reach: one query's text (...Sql), a record's queries wherever the layout reads them
// (...Registro), every query of the layout (...EmTodas). An edit throws when its text is gone,
// so a change of the neighbour's query shows at once; the texts it builds live as long as the
// program, as the constants do.
namespace efd {

// A text edit of a query, for tables of edits: `de` becomes `para`.
struct Troca {
    const char *de, *para;
};

// Finding a step. The first throws naming the layout when there is none.
// The block whose opener is `abertura` ("H001").
Bloco &BlocoDe(Layout &l, const std::string &abertura);
// The record of a code anywhere in the layout (a parent, a child, a record a block puts into
// block 0).
Registro &RegistroDe(Layout &l, const std::string &codigo);
const Registro &RegistroDe(const Layout &l, const std::string &codigo);
// The child of a code among the record's own children.
Registro &FilhoDe(Registro &pai, const std::string &codigo);
// The record of a code anywhere in the layout; nullptr when none.
Registro *EncontraRegistro(Layout &layout, const std::string &codigo);
const Registro *EncontraRegistro(const Layout &layout, const std::string &codigo);
// The pre-pass step of a name (in a block's body or block-0 steps, or a pre-pass's child).
PrePasso *EncontraPrePasso(Layout &layout, const std::string &nome);
// The step of its own of a name.
Acao *EncontraAcao(Layout &layout, const std::string &nome);
// The field of a name of a record written field by field.
Campo &EncontraCampo(Layout &layout, const std::string &registro, const std::string &nome);

// Adding and removing steps.
// Removes the record of a code (with its children), the pre-pass steps of that name that its
// block puts into block 0, and its place among its block's main records; false when none.
bool RemoveRegistro(Layout &layout, const std::string &codigo);
// Removes the first step of a name (a record's code, a pre-pass's or step's name) that a block
// puts into block 0; throws when none.
void RemovePassoDoBloco0(Layout &l, const std::string &nome);
// Puts `passo` right after the step of a code or name (a record's code, a pre-pass's or
// step's name), in the same list: beside a child record as its sibling, in block 0's steps at
// the same point.
void InsereApos(Layout &layout, const std::string &codigo, Passo passo);
// Every merged child opened again once per parent row (the walk the merge walk replaces).
void AbrePorLinha(Layout &layout);
// Every record and pre-pass of the layout, parents before their children (either may be empty).
void VisitaPassos(Layout &layout, const std::function<void(Registro &)> &registro,
                  const std::function<void(PrePasso &)> &prePasso);

// One query's text.
// `de` (found exactly once) replaced by `para`.
const char *EditaSql(const char *sql, const std::string &de, const std::string &para);
// Every occurrence of `de` (at least one) replaced by `para`.
const char *EditaTodasSql(const char *sql, const std::string &de, const std::string &para);
// Every occurrence of `de` replaced by `para`; the query itself when there is none.
const char *TrocaTodasSql(const char *sql, const std::string &de, const std::string &para);
// The query without the text from `inicio` (found once) up to, not including, the first `fim`
// after it.
const char *SemTrecho(const char *sql, const std::string &inicio, const std::string &fim);
// The query without the text between `desde` (found once, kept) and the first `ate` after it
// (kept).
const char *SemTrechoEntre(const char *sql, const std::string &desde, const std::string &ate);
// The text from `inicio` up to the first `fim` after it, both included.
std::string Trecho(const char *sql, const std::string &inicio, const std::string &fim);
// The UNION ALL branch of a query that holds `marca`: from the UNION ALL before it up to the
// next one or the closing ORDER BY.
std::string RamoUnionAll(const char *sql, const std::string &marca);
// The query without its closing ORDER BY.
std::string SemOrdem(const char *sql);
// A query built by a declaration, kept for the life of the program.
const char *GuardaSql(std::string sql);

// A record's queries, wherever the layout reads them (its record, the pre-passes and named
// queries of the same text).
// Every occurrence of `de` in the record's own query (at least one).
void EditaSqlRegistro(Layout &l, const std::string &codigo, const std::string &de,
                      const std::string &para);
// Every occurrence of `de` in the record's queries, its own and its merge walk's (at least one
// in either).
void EditaRegistro(Layout &l, const std::string &codigo, const std::string &de,
                   const std::string &para);
// Every record, pre-pass and named query whose SQL is `antiga` (as text) takes `nova`; returns
// how many did (throws when none).
int TrocaSql(Layout &layout, const char *antiga, const char *nova);

// Every query of the layout (records, merge walks, pre-passes, openers, closers, named
// queries; not block 9's).
// Every occurrence of `de` replaced by `para`; the number of queries changed (throws when
// none holds it).
int TrocaEmTodas(Layout &l, const std::string &de, const std::string &para);

} // namespace efd
