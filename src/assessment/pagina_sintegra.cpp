// The "Sintegra" page's generate button: the checks, the writer form with the assessment's
// company, period, path and state, and the stamp of a written file.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "declarations/exportacao_sintegra.h"

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton12Click() {
    ExigePeriodoFechado("SINTEGRA");
    ExigeCaminho(EdtSalvarEmSintegra);
    SalvaAntesDeGerar();
    bool gerado = false;
    {
        // Released when it returns, also when its run failed.
        declaracoes::TF_ExportacaoSintegra f(this);
        f.v_empresa = static_cast<int>(Campo("CODIGO_EMPRESA").asInteger());
        f.v_data_inicial = Campo("DATA_INICIAL").asDateTime();
        f.v_data_final = Campo("DATA_FINAL").asDateTime();
        f.v_arquivo = common::AllTrim(EdtSalvarEmSintegra->value());
        f.v_uf_empresa = Lista.QryEmpresa.active() && !Lista.QryEmpresa.isEmpty()
                             ? Lista.QryEmpresa.fieldByName("UF").asString()
                             : std::string();
        f.showModal();
        gerado = f.ArquivoGerado();
    }
    CarimbaGeracao("Sintegra", gerado);
}

} // namespace apuracao
