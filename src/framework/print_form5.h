#pragma once

#include "framework/global_form5.h"

#include "ui/dbgrid.h"
#include "ui/translator.h"

#include <functional>
#include <string>

namespace db {
class Query;
}

namespace report {
class Report;
}

namespace framework {

// The base of every form that produces output: a view and a print button guarded against a
// second click while either runs, and the preview of a report. A descendant overrides
// B_VisualizaClick / B_ImprimeClick (or binds the buttons' onClick) and calls created() at the
// end of its constructor; FormCreate then puts the guard around whatever is bound.
class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *owner = nullptr, std::string name = {});
    ~TF_Print_Form5() override;

    ui::SpeedButton *B_Visualiza = nullptr;
    ui::SpeedButton *B_Imprime = nullptr;
    ui::SpeedButton *B_Exportar = nullptr;
    ui::SpeedButton *B_Envia = nullptr;
    ui::Panel *ToolButton1 = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
    ui::Translator &siLang_F_Print_Form5;

    virtual void FormCreate();
    virtual void FormShow() {}
    virtual void FormKeyPress(QChar &Key);
    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick();
    void ToolButton6Click();
    // The printer dialog on its own (no form binds it).
    void B_ConfiguraClick();

    // Shows the report in the preview form and releases the form on every path.
    void Preview(report::Report &Report);

    // The export dialog for this query and report, shown modally and released.
    void exportar_relatorio(db::Query *Q_Registro, report::Report *ppRelatorio,
                            int NumeroTotalColunas);
    // Every row of the query to an XLSX file.
    void exportar_excel2(db::Query &Q_Registro, const std::string &caminho);
    // The report to a PDF file.
    void exportar_pdf(report::Report &ppRelatorio, const std::string &caminho);
    // The first NumeroTotalColunas fields (0: all) to an XLS or XLSX file by the name.
    void exportar_excel(db::Query &Q_Registro, const std::string &caminho, int NumeroTotalColunas);

    // The guarded wrappers FormCreate binds to the two buttons.
    void ExecutaVisualiza();
    void ExecutaImprime();

    bool BotaoClicado() const { return BotaoClicado_; }

private:
    void Executa(const ui::Event &handler);

    bool BotaoClicado_ = false;
    ui::Event EventoVisualizaFilho;
    ui::Event EventoImprimeFilho;
};

// The consultation base: a single form with a find button and a title sort that adds the WHERE
// marker whenever the statement has no ORDER BY marker line.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *owner = nullptr, std::string name = {});

    ui::Panel *ToolButton1 = nullptr;
    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *b_detalhe = nullptr;
    ui::SpeedButton *b_imprime = nullptr;
    ui::SpeedButton *b_grafico = nullptr;

    // Takes the focus off the active control, which posts its input.
    virtual void B_LocalizaClick();
    void CliqueTitulo(ui::GridColumn &Column);
};

} // namespace framework
