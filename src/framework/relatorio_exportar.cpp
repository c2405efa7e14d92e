#include "framework/relatorio_exportar.h"

#include "framework/exporta_relatorio.h"

#include "platform/db/error.h"
#include "report/printing.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QStyle>

#include <filesystem>

namespace framework {

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *owner)
    : TF_Consult_Form5(owner, "F_RelatorioExportar") {
    setCaption("Exportar");
    B_Localiza->setCaption("&Salvar");
    B_Localiza->setHint("Salvar");
    b_detalhe->hide();
    b_imprime->hide();

    Label1 = new ui::Label(Corpo, "Label1", "Formato");
    cxComboFormaExportar = new QComboBox(Corpo);
    cxComboFormaExportar->setObjectName("cxComboFormaExportar");
    cxComboFormaExportar->addItems({"Excel", "PDF"});
    Label11 = new ui::Label(Corpo, "Label11", "Caminho");
    caminho = new ui::Edit(Corpo, "caminho");
    b_arquivo = new ui::SpeedButton(Corpo, "b_arquivo");
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->onClick = [this] { b_arquivoClick(); };

    auto *grade = new QGridLayout(Corpo);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(cxComboFormaExportar, 1, 0);
    grade->addWidget(Label11, 2, 0);
    grade->addWidget(caminho, 3, 0);
    grade->addWidget(b_arquivo, 3, 1);
    grade->setRowStretch(4, 1);
    resize(420, 200);
    created();
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    DesligaEventos(*this);
    // The base's destructor reaches only its own FormDestroy.
    FormDestroy();
}

void TF_RelatorioExportar::FormCreate() {
    TF_Consult_Form5::FormCreate();
    impressao_ = std::make_unique<TF_Print_Form5>(ui::Application::instance().mainWindow());
    impressao_->created();
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentText("Excel");
}

void TF_RelatorioExportar::FormDestroy() {
    TF_Consult_Form5::FormDestroy();
    impressao_.reset();
}

void TF_RelatorioExportar::b_arquivoClick() {
    QString escolhido = report::PrintSeam::askSaveFile(QString::fromStdString(caminho->value()),
                                                       "Excel (*.xlsx)", this);
    if (escolhido.isEmpty())
        return;
    // The save dialog's default extension.
    if (!std::filesystem::path(escolhido.toStdString()).has_extension())
        escolhido += ".xlsx";
    caminho->setValue(escolhido.toStdString());
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    const std::string arquivo = caminho->value();
    if (arquivo.empty()) {
        ui::messageBox("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!",
                       ui::MessageKind::Information);
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentText() == "Excel") {
        if (!Q_Registro)
            throw db::Error("Não há consulta para exportar.");
        impressao_->exportar_excel2(*Q_Registro, arquivo);
    } else {
        if (!ppRelatorio)
            throw db::Error("Não há relatório para exportar.");
        impressao_->exportar_pdf(*ppRelatorio, CaminhoPdf(arquivo));
    }
}

} // namespace framework
