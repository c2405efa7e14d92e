#pragma once

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <string>
#include <vector>

// The field forms of the Sintegra records (Convênio ICMS 57/95) and the line they make. A
// Sintegra field reads its value from the query's row, turns it into the layout's form where
// Sintegra has one of its own (a participant's CNPJ, a six-digit number) and hands it to the
// declarations' formatter for its width.
namespace declaracoes::sintegra {

enum class Forma {
    Fixo,             // the field's text as it stands
    Texto,            // blank-padded on the right, cut to the width
    Zeros,            // digits zero-padded on the left; a longer value stops the run
    Decimais,         // implied decimals: rounded, times 10^decimais, zero-padded, minus first
    Montante,         // two decimals, the minus among the zeros ("000000-123456")
    Data,             // YYYYMMDD, blanks when null
    AnoMes,           // YYYYMM
    Cnpj,             // participant CNPJ: digits, 14 zeros for "EX" or none
    Inscricao,        // participant registration, "ISENTO" for "EX" and natural persons
    Numero6,          // the last six characters of the number, zero-padded
    Serie3,           // series digits ("1" when none), right-padded to 3
    Modelo,           // "55" for the species "NFE", else "01"
    Situacao,         // "S" for a cancelled or denied note, else "N"
    Cfop,             // the integer part zero-padded to 4, "0000" when null
    Serie1,           // the series' first character, "-" a blank
    Subserie,         // the series' second and third characters, trimmed, right-padded to 2
    InscricaoEmpresa, // the company's registration as a number, "RO" zero-padded
    Descricao,        // a text's lines joined by one blank, blank-padded and cut
};

struct Campo {
    const char *coluna; // the query's column, or the text of a Fixo field
    int largura;
    Forma forma;
    int decimais = 0;
    // The columns a participant form also reads.
    const char *colunaUf = "UF";
    const char *colunaTipo = "TIPO_ENTIDADE";
};

using Tabela = std::vector<Campo>;

// One field of the current row in its form; `registro` names the record in an error.
std::string Formata(db::Query &q, const Campo &c, const std::string &registro);
// The fields of the current row one after another.
std::string Linha(db::Query &q, const Tabela &t, const std::string &registro);
// The sum of a table's widths.
int Largura(const Tabela &t);

// The Sintegra forms of a participant and a document, on plain values.
std::string CnpjParticipante(const db::Value &cpfCnpj, const std::string &uf);
std::string InscricaoParticipante(const db::Value &inscricao, const std::string &uf,
                                  const std::string &tipo);
std::string Numero6(const db::Value &numero);
std::string Serie3(const db::Value &serie);
std::string Modelo(const db::Value &especie);

} // namespace declaracoes::sintegra
