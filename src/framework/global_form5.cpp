#include "framework/global_form5.h"

#include "ui/application.h"
#include "ui/keys.h"

#include <QHBoxLayout>

namespace framework {

namespace {

ui::Panel *painelBranco(QWidget &pai, const std::string &nome, int altura) {
    auto *p = new ui::Panel(&pai, nome);
    p->setColor(Qt::white);
    if (altura > 0)
        p->setFixedHeight(altura);
    return p;
}

} // namespace

BarraFerramentas MontaBarraFerramentas(QWidget &pai) {
    BarraFerramentas b;
    b.Panel_ToolBar = painelBranco(pai, "Panel_ToolBar", 37);
    auto *coluna = new QVBoxLayout(b.Panel_ToolBar);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    b.Panel_TopToolBar = painelBranco(*b.Panel_ToolBar, "Panel_TopToolBar", 5);
    b.ToolBar1 = painelBranco(*b.Panel_ToolBar, "ToolBar1", 30);
    b.Bevel_Panel = new ui::Panel(b.Panel_ToolBar, "Bevel_Panel");
    b.Bevel_Panel->setFixedHeight(2);
    b.Bevel_Panel->setFrameShape(QFrame::HLine);
    b.Bevel_Panel->setBevel(QFrame::Sunken);
    coluna->addWidget(b.Panel_TopToolBar);
    coluna->addWidget(b.ToolBar1);
    coluna->addWidget(b.Bevel_Panel);

    auto *linha = new QHBoxLayout(b.ToolBar1);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    b.Panel_Separator_1 = painelBranco(*b.ToolBar1, "Panel_Separator_1", 0);
    b.Panel_Separator_1->setFixedWidth(1);
    linha->addWidget(b.Panel_Separator_1);
    linha->addStretch();
    return b;
}

ui::SpeedButton *BarraFerramentas::botao(const std::string &nome, const std::string &caption,
                                         const std::string &hint) {
    auto *b = new ui::SpeedButton(ToolBar1, nome, caption, hint);
    b->setFixedSize(70, 26);
    b->setBold(true);
    b->setTextColor(QColor(0, 0, 128));
    auto *linha = static_cast<QHBoxLayout *>(ToolBar1->layout());
    linha->insertWidget(linha->count() - 1, b); // before the closing stretch
    return b;
}

QVBoxLayout *MontaColunaComBarra(QWidget &form, BarraFerramentas &barra) {
    auto *coluna = new QVBoxLayout(&form);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    barra = MontaBarraFerramentas(form);
    coluna->addWidget(barra.Panel_ToolBar);
    return coluna;
}

QWidget *MontaCorpo(QWidget &form, QVBoxLayout &coluna) {
    auto *corpo = new QWidget(&form);
    corpo->setObjectName("Corpo");
    coluna.addWidget(corpo, 1);
    return corpo;
}

void EnterAvanca(ui::Form &form, QChar &Key, ui::MemoRule regra) {
    if (Key == u'\r' && ui::applyEnterRule(form, regra))
        Key = QChar();
}

void DesligaEventos(ui::Form &f) {
    f.onCreate = f.onShow = f.onActivate = f.onDestroy = nullptr;
    f.onCloseQuery = nullptr;
    f.onClose = nullptr;
    f.onKeyDown = nullptr;
    f.onKeyPress = nullptr;
}

TF_Global_Form5::TF_Global_Form5(QWidget *owner, std::string name)
    : ui::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setBorderStyle(ui::BorderStyle::Single);
    setCentered(true);
    Corpo = MontaCorpo(*this, *MontaColunaComBarra(*this, Barra));
}

TF_Single_Form5::TF_Single_Form5(QWidget *owner, std::string name)
    : TF_Global_Form5(owner, std::move(name)) {
    setBorderStyle(ui::BorderStyle::Sizeable);
    setKeyPreview(true);
    B_Sair = Barra.botao("B_Sair", "&Sair", "Fechar a tela");
    B_Sair->onClick = [this] { B_SairClick(); };
    PopupMenu3 = new ui::PopupMenu(this, "PopupMenu3");
    Sair1 = &PopupMenu3->addItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape),
                                 [this] { Sair1Click(); });
    setPopupMenu(PopupMenu3);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    onKeyPress = [this](QChar &k) { FormKeyPress(k); };
}

TF_Single_Form5::~TF_Single_Form5() {
    DesligaEventos(*this);
    FormDestroy();
}

void TF_Single_Form5::FormCreate() {
    ui::Application::instance().processMessages();
}

void TF_Single_Form5::FormKeyPress(QChar &Key) {
    EnterAvanca(*this, Key, ui::MemoRule::EnterStaysInMemo);
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    B_Sair->click();
}

} // namespace framework
