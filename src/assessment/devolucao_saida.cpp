// The returned-sales history of the "Parâmetros" page: its two E110 options, the history code
// and the checks on it while it is typed.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "ui/application.h"

namespace apuracao {

namespace {

const char *const kSqlPesquisaHistoricoDevolucao = R"(SELECT H.ID_HISTORICO_ICMS "Código Histórico",
       H.DESCRICAO "Descrição",
       H.CODIGO_SUBITEM "Código SubItem",
       DECODE(H.TIPO, 'E', 'Dedução', 'D', 'Débito', 'Crédito') "Tipo",
       DECODE(H.ESTORNO, 1, 'Sim', 'Não') "Estorno",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Fundamentação Legal"
  FROM korva_fis.historico_icms H
 WHERE H.estorno = 0
   AND H.tipo = 'D')";

const char *const kSqlHistoricoDevolucao = R"(select h.id_historico_icms,
       h.descricao,
       h.codigo_subitem,
       h.descricao_fundamentacao_legal,
       h.tipo,
       h.estorno
  from korva_fis.historico_icms h
 where h.id_historico_icms = :id_historico_icms)";

bool editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::HabilitaHistoricoDevolucao() {
    const bool habilita = CK_GeraRegistro_c197->isEnabled() &&
                          CK_DevolucaoSaidaDebito_e110->isChecked() &&
                          CK_DevolucaoSaidaCredito_e110->isChecked();
    DBEdt_HistoricoDevolucaoSaida->setEnabled(habilita);
    Label34->setEnabled(habilita);
    SpB_HistoricoDevolucaoSaida->setEnabled(habilita);
    QPalette p = DBEdt_HistoricoDevolucaoSaida->palette();
    p.setColor(QPalette::Base, habilita ? QColor(Qt::white) : QColor(0xC8, 0xC8, 0xC8));
    DBEdt_HistoricoDevolucaoSaida->setPalette(p);
}

void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaDebito_e110Click() {
    HabilitaHistoricoDevolucao();
    db::Query &m = Lista.MainTable;
    if (CK_DevolucaoSaidaDebito_e110->isChecked() && editando(m)) {
        Campo("DEVOLUCAO_SAIDA_DEBITO_E110").setAsString("1");
        // The other box's own click follows the change of its field.
        CK_DevolucaoSaidaCredito_e110Click();
        return;
    }
    CK_DevolucaoSaidaCredito_e110Click();
}

void TF_ApuracaoIcmsIPIDetalhe::CK_DevolucaoSaidaCredito_e110Click() {
    HabilitaHistoricoDevolucao();
    db::Query &m = Lista.MainTable;
    if (!DBEdt_HistoricoDevolucaoSaida->isEnabled() && editando(m) &&
        !common::AllTrim(Campo("ID_HISTORICO_ICMS").asString()).empty()) {
        Campo("ID_HISTORICO_ICMS").clear();
        Campo("DESCRICAO_HISTORICO_ICMS").clear();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::SpB_HistoricoDevolucaoSaidaClick() {
    setActiveControl(DBEdt_HistoricoDevolucaoSaida);
    const db::Value codigo = framework::F_PesquisaGlobal5->Open(
        kSqlPesquisaHistoricoDevolucao, 1, 2, 1, framework::pgWordSearch, "Descrição");
    if (codigo.isNull())
        return;
    db::Query &m = Lista.MainTable;
    if (!editando(m))
        m.edit();
    Campo("ID_HISTORICO_ICMS").setValue(codigo);
    DBEdt_HistoricoDevolucaoSaidaExit();
}

void TF_ApuracaoIcmsIPIDetalhe::DBEdt_HistoricoDevolucaoSaidaExit() {
    db::Query &m = Lista.MainTable;
    auto limpaDescricao = [&] {
        if (Campo("DESCRICAO_HISTORICO_ICMS").isNull())
            return;
        if (!editando(m))
            m.edit();
        Campo("DESCRICAO_HISTORICO_ICMS").clear();
    };
    const std::string digitado = common::AllTrim(DBEdt_HistoricoDevolucaoSaida->value());
    if (digitado.empty()) {
        limpaDescricao();
        return;
    }
    db::Query q("Data_Base");
    q.setSql(kSqlHistoricoDevolucao);
    q.paramByName("id_historico_icms").setValue(Campo("ID_HISTORICO_ICMS").value());
    q.open();
    auto recusa = [&](const std::string &texto) {
        ui::messageBox(texto, ui::MessageKind::Warning);
        limpaDescricao();
        setActiveControl(DBEdt_HistoricoDevolucaoSaida);
        ui::silentAbort();
    };
    if (q.isEmpty())
        recusa("Código Histórico " + digitado + " inválido ou não cadastrado.");
    const std::string descricao = q.fieldByName("DESCRICAO").asString();
    if (q.fieldByName("TIPO").asString() != "D")
        recusa("Atenção! O Histórico \"" + descricao + "\" Não é do tipo \"Débito\".");
    if (q.fieldByName("ESTORNO").asInteger() > 0)
        recusa("Atenção! O Histórico \"" + descricao + "\" Não pode ser do tipo \"Estorno\".");
    if (!editando(m))
        m.edit();
    Campo("DESCRICAO_HISTORICO_ICMS").setValue(db::Value(descricao));
}

} // namespace apuracao
