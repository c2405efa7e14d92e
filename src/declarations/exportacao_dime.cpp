#include "declarations/exportacao_dime.h"

#include "framework/grupo_opcoes.h"
#include "platform/db/datetime.h"

#include "ui/application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace declaracoes {

namespace {

// The editors select typed constants under a condition no row meets: they open empty, and
// their rows live in the query's cache only (no update object: nothing is ever written).
const char *const kSqlQ_Tipo33 = R"(SELECT '33' TIPO_REGISTRO, '12' QUADRO, TO_NUMBER(NULL) ORIGEM,
       TO_NUMBER(NULL) CODIGO_RECEITA, TO_CHAR(NULL) DATA, TO_NUMBER(NULL) VALOR,
       TO_NUMBER(NULL) CLASSE, TO_NUMBER(NULL) ACORDO
  FROM DUAL WHERE 1 = 0)";
const char *const kSqlQ_Tipo46 =
    R"(SELECT '46' TIPO, '46' QUADRO, TO_NUMBER(NULL) SEQUENCIAL, TO_NUMBER(NULL) IDENT_COD_REG,
       TO_NUMBER(NULL) VALOR, TO_NUMBER(NULL) ORIGEM
  FROM DUAL WHERE 1 = 0)";
const char *const kSqlQ_Tipo47 =
    R"(SELECT '47' TIPO, '47' QUADRO, TO_NUMBER(NULL) COD_MUNICIPIO, TO_NUMBER(NULL) VALOR_COMPRA
  FROM DUAL WHERE 1 = 0)";
const char *const kSqlQ_Tipo80 =
    R"(SELECT TO_NUMBER(NULL) ITEM, TO_CHAR(NULL) DS, TO_NUMBER(NULL) CONTEUDO
  FROM DUAL WHERE 1 = 0)";
const char *const kSqlQ_Tipo81 =
    R"(SELECT TO_NUMBER(NULL) ITEM, TO_CHAR(NULL) DESCRICAO, TO_NUMBER(NULL) CONTEUDO
  FROM DUAL WHERE 1 = 0)";
const char *const kSqlQuery1 = "SELECT TO_NUMBER(NULL) ID, TO_CHAR(NULL) DS FROM DUAL WHERE 1 = 0";

const char *const kMascaraValor = "###,###0.00";

struct ItemAnual {
    int id;
    const char *descricao;
};

