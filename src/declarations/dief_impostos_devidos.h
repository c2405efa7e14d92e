#pragma once

#include "framework/detail_grid5.h"

#include "ui/controls.h"
#include "ui/dbcontrols.h"

namespace declaracoes {

class TF_ExportacaoDIEF;

// One Anexo III row of the DIEF form: the revenue code (typed or searched in the catalogue), the
// ICMS value and the refund, whose difference is the row's total. Each save is one committed
// transaction.
class TF_ExportarDIEFDetImpostosDevidos : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_ExportarDIEFDetImpostosDevidos(QWidget *owner, TF_ExportacaoDIEF &dief);

    TF_ExportacaoDIEF &Dief;
    ui::DBText *dbtReferencia = nullptr;
    ui::DBEdit *dbeReceita = nullptr;
    ui::SpeedButton *btnBuscaReceita = nullptr;
    ui::DBText *dbtReceita = nullptr;
    ui::DBEdit *dbeValor = nullptr;
    ui::DBEdit *dbeRessarcimento = nullptr;
    ui::DBText *dbtTotal = nullptr;

    void btnBuscaReceitaClick();
    void dbeReceitaExit();
    void dbeValorExit() { CalculaValorTotal(); }
    void dbeRessarcimentoExit() { CalculaValorTotal(); }
    void B_GravaClick() override;
    // Refuses a code the assessment's saved rows already use; takes the catalogue's entry.
    void ValidaReceita();
    void CalculaValorTotal();
};

} // namespace declaracoes
