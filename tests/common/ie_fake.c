/* Answers 1 for "9" and 0 otherwise, and records what it was given in $IE_FAKE_LOG. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int ConsisteInscricaoEstadual(const char *inscricao, const char *uf) {
    const char *log = getenv("IE_FAKE_LOG");
    if (log) {
        FILE *f = fopen(log, "wb");
        if (f) {
            fprintf(f, "%s|%s", inscricao, uf);
            fclose(f);
        }
    }
    return strcmp(inscricao, "9") == 0 ? 1 : 0;
}
