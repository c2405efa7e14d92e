#include "assessment/apuracao_detalhe.h"

#include "assessment/apuracao_icms_ipi.h"
#include "assessment/detalhe_bloco_k.h"
#include "assessment/documentos_inconsistentes.h"

#include "common/exporta_grid.h"
#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "ui/application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace apuracao {

namespace {

const char *const kSqlEntidades = R"(/*PRG#2133*/
SELECT E.ID_ENTIDADE "ID Entidade",
       E.CODIGO_ENTIDADE "Código Entidade",
       E.NOME "Razão Social",
       E.FANTASIA "Nome Fantasia"
  FROM KORVA_VEN.ENTIDADE E)";

const char *const kSqlNomeEntidade = R"(SELECT E.NOME
  FROM KORVA_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE)";

const char *const kSqlQ_EFDClassificacaoEstabelecimento = R"(SELECT C.CODIGO,
       C.DESCRICAO,
       '(' || C.CODIGO || ') - ' || C.DESCRICAO DESCRICAO_CLASSIFICACAO
  FROM KORVA_FIS.V_EFD_CLAS_ESTABELECIMENTO C
 ORDER BY C.CODIGO, C.DESCRICAO)";

const char *const kSqlApuracaoAberta = R"(SELECT A.USUARIO_FECHAMENTO, A.DATA_FECHAMENTO
  FROM KORVA_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS)";

const char *const kSqlGeraFundeinfra = R"(SELECT NVL(P.GERAR_CONTRIBUICAO_FUNDEINFRA, 0) GERA
  FROM KORVA_VEN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

const char *const kFormasContingencia = "('Contigencia', 'SCAN', 'DPEC', 'FS-DA')";

const QColor kClWindow(Qt::white);
const QColor kClScrollBar(0xC8, 0xC8, 0xC8);

void pinta(QWidget *w, const QColor &cor) {
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

bool editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

void reabre(db::Query &q) {
    q.close();
    q.open();
}

} // namespace

