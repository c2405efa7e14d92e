// The "EFD" page of the closing page's files: its path, its last generation and the button that
// checks the period and starts the writer of the period's layout code.
#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"
#include "assessment/despacho_efd.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "efd/sql/comum.h"
#include "efd/versoes.h"

#include "platform/db/datetime.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <algorithm>

namespace apuracao {

namespace {

// Production orders of the period still open past their production days.
const char *const kSqlValidaOps =
    R"(SELECT T.ID_TABELA_PCP || '-' || TO_CHAR(T.DATA_PROGRAMACAO, 'DD/MM/YYYY') OP
  FROM KORVA_PCP.TABELA_PCP T
  JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
 WHERE T.DATA_PROGRAMACAO >= :data_inicial AND T.DATA_PROGRAMACAO < :data_final + 1
   AND NVL(T.SITUACAO, ' ') <> 'C'
   AND )" EFD_GRUPO_CNPJ("L.CODIGO_EMPRESA") R"(
   AND T.DATA_FECHAMENTO IS NULL
   AND T.DATA_PROGRAMACAO + NVL(L.DIAS_PRODUCAO, 0) < :data
 ORDER BY T.DATA_PROGRAMACAO, T.ID_TABELA_PCP)";

const char *const kSqlEmailEscritorio =
    "SELECT TRIM(E_MAIL) E_MAIL FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :id_entidade";

std::string entreAspas(const std::string &texto) {
    return "\"" + texto + "\"";
}

} // namespace

void TF_ApuracaoIcmsIPIDetalhe::MontaPaginaEfd(ui::TabSheet &p) {
    TbsEFD = &p;
    MontaPaginaArquivo(p, "EFD", EdtSalvarEmEFD, b_diretorioEFD, SpeedButton10, "SpeedButton10",
                       "G&erar Arquivo");
    edtArquivoEfd = EdtSalvarEmEFD;
    b_diretorioEFD->onClick = [this] { b_diretorioEFDClick(); };
    SpeedButton10->onClick = [this] { SpeedButton10Click(); };
}

void TF_ApuracaoIcmsIPIDetalhe::b_diretorioEFDClick() {
    // "EFD-2024-03.txt": the year too, so the months of different years stay apart.
    const std::string inicio = Campo("DATA_INICIAL").asString();
    EscolheArquivo(EdtSalvarEmEFD,
                   "EFD-" + inicio.substr(6, 4) + "-" + inicio.substr(3, 2) + ".txt");
}

bool TF_ApuracaoIcmsIPIDetalhe::GerenciarExportacaoEFD(int idApuracaoIcms, int codigoEmpresa,
                                                       int geraBloco1010, db::DateTime dataInicial,
                                                       db::DateTime dataFinal,
                                                       const std::string &versaoEFD,
                                                       const std::string &caminhoArquivo) {
    if (!PedidoDeArquivoValido(codigoEmpresa, caminhoArquivo))
        return false;
    const auto &tabela = TabelaEscritoresEfd();
    const auto escritor = std::find_if(tabela.begin(), tabela.end(),
                                       [&](const EscritorEfd &e) { return e.codigo == versaoEFD; });
    const auto fabrica = EscritoresEfd().find(versaoEFD);
    if (escritor == tabela.end() || fabrica == EscritoresEfd().end()) {
        // A period before the first layout has no code; one after the last has a code no
        // writer writes.
        ui::messageBox(versaoEFD.empty()
                           ? "Não há leiaute da EFD para períodos anteriores a 01/01/2009."
                           : "Não há leiaute da EFD para o período " +
                                 db::dates::formatDate(dataInicial).substr(3) + " (leiaute " +
                                 versaoEFD + "): a EFD é gerada até o período " +
                                 efd::UltimoPeriodoEfd() + ".",
                       ui::MessageKind::Information);
        return false;
    }

    PedidoEfd p;
    p.codigoEmpresa = codigoEmpresa;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.caminhoArquivo = caminhoArquivo;
    if (escritor->partida != PartidaEfd::MetodoDeEntrada)
        p.idApuracaoIcms = idApuracaoIcms;
    if (escritor->partida == PartidaEfd::ComBloco1010 || escritor->partida == PartidaEfd::ComConta)
        p.geraBloco1010 = geraBloco1010;
    if (escritor->partida == PartidaEfd::ComConta) {
        p.comConta = true;
        const db::Field &conta = Campo("CODIGO_CONTA_CONTABIL");
        if (!conta.isNull())
            p.contaContabil = conta.asString();
    }
    // The first generation's form belongs to the detail form.
    return fabrica->second(*escritor, p,
                           escritor->partida == PartidaEfd::MetodoDeEntrada ? this : nullptr);
}

