#include "declarations/dime_registros.h"

#include "platform/db/numtext.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace declaracoes::dime {

namespace {

Campo fixo(const char *nome, const char *texto) {
    return {nome, static_cast<int>(std::string(texto).size()), Forma::Fixo, texto};
}

Campo valor(const char *nome) {
    return {nome, 17, Forma::Valor};
}

Campo digitos(const char *nome, int largura, bool corta = false) {
    Campo c{nome, largura, Forma::Digitos};
    c.corta = corta;
    return c;
}

Registro linha(const char *codigo, const char *quadro, std::vector<Campo> campos) {
    Registro r{codigo, {fixo("TIPO_REGISTRO", codigo), fixo("QUADRO", quadro)}};
    r.campos.insert(r.campos.end(), campos.begin(), campos.end());
    return r;
}

Registro totais(const char *codigo, std::vector<const char *> nomes) {
    Registro r = linha(codigo, codigo, {fixo("TT", "TT")});
    r.codigo = std::string(codigo) + "TT";
    for (const char *n : nomes)
        r.campos.push_back(valor(n));
    return r;
}

const std::map<std::string, Registro> &registros() {
    static const std::map<std::string, Registro> r = [] {
        std::map<std::string, Registro> m;
        const auto poe = [&](Registro reg) { m.emplace(reg.codigo, std::move(reg)); };
        poe(linha("20", "  ",
                  {digitos("CPF_CONTADOR", 11, true), {"NOME_CONTADOR", 50, Forma::Texto}}));
        std::vector<Campo> c21{digitos("INSCRICAO_ESTADUAL", 9, true),
                               {"RAZAO_SOCIAL", 50, Forma::Texto},
                               digitos("PERIODO_REFERENCIA", 6)};
        for (const char *resposta :
             {"TIPO_DECLARACAO", "REGIME_APURACAO", "PORTE_EMPRESA", "APURACAO_CONSOLIDADA",
              "APURACAO_CENTRALIZADA", "TRANSFERENCIA_CREDITO", "CREDITOS_PRESUMIDOS",
              "CREDITOS_INCENTIVOS_FISCAIS", "MOVIMENTO", "SUBSTITUTO_TRIBUTARIO",
              "ESCRITA_CONTABIL"})
            c21.push_back(digitos(resposta, 1));
        c21.push_back(digitos("QUANTIDADE_TRABALHADORES", 5));
        poe(linha("21", "00", c21));
        poe(linha("22", "01",
                  {digitos("CODIGO_NATUREZA_OPERACAO", 5), valor("VALOR_CONTABIL"),
                   valor("BASE_CALCULO"), valor("IMPOSTO_CREDITADO"), valor("ISENTAS"),
                   valor("OUTRAS")}));
        poe(linha("23", "02",
                  {digitos("CFOP", 5), valor("VALOR_CONTABIL"), valor("BASE_CALCULO"),
                   valor("IMPOSTO_DEBITADO"), valor("ISENTAS"), valor("OUTRAS")}));
        poe(linha("49", "49",
                  {{"SIGLA_ESTADO", 2, Forma::Texto},
                   valor("VALOR_CONTABIL"),
                   valor("VALOR_BASE_CALCULO"),
                   valor("VALOR_OUTRAS"),
                   valor("VALOR_SUBST_TRIB_PETR_ENERGIA"),
                   valor("VALOR_SUBST_OUTROS_PROD")}));
        poe(totais("49", {"TOTAL_VALOR_CONTABIL", "TOTAL_VALOR_BASE_CALCULO", "TOTAL_VALOR_OUTRAS",
                          "TOTAL_VALOR_ST_PETR_ENERGIA", "TOTAL_VALOR_SUBST_OUTROS_PROD"}));
        poe(linha("50", "50",
                  {{"SIGLA_ESTADO", 2, Forma::Texto},
                   valor("VALOR_CONTABIL_NAO_CONTR"),
                   valor("VALOR_CONTABIL_CONTR"),
                   valor("BASE_CALCULO_NAO_CONTR"),
                   valor("BASE_CALCULO_CONTR"),
                   valor("OUTRAS"),
                   valor("ICMSST")}));
        poe(totais("50", {"TOTAL_VALOR_CONT_NAO_CONTR", "TOTAL_VALOR_CONTABIL_CONTR",
                          "TOTAL_BASE_CALCULO_NAO_CONTR", "TOTAL_BASE_CALCULO_CONTR",
                          "TOTAL_OUTRAS", "TOTAL_ICMSST"}));
        return m;
    }();
    return r;
}

const std::map<std::string, RegistroItens> &itens() {
    static const std::map<std::string, RegistroItens> r = {
        {"24",
         {"24",
          "03",
          {{{"VALOR_CONTABIL", "010"},
            {"BASE_CALCULO", "020"},
            {"IMPOSTO_CREDITADO", "030"},
            {"ISENTAS", "040"},
            {"OUTRAS", "050"}},
           {{"VALOR_CONTABIL", "060"},
            {"BASE_CALCULO", "070"},
            {"IMPOSTO_CREDITADO", "080"},
            {"ISENTAS", "090"},
            {"OUTRAS", "100"}}}}},
        {"25",
         {"25",
          "04",
          {{{"DEBITOS_SAIDAS", "010"},
            {"DEBITO_DIFERENCIAL_ATIVO", "020"},
            {"DEBITO_DIFERENCIAL_MATERIAL", "030"},
            {"DEBITO_MAQUINAS", "040"},
            {"ESTORNO_CREDITO", "050"},
            {"OUTROS_ESTORNOS", "060"},
            {"VALOR_OUTROS_DEBITOS", "070"},
            {"SUBTOTAL_DEBITOS", "990"}}}}},
        {"26",
         {"26",
          "05",
          {{{"SALDO_CREDOR_PERIODO_ANTERIOR", "010"},
            {"VALOR_ENTRADA", "020"},
            {"CREDITO_ATIVO_PERMANENTE", "030"},
            {"CREDITO_DIFERENCIAL_MATERIAL", "040"},
            {"CREDITO_ICMS_RETIDO_ST", "050"},
            {"ESTORNO_DEBITO_TRANSF", "060"},
            {"OUTROS_ESTORNOS", "070"},
            {"CREDITOS_PRESUMIDOS", "080"},
            {"CREDITOS_INCENTIVOS_FISCAL", "090"},
            {"CREDITO_RELATIVO_OP_IMPORTACAO", "100"},
            {"CREDITO_AQUISICAO_ATACADISTA", "110"},
            {"CREDITO_RESPONSABILIDADE_TRIB", "120"},
            {"OUTROS_PAGAMENTOS", "130"},
            {"TOTAL_CREDITOS_REGIME_ESPECIAL", "140"},
            {"RESTITUICAO_ICMS", "150"},
            {"OUTROS_CREDITOS", "160"},
            {"SUBTOTAL_CREDITOS", "990"}}}}},
        {"30",
         {"30",
          "09",
          {{{"SUBTOTAL_DEBITOS", "010"},
            {"TOTAL_DEBITOS", "040"},
            {"CREDITO_DCIP", "075"},
            {"SUBTOTAL_CREDITOS", "050"},
            {"TOTAL_CREDITOS", "080"},
            {"SALDO_DEVEDOR", "120"},
            {"IMPOSTO_RECOLHER", "999"},
            {"SALDO_CREDOR", "140"},
            {"SALDO_CREDOR_OUTROS_CREDITOS", "190"},
            {"SALDO_CREDOR_TRANSPORTAR", "998"}}}}},
        {"32",
         {"32",
          "11",
          {{{"VALOR_PRODUTOS", "010"},
            {"VALOR_IPI", "020"},
            {"DESPESAS_ACESSORIAS", "030"},
            {"BASE_CALCULO", "040"},
            {"VALOR_ICMS", "050"},
            {"BASE_SUBSTITUICAO", "060"},
            {"IMPOST_RETIDO_ST", "070"},
            {"TOTAL_DEBITOS", "080"},
            {"SALDO_C_PERIODO_ANT_ST", "090"},
            {"DEV_MERC_DESFAZIMENTO_VENDA", "100"},
            {"RESSARCIMENTO_ICMS_ST", "110"},
            {"VALOR_OUTROS_CREDITOS", "120"},
            {"TOTAL_CREDITOS", "130"},
            {"IMPOST_1_DECENDIO", "140"},
            {"IMPOST_2_DECENDIO", "150"},
            {"ANT_COMBUSTIVEIS_LIQUIDOS_GAS", "155"},
            {"TOT_AJUSTES_APURACAO_DECENDIAL", "160"},
            {"IMPOSTO_RECOLHER_ST", "999"},
            {"SALDO_CREDOR_TRANSPORTAR_ST", "998"}}}}},
        {"51",
         {"51",
          "51",
          {{{"ITEM_010", "010"},
            {"ITEM_020", "020"},
            {"ITEM_030", "030"},
            {"ITEM_040", "040"},
            {"ITEM_050", "050"},
            {"ITEM_980", "980"},
            {"ITEM_060", "060"},
            {"ITEM_070", "070"},
            {"ITEM_080", "080"},
            {"ITEM_090", "090"},
            {"ITEM_990", "990"}}}}},
    };
    return r;
}

long long inteiro(double v, int decimais) {
    return std::llround(db::numbers::roundDecimal(v, decimais) * std::pow(10.0, decimais));
}

} // namespace

