#include "framework/pesquisa_global_base.h"

#include "framework/ordenacao.h"

#include "platform/db/param.h"
#include "ui/application.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace framework {

const char *const kParametroPesquisa = "PALAVRA_PESQUISA";

std::string LimpaPalavra(const std::string &palavra) {
    auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t b = 0, e = palavra.size();
    while (b < e && branco(palavra[b]))
        ++b;
    while (e > b && branco(palavra[e - 1]))
        --e;
    return palavra.substr(b, e - b);
}

CondicaoPesquisa MontaCondicao(const std::string &campo, const std::string &operador,
                               RegraCaixa regra, const std::string &palavra) {
    std::string coluna = IdentificadorSql(campo);
    std::string valor = LimpaPalavra(palavra);
    switch (regra) {
    case RegraCaixa::Maiusculas:
        coluna = "Upper(" + coluna + ")";
        valor = db::upper(valor);
        break;
    case RegraCaixa::Minusculas:
        coluna = "Lower(" + coluna + ")";
        valor = db::lower(valor);
        break;
    case RegraCaixa::Identico:
        break;
    }
    const std::string parametro = std::string(":") + kParametroPesquisa;
    std::string comparacao;
    if (operador == "Contendo") {
        comparacao = "LIKE " + parametro;
        valor = "%" + valor + "%";
    } else if (operador == "Iniciado") {
        comparacao = "LIKE " + parametro;
        valor += "%";
    } else if (operador == "Finalizado") {
        comparacao = "LIKE " + parametro;
        valor = "%" + valor;
    } else if (operador == "=" || operador == "<" || operador == "<=" || operador == ">" ||
               operador == ">=" || operador == "<>") {
        comparacao = operador + " " + parametro;
    } else {
        throw std::invalid_argument("Unknown search operator " + operador);
    }
    return {"WHERE " + coluna + " " + comparacao, valor};
}

void AplicaCondicao(db::Query &query, const std::vector<std::string> &linhas,
                    const std::string &valor) {
    db::SqlText &sql = query.sql();
    std::vector<std::string> texto = sql.lines();
    const int where = sql.findLast(kMarcaWhere);
    int orderBy = sql.findLast(kMarcaOrderBy);
    if (where >= 0 && orderBy > where) {
        texto.erase(texto.begin() + where, texto.begin() + orderBy);
        orderBy = where;
    }
    if (orderBy < 0)
        orderBy = static_cast<int>(texto.size());
    std::vector<std::string> novas = {kMarcaWhere};
    novas.insert(novas.end(), linhas.begin(), linhas.end());
    texto.insert(texto.begin() + orderBy, novas.begin(), novas.end());
    sql.assign(texto);
    query.paramByName(kParametroPesquisa).setAsString(valor);
}

QVBoxLayout *MontaJanelaPesquisa(ui::Form &form, BarraFerramentas &barra) {
    form.setCaption("Pesquisa ");
    form.setBorderStyle(ui::BorderStyle::Dialog);
    form.setCentered(true);
    return MontaColunaComBarra(form, barra);
}

ui::DBGrid *MontaGradePesquisa(QWidget &form, db::DataSource &fonte, QVBoxLayout &coluna) {
    auto *grade = new ui::DBGrid(&form, "DBGrid1");
    grade->setReadOnly(true);
    grade->setDataSource(&fonte);
    coluna.addWidget(grade, 1);
    return grade;
}

