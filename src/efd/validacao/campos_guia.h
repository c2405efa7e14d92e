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

// The fields of `reg` (REG first) for layout `codigo` on a line of `quantidade` fields: the
// code's own table, else the nearest code's table of that many fields (a record written in its
// older or newer form). Null when no table has that count; `conhecido` says whether the record
// is tabled at all.
const std::vector<CampoGuia> *CamposGuia(const std::string &codigo, const std::string &reg,
                                         size_t quantidade, bool &conhecido);
// The field count of `reg` in the table of `codigo` (0 when not tabled).
size_t QuantidadeGuia(const std::string &codigo, const std::string &reg);

// Applies the field tables to every line: a required field empty, a number that does not read
// as one or has more decimals, a size or an exact size broken, a date that is not one, a field
// count no table gives. One message per rule and field, with its first line and how many.
void ConfereCamposGuia(const std::vector<Linha> &linhas, const std::string &codigo,
                       std::vector<std::string> &mensagens);

} // namespace efd::validacao
