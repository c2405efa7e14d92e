#pragma once

#include "platform/db/value.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Which EFD writer a layout code starts, and what it is given.
namespace apuracao {

// How a writer of the table is started: the first generation by its entry method (company,
// period, path); the others by their constructor, from code "007" with the block 1010 flag and
// from "008" with the accounting account.
enum class PartidaEfd { MetodoDeEntrada, SeisArgumentos, ComBloco1010, ComConta };

struct EscritorEfd {
    std::string codigo; // "002" ... "018"
    std::string classe; // TF_ExportacaoEFD316
    PartidaEfd partida;
};

// The layout codes "002" to "018" with their writer classes (efd::VersoesEfd()), oldest first.
const std::vector<EscritorEfd> &TabelaEscritoresEfd();

// What a writer receives, as its way of starting passes it: no assessment for an entry method,
// no flag before "007", no account before "008" (a Null account is an empty optional).
struct PedidoEfd {
    int codigoEmpresa = 0;
    std::optional<int> idApuracaoIcms;
    std::optional<int> geraBloco1010;
    db::DateTime dataInicial{}, dataFinal{};
    std::string caminhoArquivo;
    bool comConta = false;
    std::optional<std::string> contaContabil;
};

// A built writer: shows its form modally and tells whether it wrote its file.
using FabricaEscritorEfd =
    std::function<bool(const EscritorEfd &, const PedidoEfd &, QWidget *dono)>;

// The writers built so far, by layout code (efd::VersoesEfd()); a code without one starts
// nothing. Tests replace the map.
std::map<std::string, FabricaEscritorEfd> &EscritoresEfd();

} // namespace apuracao
