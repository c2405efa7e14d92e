#pragma once

#include "declarations/campos.h"

#include <optional>
#include <string>
#include <vector>

// The records of the DIME: the row records' field tables, the item records' columns with their
// item codes, and the digit patterns of the records built from the typed quadros.
namespace declaracoes::dime {

// Row records "20", "21", "22", "23", "49", "50" and the total lines "49TT", "50TT".
const Registro &RegistroLinha(const std::string &codigo);

// An item column of an item record: the query's column and its three-digit item code.
struct Item {
    const char *coluna;
    const char *codigo;
};

// Records "24", "25", "26", "30", "32", "51": the quadro and the items of each row (record 24
// has one list for its entries row and one for its outputs row; the others one for all).
struct RegistroItens {
    const char *tipo, *quadro;
    std::vector<std::vector<Item>> linhas;
    const std::vector<Item> &itens(int linha) const;
};
const RegistroItens &RegistroItem(const std::string &codigo);

// The 24-character line of an item, or nothing when its amount in cents is not above zero.
std::optional<std::string> LinhaItem(const RegistroItens &r, const Item &item,
                                     const db::Value &valor);

// A typed value in a digit pattern of `digitos` places: rounded half away from zero to
// `decimais` places, written in whole units of them and zero-padded ("0###" is 4 places, 0
// decimals). nullopt when it is negative or needs more places.
std::optional<std::string> Padrao(double valor, int digitos, int decimais = 0);
// The pattern "#": the whole number without leading zeros, nothing for zero.
std::string PadraoLivre(double valor);

} // namespace declaracoes::dime
