#include "framework/pesquisa_global5_report.h"

#include "framework/ordenacao.h"

#include "platform/db/param.h"
#include "ui/application.h"
#include "ui/datalink.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QTableView>

namespace framework {

QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

const std::vector<std::string> kOperadores = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                              "<=",       ">",          ">=",       "<>"};

int numero(const db::Value &v, int padrao) {
    return v.isNull() ? padrao : static_cast<int>(v.toInteger());
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner, std::string name)
    : TF_PesquisaBase(owner, std::move(name), kOperadores, "&Localizar"),
      UPD_Query(own<db::UpdateSql>("UPD_Query")) {
    resize(540, 438);
    // The flags are set in the result only; nothing is written back.
    UPD_Query.modifySql().setText("/* selection flags stay in the cache */");
    Query.setCachedUpdates(true);
    Query.setUpdateObject(&UPD_Query);

    auto *linha = static_cast<QHBoxLayout *>(Panel1->layout());
    pnlMultiplasSelecao = new ui::Panel(Panel1, "pnlMultiplasSelecao");
    auto *botoes = new QHBoxLayout(pnlMultiplasSelecao);
    btnSelecionarTodos =
        new ui::SpeedButton(pnlMultiplasSelecao, "btnSelecionarTodos", "", "Selecionar Todos");
    btnDesmarcarTodos =
        new ui::SpeedButton(pnlMultiplasSelecao, "btnDesmarcarTodos", "", "Desmarcar Todos");
    btnInverterSelecao = new ui::SpeedButton(pnlMultiplasSelecao, "btnInverterSelecao", "",
                                             QString::fromUtf8("Inverter Seleção").toStdString());
    for (QWidget *w : {btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao})
        botoes->addWidget(w);
    linha->addWidget(pnlMultiplasSelecao);
    pnlAtivo = new ui::Panel(Panel1, "pnlAtivo");
    auto *caixas = new QHBoxLayout(pnlAtivo);
    chkAtivos = new ui::CheckBox(pnlAtivo, "chkAtivos", "Ativos");
    chkAtivos->setChecked(true);
    chkInativos = new ui::CheckBox(pnlAtivo, "chkInativos", "Inativos");
    caixas->addWidget(chkAtivos);
    caixas->addWidget(chkInativos);
    linha->addWidget(pnlAtivo);

    btnSelecionarTodos->onClick = [this] { btnSelecionarTodosClick(); };
    btnDesmarcarTodos->onClick = [this] { btnDesmarcarTodosClick(); };
    btnInverterSelecao->onClick = [this] { btnInverterSelecaoClick(); };
    chkAtivos->onClick = [this] { B_LocalizaClick(); };
    chkInativos->onClick = [this] { B_LocalizaClick(); };
    LimpaParametros();
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
    parametrosPesquisa.ResultField = 1;
    parametrosPesquisa.DefaultField = 2;
    parametrosPesquisa.DefaultOperator = 3;
}

void TF_PesquisaGlobal5Report::MontaSQL() {
    Query.close();
    Query.sql().assign(
        {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", kMarcaWhere, kMarcaOrderBy});
    Query.open();
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    FechaConsulta fecha{Query};
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla);
        MontaSQL();

        // The active column must be one of the result's fields: only then is it filtered on,
        // written as a quoted name.
        const std::string pedido =
            parametrosPesquisa.nomeCampoAtivo.empty() ? "ATIVO" : parametrosPesquisa.nomeCampoAtivo;
        campoAtivo_.clear();
        for (const std::string &f : Query.fieldNames())
            if (db::sameName(f, pedido))
                campoAtivo_ = f;
        pnlAtivo->setVisible(!campoAtivo_.empty());

        estilo_ = pgWordSearch;
        B_Localiza->setVisible(true);
        Localizar1->setEnabled(true);
        ComboBox1->clear();
        for (const std::string &f : Query.fieldNames())
            if (f != campoAtivo_ && !(multipla && db::sameName(f, "SEL")))
                ComboBox1->addItem(QString::fromStdString(f));
        ComboBox1->setCurrentIndex(numero(parametrosPesquisa.DefaultField, 2) - 1);
        ComboBox2->setCurrentIndex(numero(parametrosPesquisa.DefaultOperator, 3) - 1);

        DBGrid1->clearColumns();
        const std::vector<std::string> campos = Query.fieldNames();
        for (size_t i = 0; i < campos.size() && i < 10; ++i) {
            ui::GridColumn &c = DBGrid1->addColumn(campos[i], campos[i], 100);
            c.setReadOnly(!(multipla && i == 0));
            c.setVisible(campos[i] != campoAtivo_); // drawn from, not shown
        }
        if (multipla)
            DBGrid1->setReadOnly(false);

        if (showModal() != ui::ModalResult::Ok) {
            LimpaParametros();
            return std::nullopt;
        }
        std::vector<std::string> r = Resultado();
        LimpaParametros();
        return r;
    } catch (...) {
        LimpaParametros();
        throw;
    }
}

std::vector<std::string> TF_PesquisaGlobal5Report::Resultado() {
    std::vector<std::string> r;
    if (!Query.active() || Query.isEmpty())
        return r;
    const int campo = numero(parametrosPesquisa.ResultField, 1);
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        r.push_back(Query.field(campo - 1).value().toString());
        return r;
    }
    // SEL is field 0, so ResultField counts the data fields from 1.
    if (Query.state() != db::DataSetState::Browse)
        Query.post();
    if (Query.recordCount() == 1) {
        r.push_back(Query.field(campo).value().toString());
        return r;
    }
    ui::walkRows(Query, [&] {
        if (Query.field(0).value().toString() == "1")
            r.push_back(Query.field(campo).value().toString());
    });
    return r;
}

void TF_PesquisaGlobal5Report::FormShow() {
    TF_PesquisaBase::FormShow();
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (!pnlAtivo->isHidden() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageBox(QString::fromUtf8("Informe uma das situações, ").toStdString() +
                           "\"Ativo\" ou \"Inativo\" !",
                       ui::MessageKind::Information);
        return;
    }
    ui::WaitCursor espera;
    Query.close();
    Query.sql().assign(
        {"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ", kMarcaWhere, kMarcaOrderBy});
    const CondicaoPesquisa c = Predicado();
    std::vector<std::string> linhas = {c.linha};
    if (!pnlAtivo->isHidden() && chkAtivos->isChecked() != chkInativos->isChecked())
        linhas.push_back(" AND " + IdentificadorSql(campoAtivo_) +
                         (chkAtivos->isChecked() ? " = 1 " : " = 0 "));
    AplicaCondicao(Query, linhas, c.valor);
    Query.open();
    ResolveLinhas();
}

void TF_PesquisaGlobal5Report::MarcaLinhas(int (*novo)(int atual)) {
    if (!Query.active() || Query.isEmpty())
        return;
    if (Query.state() != db::DataSetState::Browse)
        Query.post();
    ui::walkRows(Query, [&] {
        db::Field &sel = Query.field(0);
        const int atual = sel.value().toString() == "1" ? 1 : 0;
        Query.edit();
        sel.setAsInteger(novo(atual));
        Query.post();
    });
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick() {
    MarcaLinhas([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick() {
    MarcaLinhas([](int) { return 0; });
}

void TF_PesquisaGlobal5Report::btnInverterSelecaoClick() {
    MarcaLinhas([](int atual) { return 1 - atual; });
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick() {
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query.active() && !Query.isEmpty()) {
        if (Query.state() == db::DataSetState::Browse)
            Query.edit();
        Query.field(0).setAsInteger(1);
        Query.post();
    }
    B_OKClick();
}

} // namespace framework
