#pragma once

#include "framework/filter5.h"

#include <QTableWidget>

namespace apuracao {

// Which block K records each block K option produces; informative only.
class TF_ApuracaoIcmsIPIDetalheBlocoK : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget *owner = nullptr);

    QTableWidget *tblRegistros = nullptr;
};

extern TF_ApuracaoIcmsIPIDetalheBlocoK *F_ApuracaoIcmsIPIDetalheBlocoK;

} // namespace apuracao
