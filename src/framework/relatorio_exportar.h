#pragma once

#include "framework/print_form5.h"

#include "ui/controls.h"

#include <memory>
#include <string>

class QComboBox;

namespace db {
class Query;
}

namespace report {
class Report;
}

namespace framework {

// The export dialog of the print base: a query to a spreadsheet or a report to a PDF file.
// The caller sets Q_Registro, ppRelatorio and NumeroTotalColunas before showing it.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *owner = nullptr);
    ~TF_RelatorioExportar() override;

    ui::Label *Label1 = nullptr;
    QComboBox *cxComboFormaExportar = nullptr;
    ui::Label *Label11 = nullptr;
    ui::Edit *caminho = nullptr;
    ui::SpeedButton *b_arquivo = nullptr;

    db::Query *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void b_arquivoClick();
    void B_LocalizaClick() override;

    // The hidden print form the export routines run on (null outside the form's life).
    TF_Print_Form5 *Impressao() const { return impressao_.get(); }

private:
    std::unique_ptr<TF_Print_Form5> impressao_;
};

} // namespace framework
