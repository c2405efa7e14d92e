#pragma once

#include "efd/engine/motor.h"
#include "efd/versoes.h"

#include "framework/grupo_opcoes.h"
#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "report/report.h"
#include "ui/controls.h"

#include <QButtonGroup>
#include <QGroupBox>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class DBGrid;
class PopupMenu;
class MenuItem;
struct CellValidation;
} // namespace ui

namespace efd {

// The EFD ICMS/IPI writer form: the file's purpose and the inventory options, and the run that
// writes the whole file from the layout's declaration and offers the inconsistency report.
class TF_ExportacaoEFD316 : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoEFD316(QWidget *AOwner, int CodigoEmpresa, int IdApuracao, int geraBloco1010,
                        db::DateTime dataInicial, db::DateTime dataFinal,
                        const std::string &caminhoArquivo,
                        const std::optional<std::string> &contaContabil,
                        const VersaoEfd &versao = kVersao316);
    ~TF_ExportacaoEFD316() override;

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    int v_geraBloco1010 = 0;
    db::DateTime v_DataInicial{}, v_DataFinal{};
    std::string v_caminhoArquivo;
    std::optional<std::string> vconta_contabil;
    double nSeq_TabelaPreco = 0;
    std::string v_inscricao_estadual;

    ui::CheckBox *CheckBox2 = nullptr;
    ui::Label *lblDataBase = nullptr;
    ui::Edit *cxdDataBase = nullptr;
    ui::Label *lblConta = nullptr;
    ui::Edit *DBEdtConta = nullptr;
    ui::SpeedButton *b_conta_contabil = nullptr;
    ui::Label *lblContaContabil = nullptr;
    ui::CheckBox *chkRegistroH010 = nullptr;
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::CheckBox *chkItensInativos = nullptr;
    ui::Label *lblValorUnitario = nullptr;
    framework::GrupoOpcoes *cxRadioGroup2ValorUnitario = nullptr;
    ui::Label *lblTabelaPreco = nullptr;
    ui::Edit *Ed_TabelaPreco = nullptr;
    ui::SpeedButton *Btn_TabelaPreco = nullptr;
    ui::Label *L_DescricaoTabela = nullptr;
    ui::Label *lblOpcaoInclusao = nullptr;
    framework::GrupoOpcoes *cxRadioGroup3 = nullptr;
    framework::GrupoOpcoes *cxRadioGroup1 = nullptr;
    ui::GroupBox *GroupBox1 = nullptr;
    ui::SpeedButton *b_AdicionaProduto = nullptr;
    ui::SpeedButton *b_ExcluiProduto = nullptr;
    ui::DBGrid *cxGrid1 = nullptr;
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Adiciona3 = nullptr, *Modifica3 = nullptr, *Exclui3 = nullptr;

    db::Query &Q_Inscricao;
    report::Report RB_Inscricao;
    // The saved inventory of the company, period and base date, edited in the grid.
    db::Query &Q_InventarioEFD;
    db::UpdateSql &Upd_InventarioEFD;
    db::DataSource &DS_InventarioEFD;
    // The rebuild's source: the stock, or the saved rows.
    db::Query &Q_Inventario;

    void FormShow() override;
    void B_ImprimeClick() override;
    void CheckBox2Click();
    void cxdDataBaseExit();
    void ajustaTela(bool expandir);
    void Ed_TabelaPrecoExit();

    // The saved inventory (inventario_efd316.cpp, inventario_grade316.cpp).
    void chkRegistroH010Click();
    void SpeedButton1Click();
    void cxRadioGroup3Click();
    void gera_inventario(const std::string &empresa);
    void Q_InventarioEFDAfterInsert();
    void cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
    void cxGrid1DBTableView1COD_ITEMPropertiesValidate(ui::CellValidation &v);
    void b_AdicionaProdutoClick();
    void b_ExcluiProdutoClick();
    void Adiciona3Click();
    void Exclui3Click();
    void cxRadioGroup2ValorUnitarioClick();
    void Btn_TabelaPrecoClick();
    void b_conta_contabilClick();
    void DBEdtContaExit();
    void IncluirClausulaIN(int chave, const std::string &caracter, double numero);

    // The assessment's account (none: Null). The writer does not call it.
    std::optional<std::string> getContaContabil() const { return vconta_contabil; }
    // Fills the production tables of block K for the period (KORVA_FIS.PKG_BLOCO_K.
    // GRAVA_TABELA_PCP); layout 016 also asks to consolidate the companies of the CNPJ. The
    // writer does not call it.
    void gera_filhos_blocoK();

    // True when the last run wrote its whole file to v_caminhoArquivo.
    bool ArquivoGerado() const { return arquivoGerado_; }
    const Layout &layout() const { return layout_; }

private:
    void MontaOpcoes();
    void ValidaDocumentos();
    void ConfereExercicio();
    void EscreveArquivo(common::TextFile &arquivo);
    // The block H options as the run values of the inventory query (inventario_efd316.cpp).
    void DefineOpcoesInventario(Execucao &e) const;
    // The inventory's steps before a run: the grid's pending edit posted, the typed price table
    // read when none is stored.
    void PreparaInventario();
    // The typed price table read when block H values by it and none is chosen yet; 2.0.21 and
    // 3.0.1 do it inside the run, the others before it.
    bool TabelaPrecoNaExecucao() const;
    void ConfereTabelaPreco();
    void MontaGradeInventario();
    // Binds the inventory options; `ultimo` is "S" for the saved rows, "N" for the stock.
    void AbrirQueryInventario(db::Query &q, const std::string &ultimo);
    void ReabreInventarioEFD();
    // The base date typed, or nothing; a text that is no date is refused with a message.
    std::optional<db::DateTime> DataBase() const;
    // True when the base date falls on or after the company's block K start: no editing.
    bool InventarioBloqueado() const;
    void BuscaDescricaoItem(const std::string &codigo);
    void RelatorioInconsistencias();
    void MontaRelatorio();

    // The form rules of layout 2.0.18 that 2.0.14 and older keep (the base date put back, the
    // typed price table kept), those of 2.0.14 and older alone, and those of the 835-pixel form
    // of 2.0.13 and older.
    bool ComoLeiaute218() const;
    bool Leiaute214OuAnterior() const;
    bool Leiaute213OuAnterior() const;
    // 2.0.11 and older have no account and no inactive items' option; 2.0.9B and 2.0.4B no
    // unit-value basis either.
    bool SemConta() const;
    bool SemValorUnitario() const;

    VersaoEfd versao_;
    Layout layout_;
    bool arquivoGerado_ = false;
};

// The inconsistency report over the writer's Q_Inscricao: one group per title with its four
// captions, its lines and their count.
void MontaRelatorioInscricao(report::Report &RB_Inscricao, db::Query &Q_Inscricao);
// Opens the report's query, its binds set; true when it has rows and the user, asked
// `pergunta`, wants to see them.
bool OfereceInconsistencias(
    db::Query &Q_Inscricao,
    const std::string &pergunta =
        "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?");
using framework::LinhaDeControles;

// Runs the engine over the whole file; a refusal of its data is shown as an error and ends
// the run.
void EscreveOuRecusa(Execucao &e);
// The end of a run whose file breaks `regras` (filed by validacao::GravaRegras): the
// validator's MensagemFinal; true when the user asks to see the rules.
bool ConcluiComRegras(const std::vector<std::string> &regras);

// A block H base date after the period's end: the message, the field focused and the run
// ended before anything is written.
void RecusaDataBaseAposPeriodo(db::DateTime base, db::DateTime fim, QWidget *campo);

} // namespace efd
