#include "declarations/gia_pre_formatada.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/campos.h"
#include "declarations/gia_sql.h"

#include "platform/db/numtext.h"
#include "platform/db/query.h"
#include "ui/dialogs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace declaracoes {

namespace {

using F = Forma;

std::string zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

const Registro kRegistro01{"01",
                           {{"CR_REGISTRO_MESTRE", 2, F::Fixo, "01"},
                            {"TIPODOCTO", 2, F::Fixo, "01"},
                            {"DATAGERACAO", 8, F::AAAAMMDD},
                            {"HORAGERACAO", 6, F::Digitos},
                            {"VERSAOFRONTEND", 4, F::Digitos},
                            {"VERSAOPREF", 4, F::Digitos},
                            {"Q05", 4, F::Fixo, "0001"}}};

const Registro kRegistro05{"05",
                           {{"CR_CABECALHO", 2, F::Fixo, "05"},
                            {"IE", 12, F::Digitos},
                            {"CGC", 14, F::Digitos},
                            {"CNAE", 7, F::Fixo, "0000000"},
                            {"REGTRIB", 2, F::Fixo, "01"},
                            {"REFGIA", 6, F::AAAAMM},
                            {"REFINICIAL", 6, F::Fixo, "000000"},
                            {"TIPO", 2, F::Fixo, "01"},
                            {"MOVIMENTO", 1, F::Fixo, "1"},
                            {"TRANSMITIDA", 1, F::Fixo, "0"},
                            {"SALDOCREDPERIODOANT", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"SALDOCREDPERIODOANTST", 15, F::Fixo, zeros(15)},
                            {"ORIGEMSOFTWARE", 14, F::Digitos},
                            {"ORIGEMPREDIG", 1, F::Fixo, "0"},
                            {"ICMSFIXPER", 15, F::Fixo, zeros(15)},
                            {"CHAVEINTERNA", 32, F::Fixo, zeros(32)},
                            {"Q07", 4, F::Fixo, "0000"},
                            {"Q10", 4, F::Digitos},
                            {"Q20", 4, F::Digitos},
                            {"Q30", 4, F::Digitos},
                            {"Q31", 4, F::Digitos}}};

const Registro kRegistro10{"10",
                           {{"CR_CFOP", 2, F::Fixo, "10"},
                            {"CODIGO_NATUREZA_OPERACAO", 6, F::Digitos},
                            {"VALOR_CONTABIL", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"BASE_CALCULO", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"IMPOSTO", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"ISENTA", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"OUTRAS", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"IMPOSTO_RETIDO_ST", 15, F::Fixo, zeros(15)},
                            {"IMP_RET_SUBSTITUTO_ST", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"IMP_RET_SUBSTITUIDO", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"OUTROS_IMPOSTOS", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"Q14", 4, F::Digitos}}};

const Registro kRegistro14{"14",
                           {{"CR_DETALHES_INTERESTADUAIS", 2, F::Fixo, "14"},
                            {"UF", 2, F::Digitos},
                            {"VALOR_CONTABIL_1", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"BASE_CALCULO_1", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"VALOR_CONTABIL_2", 15, F::Fixo, zeros(15)},
                            {"BASE_CALCULO_2", 15, F::Fixo, zeros(15)},
                            {"IMPOSTOS", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"OUTRAS", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"ICMS_COBRADO_ST", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"PETROLEO_ENERGIA", 15, F::Fixo, zeros(15)},
                            {"OUTROS_PRODUTOS", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"BENEF", 1, F::Digitos},
                            {"Q18", 4, F::Digitos}}};

Registro registro18(int larguraNota) {
    return {"18",
            {{"CR_ZFM_ALC", 2, F::Fixo, "18"},
             {"NF", larguraNota, F::Digitos},
             {"DATA", 8, F::AAAAMMDD},
             {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado},
             {"CNPJ_DEST", 14, F::Digitos},
             {"MUNICIPIO_DEST", 5, F::Digitos}}};
}
const Registro kRegistro18 = registro18(9);
const Registro kRegistro18Nota6 = registro18(6);

const Registro kRegistro20{"20",
                           {{"CR_OCORRENCIAS", 2, F::Fixo, "20"},
                            {"CODIGO_SUBITEM", 5, F::Digitos},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado},
                            {"PROPRIA_OU_ST", 1, F::Digitos},
                            {"FLEGAL", 100, F::Texto},
                            {"OCORRENCIA", 300, F::Texto},
                            {"Q25", 4, F::Digitos},
                            {"Q26", 4, F::Digitos},
                            {"Q27", 4, F::Digitos},
                            {"Q28", 4, F::Digitos}}};

