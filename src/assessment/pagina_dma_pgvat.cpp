// The "DMA" and "PGVAT" pages of the closing page's files: the checks, the writers with the
// assessment's company, period and path, and the stamp of a written file.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_pgvat.h"

#include "ui/dialogs.h"

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginasDmaPgvat(ui::TabSheet &p, const std::string &caption) {
    if (caption == "DMA") {
        tbsDMA = &p;
        MontaPaginaArquivo(p, "DMA", EdtSalvarEmDma, b_diretorioDMA, b_GerarArquivoDMA,
                           "b_GerarArquivoDMA", "Gerar &Arquivo");
        EdtSalvarEmDma->setObjectName("EdtSalvarEmDma");
        edtArquivoDma = EdtSalvarEmDma;
        b_diretorioDMA->onClick = [this] { b_diretorioDMAClick(); };
        b_GerarArquivoDMA->onClick = [this] { b_GerarArquivoDMAClick(); };
        return;
    }
    TbsPGVAT = &p;
    MontaPaginaArquivo(p, "PGVAT", EdtSalvarEmPGVAT, b_diretorioPGVAT, b_GerarArquivoPGVAT,
                       "b_GerarArquivoPGVAT", "Gerar &Arquivo");
    edtArquivoPgvat = EdtSalvarEmPGVAT;
    b_diretorioPGVAT->onClick = [this] { b_diretorioPGVATClick(); };
    b_GerarArquivoPGVAT->onClick = [this] { b_GerarArquivoPGVATClick(); };
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioDMAClick() {
    EscolheArquivo(EdtSalvarEmDma, "ADMA.txt");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDMAClick() {
    ExigePeriodoFechado("DMA");
    SalvaAntesDeGerar();
    const std::string caminho = common::AllTrim(EdtSalvarEmDma->value());
    if (caminho.empty()) {
        ui::messageBox("Por favor especifique o arquivo antes de continuar.",
                       ui::MessageKind::Information);
        EdtSalvarEmDma->setFocus();
        return;
    }
    bool gerado = false;
    {
        declaracoes::TF_ExportacaoDMA f(
            nullptr, static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()),
            static_cast<int>(Campo("ID_APURACAO_ICMS").asInteger()),
            Campo("DATA_INICIAL").asDateTime(), Campo("DATA_FINAL").asDateTime(), caminho);
        f.GerarArquivo();
        gerado = f.ArquivoGerado();
    }
    CarimbaGeracao("DMA", gerado);
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioPGVATClick() {
    EscolheArquivo(EdtSalvarEmPGVAT,
                   "PGVAT-" + Campo("DATA_INICIAL").asString().substr(3, 2) + ".txt");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoPGVATClick() {
    ExigePeriodoFechado("PGVAT");
    SalvaAntesDeGerar();
    const bool gerado = GerenciarExportacaoPGVAT(
        static_cast<int>(Campo("ID_APURACAO_ICMS").asInteger()),
        static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()), Campo("DATA_INICIAL").asDateTime(),
        Campo("DATA_FINAL").asDateTime(), Campo("VERSAO_PGVAT").asString(),
        EdtSalvarEmPGVAT->value());
    CarimbaGeracao("PGVAT", gerado);
}

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoPGVAT(int idApuracaoIcms, int codigoEmpresa,
                                                         db::DateTime dataInicial,
                                                         db::DateTime dataFinal,
                                                         const std::string &versaoEFD,
                                                         const std::string &caminhoArquivo) {
    if (!PedidoDeArquivoValido(codigoEmpresa, caminhoArquivo) || versaoEFD != "01")
        return false;
    declaracoes::TF_ExportacaoPGVAT f(nullptr, codigoEmpresa, idApuracaoIcms, dataInicial,
                                      dataFinal, caminhoArquivo);
    f.showModal();
    return f.ArquivoGerado();
}

} // namespace apuracao