// The item lists of the annual quadros, in the order the tabs list them.
const std::vector<ItemAnual> kItens80 = {
    {10, "Resumo no inicio de exercicio"},
    {20, "Estoque no fim do exercicio "},
    {30, "Receita de vendas o serviços "},
};
const std::vector<ItemAnual> kItens81 = {
    {110, "(=) Circulante"},
    {111, "(+) Disponibilidades"},
    {113, "(+) Contas a Receber do Circulante"},
    {121, "(+) Estoque de Mercadorias e Matéria-Prima"},
    {123, "(+) Outros Estoques"},
    {128, "(+) Outras Contas do Ativo Circulante"},
    {130, "(=) Realizável a longo prazo"},
    {131, "(+) Contas a Receber do Realizável"},
    {148, "(+) Outras Contas do Realizável"},
    {150, "(=) Permanente"},
    {151, "(+) Investimentos"},
    {155, "(+) Imobilizado (Líquido)"},
    {157, "(+) Diferido"},
    {199, "(=) Total Geral do Ativo"},
};
const std::vector<ItemAnual> kItens82 = {
    {210, "(=) Circulante"},
    {211, "(+) Fornecedores"},
    {213, "(+) Empréstimos e Financiamentos"},
    {215, "(+) Outras Contas do Passivo Circulante"},
    {230, "(=) Exigível a Longo Prazo"},
    {240, "(=) Resultados de Exercícios Futuros"},
    {269, "(=) Passivo a Descoberto"},
    {270, "(=) Patrimônio Líquido"},
    {271, "(+) Capital Social"},
    {278, "(+) Outras Contas do Patrimônio Líquido"},
    {279, "(-) Outras Contas do Patrimônio Líquido (de valor negativo)"},
    {299, "(=) Total Geral do Passivo"},
};
const std::vector<ItemAnual> kItens83 = {
    {310, "(+) Receita Bruta Vendas/Serviços"},
    {311, "(-) Deduções da Receita Bruta"},
    {320, "(=) Receita Líquida Vendas/Serviços"},
    {323, "(-) Custo da Mercadoria ou Produtos Vendida(os) ou dos Serviços Prestados"},
    {330, "(=) Lucro Bruto"},
    {331, "(=) Prejuízo Bruto"},
    {333, "(+) Outras Receitas Operacionais"},
    {335, "(-) Despesas Operacionais"},
    {340, "(=) Lucro Operacional"},
    {341, "(=) Prejuízo Operacional"},
    {343, "(+) Receitas não Operacionais"},
    {345, "(-) Despesas não Operacionais"},
    {350, "(=) Resultado antes do I.R. e da Contribuição Social"},
    {351, "(=) Resultado Negativo antes do I.R. e da Contribuição Social"},
    {353, "(-) Provisão para o I.R. e para a Contribuição Social"},
    {360, "(=) Resultado após o I.R. e a Contribuição Social"},
    {361, "(=) Resultado Negativo após o I.R. e a Contribuição Social"},
    {363, "(-) Participações e Contribuições"},
    {398, "(=) Prejuízo do Exercício"},
    {399, "(=) Lucro do Exercício"},
};
// 431 stands before 421, and 451 before 442, as the declaration's own list has them.
const std::vector<ItemAnual> kItens84 = {
    {411, "(+) Pró-Labore"},
    {412, "(+) Comissões, Salários, Ordenados"},
    {431, "(+) Combustíveis e Lubrificantes"},
    {421, "(+) Encargos Sociais"},
    {422, "(+) Tributos Federais"},
    {423, "(+) Tributos Estaduais"},
    {424, "(+) Tributos Municipais"},
    {432, "(+) Água e Telefone"},
    {433, "(+) Energia Elétrica"},
    {441, "(+) Aluguéis"},
    {451, "(+) Serviços Profissionais"},
    {442, "(+) Seguros"},
    {443, "(+) Fretes e Carretos"},
    {461, "(+) Despesas Financeiras"},
    {498, "(+) Outras Despesas"},
    {499, "(=) Total"},
};

const std::vector<ItemAnual> &itensDoQuadro(int quadro) {
    static const std::vector<ItemAnual> *const listas[] = {&kItens80, &kItens81, &kItens82,
                                                           &kItens83, &kItens84};
    if (quadro < 80 || quadro > 84)
        throw std::logic_error("Quadro anual " + std::to_string(quadro));
    return *listas[quadro - 80];
}

QRadioButton *radio(QWidget *pai, QLayout *l, const char *nome, const char *caption) {
    auto *r = new QRadioButton(QString::fromUtf8(caption), pai);
    r->setObjectName(nome);
    l->addWidget(r);
    return r;
}

} // namespace

