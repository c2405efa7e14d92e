// The closing inconsistency report of the EFD writer: Q_Inscricao over the run's key sets and
// a few direct checks, shown as RB_Inscricao grouped by title.
#include "efd/forms/exportacao.h"

#include "efd/v018/consultas.h"

#include "efd/sql/comum.h"

#include "ui/dialogs.h"

namespace efd {

void TF_ExportacaoEFD316::MontaRelatorio() {
    Q_Inscricao.setSql(layout_.consultas.at("Q_Inscricao"));
    MontaRelatorioInscricao(RB_Inscricao, Q_Inscricao);
}

void MontaRelatorioInscricao(report::Report &RB_Inscricao, db::Query &Q_Inscricao) {
    RB_Inscricao.setDataset(&Q_Inscricao);
    RB_Inscricao.pageHeader(24).label(0, 0, 700, 20, "Inconsistências do arquivo EFD").bold();
    report::Group &g = RB_Inscricao.addGroup("RELATORIO");
    report::Band &cabecalho = g.header(48);
    cabecalho.field(0, 0, 700, 18, "RELATORIO").bold().right();
    cabecalho.line(0, 20, 700);
    cabecalho.field(0, 26, 130, 16, "COLUNA_CODIGO").bold();
    cabecalho.field(135, 26, 290, 16, "COLUNA_NOME").bold();
    cabecalho.field(430, 26, 200, 16, "COLUNA_DETALHE").bold();
    cabecalho.field(640, 26, 60, 16, "COLUNA_UF").bold();
    report::Band &detalhe = RB_Inscricao.detail(17);
    detalhe.field(0, 0, 130, 16, "CODIGO");
    // A long name, and a validator's rule, wraps and the line grows to show it whole.
    detalhe.field(135, 0, 290, 16, "NOME").wrap().stretch = true;
    detalhe.field(430, 0, 200, 16, "RG_INSCRICAO");
    detalhe.field(640, 0, 60, 16, "UF");
    report::Band &rodape = g.footer(30);
    rodape.line(0, 2, 700);
    rodape.label(0, 6, 300, 16, "Número de inconsistências encontradas: ");
    rodape.sum(300, 6, 100, 16, "CONTADOR");
    rodape.line(0, 26, 700);
}

void TF_ExportacaoEFD316::RelatorioInconsistencias() {
    Q_Inscricao.close();
    Q_Inscricao.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    Q_Inscricao.paramByName("data_inicial").setAsDate(v_DataInicial);
    Q_Inscricao.paramByName("data_final").setAsDate(v_DataFinal);
    if (OfereceInconsistencias(Q_Inscricao))
        Preview(RB_Inscricao);
}

bool OfereceInconsistencias(db::Query &Q_Inscricao, const std::string &pergunta) {
    Q_Inscricao.open();
    if (Q_Inscricao.isEmpty())
        return false;
    return ui::messageBox(pergunta, ui::MessageKind::Information, ui::Buttons::YesNo) ==
           ui::ModalResult::Yes;
}

} // namespace efd
