// What the DIEF of Pará reads beyond the assessment's tables: the Anexo III and its revenue
// catalogue, the expense and stock lists with their account mappings, the account balances, the
// natures' ST operation code, the company's trade name, and the view of the assessment's figures.
// A table declared here as well as elsewhere only gains the columns it lacks.
#include "schema.h"

#include "functions.h"

#include "db/ascii.h"
#include "db/datetime.h"
#include "db/routines.h"

#include <algorithm>
#include <string>

namespace erpdb::detail {

namespace {

// The expense lines and the stock lines of the previous-year records, by code.
constexpr const char *kDespesas[] = {
    "Salários, Encargos e Pró-labore",
    "Aluguéis e Arrendamentos",
    "Energia Elétrica",
    "Água e Esgoto",
    "Comunicações",
    "Combustíveis e Lubrificantes",
    "Fretes e Carretos",
    "Serviços de Terceiros",
    "Tributos e Contribuições",
    "Outras Despesas",
};
constexpr const char *kEstoques[] = {"Mercadorias, Produtos e Insumos", "Produtos em Elaboração",
                                     "Mercadorias de Terceiros em Poder do Contribuinte"};

std::string lista(const char *const *nomes, size_t n, const char *coluna) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        std::string nome = nomes[i];
        for (size_t p = 0; (p = nome.find('\'', p)) != std::string::npos; p += 2)
            nome.insert(p, "'");
        s += (i ? " UNION ALL " : "") + std::string("SELECT ") + std::to_string(i + 1) +
             " AS ID, '" + nome + "' AS " + coluna;
    }
    return s;
}

// The entries of one history type that are no reversal; the debits leave out the
// extra-assessment funds, which the assessment pays apart from its balance.
std::string entradas(const char *tipo) {
    const std::string fundos =
        std::string(tipo) == "D" ? " AND IFNULL(h.EXTRA_APURACAO, 0) = 0" : "";
    return std::string("IFNULL((SELECT SUM(i.VALOR) FROM \"KORVA_FIS.APURACAO_ICMS_ITEM\" i JOIN "
                       "\"KORVA_FIS.HISTORICO_ICMS\" h ON h.ID_HISTORICO_ICMS = "
                       "i.ID_HISTORICO_ICMS WHERE i.ID_APURACAO_ICMS = a.ID_APURACAO_ICMS AND "
                       "h.TIPO = '") +
           tipo + "' AND IFNULL(h.ESTORNO, 0) = 0" + fundos + "), 0)";
}

std::string maiusculas(const std::string &s) {
    return db::ascii::upper(s);
}

std::string apara(const std::string &s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// An address "Avenida Almirante Barroso, 1500": the street type's abbreviation, the name, and the
// number after the last comma ("S/N" without one). An unknown first word is part of the name.
std::string logradouro(const std::string &endereco, const std::string &parte) {
    static const std::pair<const char *, const char *> tipos[] = {
        {"RUA", "RUA"},     {"R.", "RUA"},      {"AVENIDA", "AV"}, {"AV.", "AV"},
        {"AV", "AV"},       {"TRAVESSA", "TV"}, {"TV.", "TV"},     {"RODOVIA", "ROD"},
        {"ROD.", "ROD"},    {"ALAMEDA", "AL"},  {"PRAÇA", "PC"},   {"PRACA", "PC"},
        {"ESTRADA", "EST"}, {"PASSAGEM", "PSG"}};
    std::string resto = endereco, numero = "S/N";
    if (const auto v = endereco.rfind(','); v != std::string::npos) {
        resto = endereco.substr(0, v);
        if (const std::string n = apara(endereco.substr(v + 1)); !n.empty())
            numero = n;
    }
    resto = apara(resto);
    std::string tipo;
    const auto espaco = resto.find(' ');
    const std::string primeira = maiusculas(resto.substr(0, espaco));
    for (const auto &[palavra, sigla] : tipos)
        if (primeira == palavra && espaco != std::string::npos) {
            tipo = sigla;
            resto = apara(resto.substr(espaco + 1));
            break;
        }
    if (parte == "T")
        return tipo;
    if (parte == "L")
        return resto;
    return numero;
}

} // namespace

