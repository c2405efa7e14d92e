#include "framework/campos_json.h"

namespace framework {

std::unique_ptr<ListaCamposJSON> CamposTitulo;
std::unique_ptr<ListaCamposJSON> CamposTipoImpressao;
std::unique_ptr<ListaCamposJSON> CamposCedente;
std::unique_ptr<ListaCamposJSON> CamposConta;
std::unique_ptr<ListaCamposJSON> CamposConvenio;

namespace {

struct Campo {
    const char *coluna; // "" when the API field has no source column
    const char *api;
    TJSONTipoCampo tipo;
};

const Campo kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

const Campo kTipoImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// The API-only lists: no source column, keyed by the API field.
const Campo kCedente[] = {
    {"", "CedenteRazaoSocial", tpString},
    {"", "CedenteNomeFantasia", tpString},
    {"", "CedenteCPFCNPJ", tpString},
    {"", "CedenteEnderecoLogradouro", tpString},
    {"", "CedenteEnderecoNumero", tpString},
    {"", "CedenteEnderecoComplemento", tpString},
    {"", "CedenteEnderecoBairro", tpString},
    {"", "CedenteEnderecoCEP", tpString},
    {"", "CedenteEnderecoCidadeIBGE", tpString},
    {"", "CedenteTelefone", tpString},
    {"", "CedenteEmail", tpString},
};

const Campo kConta[] = {
    {"", "ContaCodigoBanco", tpString},        {"", "ContaAgencia", tpString},
    {"", "ContaAgenciaDV", tpString},          {"", "ContaNumero", tpString},
    {"", "ContaNumeroDV", tpString},           {"", "ContaTipo", tpString},
    {"", "ContaCodigoBeneficiario", tpString}, {"", "ContaCodigoEmpresa", tpString},
    {"", "ContaValidacaoAtiva", tpBoolean},    {"", "ContaImpressaoAtualizada", tpBoolean},
};

const Campo kConvenio[] = {
    {"", "ConvenioNumero", tpString},
    {"", "ConvenioDescricao", tpString},
    {"", "ConvenioCarteira", tpString},
    {"", "ConvenioEspecie", tpString},
    {"", "ConvenioPadraoCNAB", tpString},
    {"", "ConvenioReiniciarDiariamente", tpBoolean},
    {"", "ConvenioNumeroRemessa", tpString},
    {"", "ConvenioUtilizaVan", tpBoolean},
    {"", "Conta", tpInteger},
    {"", "ConvenioDensidaDeRemessa", tpInteger},
    {"", "ConvenioApiId", tpString},
    {"", "ConvenioApiKey", tpString},
    {"", "ConvenioApiSecret", tpString},
    {"", "ConvenioEstacao", tpString},
    {"", "ConvenioNossoNumeroBanco", tpBoolean},
};

enum class Chave { Coluna, Api };

template <size_t N> std::unique_ptr<ListaCamposJSON> monta(const Campo (&campos)[N], Chave chave) {
    auto lista = std::make_unique<ListaCamposJSON>();
    for (const Campo &c : campos)
        lista->Add(chave == Chave::Coluna ? c.coluna : c.api,
                   std::make_unique<TDeDadosParaJSON>(c.coluna, c.api, c.tipo));
    return lista;
}

} // namespace

int ListaCamposJSON::IndexOf(std::string_view chave) const {
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].first == chave)
            return static_cast<int>(i);
    return -1;
}

TDeDadosParaJSON *ListaCamposJSON::Busca(std::string_view chave) const {
    const int i = IndexOf(chave);
    return i < 0 ? nullptr : itens_[static_cast<size_t>(i)].second.get();
}

void LiberaLista(std::unique_ptr<ListaCamposJSON> &lista) {
    lista.reset();
}

void CriaCamposJSON() {
    CamposTitulo = monta(kTitulo, Chave::Coluna);
    CamposTipoImpressao = monta(kTipoImpressao, Chave::Coluna);
    CamposCedente = monta(kCedente, Chave::Api);
    CamposConta = monta(kConta, Chave::Api);
    CamposConvenio = monta(kConvenio, Chave::Api);
}

void LiberaCamposJSON() {
    LiberaLista(CamposTitulo);
    LiberaLista(CamposTipoImpressao);
    LiberaLista(CamposCedente);
    LiberaLista(CamposConta);
    LiberaLista(CamposConvenio);
}

} // namespace framework
