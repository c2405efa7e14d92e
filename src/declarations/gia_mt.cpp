#include "declarations/gia_mt.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/campos.h"

#include "platform/db/datetime.h"
#include "platform/db/numtext.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace declaracoes {

namespace {

enum class Xml {
    Abre,    // the start tag alone
    Fecha,   // the end tag alone
    Texto,   // the column's text
    Inteiro, // the column as a whole number
    Data,    // DD/MM/YYYY
    Decimal, // two decimals, a period, no grouping
    Fixo,    // the literal given
};

struct Elemento {
    int recuo;
    const char *nome;
    Xml forma;
    const char *coluna = ""; // Fixo: the literal
};

using Bloco = std::initializer_list<Elemento>;

const Bloco kGeral = {
    {0, "GIA", Xml::Abre},
    {1, "GERAL", Xml::Abre},
    {2, "IDENTIFICACAO", Xml::Abre},
    {3, "ie", Xml::Inteiro, "CAMPO_03"},
    {3, "perIni", Xml::Data, "CAMPO_04"},
    {3, "perFin", Xml::Data, "CAMPO_05"},
    {3, "tipo", Xml::Texto, "CAMPO_06"},
    {3, "motivo", Xml::Texto, "CAMPO_07"},
    {2, "IDENTIFICACAO", Xml::Fecha},
    {2, "CONTRIBUINTE", Xml::Abre},
    {3, "tipoCont", Xml::Texto, "CAMPO_10"},
    {3, "razaosocial", Xml::Texto, "CAMPO_11"},
    {3, "fone", Xml::Texto, "CAMPO_12"},
    {3, "escrtcontabil", Xml::Texto, "CAMPO_13"},
    {3, "datajucemat", Xml::Data, "CAMPO_14"},
    {3, "datasefaz", Xml::Data, "CAMPO_15"},
    {2, "CONTRIBUINTE", Xml::Fecha},
    {2, "OUTRASINFORMACOES", Xml::Abre},
    {3, "periodicidade", Xml::Texto, "CAMPO_18"},
    {3, "municipioOrigem", Xml::Inteiro, "CAMPO_31"},
    {3, "cnaeFiscal", Xml::Texto, "CAMPO_19"},
    {3, "caixaInicio", Xml::Decimal, "CAMPO_20"},
    {3, "caixaFinal", Xml::Decimal, "CAMPO_21"},
    {3, "funcionariosInicio", Xml::Texto, "CAMPO_22"},
    {3, "funcionariosFinal", Xml::Texto, "CAMPO_23"},
    {3, "tipoContabilista", Xml::Texto, "CAMPO_24"},
    {3, "crcContabilista", Xml::Texto, "CAMPO_25"},
    {3, "dataGeracaoArquivo", Xml::Data, "CAMPO_26"},
    {3, "movimentacaoPeriodo", Xml::Texto, "CAMPO_27"},
    {3, "movimentacaoExercicio", Xml::Texto, "CAMPO_28"},
    {3, "versaoprog", Xml::Texto, "CAMPO_29"},
    {2, "OUTRASINFORMACOES", Xml::Fecha},
    {1, "GERAL", Xml::Fecha},
};

// The fifteen stock values of INICIAL (columns II01 to II14) or FINAL (IF01 to IF14).
#define MT_VALORES_ESTOQUE(p)                                                                      \
    {3, "valrMateriaPrimaTributada", Xml::Decimal, p "01"},                                        \
        {3, "valrMateriaPrimaIsenta", Xml::Decimal, p "02"},                                       \
        {3, "valrMateriaPrimaOutras", Xml::Decimal, p "03"},                                       \
        {3, "valrMercadoriaTributada", Xml::Decimal, p "04"},                                      \
        {3, "valrMercadoriaIsenta", Xml::Decimal, p "05"},                                         \
        {3, "valrMercadoriaOutras", Xml::Decimal, p "06"},                                         \
        {3, "valrProdutosAcabadosTributada", Xml::Decimal, p "07"},                                \
        {3, "valrProdutosAcabadosIsenta", Xml::Decimal, p "08"},                                   \
        {3, "valrProdutosAcabadosOutras", Xml::Decimal, p "09"},                                   \
        {3, "valrProdutosElaboracaoTributada", Xml::Decimal, p "10"},                              \
        {3, "valrProdutosElaboracaoIsenta", Xml::Decimal, p "11"},                                 \
        {3, "valrProdutosElaboracaoOutras", Xml::Decimal, p "12"},                                 \
        {3, "valrMaterialConsumoOutras", Xml::Decimal, p "13"},                                    \
        {3, "valrBensAtivoOutras", Xml::Decimal, p "14"}, {                                        \
        3, "valrEstoqueTerceirosOutras", Xml::Fixo, "0"                                            \
    }

const Bloco kEstoque = {
    {1, "ESTOQUE", Xml::Abre},  {2, "INICIAL", Xml::Abre},  MT_VALORES_ESTOQUE("II"),
    {2, "INICIAL", Xml::Fecha}, {2, "FINAL", Xml::Abre},    MT_VALORES_ESTOQUE("IF"),
    {2, "FINAL", Xml::Fecha},   {1, "ESTOQUE", Xml::Fecha},
};
#undef MT_VALORES_ESTOQUE

const Bloco kApuracao = {
    {1, "APURACAO", Xml::Abre},
    {2, "mesReferencia", Xml::Texto, "CAMPO_01"},
    {2, "valrDebitoImpostoSaidas", Xml::Decimal, "CAMPO_02"},
    {2, "valrCreditoImpostoEntradas", Xml::Decimal, "CAMPO_03"},
    {2, "valrOutrosDebitos", Xml::Decimal, "CAMPO_04"},
    {2, "valrOutrosCreditos", Xml::Decimal, "CAMPO_05"},
    {2, "valrEstornoCreditos", Xml::Decimal, "CAMPO_06"},
    {2, "valrEstornoDebitos", Xml::Decimal, "CAMPO_07"},
    {2, "valrSaldoCredorPeriodoAnterior", Xml::Decimal, "CAMPO_08"},
    {2, "valrSaldoCredorFimPeriodo", Xml::Decimal, "CAMPO_09"},
    {2, "valrSaldoDevedorFimPeriodo", Xml::Decimal, "CAMPO_10"},
    {1, "APURACAO", Xml::Fecha},
};

const Bloco kRecolhimento = {
    {1, "RECOLHIMENTO", Xml::Abre},
    {2, "mesReferencia", Xml::Texto, "CAMPO_01"},
    {2, "valrRecolhidoPrazoIcmsNormal", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoPrazoIcmsImportacao", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoPrazoIcmsDiferencial", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoPrazoIcmsDiferencialConsumo", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoPrazoIcmsSubstituicao", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoPrazoIcmsGarantido", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoVencidoIcmsNormal", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoVencidoIcmsImportacao", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoVencidoIcmsDiferencial", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoVencidoIcmsDiferencialConsumo", Xml::Fixo, "0.00"},
    {2, "valrRecolhidoVencidoIcmsSubstituicao", Xml::Fixo, "0.00"},
    {2, "valrVencidoNaoRecolhidoIcmsNormal", Xml::Fixo, "0.00"},
    {2, "valrVencidoNaoRecolhidoIcmsImportacao", Xml::Fixo, "0.00"},
    {2, "valrVencidoNaoRecolhidoIcmsDiferencial", Xml::Fixo, "0.00"},
    {2, "valrVencidoNaoRecolhidoIcmsDiferencialConsumo", Xml::Fixo, "0.00"},
    {2, "valrVencidoNaoRecolhidoIcmssubstituicao", Xml::Fixo, "0.00"},
    {2, "valrBeneficiosFiscaisIcmsNormal", Xml::Fixo, "0.00"},
    {2, "valrSaldoDevedorEstimativa", Xml::Fixo, "0.00"},
    {2, "valrSaldoCredorEstimativa", Xml::Fixo, "0.00"},
    {1, "RECOLHIMENTO", Xml::Fecha},
};

const Bloco kEntradasSaidas = {
    {1, "ENTRADASSAIDAS", Xml::Abre},
    {2, "codgCfop", Xml::Texto, "CAMPO_01"},
    {2, "valrContabil", Xml::Decimal, "CAMPO_02"},
    {2, "valrBaseCalculo", Xml::Decimal, "CAMPO_03"},
    {2, "valrImposto", Xml::Decimal, "CAMPO_04"},
    {2, "valrIsentasNaoTributadas", Xml::Decimal, "CAMPO_05"},
    {2, "valrOutras", Xml::Decimal, "CAMPO_06"},
    {2, "valrIpi", Xml::Decimal, "CAMPO_07"},
    {2, "valrImpostoRetido", Xml::Fixo, "0.00"},
    {1, "ENTRADASSAIDAS", Xml::Fecha},
};

const Bloco kAnexoI = {
    {2, "ANEXOI", Xml::Abre},
    {3, "tipoAnexo", Xml::Fixo, "1"},
    {3, "codgMunicipio", Xml::Texto, "CAMPO_3"},
    {3, "codgCop", Xml::Fixo, "3"},
    {3, "valrContabil", Xml::Decimal, "CAMPO_5"},
    {2, "ANEXOI", Xml::Fecha},
};

const Bloco kAnexoIIIEntrada = {
    {2, "ENTRADAS", Xml::Abre},
    {3, "codgUfExtendida", Xml::Inteiro, "CAMPO_2"},
    {3, "valrContabil", Xml::Decimal, "CAMPO_3"},
    {3, "valrBaseCalculo", Xml::Decimal, "CAMPO_4"},
    {3, "valrOutras", Xml::Decimal, "CAMPO_5"},
    {3, "valrPetroleoEnergia", Xml::Fixo, "0.00"},
    {3, "valrOutrosProdutos", Xml::Fixo, "0.00"},
    {3, "valrDemaisValores", Xml::Decimal, "CAMPO_8"},
    {2, "ENTRADAS", Xml::Fecha},
};

const Bloco kAnexoIIISaida = {
    {2, "SAIDAS", Xml::Abre},
    {3, "codgUfExtendida", Xml::Inteiro, "CAMPO_2"},
    {3, "valrContabilNaoContribuinte", Xml::Decimal, "CAMPO_3"},
    {3, "valrContabilContribuinte", Xml::Decimal, "CAMPO_4"},
    {3, "valrBaseCalculoNaoContribuinte", Xml::Decimal, "CAMPO_5"},
    {3, "valrBaseCalculoContribuinte", Xml::Decimal, "CAMPO_6"},
    {3, "valrOutras", Xml::Decimal, "CAMPO_7"},
    {3, "valrDemaisValores", Xml::Decimal, "CAMPO_8"},
    {3, "valrIcmsCobradoPorSubstituicao", Xml::Fixo, "0.00"},
    {2, "SAIDAS", Xml::Fecha},
};

const Bloco kAnexoVI = {
    {1, "ANEXOVI", Xml::Abre},
    {2, "mesReferencia", Xml::Texto, "CAMPO_2"},
    {2, "codgEspecfOutrosCreditos", Xml::Texto, "CAMPO_3"},
    {2, "valrEspecfOutrosCreditos", Xml::Decimal, "CAMPO_4"},
    {1, "ANEXOVI", Xml::Fecha},
};

std::string decimal(const db::Value &v) {
    const double x = db::numbers::roundDecimal(v.toFloat(), 2);
    const long long centavos = std::llround(std::fabs(x) * 100);
    char b[40];
    std::snprintf(b, sizeof b, "%s%lld.%02lld", x < 0 && centavos ? "-" : "", centavos / 100,
                  centavos % 100);
    return b;
}

std::string inteiro(const db::Value &v) {
    if (v.isNumber())
        return std::to_string(std::llround(v.toFloat()));
    return v.toString();
}

std::string data(const db::Value &v) {
    const db::dates::Parts d = db::dates::decode(v.toDateTime());
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.day, d.month, d.year);
    return b;
}

std::string valor(const Elemento &e, db::Query *q) {
    if (e.forma == Xml::Fixo)
        return e.coluna;
    const db::Value v = q ? q->fieldByName(e.coluna).value() : db::Value();
    if (v.isNull())
        return {};
    switch (e.forma) {
    case Xml::Inteiro:
        return inteiro(v);
    case Xml::Data:
        return data(v);
    case Xml::Decimal:
        return decimal(v);
    default:
        return TextoXml(v.toString());
    }
}

std::string linha(const Elemento &e, db::Query *q) {
    const std::string recuo(static_cast<size_t>(e.recuo), ' ');
    if (e.forma == Xml::Abre)
        return recuo + "<" + e.nome + ">";
    if (e.forma == Xml::Fecha)
        return recuo + "</" + e.nome + ">";
    return recuo + "<" + e.nome + ">" + valor(e, q) + "</" + e.nome + ">";
}

void escreveBloco(ArquivoDeclaracao &arquivo, const Bloco &bloco, db::Query *q) {
    for (const Elemento &e : bloco)
        arquivo.escreveLinha(linha(e, q));
}

void escreveLinhas(ArquivoDeclaracao &arquivo, const Bloco &bloco, db::Query &q) {
    for (q.first(); !q.eof(); q.next())
        escreveBloco(arquivo, bloco, &q);
}

} // namespace

