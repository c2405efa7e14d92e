#include "framework/filtro_global2.h"

#include "framework/entry_grid5.h"
#include "framework/ordenacao.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/param.h"
#include "platform/db/sqlscan.h"
#include "ui/application.h"

#include <QGridLayout>

#include <map>

namespace framework {

namespace {

struct Operador {
    const char *nome;
    const char *sql;
};
const Operador kOperadores[] = {
    {"IGUAL", "="},       {"DIFERENTE", "<>"},   {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},       {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"}, {"ENTRE", "BETWEEN"},  {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

std::string apara(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string textoDe(db::Query &q, const char *campo) {
    return apara(q.fieldByName(campo).asString());
}

// A criterion that cannot become a condition; reported as the criteria error.
struct CriterioInvalido {};

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *owner, std::string name)
    : ui::Form(owner, std::move(name)), Q_Criterio(own<db::Query>("Q_Criterio", "Data_base")),
      Upd_Criterio(own<db::UpdateSql>("Upd_Criterio")),
      DS_Criterio(own<db::DataSource>("DS_Criterio", &Q_Criterio)),
      QryTeste(own<db::Query>("QryTeste", "Data_Base")) {
    setCaption("Filtro");
    setBorderStyle(ui::BorderStyle::Dialog);
    setCentered(true);
    PreparaCriterios(Q_Criterio, Upd_Criterio);
    Q_Criterio.afterInsert = [this](db::Query &) { Q_CriterioAfterInsert(); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Barra = MontaBarraFerramentas(*this);
    layout->addWidget(Barra.Panel_ToolBar);
    B_OK = Barra.botao("B_OK", "&OK", "");
    B_Cancela = Barra.botao("B_Cancela", "&Cancela", "");
    B_OK->onClick = [this] { B_OK1Click(); };
    B_Cancela->onClick = [this] { B_Cancela1Click(); };

    auto *corpo = new QWidget(this);
    layout->addWidget(corpo, 1);
    auto *grade = new QGridLayout(corpo);
    Label5 = new ui::Label(corpo, "Label5", "Critério de Seleção");
    grade->addWidget(Label5, 0, 0, 1, 5);
    Label1 = new ui::Label(corpo, "Label1", "Campo");
    Label2 = new ui::Label(corpo, "Label2", "Operador");
    Label3 = new ui::Label(corpo, "Label3", "Valor");
    grade->addWidget(Label1, 1, 1);
    grade->addWidget(Label2, 1, 2);
    grade->addWidget(Label3, 1, 3);

    DBComboBox3 = new ui::DBComboBox(corpo, "DBComboBox3", ui::DBComboBox::Style::DropDownList);
    DBComboBox3->setItems({"E", "OU"});
    DBComboBox1 = new ui::DBComboBox(corpo, "DBComboBox1", ui::DBComboBox::Style::DropDownList);
    DBComboBox2 = new ui::DBComboBox(corpo, "DBComboBox2", ui::DBComboBox::Style::DropDownList);
    DBComboBox2->setSorted(true);
    std::vector<std::string> operadores;
    for (const Operador &o : kOperadores)
        operadores.push_back(o.nome);
    DBComboBox2->setItems(operadores);
    DBComboBox2->onChange = [this] { DBComboBox2Change(); };
    DBEdit1 = new ui::DBEdit(corpo, "DBEdit1");
    DBEdit1->onClick = [this] { DBEdit1Click(); };
    DBEdit2 = new ui::DBEdit(corpo, "DBEdit2");
    DBEdit2->onClick = DBEdit2->onDblClick = DBEdit2->onEnter = [this] { DBEdit2Click(); };
    DBComboBox3->bind(&DS_Criterio, "CONECTOR");
    DBComboBox1->bind(&DS_Criterio, "CAMPO");
    DBComboBox2->bind(&DS_Criterio, "OPERADOR");
    DBEdit1->bind(&DS_Criterio, "VALOR1");
    DBEdit2->bind(&DS_Criterio, "VALOR2");
    grade->addWidget(DBComboBox3, 2, 0);
    grade->addWidget(DBComboBox1, 2, 1);
    grade->addWidget(DBComboBox2, 2, 2);
    grade->addWidget(DBEdit1, 2, 3);
    grade->addWidget(DBEdit2, 2, 4);

    DBCtrlGrid1 = new ui::DBGrid(corpo, "DBCtrlGrid1");
    DBCtrlGrid1->setDataSource(&DS_Criterio);
    DBCtrlGrid1->setReadOnly(true);
    DBCtrlGrid1->setMinimumHeight(8 * 22);
    grade->addWidget(DBCtrlGrid1, 3, 0, 1, 5);

    auto *navegador = new ui::Panel(corpo, "DBNavigator1");
    auto *botoes = new QHBoxLayout(navegador);
    botoes->setContentsMargins(0, 0, 0, 0);
    DBNavigator1Insert = new ui::SpeedButton(navegador, "DBNavigator1Insert", "+", "Inserir");
    DBNavigator1Delete = new ui::SpeedButton(navegador, "DBNavigator1Delete", "-", "Excluir");
    botoes->addWidget(DBNavigator1Insert);
    botoes->addWidget(DBNavigator1Delete);
    botoes->addStretch();
    DBNavigator1Insert->onClick = [this] {
        if (!Q_Criterio.active())
            Q_Criterio.open();
        Q_Criterio.append();
    };
    // Deletes without asking.
    DBNavigator1Delete->onClick = [this] {
        if (Q_Criterio.active() && !Q_Criterio.isEmpty())
            Q_Criterio.deleteRecord();
    };
    grade->addWidget(navegador, 4, 0, 1, 5);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    Q_Criterio.afterInsert = nullptr;
    DesligaEventos(*this);
}

void TF_FiltroGlobal2::B_OK1Click() {
    setModalResult(ui::ModalResult::Ok);
}

void TF_FiltroGlobal2::B_Cancela1Click() {
    setModalResult(ui::ModalResult::Cancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert() {
    Q_Criterio.fieldByName("CONECTOR").setAsString("E");
    Q_Criterio.fieldByName("OPERADOR").setAsString("IGUAL");
    if (apara(DBComboBox1->value()).empty())
        Q_Criterio.fieldByName("CAMPO").setAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBEdit1Click() {
    const bool nulo = Q_Criterio.active() && textoDe(Q_Criterio, "OPERADOR") == "NULO";
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click() {
    const bool entre = Q_Criterio.active() && textoDe(Q_Criterio, "OPERADOR") == "ENTRE";
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::DBComboBox2Change() {
    if (!Q_Criterio.active() || Q_Criterio.state() == db::DataSetState::Browse)
        return;
    const std::string op = apara(DBComboBox2->value());
    if (op == "NULO")
        Q_Criterio.fieldByName("VALOR1").clear();
    if (op != "ENTRE")
        Q_Criterio.fieldByName("VALOR2").clear();
}

TF_FiltroGlobal2::Condicoes TF_FiltroGlobal2::MontaCondicoes(db::Query &MTable,
                                                             const std::string &proprio) {
    db::Params doComando; // the statement's own parameters, the earlier criteria left out
    doComando.rebuild(db::sqlscan::parameterNames(proprio));
    std::map<std::string, const Operador *> operadores;
    for (const Operador &o : kOperadores)
        operadores[o.nome] = &o;

    Condicoes c;
    int numero = 0;
    // Our own parameter names, kept apart from the statement's.
    auto novoParametro = [&](db::DataType tipo, db::Value valor) {
        std::string nome = "PFILTRO" + std::to_string(++numero);
        while (doComando.find(nome))
            nome += "_";
        c.parametros.push_back({nome, tipo, std::move(valor)});
        return ":" + nome;
    };

    Q_Criterio.first();
    bool primeiro = true;
    while (!Q_Criterio.eof()) {
        const std::string campo = textoDe(Q_Criterio, "CAMPO");
        const std::string operador = textoDe(Q_Criterio, "OPERADOR");
        const auto op = operadores.find(operador);
        // Column names come only from the query's own fields.
        db::Field *f = campo.empty() ? nullptr : MTable.findField(campo);
        if (!f || op == operadores.end())
            throw CriterioInvalido();
        const db::DataType tipo = f->dataType();
        const bool data = tipo == db::DataType::Date || tipo == db::DataType::DateTime;

        auto valor = [&](std::string texto) {
            texto = apara(texto);
            db::Value v;
            if (tipo == db::DataType::Text || tipo == db::DataType::Unknown) {
                // Only a text value gets the LIKE signs; a date or a number is taken as typed.
                if (operador == "INICIADO")
                    texto += "%";
                if (operador == "FINALIZADO")
                    texto = "%" + texto;
                if (operador == "CONTENDO")
                    texto = "%" + texto + "%";
                v = db::Value(texto);
            } else if (data) {
                const auto d = db::dates::parse(texto);
                if (!d) {
                    ui::messageBox("Data Inválida!\nFormato válido : DD/MM/AAAA",
                                   ui::MessageKind::Error);
                    ui::silentAbort();
                }
                v = db::Value(*d);
            } else {
                try {
                    v = tipo == db::DataType::Integer ? db::Value(db::Value(texto).toInteger())
                                                      : db::Value(db::Value(texto).toFloat());
                } catch (const db::Error &) {
                    throw CriterioInvalido();
                }
            }
            return novoParametro(data ? db::DataType::Date : tipo, v);
        };

        std::string parte;
        if (operador == "ENTRE") {
            parte = valor(textoDe(Q_Criterio, "VALOR1"));
            parte += " AND " + valor(textoDe(Q_Criterio, "VALOR2"));
        } else if (operador == "DENTRO") {
            std::string lista = textoDe(Q_Criterio, "VALOR1");
            std::vector<std::string> elementos;
            size_t inicio = 0;
            for (;;) {
                const size_t virgula = lista.find(',', inicio);
                std::string e = apara(lista.substr(inicio, virgula - inicio));
                if (e.size() >= 2 && e.front() == '\'' && e.back() == '\'')
                    e = e.substr(1, e.size() - 2);
                elementos.push_back(valor(e));
                if (virgula == std::string::npos)
                    break;
                inicio = virgula + 1;
            }
            parte = "(";
            for (size_t i = 0; i < elementos.size(); ++i)
                parte += (i ? ", " : "") + elementos[i];
            parte += ")";
        } else if (operador != "NULO") {
            parte = valor(textoDe(Q_Criterio, "VALOR1"));
        }

        if (primeiro) {
            c.linhas.push_back(kMarcaWhere);
            c.linhas.push_back("WHERE ");
        }
        const std::string conector =
            primeiro ? "" : (textoDe(Q_Criterio, "CONECTOR") == "OU" ? "OR" : "AND");
        std::string linha = conector + "  " + IdentificadorSql(campo) + " " + op->second->sql;
        if (!parte.empty())
            linha += " " + parte;
        c.linhas.push_back(linha);
        primeiro = false;
        Q_Criterio.next();
    }
    return c;
}

void TF_FiltroGlobal2::DaParametros(db::Query &q,
                                    const std::vector<ValorParametro> &criterios) const {
    for (const auto *lista : {&ParametersValues, &criterios})
        for (const ValorParametro &p : *lista)
            if (db::Param *destino = q.params().find(p.nome)) {
                destino->setValue(p.valor);
                destino->setDataType(p.tipo);
            }
}

void TF_FiltroGlobal2::Filtro(db::Query &MTable) {
    struct Limpa {
        std::vector<ValorParametro> &v;
        ~Limpa() { v.clear(); }
    } limpa{ParametersValues};

    const std::vector<std::string> campos = MTable.fieldNames();
    DBComboBox1->setItems(campos);
    CampoDefault = campos.empty() ? "" : campos.front();
    ParametersValues.clear();
    for (const db::Param &p : MTable.params())
        if (p.isBound())
            ParametersValues.push_back({p.name(), p.dataType(), p.value()});

    std::vector<std::string> linhas = MTable.sql().lines();
    if (!Q_Criterio.active())
        Q_Criterio.open();
    Q_Criterio.first();
    OK = false;
    if (showModal() != ui::ModalResult::Ok)
        return;
    if (Q_Criterio.state() != db::DataSetState::Browse)
        Q_Criterio.post();

    // Everything after the last ORDER BY marker stays; everything from the WHERE marker goes.
    std::vector<std::string> orderBy;
    auto ultima = [&](const char *marca) {
        for (int i = static_cast<int>(linhas.size()) - 1; i >= 0; --i)
            if (linhas[static_cast<size_t>(i)].find(marca) != std::string::npos)
                return i;
        return -1;
    };
    if (const int o = ultima(kMarcaOrderBy); o >= 0) {
        orderBy.assign(linhas.begin() + o, linhas.end());
        linhas.resize(static_cast<size_t>(o));
    }
    if (const int w = ultima(kMarcaWhere); w >= 0)
        linhas.resize(static_cast<size_t>(w));

    Condicoes condicoes;
    bool valido = true;
    try {
        std::string proprio;
        for (const auto *parte : {&linhas, &orderBy})
            for (const std::string &l : *parte)
                proprio += l + "\n";
        condicoes = MontaCondicoes(MTable, proprio);
        linhas.insert(linhas.end(), condicoes.linhas.begin(), condicoes.linhas.end());
        std::vector<std::string> teste = linhas;
        teste.push_back(condicoes.linhas.empty() ? "WHERE 1 = 0" : "AND 1 = 0");
        QryTeste.close();
        QryTeste.sql().assign(teste);
        DaParametros(QryTeste, condicoes.parametros);
        QryTeste.open();
        QryTeste.close();
    } catch (const CriterioInvalido &) {
        valido = false;
    } catch (const db::Error &) {
        valido = false;
    }
    if (!valido) {
        ui::messageBox("Erro no Critério de Seleção!", ui::MessageKind::Error);
        return;
    }

    const std::vector<std::string> anteriores = MTable.sql().lines();
    linhas.insert(linhas.end(), orderBy.begin(), orderBy.end());
    MTable.sql().assign(linhas);
    DaParametros(MTable, condicoes.parametros);
    try {
        MTable.open();
    } catch (...) {
        // The list goes back to the statement it showed rather than stay closed on a filter
        // that passed the test and still failed.
        MTable.sql().assign(anteriores);
        DaParametros(MTable, {});
        MTable.open();
        throw;
    }
    OK = true;
}

} // namespace framework