TF_ExportacaoDIME::TF_ExportacaoDIME(QWidget *AOwner, int CodigoEmpresa, int IdApuracao,
                                     db::DateTime dataInicial, db::DateTime,
                                     const std::string &caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoDIME"), Q_Tipo33(own<db::Query>("Q_Tipo33")),
      Q_Tipo46(own<db::Query>("Q_Tipo46")), Q_Tipo47(own<db::Query>("Q_Tipo47")),
      Q_Tipo80(own<db::Query>("Q_Tipo80")), Q_Tipo81(own<db::Query>("Q_Tipo81")),
      Q_Tipo82(own<db::Query>("Q_Tipo82")), Q_Tipo83(own<db::Query>("Q_Tipo83")),
      Q_Tipo84(own<db::Query>("Q_Tipo84")), Query1(own<db::Query>("Query1")) {
    setCaption("Declaração de Informações do ICMS e Movimento Econômico");
    B_Visualiza->setCaption("&Gerar Arquivo");
    B_Visualiza->setHint("Gera o arquivo DIME");
    B_Visualiza->setFixedWidth(110);
    B_Imprime->hide();

    Q_Tipo33.setSql(kSqlQ_Tipo33);
    Q_Tipo46.setSql(kSqlQ_Tipo46);
    Q_Tipo47.setSql(kSqlQ_Tipo47);
    Q_Tipo80.setSql(kSqlQ_Tipo80);
    for (db::Query *q : {&Q_Tipo81, &Q_Tipo82, &Q_Tipo83, &Q_Tipo84})
        q->setSql(kSqlQ_Tipo81);
    Query1.setSql(kSqlQuery1);
    for (db::Query *q : {&Q_Tipo33, &Q_Tipo46, &Q_Tipo47, &Q_Tipo80, &Q_Tipo81, &Q_Tipo82,
                         &Q_Tipo83, &Q_Tipo84, &Query1})
        q->setCachedUpdates(true);
    Q_Tipo33.afterOpen = [this](db::Query &) { Q_Tipo33AfterOpen(); };
    // A row of an annual quadro shows its item's description.
    for (int quadro = 80; quadro <= 84; ++quadro)
        QuadroAnual(quadro).beforePost = [quadro](db::Query &q) {
            db::Field &item = q.fieldByName("ITEM");
            const std::string d = item.isNull()
                                      ? std::string()
                                      : DescricaoItem(quadro, static_cast<int>(item.asFloat()));
            q.field(1).setValue(d.empty() ? db::Value() : db::Value(d));
        };

    MontaTela();
    resize(1180, 700);
    created();

    v_CodigoEmpresa = CodigoEmpresa;
    const db::dates::Parts inicio = db::dates::decode(dataInicial);
    v_Ano = inicio.year;
    v_Mes = inicio.month;
    v_idApuracaoIcms = IdApuracao;
    const auto a = caminhoArquivo.find_first_not_of(' ');
    v_caminhoArquivo = a == std::string::npos
                           ? std::string()
                           : caminhoArquivo.substr(a, caminhoArquivo.find_last_not_of(' ') - a + 1);
}

TF_ExportacaoDIME::~TF_ExportacaoDIME() = default;

QWidget *TF_ExportacaoDIME::MontaEditor(
    QWidget *pai, db::Query &q, ui::DBGrid *&grid, const std::string &nome,
    const std::vector<std::pair<std::string, std::string>> &colunas, bool botoesQuadro46) {
    auto *w = new QWidget(pai);
    w->setObjectName("pnl" + nome);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    auto &ds = own<db::DataSource>("DS_" + nome, &q);
    grid = new ui::DBGrid(w, "grd" + nome);
    grid->setDataSource(&ds);
    for (const auto &[campo, titulo] : colunas) {
        ui::GridColumn &c =
            grid->addColumn(campo, titulo, campo == "DS" || campo == "DESCRICAO" ? 420 : 110);
        if (campo == "VALOR" || campo == "VALOR_COMPRA" || campo == "CONTEUDO")
            c.setDisplayMask(kMascaraValor);
        if (campo == "ITEM")
            c.setDisplayMask("000");
        if (campo == "DS" || campo == "DESCRICAO")
            c.setReadOnly(true);
    }
    grid->setMinimumHeight(140);
    l->addWidget(grid, 1);
    auto *botoes = new QVBoxLayout;
    const char *captions[3][2] = {{"Novo", "Insert"}, {"Gravar", "Post"}, {"Deletar", "Delete"}};
    const char *nomes[3] = {"btnInsere", "btnGrava", "btnDeleta"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ui::SpeedButton(w, nomes[i] + nome, captions[i][0],
                                      botoesQuadro46 ? captions[i][0] : captions[i][1]);
        b->setFixedWidth(70);
        botoes->addWidget(b);
        db::Query *dq = &q;
        if (i == 0)
            b->onClick = [dq] { dq->append(); };
        else if (i == 1)
            b->onClick = [dq] { dq->post(); };
        else
            b->onClick = [dq] {
                if (dq->state() == db::DataSetState::Insert || !dq->isEmpty())
                    dq->deleteRecord();
            };
    }
    botoes->addStretch(1);
    l->addLayout(botoes);
    return w;
}

void TF_ExportacaoDIME::MontaTela() {
    auto *v = new QVBoxLayout(Corpo);
    v->setContentsMargins(4, 0, 4, 0);

    auto *topo = new QHBoxLayout;
    auto *tipo = new ui::GroupBox(Corpo, "GroupBox1", "Tipo");
    auto *lt = new QVBoxLayout(tipo);
    CheckBox2 = new ui::CheckBox(tipo, "CheckBox2", "Declaração Complementar Anual  ");
    CheckBox1 = new ui::CheckBox(tipo, "CheckBox1", "Declaração ICMS");
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    CheckBox1->hide();
    CheckBox1->onClick = [this] { CheckBox1Click(); };
    CheckBox2->onClick = [this] { CheckBox2Click(); };
    lt->addWidget(CheckBox2);
    lt->addWidget(CheckBox1);
    lt->addStretch(1);
    topo->addWidget(tipo);

    GroupBox2 = new ui::GroupBox(Corpo, "GroupBox2", "Tipo de Declaração");
    auto *l2 = new QVBoxLayout(GroupBox2);
    RadioButton1 = radio(GroupBox2, l2, "RadioButton1", "1 - Normal");
    RadioButton2 = radio(GroupBox2, l2, "RadioButton2", "2 - Encerramento de Atividades");
    RadioButton3 = radio(GroupBox2, l2, "RadioButton3", "3 - Saída do Regime de Estimativa Fiscal");
    GroupBox2->setEnabled(false);
    topo->addWidget(GroupBox2);

    GroupBox3 = new ui::GroupBox(Corpo, "GroupBox3", "Regime de Apuração");
    auto *l3 = new QGridLayout(GroupBox3);
    l3->setVerticalSpacing(0);
    auto *r3 = new QVBoxLayout;
    RadioButton4 = radio(GroupBox3, r3, "RadioButton4", "2 - Normal");
    RadioButton5 = radio(GroupBox3, r3, "RadioButton5", "3 - Estimativa Fiscal");
    RadioButton6 = radio(GroupBox3, r3, "RadioButton6", "7 - Bares, Restaurantes e Similares");
    RadioButton7 = radio(GroupBox3, r3, "RadioButton7",
                         "9 - Produtor Primário (Se o Declarante tiver inscrição no CPP)");
    l3->addLayout(r3, 0, 0);
    GroupBox3->setEnabled(false);
    topo->addWidget(GroupBox3, 1);
    v->addLayout(topo);

    PageControl1 = new ui::PageControl(Corpo, "PageControl1");
    TabSheet1 = &PageControl1->addPage("TabSheet1", "Declaração de ICMS", true);
    TabSheet2 = &PageControl1->addPage("TabSheet2", "Declaração Complementar Anual", true);
    v->addWidget(PageControl1, 1);

    auto *p1 = new QVBoxLayout(TabSheet1);
    auto *respostas = new QGridLayout;
    respostas->setVerticalSpacing(2);
    int n = 0;
    const auto grupo = [&](const char *nome, const char *caption) {
        auto *g = new ui::GroupBox(TabSheet1, nome, caption);
        respostas->addWidget(g, n / 3, n % 3);
        ++n;
        auto *l = new QVBoxLayout(g);
        l->setSpacing(0);
        l->setContentsMargins(4, 0, 4, 2);
        return std::pair<QWidget *, QVBoxLayout *>{g, l};
    };
    {
        auto [g, l] = grupo("gbPorteEmpresa", "Porte Empresa");
        RadioButton8 = radio(g, l, "RadioButton8", "1 - MicroEmpresa");
        RadioButton9 = radio(g, l, "RadioButton9", "2 - Empresa de Pequeno Porte");
        RadioButton10 = radio(g, l, "RadioButton10", "3 - Normal");
        RadioButton11 = radio(g, l, "RadioButton11", "9 - Produtor Primário");
    }
    {
        auto [g, l] = grupo("gbApuracaoConsolidada", "Apuração Consolidada");
        RadioButton12 = radio(g, l, "RadioButton12", "1 - Não é Apuração Consolidada");
        RadioButton13 = radio(g, l, "RadioButton13", "2- É Estabelecimento Consolidador");
        RadioButton14 = radio(g, l, "RadioButton14", "3 - Estabelecimento Consolidado");
    }
    {
        auto [g, l] = grupo("gbEscritaContabil", "Escrita Contábil");
        RadioButton25 = radio(g, l, "RadioButton25", "1 - Sim é Estabelecimento Principal");
        RadioButton26 = radio(g, l, "RadioButton26", "2- Não");
        RadioButton27 =
            radio(g, l, "RadioButton27", "3 -Sim, dados informados no Estabelecimento Principal");
    }
    RadioGroup2 = new framework::GrupoOpcoes(
        TabSheet1, "RadioGroup2", "Movimento",
        {"1- Sem Movimento e Sem Saldos", "2- Sem Movimento e Com Saldos", "3- Com Movimento"}, 1);
    respostas->addWidget(RadioGroup2, n / 3, n % 3);
    ++n;
    {
        auto [g, l] = grupo("gbCreditosIncentivos", "Tem Créditos por Incentivos Fiscais");
        RadioButton19 = radio(g, l, "RadioButton19", "1 - Sim");
        RadioButton20 = radio(g, l, "RadioButton20", "2- Não");
        RadioButton21 = radio(g, l, "RadioButton21", "3 -Informação Desnecessária");
    }
    RadioGroup1 = new framework::GrupoOpcoes(TabSheet1, "RadioGroup1", "Tem Créditos Presumidos",
                                             {"Sim", "Não"}, 1);
    respostas->addWidget(RadioGroup1, n / 3, n % 3);
    ++n;
    {
        auto [g, l] = grupo("gbSubstitutoTributario", "Substituto Tributário");
        RadioButton22 = radio(g, l, "RadioButton22", "1 - Sim");
        RadioButton23 = radio(g, l, "RadioButton23", "2- Não");
        RadioButton24 = radio(g, l, "RadioButton24", "3 -Substituto Solidário");
    }
    {
        auto [g, l] = grupo("gbQuantidadeTrabalhadores", "Quantidade de Trabalhadores");
        cxSpinEdit1 = new QSpinBox(g);
        cxSpinEdit1->setObjectName("cxSpinEdit1");
        cxSpinEdit1->setMinimum(1);
        // Record 21 has five places for it.
        cxSpinEdit1->setMaximum(99999);
        cxSpinEdit1->setValue(1);
        l->addWidget(cxSpinEdit1);
        l->addStretch(1);
    }
    {
        auto [g, l] = grupo("gbTransferenciaCreditos", "Transferência Créditos no Período");
        RadioButton15 = radio(g, l, "RadioButton15", "1 - Não Transferiu nem Recebeu Créditos");
        RadioButton16 = radio(g, l, "RadioButton16", "2- Transferiu Créditos");
        RadioButton17 = radio(g, l, "RadioButton17", "3 -Recebeu Créditos");
        RadioButton18 = radio(g, l, "RadioButton18", "4 -Transferiu e Recebeu Créditos ");
    }
    p1->addLayout(respostas);

    PageControl2 = new ui::PageControl(TabSheet1, "PageControl2");
    const std::vector<std::pair<std::string, std::string>> colunas33 = {
        {"ORIGEM", "Origem"}, {"CODIGO_RECEITA", "Receita"}, {"DATA", "Vencimento"},
        {"VALOR", "Valor"},   {"CLASSE", "Classe"},          {"ACORDO", "Nº Acordo"}};
    auto &q12 = PageControl2->addPage("TabSheet3", "Quadro 12");
    (new QVBoxLayout(&q12))
        ->addWidget(MontaEditor(&q12, Q_Tipo33, Grid33, "Tipo33", colunas33, false));
    auto &q46 = PageControl2->addPage("TabSheet4", "Quadro 46");
    (new QVBoxLayout(&q46))
        ->addWidget(MontaEditor(&q46, Q_Tipo46, Grid46, "Tipo46",
                                {{"IDENT_COD_REG", "Identificação Regime Especial"},
                                 {"VALOR", "Valor"},
                                 {"ORIGEM", "Origem"}},
                                true));
    auto &q47 = PageControl2->addPage("TabSheet5", "Quadro 47");
    (new QVBoxLayout(&q47))
        ->addWidget(MontaEditor(
            &q47, Q_Tipo47, Grid47, "Tipo47",
            {{"COD_MUNICIPIO", "Código Municipio"}, {"VALOR_COMPRA", "Valor Compra"}}, false));
    p1->addWidget(PageControl2, 1);

    auto *p2 = new QVBoxLayout(TabSheet2);
    PageControl3 = new ui::PageControl(TabSheet2, "PageControl3");
    ui::DBGrid **grades[] = {&Grid80, &Grid81, &Grid82, &Grid83, &Grid84};
    for (int quadro = 80; quadro <= 84; ++quadro) {
        const std::string q = std::to_string(quadro);
        auto &pagina =
            PageControl3->addPage("TabSheet" + std::to_string(quadro - 74), "Quadro " + q);
        (new QVBoxLayout(&pagina))
            ->addWidget(MontaEditor(&pagina, QuadroAnual(quadro), *grades[quadro - 80], "Tipo" + q,
                                    {{"ITEM", "Item"},
                                     {quadro == 80 ? "DS" : "DESCRICAO", "Descricao"},
                                     {"CONTEUDO", "Contéudo"}},
                                    false));
    }
    PageControl3->onChange = [this] { PageControl3Change(); };
    p2->addWidget(PageControl3, 1);

    ProgressBar1 = new QProgressBar(Corpo);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(16);
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);

    grupos_ = {
        {"TIPO_DECLARACAO", {{RadioButton1, 1}, {RadioButton2, 2}, {RadioButton3, 3}}},
        {"REGIME_APURACAO",
         {{RadioButton4, 2}, {RadioButton5, 3}, {RadioButton6, 7}, {RadioButton7, 9}}},
        {"PORTE_EMPRESA",
         {{RadioButton8, 1}, {RadioButton9, 2}, {RadioButton10, 3}, {RadioButton11, 9}}},
        {"APURACAO_CONSOLIDADA", {{RadioButton12, 1}, {RadioButton13, 2}, {RadioButton14, 3}}},
        {"ESCRITA_CONTABIL", {{RadioButton25, 1}, {RadioButton26, 2}, {RadioButton27, 3}}},
        {"CREDITOS_INCENTIVOS_FISCAIS",
         {{RadioButton19, 1}, {RadioButton20, 2}, {RadioButton21, 3}}},
        {"SUBSTITUTO_TRIBUTARIO", {{RadioButton22, 1}, {RadioButton23, 2}, {RadioButton24, 3}}},
        {"TRANSFERENCIA_CREDITO",
         {{RadioButton15, 1}, {RadioButton16, 2}, {RadioButton17, 3}, {RadioButton18, 4}}},
    };
    for (QRadioButton *r : {RadioButton1, RadioButton4, RadioButton10, RadioButton12, RadioButton25,
                            RadioButton21, RadioButton22, RadioButton15})
        r->setChecked(true);
    RadioGroup2->setItemIndex(2);
    RadioGroup1->setItemIndex(1);
}

