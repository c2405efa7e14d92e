#pragma once

#include "platform/db/value.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Query;
}

// The fixed-width records of the state declarations: each record is a table of fields (name,
// width, form) and one formatter turns a value into the field's bytes. Queries select the
// values; the bytes are made here, so that every writer pads, cuts and rounds alike.
namespace declaracoes {

enum class Forma {
    Fixo,     // the literal of the field, as the layout gives it
    Texto,    // blank-padded on the right, cut at the width; a control character a blank
    Digitos,  // a whole number, or a text of digits, zero-padded on the left
    Valor,    // an amount with implied decimals, rounded half away from zero, zero-padded
    Taxa,     // a rate in implied decimals (12% in hundredths: 01200); as Valor
    AAAAMMDD, // dates
    DDMMAAAA,
    AAAAMM,
    MMAAAA,
    HHMMSS, // the time of a date-time
    Livre,  // the value as stored, of no fixed width, a control character a blank
};

// Where a negative amount puts its minus: first, the digits zero-padded after it
// ("-00000000123450"); or among the zeros, the minus before the digits as a left pad of the
// whole text makes it ("0000000-12345"); or not at all: a layout without a sign refuses it.
enum class Negativo { MenosPrimeiro, MenosEntreZeros, Recusado };

struct Campo {
    std::string nome;
    int largura = 0;
    Forma forma = Forma::Texto;
    std::string fixo{}; // Fixo: the literal; other forms: the text of a null
    int decimais = 2;   // Valor, Taxa
    Negativo negativo = Negativo::MenosPrimeiro;
    bool corta = false; // Digitos: a longer value keeps its first `largura` digits
};

struct Registro {
    std::string codigo; // "10"
    std::vector<Campo> campos;

    // The line's length in characters; nullopt when a field is Livre.
    std::optional<int> largura() const;
    const Campo &campo(const std::string &nome) const;
};

// A value that does not fit its field, or is not of its form; names record, field and value.
class ErroCampo : public std::runtime_error {
public:
    ErroCampo(const Registro &r, const Campo &c, const std::string &valor,
              const std::string &motivo);
};

// The field's text for a value (UTF-8; one character a byte once written in Windows-1252).
std::string Formata(const Registro &r, const Campo &c, const db::Value &v);

// Values by field name.
using Valores = std::map<std::string, db::Value>;

// The whole line: each field from `valores` (a Fixo field needs none), checked against the
// record's length.
std::string MontaLinha(const Registro &r, const Valores &valores);
// The same from the query's current row, by field name; `proprios` holds the fields the writer
// computes (counts) and those it overrides.
std::string MontaLinha(const Registro &r, db::Query &q, const Valores &proprios = {});

// Binds `v` to the query's parameter `nome` by the value's kind (null, date, text, number); a
// query without that parameter is left alone.
void DefineParametro(db::Query &q, const char *nome, const db::Value &v);

// Characters of a UTF-8 text.
int Caracteres(const std::string &utf8);

} // namespace declaracoes
