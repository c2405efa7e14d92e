#pragma once

#include "platform/db/query.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {
struct CellValidation;
class GridColumn;
} // namespace ui

// The saved inventory's grid (KORVA_FIS.INVENTARIO_EFD) as the writer forms edit it: each
// posted or deleted row is written and committed at once.
namespace efd::grade {

// Cached updates through `atualizacao`: insert, modify and delete by the row's id; the masks
// on open, `novaLinha` after an insert, and each posted or deleted row written at once.
void LigaAtualizacao(db::Query &inventario, db::UpdateSql &atualizacao,
                     std::function<void()> novaLinha);
// The Qtde and Valor columns store what is typed (DigitaValor).
void LigaValores(db::Query &inventario, ui::GridColumn &qtd, ui::GridColumn &unitario);
// The grid's Qtde, Valor and Total Item masks.
void FormataValores(db::Query &inventario);
// A new row: its id from the sequence, the company, the period and the base date.
void PreencheNovaLinha(db::Query &inventario, const std::string &empresa, const db::Value &inicio,
                       const db::Value &fim, const db::Value &base);
// Applies the cached change and commits it.
void GravaAlteracao(db::Query &inventario);
bool Editando(const db::Query &inventario);
// The row's DESCRICAO and UNID from the first row `sql` gives for :codigo (columns DESCRICAO
// and UNIDADE); an unknown code clears both.
void PreencheItem(db::Query &inventario, const char *sql, const std::string &codigo);
// The item chosen in the item search of `pesquisa` put in the row (edited); nullopt when the
// search ends without a choice.
std::optional<std::string> EscolheItem(db::Query &inventario, const char *pesquisa);
// A typed Qtde or Valor (`campo`) stored, and Total Item their product rounded to two, as the
// rebuild stores it: H005 sums what H010 writes.
void DigitaValor(db::Query &inventario, const char *campo, ui::CellValidation &v);
// Asks "Deseja excluir registro?" and deletes the current row on Yes.
void ExcluiItem(db::Query &inventario);

} // namespace efd::grade
