#pragma once

#include "builders.h"

namespace erpdb {

// Histories of every group and March 2024's adjustment entries of company 1 of each kind, with
// March's IPI row and São Paulo's ST, DIFAL and FCP rows (demo_lancamentos.cpp).
void addLancamentosDemo(Builder &b, const Columns &contador);

} // namespace erpdb