TF_ApuracaoIcmsIPIDetalhe::TF_ApuracaoIcmsIPIDetalhe(TF_ApuracaoIcmsIPI &lista)
    : TF_DetailGrid5(&lista, "F_ApuracaoIcmsIPIDetalhe"), Lista(lista),
      DS_MainTable(lista.DS_MainTable), Q_NotaSaidaICMS(own<db::Query>("Q_NotaSaidaICMS")),
      Q_CFOP_SAIDA(own<db::Query>("Q_CFOP_SAIDA")), Q_UF_SAIDA(own<db::Query>("Q_UF_SAIDA")),
      Q_NotaEntradaICMS(own<db::Query>("Q_NotaEntradaICMS")),
      Q_CFOP_ENTRADA(own<db::Query>("Q_CFOP_ENTRADA")),
      Q_UF_ENTRADA(own<db::Query>("Q_UF_ENTRADA")),
      Q_ApuracaoParcial(own<db::Query>("Q_ApuracaoParcial")),
      Q_EFDClassificacaoEstabelecimento(own<db::Query>("Q_EFDClassificacaoEstabelecimento")),
      QryResumo(own<db::Query>("QryResumo")), Q_ResumoIcmsST(own<db::Query>("Q_ResumoIcmsST")),
      Q_ResumoDIFAL(own<db::Query>("Q_ResumoDIFAL")), Q_ResumoFCP(own<db::Query>("Q_ResumoFCP")),
      Q_ResumoFundersul(own<db::Query>("Q_ResumoFundersul")),
      upd_ResumoFundersul(own<db::UpdateSql>("upd_ResumoFundersul")),
      Q_ResumoFundeinfra(own<db::Query>("Q_ResumoFundeinfra")),
      upd_ResumoFundeinfra(own<db::UpdateSql>("upd_ResumoFundeinfra")),
      upd_ResumosEstado(own<db::UpdateSql>("upd_ResumosEstado")),
      Upd_NotasSaida(own<db::UpdateSql>("Upd_NotasSaida")),
      Upd_NotasEntrada(own<db::UpdateSql>("Upd_NotasEntrada")),
      Q_TabelaObrigacaoIcms(own<db::Query>("Q_TabelaObrigacaoIcms")),
      DS_NotaSaidaICMS(own<db::DataSource>("DS_NotaSaidaICMS", &Q_NotaSaidaICMS)),
      DS_CFOP_SAIDA(own<db::DataSource>("DS_CFOP_SAIDA", &Q_CFOP_SAIDA)),
      DS_UF_SAIDA(own<db::DataSource>("DS_UF_SAIDA", &Q_UF_SAIDA)),
      DS_NotaEntradaICMS(own<db::DataSource>("DS_NotaEntradaICMS", &Q_NotaEntradaICMS)),
      DS_CFOP_ENTRADA(own<db::DataSource>("DS_CFOP_ENTRADA", &Q_CFOP_ENTRADA)),
      DS_UF_ENTRADA(own<db::DataSource>("DS_UF_ENTRADA", &Q_UF_ENTRADA)),
      DS_ApuracaoParcial(own<db::DataSource>("DS_ApuracaoParcial", &Q_ApuracaoParcial)),
      DS_EFDClassificacaoEstabelecimento(own<db::DataSource>("DS_EFDClassificacaoEstabelecimento",
                                                             &Q_EFDClassificacaoEstabelecimento)),
      DS_QryResumo(own<db::DataSource>("DS_QryResumo", &QryResumo)),
      DS_TabelaObrigacaoIcms(
          own<db::DataSource>("DS_TabelaObrigacaoIcms", &Q_TabelaObrigacaoIcms)) {
    setCaption("Apuração ICMS e IPI - Detalhe");
    resize(1180, 760);
    Q_EFDClassificacaoEstabelecimento.setSql(kSqlQ_EFDClassificacaoEstabelecimento);
    PreparaResumos();

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    MontaCabecalho(*Corpo);
    PageControl1 = new ui::PageControl(Corpo, "PageControl1");
    corpo->addWidget(PageControl1, 1);
    // The pages scroll where a small screen cannot hold them whole.
    TbsParametros = &PageControl1->addPage("TbsParametros", "Parâmetros", true);
    TabSheet2 = &PageControl1->addPage("TabSheet2", "Débitos", true);
    TabSheet3 = &PageControl1->addPage("TabSheet3", "Créditos", true);
    TabApuracaoParcial = &PageControl1->addPage("TabApuracaoParcial", "Apuração Parcial", true);
    TabSheet4 = &PageControl1->addPage("TabSheet4", "Fechamento", true);
    MontaPaginaParametros();
    MontaPaginasDocumentos();
    MontaPaginaFechamento();
    PageControl1->onChange = [this] { PageControl1Change(); };

    dtpDataInicial->onEnter = [this] { dtpDataInicialEnter(); };
    dtpDataInicial->onExit = [this] { dtpDataInicialExit(); };
    ddeDataVencimentoIcms->onExit = [this] { dtpDataInicialExit(); };
    DBCtrlGrid2->onVencimentoExit = [this] { DBDateEdit1Exit(); };
    DBCtrlGrid3->onVencimentoExit = [this] { DBDateEdit1Exit(); };
    b_entidade->onClick = [this] { b_entidadeClick(); };
    edtEscritorioContabilidade->onExit = [this] { edtEscritorioContabilidadeExit(); };
    // A code being typed has no name yet; leaving the field looks it up.
    connect(edtEscritorioContabilidade, &QLineEdit::textEdited, this, [this] {
        ui::guarded([this] {
            if (editando(Lista.MainTable) && !Campo("NOME").isNull())
                Campo("NOME").clear();
        });
    });
    rgpAtividade->onClick = [this] { rgpAtividadeClick(); };
    chkGeraBlocoK->onClick = [this] { chkGeraBlocoKClick(); };
    rdgBlocoKCompleto->onClick = [this] { rdgBlocoKCompletoClick(); };
    BTN_Informacao->onClick = [this] { BTN_InformacaoClick(); };
    btnVisualizarDocInconsistencias->onClick = [this] { btnVisualizarDocInconsistenciasClick(); };
    onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && activeControl() == edtEscritorioContabilidade) {
            key = 0;
            b_entidade->click();
        }
        if (key == Qt::Key_F3 && activeControl() == DBEdt_HistoricoDevolucaoSaida) {
            key = 0;
            SpB_HistoricoDevolucaoSaida->click();
        }
    };
    created();
}

TF_ApuracaoIcmsIPIDetalhe::~TF_ApuracaoIcmsIPIDetalhe() {
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul,
                         &Q_ResumoFundeinfra, &QryResumo}) {
        q->beforeOpen = q->afterOpen = q->beforePost = q->afterPost = nullptr;
    }
}

