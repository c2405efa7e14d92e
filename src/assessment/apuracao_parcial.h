#pragma once

#include "assessment/controle_estados.h"

#include "framework/detail_grid5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"

#include <string>

namespace apuracao {

class TF_ApuracaoIcmsIPIDetalhe;
struct DetalheLancamento;

// The partial assessment form: edits the detail form's current row of Q_ApuracaoParcial (its
// controls are bound to DS_ApuracaoParcial), shows the partial's own ICMS and IPI book and its
// ST and DIFAL states, and computes the partial.
class TF_ApuracaoIcmsIPIDetalheApuracaoParcial : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheApuracaoParcial(TF_ApuracaoIcmsIPIDetalhe &detalhe);
    ~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() override;

    TF_ApuracaoIcmsIPIDetalhe &Detalhe;

    ui::DBEdit *edtApuracaoPrincipal = nullptr;
    ui::DBEdit *edtApuracaoParcial = nullptr;
    ui::DBDateEdit *dtpDataInicial = nullptr;
    ui::DBDateEdit *dtpDataFinal = nullptr;
    ui::Button *btnApurar = nullptr;
    ui::Button *btnImprimirApuracao = nullptr;
    ui::Panel *pnlResultado = nullptr;
    ui::DBLookupComboBox *rcbCodigoObrigacaoIcms = nullptr;
    ui::DBEdit *dbeCodigoReceita = nullptr;
    ui::DBDateEdit *ddeDataVencimentoIcms = nullptr;
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *tbsICMSST = nullptr;
    ui::TabSheet *tbsDIFAL = nullptr;
    TControlGrid *dcgICMSST = nullptr;
    TControlGrid *dcgDIFAL = nullptr;

    db::Query &QryResumo;
    db::Query &Q_ResumoIcmsST;
    db::Query &Q_ResumoDIFAL;
    db::Query &Q_TabelaObrigacaoIcms;
    db::UpdateSql &upd_ResumoST;
    db::DataSource &dsResumo;
    db::DataSource &ds_TabelaObrigacaoIcms;

    void FormShow() override;
    void AtualizaResumosParcial();
    void AtivaDesativaCampos(const std::string &Tipo, bool ativa);
    void AtualizaListTabelaObrigacaoParcial(QComboBox &comBo);
    void ReabreResumo();
    // A "Detalhes" label: saves the partial, shows the entry list of its figure, then reloads
    // the figure's summary.
    void AbreLancamentos(const DetalheLancamento &d);

    // The computation (apuracao_parcial_calculo.cpp).
    void btnApurarClick();
    // The book of the partial (livro_apuracao.cpp).
    void btnImprimirApuracaoClick();
    void GerarApuracaoIcmsSTParcial(long long idApuracao);
    void GerarApuracaoDIFALParcial(long long idApuracao);
    void GravaAtualizaApuracaoIPIParcial(long long idApuracao, db::DateTime dataApuracao);
    void GravaAtualizaApuracaoIcmsST();
    void GravaAtualizaApuracaoDIFAL();

private:
    db::Query &Registro() const;
    db::Field &Campo(const char *nome) const;
};

} // namespace apuracao
