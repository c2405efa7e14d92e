#pragma once

#include "efd/engine/motor.h"

#include <string>
#include <vector>

namespace efd {

// Layout 2.0.4B (code "005"), as its differences to 2.0.13: no 1010 and no 1400 unit step,
// items without NCM under keys 8 and 9, the inventory at production cost without account, the
// adjustment codes of block E by history type, E116 whatever is due.
Layout Layout204B();

// The steps and texts of 2.0.4B that codes 006 and 007 take up.
// The freight indicators of C100 and D100 stored (`traduz` false) or translated.
void Frete(Layout &l, bool traduz);
// H005 of 2.0.4B: the inventory's date and total; `motivo` adds MOT_INV (2.0.9B on).
void DefineH005(Layout &l, bool motivo);
// The inventory's binds without the unit-value basis (`comCusto` false), the price table, the
// account and the inactive items' option.
void VinculosInventario(std::vector<Vinculo> &v, bool comCusto);
// The product-cost unit value of the inventory as 2.0.13 writes it (from the first text up to
// the second) and as 2.0.4B writes it.
extern const char *const kCustoDoProduto010;
extern const char *const kCustoDoProdutoFim010;
extern const char *const kCustoDoProduto005;
// An asset B not written off within the period; written off within it or never.
extern const char *const kForaDoPeriodo;
// COD_NCM of 2.0.4B: the NCM, Null (written empty) for an item without one.
extern const char *const kNcm204B;
// The end of 0190's item units, and a material's unit.
extern const char *const kUnidadesDosItens;
extern const char *const kUnidadeDoMaterial;
// 0190 and 0200 with the items of `fontes` (FROM and WHERE of one view's rows each) too.
// The sources are numbered from `fonte` on, after the documents' and before the inventory's.
void MaisItensNoBloco0(Layout &l, int fonte, const std::vector<std::string> &fontes);
// An invoice of 1100 whose note is not cancelled, denied or voided.
extern const char *const kSituacao1100;
// C100's outgoing merchandise: the items' total, and 2.0.4B's.
extern const char *const kVlMercSaida;
extern const char *const kVlMercSaida005;
// The suppliers of the company's assets whose entry documents brought them, with a CIAP
// installment dated from `de` to `ate` and not written off within the period (`baixa`).
std::string FornecedoresDeAtivos(const std::string &de, const std::string &ate,
                                 const std::string &baixa);
// C160 of a document neither cancelled nor denied.
extern const char *const kC160Valida;
// `x` without ".", "-" and "/", as the queries clean documents and registrations.
std::string SemSeparadores(const std::string &x);
// D100's outgoing CT-e as 2.0.4B reads them.
extern const char *const kCteSaida005;

} // namespace efd
