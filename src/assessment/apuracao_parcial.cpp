#include "assessment/apuracao_parcial.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/controle_estados.h"
#include "assessment/livro_resumo.h"
#include "assessment/passo_apuracao.h"
#include "assessment/resumo_sql.h"

#include "ui/application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace apuracao {

namespace {

#define KORVA_EMPRESAS                                                                             \
    "(SELECT E2.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E2 JOIN KORVA_FIS.EMPRESA E1 ON "            \
    "TRIM(E2.CGC) = TRIM(E1.CGC) WHERE E1.CODIGO_EMPRESA = :CODIGO_EMPRESA)"
#define KORVA_NOTAS(coluna, visao, data)                                                           \
    "(SELECT NVL(SUM(N." coluna "), 0) FROM KORVA_FIS." visao                                      \
    " N WHERE N.CODIGO_EMPRESA IN " KORVA_EMPRESAS " AND TRUNC(N." data                            \
    ") BETWEEN :DATA_INICIAL AND :DATA_FINAL)"
#define KORVA_ICMS(condicao)                                                                       \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM KORVA_FIS.APURACAO_ICMS_ITEM I JOIN "                       \
    "KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS WHERE "               \
    "I.ID_APURACAO_ICMS = :ID_APURACAO AND " condicao ")"
#define KORVA_IPI(condicao)                                                                        \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM KORVA_FIS.APURACAO_IPI_ITEM I JOIN "                        \
    "KORVA_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI WHERE "                  \
    "I.ID_APURACAO_IPI = :ID_APURACAO AND " condicao ")"
// From the first day of the month of the day before the partial's start up to that day.
#define KORVA_JANELA(a)                                                                            \
    "" a                                                                                           \
    ".DATA_INICIAL BETWEEN ADD_MONTHS(LAST_DAY(:DATA_INICIAL - 1), -1) + 1 AND :DATA_INICIAL - 1"

// The partial's book: its own entries only, the balance brought from the latest assessment
// that started in the window before it (never its main one). The IPI tax to pay never goes
// below zero.
const char *const kSqlQryResumoParcial = R"(SELECT T.*,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS > 0 THEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS ELSE 0 END SALDO_DEVEDOR_ICMS,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI > 0 THEN T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI ELSE 0 END SALDO_DEVEDOR_IPI,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS - T.DEDUCAO_ICMS > 0 THEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS - T.DEDUCAO_ICMS ELSE 0 END IMPOSTO_RECOLHER_ICMS,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI - T.DEDUCAO_IPI > 0 AND T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI > 0 THEN T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI - T.DEDUCAO_IPI ELSE 0 END IMPOSTO_RECOLHER_IPI,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS - T.DEDUCAO_ICMS < 0 THEN 0 - (T.TOTAL_DEBITO_IMPOSTO_ICMS - T.TOTAL_CREDITO_IMPOSTO_ICMS - T.DEDUCAO_ICMS) ELSE 0 END SALDOCR_TRANS_SEGUINTE_ICMS,
       CASE WHEN T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI < 0 THEN 0 - (T.TOTAL_DEBITO_IMPOSTO_IPI - T.TOTAL_CREDITO_IMPOSTO_IPI) ELSE 0 END SALDOCR_TRANS_SEGUINTE_IPI,
)" KORVA_RESUMO_TOTAIS R"(       )" KORVA_NOTAS("VALOR_ICMS", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO") R"( VALOR_IMPOSTO_ICMS_DEBITO,
       )" KORVA_NOTAS("VLR_IPI_ITEM", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO") R"( VALOR_IMPOSTO_IPI_DEBITO,
       )" KORVA_NOTAS("VALOR_ICMS", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA") R"( VALOR_IMPOSTO_ICMS_CREDITO,
       )" KORVA_NOTAS("VLR_IPI_ITEM", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA") R"( VALOR_IMPOSTO_IPI_CREDITO,
       )" KORVA_ICMS("H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 0 AND NVL(I.ORIGEM, 'M') <> 'F'") R"( OUTROS_DEBITOS_ICMS,
       )" KORVA_ICMS("H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND H.EXTRA_APURACAO = 1 AND NVL(I.ORIGEM, 'M') <> 'I'") R"( DEBITOS_EXTRA_APURACAO,
       )" KORVA_ICMS("H.TIPO = 'C' AND H.ESTORNO = 1") R"( ESTORNOS_CREDITO_ICMS,
       )" KORVA_ICMS("H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0") R"( OUTROS_CREDITO_ICMS,
       )" KORVA_ICMS("H.TIPO = 'D' AND H.ESTORNO = 1") R"( ESTORNOS_DEBITO_ICMS,
       )" KORVA_ICMS("H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0") R"( DEDUCAO_ICMS,
       )" KORVA_IPI("H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0") R"( OUTROS_DEBITOS_IPI,
       )" KORVA_IPI("H.TIPO = 'C' AND H.ESTORNO = 1") R"( ESTORNOS_CREDITO_IPI,
       )" KORVA_IPI("H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0") R"( OUTROS_CREDITO_IPI,
       )" KORVA_IPI("H.TIPO = 'D' AND H.ESTORNO = 1") R"( ESTORNOS_DEBITO_IPI,
       )" KORVA_IPI("H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0") R"( DEDUCAO_IPI,
       NVL((SELECT NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) FROM KORVA_FIS.APURACAO_ICMS A WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA AND A.ID_APURACAO_ICMS <> :ID_APURACAO_PRINCIPAL AND )" KORVA_JANELA(
    "A") R"( AND A.DATA_INICIAL = (SELECT MAX(X.DATA_INICIAL) FROM KORVA_FIS.APURACAO_ICMS X WHERE X.CODIGO_EMPRESA = :CODIGO_EMPRESA AND X.ID_APURACAO_ICMS <> :ID_APURACAO_PRINCIPAL AND )" KORVA_JANELA("X") R"() AND ROWNUM = 1), 0) SALDO_CREDOR_ICMS,
       NVL((SELECT NVL(P.SALDO_CREDOR_TRANSPORTAR, 0) FROM KORVA_FIS.APURACAO_IPI P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND )" KORVA_JANELA("P") R"( AND ROWNUM = 1), 0) SALDO_CREDOR_IPI
                          FROM DUAL) B) S) T)";

