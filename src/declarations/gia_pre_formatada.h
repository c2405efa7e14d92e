#pragma once

#include "platform/db/value.h"

#include <optional>
#include <string>

namespace db {
class Query;
}

namespace declaracoes {

class ArquivoDeclaracao;
struct Registro;

// What a run of the pre-formatted GIA takes: the company, the period, the assessment key
// ("0210" only) and the variant.
struct ParametrosGia {
    int empresa = 0;
    std::optional<int> idApuracao;
    db::DateTime dataInicial{}, dataFinal{};
    bool v0210 = false;
};

// Binds the company, the period and (when given) the assessment key to the query's parameters
// of those names that it has.
void DefineParametrosGia(db::Query &q, const ParametrosGia &p);

// Writes the records 01, 05, 10/14/18, 20 with 25 to 28, 30 and 31 of the São Paulo
// pre-formatted import file. A value that does not fit, a database error or a DIPAM-B city
// without GIA code (after its information box) throws.
void EscreveGiaPreFormatada(ArquivoDeclaracao &arquivo, const ParametrosGia &p);

// The record tables, by code ("01" … "31"; "18" and "18-6" the two widths of record 18, "25"
// the refunds other than "28").
const Registro &RegistroGia(const std::string &codigo);

} // namespace declaracoes
