#pragma once

#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>

#include <string>
#include <vector>

namespace framework {
class GrupoOpcoes;
}

namespace declaracoes {

class ArquivoDeclaracao;

// The DIME of Santa Catarina: the declaration's answers, the quadros the database does not hold
// (12, 46 and 47; 80 to 84 of the annual complement) typed into in-memory editors that are never
// stored, and the run that writes the file from them and the record queries.
class TF_ExportacaoDIME : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoDIME(QWidget *AOwner, int CodigoEmpresa, int IdApuracao, db::DateTime dataInicial,
                      db::DateTime dataFinal, const std::string &caminhoArquivo);
    ~TF_ExportacaoDIME() override;

    int v_CodigoEmpresa = 0;
    int v_Ano = 0, v_Mes = 0;
    int v_idApuracaoIcms = 0;
    std::string v_caminhoArquivo;

    // "Tipo", "Tipo de Declaração", "Regime de Apuração".
    ui::CheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    ui::GroupBox *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr,
                 *RadioButton7 = nullptr;
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    // The answers of "Declaração de ICMS".
    QRadioButton *RadioButton8 = nullptr, *RadioButton9 = nullptr, *RadioButton10 = nullptr,
                 *RadioButton11 = nullptr;
    QRadioButton *RadioButton12 = nullptr, *RadioButton13 = nullptr, *RadioButton14 = nullptr;
    QRadioButton *RadioButton25 = nullptr, *RadioButton26 = nullptr, *RadioButton27 = nullptr;
    framework::GrupoOpcoes *RadioGroup2 = nullptr; // "Movimento"
    QRadioButton *RadioButton19 = nullptr, *RadioButton20 = nullptr, *RadioButton21 = nullptr;
    framework::GrupoOpcoes *RadioGroup1 = nullptr; // "Tem Créditos Presumidos"
    QRadioButton *RadioButton22 = nullptr, *RadioButton23 = nullptr, *RadioButton24 = nullptr;
    QSpinBox *cxSpinEdit1 = nullptr;
    QRadioButton *RadioButton15 = nullptr, *RadioButton16 = nullptr, *RadioButton17 = nullptr,
                 *RadioButton18 = nullptr;
    ui::PageControl *PageControl2 = nullptr; // quadros 12, 46, 47
    ui::PageControl *PageControl3 = nullptr; // quadros 80 to 84
    QProgressBar *ProgressBar1 = nullptr;

    // The editors, in memory only, and the item list of the active annual tab.
    db::Query &Q_Tipo33, &Q_Tipo46, &Q_Tipo47;
    db::Query &Q_Tipo80, &Q_Tipo81, &Q_Tipo82, &Q_Tipo83, &Q_Tipo84;
    db::Query &Query1;
    ui::DBGrid *Grid33 = nullptr, *Grid46 = nullptr, *Grid47 = nullptr;
    ui::DBGrid *Grid80 = nullptr, *Grid81 = nullptr, *Grid82 = nullptr, *Grid83 = nullptr,
               *Grid84 = nullptr;

    void FormCreate() override;
    void B_VisualizaClick() override;
    void Q_Tipo33AfterOpen();
    void CheckBox1Click();
    void CheckBox2Click();
    void PageControl3Change();
    static double ValorCampo(db::Field &f);

    // The editor of an annual quadro (80 to 84).
    db::Query &QuadroAnual(int quadro);
    // The description of an item of an annual quadro; blank for an item outside its list.
    static std::string DescricaoItem(int quadro, int item);
    // The answer of a group of radio buttons, by the value of the checked one.
    int Resposta(const std::string &parametro) const;

    // True when the last run wrote its whole file to v_caminhoArquivo.
    bool ArquivoGerado() const { return arquivoGerado_; }

private:
    struct Execucao;
    void MontaTela();
    QWidget *MontaEditor(QWidget *pai, db::Query &q, ui::DBGrid *&grid, const std::string &nome,
                         const std::vector<std::pair<std::string, std::string>> &colunas,
                         bool botoesQuadro46);
    void ConfereQuadros();
    void EscreveArquivo(ArquivoDeclaracao &arquivo);

    // Answer parameter to its buttons and their values.
    struct Grupo {
        std::string parametro;
        std::vector<std::pair<QRadioButton *, int>> botoes;
    };
    std::vector<Grupo> grupos_;
    bool arquivoGerado_ = false;
};

} // namespace declaracoes
