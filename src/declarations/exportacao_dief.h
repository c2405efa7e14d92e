#pragma once

#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <memory>
#include <string>

namespace declaracoes {

class ArquivoDeclaracao;

// Where the DIEF form reads its assessment: the list's MainTable, whose current row the detail
// form edits (and where the generation stamps), its data source for the version label, the
// company combo's key value and the detail form's DIEF path.
struct OrigemDief {
    db::Query *MainTable = nullptr;
    db::DataSource *DS_MainTable = nullptr;
    db::Value empresa;
    std::string caminho;
};

// The DIEF of Pará: the declaration parameters (kept in the assessment row; the latest generated
// declaration of the CNPJ group is the template), the previous year's expenses and stocks in
// February, the Anexo III of other taxes due, the ICMS summary, and "&Gerar Arquivo", which
// writes records 88-10 to 88-23, stores the file in the assessment row and stamps it.
class TF_ExportacaoDIEF : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoDIEF(QWidget *AOwner, OrigemDief origem);
    ~TF_ExportacaoDIEF() override;

    OrigemDief Origem;

    db::Query Q_Dief, Q_VerificaParametros, Q_Contador, Q_AnexoIII, Q_Filiais, Q_Despesas,
        Q_Estoque, Q_88_Subtipo18_B, Q_88_Subtipo19_B, Q_88_Subtipo20_B;
    db::UpdateSql UPD_AnexoIII;
    db::DataSource DS_DIEF, DS_AnexoIII, DS_Despesas, DS_Estoque, DS_88_Subtipo18_B,
        DS_88_Subtipo19_B, DS_88_Subtipo20_B;

    ui::DBText *dbtVersao = nullptr;
    ui::DBLookupComboBox *cbxTipoDeclaracao = nullptr;
    ui::DBLookupComboBox *cbxTributacaoImposto = nullptr;
    ui::DBLookupComboBox *cbxFormaTributacao = nullptr;
    ui::DBLookupComboBox *cbxTipoContribuinte = nullptr;
    ui::DBCheckBox *cbxTrocaMunicipio = nullptr;
    ui::GroupBox *gbResponsavel = nullptr;
    ui::DBEdit *dbeContador = nullptr, *dbeCpf = nullptr, *dbeCRC = nullptr, *dbeEmail = nullptr,
               *dbeTelefone = nullptr, *dbeUF = nullptr;
    ui::PageControl *pgcImpostos = nullptr;
    ui::TabSheet *tbsAnoAnterior = nullptr, *tbsAnexoIII = nullptr, *tbsApuracaoICMS = nullptr;
    ui::CheckBox *cbxGeraDados = nullptr;
    ui::DBGrid *grdDespesas = nullptr, *grdEstoque = nullptr, *grdAnexoIII = nullptr;
    ui::SpeedButton *btnIncluirAnexoIII = nullptr, *btnAlteraAnexoIII = nullptr,
                    *btnExcluirAnexoIII = nullptr;
    ui::DBGrid *grdDebito = nullptr, *grdCredito = nullptr, *grdApuracao = nullptr;

    void FormShow() override;
    void B_VisualizaClick() override;
    // Saves the parameter record into the assessment row (no transaction, no commit).
    void AtualizaDIEF();
    void CarregaFiliais();
    void cbxGeraDadosClick();
    void pgcImpostosChange();
    void btnIncluirAnexoIIIClick();
    void btnAlteraAnexoIIIClick();
    void btnExcluirAnexoIIIClick();
    // True, after the error box, when documents with ST lack their nature's DIEF code.
    bool ValidaOperacaoSTDIEF();

    // The assessment (the list's current row).
    long long IdApuracao() const;
    int CodigoEmpresa() const;
    db::DateTime DataInicial() const;
    db::DateTime DataFinal() const;
    // True when the last generation wrote and stored its file.
    bool ArquivoGerado() const { return arquivoGerado_; }

private:
    struct Geracao;
    void MontaParametros(QWidget *pai);
    void MontaPaginas(QWidget *pai);
    void SetaValoresDefault();
    void ReabreDiefEmEdicao();
    void AbreAnoAnterior(db::Query &q);
    void ReabreAnexoIII();
    void GeraArquivoDIEF(const std::string &caminho);

    std::vector<std::unique_ptr<db::Query>> listas_;
    std::vector<std::unique_ptr<db::DataSource>> fontesListas_;
    bool arquivoGerado_ = false;
};

} // namespace declaracoes