// The refund documents: the registration zero-padded to 12, the note number to 9.
const Registro kRegistro25{"25",
                           {{"TIPO_TABELA", 2, F::Digitos},
                            {"IE", 12, F::Digitos},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado}}};

const Registro kRegistro26{"26",
                           {{"TIPO_TABELA", 2, F::Digitos},
                            {"IE", 12, F::Digitos},
                            {"NOTA_FISCAL", 9, F::Digitos},
                            {"DATA_INICIAL", 6, F::AAAAMM},
                            {"DATA_FINAL", 6, F::AAAAMM},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado}}};

const Registro kRegistro27{"27",
                           {{"TIPO_TABELA", 2, F::Digitos},
                            {"IE", 12, F::Digitos},
                            {"NOTA_FISCAL", 9, F::Digitos},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado}}};

const Registro kRegistro28{"28",
                           {{"TIPO_TABELA", 2, F::Digitos},
                            {"CODIGO_AUTORIZACAO", 12, F::Digitos},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado}}};

const Registro &registroRessarcimento(const std::string &tabela) {
    if (tabela == "25")
        return kRegistro25;
    if (tabela == "26")
        return kRegistro26;
    if (tabela == "27")
        return kRegistro27;
    return kRegistro28;
}

const Registro kRegistro30{"30",
                           {{"CR_DIPAM_B", 2, F::Fixo, "30"},
                            {"COD_DIP", 2, F::Digitos},
                            {"MUNICIPIO", 5, F::Digitos},
                            {"VALOR", 15, F::Valor, "", 2, Negativo::Recusado}}};

const Registro kRegistro31{
    "31", {{"CR", 2, F::Fixo, "31"}, {"RE", 15, F::Digitos, "", 2, Negativo::MenosPrimeiro, true}}};

// The sub-items whose occurrence brings refund lines, and the one record each brings.
constexpr std::pair<const char *, const char *> kSubitensRessarcimento[] = {
    {"00218", "Q25"}, {"00219", "Q25"}, {"00704", "Q25"}, {"00705", "Q25"}, {"00706", "Q25"},
    {"00707", "Q25"}, {"00729", "Q25"}, {"00730", "Q25"}, {"00210", "Q26"}, {"00211", "Q26"},
    {"00701", "Q27"}, {"00702", "Q27"}, {"00220", "Q28"}, {"00221", "Q28"}, {"00740", "Q28"},
    {"00741", "Q28"}, {"00223", "Q28"}, {"00744", "Q28"}, {"00745", "Q28"}};

// "Q25" … "Q28" for a refund sub-item; empty for the others.
std::string tabelaDoSubitem(const std::string &codigo) {
    for (const auto &[subitem, tabela] : kSubitensRessarcimento)
        if (codigo == subitem)
            return tabela;
    return {};
}

class Execucao {
public:
    Execucao(ArquivoDeclaracao &arquivo, const ParametrosGia &p)
        : arquivo_(arquivo), p_(p), sql_(p.v0210 ? kSqlGia0210 : kSqlGia) {}

