#include "framework/pesquisa_global.h"

#include "framework/ordenacao.h"
#include "framework/pesquisa_global_base.h"

#include "platform/db/ascii.h"
#include "platform/db/param.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace framework {

QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

namespace {

bool letra(char c) {
    return db::ascii::isAlnum(c) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Positions of the first "where" and "order by" of the statement itself: whole words outside
// literals, quoted names, comments and parentheses, so a subquery or a column named
// "SOMEWHERE" does not split the text.
struct Clausulas {
    size_t where = std::string::npos;
    size_t orderBy = std::string::npos, orderByFim = std::string::npos;
};

Clausulas LocalizaClausulas(const std::string &sql) {
    Clausulas r;
    const std::string low = db::lower(sql);
    int nivel = 0;
    for (size_t i = 0; i < low.size(); ++i) {
        const char c = low[i];
        if (c == '\'' || c == '"') {
            const size_t fim = low.find(c, i + 1);
            i = fim == std::string::npos ? low.size() : fim;
        } else if (c == '-' && low.compare(i, 2, "--") == 0) {
            const size_t fim = low.find('\n', i);
            i = fim == std::string::npos ? low.size() : fim;
        } else if (c == '/' && low.compare(i, 2, "/*") == 0) {
            const size_t fim = low.find("*/", i + 2);
            i = fim == std::string::npos ? low.size() : fim + 1;
        } else if (c == '(') {
            ++nivel;
        } else if (c == ')') {
            --nivel;
        } else if (nivel == 0 && (i == 0 || !letra(low[i - 1]))) {
            if (r.where == std::string::npos && low.compare(i, 5, "where") == 0 &&
                (i + 5 >= low.size() || !letra(low[i + 5]))) {
                r.where = i;
            } else if (r.orderBy == std::string::npos && low.compare(i, 5, "order") == 0) {
                size_t j = i + 5;
                while (j < low.size() && db::ascii::isSpace(low[j]))
                    ++j;
                if (j > i + 5 && low.compare(j, 2, "by") == 0 &&
                    (j + 2 >= low.size() || !letra(low[j + 2]))) {
                    r.orderBy = i;
                    r.orderByFim = j + 2;
                }
            }
        }
    }
    return r;
}

std::string apara(const std::string &s) {
    return LimpaPalavra(s);
}

} // namespace

std::string ReordenaSql(const std::string &original, const std::string &campo) {
    std::string sql = original;
    if (!sql.empty() && sql.back() == '\n')
        sql.pop_back();
    const Clausulas c = LocalizaClausulas(sql);
    const size_t inicio = std::min(c.where, c.orderBy);
    const std::string antes = sql.substr(0, std::min(inicio, sql.size()));
    std::string condicao, ordem;
    if (c.where != std::string::npos)
        condicao = sql.substr(c.where + 5,
                              c.orderBy > c.where ? c.orderBy - c.where - 5 : std::string::npos);
    if (c.orderBy != std::string::npos)
        ordem = sql.substr(c.orderByFim,
                           c.where > c.orderBy ? c.where - c.orderByFim : std::string::npos);
    const std::string nome = IdentificadorSql(campo);
    std::string r = apara(antes);
    if (!apara(condicao).empty())
        r += " where " + apara(condicao);
    if (apara(ordem) != nome) {
        const bool ascendente = apara(db::lower(ordem)) == db::lower(nome + " ASC /* ORDER ASC */");
        r += " order by " + nome + (ascendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    }
    return r;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner, std::string name)
    : ui::Form(owner, std::move(name)), Query(own<db::Query>("Query", "Data_Base")),
      DS_Query(own<db::DataSource>("DS_Query", &Query)) {
    QVBoxLayout *layout = MontaJanelaPesquisa(*this, Barra);
    resize(426, 336);
    B_OK = Barra.botao("B_OK", "&OK", "");
    B_Cancela = Barra.botao("B_Cancela", "&Cancela", "");
    B_Tabela = Barra.botao("B_Tabela", "&Tabela", "");
    B_Tabela->setVisible(false);

    Panel1 = new ui::Panel(this, "Panel1");
    auto *linha = new QHBoxLayout(Panel1);
    B_Pesquisa = new ui::SpeedButton(Panel1, "B_Pesquisa", "&Pesquisar");
    Label1 = new ui::Label(Panel1, "Label1", "Modo de Pesquisa:");
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setValue("%");
    RadioConteudo = new QRadioButton(QString::fromUtf8("Conteúdo"), Panel1);
    RadioConteudo->setObjectName("RadioConteudo");
    RadioConteudo->setToolTip(
        QString::fromUtf8("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado = new QRadioButton("Iniciado por", Panel1);
    RadioIniciado->setObjectName("RadioIniciado");
    RadioIniciado->setToolTip(
        QString::fromUtf8("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = new QRadioButton("Finalizado por", Panel1);
    RadioFinalizado->setObjectName("RadioFinalizado");
    RadioFinalizado->setToolTip("Considera o final do campo para executar a pesquisa");
    RadioConteudo->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{
             B_Pesquisa, Label1, Word_Search, RadioConteudo, RadioIniciado, RadioFinalizado})
        linha->addWidget(w);
    layout->addWidget(Panel1);

    DBGrid1 = MontaGradePesquisa(*this, DS_Query, *layout);

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Pesquisar1 = &PopupMenu1->addItem("Pesquisar1", "&Pesquisar", QKeySequence(Qt::Key_F3),
                                      [this] { B_PesquisaClick(); });
    PopupMenu1->addSeparatorItem();
    OK1 = &PopupMenu1->addItem("OK1", "OK", QKeySequence(Qt::Key_Return),
                               [this] { setModalResult(ui::ModalResult::Ok); });
    Cancela1 = &PopupMenu1->addItem("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape),
                                    [this] { setModalResult(ui::ModalResult::Cancel); });
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::PopupMenu(this, "PopupMenu2");
    Localizar1 = &PopupMenu2->addItem("Localizar1", "&Localizar", QKeySequence(Qt::Key_Return),
                                      [this] { Localizar1Click(); });
    PopupMenu2->attachTo(Panel1);

    B_OK->onClick = [this] { setModalResult(ui::ModalResult::Ok); };
    B_Cancela->onClick = [this] { setModalResult(ui::ModalResult::Cancel); };
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    DBGrid1->onDblClick = [this] { setModalResult(ui::ModalResult::Ok); };
    DBGrid1->onTitleClick = [this](ui::GridColumn &c) { OrdenaGrid(*DBGrid1, c); };
    onShow = [this] { FormShow(); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    DesligaEventos(*this);
    DBGrid1->onTitleClick = nullptr;
    DBGrid1->onDblClick = nullptr;
}

std::string TF_PesquisaGlobal::Padrao() const {
    const std::string palavra = db::upper(LimpaPalavra(Word_Search->value()));
    if (RadioIniciado->isChecked())
        return palavra + "%";
    if (RadioFinalizado->isChecked())
        return "%" + palavra;
    return "%" + palavra + "%";
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->setValue("");
    Panel1->setVisible(WordSearch);
    Query.close();
    if (WordSearch) {
        setActiveControl(Word_Search);
        Query.paramByName("WordSearch").setAsString(Padrao());
    }
    Query.open();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    ui::WaitCursor espera;
    Query.close();
    Query.paramByName("WordSearch").setAsString(Padrao());
    Query.open();
}

void TF_PesquisaGlobal::Localizar1Click() {
    B_PesquisaClick();
    setActiveControl(DBGrid1->tableView());
}

db::Value TF_PesquisaGlobal::Open() {
    FechaConsulta fecha{Query};
    Results.clear();
    if (showModal() != ui::ModalResult::Ok || !Query.active() || Query.isEmpty())
        return {};
    for (int i = 0; i < Query.fieldCount(); ++i)
        Results.push_back(Query.field(i).value());
    return Query.field(ResultField - 1).value();
}

db::Value TF_PesquisaGlobal::GetResults(int index) const {
    return Results.at(static_cast<size_t>(index - 1));
}

void TF_PesquisaGlobal::OrdenaGrid(ui::DBGrid &grid, ui::GridColumn &column) {
    db::Query *q = grid.dataset();
    if (!q)
        return;
    ui::WaitCursor espera;
    const std::string campo = column.fieldName();
    const std::string antigo = q->sql().text();
    std::vector<std::pair<std::string, db::Value>> valores;
    for (const db::Param &p : q->params())
        valores.emplace_back(p.name(), p.value());
    auto restaura = [&] {
        for (const auto &[nome, valor] : valores)
            if (db::Param *p = q->params().find(nome))
                p->setValue(valor);
    };
    q->setSql(ReordenaSql(antigo, campo));
    restaura();
    try {
        q->open();
    } catch (const std::exception &) {
        ui::messageBox("Erro no filtro!", ui::MessageKind::Error);
        q->setSql(antigo);
        restaura();
        q->open();
        ui::silentAbort();
    }
}

} // namespace framework
