#pragma once

#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "ui/dbgrid.h"

namespace apuracao {

class TF_ApuracaoIcmsIPI;

// The fiscal documents of the list's current assessment that are not fit for the
// declarations, as the database's inconsistency function reports them.
class TF_Documentos_Inconsistentes : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_Documentos_Inconsistentes(QWidget *owner, TF_ApuracaoIcmsIPI &lista);
    ~TF_Documentos_Inconsistentes() override;

    db::Query &Q_DocumentosInconsistentes;
    db::DataSource &DS_DocumentosInconsistentes;
    ui::DBGrid *cxGrid2 = nullptr;

    void FormShow() override;
    void Q_DocumentosInconsistentesBeforeOpen();

private:
    TF_ApuracaoIcmsIPI &Lista;
};

extern TF_Documentos_Inconsistentes *F_Documentos_Inconsistentes;

} // namespace apuracao
