#pragma once

#include "framework/print_form5.h"

#include "platform/db/datetime.h"

#include <string>

namespace declaracoes {

class ArquivoDeclaracao;

// The DMA of Bahia: the monthly declaration of the company's CNPJ, written without the form
// being shown. The page creates it, calls GerarArquivo and releases it.
class TF_ExportacaoDMA : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoDMA(QWidget *AOwner, int CodigoEmpresa, int IdApuracao, db::DateTime dataInicial,
                     db::DateTime dataFinal, const std::string &caminhoArquivo);

    int v_CodigoEmpresa = 0;
    int v_Ano = 0, v_Mes = 0;
    int v_idApuracaoIcms = 0;
    std::string v_caminhoArquivo;

    // Refuses a declaring company without postal code or city, and a month no exercise
    // configuration covers, before the file; a failure leaves no file.
    void GerarArquivo();
    bool ArquivoGerado() const { return arquivoGerado_; }

private:
    void VerificaDeclarantes();
    void EscreveRegistros(ArquivoDeclaracao &arquivo);

    bool arquivoGerado_ = false;
};

} // namespace declaracoes
