#pragma once

#include "framework/entry_grid5.h"

#include "ui/dbgrid.h"

namespace modulo {

// The assessment list as far as the frame needs it: the assessments in a grid on the list
// base. The assessment forms replace it.
class TF_ApuracaoIcmsIPI : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPI(QWidget *owner = nullptr);

    ui::DBGrid *cxGrid1 = nullptr;
};

} // namespace modulo
