#include "declarations/dief_impostos_devidos.h"

#include "declarations/dief_sql.h"
#include "declarations/exportacao_dief.h"

#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"

#include "platform/db/numtext.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QGridLayout>

namespace declaracoes {

namespace {

double ouZero(const db::Field &f) {
    return f.isNull() ? 0.0 : f.asFloat();
}

} // namespace

TF_ExportarDIEFDetImpostosDevidos::TF_ExportarDIEFDetImpostosDevidos(QWidget *owner,
                                                                     TF_ExportacaoDIEF &dief)
    : TF_DetailGrid5(owner, "F_ExportarDIEFDetImpostosDevidos"), Dief(dief) {
    setCaption("Detalhes Impostos Devidos no Mês Referência");
    auto *g = new QGridLayout(Corpo);
    db::DataSource *ds = &Dief.DS_AnexoIII;
    g->addWidget(new ui::Label(Corpo, "lblReferencia", "Referência"), 0, 0);
    dbtReferencia = new ui::DBText(Corpo, "dbtReferencia");
    dbtReferencia->bind(ds, "REFERENCIA");
    dbtReferencia->setStyleSheet("font-weight: bold");
    g->addWidget(dbtReferencia, 0, 1);
    g->addWidget(new ui::Label(Corpo, "lblReceita", "Receita"), 1, 0);
    dbeReceita = new ui::DBEdit(Corpo, "dbeReceita");
    dbeReceita->bind(ds, "CODIGO");
    dbeReceita->setFixedWidth(90);
    dbeReceita->onExit = [this] { dbeReceitaExit(); };
    g->addWidget(dbeReceita, 1, 1);
    btnBuscaReceita = new ui::SpeedButton(Corpo, "btnBuscaReceita", "...", "Pesquisar receita");
    btnBuscaReceita->onClick = [this] { btnBuscaReceitaClick(); };
    g->addWidget(btnBuscaReceita, 1, 2);
    dbtReceita = new ui::DBText(Corpo, "dbtReceita");
    dbtReceita->bind(ds, "DESCRICAO");
    dbtReceita->setStyleSheet("font-weight: bold; color: navy");
    dbtReceita->setMinimumWidth(280);
    g->addWidget(dbtReceita, 1, 3);
    g->addWidget(new ui::Label(Corpo, "lblValor", "Valor"), 2, 0);
    dbeValor = new ui::DBEdit(Corpo, "dbeValor");
    dbeValor->bind(ds, "VALOR");
    dbeValor->onExit = [this] { dbeValorExit(); };
    g->addWidget(dbeValor, 2, 1);
    g->addWidget(new ui::Label(Corpo, "lblRessarcimento", "Ressarcimento"), 3, 0);
    dbeRessarcimento = new ui::DBEdit(Corpo, "dbeRessarcimento");
    dbeRessarcimento->bind(ds, "RESSARCIMENTO");
    dbeRessarcimento->onExit = [this] { dbeRessarcimentoExit(); };
    g->addWidget(dbeRessarcimento, 3, 1);
    g->addWidget(new ui::Label(Corpo, "lblTotal", "Total"), 4, 0);
    dbtTotal = new ui::DBText(Corpo, "dbtTotal");
    dbtTotal->bind(ds, "VALOR_TOTAL");
    dbtTotal->setStyleSheet("font-weight: bold");
    g->addWidget(dbtTotal, 4, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    resize(560, 260);
    created();
}

void TF_ExportarDIEFDetImpostosDevidos::btnBuscaReceitaClick() {
    const db::Value codigo =
        framework::F_PesquisaGlobal5->Open(dief::kSqlReceitas, 1, 2, 3, framework::pgWordSearch);
    db::Query &q = *MainTable;
    if (codigo.isNull()) {
        q.fieldByName("CODIGO").clear();
        return;
    }
    q.fieldByName("CODIGO").setValue(codigo);
    ValidaReceita();
}

void TF_ExportarDIEFDetImpostosDevidos::dbeReceitaExit() {
    db::Field &codigo = MainTable->fieldByName("CODIGO");
    if (common::AllTrim(dbeReceita->value()).empty()) {
        for (const char *campo : {"ID_DIEF_OUTRAS_OBRIGACOES", "CODIGO", "DESCRICAO"})
            MainTable->fieldByName(campo).clear();
        return;
    }
    const double novo = ouZero(codigo);
    const db::Value antigo = codigo.oldValue();
    if (novo != (antigo.isNull() ? 0.0 : antigo.toFloat()))
        ValidaReceita();
}

void TF_ExportarDIEFDetImpostosDevidos::ValidaReceita() {
    db::Query &q = *MainTable;
    const db::Value codigo = q.fieldByName("CODIGO").value();
    db::Query usado;
    usado.setSql(dief::kSqlReceitaJaInformada);
    usado.paramByName("ID_APURACAO_ICMS").setValue(q.fieldByName("ID_APURACAO_ICMS").value());
    usado.paramByName("CODIGO").setValue(codigo);
    usado.open();
    if (usado.fieldByName("QUANTIDADE").asInteger() > 0) {
        ui::messageBox("Código da Receita, já informado no Anexo III !",
                       ui::MessageKind::Information);
        dbeReceita->setFocus();
        setActiveControl(dbeReceita);
        ui::silentAbort();
    }
    db::Query receita;
    receita.setSql(dief::kSqlReceitaPorCodigo);
    receita.paramByName("CODIGO").setValue(codigo);
    receita.open();
    if (receita.isEmpty())
        return;
    for (const char *campo : {"ID_DIEF_OUTRAS_OBRIGACOES", "CODIGO", "DESCRICAO"})
        q.fieldByName(campo).setValue(receita.fieldByName(campo).value());
}

void TF_ExportarDIEFDetImpostosDevidos::CalculaValorTotal() {
    db::Query &q = *MainTable;
    q.fieldByName("VALOR_TOTAL")
        .setValue(db::Value(db::numbers::subtract(ouZero(q.fieldByName("VALOR")),
                                                  ouZero(q.fieldByName("RESSARCIMENTO")))));
}

void TF_ExportarDIEFDetImpostosDevidos::B_GravaClick() {
    if (common::AllTrim(dbeReceita->value()).empty()) {
        ui::messageBox("Informe o Campo Receita! ", ui::MessageKind::Information);
        dbeReceita->setFocus();
        setActiveControl(dbeReceita);
        ui::silentAbort();
    }
    TF_DetailGrid5::B_GravaClick();
}

} // namespace declaracoes
