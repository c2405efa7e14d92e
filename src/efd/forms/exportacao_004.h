#pragma once

#include "efd/engine/motor.h"
#include "efd/versoes.h"

#include "framework/grupo_opcoes.h"
#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "report/report.h"
#include "ui/controls.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {
class DBGrid;
class PopupMenu;
class MenuItem;
struct CellValidation;
} // namespace ui

namespace efd {

// The first-generation EFD writer (layout codes 002 to 004): the company list typed in the
// memo, the period, the path, the file's purpose and the inventory options, and the run that
// checks them and writes the whole file from the layout's declaration.
class TF_ExportacaoEFD203 : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ExportacaoEFD203(QWidget *AOwner, const VersaoEfd &versao = kVersao203);
    ~TF_ExportacaoEFD203() override;

    // Fills the company, the period and the path, locks them and shows the form modally.
    void GerenciarExportacaoEFD(int CodigoEmpresa, db::DateTime dataInicial, db::DateTime dataFinal,
                                const std::string &caminhoArquivo);
    void HabilitarSelecao(bool habilita);
    void IncluirClausulaIN(int chave, const std::string &caracter, double numero);

    ui::Label *Label1 = nullptr;
    ui::Memo *MemoEmpresa = nullptr;
    ui::SpeedButton *b_empresa = nullptr;
    ui::Label *Label2 = nullptr;
    ui::Edit *Edit_Data_Inicial = nullptr;
    ui::Label *Label3 = nullptr;
    ui::Edit *Edit_Data_Final = nullptr;
    ui::Label *Label4 = nullptr;
    ui::Edit *Edit1 = nullptr;
    ui::SpeedButton *SpeedButton2 = nullptr;
    framework::GrupoOpcoes *cxRadioGroup1 = nullptr;
    ui::GroupBox *GroupBox2 = nullptr;
    ui::CheckBox *CheckBox2 = nullptr;
    ui::Label *lblDataBase = nullptr;
    ui::Edit *cxDateEdit1 = nullptr;
    ui::CheckBox *CheckBox1 = nullptr;
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::Label *Label5 = nullptr;
    framework::GrupoOpcoes *cxRadioGroup2 = nullptr; // 002: the selection's first mark
    framework::GrupoOpcoes *cxRadioGroup3 = nullptr; // 003, 004: the inventory source
    ui::GroupBox *GroupBox1 = nullptr;
    ui::SpeedButton *b_AdicionaProduto = nullptr;
    ui::SpeedButton *b_ExcluiProduto = nullptr;
    // 003, 004: the saved inventory, each posted or deleted row written at once; 002: the
    // stock's H010 rows with their marks, which live in the query's cache alone.
    ui::DBGrid *cxGrid1 = nullptr;
    ui::PopupMenu *PopupMenu4 = nullptr;
    ui::MenuItem *Adiciona3 = nullptr, *Modifica3 = nullptr, *Exclui3 = nullptr;
    ui::SpeedButton *b_SelecionarTodos = nullptr;
    ui::SpeedButton *b_DesmarcarTodos = nullptr;
    ui::SpeedButton *b_InverterSelecao = nullptr;

    db::Query &Q_Empresa;
    db::Query &Q_Inscricao;
    db::Query &Q_RegistroH005_H010;
    db::DataSource &DS_RegistroH005_H010;
    db::Query &Q_InventarioEFD;
    db::UpdateSql &Upd_InventarioEFD;
    db::DataSource &DS_InventarioEFD;
    report::Report RB_Inscricao;

    void FormShow() override;
    void B_ImprimeClick() override;
    void b_empresaClick();
    void SpeedButton2Click();
    void Edit_Data_FinalExit();
    void CheckBox2Click();
    void CheckBox1Click();
    void SpeedButton1Click();
    void cxRadioGroup3Click();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // Replaces the saved inventory of the session company, period and base date.
    void gera_inventario(const std::string &empresa);
    // The saved inventory's grid (inventario_grade203.cpp).
    void Q_InventarioEFDAfterInsert();
    void b_AdicionaProdutoClick();
    void b_ExcluiProdutoClick();
    void Adiciona3Click();
    void Exclui3Click();
    void cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
    void cxGrid1DBTableView1COD_ITEMPropertiesValidate(ui::CellValidation &v);

    // True when the last run wrote its whole file.
    bool ArquivoGerado() const { return arquivoGerado_; }
    const Layout &layout() const { return layout_; }

private:
    void MontaTela();
    void MontaRelatorio();
    void MontaGradeSelecao(QWidget *grupo);
    void MontaGradeInventario(QWidget *grupo);
    // Opens the saved inventory of the dispatched company, period and base date in the grid.
    void ReabreInventarioEFD();
    // The edited row's description and unit of an item code.
    void PreencheItem(const std::string &codigo);
    void CheckBox1ClickSelecao();
    void SpeedButton1ClickSelecao();
    // Sets SELECIONA of the rows the grid shows: `marca` gives the new mark from the old one;
    // with `umaVezPorCodigo` consecutive rows of one code change once.
    void Marca(const std::function<int(int)> &marca, bool umaVezPorCodigo);
    // The run's values of the inventory query (the stock of the dispatched company).
    void LigaInventario(db::Query &q, db::DateTime inicio, db::DateTime fim);
    // The typed date of an edit; a text that is no date is refused with a message.
    db::DateTime Data(ui::Edit *edit) const;
    // The period guard: a period outside the code's validity stops the run with its warning.
    void ConfereVigencia(db::DateTime inicio, db::DateTime fim) const;
    void ConfereEmpresas();
    void EscreveArquivo(common::TextFile &arquivo, db::DateTime inicio, db::DateTime fim);
    void RelatorioInconsistencias(db::DateTime inicio, db::DateTime fim);
    std::string UltimoProcessamento() const;
    // The company the form was filled for (the memo's first line): its taxpayer, stock and
    // saved inventory, whatever the session's company.
    int EmpresaDespachada() const;

    // 2.0.2: CheckBox1 selects the stock's H010 rows instead of editing a saved inventory.
    bool Selecao() const { return versao_.codigo == "002"; }
    framework::GrupoOpcoes *OpcaoDeInclusao() const {
        return cxRadioGroup2 ? cxRadioGroup2 : cxRadioGroup3;
    }
    int Largura() const { return Selecao() ? 681 : 835; }
    // Resizes the form to its width and `altura`, its layouts first redone without the
    // hidden controls.
    void Redimensiona(int altura);

    VersaoEfd versao_;
    Layout layout_;
    bool arquivoGerado_ = false;
    bool inventarioCarregado_ = false;
};

} // namespace efd
