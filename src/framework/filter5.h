#pragma once

#include "framework/global_form5.h"

namespace framework {

// The base of the small OK/Cancel dialogs.
class TFilter5 : public ui::Form {
    Q_OBJECT
public:
    explicit TFilter5(QWidget *owner = nullptr, std::string name = {});
    ~TFilter5() override { DesligaEventos(*this); }

    BarraFerramentas Barra;
    QWidget *Corpo = nullptr;
    ui::SpeedButton *SpeedButton2 = nullptr; // "&OK"
    ui::SpeedButton *SpeedButton1 = nullptr; // "&Cancela"

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    virtual void FormKeyPress(QChar &Key);
};

} // namespace framework
