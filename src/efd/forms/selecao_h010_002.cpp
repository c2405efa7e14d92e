// The H010 selection of the 2.0.2 writer: the stock's inventory rows loaded into a grid, each
// with a mark that lives in the query's cache alone; a run writes the marked rows and closes
// the query, so the next run needs a load.
#include "efd/forms/exportacao_004.h"

#include "efd/engine/edicoes.h"

#include "platform/db/datetime.h"
#include "ui/dbgrid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace efd {

void TF_ExportacaoEFD203::MontaGradeSelecao(QWidget *grupo) {
    auto *v = new QVBoxLayout(grupo);
    const Registro *h010 = EncontraRegistro(layout_, "H010");
    if (!h010)
        throw std::logic_error("EFD " + layout_.codigo + ": no record H010");
    Q_RegistroH005_H010.setSql(h010->sql);
    // No update object: a mark is posted to the cache and never reaches the database.
    Q_RegistroH005_H010.setCachedUpdates(true);

    cxGrid1 = new ui::DBGrid(grupo, "cxGrid1");
    cxGrid1->setDataSource(&DS_RegistroH005_H010);
    ui::GridColumn &codigo = cxGrid1->addColumn("COD_ITEM", "Código", 100);
    codigo.setReadOnly(true);
    codigo.setSummary(ui::SummaryKind::Count, "0");
    cxGrid1->addColumn("DESCRICAO", "Descrição Item", 330).setReadOnly(true);
    cxGrid1->addColumn("UNID", "Unid", 50).setReadOnly(true);
    // The mark's column has no caption.
    cxGrid1->addColumn("SELECIONA", " ", 40).setCheckBox(db::Value(1), db::Value(0));
    cxGrid1->setFooterVisible(true);
    cxGrid1->setFilterRowVisible(true);
    cxGrid1->setMinimumHeight(150);
    v->addWidget(cxGrid1, 1);

    auto *botoes = new QHBoxLayout;
    auto botao = [&](ui::SpeedButton *&b, const char *nome, const char *texto,
                     std::function<void()> clique) {
        b = new ui::SpeedButton(grupo, nome);
        b->setCaption(texto);
        b->setHint(texto);
        b->onClick = std::move(clique);
        botoes->addWidget(b);
    };
    botao(b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos",
          [this] { b_SelecionarTodosClick(); });
    botao(b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos",
          [this] { b_DesmarcarTodosClick(); });
    botao(b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção",
          [this] { b_InverterSelecaoClick(); });
    botoes->addStretch(1);
    v->addLayout(botoes);
}

void TF_ExportacaoEFD203::CheckBox1ClickSelecao() {
    const bool seleciona = CheckBox1->isChecked();
    GroupBox1->setVisible(seleciona);
    Label5->setVisible(seleciona);
    cxRadioGroup2->setVisible(seleciona);
    Redimensiona(seleciona ? 596 : 350);
    SpeedButton1->setEnabled(seleciona);
    // A run with the selection needs a load first.
    B_Imprime->setEnabled(!seleciona);
}

void TF_ExportacaoEFD203::LigaInventario(db::Query &q, db::DateTime inicio, db::DateTime fim) {
    auto liga = [&q](const char *nome, const db::Value &valor, db::DataType tipo) {
        if (db::Param *p = q.params().find(nome)) {
            p->setValue(valor);
            p->setDataType(tipo);
        }
    };
    using T = db::DataType;
    liga("data_base", CheckBox2->isChecked() ? db::Value(Data(cxDateEdit1)) : db::Value(), T::Date);
    liga("codigo_empresa", db::Value(static_cast<double>(EmpresaDespachada())), T::Float);
    liga("data_inicial", db::Value(inicio), T::Date);
    liga("data_final", db::Value(fim), T::Date);
    liga("custo", db::Value(0), T::Integer);
    liga("sequencial_tabela_preco", db::Value(), T::Float);
    liga("situacao", db::Value(std::string("#")), T::Text);
    liga("ultimo_processamento", db::Value(std::string("N")), T::Text);
    liga("empresa", db::Value(std::to_string(EmpresaDespachada())), T::Text);
}

// Every row starts with the mark of "Marcar Todos" / "Desmarcar Todos".
void TF_ExportacaoEFD203::SpeedButton1ClickSelecao() {
    db::Query &q = Q_RegistroH005_H010;
    q.close();
    LigaInventario(q, Data(Edit_Data_Inicial), Data(Edit_Data_Final));
    q.paramByName("seleciona").setAsInteger(cxRadioGroup2->itemIndex() == 0 ? 1 : 0);
    q.open();
    B_Imprime->setEnabled(true);
}

void TF_ExportacaoEFD203::Marca(const std::function<int(int)> &marca, bool umaVezPorCodigo) {
    db::Query &q = Q_RegistroH005_H010;
    if (!q.active() || cxGrid1->rowCount() == 0)
        return;
    // The codes of the rows shown (the grid's filter applies), in the grid's order.
    int coluna = 0;
    while (cxGrid1->column(coluna).fieldName() != "COD_ITEM")
        ++coluna;
    std::vector<std::string> codigos;
    for (int linha = 0; linha < cxGrid1->rowCount(); ++linha)
        if (cxGrid1->recordIndex(linha) >= 0)
            codigos.push_back(cxGrid1->cellText(linha, coluna));
    q.disableControls();
    try {
        const std::string *ultimo = nullptr;
        for (const std::string &c : codigos) {
            if (umaVezPorCodigo && ultimo && *ultimo == c)
                continue;
            if (!q.locate("COD_ITEM", db::Value(c)))
                continue;
            q.edit();
            db::Field &f = q.fieldByName("SELECIONA");
            f.setAsInteger(marca(f.isNull() ? 0 : f.asInteger()));
            q.post();
            ultimo = &c;
        }
    } catch (...) {
        q.cancel();
        q.enableControls();
        throw;
    }
    q.enableControls();
}

void TF_ExportacaoEFD203::b_SelecionarTodosClick() {
    Marca([](int) { return 1; }, false);
}

void TF_ExportacaoEFD203::b_DesmarcarTodosClick() {
    Marca([](int) { return 0; }, false);
}

void TF_ExportacaoEFD203::b_InverterSelecaoClick() {
    Marca([](int m) { return m == 1 ? 0 : 1; }, true);
}

} // namespace efd
