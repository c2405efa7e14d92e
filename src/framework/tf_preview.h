#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"

#include <QComboBox>

namespace report {
class Report;
class Viewer;
} // namespace report

namespace framework {

class TNumEdit;

// The report preview: pages, zoom, going to a page, keyboard scrolling and printing.
class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *owner = nullptr);
    ~TF_Preview() override;

    report::Viewer *ppViewer1 = nullptr;
    ui::Panel *Panel_Status = nullptr;
    ui::Label *L_Status = nullptr;
    ui::Panel *ToolBar1 = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
    ui::SpeedButton *B_Imprime = nullptr;
    // Saving as PDF; shown only for the reports that offer it (the listings).
    ui::SpeedButton *B_SalvaPdf = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;
    ui::SpeedButton *SpeedButton4 = nullptr;
    ui::SpeedButton *SpeedButton5 = nullptr;
    ui::SpeedButton *SpeedButton6 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Imprime1 = nullptr;
    ui::MenuItem *Irparapgina1 = nullptr;
    ui::MenuItem *Zoom1 = nullptr;
    ui::MenuItem *Sair1 = nullptr;

    // Shows the report modally; returns when the form closes.
    void Execute(report::Report &Report);
    void PermiteSalvarPdf(bool on);

    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void B_SalvaPdfClick();
    void Irparapgina1Click();
    void Zoom1Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void AdrockComboBox1Change();

    bool Executed() const { return Executed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Executed_ = false;
};

// The preview being shown, while a user of the preview has one open.
extern TF_Preview *F_Preview;

} // namespace framework
