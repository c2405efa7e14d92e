#include "framework/tf_preview.h"

#include "framework/num_edit.h"

#include "common/texto_arquivo.h"

#include "report/printing.h"
#include "report/report.h"
#include "report/viewer.h"
#include "ui/application.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace framework {

TF_Preview *F_Preview = nullptr;

namespace {

ui::SpeedButton *botao(QWidget *pai, QLayout *linha, const std::string &nome,
                       const std::string &caption, const std::string &hint, QSize tamanho) {
    auto *b = new ui::SpeedButton(pai, nome, caption, hint);
    b->setFixedSize(tamanho);
    linha->addWidget(b);
    return b;
}

} // namespace

TF_Preview::TF_Preview(QWidget *owner) : ui::Form(owner, "F_Preview") {
    setCaption("Visualização");
    setCentered(true);
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    ToolBar1 = new ui::Panel(this, "ToolBar1");
    ToolBar1->setFixedHeight(55);
    auto *linha = new QHBoxLayout(ToolBar1);
    linha->setContentsMargins(2, 2, 2, 2);
    const QSize grande(87, 50);
    B_Sair = botao(ToolBar1, linha, "B_Sair", "&Sair", "Fechar a janela", grande);
    B_Imprime = botao(ToolBar1, linha, "B_Imprime", "&Imprime", "Imprimir o relatório", grande);
    B_SalvaPdf = botao(ToolBar1, linha, "B_SalvaPdf", "Salvar &PDF", "Salvar em PDF", grande);
    B_SalvaPdf->hide();

    auto *paginacao = new QGroupBox("Paginação", ToolBar1);
    paginacao->setObjectName("GroupBox_Paginacao");
    auto *pl = new QHBoxLayout(paginacao);
    pl->setContentsMargins(2, 0, 2, 0);
    const QSize pequeno(26, 26);
    SpeedButton3 = botao(paginacao, pl, "SpeedButton3", "|<", "Primeira página", pequeno);
    SpeedButton4 = botao(paginacao, pl, "SpeedButton4", "<", "Página anterior", pequeno);
    NumEdit1 = new TNumEdit(paginacao);
    NumEdit1->setObjectName("NumEdit1");
    NumEdit1->setToolTip("Ir para a página ...");
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    NumEdit1->installEventFilter(this);
    pl->addWidget(NumEdit1);
    SpeedButton5 = botao(paginacao, pl, "SpeedButton5", ">", "Próxima página", pequeno);
    SpeedButton6 = botao(paginacao, pl, "SpeedButton6", ">|", "Última página", pequeno);
    linha->addWidget(paginacao);

    auto *zoom = new QGroupBox("Zoom", ToolBar1);
    zoom->setObjectName("GroupBox_Zoom");
    auto *zl = new QHBoxLayout(zoom);
    zl->setContentsMargins(2, 0, 2, 0);
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName("AdrockComboBox1");
    AdrockComboBox1->setToolTip("Zoom");
    AdrockComboBox1->addItems({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                               "25%", "50%", "75%", "100%", "150%"});
    zl->addWidget(AdrockComboBox1);
    linha->addWidget(zoom);
    linha->addStretch();
    coluna->addWidget(ToolBar1);

    ppViewer1 = new report::Viewer(this, "ppViewer1");
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(report::ZoomSetting::PageWidth);
    ppViewer1->setStatusFormat("Página %1 de %2");
    ppViewer1->verticalScrollBar()->setSingleStep(20);
    ppViewer1->horizontalScrollBar()->setSingleStep(20);
    coluna->addWidget(ppViewer1, 1);

    Panel_Status = new ui::Panel(this, "Panel_Status");
    Panel_Status->setFixedHeight(15);
    auto *sl = new QHBoxLayout(Panel_Status);
    sl->setContentsMargins(4, 0, 4, 0);
    L_Status = new ui::Label(Panel_Status, "L_Status", "...");
    sl->addWidget(L_Status);
    coluna->addWidget(Panel_Status);

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Imprime1 = &PopupMenu1->addItem("Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P),
                                    [this] { B_Imprime->click(); });
    PopupMenu1->addSeparatorItem();
    Irparapgina1 =
        &PopupMenu1->addItem("Irparapgina1", "Ir para página ...",
                             QKeySequence(Qt::CTRL | Qt::Key_G), [this] { Irparapgina1Click(); });
    Zoom1 = &PopupMenu1->addItem("Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z),
                                 [this] { Zoom1Click(); });
    PopupMenu1->addSeparatorItem();
    Sair1 = &PopupMenu1->addItem("Sair1", "Sair", QKeySequence(Qt::Key_Escape),
                                 [this] { B_Sair->click(); });
    setPopupMenu(PopupMenu1);

    B_Sair->onClick = [this] { B_SairClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_SalvaPdf->onClick = [this] { B_SalvaPdfClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &report::Viewer::pageChanged, this,
            [this](int page) { NumEdit1->setValue(page); });
    connect(ppViewer1, &report::Viewer::statusChanged, this,
            [this](const QString &s) { L_Status->setText(s); });
    onShow = [this] { FormShow(); };
}

TF_Preview::~TF_Preview() {
    onShow = nullptr;
    NumEdit1->removeEventFilter(this);
    ppViewer1->setReport(nullptr);
}

void TF_Preview::Execute(report::Report &Report) {
    ppViewer1->setReport(&Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    showModal();
}

void TF_Preview::PermiteSalvarPdf(bool on) {
    B_SalvaPdf->setVisible(on);
}

void TF_Preview::FormShow() {
    Executed_ = false;
    // The viewer starts at page width already; the choice only shows it.
    QSignalBlocker calado(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::SpeedButton3Click() {
    ppViewer1->firstPage();
}
void TF_Preview::SpeedButton4Click() {
    ppViewer1->priorPage();
}
void TF_Preview::SpeedButton5Click() {
    ppViewer1->nextPage();
}
void TF_Preview::SpeedButton6Click() {
    ppViewer1->lastPage();
}
void TF_Preview::B_ImprimeClick() {
    ppViewer1->print();
}
void TF_Preview::B_SairClick() {
    close();
}

void TF_Preview::B_SalvaPdfClick() {
    report::Report *r = ppViewer1->report();
    if (!r)
        return;
    QString caminho = report::PrintSeam::askSaveFile(r->name + ".pdf", "PDF (*.pdf)", this);
    if (caminho.isEmpty())
        return;
    if (!caminho.endsWith(".pdf", Qt::CaseInsensitive))
        caminho += ".pdf";
    common::RecusaArquivoDoBanco(caminho.toStdString());
    r->savePdf(caminho);
}

void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus();
}
void TF_Preview::Zoom1Click() {
    AdrockComboBox1->setFocus();
}

void TF_Preview::NumEdit1Enter() {
    if (Executed_)
        return;
    // Every page exists once the report is generated, so the last page number is known.
    if (report::Report *r = ppViewer1->report())
        r->document();
    Executed_ = true;
}

void TF_Preview::NumEdit1Exit() {
    ppViewer1->gotoPage(static_cast<int>(std::lround(NumEdit1->Value())));
    NumEdit1->setValue(ppViewer1->page());
}

void TF_Preview::NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    QScrollBar *v = ppViewer1->verticalScrollBar();
    QScrollBar *h = ppViewer1->horizontalScrollBar();
    const bool soCtrl = Shift == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (v->value() > 0) {
            v->setValue(v->value() - 10 * v->singleStep());
        } else {
            ppViewer1->priorPage();
            v->setValue(v->maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() >= v->maximum()) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_End:
        if (soCtrl)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Home:
        if (soCtrl)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        return;
    }
    Key = 0;
}

void TF_Preview::AdrockComboBox1Change() {
    const QString item = AdrockComboBox1->currentText();
    if (item == "Largura da Página")
        ppViewer1->setZoomSetting(report::ZoomSetting::PageWidth);
    else if (item == "Página Inteira")
        ppViewer1->setZoomSetting(report::ZoomSetting::WholePage);
    else if (item == "Tamanho Normal")
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QString(item).remove('%').toInt());
    NumEdit1->setFocus();
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event) {
    if (watched == NumEdit1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            ui::guarded([this] { NumEdit1Enter(); });
            break;
        case QEvent::FocusOut:
            ui::guarded([this] { NumEdit1Exit(); });
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            int key = k->key();
            ui::guarded([&] { NumEdit1KeyDown(key, k->modifiers()); });
            if (key == 0)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace framework
