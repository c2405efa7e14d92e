#pragma once

#include "framework/print_form5.h"

#include "platform/db/value.h"
#include "ui/controls.h"

#include <QComboBox>

#include <string>

namespace framework {
class GrupoOpcoes;
}
namespace db {
class Query;
}

namespace declaracoes {

class ArquivoDeclaracao;

// The Sintegra writer (Convênio ICMS 57/95): the options of the file and the run that writes
// records 10 to 90, the state subtypes of record 88 and the two inconsistency logs.
class TF_ExportacaoSintegra : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ExportacaoSintegra(QWidget *AOwner);
    ~TF_ExportacaoSintegra() override;

    int v_empresa = 0;
    db::DateTime v_data_inicial{}, v_data_final{};
    std::string v_arquivo;
    std::string v_uf_empresa;
    std::string DiretorioSalvo;

    ui::Label *Label1 = nullptr;
    ui::Edit *Edit1 = nullptr;
    ui::CheckBox *CheckBox1 = nullptr;
    ui::CheckBox *CheckBox2 = nullptr;
    ui::Label *Label7 = nullptr;
    ui::Edit *Edit_Data_Base = nullptr;
    ui::CheckBox *CheckBox3 = nullptr;
    framework::GrupoOpcoes *rdgCodigoOperacao = nullptr;
    ui::Label *Label2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    framework::GrupoOpcoes *tpArquivo = nullptr;
    ui::SpeedButton *b_Inconsistencia = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void B_VisualizaClick() override;
    void CheckBox2Click();
    void CheckBox3Click();
    void b_InconsistenciaClick();

    // True when the last run wrote its whole file to v_arquivo.
    bool ArquivoGerado() const { return arquivoGerado_; }
    // The folder of the output file, where the logs live.
    std::string PastaArquivo() const;
    static const char *const kLogRegistro54;
    static const char *const kLogRegistro71;

private:
    struct Execucao;
    void MontaOpcoes();
    void EscreveArquivo(ArquivoDeclaracao &arquivo);
    void ConfereDesenvolvedor();
    void RegistraInconsistencia(const std::string &log, const std::string &linha);

    bool arquivoGerado_ = false;
    // The run's counters: lines of records 54, 74, 75 and of type 88; the inventory flag.
    int contador54_ = 0, contador74_ = 0, contador75_ = 0, contador88_ = 0;
    std::string inventario_ = "N";
};

} // namespace declaracoes
