#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/menu.h"

#include <QVBoxLayout>

namespace framework {

// The white tool bar every base form carries at its top.
struct BarraFerramentas {
    ui::Panel *Panel_ToolBar = nullptr;
    ui::Panel *Panel_TopToolBar = nullptr;
    ui::Panel *ToolBar1 = nullptr;
    ui::Panel *Bevel_Panel = nullptr;
    ui::Panel *Panel_Separator_1 = nullptr;

    // A tool-bar button of the house look: 70 x 26, bold navy caption.
    ui::SpeedButton *botao(const std::string &nome, const std::string &caption,
                           const std::string &hint);
};
BarraFerramentas MontaBarraFerramentas(QWidget &pai);
// The column of a form whose top is the tool bar; the form adds its controls under it.
QVBoxLayout *MontaColunaComBarra(QWidget &form, BarraFerramentas &barra);
// The body that takes the rest of the column, named "Corpo".
QWidget *MontaCorpo(QWidget &form, QVBoxLayout &coluna);

// The Enter rule of the base forms: Enter moves the focus on and is used up when it did.
void EnterAvanca(ui::Form &form, QChar &Key, ui::MemoRule regra);

// Detaches the form's event handlers; the base forms bind them to their virtual handlers,
// which must not run from ui::Form's destructor once the derived parts are gone.
void DesligaEventos(ui::Form &form);

// Layout only: the white tool bar over the form's body.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *owner = nullptr, std::string name = {});

    BarraFerramentas Barra;
    ui::Panel *&Panel_ToolBar = Barra.Panel_ToolBar;
    ui::Panel *&ToolBar1 = Barra.ToolBar1;
    // Where a descendant puts its own controls.
    QWidget *Corpo = nullptr;
};

// A simple window with a close button: Enter moves on, Esc closes.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *owner = nullptr, std::string name = {});
    ~TF_Single_Form5() override;

    ui::SpeedButton *B_Sair = nullptr;
    ui::PopupMenu *PopupMenu3 = nullptr;
    ui::MenuItem *Sair1 = nullptr;

    virtual void FormCreate();
    virtual void FormShow() {}
    virtual void FormDestroy() {}
    virtual void FormKeyPress(QChar &Key);
    virtual void B_SairClick();
    virtual void Sair1Click();
};

} // namespace framework
