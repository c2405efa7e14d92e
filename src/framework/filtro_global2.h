#pragma once

#include "framework/global_form5.h"

#include "platform/db/query.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <string>
#include <vector>

namespace framework {

// The filter builder of the list base: criteria become the WHERE clause of the list's query,
// each typed value a bound parameter of its column's type.
class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *owner = nullptr, std::string name = {});
    ~TF_FiltroGlobal2() override;

    BarraFerramentas Barra;
    ui::SpeedButton *B_OK = nullptr;
    ui::SpeedButton *B_Cancela = nullptr;
    ui::Label *Label5 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Label *Label2 = nullptr;
    ui::Label *Label3 = nullptr;
    // The navigator's insert and delete buttons.
    ui::SpeedButton *DBNavigator1Insert = nullptr;
    ui::SpeedButton *DBNavigator1Delete = nullptr;
    // The criteria rows; the editors below edit the current one.
    ui::DBGrid *DBCtrlGrid1 = nullptr;
    ui::DBComboBox *DBComboBox3 = nullptr;
    ui::DBComboBox *DBComboBox1 = nullptr;
    ui::DBComboBox *DBComboBox2 = nullptr;
    ui::DBEdit *DBEdit1 = nullptr;
    ui::DBEdit *DBEdit2 = nullptr;

    db::Query &Q_Criterio;
    db::UpdateSql &Upd_Criterio;
    db::DataSource &DS_Criterio;
    db::Query &QryTeste;

    // The filter was applied.
    bool OK = false;

    // Shows the dialog for MTable and, on OK, applies the criteria to it.
    void Filtro(db::Query &MTable);

    virtual void B_OK1Click();
    virtual void B_Cancela1Click();
    virtual void Q_CriterioAfterInsert();
    virtual void DBEdit1Click();
    virtual void DBEdit2Click();
    virtual void DBComboBox2Change();

private:
    struct ValorParametro {
        std::string nome;
        db::DataType tipo;
        db::Value valor;
    };
    struct Condicoes {
        std::vector<std::string> linhas;
        std::vector<ValorParametro> parametros;
    };
    Condicoes MontaCondicoes(db::Query &MTable, const std::string &proprio);
    void DaParametros(db::Query &q, const std::vector<ValorParametro> &criterios) const;

    std::vector<ValorParametro> ParametersValues;
    std::string CampoDefault;
};

} // namespace framework
