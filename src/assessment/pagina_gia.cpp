// The GIA page's generate button: the writer of the company's pre-formatted layout, shown for
// Mato Grosso do Sul and Mato Grosso, run directly for every other state.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "declarations/exportacao_nova_gia.h"

#include <memory>

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoGIAClick() {
    ExigePeriodoFechado("GIA");
    ExigeCaminho(EdtSalvarEmGIA);
    SalvaAntesDeGerar();

    db::Query &empresa = Lista.QryEmpresa;
    const bool temEmpresa = empresa.active() && !empresa.isEmpty();
    const std::string versao = temEmpresa ? empresa.fieldByName("VERSAO_PREF").asString() : "";
    const std::string uf = temEmpresa ? empresa.fieldByName("UF").asString() : "";

    std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f =
        declaracoes::CriaExportacaoNovaGIA(this, versao);
    if (auto *f0210 = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA0210 *>(f.get()))
        f0210->v_id_apuracao = static_cast<int>(Campo("ID_APURACAO_ICMS").asInteger());
    f->v_empresa = static_cast<int>(Campo("CODIGO_EMPRESA").asInteger());
    f->v_data_inicial = Campo("DATA_INICIAL").asDateTime();
    f->v_data_final = Campo("DATA_FINAL").asDateTime();
    f->v_arquivo = common::AllTrim(EdtSalvarEmGIA->value());
    if (uf == "MS" || uf == "MT")
        f->showModal();
    else
        f->B_VisualizaClick();
    const bool gerado = f->ArquivoGerado();
    f.reset();
    CarimbaGeracao("GIA", gerado);
}

} // namespace apuracao
