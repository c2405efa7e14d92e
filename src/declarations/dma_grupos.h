#pragma once

// The DMA's operation groups of a CFOP (records 10, 11 and 13), compared on the CFOP's integer
// part. Foreign operations (entries 3xxx, outputs 7xxx) have groups of their own.
namespace declaracoes {

struct GrupoDMA {
    int grupo = 0;         // 1 to 9
    bool exterior = false; // a foreign operation's group
};

GrupoDMA GrupoEntradaDMA(int cfop);
GrupoDMA GrupoSaidaDMA(int cfop);

} // namespace declaracoes
