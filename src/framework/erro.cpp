#include "framework/erro.h"

#include "common/rotinas_banco.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "report/printing.h"
#include "report/report.h"
#include "ui/application.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace framework {

namespace {

const QColor kMarinho(0, 0, 128);

// The error form's background: white with a navy edge and a pale band behind the icon, so the
// borderless form stands out from a white window behind it.
QPixmap FundoErro(QSize tamanho) {
    QPixmap fundo(tamanho);
    fundo.fill(Qt::white);
    QPainter p(&fundo);
    p.fillRect(QRect(0, 0, 80, tamanho.height()), QColor(0xE4, 0xEA, 0xF6));
    QPen borda(kMarinho);
    borda.setWidth(3);
    borda.setJoinStyle(Qt::MiterJoin);
    p.setPen(borda);
    p.drawRect(QRectF(1.5, 1.5, tamanho.width() - 3, tamanho.height() - 3));
    return fundo;
}

// Runs one statement on a short-lived query of its own.
void Executa(const std::string &sql) {
    db::Query q("Data_Base");
    q.sql().add(sql);
    q.execSql();
}

} // namespace

std::string MensagemUsuario(const std::string &bruta) {
    try {
        db::Query q("Data_Base");
        q.sql().add("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.paramByName("1").setAsString(bruta);
        q.open();
        std::string texto = q.fieldByName("MENSAGEM").asString();
        // An empty box would hide that something failed.
        return texto.empty() ? bruta : texto;
    } catch (...) {
        return bruta;
    }
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner, "F_ProcessarContabilizacaoInconsistencia"),
      Q_Inconsistencia(own<db::Query>("Q_Inconsistencia")),
      DS_Inconsistencia(own<db::DataSource>("DS_Inconsistencia", &Q_Inconsistencia)) {
    setCaption("Inconsistências Contábeis");
    resize(885, 560);
    B_Imprime = Barra.botao("B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Imprime->onClick = [this] { B_ImprimeClick(); };

    Q_Inconsistencia.sql().add("select i.*,");
    Q_Inconsistencia.sql().add("substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.sql().add("from korva_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.sql().add("order by i.data, i.especie");

    cxGrid1 = new ui::DBGrid(Corpo, "cxGrid1");
    cxGrid1->setDataSource(&DS_Inconsistencia);
    cxGrid1->setReadOnly(true);
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    for (const Coluna &c : {Coluna{"CODIGO_EMPRESA", "Empresa", 60},
                            {"DATA", "Data", 80},
                            {"CHAVE", "Chave", 90},
                            {"ESPECIE", "Espécie", 60},
                            {"DOCUMENTO", "Documento", 80},
                            {"DESCRICAO", "Descrição", 480}})
        cxGrid1->addColumn(c.campo, c.titulo, c.largura);
    cxGrid1->column(0).setSummary(ui::SummaryKind::Count, "Total:,0");
    cxGrid1->setFooterVisible(true);
    auto *layout = new QHBoxLayout(Corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    MontaRelatorio();
    created();
}

void TF_ProcessarContabilizacaoInconsistencia::MontaRelatorio() {
    Relatorio = std::make_unique<report::Report>();
    report::Report &r = *Relatorio;
    r.name = "Relação Inconsistências Contabilização";
    r.setDataset(&Q_Inconsistencia);
    r.setMargins(6.35, 6.35, 6.35, 19.05);
    r.beforePrint = [this](report::Report &) { RelatorioBeforePrint(); };
    const double largura = r.bandWidth();

    report::Band &cabecalho = r.pageHeader(96);
    cabecalho.label(0, 4, largura, 24, "Relação Inconsistências Contabilização")
        .size(14)
        .bold()
        .center();
    cabecalho.label(0, 36, 70, 16, "Empresa:").bold();
    pplbEmpresa = &cabecalho.label(72, 36, largura - 72, 16, "").named("pplbEmpresa");
    cabecalho.label(0, 54, 70, 16, "Período:").bold();
    pplbPeriodo = &cabecalho.label(72, 54, largura - 72, 16, "").named("pplbPeriodo");
    cabecalho.line(0, 74, largura);
    struct Coluna {
        const char *titulo, *campo;
        double x, w;
        bool direita;
    };
    const double memo = 380;
    const Coluna colunas[] = {{"Empresa", "CODIGO_EMPRESA", 0, 64, true},
                              {"Data", "DATA", 72, 68, false},
                              {"Chave", "CHAVE", 140, 72, true},
                              {"Espécie", "ESPECIE", 222, 60, false},
                              {"Documento", "DOCUMENTO", 290, 86, false}};
    report::Band &detalhe = r.detail(17);
    for (const Coluna &c : colunas) {
        report::Item &titulo = cabecalho.label(c.x, 77, c.w, 16, c.titulo).bold();
        report::Item &campo = detalhe.field(c.x, 1, c.w, 15, c.campo);
        if (c.direita) {
            titulo.right();
            campo.right();
        }
    }
    cabecalho.label(memo, 77, largura - memo, 16, "Descrição").bold();
    cabecalho.line(0, 94, largura);
    // The whole error text, however many lines it takes.
    detalhe.memo(memo, 1, largura - memo, 15, "DESCRICAO_ERRO");

    report::Band &rodape = r.pageFooter(22);
    rodape.line(0, 0, largura);
    rodape.label(0, 4, 280, 16, "Korva - Sistemas Corporativos - RB");
    rodape.label(largura - 330, 4, 60, 16, "Emissão:");
    rodape.dateTime(largura - 268, 4, 90, 16, "dd/MM/yyyy");
    rodape.label(largura - 90, 4, 40, 16, "Pag.:");
    rodape.pageNumber(largura - 48, 4, 48, 16).right();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    pplbEmpresa->setText(QString::fromStdString(sEmpresaContabil));
    pplbPeriodo->setText(QString::fromStdString(sPeriodoContabil));
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    DesligaEventos(*this);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = common::RazaoSocialEmpresa(common::EmpresaAtual());
    sPeriodoContabil = db::dates::formatDate(common::DataHoraServidor()) + " a " +
                       db::dates::formatDate(common::DataHoraServidor());
    Q_Inconsistencia.open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() {
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    if (!ImpressoraDisponivel()()) {
        ui::messageBox(kSemImpressora, ui::MessageKind::Warning);
        return;
    }
    // The rows may have changed since the last printout.
    Relatorio->invalidate();
    Relatorio->print(this);
}

std::function<bool()> &ImpressoraDisponivel() {
    static std::function<bool()> disponivel = report::printerAvailable;
    return disponivel;
}

TF_Erro::TF_Erro(QWidget *owner) : ui::Form(owner, "F_Erro") {
    setCaption("Mensagem");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setCentered(true);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(FundoErro(Image1->size()));
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new ui::Memo(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette texto = Memo1->palette();
    texto.setColor(QPalette::Text, kMarinho);
    texto.setColor(QPalette::Base, Qt::transparent); // the background picture shows through
    Memo1->setPalette(texto);

    SpeedButton1 = new ui::SpeedButton(this, "SpeedButton1", "&OK");
    SpeedButton1->setBold(true);
    SpeedButton1->setTextColor(kMarinho);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Copiarinformaestcnicas1 =
        &PopupMenu1->addItem("Copiarinformaestcnicas1", "Copiar informações técnicas", {},
                             [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = &PopupMenu1->addItem("Fechar1", "Fechar", QKeySequence(Qt::Key_Return),
                                   [this] { SpeedButton1Click(); });
    PopupMenu1->attachTo(Memo1);

    auto *linha = new QHBoxLayout;
    linha->addWidget(Image2, 0, Qt::AlignTop);
    linha->addWidget(Memo1, 1);
    linha->setSpacing(28);
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(16, 16, 16, 12);
    coluna->addLayout(linha, 1);
    coluna->addWidget(SpeedButton1, 0, Qt::AlignRight);
    Image1->lower();

    onShow = [this] { Memo1->setFocus(); };
    created();
}

void TF_Erro::SpeedButton1Click() {
    setModalResult(ui::ModalResult::Ok);
}

std::string TF_Erro::InformacoesTecnicas() const {
    return "****** Mensagem Exibida ******\n" + Memo1->value() + "\n\n" +
           "****** Mensagem Técnica ******\n" + sMensagemTecnica + "\n";
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QApplication::clipboard()->setText(QString::fromStdString(InformacoesTecnicas()));
}

void TF_Erro::Mostra(const std::string &usuario, const std::string &tecnica) {
    sMensagemTecnica = tecnica;
    Memo1->setValue(usuario);
    showModal();
}

bool TF_Erro::ProcessaContabilizacao(std::string &falha) {
    bool mostrou = false;
    try {
        Executa("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        try {
            auto lista = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
            lista->Q_Inconsistencia.close();
            lista->Q_Inconsistencia.open();
            if (!lista->Q_Inconsistencia.isEmpty()) {
                lista->showModal();
                mostrou = true;
            }
        } catch (...) {
            falha = ui::errorText(std::current_exception());
        }
        Executa("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    } catch (...) {
        falha = ui::errorText(std::current_exception());
    }
    return mostrou && falha.empty();
}

void TF_Erro::Translate(std::exception_ptr E) noexcept {
    try {
        const std::string bruta = ui::errorText(E);
        if (bruta.find("CTB_ONLINE") == std::string::npos) {
            Mostra(MensagemUsuario(bruta), bruta);
            return;
        }
        std::string falha;
        if (ProcessaContabilizacao(falha))
            return;
        // Nothing recorded, or the accounting road failed: the failure must still be seen.
        Mostra(bruta, falha.empty() ? bruta : bruta + "\n" + falha);
    } catch (...) {
        // Showing the form itself failed: the console is all that is left.
        std::fprintf(stderr, "%s\n(while reporting: %s)\n", ui::errorText(E).c_str(),
                     ui::errorText(std::current_exception()).c_str());
    }
}

} // namespace framework
