#pragma once

#include "builders.h"

namespace erpdb::demo {

// A document item of the older demo months: material, description, NCM, CFOP, quantity,
// unit price, ICMS rate and unit.
inline ItemData item(int material, const char *descricao, const char *ncm, int cfop,
                     double quantidade, double preco, double aliquota, const char *unidade = "KG") {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.ncm = ncm;
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    i.unit = unidade;
    return i;
}

// The material of a fixed asset (EFD item type 08), counted in units.
inline void materialDeAtivo(Builder &b, int material, const char *nome, const char *ncm) {
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", material},
                                    {"NOME", nome},
                                    {"NCM", ncm},
                                    {"UNIDADE_MEDIDA", "UN"},
                                    {"TIPO_ITEM", "08"},
                                    {"TIPO_MATERIAL", "M"},
                                    {"SITUACAO", "A"}});
}

} // namespace erpdb::demo