const Registro &RegistroLinha(const std::string &codigo) {
    return registros().at(codigo);
}

const std::vector<Item> &RegistroItens::itens(int linha) const {
    return linhas.at(std::min(static_cast<size_t>(linha), linhas.size() - 1));
}

const RegistroItens &RegistroItem(const std::string &codigo) {
    return itens().at(codigo);
}

std::optional<std::string> LinhaItem(const RegistroItens &r, const Item &item, const db::Value &v) {
    const Registro registro{r.tipo, {valor(item.coluna)}};
    const std::string montante = Formata(registro, registro.campos.front(), v);
    if (montante.front() == '-' || montante.find_first_not_of('0') == std::string::npos)
        return std::nullopt;
    return std::string(r.tipo) + r.quadro + item.codigo + montante;
}

std::optional<std::string> Padrao(double v, int digitos, int decimais) {
    if (v < 0)
        return std::nullopt;
    const std::string s = std::to_string(inteiro(v, decimais));
    if (static_cast<int>(s.size()) > digitos)
        return std::nullopt;
    return std::string(static_cast<size_t>(digitos) - s.size(), '0') + s;
}

std::string PadraoLivre(double v) {
    const long long n = inteiro(v, 0);
    return n == 0 ? std::string() : std::to_string(n);
}

} // namespace declaracoes::dime
