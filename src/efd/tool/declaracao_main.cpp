// efd_declaracao CODE [--diferenca]: the declaration of a layout code, or what it declares
// differently from the code it is declared over.
#include "efd/engine/declaracao.h"
#include "efd/versoes.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--diferenca") != 0)) {
        std::cerr << "usage: efd_declaracao CODE [--diferenca]\n";
        return 2;
    }
    const efd::VersaoEfd *v = efd::EncontraVersaoEfd(argv[1]);
    if (!v || !v->declaracao) {
        std::cerr << "efd_declaracao: no layout code " << argv[1] << "\n";
        return 1;
    }
    if (argc == 2) {
        std::cout << efd::DescreveLayout(v->declaracao());
        return 0;
    }
    const efd::VersaoEfd *vizinho = efd::EncontraVersaoEfd(v->vizinho);
    if (!vizinho || !vizinho->declaracao) {
        std::cerr << "efd_declaracao: " << argv[1] << " is declared whole\n";
        return 1;
    }
    std::cout << efd::DiferencaLayouts(vizinho->declaracao(), v->declaracao());
    return 0;
}