TF_PesquisaBase::TF_PesquisaBase(QWidget *owner, std::string name,
                                 const std::vector<std::string> &operadores,
                                 const std::string &captionBusca)
    : ui::Form(owner, std::move(name)), Query(own<db::Query>("Query", "Data_Base")),
      DS_Query(own<db::DataSource>("DS_Query", &Query)) {
    QVBoxLayout *layout = MontaJanelaPesquisa(*this, Barra);
    B_OK = Barra.botao("B_OK", "&OK", "");
    B_Cancela = Barra.botao("B_Cancela", "&Cancela", "");
    B_Localiza = Barra.botao("B_Localiza", captionBusca, "Localiza um registro");
    B_Tabela = Barra.botao("B_Tabela", "&Tabela", "");
    B_Tabela->setVisible(false);

    Panel1 = new ui::Panel(this, "Panel1");
    auto *linha = new QHBoxLayout(Panel1);
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName("ComboBox2");
    // Filled at each Open, after the first showing: they follow their longest item.
    for (QComboBox *c : {ComboBox1, ComboBox2})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string &o : operadores)
        ComboBox2->addItem(QString::fromStdString(o));
    RadioMaiuscula = new QRadioButton(QString::fromUtf8("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName("RadioMaiuscula");
    RadioMinuscula = new QRadioButton(QString::fromUtf8("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName("RadioMinuscula");
    RadioIdentico = new QRadioButton(QString::fromUtf8("&Idêntico"), Panel1);
    RadioIdentico->setObjectName("RadioIdentico");
    RadioMaiuscula->setChecked(true);
    // The word keeps room for a code or a name of some length; it takes what the row leaves.
    Word_Search->setMinimumWidth(Word_Search->fontMetrics().horizontalAdvance(QLatin1Char('x')) *
                                 20);
    linha->addWidget(Word_Search, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, RadioMaiuscula,
                                                       RadioMinuscula, RadioIdentico})
        linha->addWidget(w);
    layout->addWidget(Panel1);

    DBGrid1 = MontaGradePesquisa(*this, DS_Query, *layout);

    PopupMenu2 = new ui::PopupMenu(this, "PopupMenu2");
    Pesquisar1 = &PopupMenu2->addItem("Pesquisar1", "Localizar", QKeySequence(Qt::Key_Return),
                                      [this] { Pesquisar1Click(); });
    PopupMenu2->attachTo(Word_Search);
    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Localizar1 = &PopupMenu1->addItem("Localizar1", captionBusca, QKeySequence(Qt::Key_F3),
                                      [this] { Localizar1Click(); });
    PopupMenu1->addSeparatorItem();
    OK1 = &PopupMenu1->addItem("OK1", "OK", QKeySequence(Qt::Key_Return), [this] { OK1Click(); });
    Cancela1 = &PopupMenu1->addItem("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape),
                                    [this] { Cancela1Click(); });
    setPopupMenu(PopupMenu1);

    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    Word_Search->onChange = [this] { Word_SearchChange(); };
    DBGrid1->onDblClick = [this] { DBGrid1DblClick(); };
    DBGrid1->onTitleClick = [this](ui::GridColumn &c) { DBGrid1TitleClick(c); };
    Query.afterOpen = [this](db::Query &) { QueryAfterOpen(); };
    onShow = [this] { FormShow(); };
}

TF_PesquisaBase::~TF_PesquisaBase() {
    DesligaEventos(*this);
    Query.afterOpen = nullptr;
    DBGrid1->onTitleClick = nullptr;
    DBGrid1->onDblClick = nullptr;
}

void TF_PesquisaBase::B_OKClick() {
    setModalResult(ui::ModalResult::Ok);
}

void TF_PesquisaBase::B_CancelaClick() {
    setModalResult(ui::ModalResult::Cancel);
}

void TF_PesquisaBase::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaBase::OK1Click() {
    B_OKClick();
}

void TF_PesquisaBase::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaBase::Localizar1Click() {
    B_LocalizaClick();
}

void TF_PesquisaBase::Pesquisar1Click() {
    B_LocalizaClick();
    if (isVisible())
        setActiveControl(DBGrid1->tableView());
}

RegraCaixa TF_PesquisaBase::Regra() const {
    if (RadioMinuscula->isChecked())
        return RegraCaixa::Minusculas;
    if (RadioIdentico->isChecked())
        return RegraCaixa::Identico;
    return RegraCaixa::Maiusculas;
}

CondicaoPesquisa TF_PesquisaBase::Predicado() const {
    return MontaCondicao(ComboBox1->currentText().toStdString(),
                         ComboBox2->currentText().toStdString(), Regra(), Word_Search->value());
}

void TF_PesquisaBase::B_LocalizaClick() {
    ExecutaPesquisa();
    ResolveLinhas();
}

void TF_PesquisaBase::ExecutaPesquisa() {
    ui::WaitCursor espera;
    const CondicaoPesquisa c = Predicado();
    AplicaCondicao(Query, {c.linha}, c.valor);
    Query.open();
}

void TF_PesquisaBase::ResolveLinhas() {
    const int linhas = Query.recordCount();
    if (linhas == 1) {
        B_OKClick();
    } else if (linhas > 1) {
        Query.first();
        ui::silentAbort();
    }
}

void TF_PesquisaBase::DBGrid1TitleClick(ui::GridColumn &column) {
    ui::WaitCursor espera;
    const std::string campo = column.fieldName(); // the column goes when the grid reloads
    ReescreveOrdenacao(Query, campo, "", false);
    Query.open();
}

void TF_PesquisaBase::FormShow() {
    if (estilo_ == pgWordSearch) {
        setActiveControl(Word_Search);
        Word_Search->selectAll();
    } else {
        setActiveControl(DBGrid1->tableView());
    }
}

void TF_PesquisaBase::PreparaPesquisa(int DefaultField, int DefaultOperator, pgStyle Style) {
    estilo_ = Style;
    const bool palavra = Style == pgWordSearch;
    Panel1->setVisible(palavra);
    B_Localiza->setVisible(palavra);
    Localizar1->setEnabled(palavra);
    if (!palavra)
        return;
    ComboBox1->clear();
    for (const std::string &campo : Query.fieldNames())
        ComboBox1->addItem(QString::fromStdString(campo));
    ComboBox1->setCurrentIndex(DefaultField - 1);
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
    // The window widens, when it must, to the field names just listed.
    Panel1->layout()->activate();
    if (layout()) {
        layout()->activate();
        if (width() < minimumSizeHint().width())
            resize(minimumSizeHint().width(), height());
    }
}

db::Value TF_PesquisaBase::Mostra(int ResultField) {
    const ui::ModalResult r = showModal();
    db::Value resultado;
    if (r == ui::ModalResult::Ok && Query.active() && !Query.isEmpty())
        resultado = Query.field(ResultField - 1).value();
    return resultado;
}

void TF_PesquisaBase::AbreSubconsulta(const std::string &sql, const std::string &campoOrdem) {
    Query.close();
    std::vector<std::string> linhas = {"SELECT * FROM (", sql, ")", kMarcaWhere, kMarcaOrderBy};
    const std::string ordem = LimpaPalavra(campoOrdem);
    if (!ordem.empty())
        linhas.push_back("ORDER BY " + IdentificadorSql(ordem));
    Query.sql().assign(linhas);
    Query.open();
}

void TF_PesquisaBase::ColunasDaGrade(bool escondeRowid) {
    const std::vector<std::string> campos = Query.fieldNames();
    bool iguais = DBGrid1->columnCount() == static_cast<int>(campos.size());
    for (int i = 0; iguais && i < DBGrid1->columnCount(); ++i)
        iguais = DBGrid1->column(i).fieldName() == campos[static_cast<size_t>(i)];
    if (!iguais) {
        DBGrid1->clearColumns();
        for (const std::string &campo : campos)
            DBGrid1->addColumn(campo, campo, 100);
    }
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        ui::GridColumn &c = DBGrid1->column(i);
        c.setVisible(!(escondeRowid && db::upper(c.fieldName()) == "ROWID"));
    }
}

} // namespace framework
