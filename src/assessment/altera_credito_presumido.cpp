/*
 * Lets the user overwrite the presumed-credit columns of the items selected in the detail form.
 * Every column has a checkbox that enables its input, and on saving both the checkbox state and
 * the input value are bound to one SQL statement. B_GravaClick asks and validates first, then
 * AlteraCreditoPresumidoItens writes and tells Detalhe to update its marked items. V_TipoNota is
 * shared state: it is cleared when the form is created and closed, so it has to be filled in
 * between, before saving. Stopping a handler midway relies on ui::silentAbort not returning.
 */
#include "assessment/altera_credito_presumido.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/notas_sql.h"

#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "platform/db/error.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace apuracao {

TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito
    *F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito = nullptr;

namespace {

// "Deseja mesmo limpar o campo "X" do Credito Presumido ou Outorgado ...?"
void confirmaLimpeza(const std::string &campo) {
    // Any answer other than Yes, including dismissing the box, aborts the handler that asked, so
    // no later check or write of that save runs.
    if (ui::messageBox("Deseja mesmo limpar o campo \"" + campo +
                           "\" do Credito Presumido ou Outorgado para as linhas selecionadas?",
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();
}

// Text is trimmed, so an input holding only blanks counts as empty wherever this is used.
std::string textoDe(const QLineEdit &e) {
    return common::AllTrim(e.text().toStdString());
}

} // namespace

// Builds the controls, lays them out and wires the handlers. The form keeps a reference to
// detalhe, not a copy, so that form has to outlive this one.
TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::
    TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito(TF_ApuracaoIcmsIPIDetalhe &detalhe)
    : TF_DetailGrid5(&detalhe, "F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito"),
      Detalhe(detalhe) {
    setCaption("Alterar Colunas do grupo Crédito Presumido / Crédito Outorgado dos itens "
               "selecionados");
    // Wide enough for its long caption beside the title bar's buttons.
    resize(fontMetrics().horizontalAdvance(windowTitle()) + 160, height());
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    auto *grade = new QGridLayout(Corpo);
    ckbCodAjusteDocFiscal =
        new ui::CheckBox(Corpo, "ckbCodAjusteDocFiscal", "Código Ajuste Doc. Fiscal");
    Edt_CodigoAjuste = new ui::Edit(Corpo, "Edt_CodigoAjuste");
    Edt_CodigoAjuste->setMaxLength(10);
    ckbCodAjusteApuracaoICMS =
        new ui::CheckBox(Corpo, "ckbCodAjusteApuracaoICMS", "Código Ajuste Apuração ICMS");
    Edt_CodigoAjusteApuracao = new ui::Edit(Corpo, "Edt_CodigoAjusteApuracao");
    Edt_CodigoAjusteApuracao->setMaxLength(10);
    ckbHistorico = new ui::CheckBox(Corpo, "ckbHistorico", "Histórico");
    Edt_Historico = new NumEditHistorico(Corpo);
    Edt_Historico->setObjectName("Edt_Historico");
    // The history code is a whole number and its text goes straight to the lookup query, so it is
    // shown without decimals or separator: 1234 has to stay 1234.
    Edt_Historico->setDecimals(0);
    Edt_Historico->setShowSeparator(false);
    Spb_Historico = new ui::SpeedButton(Corpo, "Spb_Historico", "...", "Pesquisar (F3)");
    Lbl_Historico = new ui::Label(Corpo, "Lbl_Historico");
    Lbl_Historico->setMinimumWidth(260);
    ckbAliquota = new ui::CheckBox(Corpo, "ckbAliquota", "Alíquota");
    Edt_Aliquota = new framework::TNumEdit(Corpo);
    Edt_Aliquota->setObjectName("Edt_Aliquota");
    Edt_Aliquota->setDecimals(2);
    Edt_Aliquota->setShowSeparator(true);
    ckbAtualizaBaseCalculo = new ui::CheckBox(Corpo, "ckbAtualizaBaseCalculo",
                                              "  Atualizar Base Cálculo e Valor do Imposto");
    grade->addWidget(ckbCodAjusteDocFiscal, 0, 0);
    grade->addWidget(Edt_CodigoAjuste, 0, 1);
    grade->addWidget(ckbCodAjusteApuracaoICMS, 1, 0);
    grade->addWidget(Edt_CodigoAjusteApuracao, 1, 1);
    grade->addWidget(ckbHistorico, 2, 0);
    grade->addWidget(Edt_Historico, 2, 1);
    grade->addWidget(Spb_Historico, 2, 2);
    grade->addWidget(Lbl_Historico, 2, 3);
    grade->addWidget(ckbAliquota, 3, 0);
    grade->addWidget(Edt_Aliquota, 3, 1);
    grade->addWidget(ckbAtualizaBaseCalculo, 4, 0, 1, 4);
    // Spare width goes to the description label's column and spare height to the empty row 5,
    // which keeps the inputs packed at the top when the form grows.
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(5, 1);

    ckbCodAjusteDocFiscal->onClick = [this] { ckbCodAjusteDocFiscalClick(); };
    ckbCodAjusteApuracaoICMS->onClick = [this] { ckbCodAjusteApuracaoICMSClick(); };
    ckbHistorico->onClick = [this] { ckbHistoricoClick(); };
    ckbAliquota->onClick = [this] { ckbAliquotaClick(); };
    Edt_Historico->onExit = [this] { Edt_HistoricoExit(); };
    Spb_Historico->onClick = [this] { Spb_HistoricoClick(); };
    // F3 on the history box opens the search.
    onKeyDown = [this](int &Key, Qt::KeyboardModifiers Shift) {
        if (activeControl() == Edt_Historico)
            Edt_HistoricoKeyDown(Key, Shift);
    };
    // Key preview lets the form's own onKeyDown see F3 while the history input has the focus.
    setKeyPreview(true);
    // Comes last, when all controls exist and their handlers are set.
    created();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormCreate() {
    V_TipoNota.clear();
    TF_DetailGrid5::FormCreate();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormClose(ui::CloseAction &Action) {
    V_TipoNota.clear();
    TF_DetailGrid5::FormClose(Action);
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::FormShow() {
    TF_DetailGrid5::FormShow();
    // The list type is spelled out because the inputs are of different classes, and a bare brace
    // list of mixed pointer types would not deduce.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{
             Edt_CodigoAjuste, Edt_CodigoAjusteApuracao, Edt_Historico, Edt_Aliquota})
        e->clear();
    Lbl_Historico->setCaption("");
    for (ui::CheckBox *c : {ckbCodAjusteDocFiscal, ckbCodAjusteApuracaoICMS, ckbHistorico,
                            ckbAliquota, ckbAtualizaBaseCalculo})
        c->setChecked(false);
    // The enabled state of each input follows from its checkbox, so the handlers are run by hand
    // after the reset. All inputs start disabled, and only the base and value checkbox stays free
    // to tick on its own.
    ckbCodAjusteDocFiscalClick();
    ckbCodAjusteApuracaoICMSClick();
    ckbHistoricoClick();
    ckbAliquotaClick();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteDocFiscalClick() {
    Edt_CodigoAjuste->setEnabled(ckbCodAjusteDocFiscal->isChecked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbCodAjusteApuracaoICMSClick() {
    Edt_CodigoAjusteApuracao->setEnabled(ckbCodAjusteApuracaoICMS->isChecked());
}

// Unticking only disables the input and keeps its text, which is why a leftover code is still
// validated on saving.
void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbHistoricoClick() {
    Edt_Historico->setEnabled(ckbHistorico->isChecked());
    Spb_Historico->setEnabled(ckbHistorico->isChecked());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::ckbAliquotaClick() {
    // Ticking the rate also ticks and locks the base and value option. Unticking it unlocks that
    // option but clears it too, even if the user had ticked it before choosing the rate.
    const bool marcada = ckbAliquota->isChecked();
    Edt_Aliquota->setEnabled(marcada);
    // A new rate always recomputes base and value.
    ckbAtualizaBaseCalculo->setChecked(marcada);
    ckbAtualizaBaseCalculo->setEnabled(!marcada);
}

// Looks up the typed code and shows its description. It runs on leaving the input, after a search
// and again on saving. An empty code is accepted and just blanks the label; an unknown one warns,
// returns the focus to the input and aborts the caller.
void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoExit() {
    // Opening the search window can take the focus from the input; without this test a half-typed
    // code would raise the warning over the search.
    if (pesquisandoHistorico_)
        return;
    const std::string texto = textoDe(*Edt_Historico);
    if (texto.empty()) {
        Lbl_Historico->setCaption("");
        return;
    }
    db::Query q("Data_Base");
    q.setSql(kSqlHistoricoIcms);
    q.paramByName("id_historico_icms").setAsString(texto);
    bool achou = false;
    try {
        q.open();
        achou = !q.isEmpty();
    } catch (const db::Error &) {
        achou = false; // not a number: no such history
    }
    if (!achou) {
        ui::messageBox("Código Histórico " + texto + " inválido ou não cadastrado.",
                       ui::MessageKind::Warning);
        Lbl_Historico->setCaption("");
        setActiveControl(Edt_Historico);
        ui::silentAbort();
    }
    Lbl_Historico->setCaption(q.fieldByName("DESCRICAO").asString());
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Edt_HistoricoKeyDown(
    int &Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) {
        // Zeroing the key marks F3 as handled.
        Key = 0;
        Spb_Historico->click();
    }
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::Spb_HistoricoClick() {
    setActiveControl(Edt_Historico);
    db::Value codigo;
    {
        // The guard object drops the flag at the end of this block, also when the search throws.
        // The block has to end before Edt_HistoricoExit is called below, or that call would return
        // at once and leave the label stale.
        pesquisandoHistorico_ = true;
        struct Fim {
            bool &f;
            ~Fim() { f = false; }
        } fim{pesquisandoHistorico_};
        codigo = framework::F_PesquisaGlobal5->Open(kSqlPesquisaHistoricoIcms, 1, 1, 1,
                                                    framework::pgWordSearch);
    }
    // A null result leaves the code and its description as they were.
    if (codigo.isNull())
        return;
    Edt_Historico->setValue(codigo.toFloat());
    setActiveControl(Edt_Historico);
    Edt_HistoricoExit();
}

// All questions and checks come before the write, so an abort at any of them leaves the items
// unchanged and the form open.
void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::B_GravaClick() {
    struct Caixa {
        ui::CheckBox *caixa;
        QLineEdit *entrada;
        const char *campo;
    };
    // A ticked box with an empty input means clearing that column, so it needs a confirmation.
    // With two such boxes the user is asked twice, and one refusal cancels the whole save.
    for (const Caixa &c :
         {Caixa{ckbCodAjusteDocFiscal, Edt_CodigoAjuste, "Código Ajuste Doc. Fiscal"},
          Caixa{ckbCodAjusteApuracaoICMS, Edt_CodigoAjusteApuracao, "Código Ajuste Apuração ICMS"},
          Caixa{ckbHistorico, Edt_Historico, "Histórico"}})
        if (c.caixa->isChecked() && textoDe(*c.entrada).empty())
            confirmaLimpeza(c.campo);
    if (ckbAliquota->isChecked()) {
        const std::string aliquota = textoDe(*Edt_Aliquota);
        if (aliquota.empty() || aliquota == "0")
            confirmaLimpeza("Alíquota");
    }
    if (!ckbCodAjusteDocFiscal->isChecked() && !ckbCodAjusteApuracaoICMS->isChecked() &&
        !ckbHistorico->isChecked() && !ckbAliquota->isChecked() &&
        !ckbAtualizaBaseCalculo->isChecked()) {
        ui::messageBox("Atenção! Nenhuma opção foi marcada. Por favor verifique!",
                       ui::MessageKind::Warning);
        ui::silentAbort();
    }
    // Validates the history code once more, since saving need not follow a focus change. An empty
    // code passes, so a confirmed clearing is not blocked here.
    Edt_HistoricoExit();
    // Has to run before close(), because FormClose empties V_TipoNota.
    AlteraCreditoPresumidoItens(V_TipoNota);
    close();
}

void TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito::AlteraCreditoPresumidoItens(
    const std::string &Tipo) {
    // Repeats the test of B_GravaClick so that a direct call with nothing ticked neither runs the
    // statement nor updates the detail form.
    if (!ckbCodAjusteDocFiscal->isChecked() && !ckbCodAjusteApuracaoICMS->isChecked() &&
        !ckbHistorico->isChecked() && !ckbAliquota->isChecked() &&
        !ckbAtualizaBaseCalculo->isChecked())
        return;
    auto flag = [](ui::CheckBox *c) { return c->isChecked() ? 1.0 : 0.0; };
    // An empty input is sent as 0 without asking the control for its value. Clearing the history
    // thus binds p_atualiza_historico = 1 with p_codigo_historico = 0, while an unticked box binds
    // flag 0 next to whatever its input still holds.
    auto numero = [](const framework::TNumEdit &e) { return textoDe(e).empty() ? 0.0 : e.Value(); };
    db::Query bloco("Data_Base");
    bloco.setSql(kSqlAlteraCredPresumidoOutorgado);
    bloco.paramByName("p_atualiza_cod_ajuste_doc").setAsFloat(flag(ckbCodAjusteDocFiscal));
    bloco.paramByName("p_cod_ajuste_doc").setAsString(Edt_CodigoAjuste->value());
    bloco.paramByName("p_atualiza_cod_ajuste_apura").setAsFloat(flag(ckbCodAjusteApuracaoICMS));
    bloco.paramByName("p_cod_ajuste_apuracao").setAsString(Edt_CodigoAjusteApuracao->value());
    bloco.paramByName("p_atualiza_historico").setAsFloat(flag(ckbHistorico));
    bloco.paramByName("p_codigo_historico").setAsFloat(numero(*Edt_Historico));
    bloco.paramByName("p_atualiza_aliquota").setAsFloat(flag(ckbAliquota));
    bloco.paramByName("p_aliquota").setAsFloat(numero(*Edt_Aliquota));
    bloco.paramByName("p_atualiza_base_valor").setAsFloat(flag(ckbAtualizaBaseCalculo));
    bloco.paramByName("tipo").setAsString(Tipo);
    bloco.execSql();
    // Runs only once the statement has succeeded. The statement receives Tipo as it is, but here
    // everything other than "S" becomes "E", an empty type included.
    Detalhe.AtualizaItensMarcados(Tipo == "S" ? "S" : "E", false);
}

} // namespace apuracao
