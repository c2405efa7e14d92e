// The "Fechamento" page of the detail form: the computation and closing buttons, the file
// pages, the ICMS and IPI book of the period with its payment data, and the per-state
// summaries with theirs.
#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/detalhes_lancamentos.h"
#include "assessment/livro_resumo.h"
#include "assessment/resumo_sql.h"

#include "platform/db/datetime.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

namespace {

const char *const kMascara = "#,0.00";

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::PreparaResumos() {
    QryResumo.setSql(kSqlQryResumo);
    QryResumo.afterOpen = [](db::Query &q) {
        MascaraResumo(q, {"VALOR_ICMS_ST_SAIDA", "VALOR_ICMS_ST_ENTRADA", "DIFAL_VALOR_SAIDA_DEST",
                          "DIFAL_VALOR_SAIDA_REM", "DIFAL_VALOR_SAIDA_POBREZA",
                          "DIFAL_VALOR_ENTR_DEST", "DIFAL_VALOR_ENTR_REM",
                          "DIFAL_VALOR_ENTR_POBREZA"});
    };
    Q_TabelaObrigacaoIcms.setSql(kSqlQ_TabelaObrigacaoIcms);

    // The state summaries keep edits in their cache only; the payment data reach the table
    // through the before-post blocks.
    upd_ResumosEstado.modifySql().setText("/* gravado pelo bloco antes do post */");
    upd_ResumosEstado.insertSql().setText("/* gravado pelo bloco antes do post */");
    upd_ResumosEstado.deleteSql().setText("/* gravado pelo bloco antes do post */");
    const auto id = [this] { return Campo("ID_APURACAO_ICMS").asFloat(); };
    PreparaResumoEstado(Q_ResumoIcmsST, kSqlQ_ResumoIcmsST, upd_ResumosEstado, id,
                        "KORVA_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST");
    for (auto [q, sql] :
         {std::pair{&Q_ResumoDIFAL, kSqlQ_ResumoDIFAL}, std::pair{&Q_ResumoFCP, kSqlQ_ResumoFCP}})
        PreparaResumoEstado(*q, sql, upd_ResumosEstado, id, "KORVA_FIS.APURACAO_DIFAL",
                            "ID_APURACAO_DIFAL");

    Q_ResumoFundersul.setSql(kSqlQ_ResumoFundersul);
    upd_ResumoFundersul.modifySql().setText(kSqlUpd_ResumoFundersul);
    Q_ResumoFundersul.setCachedUpdates(true);
    Q_ResumoFundersul.setUpdateObject(&upd_ResumoFundersul);
    Q_ResumoFundersul.beforeOpen = [this](db::Query &q) {
        q.paramByName("id_apuracao_icms").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    };
    Q_ResumoFundersul.afterOpen = [](db::Query &q) {
        q.setFieldDisplayFormat("ZERO", kMascara);
        q.setFieldDisplayFormat("VALOR", kMascara);
    };
    // Each entry's column holds its own due date.
    Q_ResumoFundersul.beforePost = [this](db::Query &q) {
        const int coluna = q.recNo() - 1;
        if (coluna >= 0 && coluna < DBCtrlGrid2->columnCount() &&
            DBCtrlGrid2->coluna(coluna).vencimento) {
            const auto d =
                db::dates::parse(DBCtrlGrid2->coluna(coluna).vencimento->text().toStdString());
            q.fieldByName("DATA_VENCIMENTO").setValue(d ? db::Value(*d) : db::Value());
        }
    };
    Q_ResumoFundersul.afterPost = [](db::Query &q) {
        q.applyUpdates();
        q.commitUpdates();
    };

    // The FUNDEINFRA row carries no item key; its due date reaches the table through the
    // computation's FUNDEINFRA step, so a post keeps it in the cache only.
    Q_ResumoFundeinfra.setSql(kSqlQ_ResumoFundeinfra);
    upd_ResumoFundeinfra.modifySql().setText("/* vencimento gravado pela apuração */");
    Q_ResumoFundeinfra.setCachedUpdates(true);
    Q_ResumoFundeinfra.setUpdateObject(&upd_ResumoFundeinfra);
    Q_ResumoFundeinfra.afterOpen = [](db::Query &q) {
        q.setFieldDisplayFormat("ZERO", kMascara);
        q.setFieldDisplayFormat("VALOR", kMascara);
    };
}

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaFechamento() {
    QWidget *pagina = TabSheet4;
    auto *v = new QVBoxLayout(pagina);
    db::DataSource *ds = &DS_MainTable;

    auto *topo = new QHBoxLayout;
    btnApurar = new ui::Button(pagina, "btnApurar", "&Apurar");
    btnApurar->onClick = [this] { btnApurarClick(); };
    btnImprimirApuracao = new ui::Button(pagina, "btnImprimirApuracao", "&Imprimir");
    btnImprimirApuracao->onClick = [this] { btnImprimirApuracaoClick(); };
    topo->addWidget(btnApurar);
    topo->addWidget(btnImprimirApuracao);
    topo->addWidget(new ui::Label(pagina, "lblUltimaApuracao", "Última apuração:"));
    for (const char *campo : {"DATA_APURACAO", "USUARIO_APURACAO"}) {
        auto *t = new ui::DBText(pagina, std::string("txt") + campo);
        t->bind(ds, campo);
        topo->addWidget(t);
    }
    pnlPeriodoInconsistencia = new ui::Panel(pagina, "pnlPeriodoInconsistencia");
    pnlPeriodoInconsistencia->setColor(QColor(0xFF, 0x00, 0x00));
    auto *li = new QHBoxLayout(pnlPeriodoInconsistencia);
    auto *aviso = new ui::Label(pnlPeriodoInconsistencia, "lblPeriodoInconsistencia",
                                "Periodo com Inconsistências");
    aviso->setStyleSheet("color: white; font-weight: bold");
    li->addWidget(aviso);
    btnVisualizarDocInconsistencias =
        new ui::SpeedButton(pagina, "btnVisualizarDocInconsistencias", "...",
                            "Clique para Visualizar os Documentos Inconsistentes");
    topo->addWidget(pnlPeriodoInconsistencia);
    topo->addWidget(btnVisualizarDocInconsistencias);
    topo->addStretch();
    v->addLayout(topo);

    auto *meio = new QHBoxLayout;
    auto *fechamento = new ui::GroupBox(pagina, "gbFechamento", "Fechamento");
    auto *gf = new QGridLayout(fechamento);
    gf->addWidget(new ui::Label(fechamento, "lblUsuarioFechamento", "Usuário"), 0, 0);
    auto *usuario = new ui::DBEdit(fechamento, "edtUsuarioFechamento");
    usuario->bind(ds, "USUARIO_FECHAMENTO");
    usuario->setReadOnly(true);
    gf->addWidget(usuario, 0, 1);
    gf->addWidget(new ui::Label(fechamento, "lblDataFechamento", "Data"), 1, 0);
    auto *data = new ui::DBEdit(fechamento, "edtDataFechamento");
    data->bind(ds, "DATA_FECHAMENTO");
    data->setReadOnly(true);
    gf->addWidget(data, 1, 1);
    btnReabrir = new ui::Button(fechamento, "btnReabrir", "Fechar");
    btnReabrir->onClick = [this] { btnReabrirClick(); };
    gf->addWidget(btnReabrir, 2, 0, 1, 2);
    meio->addWidget(fechamento);

    auto *arquivos = new ui::GroupBox(pagina, "gbArquivos", "Arquivos");
    auto *ga = new QVBoxLayout(arquivos);
    PgcArquivos = new ui::PageControl(arquivos, "PgcArquivos");
    struct Arquivo {
        const char *pagina, *caption;
        ui::Edit *&caminho;
        const char *nome;
    };
    for (const Arquivo &a :
         {Arquivo{"TbsEFD", "EFD", edtArquivoEfd, "EdtSalvarEmEFD"},
          Arquivo{"TbsSintegra", "Sintegra", edtArquivoSintegra, "EdtSalvarEmSintegra"},
          Arquivo{"TbsGIA", "GIA", edtArquivoGia, "EdtSalvarEmGIA"},
          Arquivo{"tbsDMA", "DMA", edtArquivoDma, "EdtSalvarEmDma"},
          Arquivo{"tbsDIME", "DIME", edtArquivoDime, "EdtSalvarEmDIME"},
          Arquivo{"TbsPGVAT", "PGVAT", edtArquivoPgvat, "EdtSalvarEmPGVAT"},
          Arquivo{"TabDief", "DIEF", edtArquivoDief, "edtArquivoDief"}}) {
        ui::TabSheet &p = PgcArquivos->addPage(a.pagina, a.caption);
        if (std::string(a.pagina) == "TbsEFD") {
            MontaPaginaEfd(p);
            continue;
        }
        if (std::string(a.pagina) == "tbsDIME") {
            MontaPaginaDime(p);
            continue;
        }
        if (std::string(a.pagina) == "TbsGIA" || std::string(a.pagina) == "TbsSintegra") {
            MontaPaginasDeclaracoes(p, a.caption);
            continue;
        }
        if (std::string(a.pagina) == "tbsDMA" || std::string(a.pagina) == "TbsPGVAT") {
            MontaPaginasDmaPgvat(p, a.caption);
            continue;
        }
        if (std::string(a.pagina) == "TabDief") {
            MontaPaginaDief(p);
            continue;
        }
        auto *l = new QHBoxLayout(&p);
        l->addWidget(new ui::Label(&p, std::string("lbl") + a.nome, "Arquivo"));
        a.caminho = new ui::Edit(&p, a.nome);
        l->addWidget(a.caminho, 1);
        l->addWidget(new ui::Button(&p, std::string("btnGerar") + a.caption, "Gerar &Arquivo"));
    }
    ga->addWidget(PgcArquivos);
    meio->addWidget(arquivos, 1);
    v->addLayout(meio);

    auto *resultado = new ui::GroupBox(pagina, "gbResultadoApuracao", "Resultado da Apuração");
    // The ICMS and IPI book above, the per-state tabs below it across the page's width, so
    // that a 1366 px screen shows three states with their obligations whole.
    auto *colunas = new QVBoxLayout(resultado);
    auto *topoLivro = new QHBoxLayout;
    auto *livro = new QGridLayout;
    const ControlesLivro c =
        MontaLivroIcmsIpi({resultado, livro, &DS_QryResumo, ds, &DS_TabelaObrigacaoIcms, "Panel12",
                           130, false, [this](const DetalheLancamento &d) { AbreLancamentos(d); }});
    Panel12 = c.pagamento;
    rcbCodigoObrigacaoIcms = c.obrigacao;
    dbeCodigoReceita = c.receita;
    ddeDataVencimentoIcms = c.vencimento;
    livro->setRowStretch(c.linhas, 1);
    topoLivro->addLayout(livro);
    topoLivro->addStretch(1);
    colunas->addLayout(topoLivro);

    cxPageControl1 = new ui::PageControl(resultado, "cxPageControl1");
    struct Aba {
        ui::TabSheet *&aba;
        const char *nome, *caption;
        ui::Panel *&painel;
        const char *nomePainel;
        TControlGrid *&grade;
        const char *nomeGrade;
        db::Query &q;
        ColunaLivro tipo;
        const char *obrigacao, *receita, *vencimento;
    };
    for (const Aba &a :
         {Aba{tabIcmsSt, "tabIcmsSt", "ICMS ST", Panel23, "Panel23", dcgICMSST, "dcgICMSST",
              Q_ResumoIcmsST, ColunaLivro::St, "rcbCodigoObrigacaoSt", "dbeCodigoReceitaSt",
              "ddeDataVencimentoST"},
          Aba{tabDifal, "tabDifal", "DIFAL", Panel179, "Panel179", DBCtrlGrid1, "DBCtrlGrid1",
              Q_ResumoDIFAL, ColunaLivro::Difal, "cmbCodigoObrigadoDIFAL", "edtCodigoReceitaDIFAL",
              "edtDataVencimentoDIFAL"},
          Aba{tabFcp, "tabFcp", "FCP", pnlFCP, "pnlFCP", grdFCP, "grdFCP", Q_ResumoFCP,
              ColunaLivro::Difal, "cmbCodigoObrigadoFCP", "edtCodigoReceitaFCP",
              "edtDataVencimentoFCP"},
          Aba{tabFundersul, "tabFundersul", "FUNDERSUL", Panel263, "Panel263", DBCtrlGrid2,
              "DBCtrlGrid2", Q_ResumoFundersul, ColunaLivro::Fundo, "RxDBComboBox1", "DBEdit1",
              "DBDateEdit1"}}) {
        a.aba = &cxPageControl1->addPage(a.nome, a.caption);
        auto *la = new QHBoxLayout(a.aba);
        a.painel = new ui::Panel(a.aba, a.nomePainel);
        auto *lp = new QHBoxLayout(a.painel);
        lp->setContentsMargins(0, 0, 0, 0);
        lp->addWidget(LegendasEstado(a.painel));
        const PainelDetalhe painel = &a.q == &Q_ResumoIcmsST  ? PainelDetalhe::St
                                     : &a.q == &Q_ResumoDIFAL ? PainelDetalhe::Difal
                                                              : PainelDetalhe::Fcp;
        a.grade = new TControlGrid(a.painel, a.nomeGrade, a.q, LinhasEstado(a.tipo, painel),
                                   std::string(a.nomeGrade) + "_Coluna");
        a.grade->onDetalhes = [this, painel](const std::string &campo) {
            if (const DetalheLancamento *dl = DetalheDe(painel, campo))
                AbreLancamentos(*dl);
        };
        a.grade->titulo = a.caption;
        a.grade->nomeObrigacao = a.obrigacao;
        a.grade->nomeReceita = a.receita;
        a.grade->nomeVencimento = a.vencimento;
        a.grade->onPaintPanel = [this](QComboBox &c) { AtualizaListTabelaObrigacao(c); };
        lp->addWidget(a.grade, 1);
        la->addWidget(a.painel);
    }
    DBCtrlGrid2->pagamentoSomenteLeitura = true;
    DBCtrlGrid2->campoVencimento = "DATA_VENCIMENTO";

    tabFundeinfra = &cxPageControl1->addPage("tabFundeinfra", "FUNDEINFRA");
    auto *lf = new QHBoxLayout(tabFundeinfra);
    lf->addWidget(LegendasEstado(tabFundeinfra));
    DBCtrlGrid3 = new TControlGrid(tabFundeinfra, "DBCtrlGrid3", Q_ResumoFundeinfra,
                                   LinhasEstado(ColunaLivro::Fundo, PainelDetalhe::Fcp),
                                   "DBCtrlGrid3_Coluna");
    DBCtrlGrid3->titulo = "FUNDEINFRA";
    DBCtrlGrid3->nomeObrigacao = "RxDBComboBox2";
    DBCtrlGrid3->nomeReceita = "DBEdit5";
    DBCtrlGrid3->nomeVencimento = "DBDateEdit2";
    DBCtrlGrid3->pagamentoSomenteLeitura = true;
    DBCtrlGrid3->campoVencimento = "DATA_VENCIMENTO";
    // Both fund grids fill the FUNDERSUL drop-down; the FUNDEINFRA one stays empty.
    DBCtrlGrid3->onPaintPanel = [this](QComboBox &) {
        if (DBCtrlGrid2->columnCount() > 0 && DBCtrlGrid2->coluna(0).obrigacao)
            AtualizaListTabelaObrigacao(*DBCtrlGrid2->coluna(0).obrigacao);
    };
    lf->addWidget(DBCtrlGrid3, 1);
    colunas->addWidget(cxPageControl1, 1);
    v->addWidget(resultado, 1);
}

void TF_ApuracaoIcmsIPIDetalhe::AtualizaListTabelaObrigacao(QComboBox &comBo) {
    PreencheListaObrigacao(comBo, Q_TabelaObrigacaoIcms);
}

void TF_ApuracaoIcmsIPIDetalhe::AtivaDesativaCampos(const std::string &Tipo, bool ativa) {
    const std::string tipo = db::upper(Tipo);
    if (ativa) {
        const bool preto = tipo == "ST" || tipo == "ICMS" || tipo == "DIFAL" || tipo == "FCP" ||
                           tipo == "FUNDERSUL";
        const QColor fonte = Campo("DATA_FECHAMENTO").isNull() || preto
                                 ? QColor(Qt::black)
                                 : palette().color(QPalette::Base);
        std::vector<QWidget *> pagamento = {rcbCodigoObrigacaoIcms, dbeCodigoReceita,
                                            ddeDataVencimentoIcms};
        for (TControlGrid *g : {dcgICMSST, DBCtrlGrid1, grdFCP, DBCtrlGrid2})
            for (int i = 0; i < g->columnCount(); ++i)
                for (QWidget *w : std::initializer_list<QWidget *>{
                         g->coluna(i).obrigacao, g->coluna(i).receita, g->coluna(i).vencimento})
                    if (w)
                        pagamento.push_back(w);
        // The FUNDERSUL codes are enabled too; their grid keeps them read-only, as they come
        // from the configuration.
        for (QWidget *w : pagamento) {
            w->setEnabled(true);
            QPalette p = w->palette();
            p.setColor(QPalette::Text, fonte);
            w->setPalette(p);
        }
    }
    if (tipo == "PARAMETROS") {
        for (ui::DBEdit *e : {DBEdit2, DBEdit3, DBEdit4, edtEscritorioContabilidade})
            e->setReadOnly(!ativa);
        cmbClassificacaoEstabelecimento->setReadOnly(!ativa);
        b_entidade->setEnabled(ativa);
        rgpAtividade->setEnabled(ativa);
        for (QWidget *w :
             std::initializer_list<QWidget *>{DBEdit2, DBEdit3, DBEdit4, edtEscritorioContabilidade,
                                              cmbClassificacaoEstabelecimento}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, ativa ? QColor(Qt::white) : QColor(0xC8, 0xC8, 0xC8));
            w->setPalette(p);
        }
    }
    const bool aberta = ApuracaoFechada();
    for (ui::Panel *p : {Panel12, Panel23, Panel179, pnlFCP})
        p->setEnabled(aberta);
    Panel263->setEnabled(true);
}