void TF_ExportacaoDIME::FormCreate() {
    TF_Print_Form5::FormCreate();
    TabSheet2->setTabVisible(false);
    Q_Tipo33.close();
    Q_Tipo33.open();
    Q_Tipo46.open();
    Q_Tipo47.open();
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
    PageControl3Change();
}

void TF_ExportacaoDIME::Q_Tipo33AfterOpen() {
    // The due date stays text until the file is written, where it is read day/month/year.
    if (QAbstractItemView *v = Grid33 ? Grid33->tableView() : nullptr)
        v->setToolTip("Vencimento: dd/mm/aaaa");
}

void TF_ExportacaoDIME::CheckBox1Click() {
    TabSheet1->setTabVisible(CheckBox1->isChecked());
}

void TF_ExportacaoDIME::CheckBox2Click() {
    const bool anual = CheckBox2->isChecked();
    TabSheet2->setTabVisible(anual);
    for (int quadro = 80; quadro <= 84; ++quadro) {
        db::Query &q = QuadroAnual(quadro);
        q.close();
        if (anual)
            q.open();
    }
    if (anual) {
        PageControl1->setCurrentIndex(0);
        TabSheet1->setFocus();
    }
}

void TF_ExportacaoDIME::PageControl3Change() {
    Query1.close();
    Query1.open();
    const int quadro = 80 + std::max(PageControl3->currentIndex(), 0);
    for (const ItemAnual &i : itensDoQuadro(quadro)) {
        Query1.append();
        Query1.fieldByName("ID").setValue(db::Value(static_cast<long long>(i.id)));
        Query1.fieldByName("DS").setValue(db::Value(std::string(i.descricao)));
    }
    Query1.post();
    Query1.first();
    if (!CheckBox2->isChecked())
        return;
    db::Query &editor = QuadroAnual(quadro);
    if (!editor.active())
        editor.open();
    const int guardadas =
        editor.recordCount() - (editor.state() == db::DataSetState::Insert ? 1 : 0);
    editor.edit();
    if (guardadas > 0)
        editor.post();
}

