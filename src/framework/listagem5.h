#pragma once

#include "report/report.h"
#include "ui/dbgrid.h"

#include <QImage>

#include <string>
#include <vector>

namespace framework {

// The module's base report: an A4 page whose header carries the company logo and the title,
// and whose footer carries the product line, the emission date and the page number.
class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5() = default;
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    report::Report Relatorio;
    report::Band *QRBand2 = nullptr; // page header
    report::Item *QRImage1 = nullptr;
    report::Item *QRLabel1 = nullptr;
    report::Item *QRShape2 = nullptr;
    report::Band *QRBand4 = nullptr; // page footer
    report::Item *ShapeRodape = nullptr;
    report::Item *QRLabel4 = nullptr;
    report::Item *QRLabel5 = nullptr;
    report::Item *QRSysData1 = nullptr;
    report::Item *QRLabel6 = nullptr;
    report::Item *QRSysData2 = nullptr;

    // Set to 1 once the logo is loaded, so that a report printed twice loads it once.
    int QRImage1Tag = 0;

    // The session company's logo (common::LogotipoEmpresa); none leaves the image empty.
    void CarregaLogotipo();
    void QuickRepBeforePrint() { CarregaLogotipo(); }
    void QRBand2BeforePrint() { CarregaLogotipo(); }

    // The report in the preview form, from which it prints or is saved as PDF.
    void Preview();
};

// The three grids a listing reproduces; they differ in which columns print and which align
// to the right.
enum class TipoGrade { TDBGrid, TcxGridDBTableView, TcxGridDBBandedTableView };

// A listing of a grid built at run time: one caption and one data field per column, the page
// turned to landscape when the columns do not fit a portrait page.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    report::Band *ColumnHeaderBand1 = nullptr;
    report::Band *DetailBand1 = nullptr;
    report::Item *LinhaRodape = nullptr;

    // Reproduces the grid's visible columns. A grid without a dataset gives an empty listing.
    void CriaRelatorio(ui::DBGrid &Grid, TipoGrade Tipo = TipoGrade::TDBGrid);

    // The captions of the columns left out because they did not fit even in landscape.
    const std::vector<std::string> &ColunasOmitidas() const { return omitidas_; }

private:
    // Mascara: the grid column's display mask, so that a figure prints as the grid shows it.
    void AdicionaColuna(const std::string &Caption, const std::string &Campo, int Largura,
                        report::Align Alinhamento, const std::string &Mascara = {});
    std::vector<std::string> omitidas_;
};

// The list base's print: the listing of `Grid` titled `Titulo` in its preview; nothing
// without a grid.
void ImprimeListagem(ui::DBGrid *Grid, const std::string &Titulo,
                     TipoGrade Tipo = TipoGrade::TDBGrid);

} // namespace framework
