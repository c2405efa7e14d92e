// The presumed/granted credit batch of the review grids: the shown marked items go to key 99 of
// KORVA.CLAUSULA_IN and the batch form changes them in one call.
#include "assessment/apuracao_detalhe.h"

#include "assessment/altera_credito_presumido.h"

#include "common/rotinas_banco.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <memory>
#include <optional>

namespace apuracao {

int TF_ApuracaoIcmsIPIDetalhe::CarregaItensSelecionados(const std::string &Tipo) {
    common::LimpaClausulaIN(99);
    const std::string grid = Tipo == "S" ? "S" : "E";
    ui::DBGrid &g = GridNotas(grid);
    db::Query &q = QueryNotas(grid);
    if (!q.active())
        return 0;
    const int marca = q.fieldByName("SELECIONADO").index();
    const int id = q.fieldByName("ID_ITEM_NOTA").index();
    int total = 0;
    for (int r = 0; r < g.rowCount(); ++r) {
        const int registro = g.recordIndex(r);
        if (registro < 0 || !q.rowLoaded(registro) || q.valueAt(registro, marca).isNull() ||
            q.valueAt(registro, marca).toFloat() != 1)
            continue;
        common::GravaClausulaIN(99, q.valueAt(registro, id).toFloat());
        ++total;
    }
    return total;
}

void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_CreditoClick() {
    ExecutaLoteCreditoPresumido("E");
}

void TF_ApuracaoIcmsIPIDetalhe::SpdB_CreditoPresumido_DebitoClick() {
    ExecutaLoteCreditoPresumido("S");
}

void TF_ApuracaoIcmsIPIDetalhe::ExecutaLoteCreditoPresumido(const std::string &Tipo) {
    db::Query &q = QueryNotas(Tipo);
    if (q.state() == db::DataSetState::Edit)
        q.post();
    if (CarregaItensSelecionados(Tipo) == 0) {
        ui::messageBox(Tipo == "E" ? "Não foi selecionado Notas Entradas."
                                   : "Não foi selecionado Notas Saídas.",
                       ui::MessageKind::Warning);
        ui::silentAbort();
    }
    vAtualizaCreditoPresumidoManual = false;
    const std::optional<db::Bookmark> posicao =
        q.active() ? std::optional(q.bookmark()) : std::nullopt;
    // Created for this click and released when it returns, also on an error.
    struct Libera {
        db::Query &q;
        const std::optional<db::Bookmark> &posicao;
        std::unique_ptr<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito> forma;
        ~Libera() {
            F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = nullptr;
            forma.reset();
            if (posicao && q.active() && q.recordCount() > 1 && q.bookmarkValid(*posicao))
                q.gotoBookmark(*posicao);
        }
    } libera{q, posicao,
             std::make_unique<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito>(*this)};
    F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = libera.forma.get();
    libera.forma->V_TipoNota = Tipo;
    libera.forma->showModal();
}

} // namespace apuracao
