#include "declarations/dief_registros.h"

#include "platform/db/ascii.h"
#include "platform/db/query.h"

#include <map>
#include <stdexcept>

namespace declaracoes::dief {

namespace {

using F = Forma;

Campo fixo(const char *texto) {
    return {texto, static_cast<int>(std::char_traits<char>::length(texto)), F::Fixo, texto};
}
Campo texto(const char *nome, int largura) {
    return {nome, largura, F::Texto};
}
Campo valor(const char *nome) {
    return {nome, 14, F::Valor, {}, 2, Negativo::MenosEntreZeros};
}
Campo zero(const char *nome) {
    return {nome, 14, F::Fixo, "00000000000000"};
}

std::string digitos(const std::string &s) {
    std::string d;
    for (char c : s)
        if (db::ascii::isDigit(c))
            d += c;
    return d;
}

// Cut or padded on the right (esquerda false) or on the left.
std::string ajusta(const std::string &s, size_t largura, char enchimento, bool esquerda = false) {
    if (s.size() >= largura)
        return s.substr(0, largura);
    const std::string pad(largura - s.size(), enchimento);
    return esquerda ? pad + s : s + pad;
}

const std::map<std::string, Registro> &Tabelas() {
    static const std::map<std::string, Registro> tabelas = {
        {"10",
         {"10",
          {fixo("88"),
           fixo("10"),
           fixo("1"),
           {"DATA_INICIAL", 6, F::MMAAAA},
           texto("TIPO_DECLARACAO_DIEF", 2),
           fixo("0"),
           texto("INSCRICAO_ESTADUAL", 9),
           texto("CNPJ", 14),
           texto("RAZAO_SOCIAL", 130),
           texto("NOME_FANTASIA", 130),
           texto("TIPO_LOGRADOURO", 5),
           texto("NOME_LOGRADOURO", 60),
           texto("NUMERO_IMOVEL", 8),
           {"COMPLEMENTO", 30, F::Fixo, std::string(30, ' ')},
           texto("BAIRRO", 30),
           {"COD_MUNICIPIO", 6, F::Digitos, "      "},
           texto("UF", 2),
           texto("CEP", 8),
           texto("DDD_FONE", 5),
           texto("FONE", 10),
           texto("E_MAIL", 60),
           texto("TIPO_TRIBUTACAO_IMPOSTO_DIEF", 1),
           texto("FORMA_TRIBUTACAO_IMPOSTO_DIEF", 1),
           texto("TIPO_CONTRIBUINTE_DIEF", 1),
           texto("ANEXO_III", 1),
           fixo("1"),
           texto("CRC_CONTADOR_DIEF", 7),
           texto("UF_CONTADOR_DIEF", 2),
           texto("NOME_CONTADOR_DIEF", 60),
           texto("DDD_FONE_CONTADOR", 5),
           texto("FONE_CONTADOR", 10),
           texto("EMAIL_CONTADOR_DIEF", 60),
           texto("CPF_CNPJ_CONTADOR", 14),
           texto("TROCA_MUNICIPIO_DIEF", 1),
           fixo("1"),
           fixo("1")}}},
        {"11",
         {"11",
          {fixo("88"),
           fixo("11"),
           {"CFOP", 4, F::Digitos},
           valor("VALOR_CONTABIL"),
           valor("BASE_CALCULO_ICMS"),
           valor("VALOR_ICMS"),
           valor("VALOR_ICMS_ISENTAS"),
           valor("VALOR_ICMS_OUTRAS")}}},
        {"18",
         {"18",
          {fixo("88"), fixo("18"), valor("VALOR_IMPOSTO_ICMS_DEBITO"), valor("OUTROS_DEBITOS_ICMS"),
           zero("V_SALDO_CREDOR"), zero("V_SALDO_CREDOR_TRANSF"), valor("OUTROS_DEBITOS_ICMS"),
           valor("ESTORNOS_CREDITO_ICMS"), zero("V_TRANS_CRED"), valor("ESTORNOS_CREDITO_ICMS"),
           zero("V_CAMPO_INAB"), valor("TOTAL_DEBITO_IMPOSTO_ICMS")}}},
        {"19",
         {"19",
          {fixo("88"), fixo("19"), valor("VALOR_IMPOSTO_ICMS_CREDITO"),
           valor("ESTORNOS_DEBITO_ICMS"), valor("OUTROS_CREDITO_ICMS_ANEXOIII"),
           zero("V_CRED_PRESUMIDO_TOTAL"), zero("V_INCENTIVO_FISCAL"),
           zero("V_OUTROS_CRED_PRESUMIDOS"), zero("V_CRED_ATIVO_IMOB"), zero("V_CRED_CHEQUE_MORAD"),
           zero("V_CRED_TRANSF_CHEQUE"), zero("V_CRED_HOMOLOG"), zero("V_CRED_RECOLHIMENTO"),
           zero("V_CAMPO_INABILITADO"), zero("V_SALDO_CREDOR_RECEB"),
           zero("V_SALDO_CREDOR_RECEB_TRANSF"), valor("OUTROS_CREDITO_ICMS_ANEXOIII"),
           valor("SALDO_CREDOR_ICMS"), valor("TOTAL_CREDITO_IMPOSTO_ICMS")}}},
        {"20",
         {"20",
          {fixo("88"), fixo("20"), valor("SALDO_DEVEDOR_ICMS"), valor("DEDUCAO_ICMS"),
           zero("V_INCENT_FISCAL"), zero("V_OUTROS_DEDUCOES"), zero("V_PREENCHER_ZERO"),
           valor("V_SUBTOTAL"), zero("V_LEI6489_2002"), valor("IMPOSTO_RECOLHER_ICMS"),
           valor("SALDOCR_TRANS_SEGUINTE_ICMS")}}},
        {"21",
         {"21",
          {fixo("88"),
           fixo("21"),
           {"DATA_INICIAL", 6, F::MMAAAA},
           {"CODIGO", 4, F::Digitos},
           valor("VALOR"),
           valor("RESSARCIMENTO"),
           valor("VALOR_TOTAL")}}},
        {"23",
         {"23",
          {fixo("88"),
           fixo("23"),
           texto("NATUREZA", 1),
           texto("TIPO_OPERACAO", 1),
           texto("OPERACAO_ST_DIEF", 1),
           texto("CPF_CNPJ", 14),
           texto("UF", 2),
           valor("VALOR_CONTABIL"),
           valor("VALOR_ICMS_ST"),
           {"COD_MUNICIPIO", 6, F::Digitos}}}},
    };
    return tabelas;
}

db::Value textoOuNulo(const std::string &s) {
    return s.empty() ? db::Value() : db::Value(s);
}

} // namespace

const Registro &RegistroDief(const std::string &subtipo) {
    return Tabelas().at(subtipo);
}

std::string Valor(const db::Value &v) {
    static const Registro r{"88", {valor("VALOR")}};
    return Formata(r, r.campos.front(), v);
}

Fone DigitosFone(const std::string &fone) {
    const std::string d = digitos(fone);
    return {d.substr(0, std::min<size_t>(2, d.size())), d.size() > 2 ? d.substr(2) : ""};
}

std::string LinhaRegistro10(db::Query &q, bool anexoIII) {
    const auto campo = [&](const char *nome) { return q.fieldByName(nome).asString(); };
    const Fone empresa = DigitosFone(campo("FONE"));
    const Fone contador = DigitosFone(campo("TELEFONE_CONTADOR_DIEF"));
    std::string cpf = digitos(campo("CPF_CONTADOR_DIEF"));
    if (!cpf.empty() && cpf.size() < 14)
        cpf = "   " + cpf;
    const std::string ie = digitos(campo("INSCRICAO_ESTADUAL"));
    const std::string cnpj = digitos(campo("CGC"));
    Valores proprios = {
        {"INSCRICAO_ESTADUAL", textoOuNulo(ie.empty() ? "" : ajusta(ie, 9, '0'))},
        {"CNPJ", textoOuNulo(cnpj.empty() ? "" : ajusta(cnpj, 14, '0'))},
        {"DDD_FONE", textoOuNulo(empresa.ddd.empty() ? "" : ajusta(empresa.ddd, 5, ' ', true))},
        {"FONE", textoOuNulo(empresa.numero.empty() ? "" : ajusta(empresa.numero, 10, ' ', true))},
        {"DDD_FONE_CONTADOR", textoOuNulo(contador.ddd)},
        {"FONE_CONTADOR", textoOuNulo(contador.numero)},
        {"CPF_CNPJ_CONTADOR", textoOuNulo(cpf)},
        {"ANEXO_III", db::Value(std::string(anexoIII ? "0" : "1"))},
    };
    return MontaLinha(RegistroDief("10"), q, proprios);
}

std::string Linha(const std::string &subtipo, db::Query &q) {
    if (subtipo != "23")
        return MontaLinha(RegistroDief(subtipo), q);
    // A person's CPF is written after three blanks; a CNPJ fills the field.
    std::string doc = digitos(q.fieldByName("CPF_CNPJ").asString());
    if (q.fieldByName("TIPO_ENTIDADE").asString() == "F" && !doc.empty())
        doc = "   " + doc;
    return MontaLinha(RegistroDief("23"), q, {{"CPF_CNPJ", textoOuNulo(doc)}});
}

std::string LinhaValores(const std::string &codigo, const std::vector<db::Value> &valores) {
    std::string linha = codigo;
    for (const db::Value &v : valores)
        linha += Valor(v);
    return linha;
}

} // namespace declaracoes::dief
