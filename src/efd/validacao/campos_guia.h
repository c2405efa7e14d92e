#pragma once

#include "efd/validacao/linha_efd.h"

#include <string>
#include <vector>

namespace efd::validacao {

// A record's fields as one Guia Prático tables them for a run of layout codes.
struct VarianteGuia {
    const char *reg;
    const char *codigos; // layout codes and runs of them: "002-004,010"
    const char *campos;  // "NAME,type,size,decimals,required ..." after REG
};
const std::vector<VarianteGuia> &VariantesGuia();

struct CampoGuia {
    std::string nome;
    char tipo = 0;          // 'C', 'N', or 0 when the table gives none
    int tamanho = 0;        // 0: any
    bool exato = false;     // the size is the exact size
    int decimais = -1;      // -1: a whole number
    char obrigatorio = '-'; // 'O', 'E' on entries only, 'S' on exits only, '-' optional
};

// A field, or a whole record (`campo` null), that a Guia includes inside a run of layout codes
// from a period on ("a partir de"): the code's table holds it, and a line of an earlier period
// goes without it. The reviewed list beside the table's script (scripts/campos_guia_datas.py).
struct InclusaoGuia {
    const char *reg;
    const char *codigos;
    const char *campo;
    int desde; // yyyymm
};
const std::vector<InclusaoGuia> &InclusoesGuia();

// The fields of `reg` (REG first) in layout `codigo` for a file of period `periodo` (yyyymm of
// DT_INI): the code's own table, without the fields its Guia includes after that period. Null
// when the code does not table the record or includes it after that period; `conhecido` says
// whether any code tables it.
const std::vector<CampoGuia> *CamposGuia(const std::string &codigo, int periodo,
                                         const std::string &reg, bool &conhecido);
// The period (yyyymm) from which the code's Guia includes the record (0: the code's whole life).
int InicioDoRegistro(const std::string &codigo, const std::string &reg);

// Applies the field tables of the file's code and period to every line: a field count other than
// the table's, a required field empty (one required on entries or exits by the document's
// IND_OPER, its parent's for a child), a number that does not read as one or has more decimals,
// a size or an exact size broken, a date that is not one. One message per rule and field, with
// its first line and how many.
void ConfereCamposGuia(const std::vector<Linha> &linhas, const std::string &codigo, int periodo,
                       std::vector<std::string> &mensagens);

} // namespace efd::validacao