#undef KORVA_JANELA
#undef KORVA_IPI
#undef KORVA_ICMS
#undef KORVA_NOTAS
#undef KORVA_EMPRESAS

// The partial's state summaries: the balance of the lines, deductions shown but not deducted.
#define KORVA_RESUMO_ESTADO_PARCIAL(s, tabela, itens, chave, saida, entrada, devolucao)            \
    "SELECT T.*,\n"                                                                                \
    "       CASE WHEN T.SALDO > 0 THEN T.SALDO ELSE 0 END IMPOSTO_RECOLHER_" s ",\n"               \
    "       CASE WHEN T.SALDO > 0 THEN T.SALDO ELSE 0 END SALDO_DEVEDOR_" s ",\n"                  \
    "       CASE WHEN T.SALDO > 0 THEN 0 ELSE ABS(T.SALDO) END SALDOCR_TRANS_SEGUINTE_" s "\n"     \
    "  FROM (SELECT U.*, U.TOTAL_DEBITO_IMPOSTO_" s " - U.TOTAL_CREDITO_IMPOSTO_" s " SALDO\n"     \
    "          FROM (SELECT R.*,\n"                                                                \
    "                       R.VALOR_IMPOSTO_" s "_CREDITO + R.ESTORNOS_DEBITO_" s                  \
    " + R.OUTROS_CREDITO_" s " + R.DEVOLUCAO_" s " SUBTOTAL_" s ",\n"                              \
    "                       R.VALOR_IMPOSTO_" s "_DEBITO + R.ESTORNOS_CREDITO_" s                  \
    " + R.OUTROS_DEBITOS_" s " TOTAL_DEBITO_IMPOSTO_" s ",\n"                                      \
    "                       R.VALOR_IMPOSTO_" s "_CREDITO + R.ESTORNOS_DEBITO_" s                  \
    " + R.OUTROS_CREDITO_" s " + R.DEVOLUCAO_" s " + R.SALDO_CREDOR_" s                            \
    " TOTAL_CREDITO_IMPOSTO_" s "\n"                                                               \
    "                  FROM (SELECT S.ID_APURACAO_ICMS, S." chave                                  \
    ", S.UF, S.CODIGO_RECEITA_EFD,\n"                                                              \
    "                               S.ID_TABELA_OBRIGACAO_ICMS, S.DATA_VENCIMENTO_RECOLHER,\n"     \
    "                               NVL(S." saida ", 0) VALOR_IMPOSTO_" s "_DEBITO,\n"             \
    "                               NVL(S." entrada ", 0) VALOR_IMPOSTO_" s "_CREDITO,\n"          \
    "                               NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_" s ",\n" \
    "                               NVL(S." devolucao ", 0) DEVOLUCAO_" s ",\n"                    \
    "                               NVL(SUM(CASE WHEN NVL(H.ESTORNO, 0) = 0 AND H.TIPO = 'D' "     \
    "THEN I.VALOR END), 0) OUTROS_DEBITOS_" s ",\n"                                                \
    "                               NVL(SUM(CASE WHEN H.ESTORNO = 1 AND H.TIPO = 'C' THEN "        \
    "I.VALOR END), 0) ESTORNOS_CREDITO_" s ",\n"                                                   \
    "                               NVL(SUM(CASE WHEN H.ESTORNO = 1 AND H.TIPO = 'D' THEN "        \
    "I.VALOR END), 0) ESTORNOS_DEBITO_" s ",\n"                                                    \
    "                               NVL(SUM(CASE WHEN NVL(H.ESTORNO, 0) = 0 AND H.TIPO = 'C' "     \
    "THEN I.VALOR END), 0) OUTROS_CREDITO_" s ",\n"                                                \
    "                               NVL(SUM(CASE WHEN NVL(H.ESTORNO, 0) = 0 AND H.TIPO = 'E' "     \
    "THEN I.VALOR END), 0) DEDUCAO_" s "\n"                                                        \
    "                          FROM " tabela " S\n"                                                \
    "                          LEFT JOIN " itens " I ON I." chave " = S." chave "\n"               \
    "                          LEFT JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = "     \
    "I.ID_HISTORICO_ICMS\n"                                                                        \
    "                         WHERE S.ID_APURACAO_ICMS = :p_id_apuracao_icms\n"                    \
    "                         GROUP BY S.ID_APURACAO_ICMS, S." chave ", S.UF, "                    \
    "S.CODIGO_RECEITA_EFD, S.ID_TABELA_OBRIGACAO_ICMS, S.DATA_VENCIMENTO_RECOLHER, S." saida       \
    ", S." entrada ", S.SALDO_CREDOR_PERIODO_ANTERIOR, S." devolucao ") R) U) T\n"                 \
    " ORDER BY T.UF"

