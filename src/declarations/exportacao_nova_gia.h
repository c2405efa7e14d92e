#pragma once

#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"

#include <QComboBox>
#include <QRadioButton>

#include <memory>
#include <optional>
#include <string>

namespace framework {
class TNumEdit;
}

namespace declaracoes {

struct ParametrosGia;
struct ParametrosGiaMS;
struct ParametrosGiaMT;

// The GIA writer: the declaration options of Mato Grosso do Sul and Mato Grosso, and the run
// that writes the company state's format at v_arquivo. Companies of other states get the São
// Paulo pre-formatted file, written without the form being shown. TF_ExportacaoNovaGIA0210
// serves the "0210" layout; both share this form and run.
class TF_ExportacaoNovaGIA : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA(QWidget *AOwner);
    ~TF_ExportacaoNovaGIA() override;

    int v_empresa = 0;
    db::DateTime v_data_inicial{}, v_data_final{};
    std::string v_arquivo;

    db::Query &Q_Empresa;

    ui::GroupBox *Panel7 = nullptr; // "Identificação"
    QComboBox *ComboBox_tipo = nullptr;
    ui::Panel *Panel6 = nullptr;
    QComboBox *ComboBox_Motivo = nullptr;
    ui::GroupBox *Panel1 = nullptr; // "Outras Informações"
    QComboBox *ComboBox_Periodicidade = nullptr;
    framework::TNumEdit *CurrencyEdit_CaixaInicio = nullptr;
    framework::TNumEdit *CurrencyEdit_CaixaFinal = nullptr;
    framework::TNumEdit *CurrencyEdit_FuncionariosInicio = nullptr;
    framework::TNumEdit *CurrencyEdit_FuncionariosFinal = nullptr;
    QComboBox *ComboBox_TipoContabilista = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr, *RadioButton4 = nullptr;
    ui::GroupBox *Panel4 = nullptr; // "Retificadora"
    QComboBox *CB_Tipo_GIA_Substituta = nullptr;
    QComboBox *CB_Tipo_GIA_Substituida = nullptr;
    QComboBox *CB_Forma_Entr_Subst = nullptr;
    QComboBox *CB_Justif_Codigo = nullptr;
    ui::Edit *cxSEMesISubstituida = nullptr;
    ui::Edit *cxSEMesFSubstituida = nullptr;
    ui::Edit *edtAnoSubstituida = nullptr;
    ui::Edit *cxSEMesMudanca = nullptr;
    ui::Edit *cxSEAnoMudanca = nullptr;

    void FormShow() override;
    void B_VisualizaClick() override;
    void ComboBox_tipoChange();
    void edtAnoSubstituidaExit();
    void cxSEAnoMudancaExit();
    // The month editors' check: outside 1 to 12 gives "Mês inválido!" and the last valid value.
    void cxSEMesFSubstituidaPropertiesValidate(ui::Edit *editor);

    // True when the last run wrote its whole file to v_arquivo.
    bool ArquivoGerado() const { return arquivoGerado_; }
    // The height the panels' rules start from (the form without "Retificadora").
    int AlturaSalva() const { return alturaSalva_; }

protected:
    // The assessment key of the "0210" layout; none for the others.
    virtual std::optional<int> IdApuracao() const { return std::nullopt; }
    virtual bool Layout0210() const { return false; }

private:
    void MontaPaineis();
    void ExigeVersaoDoLayout();
    std::string AbreEmpresa();
    void AjustaAltura(bool retificadora);
    ParametrosGia ParametrosPreFormatada() const;
    ParametrosGiaMS ParametrosMS() const;
    ParametrosGiaMT ParametrosMT() const;
    void GeraGiaMT();

    int alturaSalva_ = 0;
    int mesValido_[3] = {1, 1, 1};
    bool arquivoGerado_ = false;
};

class TF_ExportacaoNovaGIA0210 : public TF_ExportacaoNovaGIA {
    Q_OBJECT
public:
    explicit TF_ExportacaoNovaGIA0210(QWidget *AOwner);

    int v_id_apuracao = 0;

protected:
    std::optional<int> IdApuracao() const override { return v_id_apuracao; }
    bool Layout0210() const override { return true; }
};

// The pre-formatted layouts the writer knows, read from a company's VERSAO_PREF: "0210",
// "02.10", "02,10" and "210" are one layout; any other text ("21.0", "V0210") none.
enum class LayoutGia { V0208, V0210 };
std::optional<LayoutGia> LayoutGiaDaVersao(const std::string &versaoPref);

// The writer form of the company's layout; a version it cannot write is refused with a
// warning naming it, then a silent abort.
std::unique_ptr<TF_ExportacaoNovaGIA> CriaExportacaoNovaGIA(QWidget *AOwner,
                                                            const std::string &versaoPref);

} // namespace declaracoes
