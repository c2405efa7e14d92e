#pragma once

#include "platform/db/query.h"

#include <string>

namespace apuracao {

// The columns of KORVA_FIS.APURACAO_ICMS that the assessment forms write, in table order.
extern const char *const kColunasGravadas[];
// Columns the list reads but only the DIEF writer writes.
extern const char *const kColunasDief[];

// SELECT A.<every column but the stored DIEF file>, followed by `extras` (which carries the
// rest of the select list, the FROM clause and the conditions).
std::string SqlSelectApuracao(const std::string &extras);
// Update by the old key, insert of every written column, delete by the old key.
void MontaUpdateApuracao(db::UpdateSql &upd);
// A new row's own key from the sequence, its amounts zero and its type "P".
void IniciaApuracaoNova(db::Query &apuracao);

} // namespace apuracao