std::vector<TableDef> diefTables() {
    return {
        {"KORVA_FIS.APURACAO_ICMS", "GERA_DADOS_ANO_ANTERIOR NUMBER(1)", ""},
        {"KORVA_FIS.EMPRESA", "NOME_FANTASIA VARCHAR2(100)", ""},
        {"KORVA_FIS.DIEF_ANEXO_III", R"(
ID_DIEF_OUTRAS_OBRIGACOES NUMBER(10)
RESSARCIMENTO NUMBER(15,2)
VALOR_TOTAL NUMBER(15,2))",
         ""},
        // The revenue catalogue of the Anexo III (other taxes due).
        {"KORVA_FIS.DIEF_OUTRAS_OBRIGACOES", R"(
ID_DIEF_OUTRAS_OBRIGACOES NUMBER(10) NOT NULL
CODIGO NUMBER(4)
DESCRICAO VARCHAR2(200))",
         "ID_DIEF_OUTRAS_OBRIGACOES"},
        {"KORVA_MAT.NATUREZA_OPERACAO",
         "CODIGO_NATUREZA_OPERACAO NUMBER(4)\nOPERACAO_ST_DIEF VARCHAR2(1)", ""},
        // The accounting plan's group ("01" assets, "04" expenses) and classification.
        {"KORVA_FIS.CONTA_CONTABIL", "GRUPO VARCHAR2(2)\nTIPO_CLASSIFICACAO VARCHAR2(1)", ""},
        // The month's debits and credits of an account per branch (null: the head office).
        {"KORVA_FIS.SALDO_CONTA", R"(
ID_SALDO_CONTA NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
CODIGO_CONTA_CONTABIL VARCHAR2(30)
ID_FILIAL NUMBER(10)
DATA DATE
TOTAL_DEBITO NUMBER(15,2)
TOTAL_CREDITO NUMBER(15,2))",
         "ID_SALDO_CONTA"},
        {"KORVA_FIS.PARAMETROS_DESPESAS_DIEF", R"(
ID_PARAMETROS_DESPESAS_DIEF NUMBER(10) NOT NULL
CODIGO_DESPESA_DIEF NUMBER(3))",
         "ID_PARAMETROS_DESPESAS_DIEF"},
        {"KORVA_FIS.DESPESAS_CONTAS_DIEF", R"(
ID_DESPESAS_CONTAS_DIEF NUMBER(10) NOT NULL
ID_PARAMETROS_DESPESAS_DIEF NUMBER(10)
CODIGO_EMPRESA NUMBER(5)
CODIGO_CONTA_CONTABIL VARCHAR2(30))",
         "ID_DESPESAS_CONTAS_DIEF"},
        {"KORVA_FIS.PARAMETROS_ESTOQUE_DIEF", R"(
ID_PARAMETROS_ESTOQUE_DIEF NUMBER(10) NOT NULL
CODIGO_ESTOQUE_DIEF NUMBER(3))",
         "ID_PARAMETROS_ESTOQUE_DIEF"},
        {"KORVA_FIS.ESTOQUE_CONTAS_DIEF", R"(
ID_ESTOQUE_CONTAS_DIEF NUMBER(10) NOT NULL
ID_PARAMETROS_ESTOQUE_DIEF NUMBER(10)
CODIGO_EMPRESA NUMBER(5)
CODIGO_CONTA_CONTABIL VARCHAR2(30))",
         "ID_ESTOQUE_CONTAS_DIEF"},
    };
}

