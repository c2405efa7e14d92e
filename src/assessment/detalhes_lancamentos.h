#pragma once

#include <string>

namespace apuracao {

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
};

// The label beside a figure, or nullptr when the figure has none.
const DetalheLancamento *DetalheDe(PainelDetalhe painel, const std::string &campo);

} // namespace apuracao
