#include "framework/entry_grid5.h"

#include "framework/listagem5.h"

#include "common/rotinas_banco.h"
#include "framework/filtro_global2.h"

#include "ui/application.h"
#include "ui/keys.h"

#include <memory>

namespace framework {

const char *const kSqlCriterio[] = {
    "select rpad(' ', 2) conector,",
    "       rpad(' ', 30) campo,",
    "       rpad(' ', 15) operador,",
    "       rpad(' ', 40) valor1,",
    "       rpad(' ', 40) valor2",
    "  from dual",
    " where 1 = 0",
    nullptr,
};

void PreparaCriterios(db::Query &q, db::UpdateSql &upd) {
    upd.modifySql().setText("/* inserido para permitir alterar */");
    upd.insertSql().setText("/* inserido para permitir inserir */");
    upd.deleteSql().setText("/* inserido para permitir excluir */");
    for (int i = 0; kSqlCriterio[i]; ++i)
        q.sql().add(kSqlCriterio[i]);
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
}

void CopiaCriterios(db::Query &Destino, db::Query &Origem) {
    Destino.close();
    Destino.open();
    Origem.first();
    while (!Origem.eof()) {
        Destino.append();
        for (int i = 0; i < Origem.fieldCount() && i < Destino.fieldCount(); ++i)
            Destino.field(i).setValue(Origem.field(i).value());
        Origem.next();
        Destino.post();
    }
}

TF_EntryGrid5::TF_EntryGrid5(QWidget *owner, std::string name)
    : ui::Form(owner, std::move(name)), MainTable(own<db::Query>("MainTable", "Data_Base")),
      UPD_MainTable(own<db::UpdateSql>("UPD_MainTable")),
      Q_Criterio_Filtro2(own<db::Query>("Q_Criterio_Filtro2", "Data_base")),
      Upd_Criterio(own<db::UpdateSql>("Upd_Criterio")),
      DS_MainTable(own<db::DataSource>("DS_MainTable", &MainTable)),
      siLang_F_EntryGrid5(own<ui::Translator>("siLang_F_EntryGrid5")) {
    setCentered(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Template_Panel1 = new ui::Panel(this, "Template_Panel1");
    Template_Panel1->setColor(Qt::white);
    Template_Panel1->setFixedHeight(41);
    auto *topo = new QVBoxLayout(Template_Panel1);
    topo->setContentsMargins(0, 0, 0, 0);
    Barra = MontaBarraFerramentas(*Template_Panel1);
    topo->addWidget(Barra.Panel_ToolBar);
    topo->addStretch();
    layout->addWidget(Template_Panel1);
    Corpo = new QWidget(this);
    Corpo->setObjectName("Corpo");
    layout->addWidget(Corpo, 1);

    B_Novo = Barra.botao("B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = Barra.botao("B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = Barra.botao("B_Exclui", "&Exclui", "Exclui o registro corrente");
    B_Localiza = Barra.botao("B_Localiza", "&Localiza", "Localiza um registro");
    B_Pesquisa_Principal = Barra.botao("B_Pesquisa_Principal", "&Pesquisa", "");
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = Barra.botao("B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = Barra.botao("B_Print", "&Imprime", "Imprime relatório de conferência");
    B_Sair = Barra.botao("B_Sair", "&Sair", "Fechar a janela");
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Altera->onClick = [this] { B_AlteraClick(); };
    B_Exclui->onClick = [this] { B_ExcluiClick(); };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    B_Filtro->onClick = [this] { B_FiltroClick(); };
    B_Print->onClick = [this] { B_PrintClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Novo1 = &PopupMenu1->addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert),
                                 [this] { B_Novo->click(); });
    Altera1 = &PopupMenu1->addItem("Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return),
                                   [this] { B_Altera->click(); });
    Exclui1 = &PopupMenu1->addItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                   [this] { B_Exclui->click(); });
    PopupMenu1->addSeparatorItem();
    Filtro1 = &PopupMenu1->addItem("Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F),
                                   [this] { B_Filtro->click(); });
    Imprime1 = &PopupMenu1->addItem("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P),
                                    [this] { B_Print->click(); });
    PopupMenu1->addSeparatorItem();
    Sair1 = &PopupMenu1->addItem("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4),
                                 [this] { B_Sair->click(); });
    // Esc closes the list as it closes every other form.
    Sair1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::Key_Escape)});
    setPopupMenu(PopupMenu1);

    MainTable.setCachedUpdates(true);
    MainTable.setUpdateObject(&UPD_MainTable);
    MainTable.afterOpen = [this](db::Query &) { MainTableAfterOpen(); };
    MainTable.afterPost = [this](db::Query &) { MainTableAfterPost(); };
    MainTable.afterDelete = [this](db::Query &) { MainTableAfterDelete(); };
    PreparaCriterios(Q_Criterio_Filtro2, Upd_Criterio);

    ui::Translator &t = siLang_F_EntryGrid5;
    for (const char *n : {"B_Novo", "Novo1"})
        t.setCaption(n, "&Novo", "&Nuevo", "&New");
    for (const char *n : {"B_Altera", "Altera1"})
        t.setCaption(n, "&Altera", "&Edita", "&Edit");
    for (const char *n : {"B_Exclui", "Exclui1"})
        t.setCaption(n, "&Exclui", "&Borra", "&Delete");
    t.setCaption("B_Localiza", "&Localiza", "En&contra", "&Find");
    t.setCaption("B_Pesquisa_Principal", "&Pesquisa");
    for (const char *n : {"B_Filtro", "Filtro1"})
        t.setCaption(n, "&Filtro", "&Filtro", "&Filter");
    for (const char *n : {"B_Print", "Imprime1"})
        t.setCaption(n, "&Imprime", "&Imprime", "&Print");
    for (const char *n : {"B_Sair", "Sair1"})
        t.setCaption(n, "&Sair", "&Salir", "E&xit");
    t.setText("IDS_0", "Listagem ", "Listado", "Report");
    t.attach(this);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction &a) { FormClose(a); };
    onDestroy = [this] { FormDestroy(); };
    onKeyPress = [this](QChar &k) { FormKeyPress(k); };
}

