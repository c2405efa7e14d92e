#include "ie/export.h"
#include "ie/ie.h"

extern "C" int ConsisteInscricaoEstadual(const char *inscricao, const char *uf) {
    // Nothing may cross the C border: a failure to check is reported as an invalid registration.
    try {
        return ie::validate(inscricao ? inscricao : "", uf ? uf : "") ? 0 : 1;
    } catch (...) {
        return 1;
    }
}
