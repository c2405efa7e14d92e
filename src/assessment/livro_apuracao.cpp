#include "assessment/livro_apuracao.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/apuracao_parcial.h"
#include "assessment/livro_apuracao_sql.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/tf_preview.h"
#include "platform/db/error.h"
#include "report/printing.h"
#include "report/report.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QVBoxLayout>

#include <ctime>

namespace apuracao {

TF_Apuracao_icms_ipi *F_Apuracao_icms_ipi = nullptr;

namespace {

db::DateTime hoje() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return db::dates::encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void aviso(QWidget *foco, const std::string &texto,
           ui::MessageKind tipo = ui::MessageKind::Information) {
    ui::messageBox(texto, tipo);
    if (foco)
        foco->setFocus();
    ui::silentAbort();
}

} // namespace

TF_Apuracao_icms_ipi::TF_Apuracao_icms_ipi(QWidget *owner)
    : TF_Print_Form5(owner, "F_Apuracao_icms_ipi"), Q_Relatorio(own<db::Query>("Q_Relatorio")),
      Q_RelatorioIcmsST(own<db::Query>("Q_RelatorioIcmsST")),
      Q_RelatorioDifal(own<db::Query>("Q_RelatorioDifal")),
      Q_ResumoCFOP(own<db::Query>("Q_ResumoCFOP")),
      Q_ResumoCFOPSaidas(own<db::Query>("Q_ResumoCFOPSaidas")),
      Q_ResumoCFOPIPI(own<db::Query>("Q_ResumoCFOPIPI")),
      Q_ResumoCFOPIPISaida(own<db::Query>("Q_ResumoCFOPIPISaida")) {
    setCaption("Apuração ICMS/IPI");
    Q_Relatorio.setSql(kSqlQ_Relatorio);
    Q_RelatorioIcmsST.setSql(kSqlQ_RelatorioIcmsST);
    Q_RelatorioDifal.setSql(kSqlQ_RelatorioDifal);
    Q_ResumoCFOP.setSql(kSqlQ_ResumoCFOP);
    Q_ResumoCFOPSaidas.setSql(kSqlQ_ResumoCFOPSaidas);
    Q_ResumoCFOPIPI.setSql(kSqlQ_ResumoCFOPIPI);
    Q_ResumoCFOPIPISaida.setSql(kSqlQ_ResumoCFOPIPISaida);
    struct Itens {
        std::array<db::Query *, 4> &lista;
        const char *nomes[4];
        const char *const *sql[4];
    };
    const Itens itens[] = {
        {ItensICMS,
         {"Q_OutrosDebitosICMS", "Q_EstornosCreditoICMS", "Q_OutrosCreditosICMS",
          "Q_EstornosDebitosICMS"},
         {&kSqlQ_OutrosDebitosICMS, &kSqlQ_EstornosCreditoICMS, &kSqlQ_OutrosCreditosICMS,
          &kSqlQ_EstornosDebitosICMS}},
        {ItensIPI,
         {"Q_OutrosDebitosIPI", "Q_EstornosCreditoIPI", "Q_OutrosCreditosIPI",
          "Q_EstornosDebitosIPI"},
         {&kSqlQ_OutrosDebitosIPI, &kSqlQ_EstornosCreditoIPI, &kSqlQ_OutrosCreditosIPI,
          &kSqlQ_EstornosDebitosIPI}},
        {ItensST,
         {"Q_OutrosDebitosST", "Q_EstornosCreditoST", "Q_OutrosCreditosST", "Q_EstornosDebitosST"},
         {&kSqlQ_OutrosDebitosST, &kSqlQ_EstornosCreditoST, &kSqlQ_OutrosCreditosST,
          &kSqlQ_EstornosDebitosST}},
        {ItensDifal,
         {"Q_OutrosDebitosDifal", "Q_EstornosCreditoDifal", "Q_OutrosCreditosDifal",
          "Q_EstornosDebitosDifal"},
         {&kSqlQ_OutrosDebitosDifal, &kSqlQ_EstornosCreditoDifal, &kSqlQ_OutrosCreditosDifal,
          &kSqlQ_EstornosDebitosDifal}},
    };
    for (const Itens &i : itens)
        for (int k = 0; k < 4; ++k) {
            i.lista[static_cast<size_t>(k)] = &own<db::Query>(i.nomes[k]);
            i.lista[static_cast<size_t>(k)]->setSql(*i.sql[k]);
        }
    ItensExtraApuracaoICMS = &own<db::Query>("Q_ExtraApuracaoICMS");
    ItensExtraApuracaoICMS->setSql(kSqlQ_ExtraApuracaoICMS);
    Q_Relatorio.afterOpen = [this](db::Query &) { CarregaParamentros(); };

    auto *grade = new QGridLayout(Corpo);
    auto rotulo = [&](const char *nome, const char *texto, int linha) {
        grade->addWidget(new ui::Label(Corpo, nome, texto), linha, 0);
    };
    rotulo("Label1", "Livro", 0);
    NumLivro = new framework::TNumEdit(Corpo);
    NumLivro->setObjectName("NumLivro");
    rotulo("Label2", "Folha Inicial", 1);
    NumFolha = new framework::TNumEdit(Corpo);
    NumFolha->setObjectName("NumFolha");
    for (framework::TNumEdit *e : {NumLivro, NumFolha}) {
        e->setDecimals(0);
        e->setAlignment(Qt::AlignRight);
    }
    rotulo("Label3", "Data Impressão", 2);
    dtedtImpressao = new ui::Edit(Corpo, "dtedtImpressao");
    dtedtImpressao->setInputMask("99/99/9999");
    dtedtImpressao->onExit = [this] { dtedtImpressaoExit(); };
    grade->addWidget(NumLivro, 0, 1);
    grade->addWidget(NumFolha, 1, 1);
    grade->addWidget(dtedtImpressao, 2, 1);
    GroupBox1 = new ui::GroupBox(Corpo, "GroupBox1", "Imprimir");
    auto *caixas = new QHBoxLayout(GroupBox1);
    chkICMS = new ui::CheckBox(GroupBox1, "chkICMS", "ICMS");
    chkIPI = new ui::CheckBox(GroupBox1, "chkIPI", "IPI");
    chkST = new ui::CheckBox(GroupBox1, "chkST", "ICMS ST");
    chkDifal = new ui::CheckBox(GroupBox1, "chkDifal", "DIFAL");
    for (ui::CheckBox *c : {chkICMS, chkIPI, chkST, chkDifal})
        caixas->addWidget(c);
    grade->addWidget(GroupBox1, 3, 0, 1, 2);
    grade->setRowStretch(4, 1);
    MontaRegistros();
    created();
}

TF_Apuracao_icms_ipi::~TF_Apuracao_icms_ipi() {
    Q_Relatorio.afterOpen = nullptr;
}

void TF_Apuracao_icms_ipi::FormCreate() {
    Q_Relatorio.close();
    TF_Print_Form5::FormCreate();
    NumFolha->clear();
    NumLivro->clear();
    dtedtImpressao->setValue(db::dates::formatDate(hoje()));
    B_Visualiza->onClick = [this] { Imprimir_Relatorio(B_Visualiza); };
    B_Imprime->onClick = [this] { Imprimir_Relatorio(B_Imprime); };
    // The base guards what is bound now against a second click while one runs.
    TF_Print_Form5::FormCreate();
}

void TF_Apuracao_icms_ipi::FormShow() {
    TF_Print_Form5::FormShow();
    NumLivro->setFocus();
}

void TF_Apuracao_icms_ipi::B_SairClick() {
    TF_Print_Form5::B_SairClick();
}

void TF_Apuracao_icms_ipi::dtedtImpressaoExit() {
    const std::string texto = dtedtImpressao->value();
    if (common::AllTrim(common::SubstituiTexto(texto, "/", "")).empty())
        return;
    if (!db::dates::parse(texto))
        aviso(dtedtImpressao, "Data inválida.");
}

std::string TF_Apuracao_icms_ipi::TextoPeriodo() const {
    return db::dates::formatDate(FDataInicial) + " a " + db::dates::formatDate(FDataFinal);
}

std::string TF_Apuracao_icms_ipi::TextoImpressao() const {
    return dtedtImpressao->value();
}

void TF_Apuracao_icms_ipi::CarregaParamentros() {
    std::vector<db::Query *> itens(ItensICMS.begin(), ItensICMS.end());
    itens.insert(itens.end(), ItensIPI.begin(), ItensIPI.end());
    itens.push_back(ItensExtraApuracaoICMS);
    for (db::Query *q : itens) {
        q->close();
        q->paramByName("ID_APURACAO_ICMS").setAsFloat(FCodigoApuracao);
        q->open();
    }
}

void TF_Apuracao_icms_ipi::Imprimir_Relatorio(QObject *Sender) {
    const std::string textoLivro = common::AllTrim(NumLivro->text().toStdString());
    if (textoLivro.empty())
        aviso(NumLivro, "Número do Livro deve ser informado.");
    if (NumLivro->Value() <= 0)
        aviso(NumLivro, "Número do Livro deve ser maior que 0 (zero).");
    if (common::AllTrim(NumFolha->text().toStdString()).empty())
        aviso(NumFolha, "Número da Folha deve ser informada.");
    if (NumFolha->Value() <= 1)
        aviso(NumFolha, "Número da Folha deve ser maior que 1 (um).");
    const std::optional<db::DateTime> impressao = db::dates::parse(dtedtImpressao->value());
    if (!impressao || impressao->days <= 0)
        aviso(dtedtImpressao, "Data da Impressão deve ser informada.");
    if (!chkICMS->isChecked() && !chkIPI->isChecked() && !chkST->isChecked() &&
        !chkDifal->isChecked())
        aviso(chkICMS, "Informe um relatório para imprimir.");

    Q_Relatorio.close();
    Q_Relatorio.paramByName("DATA_INICIAL").setAsDate(FDataInicial);
    Q_Relatorio.paramByName("DATA_FINAL").setAsDate(FDataFinal);
    Q_Relatorio.paramByName("ID_APURACAO").setAsFloat(FCodigoApuracao);
    Q_Relatorio.paramByName("CODIGO_EMPRESA").setAsFloat(FCodigoEmpresa);
    Q_Relatorio.open();
    for (db::Query *q : {&Q_RelatorioIcmsST, &Q_RelatorioDifal}) {
        q->close();
        q->paramByName("p_id_apuracao_icms").setAsFloat(FCodigoApuracao);
        q->open();
    }
    if ((chkICMS->isChecked() || chkIPI->isChecked()) && Q_Relatorio.isEmpty() &&
        chkST->isChecked() && Q_RelatorioIcmsST.isEmpty() && chkDifal->isChecked() &&
        Q_RelatorioDifal.isEmpty())
        aviso(NumLivro, "Nenhum registro para o período.");

    folha_inicio_rel = NumFolha->Value();
    livro_rel = NumLivro->Value();
    const bool visualiza = Sender == B_Visualiza;
    const std::pair<ui::CheckBox *, int> marcados[] = {
        {chkICMS, 0}, {chkIPI, 1}, {chkST, 2}, {chkDifal, 3}};
    // The registers ticked go to the printer as one job, after one dialog; each is generated in
    // turn first, as the numbering runs on from one to the next.
    std::vector<report::Report *> lote;
    int paginas = 0;
    for (auto [caixa, i] : marcados) {
        if (!caixa->isChecked())
            continue;
        auto reabre = [&](db::Query &q) {
            q.close();
            q.paramByName("DATA_INICIAL").setAsDate(FDataInicial);
            q.paramByName("DATA_FINAL").setAsDate(FDataFinal);
            q.paramByName("CODIGO_EMPRESA").setAsFloat(FCodigoEmpresa);
            q.open();
        };
        if (i == 0) {
            reabre(Q_ResumoCFOP);
            reabre(Q_ResumoCFOPSaidas);
        } else if (i == 1) {
            reabre(Q_ResumoCFOPIPI);
            reabre(Q_ResumoCFOPIPISaida);
        }
        report::Report &r = *Registros[static_cast<size_t>(i)];
        r.invalidate();
        if (visualiza) {
            Preview(r);
        } else {
            paginas += r.pageCount();
            lote.push_back(&r);
        }
        folha_inicio_rel = folha + 1;
        livro_rel = livro;
    }
    if (lote.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (report::PrintSeam::ask(printer, paginas, this))
        report::printReports(printer, lote);
}

void TF_Apuracao_icms_ipi::InicioRegistro(bool resumos) {
    folha = 0;
    livro = 0;
    if (resumos) {
        ImprimiuResumoEntrada = 0;
        ImprimiuResumoSaida = 0;
    }
    // Both settings must hold numbers: a register does not start without them.
    auto numero = [](const char *coluna) {
        const db::Value v = common::ValorConfiguracao(coluna);
        if (v.isNull())
            throw db::Error("'' não é um valor numérico válido.");
        return v.toFloat();
    };
    numero_pagina_livro_entrada = numero("NUMERO_PAGINA_LIVRO_ENTRADA");
    pagina_inicial_livro_entrada = numero("PAGINA_INICIAL_LIVRO_ENTRADA");
}

void TF_Apuracao_icms_ipi::NumeraPagina(int pagina) {
    const double N = numero_pagina_livro_entrada, P = pagina_inicial_livro_entrada;
    if (livro == 0)
        livro = livro_rel;
    folha = (pagina - 1) + folha_inicio_rel;
    if (folha > N && N != 0 && P == 2)
        livro = livro + 1;
    if (folha > N && N != 0 && (P == 2 || (folha < P && P > 2))) {
        folha = P;
        folha_inicio_rel = P - N - 1 + folha_inicio_rel;
    }
}

void AbreLivroApuracao(QWidget &dono, double codigoEmpresa, double idApuracao,
                       db::DateTime dataInicial, db::DateTime dataFinal) {
    struct Libera {
        std::unique_ptr<TF_Apuracao_icms_ipi> forma;
        ~Libera() { F_Apuracao_icms_ipi = nullptr; }
    } libera{std::make_unique<TF_Apuracao_icms_ipi>(&dono)};
    F_Apuracao_icms_ipi = libera.forma.get();
    libera.forma->setDataInicial(dataInicial);
    libera.forma->setDataFinal(dataFinal);
    libera.forma->setCodigoEmpresa(codigoEmpresa);
    libera.forma->setCodigoApuracao(idApuracao);
    libera.forma->showModal();
}

void TF_ApuracaoIcmsIPIDetalhe::btnImprimirApuracaoClick() {
    AbreResumo();
    if (!QryResumo.active() || QryResumo.isEmpty())
        return;
    db::Query &m = Lista.MainTable;
    AbreLivroApuracao(*this, m.fieldByName("CODIGO_EMPRESA").asFloat(),
                      m.fieldByName("ID_APURACAO_ICMS").asFloat(),
                      m.fieldByName("DATA_INICIAL").asDateTime(),
                      m.fieldByName("DATA_FINAL").asDateTime());
}

void TF_ApuracaoIcmsIPIDetalheApuracaoParcial::btnImprimirApuracaoClick() {
    if (!QryResumo.active() || QryResumo.isEmpty())
        return;
    AbreLivroApuracao(*this, Campo("CODIGO_EMPRESA").asFloat(), Campo("ID_APURACAO_ICMS").asFloat(),
                      Campo("DATA_INICIAL").asDateTime(), Campo("DATA_FINAL").asDateTime());
}

} // namespace apuracao
