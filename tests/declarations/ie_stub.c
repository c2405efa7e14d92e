/* A state-registration check for the tests: a registration ending in "9" is invalid. */
#include <string.h>

int ConsisteInscricaoEstadual(const char *inscricao, const char *uf) {
    (void)uf;
    const size_t n = inscricao ? strlen(inscricao) : 0;
    return n > 0 && inscricao[n - 1] == '9' ? 1 : 0;
}
