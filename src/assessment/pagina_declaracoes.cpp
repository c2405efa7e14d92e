// What the pages of the closing page's files share: the path, the path button with its save
// dialog, the last generation and the generate button; the checks before a writer starts and
// the stamp after it wrote its file.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "framework/dialogo_salvar.h"
#include "platform/db/ascii.h"

#include "ui/application.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace apuracao {

namespace {

using framework::SaveDialog1;

std::string maiusculas(const std::string &s) {
    return db::ascii::upper(s);
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaArquivo(ui::TabSheet &p, const std::string &sigla,
                                                   ui::Edit *&caminho, ui::SpeedButton *&diretorio,
                                                   ui::Button *&gerar, const std::string &nomeGerar,
                                                   const std::string &captionGerar) {
    auto *v = new QVBoxLayout(&p);
    auto *linhaCaminho = new QHBoxLayout;
    linhaCaminho->addWidget(new ui::Label(&p, "lblSalvarEm" + sigla, "Salvar em"));
    caminho = new ui::Edit(&p, "EdtSalvarEm" + sigla);
    linhaCaminho->addWidget(caminho, 1);
    diretorio = new ui::SpeedButton(&p, "b_diretorio" + sigla);
    diretorio->setCaption("...");
    linhaCaminho->addWidget(diretorio);
    v->addLayout(linhaCaminho);

    auto *geracao = new QHBoxLayout;
    geracao->addWidget(new ui::Label(&p, "lblUltimaGeracao" + sigla, "Última geração"));
    for (const std::string campo : {"USUARIO_GERACAO_", "DATA_GERACAO_"}) {
        auto *e = new ui::DBEdit(&p, "edt" + campo + maiusculas(sigla));
        e->bind(&DS_MainTable, campo + maiusculas(sigla));
        e->setReadOnly(true);
        geracao->addWidget(e, 1);
    }
    gerar = new ui::Button(&p, nomeGerar, captionGerar);
    geracao->addWidget(gerar);
    v->addLayout(geracao);
}

// The GIA and Sintegra pages; the generate buttons start their writers (pagina_gia.cpp and the
// Sintegra writer's page file).
void TF_ApuracaoIcmsIPIDetalhe::MontaPaginasDeclaracoes(ui::TabSheet &p,
                                                        const std::string &caption) {
    if (caption == "GIA") {
        TbsGIA = &p;
        MontaPaginaArquivo(p, "GIA", EdtSalvarEmGIA, b_diretorioGIA, b_GerarArquivoGIA,
                           "b_GerarArquivoGIA", "Gerar &Arquivo");
        edtArquivoGia = EdtSalvarEmGIA;
        b_diretorioGIA->onClick = [this] { b_diretorioGIAClick(); };
        b_GerarArquivoGIA->onClick = [this] { b_GerarArquivoGIAClick(); };
        return;
    }
    TbsSintegra = &p;
    MontaPaginaArquivo(p, "Sintegra", EdtSalvarEmSintegra, b_diretorioSintegra, SpeedButton12,
                       "SpeedButton12", "Gerar &Arquivo");
    edtArquivoSintegra = EdtSalvarEmSintegra;
    b_diretorioSintegra->onClick = [this] { b_diretorioSintegraClick(); };
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
}

void TF_ApuracaoIcmsIPIDetalhe::EscolheArquivo(ui::Edit *caminho, const std::string &nome) {
    SaveDialog1 dialogo(this, nome);
    if (dialogo.showModal() == ui::ModalResult::Ok && !dialogo.arquivo().empty())
        caminho->setValue(dialogo.arquivo());
}

void TF_ApuracaoIcmsIPIDetalhe::ExigePeriodoFechado(const std::string &arquivo) {
    if (!Campo("DATA_FECHAMENTO").isNull())
        return;
    ui::messageBox("Atenção! Para gerar o Arquivo " + arquivo +
                       " é necessário que a Apuração ICMS para este período esteja Fechada! Por "
                       "favor, verifique! ",
                   ui::MessageKind::Information);
    ui::silentAbort();
}

void TF_ApuracaoIcmsIPIDetalhe::ExigeCaminho(ui::Edit *caminho) {
    if (!common::AllTrim(caminho->value()).empty())
        return;
    ui::messageBox("Por favor especifique o caminho do arquivo antes de continuar.",
                   ui::MessageKind::Information);
    caminho->setFocus();
    ui::silentAbort();
}

bool TF_ApuracaoIcmsIPIDetalhe::PedidoDeArquivoValido(int codigoEmpresa,
                                                      const std::string &caminhoArquivo) {
    if (codigoEmpresa <= 0) {
        ui::messageBox("É necessário informar a empresa!", ui::MessageKind::Warning);
        return false;
    }
    if (common::AllTrim(caminhoArquivo).empty()) {
        ui::messageBox("Por favor especifique o arquivo antes de continuar.",
                       ui::MessageKind::Information);
        return false;
    }
    return true;
}

void TF_ApuracaoIcmsIPIDetalhe::SalvaAntesDeGerar() {
    db::Query &m = Lista.MainTable;
    if (m.state() == db::DataSetState::Edit || m.state() == db::DataSetState::Insert) {
        m.post();
        m.applyUpdates();
    }
}

// Only a written file is stamped, and it stays in the row being edited until its next save; a
// run that wrote nothing (or no writer) leaves the row as it was.
void TF_ApuracaoIcmsIPIDetalhe::CarimbaGeracao(const std::string &sigla, bool gerado) {
    if (!gerado)
        return;
    Lista.MainTable.edit();
    Campo(("USUARIO_GERACAO_" + maiusculas(sigla)).c_str()).setAsString(common::UsuarioBanco());
    Campo(("DATA_GERACAO_" + maiusculas(sigla)).c_str()).setAsDateTime(common::DataHoraServidor());
    ui::silentAbort();
}

// Characters 4 and 5 of the start date written "dd/mm/yyyy": its month.
void TF_ApuracaoIcmsIPIDetalhe::b_diretorioGIAClick() {
    EscolheArquivo(EdtSalvarEmGIA,
                   "NOVAGIA-" + Campo("DATA_INICIAL").asString().substr(3, 2) + ".txt");
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioSintegraClick() {
    EscolheArquivo(EdtSalvarEmSintegra,
                   "Sintegra-" + Campo("DATA_INICIAL").asString().substr(3, 2) + ".txt");
}

} // namespace apuracao