    void escreve() {
        abre(Q_RegistroMestre, sql_.registroMestre);
        abre(Q_CabecalhoDocumentoFiscal, sql_.cabecalhoDocumentoFiscal);
        abre(Q_CR31, sql_.cr31);
        abre(Q_CFOP, sql_.cfop);
        abre(Q_Ocorrencias, sql_.ocorrencias);
        abre(Q_DipamB, sql_.dipamB);

        if (!Q_RegistroMestre.isEmpty())
            linha(kRegistro01, Q_RegistroMestre,
                  {{"VERSAOPREF", std::string(p_.v0210 ? "0210" : "0208")}});
        if (!Q_CabecalhoDocumentoFiscal.isEmpty())
            linha(kRegistro05, Q_CabecalhoDocumentoFiscal,
                  {{"REFGIA", p_.dataInicial},
                   {"ORIGEMSOFTWARE", Q_CabecalhoDocumentoFiscal.fieldByName("CGC").value()},
                   {"Q10", Q_CFOP.recordCount()},
                   {"Q20", Q_Ocorrencias.recordCount()},
                   {"Q30", Q_DipamB.recordCount()},
                   {"Q31", Q_CR31.recordCount()}});
        for (Q_CFOP.first(); !Q_CFOP.eof(); Q_CFOP.next())
            cfop();
        for (Q_Ocorrencias.first(); !Q_Ocorrencias.eof(); Q_Ocorrencias.next())
            ocorrencia();
        for (Q_DipamB.first(); !Q_DipamB.eof(); Q_DipamB.next())
            dipamB();
        for (Q_CR31.first(); !Q_CR31.eof(); Q_CR31.next())
            linha(kRegistro31, Q_CR31);
    }

private:
    void abre(db::Query &q, const char *sql, const Valores &extras = {}) {
        q.close();
        if (q.sql().text() != sql)
            q.setSql(sql);
        DefineParametrosGia(q, p_);
        for (const auto &[nome, valor] : extras)
            DefineParametro(q, nome.c_str(), valor);
        q.open();
    }

    // A field that does not fit names the line's document (its CFOP, occurrence, ...).
    void linha(const Registro &r, db::Query &q, const Valores &proprios = {},
               const std::string &documento = {}) {
        try {
            arquivo_.escreveLinha(MontaLinha(r, q, proprios));
        } catch (const ErroCampo &e) {
            if (documento.empty())
                throw;
            throw std::runtime_error(documento + ": " + e.what());
        }
    }

    void cfop() {
        abre(Q_DetalhesInterestaduais, sql_.detalhesInterestaduais,
             {{"cfop", Q_CFOP.fieldByName("CFOP").asString()}});
        const std::string cfop = "CFOP " + Q_CFOP.fieldByName("CFOP").asString();
        linha(kRegistro10, Q_CFOP, {{"Q14", Q_DetalhesInterestaduais.recordCount()}}, cfop);
        for (; !Q_DetalhesInterestaduais.eof(); Q_DetalhesInterestaduais.next()) {
            db::Query &d = Q_DetalhesInterestaduais;
            if (d.fieldByName("BENEF").asString() != "BENEF") {
                linha(kRegistro14, d, {{"BENEF", d.fieldByName("BENEF").value()}, {"Q18", 0}},
                      cfop + ", UF " + d.fieldByName("UF").asString());
                continue;
            }
            abre(Q_CR18, sql_.cr18,
                 {{"CFOP", Q_CFOP.fieldByName("CFOP").asString()},
                  {"UF", d.fieldByName("UF").value()}});
            const int q18 = Q_CR18.recordCount();
            linha(kRegistro14, d, {{"BENEF", q18 ? 1 : 0}, {"Q18", q18}},
                  cfop + ", UF " + d.fieldByName("UF").asString());
            for (; !Q_CR18.eof(); Q_CR18.next())
                linha(p_.v0210 ? kRegistro18 : kRegistro18Nota6, Q_CR18);
        }
    }

