#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The options of the benches over a generated month: --documents N and --year.
struct OpcoesMes {
    int documentos;
    bool ano = false;
};

// --help prints the usage and ends the program; an option it does not know, a count that is
// no number or one below `minimo` print it to stderr and end it with status 2.
inline OpcoesMes leOpcoesMes(int argc, char **argv, int documentosPadrao, int minimo,
                             const char *programa) {
    auto uso = [&](std::FILE *para, int status) {
        std::fprintf(para,
                     "usage: %s [--documents N] [--year]\n"
                     "  --documents N  documents of the generated month (default %d, at least "
                     "%d)\n"
                     "  --year         March alone against March inside a year of months as "
                     "large\n",
                     programa, documentosPadrao, minimo);
        std::exit(status);
    };
    OpcoesMes o{documentosPadrao};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc) {
            char *fim = nullptr;
            const long n = std::strtol(argv[++i], &fim, 10);
            if (*fim != '\0' || fim == argv[i] || n < minimo || n > 100000000)
                uso(stderr, 2);
            o.documentos = static_cast<int>(n);
        } else if (std::strcmp(argv[i], "--year") == 0) {
            o.ano = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            uso(stdout, 0);
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\n", programa, argv[i]);
            uso(stderr, 2);
        }
    }
    return o;
}
