#pragma once

#include <cstdlib>
#include <cstring>

// The options of the benches over a generated month: --documents N and --year.
struct OpcoesMes {
    int documentos;
    bool ano = false;
};

inline OpcoesMes leOpcoesMes(int argc, char **argv, int documentosPadrao) {
    OpcoesMes o{documentosPadrao};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc)
            o.documentos = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--year") == 0)
            o.ano = true;
    }
    return o;
}