TF_EntryGrid5::~TF_EntryGrid5() {
    // The dataset events call back into this form; none may run once it is being destroyed.
    MainTable.afterOpen = MainTable.afterPost = MainTable.afterDelete = nullptr;
    DesligaEventos(*this);
    FormDestroy();
}

void TF_EntryGrid5::FormCreate() {
    common::LogAuditoriaAtivo = true;
}

void TF_EntryGrid5::FormShow() {
    Q_Criterio_Filtro2.open();
    ui::Application::instance().processMessages();
    Direitos_ = LeDireitos();
    MainTable.open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(ui::CloseAction &) {
    Q_Criterio_Filtro2.close();
}

void TF_EntryGrid5::FormDestroy() {
    MainTable.close();
}

void TF_EntryGrid5::FormKeyPress(QChar &Key) {
    EnterAvanca(*this, Key, ui::MemoRule::EnterLeavesMemo);
}

void TF_EntryGrid5::B_SairClick() {
    close();
}

void TF_EntryGrid5::B_LocalizaClick() {
    setActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick() {
    auto dialogo = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = dialogo.get();
    struct Solta {
        TF_FiltroGlobal2 *&p;
        ~Solta() { p = nullptr; }
    } solta{F_FiltroGlobal2};
    CopiaCriterios(dialogo->Q_Criterio, Q_Criterio_Filtro2);
    dialogo->Filtro(MainTable);
    if (dialogo->OK)
        CopiaCriterios(Q_Criterio_Filtro2, dialogo->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick() {
    const auto [grade, tipo] = Grid ? std::pair{Grid, TipoGrade::TDBGrid}
                               : cxGridTV
                                   ? std::pair{cxGridTV, TipoGrade::TcxGridDBTableView}
                                   : std::pair{cxGridBandTV, TipoGrade::TcxGridDBBandedTableView};
    if (!grade)
        return;
    ImprimeListagem(grade, siLang_F_EntryGrid5.text("IDS_0") + caption(), tipo);
}

void TF_EntryGrid5::MainTableAfterOpen() {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost() {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete() {
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!Direitos_.NO_Insert);
    const bool temLinha = MainTable.active() && !MainTable.isEmpty();
    // A hidden button keeps its state, but never an allowance the user lacks: its menu item
    // and shortcut would still reach it.
    auto ajusta = [](ui::SpeedButton *b, bool estado, bool negado) {
        if (b->isVisibleTo(b->parentWidget()))
            b->setEnabled(estado);
        else if (negado)
            b->setEnabled(false);
    };
    ajusta(B_Altera, temLinha, false);
    ajusta(B_Print, temLinha, false);
    ajusta(B_Exclui, temLinha && !Direitos_.NO_Delete, Direitos_.NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::GridColumn &Column) {
    ui::WaitCursor ampulheta;
    db::Query *q = Column.grid().dataset();
    if (!q)
        return;
    const bool temWhere = q->sql().find(kMarcaWhere) >= 0;
    ReescreveOrdenacao(*q, Column.fieldName(), "", !temWhere);
    q->open();
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DBGrid &pGrid, ui::GridColumn &Column) {
    ui::WaitCursor ampulheta;
    db::Query *q = pGrid.dataset();
    if (!q)
        return;
    const bool temWhere = q->sql().find(kMarcaWhere) >= 0;
    const bool ascendente = Column.sortOrder() == ui::SortOrder::Ascending;
    const std::string campo = Column.fieldName(); // a grid without own columns renews them
    ReescreveOrdenacao(*q, campo, ascendente ? "DESC" : "ASC", !temWhere);
    q->open();
    // The view shows the order the statement now has, so the next click turns it round.
    for (int i = 0; i < pGrid.columnCount(); ++i)
        pGrid.column(i).setSortOrder(ui::SortOrder::None);
    if (ui::GridColumn *c = pGrid.columnByField(campo))
        c->setSortOrder(ascendente ? ui::SortOrder::Descending : ui::SortOrder::Ascending);
}

} // namespace framework
