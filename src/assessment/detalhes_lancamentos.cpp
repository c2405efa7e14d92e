// The "Detalhes" labels of the detail form: each opens the entry list of its figure and reloads
// the figure's summary when the list closes.
#include "assessment/detalhes_lancamentos.h"

#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

namespace apuracao {

namespace {

using P = PainelDetalhe;

const DetalheLancamento kDetalhes[] = {
    {P::Icms, "OUTROS_DEBITOS_ICMS", "Label15", "Outros Débitos - ICMS", "ICMS"},
    {P::Icms, "ESTORNOS_CREDITO_ICMS", "Label16", "Estorno de Créditos - ICMS", "ICMS"},
    {P::Icms, "OUTROS_CREDITO_ICMS", "Label1", "Outros Créditos - ICMS", "ICMS"},
    {P::Icms, "ESTORNOS_DEBITO_ICMS", "Label2", "Estorno de Débitos - ICMS", "ICMS"},
    {P::Icms, "DEDUCAO_ICMS", "Label10", "Deduções - ICMS", "ICMS"},
    {P::Icms, "DEBITOS_EXTRA_APURACAO", "Label32",
     "Valores recolhidos ou a recolher extra-apuração - ICMS", "ICMS", "Label4"},
    {P::Ipi, "OUTROS_DEBITOS_IPI", "Label17", "Outros Débitos - IPI", "IPI"},
    {P::Ipi, "ESTORNOS_CREDITO_IPI", "Label18", "Estorno de Créditos - IPI", "IPI"},
    {P::Ipi, "OUTROS_CREDITO_IPI", "Label20", "Outros Créditos - ICMS IPI", "IPI"},
    {P::Ipi, "ESTORNOS_DEBITO_IPI", "Label21", "Estorno de Débitos - IPI", "IPI"},
    {P::Ipi, "DEDUCAO_IPI", "Label22", "Deduções - IPI", "IPI"},
    {P::St, "OUTROS_DEBITOS_ICMS", "lblDetalheDebitosST", "Outros Débitos - ICMS ST", "ST"},
    {P::St, "ESTORNOS_CREDITO_ICMS", "lblDetalheEstornoCreditoST", "Estorno de Créditos - ICMS ST",
     "ST"},
    {P::St, "OUTROS_CREDITO_ICMS", "lblDetalheCreditosST", "Outros Créditos - ICMS ST", "ST"},
    {P::St, "ESTORNOS_DEBITO_ICMS", "lblDetalheEstornoCreditosST", "Estorno de Débitos - ICMS ST",
     "ST"},
    {P::St, "DEDUCAO_ICMS", "lblDetalheDeducoesST", "Deduções - ICMS ST", "ST"},
    {P::Difal, "OUTROS_DEBITOS_DIFAL", "lblDetalheDebitoDIFAL", "Outros Débitos - DIFAL", "DIFAL"},
    {P::Difal, "ESTORNOS_CREDITO_DIFAL", "lblDetalheEstornoCreditoDIFAL",
     "Estorno de Créditos - DIFAL", "DIFAL"},
    {P::Difal, "OUTROS_CREDITO_DIFAL", "lblDetalheOutrosCreditosDIFAL", "Outros Créditos - DIFAL",
     "DIFAL"},
    {P::Difal, "ESTORNOS_DEBITO_DIFAL", "lblDetalheEstornoDebitoDIFAL",
     "Estorno de Débitos - DIFAL", "DIFAL"},
    {P::Difal, "DEDUCAO_DIFAL", "lblDetalheDeducoesDIFAL", "Deduções - DIFAL", "DIFAL"},
    {P::Fcp, "OUTROS_DEBITOS_DIFAL", "Label27", "Outros Débitos - FCP", "FCP"},
    {P::Fcp, "ESTORNOS_CREDITO_DIFAL", "Label28", "Estorno de Créditos - FCP", "FCP"},
    {P::Fcp, "OUTROS_CREDITO_DIFAL", "Label29", "Outros Créditos - FCP", "FCP"},
    {P::Fcp, "ESTORNOS_DEBITO_DIFAL", "Label30", "Estorno de Débitos - FCP", "FCP"},
    {P::Fcp, "DEDUCAO_DIFAL", "Label31", "Deduções - FCP", "FCP"},
};

bool editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

} // namespace

const DetalheLancamento *DetalheDe(PainelDetalhe painel, const std::string &campo) {
    for (const DetalheLancamento &d : kDetalhes)
        if (d.painel == painel && campo == d.campo)
            return &d;
    return nullptr;
}

void AbreListaDoRotulo(const DetalheLancamento &d, int empresa, long long idRegistro, int parcial,
                       const ResumoDoRotulo &resumo) {
    long long chave = idRegistro;
    if (db::Query *e = resumo.estado) {
        chave = e->fieldByName(d.painel == PainelDetalhe::St ? "ID_APURACAO_ICMS_ST"
                                                             : "ID_APURACAO_DIFAL")
                    .asInteger();
        if (editando(*e))
            e->post(); // the column's typed payment data stays in the summary's cache
    }
    struct Recarrega {
        const ResumoDoRotulo &r;
        ~Recarrega() {
            ui::guarded([this] {
                if (!r.estado) {
                    r.recarregaLivro();
                    return;
                }
                r.estado->close();
                r.estado->open();
                if (r.grade)
                    r.grade->refresh();
                if (!r.estado->isEmpty())
                    r.estado->edit();
            });
        }
    } recarrega{resumo};
    MostraLancamentos(d.tipo, d.detalhe, empresa, chave, parcial);
}

void TF_ApuracaoIcmsIPIDetalhe::AbreLancamentos(const DetalheLancamento &d) {
    db::Query &m = Lista.MainTable;
    // The lists of the assessment row read its stored state; DIFAL and FCP read only their
    // state row.
    if (d.painel != PainelDetalhe::Difal && d.painel != PainelDetalhe::Fcp && editando(m)) {
        Grava();
        Altera();
    }
    ResumoDoRotulo resumo{nullptr, nullptr, [this] {
                              QryResumo.close();
                              QryResumo.open();
                          }};
    switch (d.painel) {
    case PainelDetalhe::Icms:
    case PainelDetalhe::Ipi:
        break;
    case PainelDetalhe::St:
        resumo.estado = &Q_ResumoIcmsST;
        resumo.grade = dcgICMSST;
        break;
    case PainelDetalhe::Difal:
        resumo.estado = &Q_ResumoDIFAL;
        resumo.grade = DBCtrlGrid1;
        break;
    case PainelDetalhe::Fcp:
        resumo.estado = &Q_ResumoFCP;
        resumo.grade = grdFCP;
        break;
    }
    AbreListaDoRotulo(d, static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()),
                      Campo("ID_APURACAO_ICMS").asInteger(), 0, resumo);
}

} // namespace apuracao