void TF_ApuracaoIcmsIPIDetalhe::TabSheet4Show() {
    AbreResumo();
    auto mostra = [](ui::TabSheet *aba, bool visivel) { aba->setTabVisible(visivel); };
    Q_ResumoIcmsST.close();
    Q_ResumoIcmsST.open();
    dcgICMSST->refresh();
    const bool st = !Q_ResumoIcmsST.isEmpty();
    mostra(tabIcmsSt, st);
    if (st)
        cxPageControl1->setActivePage(tabIcmsSt);
    Q_ResumoDIFAL.close();
    Q_ResumoDIFAL.open();
    DBCtrlGrid1->refresh();
    const bool difal = !Q_ResumoDIFAL.isEmpty();
    mostra(tabDifal, difal);
    if (difal && !st)
        cxPageControl1->setActivePage(tabDifal);
    Q_ResumoFCP.close();
    Q_ResumoFCP.open();
    grdFCP->refresh();
    const bool fcp = !Q_ResumoFCP.isEmpty();
    mostra(tabFcp, fcp);
    Q_ResumoFundersul.close();
    Q_ResumoFundersul.open();
    DBCtrlGrid2->refresh();
    const bool fundersul = !Q_ResumoFundersul.isEmpty();
    mostra(tabFundersul, fundersul);
    const bool fundeinfra = GeraContribuicaoFundeinfra();
    mostra(tabFundeinfra, fundeinfra);
    if (fundeinfra && !st && !difal && !fcp && !fundersul)
        cxPageControl1->setActivePage(tabFundeinfra);
    MostraResumosEstado();
}

void TF_ApuracaoIcmsIPIDetalhe::MostraResumosEstado() {
    bool algum = false;
    for (ui::TabSheet *aba : {tabIcmsSt, tabDifal, tabFcp, tabFundersul, tabFundeinfra})
        algum = algum || cxPageControl1->isTabVisible(aba->pageIndex());
    cxPageControl1->setVisible(algum);
}

} // namespace apuracao
