#include "assessment/despacho_efd.h"

#include "efd/forms/exportacao.h"
#include "efd/forms/exportacao_004.h"

namespace apuracao {

const std::vector<EscritorEfd> &TabelaEscritoresEfd() {
    using P = PartidaEfd;
    static const std::vector<EscritorEfd> tabela = {
        {"002", "TF_ExportacaoEFD202", P::MetodoDeEntrada},
        {"003", "TF_ExportacaoEFD", P::MetodoDeEntrada},
        {"004", "TF_ExportacaoEFD203", P::MetodoDeEntrada},
        {"005", "TF_ExportacaoEFD204B", P::SeisArgumentos},
        {"006", "TF_ExportacaoEFD209B", P::SeisArgumentos},
        {"007", "TF_ExportacaoEFD211", P::ComBloco1010},
        {"008", "TF_ExportacaoEFD213", P::ComConta},
        {"009", "TF_ExportacaoEFD214", P::ComConta},
        {"010", "TF_ExportacaoEFD218", P::ComConta},
        {"011", "TF_ExportacaoEFD219", P::ComConta},
        {"012", "TF_ExportacaoEFD221", P::ComConta},
        {"013", "TF_ExportacaoEFD301", P::ComConta},
        {"014", "TF_ExportacaoEFD303", P::ComConta},
        {"015", "TF_ExportacaoEFD306", P::ComConta},
        {"016", "TF_ExportacaoEFD308", P::ComConta},
        {"017", "TF_ExportacaoEFD312", P::ComConta},
        {"018", "TF_ExportacaoEFD316", P::ComConta},
    };
    return tabela;
}

namespace {

FabricaEscritorEfd escritor316(const efd::VersaoEfd &versao) {
    return [versao](const EscritorEfd &, const PedidoEfd &p, QWidget *dono) {
        efd::TF_ExportacaoEFD316 f(dono, p.codigoEmpresa, p.idApuracaoIcms.value_or(0),
                                   p.geraBloco1010.value_or(0), p.dataInicial, p.dataFinal,
                                   p.caminhoArquivo, p.contaContabil, versao);
        f.showModal();
        return f.ArquivoGerado();
    };
}

// The first generation: created owned by the detail form, filled, locked and shown by its own
// entry method, released when that returns.
FabricaEscritorEfd escritorPrimeiraGeracao(const efd::VersaoEfd &versao) {
    return [versao](const EscritorEfd &, const PedidoEfd &p, QWidget *dono) {
        efd::TF_ExportacaoEFD203 f(dono, versao);
        f.GerenciarExportacaoEFD(p.codigoEmpresa, p.dataInicial, p.dataFinal, p.caminhoArquivo);
        return f.ArquivoGerado();
    };
}

} // namespace

std::map<std::string, FabricaEscritorEfd> &EscritoresEfd() {
    static std::map<std::string, FabricaEscritorEfd> escritores = [] {
        std::map<std::string, FabricaEscritorEfd> m;
        for (const efd::VersaoEfd &v : efd::VersoesEfd())
            m[v.codigo] = efd::PrimeiraGeracao(v) ? escritorPrimeiraGeracao(v) : escritor316(v);
        return m;
    }();
    return escritores;
}

} // namespace apuracao
