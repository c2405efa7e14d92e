#include "declarations/dma_grupos.h"

#include <initializer_list>

namespace declaracoes {

namespace {

struct Faixa {
    int grupo, de, ate;
};

int procura(std::initializer_list<Faixa> faixas, int codigo, int padrao) {
    for (const Faixa &f : faixas)
        if (codigo >= f.de && codigo <= f.ate)
            return f.grupo;
    return padrao;
}

// Entries from the same state (1xxx) and from other states (2xxx), by the last three digits.
int entradaNacional(int final) {
    return procura({{1, 101, 102}, {1, 111, 111}, {1, 113, 113}, {1, 116, 118}, {1, 120, 122},
                    {1, 124, 126}, {1, 401, 401}, {1, 403, 403}, {1, 501, 501}, {2, 151, 154},
                    {2, 408, 409}, {3, 201, 209}, {3, 410, 411}, {3, 503, 504}, {4, 251, 257},
                    {5, 301, 306}, {6, 351, 356}, {7, 406, 406}, {7, 551, 552}, {8, 407, 407},
                    {8, 556, 557}, {9, 414, 415}, {9, 451, 452}, {9, 553, 555}, {9, 901, 926},
                    {9, 949, 949}},
                   final, 9);
}

int entradaExterior(int cfop) {
    return procura({{1, 3101, 3102},
                    {1, 3126, 3127},
                    {2, 3201, 3202},
                    {2, 3205, 3207},
                    {2, 3211, 3211},
                    {2, 3503, 3503},
                    {3, 3251, 3251},
                    {3, 3301, 3301},
                    {3, 3351, 3356},
                    {4, 3551, 3551},
                    {5, 3556, 3556},
                    {6, 3553, 3553},
                    {6, 3930, 3930},
                    {6, 3949, 3949}},
                   cfop, 6);
}

int saidaEstado(int cfop) {
    return procura({{1, 5101, 5106}, {1, 5109, 5120}, {1, 5122, 5125}, {1, 5401, 5403},
                    {1, 5405, 5405}, {1, 5501, 5502}, {2, 5151, 5153}, {2, 5155, 5156},
                    {2, 5408, 5409}, {3, 5201, 5202}, {3, 5205, 5210}, {3, 5410, 5411},
                    {3, 5503, 5503}, {4, 5251, 5258}, {5, 5301, 5307}, {6, 5351, 5357},
                    {7, 5412, 5415}, {7, 5451, 5451}, {7, 5551, 5557}, {7, 5901, 5929},
                    {7, 5931, 5932}, {7, 5949, 5949}},
                   cfop, 7);
}

int saidaOutrosEstados(int cfop) {
    return procura({{1, 6101, 6120}, {1, 6122, 6125}, {1, 6401, 6404}, {1, 6501, 6502},
                    {2, 6151, 6153}, {2, 6155, 6156}, {2, 6408, 6409}, {3, 6201, 6202},
                    {3, 6205, 6210}, {3, 6410, 6411}, {3, 6503, 6503}, {4, 6251, 6258},
                    {5, 6301, 6307}, {6, 6351, 6357}, {7, 6412, 6415}, {7, 6551, 6554},
                    {7, 6556, 6557}, {7, 6901, 6925}, {7, 6929, 6929}, {7, 6931, 6932},
                    {7, 6949, 6949}},
                   cfop, 7);
}

int saidaExterior(int cfop) {
    return procura({{1, 7101, 7102},
                    {1, 7105, 7106},
                    {1, 7127, 7127},
                    {1, 7501, 7501},
                    {2, 7201, 7202},
                    {2, 7205, 7207},
                    {2, 7210, 7211},
                    {3, 7251, 7251},
                    {3, 7301, 7301},
                    {3, 7358, 7358},
                    {4, 7551, 7551},
                    {4, 7553, 7553},
                    {4, 7556, 7556},
                    {4, 7930, 7930},
                    {4, 7949, 7949}},
                   cfop, 4);
}

} // namespace

GrupoDMA GrupoEntradaDMA(int cfop) {
    switch (cfop / 1000) {
    case 1:
    case 2:
        return {entradaNacional(cfop % 1000), false};
    case 3:
        return {entradaExterior(cfop), true};
    default:
        return {9, false};
    }
}

GrupoDMA GrupoSaidaDMA(int cfop) {
    switch (cfop / 1000) {
    case 5:
        return {saidaEstado(cfop), false};
    case 6:
        return {saidaOutrosEstados(cfop), false};
    case 7:
        return {saidaExterior(cfop), true};
    default:
        return {7, false};
    }
}

} // namespace declaracoes
