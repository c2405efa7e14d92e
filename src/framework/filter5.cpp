#include "framework/filter5.h"

#include "ui/keys.h"

namespace framework {

TFilter5::TFilter5(QWidget *owner, std::string name) : ui::Form(owner, std::move(name)) {
    setCaption("Filter5");
    setKeyPreview(true);
    Corpo = MontaCorpo(*this, *MontaColunaComBarra(*this, Barra));
    SpeedButton2 = Barra.botao("SpeedButton2", "&OK", "");
    SpeedButton1 = Barra.botao("SpeedButton1", "&Cancela", "");
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    onKeyPress = [this](QChar &k) { FormKeyPress(k); };
}

void TFilter5::SpeedButton2Click() {
    setActiveControl(nullptr);
    setModalResult(ui::ModalResult::Ok);
}

void TFilter5::SpeedButton1Click() {
    setActiveControl(nullptr);
    setModalResult(ui::ModalResult::Cancel);
}

void TFilter5::FormKeyPress(QChar &Key) {
    try {
        EnterAvanca(*this, Key, ui::MemoRule::EnterLeavesMemo);
    } catch (...) {
        // A control that refuses the focus must not turn Enter into an error box.
        Key = QChar();
    }
}

} // namespace framework
