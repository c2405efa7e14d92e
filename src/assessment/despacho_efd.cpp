#include "assessment/despacho_efd.h"

#include "efd/forms/exportacao.h"
#include "efd/forms/exportacao_004.h"

namespace apuracao {

namespace {

// How a code's writer starts: the first generation by its entry method, 005 and 006 with six
// arguments, 007 with the block 1010 flag and the later codes with the account as well.
PartidaEfd partida(const efd::VersaoEfd &v) {
    if (efd::PrimeiraGeracao(v))
        return PartidaEfd::MetodoDeEntrada;
    if (v.codigo <= "006")
        return PartidaEfd::SeisArgumentos;
    return v.codigo == "007" ? PartidaEfd::ComBloco1010 : PartidaEfd::ComConta;
}

} // namespace

const std::vector<EscritorEfd> &TabelaEscritoresEfd() {
    static const std::vector<EscritorEfd> tabela = [] {
        std::vector<EscritorEfd> t;
        const auto &versoes = efd::VersoesEfd();
        for (auto v = versoes.rbegin(); v != versoes.rend(); ++v)
            t.push_back({v->codigo, v->classe, partida(*v)});
        return t;
    }();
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