const char *const kSqlQ_ResumoIcmsSTParcial = KORVA_RESUMO_ESTADO_PARCIAL(
    "ICMS", "KORVA_FIS.APURACAO_ICMS_ST", "KORVA_FIS.APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST",
    "VALOR_SAIDA", "VALOR_ENTRADA", "VALOR_DEVOLUCAO_ICMS_ST");
const char *const kSqlQ_ResumoDIFALParcial = KORVA_RESUMO_ESTADO_PARCIAL(
    "DIFAL", "KORVA_FIS.APURACAO_DIFAL", "KORVA_FIS.APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL",
    "VALOR_SAIDA_DIFAL", "VALOR_ENTRADA_DIFAL", "VALOR_DEVOLUCAO_DIFAL");

#undef KORVA_RESUMO_ESTADO_PARCIAL

void reabre(db::Query &q) {
    q.close();
    q.open();
}

} // namespace

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::TF_ApuracaoIcmsIPIDetalheApuracaoParcial(
    TF_ApuracaoIcmsIPIDetalhe &detalhe)
    : TF_DetailGrid5(&detalhe, "F_ApuracaoIcmsIPIDetalheApuracaoParcial"), Detalhe(detalhe),
      QryResumo(own<db::Query>("QryResumo")), Q_ResumoIcmsST(own<db::Query>("Q_ResumoIcmsST")),
      Q_ResumoDIFAL(own<db::Query>("Q_ResumoDIFAL")),
      Q_TabelaObrigacaoIcms(own<db::Query>("Q_TabelaObrigacaoIcms")),
      upd_ResumoST(own<db::UpdateSql>("upd_ResumoST")),
      dsResumo(own<db::DataSource>("dsResumo", &QryResumo)),
      ds_TabelaObrigacaoIcms(
          own<db::DataSource>("ds_TabelaObrigacaoIcms", &Q_TabelaObrigacaoIcms)) {
    setCaption("Apuração ICMS e IPI Detalhe - Apuração Parcial");
    resize(1000, 700);
    QryResumo.setSql(kSqlQryResumoParcial);
    QryResumo.afterOpen = [](db::Query &q) { MascaraResumo(q); };
    Q_TabelaObrigacaoIcms.setSql(kSqlQ_TabelaObrigacaoIcms);
    db::DataSource *ds = &detalhe.DS_ApuracaoParcial;

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto *topo = new QHBoxLayout;
    auto rotulo = [&](const char *nome, const char *texto) {
        topo->addWidget(new ui::Label(Corpo, nome, texto));
    };
    rotulo("lblApuracaoPrincipal", "Apuração Principal");
    edtApuracaoPrincipal = new ui::DBEdit(Corpo, "edtApuracaoPrincipal");
    edtApuracaoPrincipal->bind(ds, "ID_APURACAO_ICMS_PRINCIPAL");
    rotulo("lblApuracaoParcial", "Apuração Parcial");
    edtApuracaoParcial = new ui::DBEdit(Corpo, "edtApuracaoParcial");
    edtApuracaoParcial->bind(ds, "ID_APURACAO_ICMS");
    for (ui::DBEdit *e : {edtApuracaoPrincipal, edtApuracaoParcial}) {
        e->setReadOnly(true);
        e->setFixedWidth(80);
    }
    topo->insertWidget(1, edtApuracaoPrincipal);
    topo->addWidget(edtApuracaoParcial);
    rotulo("lblDataInicial", "Data Inicial");
    dtpDataInicial = new ui::DBDateEdit(Corpo, "dtpDataInicial");
    dtpDataInicial->bind(ds, "DATA_INICIAL");
    topo->addWidget(dtpDataInicial);
    rotulo("lblDataFinal", "Data Final");
    dtpDataFinal = new ui::DBDateEdit(Corpo, "dtpDataFinal");
    dtpDataFinal->bind(ds, "DATA_FINAL");
    topo->addWidget(dtpDataFinal);
    btnApurar = new ui::Button(Corpo, "btnApurar", "&Apurar");
    btnApurar->onClick = [this] { btnApurarClick(); };
    btnImprimirApuracao = new ui::Button(Corpo, "btnImprimirApuracao", "&Imprimir");
    btnImprimirApuracao->onClick = [this] { btnImprimirApuracaoClick(); };
    topo->addWidget(btnApurar);
    topo->addWidget(btnImprimirApuracao);
    rotulo("lblUltimaApuracao", "Última apuração:");
    for (const char *campo : {"DATA_APURACAO", "USUARIO_APURACAO"}) {
        auto *t = new ui::DBText(Corpo, std::string("txt") + campo);
        t->bind(&detalhe.DS_MainTable, campo);
        topo->addWidget(t);
    }
    topo->addStretch();
    corpo->addLayout(topo);

    auto *meio = new QHBoxLayout;
    auto *resultado = new ui::GroupBox(Corpo, "gbResultadoApuracao", "Resultado da Apuração");
    pnlResultado = new ui::Panel(resultado, "pnlResultado");
    auto *lr = new QVBoxLayout(resultado);
    lr->addWidget(pnlResultado);
    auto *livro = new QGridLayout(pnlResultado);
    const ControlesLivro c = MontaLivroIcmsIpi(
        {pnlResultado, livro, &dsResumo, ds, &ds_TabelaObrigacaoIcms, "pnlPagamentoIcms", 110, true,
         [this](const DetalheLancamento &d) { AbreLancamentos(d); }});
    rcbCodigoObrigacaoIcms = c.obrigacao;
    dbeCodigoReceita = c.receita;
    ddeDataVencimentoIcms = c.vencimento;
    livro->setRowStretch(c.linhas, 1);
    meio->addWidget(resultado);

    PageControl1 = new ui::PageControl(Corpo, "PageControl1");
    struct Aba {
        ui::TabSheet *&aba;
        const char *nome, *caption;
        TControlGrid *&grade;
        const char *nomeGrade;
        db::Query &q;
        const char *sql;
        ColunaLivro coluna;
        PainelDetalhe painel;
        const char *obrigacao, *receita, *vencimento, *tabela, *chave;
    };
    for (const Aba &a :
         {Aba{tbsICMSST, "tbsICMSST", "ICMS ST", dcgICMSST, "dcgICMSST", Q_ResumoIcmsST,
              kSqlQ_ResumoIcmsSTParcial, ColunaLivro::St, PainelDetalhe::St, "rcbCodigoObrigacaoSt",
              "dbeCodigoReceitaSt", "ddeDataVencimentoST", "KORVA_FIS.APURACAO_ICMS_ST",
              "ID_APURACAO_ICMS_ST"},
          Aba{tbsDIFAL, "tbsDIFAL", "DIFAL", dcgDIFAL, "dcgDIFAL", Q_ResumoDIFAL,
              kSqlQ_ResumoDIFALParcial, ColunaLivro::Difal, PainelDetalhe::Difal,
              "cmbCodigoObrigadoDIFAL", "edtCodigoReceitaDIFAL", "edtDataVencimentoDIFAL",
              "KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_DIFAL"}}) {
        a.aba = &PageControl1->addPage(a.nome, a.caption);
        auto *la = new QHBoxLayout(a.aba);
        PreparaResumoEstado(
            a.q, a.sql, upd_ResumoST, [this] { return Campo("ID_APURACAO_ICMS").asFloat(); },
            a.tabela, a.chave);
        la->addWidget(LegendasEstado(a.aba));
        a.grade = new TControlGrid(a.aba, a.nomeGrade, a.q, LinhasEstado(a.coluna, a.painel),
                                   std::string(a.nomeGrade) + "_Coluna");
        a.grade->onDetalhes = [this, painel = a.painel](const std::string &campo) {
            if (const DetalheLancamento *d = DetalheDe(painel, campo))
                AbreLancamentos(*d);
        };
        a.grade->nomeObrigacao = a.obrigacao;
        a.grade->nomeReceita = a.receita;
        a.grade->nomeVencimento = a.vencimento;
        a.grade->onPaintPanel = [this](QComboBox &c) { AtualizaListTabelaObrigacaoParcial(c); };
        la->addWidget(a.grade, 1);
    }
    upd_ResumoST.modifySql().setText("/* gravado pelo bloco antes do post */");
    meio->addWidget(PageControl1, 1);
    corpo->addLayout(meio, 1);
    created();
}