    // A refund sub-item's 20 line counts its lines of its one record and declares their sum.
    void ocorrencia() {
        const std::string subitem = Q_Ocorrencias.fieldByName("CODIGO_SUBITEM").asString();
        const std::string tabela = tabelaDoSubitem(subitem);
        Valores proprios{{"Q25", 0}, {"Q26", 0}, {"Q27", 0}, {"Q28", 0}};
        if (!tabela.empty()) {
            if (p_.v0210)
                abre(Q_Ressarcimento, sql_.ressarcimento,
                     {{"P_TIPO_TABELA", tabela},
                      {"P_CODIGO_SUBITEM", subitem},
                      {"P_PROPRIA_OU_ST", Q_Ocorrencias.fieldByName("PROPRIA_OU_ST").value()}});
            else
                abre(Q_Ressarcimento, sql_.ressarcimento,
                     {{"P_TIPO_TABELA", tabela},
                      {"id_apuracao_icms_item",
                       Q_Ocorrencias.fieldByName("ID_APURACAO_ICMS_ITEM").value()}});
            long long centavos = 0;
            int linhas = 0;
            for (; !Q_Ressarcimento.eof(); Q_Ressarcimento.next(), ++linhas)
                centavos += std::llround(
                    db::numbers::roundDecimal(Q_Ressarcimento.fieldByName("VALOR").asFloat(), 2) *
                    100);
            proprios[tabela] = linhas;
            if (linhas > 0)
                proprios["VALOR"] = static_cast<double>(centavos) / 100;
        }
        linha(kRegistro20, Q_Ocorrencias, proprios, "Ocorrência " + subitem);
        if (tabela.empty())
            return;
        for (Q_Ressarcimento.first(); !Q_Ressarcimento.eof(); Q_Ressarcimento.next())
            linha(registroRessarcimento(Q_Ressarcimento.fieldByName("TIPO_TABELA").asString()),
                  Q_Ressarcimento, {{"DATA_INICIAL", p_.dataInicial}, {"DATA_FINAL", p_.dataFinal}},
                  "Ocorrência " + subitem);
    }

    void dipamB() {
        if (!Q_DipamB.fieldByName("CIDADE").isNull() &&
            Q_DipamB.fieldByName("MUNICIPIO").isNull()) {
            const std::string texto = "Código GIA não cadastrado para a cidade (" +
                                      Q_DipamB.fieldByName("CIDADE").asString() + ").";
            ui::messageBox(texto, ui::MessageKind::Information);
            throw std::runtime_error(texto);
        }
        linha(kRegistro30, Q_DipamB);
    }

    ArquivoDeclaracao &arquivo_;
    const ParametrosGia &p_;
    const SqlGia &sql_;
    db::Query Q_RegistroMestre, Q_CabecalhoDocumentoFiscal, Q_CFOP, Q_DetalhesInterestaduais,
        Q_CR18, Q_Ocorrencias, Q_Ressarcimento, Q_DipamB, Q_CR31;
};

} // namespace

void DefineParametrosGia(db::Query &q, const ParametrosGia &p) {
    DefineParametro(q, "codigo_empresa", p.empresa);
    DefineParametro(q, "data_inicial", p.dataInicial);
    DefineParametro(q, "data_final", p.dataFinal);
    if (p.idApuracao)
        DefineParametro(q, "id_apuracao_icms", *p.idApuracao);
}

void EscreveGiaPreFormatada(ArquivoDeclaracao &arquivo, const ParametrosGia &p) {
    Execucao(arquivo, p).escreve();
}

const Registro &RegistroGia(const std::string &codigo) {
    static const std::pair<const char *, const Registro *> tabela[] = {
        {"01", &kRegistro01}, {"05", &kRegistro05}, {"10", &kRegistro10},
        {"14", &kRegistro14}, {"18", &kRegistro18}, {"18-6", &kRegistro18Nota6},
        {"20", &kRegistro20}, {"25", &kRegistro25}, {"26", &kRegistro26},
        {"27", &kRegistro27}, {"28", &kRegistro28}, {"30", &kRegistro30},
        {"31", &kRegistro31}};
    for (const auto &[c, r] : tabela)
        if (codigo == c)
            return *r;
    throw std::logic_error("Registro GIA desconhecido: " + codigo);
}

} // namespace declaracoes