void TF_ApuracaoIcmsIPIDetalhe::MontaCabecalho(QWidget &pai) {
    auto *topo = new QWidget(&pai);
    auto *linha = new QHBoxLayout(topo);
    linha->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [&](const char *nome, const char *texto) {
        linha->addWidget(new ui::Label(topo, nome, texto));
    };
    rotulo("lblApuracao", "Apuração");
    edtApuracao = new ui::DBEdit(topo, "edtApuracao");
    edtApuracao->bind(&DS_MainTable, "ID_APURACAO_ICMS");
    edtApuracao->setReadOnly(true);
    edtApuracao->setFixedWidth(80);
    linha->addWidget(edtApuracao);
    rotulo("lblDataInicial", "Data Inicial");
    dtpDataInicial = new ui::DBDateEdit(topo, "dtpDataInicial");
    dtpDataInicial->bind(&DS_MainTable, "DATA_INICIAL");
    dtpDataInicial->setCaption("Data Inicial");
    dtpDataInicial->setFixedWidth(100);
    linha->addWidget(dtpDataInicial);
    rotulo("lblDataFinal", "Data Final");
    dtpDataFinal = new ui::DBDateEdit(topo, "dtpDataFinal");
    dtpDataFinal->bind(&DS_MainTable, "DATA_FINAL");
    dtpDataFinal->setCaption("Data Final");
    dtpDataFinal->setReadOnly(true);
    pinta(dtpDataFinal, kClScrollBar);
    dtpDataFinal->setFixedWidth(100);
    linha->addWidget(dtpDataFinal);
    GpB_ApuracaoConsolidada =
        new ui::GroupBox(topo, "GpB_ApuracaoConsolidada", "  Apuração Consolidada por CNPJ");
    auto *g = new QHBoxLayout(GpB_ApuracaoConsolidada);
    g->addWidget(new ui::Label(GpB_ApuracaoConsolidada, "lblCnpj", "CNPJ:"));
    lblCnpjConsolidado = new ui::Label(GpB_ApuracaoConsolidada, "lblCnpjConsolidado");
    g->addWidget(lblCnpjConsolidado);
    g->addWidget(new ui::Label(GpB_ApuracaoConsolidada, "lblEmpresas", "Empresas:"));
    lblEmpresasConsolidadas = new ui::Label(GpB_ApuracaoConsolidada, "lblEmpresasConsolidadas");
    g->addWidget(lblEmpresasConsolidadas);
    GpB_ApuracaoConsolidada->setVisible(false);
    linha->addWidget(GpB_ApuracaoConsolidada);
    linha->addStretch();
    static_cast<QVBoxLayout *>(pai.layout())->addWidget(topo);
}

db::Field &TF_ApuracaoIcmsIPIDetalhe::Campo(const char *nome) const {
    return Lista.MainTable.fieldByName(nome);
}

bool TF_ApuracaoIcmsIPIDetalhe::Inserindo() const {
    return Lista.MainTable.state() == db::DataSetState::Insert;
}

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada() const {
    if (!Lista.MainTable.active())
        return true;
    return ApuracaoFechada(Campo("ID_APURACAO_ICMS").asInteger());
}

bool TF_ApuracaoIcmsIPIDetalhe::ApuracaoFechada(long long idApuracao) const {
    db::Query q("Data_Base");
    q.setSql(kSqlApuracaoAberta);
    q.paramByName("ID_APURACAO_ICMS").setAsFloat(static_cast<double>(idApuracao));
    q.open();
    if (q.isEmpty())
        return true;
    return q.fieldByName("USUARIO_FECHAMENTO").isNull() &&
           q.fieldByName("DATA_FECHAMENTO").isNull();
}

std::string TF_ApuracaoIcmsIPIDetalhe::ReabrirOuFechar() const {
    return Lista.MainTable.active() && !Campo("DATA_FECHAMENTO").isNull() ? "Reabrir" : "Fechar";
}

bool TF_ApuracaoIcmsIPIDetalhe::GeraContribuicaoFundeinfra() const {
    db::Query q("Data_Base");
    q.setSql(kSqlGeraFundeinfra);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    q.open();
    return !q.isEmpty() && q.fieldByName("GERA").asInteger() == 1;
}

void TF_ApuracaoIcmsIPIDetalhe::FormCreate() {
    TF_DetailGrid5::FormCreate();
    vAtualizaCreditoPresumidoManual = false;
    // The panels' payment data go with the record, after it applied: a refused save of the
    // record writes none of them.
    OnCommit = [this](bool excluindo) {
        if (!excluindo)
            GravaResumosEstado();
    };
}

void TF_ApuracaoIcmsIPIDetalhe::GravaResumosEstado() {
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (q->active() && !q->isEmpty() && editando(*q))
            q->post();
}

