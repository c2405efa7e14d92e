#include "declarations/exportacao_dief.h"

#include "declarations/dief_impostos_devidos.h"
#include "declarations/dief_sql.h"
#include "declarations/parametros_consulta.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/datetime.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace declaracoes {

namespace {

// The items of a parameter drop-down: the stored code and its caption.
struct Item {
    const char *codigo, *caption;
};

std::string ListaItens(std::initializer_list<Item> itens) {
    std::string sql;
    for (const Item &i : itens)
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT '" + i.codigo +
               "' CODIGO, '" + i.caption + "' DESCRICAO FROM DUAL";
    return sql;
}

ui::GroupBox *Grupo(QWidget *pai, const std::string &nome, const std::string &caption,
                    QWidget *conteudo) {
    auto *g = new ui::GroupBox(pai, nome, caption);
    auto *l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

ui::DBGrid *Resumo(QWidget *pai, const std::string &nome, db::DataSource &ds) {
    auto *g = new ui::DBGrid(pai, nome);
    g->setDataSource(&ds);
    // The three grids share the page: the description takes what the value leaves.
    g->addColumn("DISCRIMINACAO", "Discriminação", 300).setStretches(true);
    g->addColumn("VALOR", "Valor", 110).setDisplayMask("#,0.00");
    g->setReadOnly(true);
    return g;
}

} // namespace

TF_ExportacaoDIEF::TF_ExportacaoDIEF(QWidget *AOwner, OrigemDief origem)
    : TF_Print_Form5(AOwner, "F_ExportacaoDIEF"), Origem(std::move(origem)), DS_DIEF(&Q_Dief),
      DS_AnexoIII(&Q_AnexoIII), DS_Despesas(&Q_Despesas), DS_Estoque(&Q_Estoque),
      DS_88_Subtipo18_B(&Q_88_Subtipo18_B), DS_88_Subtipo19_B(&Q_88_Subtipo19_B),
      DS_88_Subtipo20_B(&Q_88_Subtipo20_B) {
    setCaption("DIEF - Declaração de Informações Econômico Fiscais");
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Visualiza->setHint("Gerar arquivo DIEF");
    B_Visualiza->setFixedWidth(110);
    B_Imprime->hide();

    Q_Dief.setSql(dief::kSqlDief);
    Q_Dief.setCachedUpdates(true);
    Q_Dief.beforeOpen = [this](db::Query &q) {
        DefineParametro(q, "codigo_empresa", Origem.empresa);
    };
    Q_VerificaParametros.setSql(dief::kSqlVerificaParametros);
    Q_Contador.setSql(dief::kSqlContador);
    Q_Contador.beforeOpen = [this](db::Query &q) {
        DefineParametro(q, "codigo_empresa", Origem.empresa);
        DefineParametro(q, "DT_INICIAL", db::Value(DataInicial()));
        DefineParametro(q, "DT_FINAL", db::Value(DataFinal()));
    };

    Q_AnexoIII.setSql(dief::kSqlAnexoIII);
    UPD_AnexoIII.modifySql().setText(dief::kSqlAnexoIIIModifica);
    UPD_AnexoIII.insertSql().setText(dief::kSqlAnexoIIIInsere);
    UPD_AnexoIII.deleteSql().setText(dief::kSqlAnexoIIIExclui);
    Q_AnexoIII.setCachedUpdates(true);
    Q_AnexoIII.setUpdateObject(&UPD_AnexoIII);
    Q_AnexoIII.beforeOpen = [this](db::Query &q) {
        DefineParametro(q, "ID_APURACAO_ICMS", db::Value(IdApuracao()));
    };
    Q_AnexoIII.onNewRecord = [this](db::Query &q) {
        q.fieldByName("ID_DIEF_ANEXO_III")
            .setValue(db::Value(common::ProximoSequencial("KORVA_FIS.SQ_DIEF_ANEXO_III")));
        q.fieldByName("ID_APURACAO_ICMS").setValue(db::Value(IdApuracao()));
        q.fieldByName("DATA_INICIAL").setValue(db::Value(DataInicial()));
        q.fieldByName("REFERENCIA").setAsString(db::dates::formatDate(DataInicial()).substr(3));
        q.fieldByName("RESSARCIMENTO").setValue(db::Value(0));
    };
    Q_AnexoIII.beforePost = [](db::Query &q) {
        if (q.fieldByName("ID_DIEF_OUTRAS_OBRIGACOES").isNull() ||
            q.fieldByName("VALOR").isNull()) {
            ui::messageBox("Código da Receita e Valor, campos Obrigatório informar no Anexo III !",
                           ui::MessageKind::Information);
            ui::silentAbort();
        }
        db::Field &r = q.fieldByName("RESSARCIMENTO");
        r.setValue(common::EscolheValor(db::Value(r.isNull() ? 1 : 0), db::Value(0), r.value()));
    };

    Q_Filiais.setSql(dief::kSqlFiliais);
    for (db::Query *q : {&Q_Despesas, &Q_Estoque}) {
        q->setSql(q == &Q_Despesas ? dief::kSqlDespesas : dief::kSqlEstoque);
        q->beforeOpen = [this](db::Query &x) { AbreAnoAnterior(x); };
    }
    for (auto [q, sql] : {std::pair{&Q_88_Subtipo18_B, &dief::kSql88Subtipo18B},
                          std::pair{&Q_88_Subtipo19_B, &dief::kSql88Subtipo19B},
                          std::pair{&Q_88_Subtipo20_B, &dief::kSql88Subtipo20B}}) {
        q->setSql(*sql);
        q->beforeOpen = [this](db::Query &x) {
            DefineParametro(x, "ID_APURACAO", db::Value(IdApuracao()));
        };
    }

    new QVBoxLayout(Corpo);
    MontaParametros(Corpo);
    MontaPaginas(Corpo);
    resize(1040, 700);
    created();
}

// The controls go before the queries and data sources they are bound to, which are members.
TF_ExportacaoDIEF::~TF_ExportacaoDIEF() {
    for (QWidget *w : Corpo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
}

long long TF_ExportacaoDIEF::IdApuracao() const {
    return Origem.MainTable->fieldByName("ID_APURACAO_ICMS").asInteger();
}
int TF_ExportacaoDIEF::CodigoEmpresa() const {
    return static_cast<int>(Origem.MainTable->fieldByName("CODIGO_EMPRESA").asInteger());
}
db::DateTime TF_ExportacaoDIEF::DataInicial() const {
    return db::dates::truncDay(Origem.MainTable->fieldByName("DATA_INICIAL").asDateTime());
}
db::DateTime TF_ExportacaoDIEF::DataFinal() const {
    return db::dates::truncDay(Origem.MainTable->fieldByName("DATA_FINAL").asDateTime());
}

void TF_ExportacaoDIEF::MontaParametros(QWidget *pai) {
    auto *layout = static_cast<QVBoxLayout *>(pai->layout());
    auto *topo = new QHBoxLayout;
    auto *parametros = new ui::GroupBox(pai, "gbParametros", "Parâmetros");
    auto *g = new QGridLayout(parametros);
    g->addWidget(new ui::Label(parametros, "lblVersao", "Versão"), 0, 0);
    dbtVersao = new ui::DBText(parametros, "dbtVersao");
    dbtVersao->bind(Origem.DS_MainTable, "VERSAO_DIEF");
    dbtVersao->setStyleSheet("font-weight: bold");
    g->addWidget(dbtVersao, 0, 1);

    struct Combo {
        ui::DBLookupComboBox *&combo;
        const char *nome, *caption, *campo;
        std::string lista;
    };
    const Combo combos[] = {
        {cbxTipoDeclaracao, "cbxTipoDeclaracao", "Tipo Declaração", "TIPO_DECLARACAO_DIEF",
         ListaItens({{"01", "01 - Normal"}, {"02", "02 - Substutiva"}, {"03", "03 - Baixa"}})},
        {cbxTributacaoImposto, "cbxTributacaoImposto", "Tipo de Tributação do Imposto",
         "TIPO_TRIBUTACAO_IMPOSTO_DIEF",
         ListaItens({{"0", "0 - Imune"},
                     {"1", "1 - Lucro Presumido"},
                     {"2", "2 - Simples Nacional"},
                     {"3", "3 - Lucro Real"},
                     {"4", "4 - Lucro Arbitrado"}})},
        {cbxFormaTributacao, "cbxFormaTributacao", "Forma de Tributação do Imposto",
         "FORMA_TRIBUTACAO_IMPOSTO_DIEF",
         ListaItens({{"1", "1 - Caixa"}, {"2", "2 - Escrituração Contábil"}})},
        {cbxTipoContribuinte, "cbxTipoContribuinte", "Tipo do Contribuinte",
         "TIPO_CONTRIBUINTE_DIEF",
         ListaItens({{"0", "0 - Contribuinte Norma"},
                     {"1", "1 - Produtor Rural (Pessoa Jurídica)"},
                     {"2", "2 - Prestador de Serv Trib pelo ICMS/Extrator de Minérios/Outros"},
                     {"3", "3 - Contribuinte Inscrição Centralizada"}})},
    };
    int linha = 1;
    for (const Combo &c : combos) {
        auto q = std::make_unique<db::Query>();
        q->setSql(c.lista);
        auto ds = std::make_unique<db::DataSource>(q.get());
        g->addWidget(new ui::Label(parametros, std::string("lbl") + (c.nome + 3), c.caption), linha,
                     0);
        c.combo = new ui::DBLookupComboBox(parametros, c.nome);
        c.combo->bind(&DS_DIEF, c.campo);
        c.combo->setList(ds.get(), "CODIGO", "DESCRICAO");
        c.combo->setMinimumWidth(330);
        g->addWidget(c.combo, linha++, 1);
        listas_.push_back(std::move(q));
        fontesListas_.push_back(std::move(ds));
    }
    cbxTrocaMunicipio =
        new ui::DBCheckBox(parametros, "cbxTrocaMunicipio", "Troca de Município da Declaração");
    cbxTrocaMunicipio->bind(&DS_DIEF, "TROCA_MUNICIPIO_DIEF");
    cbxTrocaMunicipio->setValues("1", "0");
    g->addWidget(cbxTrocaMunicipio, linha, 1);
    topo->addWidget(parametros);

    gbResponsavel = new ui::GroupBox(pai, "gbResponsavel", "Responsável");
    auto *r = new QGridLayout(gbResponsavel);
    struct Edicao {
        ui::DBEdit *&edit;
        const char *nome, *caption, *campo;
        int linha, coluna, largura;
    };
    const Edicao edicoes[] = {
        {dbeContador, "dbeContador", "Contador", "NOME_CONTADOR_DIEF", 0, 0, 3},
        {dbeCpf, "dbeCpf", "CPF", "CPF_CONTADOR_DIEF", 1, 0, 1},
        {dbeCRC, "dbeCRC", "CRC", "CRC_CONTADOR_DIEF", 1, 2, 1},
        {dbeEmail, "dbeEmail", "E-mail", "EMAIL_CONTADOR_DIEF", 2, 0, 3},
        {dbeTelefone, "dbeTelefone", "Telefone", "TELEFONE_CONTADOR_DIEF", 3, 0, 1},
        {dbeUF, "dbeUF", "UF", "UF_CONTADOR_DIEF", 3, 2, 1},
    };
    for (const Edicao &e : edicoes) {
        r->addWidget(new ui::Label(gbResponsavel, std::string("lbl") + (e.nome + 3), e.caption),
                     e.linha, e.coluna * 2);
        e.edit = new ui::DBEdit(gbResponsavel, e.nome);
        e.edit->bind(&DS_DIEF, e.campo);
        r->addWidget(e.edit, e.linha, e.coluna * 2 + 1, 1, e.largura == 3 ? 3 : 1);
    }
    dbeUF->setMaxLength(2);
    topo->addWidget(gbResponsavel, 1);
    layout->addLayout(topo);
}

void TF_ExportacaoDIEF::MontaPaginas(QWidget *pai) {
    pgcImpostos = new ui::PageControl(pai, "pgcImpostos");
    static_cast<QVBoxLayout *>(pai->layout())->addWidget(pgcImpostos, 1);

    tbsAnoAnterior = &pgcImpostos->addPage("tbsAnoAnterior", "Ano Anterior");
    auto *a = new QVBoxLayout(tbsAnoAnterior);
    cbxGeraDados = new ui::CheckBox(tbsAnoAnterior, "cbxGeraDados", "Gera Dados do Ano Anterior");
    cbxGeraDados->onClick = [this] { cbxGeraDadosClick(); };
    a->addWidget(cbxGeraDados);
    auto *grades = new QHBoxLayout;
    grdDespesas = new ui::DBGrid(tbsAnoAnterior, "grdDespesas");
    grdDespesas->setDataSource(&DS_Despesas);
    grdDespesas->addColumn("DESC_DESPESA", "Despesa", 260);
    grdDespesas->addColumn("SALDO_ATUAL", "Valor", 110).setSummary(ui::SummaryKind::Sum, ",0.00");
    grdDespesas->setFooterVisible(true);
    grdDespesas->setReadOnly(true);
    grdEstoque = new ui::DBGrid(tbsAnoAnterior, "grdEstoque");
    grdEstoque->setDataSource(&DS_Estoque);
    grdEstoque->addColumn("DESC_ESTOQUE", "Estoque", 260);
    for (auto [campo, caption] :
         {std::pair{"SALDO_ANTERIOR", "Inicial"}, {"SALDO_ATUAL", "Final"}}) {
        ui::GridColumn &c = grdEstoque->addColumn(campo, caption, 110);
        c.setDisplayMask("##,###,##0.00");
        c.setSummary(ui::SummaryKind::Sum, ",0.00");
    }
    grdEstoque->setFooterVisible(true);
    grdEstoque->setReadOnly(true);
    grades->addWidget(Grupo(tbsAnoAnterior, "gbDespesas", "Despesas do Ano Anterior", grdDespesas));
    grades->addWidget(Grupo(tbsAnoAnterior, "gbEstoque",
                            "Livro de Inventário Estoque no Ano Anterior", grdEstoque));
    a->addLayout(grades, 1);

    tbsAnexoIII = &pgcImpostos->addPage("tbsAnexoIII", "Anexo III");
    auto *x = new QHBoxLayout(tbsAnexoIII);
    grdAnexoIII = new ui::DBGrid(tbsAnexoIII, "grdAnexoIII");
    grdAnexoIII->setDataSource(&DS_AnexoIII);
    grdAnexoIII->addColumn("REFERENCIA", "Referência", 80);
    grdAnexoIII->addColumn("CODIGO", "Código da Receita", 110);
    grdAnexoIII->addColumn("DESCRICAO", "Descrição", 260);
    grdAnexoIII->addColumn("VALOR", "Valor ICMS", 100).setDisplayMask("#,0.00");
    grdAnexoIII->addColumn("RESSARCIMENTO", "Ressarcimento/Compensação", 160)
        .setDisplayMask("#,0.00");
    ui::GridColumn &total = grdAnexoIII->addColumn("VALOR_TOTAL", "Total", 100);
    total.setDisplayMask("#,0.00");
    total.setSummary(ui::SummaryKind::Sum, "#,0.00");
    grdAnexoIII->setFooterVisible(true);
    grdAnexoIII->setReadOnly(true);
    x->addWidget(
        Grupo(tbsAnexoIII, "gbImpostoDevido", "Imposto Devido Mês Referência", grdAnexoIII), 1);
    auto *botoes = new QVBoxLayout;
    btnIncluirAnexoIII = new ui::SpeedButton(tbsAnexoIII, "btnIncluirAnexoIII", "+", "Incluir");
    btnAlteraAnexoIII = new ui::SpeedButton(tbsAnexoIII, "btnAlteraAnexoIII", "...", "Alterar");
    btnExcluirAnexoIII = new ui::SpeedButton(tbsAnexoIII, "btnExcluirAnexoIII", "-", "Excluir");
    btnIncluirAnexoIII->onClick = [this] { btnIncluirAnexoIIIClick(); };
    btnAlteraAnexoIII->onClick = [this] { btnAlteraAnexoIIIClick(); };
    btnExcluirAnexoIII->onClick = [this] { btnExcluirAnexoIIIClick(); };
    for (ui::SpeedButton *b : {btnIncluirAnexoIII, btnAlteraAnexoIII, btnExcluirAnexoIII})
        botoes->addWidget(b);
    botoes->addStretch(1);
    x->addLayout(botoes);

    tbsApuracaoICMS = &pgcImpostos->addPage("tbsApuracaoICMS", "Apuração do ICMS");
    auto *r = new QHBoxLayout(tbsApuracaoICMS);
    grdDebito = Resumo(tbsApuracaoICMS, "grdDebito", DS_88_Subtipo18_B);
    grdCredito = Resumo(tbsApuracaoICMS, "grdCredito", DS_88_Subtipo19_B);
    grdApuracao = Resumo(tbsApuracaoICMS, "grdApuracao", DS_88_Subtipo20_B);
    r->addWidget(Grupo(tbsApuracaoICMS, "gbDebito", "Débito do Imposto", grdDebito));
    r->addWidget(Grupo(tbsApuracaoICMS, "gbCredito", "Créditos do Imposto", grdCredito));
    r->addWidget(Grupo(tbsApuracaoICMS, "gbApuracao", "Apuração do Imposto", grdApuracao));
    pgcImpostos->onChange = [this] { pgcImpostosChange(); };
}

void TF_ExportacaoDIEF::FormShow() {
    TF_Print_Form5::FormShow();
    for (auto &q : listas_) {
        q->close();
        q->open();
    }
    for (ui::DBLookupComboBox *c :
         {cbxTipoDeclaracao, cbxTributacaoImposto, cbxFormaTributacao, cbxTipoContribuinte})
        c->reloadList();
    tbsAnoAnterior->setTabVisible(Origem.MainTable->fieldByName("MES").asInteger() == 2);
    cbxGeraDados->setChecked(false);
    Q_VerificaParametros.close();
    Q_VerificaParametros.open();
    const bool temParametros = !Q_VerificaParametros.fieldByName("ID_APURACAO_ICMS").isNull();
    ReabreAnexoIII();
    for (db::Query *q : {&Q_88_Subtipo18_B, &Q_88_Subtipo19_B, &Q_88_Subtipo20_B}) {
        q->close();
        q->open();
    }
    ReabreDiefEmEdicao();
    if (!temParametros)
        SetaValoresDefault();
    pgcImpostos->setActivePage(tbsApuracaoICMS);
    cbxTipoDeclaracao->setFocus();
    setActiveControl(cbxTipoDeclaracao);

    if (!Q_Dief.fieldByName("NOME_CONTADOR_DIEF").isNull())
        return;
    Q_Contador.close();
    Q_Contador.open();
    if (Q_Contador.isEmpty())
        return;
    const std::pair<const char *, const char *> contador[] = {
        {"NOME_CONTADOR_DIEF", "CONTADOR_NOME"},     {"CPF_CONTADOR_DIEF", "CONTADOR_CPF"},
        {"CRC_CONTADOR_DIEF", "CONTADOR_CRC"},       {"EMAIL_CONTADOR_DIEF", "CONTADOR_EMAIL"},
        {"TELEFONE_CONTADOR_DIEF", "CONTADOR_FONE"}, {"UF_CONTADOR_DIEF", "CONTADOR_UF"}};
    if (Q_Dief.state() != db::DataSetState::Edit && Q_Dief.state() != db::DataSetState::Insert)
        Q_Dief.edit();
    for (const auto &[campo, origem] : contador)
        Q_Dief.fieldByName(campo).setValue(Q_Contador.fieldByName(origem).value());
    Q_Dief.post();
}

// The assessment's DIEF row read again and put in edit; a new one when it has none.
void TF_ExportacaoDIEF::ReabreDiefEmEdicao() {
    Q_Dief.close();
    Q_Dief.open();
    Q_Dief.first();
    if (Q_Dief.isEmpty())
        Q_Dief.insert();
    else
        Q_Dief.edit();
}

void TF_ExportacaoDIEF::SetaValoresDefault() {
    ReabreDiefEmEdicao();
    const std::pair<const char *, db::Value> padroes[] = {
        {"TIPO_DECLARACAO_DIEF", db::Value("01")},
        {"TIPO_TRIBUTACAO_IMPOSTO_DIEF", db::Value("0")},
        {"FORMA_TRIBUTACAO_IMPOSTO_DIEF", db::Value("1")},
        {"TIPO_CONTRIBUINTE_DIEF", db::Value("0")},
        {"TROCA_MUNICIPIO_DIEF", db::Value("0")},
        {"GERA_DADOS_ANO_ANTERIOR", db::Value(0)}};
    for (const auto &[campo, valor] : padroes)
        Q_Dief.fieldByName(campo).setValue(valor);
}

void TF_ExportacaoDIEF::AtualizaDIEF() {
    if (Q_Dief.state() == db::DataSetState::Edit || Q_Dief.state() == db::DataSetState::Insert)
        Q_Dief.post();
    db::Query q;
    q.setSql(dief::kSqlAtualizaDief);
    for (const char *campo :
         {"TIPO_DECLARACAO_DIEF", "TIPO_TRIBUTACAO_IMPOSTO_DIEF", "TIPO_CONTRIBUINTE_DIEF",
          "FORMA_TRIBUTACAO_IMPOSTO_DIEF", "TROCA_MUNICIPIO_DIEF", "NOME_CONTADOR_DIEF",
          "CPF_CONTADOR_DIEF", "CRC_CONTADOR_DIEF", "EMAIL_CONTADOR_DIEF", "TELEFONE_CONTADOR_DIEF",
          "UF_CONTADOR_DIEF"})
        q.paramByName(campo).setValue(Q_Dief.fieldByName(campo).value());
    q.paramByName("GERA_DADOS_ANO_ANTERIOR").setValue(db::Value(cbxGeraDados->isChecked() ? 1 : 0));
    q.paramByName("ID_APURACAO_ICMS").setValue(db::Value(IdApuracao()));
    q.execSql();
    // The list's row changed here, not under another user: its next save goes on from it.
    Origem.MainTable->recordSavedHere();
}

void TF_ExportacaoDIEF::CarregaFiliais() {
    common::LimpaClausulaIN(55);
    Q_Filiais.close();
    DefineParametro(Q_Filiais, "CODIGO_EMPRESA", db::Value(CodigoEmpresa()));
    Q_Filiais.open();
    for (Q_Filiais.first(); !Q_Filiais.eof(); Q_Filiais.next())
        common::GravaClausulaIN(55, Q_Filiais.field(0).asFloat());
}

// 1 January and 31 December of the year before the period's start (respectively end) year.
void TF_ExportacaoDIEF::AbreAnoAnterior(db::Query &q) {
    CarregaFiliais();
    const auto inicio =
        db::dates::parse("01/01/" + std::to_string(db::dates::decode(DataInicial()).year - 1));
    const auto fim =
        db::dates::parse("31/12/" + std::to_string(db::dates::decode(DataFinal()).year - 1));
    DefineParametro(q, "codigo_empresa", Origem.empresa);
    DefineParametro(q, "DATA_INICIAL", db::Value(*inicio));
    DefineParametro(q, "DATA_FINAL", db::Value(*fim));
}

void TF_ExportacaoDIEF::cbxGeraDadosClick() {
    Q_Despesas.close();
    Q_Estoque.close();
    if (!cbxGeraDados->isChecked())
        return;
    Q_Despesas.open();
    Q_Estoque.open();
}

void TF_ExportacaoDIEF::pgcImpostosChange() {
    if (pgcImpostos->activePage() != tbsApuracaoICMS)
        return;
    for (db::Query *q : {&Q_88_Subtipo19_B, &Q_88_Subtipo20_B}) {
        q->close();
        q->open();
    }
}

void TF_ExportacaoDIEF::ReabreAnexoIII() {
    Q_AnexoIII.close();
    Q_AnexoIII.open();
}

void TF_ExportacaoDIEF::btnIncluirAnexoIIIClick() {
    TF_ExportarDIEFDetImpostosDevidos editor(this, *this);
    editor.NovoRegistro(Q_AnexoIII);
}

void TF_ExportacaoDIEF::btnAlteraAnexoIIIClick() {
    if (Q_AnexoIII.isEmpty())
        return;
    {
        TF_ExportarDIEFDetImpostosDevidos editor(this, *this);
        editor.AlteraRegistro(Q_AnexoIII);
    }
    ReabreAnexoIII();
}

void TF_ExportacaoDIEF::btnExcluirAnexoIIIClick() {
    if (Q_AnexoIII.isEmpty())
        return;
    {
        TF_ExportarDIEFDetImpostosDevidos editor(this, *this);
        editor.ExcluiRegistro(Q_AnexoIII, true, 0);
    }
    ReabreAnexoIII();
}

} // namespace declaracoes
