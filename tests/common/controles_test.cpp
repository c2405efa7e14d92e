#include "common/controles.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <memory>

using namespace common;

namespace {

// A form with one control of each role, some inside a panel inside a group box.
class Controles : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<ui::Form>(nullptr, "F_Teste");
        auto *grupo = new ui::GroupBox(form.get(), "GroupBox1", "Dados");
        auto *painel = new ui::Panel(grupo, "Panel1");
        edit = new ui::Edit(painel, "Edit1");
        dbEdit = new ui::DBEdit(painel, "DBEdit1");
        data = new ui::DBDateEdit(painel, "DBDateEdit1");
        memo = new ui::Memo(grupo, "Memo1");
        botao = new ui::Button(form.get(), "B_Grava", "Grava");
        speed = new ui::SpeedButton(painel, "B_Novo", "Novo");
        check = new ui::CheckBox(painel, "CheckBox1");
        dbCheck = new ui::DBCheckBox(painel, "DBCheckBox1");
        radio = new ui::DBRadioGroup(grupo, "RadioGroup1");
        radio->setItems({"A", "B"});
        lookup = new ui::DBLookupComboBox(painel, "DBLookupComboBox1");
        combo = new ui::DBComboBox(painel, "DBComboBox1");
        grid = new ui::DBGrid(form.get(), "cxGrid1");
        label = new ui::Label(painel, "Label1", "Texto");
    }

    std::unique_ptr<ui::Form> form;
    ui::Edit *edit;
    ui::DBEdit *dbEdit;
    ui::DBDateEdit *data;
    ui::Memo *memo;
    ui::Button *botao;
    ui::SpeedButton *speed;
    ui::CheckBox *check;
    ui::DBCheckBox *dbCheck;
    ui::DBRadioGroup *radio;
    ui::DBLookupComboBox *lookup;
    ui::DBComboBox *combo;
    ui::DBGrid *grid;
    ui::Label *label;
};

TEST_F(Controles, desabilitaPeloPapelDeCadaControle) {
    HabilitaControles(form.get(), false);
    // Line edits stay enabled, only read-only.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(dbEdit->isReadOnly());
    EXPECT_TRUE(dbEdit->isEnabled());
    // The date edit plays the date editor's role: disabled, not read-only.
    EXPECT_FALSE(data->isEnabled());
    for (QWidget *w :
         std::initializer_list<QWidget *>{memo, botao, speed, check, dbCheck, radio, lookup, grid})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Not in the list: left alone, and their inner widgets too.
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>("Panel1")->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>("GroupBox1")->isEnabled());

    HabilitaControles(form.get(), true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(dbEdit->isReadOnly());
    for (QWidget *w : std::initializer_list<QWidget *>{data, memo, botao, speed, check, dbCheck,
                                                       radio, lookup, grid})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(Controles, editavelDoComboNaoEhTocado) {
    combo->setEditable(true);
    HabilitaControles(form.get(), false);
    ASSERT_NE(combo->lineEdit(), nullptr);
    EXPECT_TRUE(combo->lineEdit()->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly());
}

TEST_F(Controles, soDentroDoConteiner) {
    HabilitaControles(form->findChild<QWidget *>("Panel1"), false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_TRUE(memo->isEnabled());  // in the group box, outside the panel
    EXPECT_TRUE(botao->isEnabled()); // on the form
    HabilitaControles(nullptr, false);
}

} // namespace
