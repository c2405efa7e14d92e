#include "completion.h"

#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"

#include <map>
#include <vector>

namespace erpdb {

namespace {

// The states' codes of the IBGE, the first two digits of a key.
int stateCode(std::string_view uf) {
    static const std::map<std::string_view, int> codes = {
        {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
        {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
        {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
        {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
    const auto it = codes.find(uf);
    if (it == codes.end())
        throw db::Error("No state code for '" + std::string(uf) + "'");
    return it->second;
}

std::string padded(std::string digits, size_t width) {
    if (digits.size() > width)
        digits = digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

int checkDigit(std::string_view digits) {
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

bool keyHolds(const std::string &key) {
    return key.size() == 44 && onlyDigits(key) == key &&
           checkDigit(std::string_view(key).substr(0, 43)) == key[43] - '0';
}

struct Street {
    const char *street, *district;
};

// Streets for participants registered without an address, chosen by their id.
constexpr Street kStreets[] = {
    {"Rua Marechal Rondon", "Centro"},
    {"Avenida Afonso Pena", "Centro"},
    {"Rua Sete de Setembro", "Jardim dos Estados"},
    {"Rua Barão do Rio Branco", "Amambai"},
    {"Avenida Mato Grosso", "Vila Célia"},
    {"Rua Dom Aquino", "Monte Castelo"},
    {"Rua Quinze de Novembro", "São Francisco"},
    {"Avenida das Bandeiras", "Taveirópolis"},
};

void completeAddresses(db::Connection &conn) {
    struct Row {
        long id;
        long city;
        bool street, number, district, cityName;
    };
    std::vector<Row> rows;
    auto cur = conn.query("SELECT E.ID_ENTIDADE, NVL(E.CODIGO_MUNICIPIO, 0), "
                          "CASE WHEN TRIM(E.ENDERECO) IS NULL THEN 1 ELSE 0 END, "
                          "CASE WHEN TRIM(E.NUMERO) IS NULL THEN 1 ELSE 0 END, "
                          "CASE WHEN TRIM(E.BAIRRO) IS NULL THEN 1 ELSE 0 END, "
                          "CASE WHEN TRIM(E.CIDADE) IS NULL THEN 1 ELSE 0 END "
                          "FROM KORVA_VEN.ENTIDADE E "
                          "WHERE TRIM(E.ENDERECO) IS NULL OR TRIM(E.NUMERO) IS NULL "
                          "OR TRIM(E.BAIRRO) IS NULL OR TRIM(E.CIDADE) IS NULL",
                          {});
    while (cur->next())
        rows.push_back({static_cast<long>(cur->value(0).toInteger()),
                        static_cast<long>(cur->value(1).toInteger()),
                        cur->value(2).toInteger() == 1, cur->value(3).toInteger() == 1,
                        cur->value(4).toInteger() == 1, cur->value(5).toInteger() == 1});
    cur.reset();
    for (const Row &r : rows) {
        const Street &s = kStreets[static_cast<size_t>(r.id) % std::size(kStreets)];
        if (r.street)
            conn.execute("UPDATE KORVA_VEN.ENTIDADE SET ENDERECO = :v WHERE ID_ENTIDADE = :id",
                         {{"v", std::string(s.street)}, {"id", r.id, db::DataType::Float}});
        if (r.number)
            conn.execute(
                "UPDATE KORVA_VEN.ENTIDADE SET NUMERO = :v WHERE ID_ENTIDADE = :id",
                {{"v", std::to_string(100 + r.id * 37 % 1900)}, {"id", r.id, db::DataType::Float}});
        if (r.district)
            conn.execute("UPDATE KORVA_VEN.ENTIDADE SET BAIRRO = :v WHERE ID_ENTIDADE = :id",
                         {{"v", std::string(s.district)}, {"id", r.id, db::DataType::Float}});
        if (r.cityName)
            conn.execute("UPDATE KORVA_VEN.ENTIDADE SET CIDADE = CASE WHEN NVL(CODIGO_PAIS, 1058) "
                         "<> 1058 THEN 'Exterior' ELSE (SELECT MIN(C.NOME) FROM KORVA_FIN.CIDADE C "
                         "WHERE C.CODIGO_MUNICIPIO_IBGE = :c OR C.CODIGO_MUNICIPIO = :c) END "
                         "WHERE ID_ENTIDADE = :id",
                         {{"c", r.city, db::DataType::Float}, {"id", r.id, db::DataType::Float}});
    }
}

// Keys of one note table: the issuer is the company for its own notes and its imports, else
// the participant.
void completeKeys(db::Connection &conn, const std::string &table, const std::string &id,
                  bool incoming) {
    struct Row {
        long id;
        std::string key, uf, issuer, model, series, emission;
        long number;
        db::DateTime issued;
    };
    const std::string own =
        incoming ? "NVL(N.EMISSAO_PROPRIA, 0) = 1 OR NVL(E.UF, 'EX') = 'EX'" : "1 = 1";
    std::vector<Row> rows;
    auto cur = conn.query("SELECT N." + id +
                              ", N.CHAVE_ACESSO, "
                              "CASE WHEN " +
                              own +
                              " THEN C.UF ELSE E.UF END, "
                              "CASE WHEN " +
                              own +
                              " THEN C.CGC ELSE E.CPF_CNPJ END, "
                              "N.MODELO, N.SERIE, N.FORMA_EMISSAO, N.DOCUMENTO, N.DATA_EMISSAO "
                              "FROM " +
                              table +
                              " N JOIN KORVA_FIS.EMPRESA C ON C.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                              "LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE "
                              "WHERE N.MODELO IN ('55', '65') AND NVL(N.SITUACAO, 'N') <> 'I'",
                          {});
    while (cur->next())
        rows.push_back({static_cast<long>(cur->value(0).toInteger()), cur->value(1).toString(),
                        cur->value(2).toString(), onlyDigits(cur->value(3).toString()),
                        cur->value(4).toString(), onlyDigits(cur->value(5).toString()),
                        onlyDigits(cur->value(6).toString()),
                        static_cast<long>(cur->value(7).toInteger()), cur->value(8).toDateTime()});
    cur.reset();
    for (const Row &r : rows) {
        if (keyHolds(r.key))
            continue;
        std::string key;
        if (r.key.size() == 44 && onlyDigits(r.key) == r.key) {
            // A key typed with a wrong check digit keeps its other digits.
            key = r.key.substr(0, 43) + std::to_string(checkDigit(r.key.substr(0, 43)));
        } else {
            const auto d = db::dates::decode(r.issued);
            key = accessKey(r.uf, d.year, d.month, r.issuer, r.model,
                            r.series.empty() ? 0 : std::stoi(r.series), r.number,
                            r.emission.empty() ? 1 : r.emission[0] - '0');
        }
        conn.execute("UPDATE " + table + " SET CHAVE_ACESSO = :k WHERE " + id + " = :id",
                     {{"k", key}, {"id", r.id, db::DataType::Float}});
    }
}

// Every CFOP an item carries has its nature of operation (0400 names it).
void checkNatures(db::Connection &conn) {
    auto cur = conn.query("SELECT DISTINCT I.CFOP FROM (SELECT CFOP FROM KORVA_MAT.ITEM_ENTRADA "
                          "UNION SELECT CFOP FROM KORVA_VEN.ITEM_SAIDA_PRODUTO "
                          "UNION SELECT CFOP FROM KORVA_MAT.ITEM_NOTA_SERVICO) I "
                          "WHERE I.CFOP IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                          "KORVA_MAT.NATUREZA_OPERACAO O WHERE O.CFOP = I.CFOP "
                          "AND TRIM(O.DESCRICAO) IS NOT NULL)",
                          {});
    std::string missing;
    while (cur->next())
        missing += (missing.empty() ? "" : ", ") + cur->value(0).toString();
    if (!missing.empty())
        throw db::Error("CFOPs without a nature of operation: " + missing);
}

} // namespace

std::string accessKey(std::string_view uf, int year, int month, std::string_view issuer,
                      std::string_view model, int series, long number, int emission) {
    // The key's own code: eight digits of the number, never the number itself.
    const long code = (number * 7919L + series * 104729L + 13L) % 100000000L;
    const std::string base = padded(std::to_string(stateCode(uf)), 2) +
                             padded(std::to_string(year % 100), 2) +
                             padded(std::to_string(month), 2) + padded(onlyDigits(issuer), 14) +
                             padded(std::string(model), 2) + padded(std::to_string(series), 3) +
                             padded(std::to_string(number), 9) + std::to_string(emission) +
                             padded(std::to_string(code), 8);
    return base + std::to_string(checkDigit(base));
}

int ibgeStateCode(std::string_view uf) {
    return stateCode(uf);
}

std::string cteAccessKey(int state, int year, int month, std::string_view issuer, long series,
                         long number, long id) {
    const std::string base =
        padded(std::to_string(state), 2) + padded(std::to_string(year % 100), 2) +
        padded(std::to_string(month), 2) + padded(onlyDigits(issuer), 14) + "57" +
        padded(std::to_string(series), 3) + padded(std::to_string(number), 9) + "1" +
        padded(std::to_string(id % 100000000L), 8);
    return base + std::to_string(checkDigit(base));
}

std::string cfeAccessKey(std::string_view uf, int year, int month, std::string_view issuer,
                         std::string_view serial, long number) {
    const std::string base =
        padded(std::to_string(stateCode(uf)), 2) + padded(std::to_string(year % 100), 2) +
        padded(std::to_string(month), 2) + padded(onlyDigits(issuer), 14) + "59" +
        padded(onlyDigits(serial), 9) + padded(std::to_string(number), 6) +
        padded(std::to_string(number * 7919L % 1000000L), 6);
    return base + std::to_string(checkDigit(base));
}

void completeRegistrations(db::Connection &conn) {
    completeAddresses(conn);
    completeKeys(conn, "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", false);
    completeKeys(conn, "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", true);
    checkNatures(conn);
}

} // namespace erpdb
