// The DIME page of Santa Catarina's companies: its path, the writer form shown with the
// assessment's company, key, period and path, and the stamp of a written file.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "declarations/exportacao_dime.h"

#include "ui/application.h"
#include "ui/dialogs.h"

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaDime(ui::TabSheet &p) {
    tbsDIME = &p;
    MontaPaginaArquivo(p, "DIME", EdtSalvarEmDIME, b_diretorioDIME, b_GerarArquivoDIME,
                       "b_GerarArquivoDIME", "Gerar &Arquivo");
    edtArquivoDime = EdtSalvarEmDIME;
    b_diretorioDIME->onClick = [this] { b_diretorioDIMEClick(); };
    b_GerarArquivoDIME->onClick = [this] { b_GerarArquivoDIMEClick(); };
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioDIMEClick() {
    EscolheArquivo(EdtSalvarEmDIME, "DIME.txt");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIMEClick() {
    ExigePeriodoFechado("DIME");
    SalvaAntesDeGerar();
    const std::string caminho = common::AllTrim(EdtSalvarEmDIME->value());
    if (caminho.empty()) {
        ui::messageBox("Por favor especifique o arquivo antes de continuar.",
                       ui::MessageKind::Information);
        EdtSalvarEmDIME->setFocus();
        return;
    }
    bool gerado = false;
    {
        // Owned by the application object, released when it returns.
        declaracoes::TF_ExportacaoDIME f(ui::Application::instance().mainWindow(),
                                         static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()),
                                         static_cast<int>(Campo("ID_APURACAO_ICMS").asInteger()),
                                         Campo("DATA_INICIAL").asDateTime(),
                                         Campo("DATA_FINAL").asDateTime(), caminho);
        f.showModal();
        gerado = f.ArquivoGerado();
    }
    CarimbaGeracao("DIME", gerado);
}

} // namespace apuracao