bool TF_ApuracaoIcmsIPIDetalhe::DadosAlterados() {
    if (TF_DetailGrid5::DadosAlterados())
        return true;
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (common::RegistroAlterado(q))
            return true;
    return false;
}

void TF_ApuracaoIcmsIPIDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    PageControl1->setActivePage(TbsParametros);
    PgcArquivos->setCurrentIndex(0);
    pgDebitos->setCurrentIndex(0);
    PageControlEntradas->setCurrentIndex(0);
    // Each record opens at the top of its pages, not where the last one was scrolled to.
    for (QScrollArea *a : PageControl1->findChildren<QScrollArea *>())
        for (QScrollBar *b : {a->horizontalScrollBar(), a->verticalScrollBar()})
            b->setValue(b->minimum());
    for (ui::Edit *e :
         {edtArquivoEfd, edtArquivoGia, edtArquivoSintegra, edtArquivoDime, edtArquivoDma})
        e->setValue("");
    NewDataInicial = OldDataInicial = Campo("DATA_INICIAL").asString();
    // A new record copies the office code of the last assessment: show that code's name.
    if (Inserindo() && !Campo("ID_ENTIDADE_ESCRITORIO").isNull())
        Campo("NOME").setAsString(ObterNomeEntidade(Campo("ID_ENTIDADE_ESCRITORIO").asInteger()));

    const bool fechada = ReabrirOuFechar() == "Reabrir";
    dtpDataInicial->setReadOnly(fechada);
    pinta(dtpDataInicial, fechada ? kClScrollBar : kClWindow);
    CarregaTela();

    rgpAtividade->setEnabled(Campo("DATA_FECHAMENTO").isNull());
    setActiveControl(dtpDataInicial);

    const std::string uf = Lista.QryEmpresa.active() && !Lista.QryEmpresa.isEmpty()
                               ? Lista.QryEmpresa.fieldByName("UF").asString()
                               : std::string();
    for (int i = 0; i < PgcArquivos->pageCount(); ++i) {
        ui::TabSheet *p = PgcArquivos->page(i);
        if (p->objectName() == "tbsDIME")
            p->setTabVisible(uf == "SC");
        else if (p->objectName() == "tbsDMA")
            p->setTabVisible(uf == "BA");
    }

    const bool aberta = ApuracaoFechada();
    for (QWidget *w :
         std::initializer_list<QWidget *>{B_IncluiApuracaoParcial, B_ExcluiApuracaoParcial})
        w->setEnabled(aberta);
    Adiciona1->setEnabled(aberta);
    Exclui1->setEnabled(aberta);
    HabilitaParametrosFechamento(aberta);

    if (common::ValorConfiguracao("PERMITE_ALT_PERIODO_APURACAO").toString() == "1") {
        dtpDataFinal->setReadOnly(false);
        pinta(dtpDataFinal, kClWindow);
    }

    chkGeraBlocoKClick();
    if (chkGeraBlocoK->isChecked())
        rdgBlocoKCompletoClick();
    rgpAtividadeClick();

    pnlPeriodoInconsistencia->setVisible(false);
    btnVisualizarDocInconsistencias->setVisible(false);

    const bool consolidada = Lista.QryEmpresa.active() && !Lista.QryEmpresa.isEmpty() &&
                             Lista.QryEmpresa.fieldByName("QTDE_CGC").asInteger() > 1;
    GpB_ApuracaoConsolidada->setVisible(consolidada);
    if (consolidada) {
        lblCnpjConsolidado->setCaption(Lista.QryEmpresa.fieldByName("CGC").asString());
        lblEmpresasConsolidadas->setCaption(
            Lista.QryEmpresa.fieldByName("LISTA_EMPRESA").asString());
    }
}

