#pragma once

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <string>

// The shared database routines the base forms call. They belong with the other shared routines
// of the module; they live here until that library has a build target of its own.
namespace common {

// Allows GravaLogAuditoria to write; set by the list base's creation, never cleared.
extern bool LogAuditoriaAtivo;

// One column of the one-row configuration table; Null when the table has no row.
db::Value ValorConfiguracao(const std::string &Coluna);
// The connected database user, as the database spells it.
std::string UsuarioBanco();
// Inserts the audit row and commits the session's pending work, when the configuration, the
// user and the module flag allow it; a failing insert is swallowed by the block.
void GravaLogAuditoria(const std::string &Texto, const std::string &Acao, const std::string &Form);
// True when the current record of an edit or insert differs from what it was.
bool RegistroAlterado(db::Query *Query);
// SeVerdadeiro when Condicao converts to true; Null or a non-Boolean text throws.
db::Value EscolheValor(const db::Value &Condicao, const db::Value &SeVerdadeiro,
                       const db::Value &SeFalso);

} // namespace common
