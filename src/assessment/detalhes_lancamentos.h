#pragma once

#include "platform/db/query.h"

#include <functional>
#include <string>

namespace apuracao {

class TControlGrid;

// Where a "Detalhes" label stands: the book's ICMS or IPI column, or a state's ST, DIFAL or FCP
// column.
enum class PainelDetalhe { Icms, Ipi, St, Difal, Fcp };

// A "Detalhes" label beside a figure: its name, and the entry list it opens.
struct DetalheLancamento {
    PainelDetalhe painel;
    const char *campo; // the figure's field
    const char *nome;  // the label
    const char *detalhe;
    const char *tipo;
    const char *nomeParcial = nullptr; // the partial form's label, when named apart
};

// The label beside a figure, or nullptr when the figure has none.
const DetalheLancamento *DetalheDe(PainelDetalhe painel, const std::string &campo);

// The summary a label's figure stands in: the book (reloaded by `recarregaLivro`) or a state
// summary with its grid.
struct ResumoDoRotulo {
    db::Query *estado = nullptr;
    TControlGrid *grade = nullptr;
    std::function<void()> recarregaLivro;
};

// Opens the entry list of a label (`parcial` 1 from the partial form) for the record's id, or
// for the state summary's current row, and reloads the figure's summary when the list closes,
// also when it fails: a state summary is reopened, its grid rebuilt and put back into edit
// when it has rows.
void AbreListaDoRotulo(const DetalheLancamento &d, int empresa, long long idRegistro, int parcial,
                       const ResumoDoRotulo &resumo);

} // namespace apuracao
