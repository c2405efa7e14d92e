#pragma once

#include "framework/detail_grid5.h"
#include "framework/num_edit.h"

#include "ui/controls.h"

#include <string>

namespace apuracao {

class TF_ApuracaoIcmsIPIDetalhe;

// The history code box of the batch form: a whole number with an exit event.
using NumEditHistorico = ui::FocusEvents<framework::TNumEdit>;

// Changes the presumed/granted credit columns of the items under key 99 of KORVA.CLAUSULA_IN
// in one call, then rereads and unmarks the detail form's shown marked rows. Edits no dataset.
class TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(
        TF_ApuracaoIcmsIPIDetalhe &detalhe);

    // "E" incoming, "S" outgoing; empty while the form is not in use.
    std::string V_TipoNota;

    ui::CheckBox *ckbCodAjusteDocFiscal = nullptr;
    ui::Edit *Edt_CodigoAjuste = nullptr;
    ui::CheckBox *ckbCodAjusteApuracaoICMS = nullptr;
    ui::Edit *Edt_CodigoAjusteApuracao = nullptr;
    ui::CheckBox *ckbHistorico = nullptr;
    NumEditHistorico *Edt_Historico = nullptr;
    ui::SpeedButton *Spb_Historico = nullptr;
    ui::Label *Lbl_Historico = nullptr;
    ui::CheckBox *ckbAliquota = nullptr;
    framework::TNumEdit *Edt_Aliquota = nullptr;
    ui::CheckBox *ckbAtualizaBaseCalculo = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction &Action) override;
    void B_GravaClick() override;
    void ckbCodAjusteDocFiscalClick();
    void ckbCodAjusteApuracaoICMSClick();
    void ckbHistoricoClick();
    void ckbAliquotaClick();
    void Edt_HistoricoExit();
    void Edt_HistoricoKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void Spb_HistoricoClick();
    void AlteraCreditoPresumidoItens(const std::string &Tipo);

private:
    TF_ApuracaoIcmsIPIDetalhe &Detalhe;
    // While the history's own search is open: the box lost the focus to it, not to the user.
    bool pesquisandoHistorico_ = false;
};

// The batch form while a batch button's click shows it.
extern TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito
    *F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;

} // namespace apuracao