std::string TextoXml(const std::string &utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int n = b < 0x80             ? 1
                : (b & 0xE0) == 0xC0 ? 2
                : (b & 0xF0) == 0xE0 ? 3
                : (b & 0xF8) == 0xF0 ? 4
                                     : 0;
        if (n == 0 || i + static_cast<size_t>(n) > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        bool valido = true;
        for (int k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            valido = valido && (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valido) {
            out += '?';
            ++i;
            continue;
        }
        switch (cp) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (cp < 0x20 || cp == 0x7F)
                out += ' ';
            else if (cp >= 0x80 && (cp < 0xA0 || cp > 0xFF))
                out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
            else
                out.append(utf8, i, static_cast<size_t>(n));
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

GiaMT::GiaMT(const ParametrosGiaMT &p) : p_(p), sql_(p.v0210 ? kSqlGiaMT0210 : kSqlGiaMT) {
    abre(Q_GERAL, sql_.geral);
    abre(Q_ESTOQUE, sql_.estoque);
    abre(Q_APURACAO, sql_.apuracao);
    abre(Q_RECOLHIMENTO, sql_.recolhimento);
    abre(Q_ENTRADASSAIDAS, sql_.entradasSaidas);
    abre(Q_AnexoI, sql_.anexoI);
    abre(Q_ANEXOIII_ENTRADA, sql_.anexoIIIEntrada);
    abre(Q_ANEXOIII_SAIDA, sql_.anexoIIISaida);
    abre(Q_ANEXOVI, sql_.anexoVI);
}

void GiaMT::abre(db::Query &q, const char *sql) {
    q.close();
    q.setSql(sql);
    DefineParametrosGia(q, p_);
    const OpcoesGiaMT &o = p_.opcoes;
    const std::pair<const char *, std::string> textos[] = {
        {"tipo", o.tipo},
        {"motivo", o.motivo},
        {"periodicidade", o.periodicidade},
        {"TipoContabilista", o.tipoContabilista},
        {"CaixaInicio", o.caixaInicio},
        {"CaixaFinal", o.caixaFinal},
        {"FuncionariosInicio", o.funcionariosInicio},
        {"FuncionariosFinal", o.funcionariosFinal},
        {"MovimentacaoPeriodo", o.movimentacaoPeriodo ? "S" : "N"},
        {"MovimentacaoExercicio", o.movimentacaoExercicio ? "S" : "N"}};
    for (const auto &[nome, texto] : textos)
        if (db::Param *par = q.params().find(nome))
            par->setAsString(texto);
    q.open();
}

std::string GiaMT::Falta() {
    if (!Q_GERAL.isEmpty())
        return {};
    db::Query q;
    q.setSql(sql_.geralFalta);
    DefineParametro(q, "codigo_empresa", p_.empresa);
    q.open();
    std::string falta;
    if (q.isEmpty()) {
        falta = "a empresa " + std::to_string(p_.empresa) + " não está cadastrada";
    } else if (q.fieldByName("CEPS").asInteger() == 0) {
        falta = "o CEP da empresa (" + q.fieldByName("CEP").asString() + ") não está cadastrado";
    } else if (q.fieldByName("CIDADES").asInteger() == 0) {
        falta =
            "o CEP da empresa (" + q.fieldByName("CEP").asString() + ") não tem cidade cadastrada";
    } else {
        const db::Value matriz = q.fieldByName("MATRIZ").value();
        falta = "a empresa matriz (" + matriz.toString() +
                ") não tem configuração de exercício com o contador";
    }
    return "Não foi possível gerar a GIA de MT: " + falta + ". Nenhum arquivo foi gravado.";
}

void GiaMT::escreve(ArquivoDeclaracao &arquivo) {
    arquivo.escreveLinha("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    arquivo.escreveLinha("<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">");
    escreveBloco(arquivo, kGeral, &Q_GERAL);
    escreveLinhas(arquivo, kEstoque, Q_ESTOQUE);
    escreveLinhas(arquivo, kApuracao, Q_APURACAO);
    if (!Q_RECOLHIMENTO.isEmpty())
        escreveBloco(arquivo, kRecolhimento, &Q_RECOLHIMENTO);
    escreveLinhas(arquivo, kEntradasSaidas, Q_ENTRADASSAIDAS);
    if (Q_GERAL.fieldByName("MOVIMENTACAOEXERCICIO").asString() == "S") {
        arquivo.escreveLinha(" <ANEXO>");
        escreveLinhas(arquivo, kAnexoI, Q_AnexoI);
        arquivo.escreveLinha(" </ANEXO>");
        arquivo.escreveLinha(" <ANEXOIII>");
        escreveLinhas(arquivo, kAnexoIIIEntrada, Q_ANEXOIII_ENTRADA);
        escreveLinhas(arquivo, kAnexoIIISaida, Q_ANEXOIII_SAIDA);
        arquivo.escreveLinha(" </ANEXOIII>");
        escreveLinhas(arquivo, kAnexoVI, Q_ANEXOVI);
    }
    arquivo.escreveLinha("</GIA>");
}

} // namespace declaracoes