TF_ApuracaoIcmsIPIDetalheApuracaoParcial::~TF_ApuracaoIcmsIPIDetalheApuracaoParcial() {
    for (db::Query *q : {&Q_ResumoIcmsST, &Q_ResumoDIFAL, &QryResumo})
        q->beforeOpen = q->afterOpen = q->beforePost = nullptr;
}

db::Query &TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Registro() const {
    return Detalhe.Q_ApuracaoParcial;
}

db::Field &TF_ApuracaoIcmsIPIDetalheApuracaoParcial::Campo(const char *nome) const {
    return Registro().fieldByName(nome);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::ReabreResumo() {
    QryResumo.close();
    const bool inserindo = Registro().state() == db::DataSetState::Insert;
    QryResumo.paramByName("DATA_INICIAL").setAsDate(Campo("DATA_INICIAL").asDateTime());
    QryResumo.paramByName("DATA_FINAL").setAsDate(Campo("DATA_FINAL").asDateTime());
    QryResumo.paramByName("CODIGO_EMPRESA")
        .setAsFloat(inserindo ? 0 : Campo("CODIGO_EMPRESA").asFloat());
    QryResumo.paramByName("ID_APURACAO")
        .setAsFloat(inserindo ? 0 : Campo("ID_APURACAO_ICMS").asFloat());
    QryResumo.paramByName("ID_APURACAO_PRINCIPAL")
        .setAsFloat(Campo("ID_APURACAO_ICMS_PRINCIPAL").asFloat());
    QryResumo.open();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::FormShow() {
    TF_DetailGrid5::FormShow();
    if (Campo("ID_APURACAO_ICMS").asFloat() != 0) {
        btnApurar->setEnabled(Detalhe.ApuracaoFechada(Campo("ID_APURACAO_ICMS").asInteger()));
        ReabreResumo();
        AtualizaResumosParcial();
    }
    reabre(Q_TabelaObrigacaoIcms);
    rcbCodigoObrigacaoIcms->reloadList();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtualizaResumosParcial() {
    for (auto [q, g] :
         {std::pair{&Q_ResumoIcmsST, dcgICMSST}, std::pair{&Q_ResumoDIFAL, dcgDIFAL}}) {
        reabre(*q);
        g->refresh();
        if (!q->isEmpty())
            q->edit();
    }
    reabre(Q_TabelaObrigacaoIcms);
    pnlResultado->setEnabled(QryResumo.active() && !QryResumo.isEmpty());
    tbsICMSST->setEnabled(!Q_ResumoIcmsST.isEmpty());
    tbsDIFAL->setEnabled(!Q_ResumoDIFAL.isEmpty());
    const bool aberta = Campo("DATA_FECHAMENTO").isNull();
    auto aPagar = [](db::Query &q, const char *campo) {
        return q.active() && !q.isEmpty() ? q.fieldByName(campo).asFloat() : 0.0;
    };
    if (pnlResultado->isEnabled())
        AtivaDesativaCampos("ICMS", aPagar(QryResumo, "IMPOSTO_RECOLHER_ICMS") > 0 && aberta);
    if (tbsICMSST->isEnabled())
        AtivaDesativaCampos("ST", aPagar(Q_ResumoIcmsST, "IMPOSTO_RECOLHER_ICMS") > 0 && aberta);
    if (tbsDIFAL->isEnabled())
        AtivaDesativaCampos("DIFAL", aPagar(Q_ResumoDIFAL, "IMPOSTO_RECOLHER_DIFAL") > 0 && aberta);
    AtivaDesativaCampos("PARAMETROS", Detalhe.btnReabrir->caption() == "Fechar");
    ui::Application::instance().processMessages();
    repaint();
    ui::Application::instance().processMessages();
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtivaDesativaCampos(const std::string &Tipo,
                                                                   bool ativa) {
    if (!ativa)
        return;
    const std::string tipo = db::upper(Tipo);
    const bool preto =
        Campo("DATA_FECHAMENTO").isNull() || tipo == "ST" || tipo == "ICMS" || tipo == "DIFAL";
    std::vector<QWidget *> controles = {rcbCodigoObrigacaoIcms, dbeCodigoReceita,
                                        ddeDataVencimentoIcms};
    for (TControlGrid *g : {dcgICMSST, dcgDIFAL})
        for (int i = 0; i < g->columnCount(); ++i)
            for (QWidget *w : std::initializer_list<QWidget *>{
                     g->coluna(i).obrigacao, g->coluna(i).receita, g->coluna(i).vencimento})
                if (w)
                    controles.push_back(w);
    for (QWidget *w : controles) {
        w->setEnabled(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, preto ? QColor(Qt::black) : QColor(Qt::white));
        w->setPalette(p);
    }
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AtualizaListTabelaObrigacaoParcial(
    QComboBox &comBo) {
    PreencheListaObrigacao(comBo, Q_TabelaObrigacaoIcms);
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::AbreLancamentos(const DetalheLancamento &d) {
    // Every list of the partial reads its stored row: the partial is saved first (its checks
    // and its link run), then put back into edit.
    if (Editando(Registro())) {
        Grava();
        Registro().edit();
    }
    ResumoDoRotulo resumo{nullptr, nullptr, [this] { ReabreResumo(); }};
    if (d.painel == PainelDetalhe::St)
        resumo = {&Q_ResumoIcmsST, dcgICMSST, nullptr};
    else if (d.painel == PainelDetalhe::Difal)
        resumo = {&Q_ResumoDIFAL, dcgDIFAL, nullptr};
    AbreListaDoRotulo(d, static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()),
                      Campo("ID_APURACAO_ICMS").asInteger(), 1, resumo);
}

} // namespace apuracao
