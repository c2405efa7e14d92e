#include "framework/print_form5.h"

#include "framework/exporta_relatorio.h"
#include "framework/ordenacao.h"
#include "framework/relatorio_exportar.h"
#include "framework/tf_preview.h"

#include "report/printing.h"
#include "report/report.h"
#include "ui/application.h"
#include "ui/keys.h"

#include <QPrinter>

namespace framework {

namespace {

ui::Panel *divisor(BarraFerramentas &barra, const std::string &nome) {
    auto *p = new ui::Panel(barra.ToolBar1, nome);
    p->setFixedSize(8, 26);
    auto *linha = static_cast<QHBoxLayout *>(barra.ToolBar1->layout());
    linha->insertWidget(linha->count() - 1, p);
    return p;
}

void traduzPrintForm(ui::Translator &t) {
    t.setCaption("B_Visualiza", "&Visualiza", "&Ver", "&View");
    t.setCaption("B_Imprime", "&Imprime", "&Imprime", "&Print");
    t.setCaption("B_Envia", "&Envia", "&Envia", "&Send");
    t.setCaption("B_Sair", "&Sair", "&Salir", "E&xit");
    t.setHint("B_Visualiza", "Exibir o relatório em vídeo", "Vea el informe en video",
              "View the report on video");
    t.setHint("B_Imprime", "Imprimir o relatório", "Imprimir el informe", "Print the report");
    t.setHint("B_Envia", "Enviar E-mail", "Enviar correo", "Send E-mail");
    t.setHint("B_Sair", "Fechar a janela", "Cierre la ventana", "Close the window");
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *owner, std::string name)
    : TF_Global_Form5(owner, name.empty() ? "F_Print_Form5" : std::move(name)),
      siLang_F_Print_Form5(own<ui::Translator>("siLang_F_Print_Form5")) {
    setCaption("Relatorio");
    setBorderStyle(ui::BorderStyle::Single);
    setKeyPreview(true);
    setCentered(true);

    B_Visualiza = Barra.botao("B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
    B_Imprime = Barra.botao("B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Exportar = Barra.botao("B_Exportar", "E&xportar", "Exportar");
    B_Exportar->hide();
    B_Envia = Barra.botao("B_Envia", "&Envia", "Enviar E-mail");
    B_Envia->hide();
    ToolButton1 = divisor(Barra, "ToolButton1");
    B_Sair = Barra.botao("B_Sair", "&Sair", "Fechar a janela");

    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };

    traduzPrintForm(siLang_F_Print_Form5);
    siLang_F_Print_Form5.attach(this);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyPress = [this](QChar &k) { FormKeyPress(k); };
}

TF_Print_Form5::~TF_Print_Form5() {
    DesligaEventos(*this);
}

void TF_Print_Form5::FormCreate() {
    ui::Application::instance().processMessages();
    // By now the descendant has bound its own handlers, or the base's empty ones are bound.
    EventoVisualizaFilho = B_Visualiza->onClick;
    EventoImprimeFilho = B_Imprime->onClick;
    B_Visualiza->onClick = [this] { ExecutaVisualiza(); };
    B_Imprime->onClick = [this] { ExecutaImprime(); };
    BotaoClicado_ = false;
}

void TF_Print_Form5::FormKeyPress(QChar &Key) {
    // Esc closes the form as it closes the edit and single forms.
    if (Key == QChar(0x1b) && B_Sair->isEnabled()) {
        Key = QChar();
        B_Sair->click();
        return;
    }
    EnterAvanca(*this, Key, ui::MemoRule::EnterStaysInMemo);
}

void TF_Print_Form5::B_SairClick() {
    close();
}

void TF_Print_Form5::ToolButton6Click() {
    close();
}

void TF_Print_Form5::B_ConfiguraClick() {
    QPrinter printer(QPrinter::HighResolution);
    report::PrintSeam::ask(printer, 0, this);
}

void TF_Print_Form5::ExecutaVisualiza() {
    Executa(EventoVisualizaFilho);
}

void TF_Print_Form5::ExecutaImprime() {
    Executa(EventoImprimeFilho);
}

void TF_Print_Form5::Executa(const ui::Event &handler) {
    setActiveControl(nullptr);
    if (BotaoClicado_)
        ui::silentAbort();
    BotaoClicado_ = true;
    struct Libera {
        bool &flag;
        ~Libera() { flag = false; }
    } libera{BotaoClicado_};
    if (handler)
        handler();
}

void TF_Print_Form5::Preview(report::Report &Report) {
    auto form = std::make_unique<TF_Preview>(ui::Application::instance().mainWindow());
    struct Solta {
        ~Solta() { F_Preview = nullptr; }
    } solta;
    F_Preview = form.get();
    form->Execute(Report);
}

void TF_Print_Form5::exportar_relatorio(db::Query *Q_Registro, report::Report *ppRelatorio,
                                        int NumeroTotalColunas) {
    auto dialogo = std::make_unique<TF_RelatorioExportar>(ui::Application::instance().mainWindow());
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->showModal();
}

void TF_Print_Form5::exportar_excel2(db::Query &Q_Registro, const std::string &caminho) {
    ExportaExcel2(Q_Registro, caminho);
}

void TF_Print_Form5::exportar_pdf(report::Report &ppRelatorio, const std::string &caminho) {
    ExportaPdf(ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_excel(db::Query &Q_Registro, const std::string &caminho,
                                    int NumeroTotalColunas) {
    ExportaExcel(Q_Registro, caminho, NumeroTotalColunas);
}

TF_Consult_Form5::TF_Consult_Form5(QWidget *owner, std::string name)
    : TF_Single_Form5(owner, name.empty() ? "F_Consult_Form5" : std::move(name)) {
    setCaption("F_Consult_Form5");
    ToolButton1 = divisor(Barra, "ToolButton1");
    B_Localiza = Barra.botao("B_Localiza", "&Localizar", "Localiza um registro");
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    b_detalhe = Barra.botao("b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = Barra.botao("b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico = Barra.botao("b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    b_grafico->hide();
}

void TF_Consult_Form5::B_LocalizaClick() {
    setActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(ui::GridColumn &Column) {
    db::Query *q = Column.grid().dataset();
    if (!q)
        return;
    const bool temOrderBy = q->sql().text().find(kMarcaOrderBy) != std::string::npos;
    ReescreveOrdenacao(*q, Column.fieldName(), "", !temOrderBy);
    q->open();
}

} // namespace framework