void TF_ApuracaoIcmsIPIDetalhe::CarregaTela() {
    db::Query &m = Lista.MainTable;
    // The start field always holds the first day of its month.
    if (!Campo("DATA_INICIAL").isNull()) {
        const db::DateTime inicio = common::PrimeiroDiaMes(Campo("DATA_INICIAL").asDateTime());
        if (!(Campo("DATA_INICIAL").asDateTime() == inicio)) {
            if (!editando(m))
                m.edit();
            Campo("DATA_INICIAL").setValue(db::Value(inicio));
        }
    }
    reabre(Q_EFDClassificacaoEstabelecimento);
    cmbClassificacaoEstabelecimento->reloadList();

    const db::Value vigencia = Lista.QryEmpresa.active() && !Lista.QryEmpresa.isEmpty()
                                   ? Lista.QryEmpresa.fieldByName("DATA_VIGENCIA_BLOCO_K").value()
                                   : db::Value();
    if (!vigencia.isNull() && !Campo("DATA_INICIAL").isNull() &&
        db::dates::truncDay(vigencia.toDateTime()).days <=
            Campo("DATA_INICIAL").asDateTime().days) {
        chkGeraBlocoK->setChecked(true);
        chkGeraBlocoK->setEnabled(false);
    } else {
        chkGeraBlocoK->setEnabled(true);
        if (Inserindo())
            chkGeraBlocoK->setChecked(false);
    }

    ui::Application::instance().processMessages();
    repaint();
    ui::Application::instance().processMessages();

    ReabreNotas();
    ReabreResumosEstado();
    reabre(Q_TabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->reloadList();

    if (Campo("ID_APURACAO_ICMS").asFloat() == 0)
        return;
    const bool aberta = ApuracaoFechada();
    btnApurar->setEnabled(aberta);
    btnReabrir->setCaption(ReabrirOuFechar());
    for (QWidget *w : std::initializer_list<QWidget *>{
             B_IncluiApuracaoParcial, B_ModificaApuracaoParcial, B_ExcluiApuracaoParcial})
        w->setEnabled(aberta);
    for (ui::MenuItem *i : {Adiciona1, Modifica1, Exclui1})
        i->setEnabled(aberta);

    QryResumo.close();
    QryResumo.paramByName("DATA_INICIAL").setAsDate(Campo("DATA_INICIAL").asDateTime());
    QryResumo.paramByName("DATA_FINAL").setAsDate(Campo("DATA_FINAL").asDateTime());
    if (Inserindo()) {
        QryResumo.paramByName("CODIGO_EMPRESA").setAsFloat(0);
        QryResumo.paramByName("ID_APURACAO").setAsFloat(0);
    } else {
        QryResumo.paramByName("CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
        QryResumo.paramByName("ID_APURACAO").setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    }
    resumoPendente_ = true;
    if (PageControl1->activePage() == TabSheet4)
        AbreResumo();

    Q_ApuracaoParcial.close();
    Q_ApuracaoParcial.paramByName("id_apuracao_icms_principal")
        .setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    Q_ApuracaoParcial.open();

    const bool semFechamento = Campo("DATA_FECHAMENTO").isNull();
    auto aPagar = [](db::Query &q, const char *campo) {
        return q.active() && !q.isEmpty() ? q.fieldByName(campo).asFloat() : 0.0;
    };
    if (Panel12->isEnabled()) {
        AtivaDesativaCampos("ST",
                            aPagar(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS") > 0 && semFechamento);
        AtivaDesativaCampos("DIFAL",
                            aPagar(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL") > 0 && semFechamento);
        AtivaDesativaCampos("FCP",
                            aPagar(Q_ResumoFCP, "IMPOSTO_RECOLHER_DIFAL") > 0 && semFechamento);
    }
    AtivaDesativaCampos("PARAMETROS", btnReabrir->caption() == "Fechar");

    ui::Application::instance().processMessages();
    repaint();
    ui::Application::instance().processMessages();
}

void TF_ApuracaoIcmsIPIDetalhe::ReabreNotas() {
    const db::Value empresa = Campo("CODIGO_EMPRESA").value();
    const db::DateTime inicio = Campo("DATA_INICIAL").asDateTime();
    const db::DateTime fim = Campo("DATA_FINAL").asDateTime();
    for (db::Query *q : {&Q_NotaSaidaICMS, &Q_CFOP_SAIDA, &Q_UF_SAIDA, &Q_NotaEntradaICMS,
                         &Q_CFOP_ENTRADA, &Q_UF_ENTRADA}) {
        q->close();
        const bool nota = q == &Q_NotaSaidaICMS || q == &Q_NotaEntradaICMS;
        q->paramByName(nota ? "CodigoEmpresa" : "CODIGO_EMPRESA").setAsFloat(empresa.toFloat());
        q->paramByName(nota ? "DataInicial" : "DATA_INICIAL").setAsDate(inicio);
        q->paramByName(nota ? "DataFinal" : "DATA_FINAL").setAsDate(fim);
        if (nota)
            notasPendentes_.insert(q);
    }
    ui::TabSheet *p = PageControl1->activePage();
    if (p == TabSheet2)
        AbreNotas(Q_NotaSaidaICMS);
    else if (p == TabSheet3)
        AbreNotas(Q_NotaEntradaICMS);
    resumosPendentes_ = true;
    AbreResumos();
}

// The period's summary sums every item of the month: it is read when the closing page first
// shows or a step needs it, and its ICMS to pay then opens the ICMS payment fields.
void TF_ApuracaoIcmsIPIDetalhe::AbreResumo() {
    if (!resumoPendente_)
        return;
    resumoPendente_ = false;
    if (!QryResumo.active())
        QryResumo.open();
    AtivaDesativaCampos("ICMS", QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0 &&
                                    Campo("DATA_FECHAMENTO").isNull());
}

// A month of a large company holds hundreds of thousands of items: a review grid reads the
// period's when its page is first shown or when a step works on its rows.
void TF_ApuracaoIcmsIPIDetalhe::AbreNotas(db::Query &q) const {
    if (notasPendentes_.erase(&q))
        q.open();
}

// The totals by CFOP and by state read every item of the period: they are summed when their
// page is first shown after a load.
void TF_ApuracaoIcmsIPIDetalhe::AbreResumos() {
    if (!resumosPendentes_)
        return;
    const bool saida = pgDebitos->currentIndex() == 1,
               entrada = PageControlEntradas->currentIndex() == 1;
    if (saida)
        for (db::Query *q : {&Q_CFOP_SAIDA, &Q_UF_SAIDA})
            q->open();
    if (entrada)
        for (db::Query *q : {&Q_CFOP_ENTRADA, &Q_UF_ENTRADA})
            q->open();
    resumosPendentes_ = !(Q_CFOP_SAIDA.active() && Q_CFOP_ENTRADA.active());
}

void TF_ApuracaoIcmsIPIDetalhe::ReabreResumosEstado() {
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        reabre(*q);
    Q_ResumoFundeinfra.close();
    Q_ResumoFundeinfra.paramByName("id_apuracao_icms")
        .setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
    Q_ResumoFundeinfra.paramByName("codigo_empresa").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    Q_ResumoFundeinfra.paramByName("data_inicial").setAsDate(Campo("DATA_INICIAL").asDateTime());
    Q_ResumoFundeinfra.paramByName("data_final").setAsDate(Campo("DATA_FINAL").asDateTime());
    Q_ResumoFundeinfra.open();
    for (TControlGrid *g : {dcgICMSST, DBCtrlGrid1, grdFCP, DBCtrlGrid2, DBCtrlGrid3})
        g->refresh();
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &Q_ResumoFCP, &Q_ResumoFundersul})
        if (!q->isEmpty())
            q->edit();
}

void TF_ApuracaoIcmsIPIDetalhe::FormClose(ui::CloseAction &Action) {
    TF_DetailGrid5::FormClose(Action);
    if (Action == ui::CloseAction::None)
        return;
    Q_NotaSaidaICMS.close();
    Q_NotaEntradaICMS.close();
    notasPendentes_.clear();
}

void TF_ApuracaoIcmsIPIDetalhe::B_GravaClick() {
    for (db::Query *q : {&Q_NotaSaidaICMS, &Q_NotaEntradaICMS})
        if (q->state() == db::DataSetState::Edit) {
            q->post();
            q->edit();
        }
    TF_DetailGrid5::B_GravaClick();
}

void TF_ApuracaoIcmsIPIDetalhe::B_NovoClick() {
    TF_DetailGrid5::B_NovoClick();
    edtEscritorioContabilidade->setText("");
    rgpAtividade->choose(-1);
    const db::DateTime hoje = common::DataHoraServidor();
    Campo("DATA_INICIAL").setValue(db::Value(common::PrimeiroDiaMes(hoje)));
    Campo("DATA_FINAL").setValue(db::Value(common::UltimoDiaMes(hoje)));
}

void TF_ApuracaoIcmsIPIDetalhe::ExcluiRegistro(db::Query &MTable) {
    if (ui::messageBox("Deseja excluir registro?", ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    MainTable = &MTable;
    db::Database &banco = MTable.database();
    if (!banco.inTransaction())
        banco.startTransaction();
    try {
        // Tested in every state: a row left in edit with its closing date set is closed too.
        if (!MTable.fieldByName("DATA_FECHAMENTO").isNull())
            throw db::Error("Operação não permitida! \r O Regsitro de Apuração está fechado.");
        MTable.deleteRecord();
        MTable.applyUpdates();
        if (banco.inTransaction())
            banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        MTable.cancelUpdates();
        throw;
    }
    MTable.commitUpdates();
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialEnter() {
    OldDataInicial = Campo("DATA_INICIAL").asString();
}

void TF_ApuracaoIcmsIPIDetalhe::dtpDataInicialExit() {
    OldDataInicial = Campo("DATA_INICIAL").asString();
    if (Campo("DATA_INICIAL").isNull())
        return;
    // An assessment starts on the 1st, also when the period needs no reload below.
    const db::DateTime inicio = common::PrimeiroDiaMes(Campo("DATA_INICIAL").asDateTime());
    if (!(Campo("DATA_INICIAL").asDateTime() == inicio)) {
        if (!editando(Lista.MainTable))
            Lista.MainTable.edit();
        Campo("DATA_INICIAL").setValue(db::Value(inicio));
    }
    const bool finalForaDoMes = Campo("DATA_FINAL").isNull() ||
                                !(Campo("DATA_FINAL").asDateTime() == common::UltimoDiaMes(inicio));
    if (!finalForaDoMes && (Q_NotaSaidaICMS.active() || notasPendentes_.count(&Q_NotaSaidaICMS)))
        return;
    if (common::ValorConfiguracao("PERMITE_ALT_PERIODO_APURACAO").toString() == "0") {
        if (!editando(Lista.MainTable))
            Lista.MainTable.edit();
        Campo("DATA_FINAL").setValue(db::Value(common::UltimoDiaMes(inicio)));
    }
    if (OldDataInicial != NewDataInicial || Inserindo())
        CarregaTela();
}

void TF_ApuracaoIcmsIPIDetalhe::DBDateEdit1Exit() {
    if (ReabrirOuFechar() != "Fechar" || !editando(Q_ResumoFundersul))
        return;
    Q_ResumoFundersul.post();
    Q_ResumoFundersul.edit();
}

void TF_ApuracaoIcmsIPIDetalhe::b_entidadeClick() {
    setActiveControl(edtEscritorioContabilidade);
    if (!framework::F_PesquisaGlobal5)
        return;
    const db::Value r =
        framework::F_PesquisaGlobal5->Open(kSqlEntidades, 1, 3, 3, framework::pgWordSearch);
    if (r.isNull())
        return;
    if (!editando(Lista.MainTable))
        Lista.MainTable.edit();
    Campo("ID_ENTIDADE_ESCRITORIO").setValue(r);
    Campo("NOME").setAsString(ObterNomeEntidade(r.toInteger()));
}

void TF_ApuracaoIcmsIPIDetalhe::edtEscritorioContabilidadeExit() {
    const std::string texto = common::AllTrim(edtEscritorioContabilidade->text().toStdString());
    // The name beside the field always belongs to the code in it: none for a blank or a bad one.
    long long id = 0;
    bool valido = !texto.empty();
    try {
        if (valido)
            id = db::Value(texto).toInteger();
    } catch (const db::Error &) {
        valido = false;
    }
    const std::string nome = valido ? ObterNomeEntidade(id) : std::string();
    if (Campo("NOME").asString() != nome) {
        if (!editando(Lista.MainTable))
            Lista.MainTable.edit();
        Campo("NOME").setAsString(nome);
    }
    if (!texto.empty() && !valido)
        throw db::Error("'" + texto + "' não é um código de entidade válido.");
}

std::string TF_ApuracaoIcmsIPIDetalhe::ObterNomeEntidade(long long idEntidade) {
    db::Query q("Data_Base");
    q.setSql(kSqlNomeEntidade);
    q.paramByName("ID_ENTIDADE").setAsFloat(static_cast<double>(idEntidade));
    q.open();
    return q.isEmpty() ? std::string() : q.fieldByName("NOME").asString();
}

void TF_ApuracaoIcmsIPIDetalhe::PageControl1Change() {
    pgDebitos->setCurrentIndex(0);
    PageControlEntradas->setCurrentIndex(0);
    ui::TabSheet *p = PageControl1->activePage();
    if (p == TabSheet4) {
        if (btnReabrir->isVisible() && btnReabrir->isEnabled())
            setActiveControl(btnReabrir);
        if (!Campo("DATA_APURACAO").isNull())
            ExibePeriodoInconsistente();
        for (db::Query *q : {&Q_NotaSaidaICMS, &Q_NotaEntradaICMS})
            if (q->state() == db::DataSetState::Edit) {
                q->post();
                q->edit();
            }
        TabSheet4Show();
    } else if (p == TabSheet2 || p == TabSheet3) {
        AbreNotas(p == TabSheet2 ? Q_NotaSaidaICMS : Q_NotaEntradaICMS);
        RegrasEdicaoNotas();
    } else if (p == TabApuracaoParcial) {
        Q_ApuracaoParcial.close();
        Q_ApuracaoParcial.paramByName("id_apuracao_icms_principal")
            .setAsFloat(Campo("ID_APURACAO_ICMS").asFloat());
        Q_ApuracaoParcial.open();
    }
}

void TF_ApuracaoIcmsIPIDetalhe::rgpAtividadeClick() {
    const bool mostra = rgpAtividade->itemIndex() == 0 && Campo("VERSAO_EFD").asString() == "014";
    pnlClassificacaoEstabelecimento->setEnabled(mostra);
    pnlClassificacaoEstabelecimento->setVisible(mostra);
}

void TF_ApuracaoIcmsIPIDetalhe::chkGeraBlocoKClick() {
    BTN_Informacao->setEnabled(true);
    bool fechado = false;
    try {
        fechado = Lista.MainTable.active() &&
                  (!Campo("USUARIO_FECHAMENTO").isNull() || !Campo("DATA_FECHAMENTO").isNull());
    } catch (const std::exception &) {
        fechado = false; // an unreadable row counts as open
    }
    const bool ativo = chkGeraBlocoK->isChecked() && !fechado;
    gbBlocoK->setEnabled(ativo);
    rdgBlocoKCompleto->setEnabled(ativo);
    rdgTipoDocBlocoK->setEnabled(ativo && rdgBlocoKCompleto->itemIndex() != 2);
}

void TF_ApuracaoIcmsIPIDetalhe::rdgBlocoKCompletoClick() {
    chkGeraBlocoKClick();
}

void TF_ApuracaoIcmsIPIDetalhe::ExportaGrid(ui::DBGrid &grid) {
    db::Query *q = grid.dataset();
    if (!q || !q->active() || q->isEmpty())
        return;
    common::ExportaGridExcel(grid);
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteDocumentoInconsistente(const std::string &tipo) {
    std::string sql =
        "SELECT COUNT(1) TOTAL FROM TABLE(KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL(:P_CODIGO_EMPRESA, :P_DATA_INICIAL, :P_DATA_FINAL, :P_CONSOLIDAR_EMPRESA_CNPJ)) WHERE APURACAO = 'ICMS/IPI'";
    if (tipo == "S")
        sql += std::string(" AND NVL(FORMA_EMISSAO, ' ') NOT IN ") + kFormasContingencia;
    else if (tipo == "C")
        sql += std::string(" AND FORMA_EMISSAO IN ") + kFormasContingencia;
    db::Query q("Data_Base");
    q.setSql(sql);
    q.paramByName("P_CODIGO_EMPRESA").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    q.paramByName("P_DATA_INICIAL").setAsDateTime(Campo("DATA_INICIAL").asDateTime());
    q.paramByName("P_DATA_FINAL").setAsDateTime(Campo("DATA_FINAL").asDateTime());
    q.paramByName("P_CONSOLIDAR_EMPRESA_CNPJ").setAsFloat(1);
    q.open();
    return q.fieldByName("TOTAL").asInteger() >= 1;
}

bool TF_ApuracaoIcmsIPIDetalhe::ExisteNotaContingencia() {
    return ExisteDocumentoInconsistente("C");
}

void TF_ApuracaoIcmsIPIDetalhe::ExibePeriodoInconsistente() {
    pnlPeriodoInconsistencia->setVisible(ExisteDocumentoInconsistente("N"));
    btnVisualizarDocInconsistencias->setVisible(ExisteDocumentoInconsistente("N"));
}

void TF_ApuracaoIcmsIPIDetalhe::btnVisualizarDocInconsistenciasClick() {
    auto f = std::make_unique<TF_Documentos_Inconsistentes>(this, Lista);
    F_Documentos_Inconsistentes = f.get();
    struct Limpa {
        ~Limpa() { F_Documentos_Inconsistentes = nullptr; }
    } limpa;
    f->showModal();
}

void TF_ApuracaoIcmsIPIDetalhe::BTN_InformacaoClick() {
    auto f = std::make_unique<TF_ApuracaoIcmsIPIDetalheBlocoK>(this);
    F_ApuracaoIcmsIPIDetalheBlocoK = f.get();
    struct Limpa {
        ~Limpa() { F_ApuracaoIcmsIPIDetalheBlocoK = nullptr; }
    } limpa;
    f->showModal();
}

} // namespace apuracao