std::vector<ViewDef> diefViews() {
    return {
        {"KORVA_FIS.V_DESPESAS_DIEF", lista(kDespesas, std::size(kDespesas), "DESPESA")},
        {"KORVA_FIS.V_ESTOQUE_DIEF", lista(kEstoques, std::size(kEstoques), "ESTOQUE")},
        // The figures of an assessment as the DIEF declares them: the row's totals (those the
        // closing wrote) and its other debits and credits, the entries of debit and credit
        // histories that are not reversals.
        {"KORVA_FIS.V_APURACAO_DIEF",
         "SELECT a.ID_APURACAO_ICMS, a.VALOR_SAIDA AS VALOR_IMPOSTO_ICMS_DEBITO, " + entradas("D") +
             " AS OUTROS_DEBITOS_ICMS, a.ESTORNO_CREDITO AS ESTORNOS_CREDITO_ICMS, "
             "a.TOTAL_DEBITO AS TOTAL_DEBITO_IMPOSTO_ICMS, a.VALOR_ENTRADA AS "
             "VALOR_IMPOSTO_ICMS_CREDITO, a.ESTORNO_DEBITO AS ESTORNOS_DEBITO_ICMS, " +
             entradas("C") + " AS OUTROS_CREDITO_ICMS, " + entradas("C") +
             " AS OUTROS_CREDITO_ICMS_ANEXOIII, a.SALDO_CREDOR_PERIODO_ANTERIOR AS "
             "SALDO_CREDOR_ICMS, a.TOTAL_CREDITO AS TOTAL_CREDITO_IMPOSTO_ICMS, a.SALDO_DEVEDOR "
             "AS SALDO_DEVEDOR_ICMS, a.DEDUCAO AS DEDUCAO_ICMS, a.IMPOSTO_RECOLHER AS "
             "IMPOSTO_RECOLHER_ICMS, a.SALDO_CREDOR_TRANSPORTAR AS SALDOCR_TRANS_SEGUINTE_ICMS "
             "FROM \"KORVA_FIS.APURACAO_ICMS\" a"},
    };
}

// The nature's ST operation code (by the item's CFOP), the operation's reach by the CFOP's first
// digit ("DE" inside the state, "FE" another state, "EX" abroad) and the item's ST value.
std::string diefViewColumns(const std::string &voidNote) {
    return ", (SELECT n.OPERACAO_ST_DIEF FROM \"KORVA_MAT.NATUREZA_OPERACAO\" n WHERE "
           "n.CODIGO_NATUREZA_OPERACAO = CAST(item.CFOP AS INTEGER)) AS OPERACAO_ST_DIEF, "
           "CASE WHEN CAST(item.CFOP AS INTEGER) / 1000 IN (1, 5) THEN 'DE' WHEN "
           "CAST(item.CFOP AS INTEGER) / 1000 IN (2, 6) THEN 'FE' ELSE 'EX' END AS TIPO_NATUREZA, "
           "CASE WHEN " +
           voidNote + " THEN 0 ELSE item.VALOR_ICMS_ST END AS VALOR_ICMS_ST_TOTAL";
}

void registerDiefFunctions() {
    auto &r = db::Routines::instance();
    r.addFunction("KORVA_FIS.FORMATA_LOGRADOURO", 2,
                  [](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
                      if (a.at(0).isNull())
                          return {};
                      return logradouro(a.at(0).toString(), maiusculas(a.at(1).toString()));
                  });
    // The balance of an account before the day in one branch: its branch key plus 1 (1 is the
    // head office, whose rows carry no branch). The last three arguments are not used here.
    r.addFunction("KORVA_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR", 6,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto dia = dateArg(a.at(1));
                      if (a.at(0).isNull() || !dia || a.at(2).isNull())
                          return {};
                      auto cur = c.query(
                          "SELECT NVL(SUM(NVL(TOTAL_DEBITO, 0) - NVL(TOTAL_CREDITO, 0)), 0) FROM "
                          "KORVA_FIS.SALDO_CONTA WHERE CODIGO_CONTA_CONTABIL = :c AND DATA < :d "
                          "AND NVL(ID_FILIAL, 0) = :f - 1",
                          {{"c", db::Value(a.at(0).toString()), db::DataType::Text},
                           {"d", db::Value(*dia), db::DataType::Date},
                           {"f", a.at(2), db::DataType::Float}});
                      return cur->next() ? cur->value(0) : db::Value(0);
                  });
}

} // namespace erpdb::detail
