#pragma once

#include "efd/engine/motor.h"

#include <string>
#include <vector>

namespace efd {

// A month of the calendar.
struct MesEfd {
    int ano = 0, mes = 0;
};

// The writer of one layout version: its code, form class, caption and declaration, and the
// first month a file of the code is written for; its period ends where the newer code's begins.
struct VersaoEfd {
    std::string codigo, classe, caption;
    Layout (*declaracao)() = nullptr;
    std::string vizinho; // the code it is declared over; empty when declared whole
    MesEfd desde;
};
extern const VersaoEfd kVersao316;  // "018"
extern const VersaoEfd kVersao312;  // "017", over "018"
extern const VersaoEfd kVersao308;  // "016", over "017"
extern const VersaoEfd kVersao301;  // "013", over "012"
extern const VersaoEfd kVersao221;  // "012", over "011"
extern const VersaoEfd kVersao219;  // "011", over "010"
extern const VersaoEfd kVersao218;  // "010", its records and field counts selected from "017"
extern const VersaoEfd kVersao306;  // "015", over "016"
extern const VersaoEfd kVersao303;  // "014", over "015"
extern const VersaoEfd kVersao214;  // "009", over "010"
extern const VersaoEfd kVersao213;  // "008", over "009"
extern const VersaoEfd kVersao211;  // "007", over "006"
extern const VersaoEfd kVersao209B; // "006", over "005"
extern const VersaoEfd kVersao204B; // "005", over "008"
extern const VersaoEfd kVersao203;  // "004", the first generation, declared whole
extern const VersaoEfd kVersao003;  // "003", over "004"
extern const VersaoEfd kVersao002;  // "002", over "003"

// The layout versions written so far, newest first: the dispatch starts their forms and the
// declaration dump reads their declarations here.
const std::vector<VersaoEfd> &VersoesEfd();
// Codes 002 to 004: the writer fills its form by its own entry method (TF_ExportacaoEFD203).
bool PrimeiraGeracao(const VersaoEfd &v);
// The version of a layout code; nullptr when none is written.
const VersaoEfd *EncontraVersaoEfd(const std::string &codigo);
// The first day of the code's period of validity, and the first day after it.
db::DateTime InicioDaVigencia(const VersaoEfd &v);
db::DateTime AposAVigencia(const VersaoEfd &v);
// The last month of the code's period of validity.
MesEfd UltimoMesDaVigencia(const VersaoEfd &v);
// The last month a file is written for, "mm/yyyy": the newest code's last.
std::string UltimoPeriodoEfd();

} // namespace efd
