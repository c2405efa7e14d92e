// efd_declaracao CODE: the declaration of a layout code.
// efd_declaracao CODE --diferenca: what it declares differently from the code it is declared over.
// efd_declaracao A B: what code B declares differently from code A.
// efd_declaracao CODE --sql RECORD: the queries the engine runs for a record, at each place.
#include "efd/engine/declaracao.h"
#include "efd/versoes.h"

#include <iostream>
#include <string>

namespace {

int uso() {
    std::cerr << "usage: efd_declaracao CODE [--diferenca | --sql RECORD]\n"
                 "       efd_declaracao CODE_A CODE_B\n";
    return 2;
}

const efd::VersaoEfd *versao(const std::string &codigo) {
    const efd::VersaoEfd *v = efd::EncontraVersaoEfd(codigo);
    if (!v || !v->declaracao)
        std::cerr << "efd_declaracao: no layout code " << codigo << "\n";
    return v && v->declaracao ? v : nullptr;
}

int diferenca(const efd::VersaoEfd &a, const efd::VersaoEfd &b) {
    std::cout << efd::DiferencaLayouts(a.declaracao(), b.declaracao());
    return 0;
}

int sql(const efd::VersaoEfd &v, const std::string &registro) {
    const std::string s = efd::SqlDoRegistro(v.declaracao(), registro);
    if (s.empty()) {
        std::cerr << "efd_declaracao: no query of " << registro << " in " << v.codigo << "\n";
        return 1;
    }
    std::cout << s;
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4)
        return uso();
    const std::string opcao = argc > 2 ? argv[2] : "";
    if ((argc == 4) != (opcao == "--sql") ||
        (opcao.starts_with("--") && opcao != "--sql" && opcao != "--diferenca"))
        return uso();
    const efd::VersaoEfd *v = versao(argv[1]);
    if (!v)
        return 1;
    if (argc == 2) {
        std::cout << efd::DescreveLayout(v->declaracao());
        return 0;
    }
    if (opcao == "--sql")
        return sql(*v, argv[3]);
    if (opcao != "--diferenca") {
        const efd::VersaoEfd *b = versao(opcao);
        return b ? diferenca(*v, *b) : 1;
    }
    const efd::VersaoEfd *vizinho = efd::EncontraVersaoEfd(v->vizinho);
    if (!vizinho || !vizinho->declaracao) {
        std::cerr << "efd_declaracao: " << argv[1] << " is declared whole\n";
        return 1;
    }
    return diferenca(*vizinho, *v);
}
