// The "DIEF" page: its path keeps its text between showings; the generate button checks the
// period and the path and shows the DIEF form, which stamps and stores its own file.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_texto.h"
#include "declarations/exportacao_dief.h"

#include "ui/dialogs.h"

namespace apuracao {

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaDief(ui::TabSheet &p) {
    tbsDIEF = &p;
    p.setObjectName("tbsDIEF");
    MontaPaginaArquivo(p, "DIEF", edtSalvarEmDIEF, b_DiretorioDIEF, b_GerarArquivoDIEF,
                       "b_GerarArquivoDIEF", "Gerar &Arquivo");
    edtSalvarEmDIEF->setObjectName("edtSalvarEmDIEF");
    b_DiretorioDIEF->setObjectName("b_DiretorioDIEF");
    edtArquivoDief = edtSalvarEmDIEF;
    b_DiretorioDIEF->onClick = [this] { b_DiretorioDIEFClick(); };
    b_GerarArquivoDIEF->onClick = [this] { b_GerarArquivoDIEFClick(); };
}

void TF_ApuracaoIcmsIPIDetalhe::b_DiretorioDIEFClick() {
    EscolheArquivo(edtSalvarEmDIEF, "DIEF.txt");
}

void TF_ApuracaoIcmsIPIDetalhe::b_GerarArquivoDIEFClick() {
    ExigePeriodoFechado("DIEF");
    SalvaAntesDeGerar();
    if (common::AllTrim(edtSalvarEmDIEF->value()).empty()) {
        ui::messageBox("Por favor especifique o arquivo antes de continuar.",
                       ui::MessageKind::Information);
        edtSalvarEmDIEF->setFocus();
        return;
    }
    declaracoes::TF_ExportacaoDIEF f(
        this,
        {&Lista.MainTable, &DS_MainTable, Lista.cmbEmpresa->KeyValue(), edtSalvarEmDIEF->value()});
    f.showModal();
}

} // namespace apuracao
