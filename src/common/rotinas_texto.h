#pragma once

#include "common/texto_arquivo.h"

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <cstdint>
#include <string>

// Text and date routines, and the line writer the declaration writers print their records with.
namespace common {

// Blanks (code 32 only; tabs stay) removed from the start, the end, or both ends.
// Blanks and control characters removed from both ends, as the line writer trims a value.
std::string TrimControle(const std::string &Texto);
std::string LTrim(const std::string &Texto);
std::string RTrim(const std::string &Texto);
std::string AllTrim(const std::string &Texto);
// The text with every control character (CR, LF, TAB, ...) and every occurrence of Separador
// turned into a blank: a value typed into the ERP never breaks its line nor adds a field.
std::string TextoDeCampo(std::string Texto, const std::string &Separador = {});
// Caractere repeated Quantidade times; empty for 0 or less.
std::string Replicate(char Caractere, int Quantidade);
std::string Espacos(int Quantidade);
// The trimmed text followed by as many blanks as Tamanho exceeds the untrimmed length; never
// cuts a longer text.
std::string CompletaBrancos(const std::string &Texto, int Tamanho);

struct DataHoraDecodificada {
    std::uint16_t Ano, Mes, Dia, Hora, Minuto, Segundo, Milissegundo;
};
DataHoraDecodificada DecodificaDataHora(db::DateTime Data);

db::DateTime PrimeiroDiaMes(db::DateTime Data);
db::DateTime UltimoDiaMes(db::DateTime Data);

db::Value ValorOuPadrao(const db::Value &Valor, const db::Value &Padrao);

// Writes the current row of Query as one line: the first QtdCampos fields, or, when QtdCampos
// is 0 or less, the fields before the one holding exactly "#FIM#" (each then followed by the
// separator). Modo 1 writes the separator also before the first and after the last value,
// Modo 0 only between values, Modo 9 and any other after the last. Each value goes through
// TextoDeCampo, then is trimmed in modes 1 and 9 unless the separator is blank. A row without
// its sentinel fails before writing.
void GravaLinhaRegistro(db::Query &Query, int QtdCampos, const std::string &Separador,
                        TextFile &Arquivo, int Modo);

} // namespace common
