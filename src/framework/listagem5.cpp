#include "framework/listagem5.h"

#include "framework/tf_preview.h"

#include "common/logotipo.h"
#include "common/rotinas_banco.h"

#include "db/query.h"
#include "ui/application.h"

#include <memory>

namespace framework {

namespace {

// The footer items move this far when the page turns to landscape.
constexpr double kDeslocamentoPaisagem = 328;

// Numbers align to the right; the DevExpress views align texts and date-times so too, but not
// a field of the date type.
report::Align alinhamentoDe(const std::string &campo, db::Query *q, TipoGrade tipo) {
    db::Field *f = q && q->active() ? q->findField(campo) : nullptr;
    if (!f)
        return report::Align::Left;
    switch (f->dataType()) {
    case db::DataType::Integer:
    case db::DataType::Float:
        return report::Align::Right;
    case db::DataType::Text:
    case db::DataType::DateTime:
        return tipo == TipoGrade::TDBGrid ? report::Align::Left : report::Align::Right;
    default:
        return report::Align::Left;
    }
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5() {
    Relatorio.name = "Visualização";
    Relatorio.setMargins(10, 10, 10, 10);
    Relatorio.printIfEmpty = true;
    const double largura = Relatorio.bandWidth();

    QRBand2 = &Relatorio.pageHeader(55);
    QRBand2->name = "QRBand2";
    QRImage1 = &QRBand2->picture(0, 0, 145, 47).named("QRImage1");
    QRLabel1 = &QRBand2->label(150, 10, largura - 150, 24, "Título do Relatório")
                    .named("QRLabel1")
                    .size(14)
                    .right();
    QRShape2 = &QRBand2->line(0, 50, largura).named("QRShape2");
    QRBand2->beforePrint = [this](report::Band &, report::PrintContext &) { QRBand2BeforePrint(); };

    QRBand4 = &Relatorio.pageFooter(22);
    QRBand4->name = "QRBand4";
    ShapeRodape = &QRBand4->line(0, 0, largura).named("ShapeRodape");
    QRLabel4 = &QRBand4->label(0, 4, 250, 16, " KORVA - Sistemas Corporativos").named("QRLabel4");
    QRLabel5 = &QRBand4->label(300, 4, 60, 16, "Emissão:").named("QRLabel5");
    QRSysData1 = &QRBand4->dateTime(366, 4, 140, 16, "dd/MM/yyyy hh:mm:ss").named("QRSysData1");
    QRLabel6 = &QRBand4->label(largura - 110, 4, 55, 16, "Página:").named("QRLabel6");
    QRSysData2 = &QRBand4->pageNumber(largura - 55, 4, 55, 16).named("QRSysData2").right();

    Relatorio.beforePrint = [this](report::Report &) { QuickRepBeforePrint(); };
}

void TF_Relatorio_Default5::CarregaLogotipo() {
    if (!QRImage1->visible || QRImage1Tag != 0)
        return;
    QRImage1Tag = 1;
    // A logo that cannot be read leaves the header without it.
    if (const std::unique_ptr<QImage> logo = common::LogotipoEmpresa())
        QRImage1->image = *logo;
}

void TF_Relatorio_Default5::Preview() {
    auto form = std::make_unique<TF_Preview>(ui::Application::instance().mainWindow());
    struct Solta {
        ~Solta() { F_Preview = nullptr; }
    } solta;
    F_Preview = form.get();
    form->PermiteSalvarPdf(true);
    form->Execute(Relatorio);
}

TF_Listagem5::TF_Listagem5() {
    QRBand2->height = 66;
    QRLabel1->geometry.moveTop(30);
    QRShape2->visible = false;
    ShapeRodape->visible = false;
    LinhaRodape = &QRBand4->line(0, 1, Relatorio.bandWidth()).named("LinhaRodape");

    ColumnHeaderBand1 = &Relatorio.columnHeader(20);
    ColumnHeaderBand1->name = "ColumnHeaderBand1";
    ColumnHeaderBand1->color = QColor(192, 192, 192);
    DetailBand1 = &Relatorio.detail(17);
    DetailBand1->name = "DetailBand1";
    DetailBand1->color = Qt::white;
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid &Grid, TipoGrade Tipo) {
    db::Query *q = Grid.dataset();
    Relatorio.setDataset(q);
    if (!q)
        return;
    if (Grid.columnCount() == 0) {
        // A grid without columns of its own shows every field.
        if (!q->active())
            return;
        for (const std::string &campo : q->fieldNames()) {
            AdicionaColuna(campo, campo, 80, alinhamentoDe(campo, q, Tipo));
        }
        return;
    }
    for (int i = 0; i < Grid.columnCount(); ++i) {
        const ui::GridColumn &c = Grid.column(i);
        // What the user does not see does not print: hidden columns often hold internal keys.
        if (!c.visible())
            continue;
        AdicionaColuna(c.caption().empty() ? c.fieldName() : c.caption(), c.fieldName(), c.width(),
                       alinhamentoDe(c.fieldName(), q, Tipo), c.displayMask());
    }
}

void TF_Listagem5::AdicionaColuna(const std::string &Caption, const std::string &Campo, int Largura,
                                  report::Align Alinhamento, const std::string &Mascara) {
    const double esquerda =
        ColumnHeaderBand1->items().empty() ? 1 : ColumnHeaderBand1->rightEdge() + 10;
    report::Item &rotulo =
        ColumnHeaderBand1->label(esquerda, 2, Largura, 16, QString::fromStdString(Caption)).bold();
    rotulo.align = Alinhamento;
    report::Item &dado = DetailBand1->field(esquerda, 0, Largura, 16, Campo, Mascara);
    dado.align = Alinhamento;

    if (Relatorio.bandWidth() < dado.geometry.right() &&
        Relatorio.orientation() == report::Orientation::Portrait) {
        Relatorio.setOrientation(report::Orientation::Landscape);
        for (report::Item *it : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
            it->geometry.translate(kDeslocamentoPaisagem, 0);
        // The lines and the title span the band, which widened with the page.
        const double largura = Relatorio.bandWidth();
        for (report::Item *it : {QRShape2, ShapeRodape, LinhaRodape})
            it->geometry.setWidth(largura);
        QRLabel1->geometry.setWidth(largura - QRLabel1->geometry.left());
    }
    if (Relatorio.bandWidth() < dado.geometry.right()) {
        ColumnHeaderBand1->remove(&rotulo);
        DetailBand1->remove(&dado);
        omitidas_.push_back(Caption);
    }
}

void ImprimeListagem(ui::DBGrid *Grid, const std::string &Titulo, TipoGrade Tipo) {
    if (!Grid)
        return;
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(*Grid, Tipo);
    listagem.QRLabel1->setText(QString::fromStdString(Titulo));
    listagem.Preview();
}

} // namespace framework
