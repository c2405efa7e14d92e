#pragma once

#include "platform/db/value.h"

#include <string>

// The items the saved inventory of code 003 (2010) may name: its products as "P" + their code,
// its materials as "M" + their code.
namespace efd {

// The item search: every product ("Código" "P" + its code, "Descrição" its description), then
// every material ("M" + its code, its name).
extern const char *const kSqlPesquisaItem003;

struct DescricaoItem {
    db::Value descricao, unidade; // Null when the code names no item
};

// The description and unit of a typed or chosen code, by its first letter: "P" a product (the
// unit of its material), any other a material.
DescricaoItem DescricaoItem003(const std::string &codigo);

} // namespace efd
