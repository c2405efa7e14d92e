#pragma once

// The entry the module resolves with dlsym: 0 for a valid registration (or an empty one), 1 for
// an invalid registration or an unknown state. Null pointers count as empty texts.
extern "C" int ConsisteInscricaoEstadual(const char *inscricao, const char *uf);

using ConsisteInscricaoEstadualFn = int (*)(const char *, const char *);
