#pragma once

#include "framework/pesquisa_global_base.h"

#include <QPointer>

#include <optional>
#include <string>
#include <vector>

namespace framework {

struct TParametrosPesquisa {
    std::string Sql;
    db::Value ResultField, DefaultField, DefaultOperator; // 1-based numbers
    std::string nomeCampoAtivo; // a 1/0 column of the result; empty: no active filter
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false; // the statement's first column is then SEL (1/0)
};

// The search dialog with multiple selection and an active/inactive filter. The caller fills
// parametrosPesquisa, calls Open and gets the chosen values as text.
class TF_PesquisaGlobal5Report : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner = nullptr,
                                      std::string name = "F_PesquisaGlobal5Report");

    ui::Panel *pnlMultiplasSelecao = nullptr;
    ui::SpeedButton *btnSelecionarTodos = nullptr;
    ui::SpeedButton *btnDesmarcarTodos = nullptr;
    ui::SpeedButton *btnInverterSelecao = nullptr;
    ui::Panel *pnlAtivo = nullptr;
    ui::CheckBox *chkAtivos = nullptr;
    ui::CheckBox *chkInativos = nullptr;
    db::UpdateSql &UPD_Query;

    TParametrosPesquisa parametrosPesquisa;

    // The chosen values; none when the user cancelled.
    std::optional<std::vector<std::string>> Open();
    void LimpaParametros();
    void MontaSQL();

    void B_LocalizaClick() override;
    void DBGrid1DblClick() override;
    void FormShow() override;
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();

private:
    void MarcaLinhas(int (*novo)(int atual));
    std::vector<std::string> Resultado();
    std::string campoAtivo_; // the result's own name of the active column
};

extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

} // namespace framework