void TF_ApuracaoIcmsIPIDetalhe::SpeedButton10Click() {
    if (ExisteDocumentoInconsistente("S")) {
        ui::messageBox("Não é possível gerar o arquivo EFD. O período possui Notas " +
                           entreAspas("Em Digitação") + " e " + entreAspas("Em Processamento") +
                           " ! Favor verificar as notas com problema, apurar e tentar novamente!",
                       ui::MessageKind::Information);
        return;
    }
    if (ExisteNotaContingencia() &&
        ui::messageBox("Encontramos notas em Contingência no período não autorizadas! Deseja "
                       "continuar? ",
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();
    ExigePeriodoFechado("EFD");
    ValidaOrdensProducao();
    const std::string versao = Campo("VERSAO_EFD").asString();
    if (versao == "007")
        ValidaEmailContador();

    SalvaAntesDeGerar();
    const bool gerado =
        GerenciarExportacaoEFD(static_cast<int>(Campo("ID_APURACAO_ICMS").asInteger()),
                               static_cast<int>(Campo("CODIGO_EMPRESA").asInteger()),
                               static_cast<int>(Campo("GERA_BLOCO_1010_EFD_FISCAL").asInteger()),
                               Campo("DATA_INICIAL").asDateTime(), Campo("DATA_FINAL").asDateTime(),
                               versao, EdtSalvarEmEFD->value());

    CarimbaGeracao("EFD", gerado);
}

void TF_ApuracaoIcmsIPIDetalhe::ValidaOrdensProducao() {
    const db::DateTime hoje{
        static_cast<double>(static_cast<long long>(common::DataHoraServidor().days))};
    const db::DateTime fim{
        static_cast<double>(static_cast<long long>(Campo("DATA_FINAL").asDateTime().days))};
    if (!(fim.days < hoje.days) || Campo("GERA_BLOCO_K").asInteger() != 1)
        return;
    db::Query q;
    q.setSql(kSqlValidaOps);
    q.paramByName("data_inicial").setAsDate(Campo("DATA_INICIAL").asDateTime());
    q.paramByName("data_final").setAsDate(Campo("DATA_FINAL").asDateTime());
    q.paramByName("codigo_empresa").setAsFloat(Campo("CODIGO_EMPRESA").asFloat());
    q.paramByName("data").setAsDate(hoje);
    q.setUniDirectional(true);
    q.open();
    std::string ops;
    for (int n = 0; !q.eof(); q.next(), ++n) {
        if (n == 10) {
            ops += " e mais ...";
            break;
        }
        ops += (n ? ", " : "") + q.fieldByName("OP").asString();
    }
    if (ops.empty())
        return;
    ui::messageBox("Atenção! Para gerar o Arquivo EFD com a opção " + entreAspas("Gera Bloco K") +
                       " ativo é necessário que as Ordens de Produção do Período da Apuração "
                       "estejam Fechadas!\r OPs: " +
                       ops,
                   ui::MessageKind::Error);
    ui::silentAbort();
}

void TF_ApuracaoIcmsIPIDetalhe::ValidaEmailContador() {
    const db::Field &escritorio = Campo("ID_ENTIDADE_ESCRITORIO");
    if (escritorio.isNull()) {
        ui::messageBox("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e "
                       "por isso tem que ser preechido o campo " +
                           entreAspas("Escritório Contabilidade") + " na aba " +
                           entreAspas("Parâmetros") +
                           "! Por favor, reabra a apuração e verifique! ",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }
    db::Query q;
    q.setSql(kSqlEmailEscritorio);
    q.paramByName("id_entidade").setAsFloat(escritorio.asFloat());
    q.open();
    if (q.isEmpty() || q.fieldByName("E_MAIL").isNull()) {
        ui::messageBox("Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! "
                       "Por favor, verifique o cadastro de entidade do contador informado nos "
                       "Parâmetros! ",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }
}

} // namespace apuracao