double TF_ExportacaoDIME::ValorCampo(db::Field &f) {
    return f.isNull() ? 0.0 : f.asFloat();
}

db::Query &TF_ExportacaoDIME::QuadroAnual(int quadro) {
    db::Query *q[] = {&Q_Tipo80, &Q_Tipo81, &Q_Tipo82, &Q_Tipo83, &Q_Tipo84};
    if (quadro < 80 || quadro > 84)
        throw std::logic_error("Quadro anual " + std::to_string(quadro));
    return *q[quadro - 80];
}

std::string TF_ExportacaoDIME::DescricaoItem(int quadro, int item) {
    for (const ItemAnual &i : itensDoQuadro(quadro))
        if (i.id == item)
            return i.descricao;
    return {};
}

int TF_ExportacaoDIME::Resposta(const std::string &parametro) const {
    if (parametro == "MOVIMENTO")
        return RadioGroup2->itemIndex() + 1;
    if (parametro == "CREDITOS_PRESUMIDOS")
        return RadioGroup1->itemIndex() + 1;
    for (const Grupo &g : grupos_)
        if (g.parametro == parametro)
            for (const auto &[botao, valor] : g.botoes)
                if (botao->isChecked())
                    return valor;
    throw std::logic_error("Resposta sem escolha: " + parametro);
}

} // namespace declaracoes
