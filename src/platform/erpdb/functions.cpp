// Text, taxpayer-number and error-message functions of the KORVA schema.
#include "functions.h"
#include "schema.h"

#include "db/ascii.h"
#include "db/datetime.h"
#include "db/routines.h"

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <vector>

namespace erpdb {
namespace {

// Accented letters of Portuguese (UTF-8) and their plain forms.
constexpr std::array<std::pair<const char *, char>, 46> kAccents{{
    {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'},
    {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'}, {"ò", 'o'}, {"ô", 'o'},
    {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"Á", 'A'},
    {"À", 'A'}, {"Â", 'A'}, {"Ã", 'A'}, {"Ä", 'A'}, {"É", 'E'}, {"È", 'E'}, {"Ê", 'E'}, {"Ë", 'E'},
    {"Í", 'I'}, {"Ì", 'I'}, {"Î", 'I'}, {"Ó", 'O'}, {"Ò", 'O'}, {"Ô", 'O'}, {"Õ", 'O'}, {"Ö", 'O'},
    {"Ú", 'U'}, {"Ù", 'U'}, {"Û", 'U'}, {"Ü", 'U'}, {"Ç", 'C'}, {"ñ", 'n'},
}};

int mod11Digit(std::string_view digits, std::initializer_list<int> weights) {
    int sum = 0;
    auto w = weights.begin();
    for (char c : digits) {
        if (w == weights.end())
            break;
        sum += (c - '0') * *w++;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

std::string textArg(const db::Value &v) {
    return v.isNull() ? std::string() : v.toString();
}

// A text function of one argument: Null in, Null out.
db::Function textFunction(std::string (*fn)(std::string_view)) {
    return [fn](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
        if (a.empty() || a[0].isNull())
            return {};
        return fn(a[0].toString());
    };
}

} // namespace

std::string onlyDigits(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

std::string onlyLetters(std::string_view text) {
    std::string out;
    for (char c : withoutAccents(text))
        if (db::ascii::isAlpha(c))
            out += c;
    return out;
}

std::string withoutAccents(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const auto &[from, to] : kAccents) {
                const std::string_view f(from);
                if (text.substr(i, f.size()) == f) {
                    out += to;
                    i += f.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string collapseBlanks(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string collapseBlanksAndBreaks(std::string_view text) {
    std::string flat(text);
    for (char &c : flat)
        if (c == '\r' || c == '\n')
            c = ' ';
    return collapseBlanks(flat);
}

std::string formatCnpj(std::string_view text) {
    const std::string d = onlyDigits(text);
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
               "-" + d.substr(12, 2);
    if (d.size() == 11)
        return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
    return std::string(text);
}

std::string cnpjWithCheckDigits(std::string_view base12) {
    std::string n = onlyDigits(base12).substr(0, 12);
    n += char('0' + mod11Digit(n, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    n += char('0' + mod11Digit(n, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return n;
}

std::string cpfWithCheckDigits(std::string_view base9) {
    std::string n = onlyDigits(base9).substr(0, 9);
    n += char('0' + mod11Digit(n, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    n += char('0' + mod11Digit(n, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return n;
}

bool isValidCnpj(std::string_view text) {
    const std::string d = onlyDigits(text);
    if (d.size() != 14 || d.find_first_not_of(d[0]) == std::string::npos)
        return false;
    return cnpjWithCheckDigits(d.substr(0, 12)) == d;
}

bool isValidCpf(std::string_view text) {
    const std::string d = onlyDigits(text);
    if (d.size() != 11 || d.find_first_not_of(d[0]) == std::string::npos)
        return false;
    return cpfWithCheckDigits(d.substr(0, 9)) == d;
}

std::string stateRegistrationWithCheckDigits(std::string_view uf, std::string_view base) {
    std::string n = onlyDigits(base);
    auto lastDigitOfRest = [](std::string_view digits, std::initializer_list<int> weights) {
        int sum = 0;
        auto w = weights.begin();
        for (char c : digits)
            sum += (c - '0') * *w++;
        return (sum % 11) % 10;
    };
    if (uf == "SP") { // base of 10 digits: 8, check, 2, check
        const std::string tail = n.substr(8, 2);
        n = n.substr(0, 8);
        n += char('0' + lastDigitOfRest(n, {1, 3, 4, 5, 6, 7, 8, 10}));
        n += tail;
        n += char('0' + lastDigitOfRest(n, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
        return n;
    }
    if (uf == "PR") { // 8 digits and two checks
        n = n.substr(0, 8);
        n += char('0' + mod11Digit(n, {3, 2, 7, 6, 5, 4, 3, 2}));
        n += char('0' + mod11Digit(n, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
        return n;
    }
    if (uf == "MT") { // 10 digits and a check
        n = n.substr(0, 10);
        n += char('0' + mod11Digit(n, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
        return n;
    }
    // MS (28...) and GO (10, 11, 15, 20-29...): 8 digits and a mod-11 check
    n = n.substr(0, 8);
    int sum = 0, w = 9;
    for (char c : n)
        sum += (c - '0') * w--;
    const int rest = sum % 11;
    int digit = rest == 0 ? 0 : 11 - rest;
    if (uf == "GO" && rest == 1) {
        const long number = std::stol(n);
        digit = number >= 10103105 && number <= 10119997 ? 1 : 0;
    }
    if (digit > 9)
        digit = 0;
    return n + char('0' + digit);
}

bool isValidStateRegistration(std::string_view uf, std::string_view text) {
    const std::string d = onlyDigits(text);
    const size_t size = uf == "SP" ? 12 : uf == "PR" ? 10 : uf == "MT" ? 11 : 9;
    if (d.size() != size)
        return false;
    if (uf == "MS" && d.substr(0, 2) != "28")
        return false;
    // SP's first check digit sits in the middle.
    const std::string base = uf == "SP" ? d.substr(0, 8) + d.substr(9, 2) : d;
    return stateRegistrationWithCheckDigits(uf, base) == d;
}

namespace {

// Why a database file could not be opened, naming it; the engine says nothing was written.
std::optional<std::string> openMessage(const std::string &raw) {
    static const std::regex cannotOpen(R"(Cannot open database '(.*)': (.*))");
    std::smatch m;
    if (!std::regex_search(raw, m, cannotOpen))
        return std::nullopt;
    const std::string file = m[1].str(), why = m[2].str();
    const std::string untouched = " O arquivo não foi alterado.";
    auto has = [&why](const char *text) { return why.find(text) != std::string::npos; };
    if (has("malformed") || has("damaged"))
        return "O banco de dados " + file +
               " está danificado e não foi aberto. O arquivo não foi alterado: restaure a "
               "cópia de segurança mais recente.";
    if (has("file is not a database"))
        return "O arquivo " + file + " não é um banco de dados e não foi aberto." + untouched;
    if (has("the file is empty"))
        return "O arquivo " + file + " está vazio: não é um banco de dados." + untouched;
    if (has("does not exist"))
        return "O banco de dados " + file + " não existe.";
    if (has("not a file"))
        return "O caminho " + file + " não é um arquivo de banco de dados.";
    if (has("readonly") || has("read-only"))
        return "O banco de dados " + file + " é somente para leitura e não pôde ser aberto." +
               untouched;
    return "Não foi possível abrir o banco de dados " + file + "." + untouched;
}

// The engine's and the system's own texts, in the session's language.
std::optional<std::string> engineMessage(const std::string &raw) {
    struct Texto {
        const char *original, *portugues;
    };
    static constexpr Texto textos[] = {
        // Before the reasons it quotes.
        {"The database ended the transaction by itself",
         "O banco de dados desfez a transação: nada dela foi gravado. Feche a tela e tente "
         "novamente."},
        {"database or disk is full",
         "Não há espaço livre no disco do banco de dados: nada da operação foi gravado. Libere "
         "espaço e tente novamente."},
        {"No space left on device",
         "Não há espaço livre no disco: nada da operação foi gravado. Libere espaço e tente "
         "novamente."},
        {"database disk image is malformed",
         "O banco de dados está danificado: nada da operação foi gravado. Restaure a cópia de "
         "segurança mais recente."},
        {"disk I/O error",
         "Erro de leitura ou gravação no disco do banco de dados: nada da operação foi gravado."},
        {"unable to open database file", "Não foi possível abrir o arquivo do banco de dados."},
        {"ORA-01858", "A data informada não é válida: há caracteres onde deveriam estar números. "
                      "Verifique!"},
        {"ORA-01847", "O dia da data informada deve estar entre 1 e o último dia do mês. "
                      "Verifique!"},
        {"ORA-01839", "A data informada não existe no mês indicado. Verifique!"},
        {"ORA-01843", "O mês da data informada não é válido. Verifique!"},
        {"ORA-01841", "O ano da data informada deve estar entre 1 e 9999. Verifique!"},
        {"ORA-01830", "A data informada tem mais caracteres do que o formato dd/mm/aaaa. "
                      "Verifique!"},
        {"ORA-01722", "O valor informado não é um número válido. Verifique!"},
        {"ORA-01426", "O valor numérico excede o limite permitido. Verifique!"},
        {"ORA-01476", "Divisão por zero."},
        {"ORA-01403", "Nenhum registro encontrado."},
        {"ORA-01422", "A consulta retornou mais de um registro onde se esperava um só."},
        {"ORA-06502", "Valor numérico ou de texto inválido."},
    };
    for (const Texto &t : textos)
        if (raw.find(t.original) != std::string::npos) {
            std::string texto = t.portugues;
            if (raw.find("(the work before the block's COMMIT was committed)") != std::string::npos)
                texto += " O que foi feito antes do COMMIT do processo ficou gravado.";
            return texto;
        }
    return std::nullopt;
}

} // namespace

std::string userErrorMessage(std::string_view rawMessage) {
    const std::string raw(rawMessage);
    std::smatch m;
    // SQLite names the columns ("table.column"); the engine's Oracle texts name the object.
    static const std::regex unique(R"(UNIQUE constraint failed: ([^\s,]+))");
    static const std::regex primary(R"(PRIMARY KEY constraint failed|ORA-00001)");
    static const std::regex notNull(
        R"(NOT NULL constraint failed: (\S+)|ORA-01400[^(]*\(([^)]*)\))");
    static const std::regex foreign(R"(FOREIGN KEY constraint failed|ORA-02291|ORA-02292)");
    // ORA-12899: value too large for column "S"."T"."C" (actual: 12, maximum: 10)
    static const std::regex tooLong(
        R"re(ORA-12899[^"]*(?:"[^"]*"\.)*"([^"]+)"\s*\(actual: (\d+), maximum: (\d+)\))re");
    // ORA-01438: value larger than specified precision allowed for this column ("S"."T"."C")
    static const std::regex tooPrecise(R"re(ORA-01438[^(]*\((?:"[^"]*"\.)*"([^"]+)"\))re");
    static const std::regex tooLarge(R"(ORA-12899|ORA-01438|value too large)");
    if (std::regex_search(raw, m, notNull)) {
        std::string col = m[1].matched ? m[1].str() : m[2].str();
        if (auto p = col.rfind('.'); p != std::string::npos)
            col = col.substr(p + 1);
        col.erase(std::remove(col.begin(), col.end(), '"'), col.end());
        return "O campo " + col + " é de preenchimento obrigatório. Verifique!";
    }
    if (std::regex_search(raw, m, unique) || std::regex_search(raw, m, primary))
        return "Registro já cadastrado: já existe um registro com esta chave. Verifique!";
    if (std::regex_search(raw, m, foreign))
        return "Operação não permitida: o registro está relacionado a outros registros. "
               "Verifique!";
    if (std::regex_search(raw, m, tooLong))
        return "O valor informado para o campo " + m[1].str() + " tem " + m[2].str() +
               " caracteres; o máximo permitido é " + m[3].str() + ". Verifique!";
    if (std::regex_search(raw, m, tooPrecise))
        return "O valor informado para o campo " + m[1].str() +
               " tem mais dígitos do que o permitido. Verifique!";
    if (std::regex_search(raw, m, tooLarge))
        return "Valor maior que o permitido para o campo. Verifique!";
    if (auto texto = openMessage(raw))
        return *texto;
    if (raw.find("Record changed by another user") != std::string::npos)
        return "O registro foi alterado por outro usuário. Reabra o registro e tente novamente.";
    if (auto texto = engineMessage(raw))
        return *texto;
    if (raw.find("database is locked") != std::string::npos ||
        raw.find("database table is locked") != std::string::npos)
        return raw.find("(the work before the block's COMMIT was committed)") != std::string::npos
                   ? "O banco de dados está em uso por outro usuário. O que foi feito antes do "
                     "COMMIT do processo ficou gravado."
                   : "O banco de dados está em uso por outro usuário. Tente novamente.";
    if (raw.find("ORA-00054") != std::string::npos)
        return "Registro em uso por outro usuário. Tente novamente em instantes.";
    if (raw.find("attempt to write a readonly database") != std::string::npos)
        return "O banco de dados foi aberto somente para leitura: não é possível gravar.";
    return raw;
}

std::optional<db::DateTime> dateArg(const db::Value &v) {
    if (v.isNull())
        return std::nullopt;
    if (v.isDateTime())
        return v.toDateTime();
    if (v.isNumber())
        return db::DateTime{v.toFloat()};
    return db::dates::parse(v.toString());
}

namespace detail {

void registerUtilityFunctions() {
    auto &r = db::Routines::instance();
    // The accounting step that fails with CTB_ONLINE records its inconsistencies itself; the
    // package's two calls around the error form's list have nothing left to do here.
    r.addProcedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                   [](db::ProcedureCall &) {});
    r.addProcedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                   [](db::ProcedureCall &) {});
    r.addFunction("KORVA.SO_NUMERO", 1, textFunction(onlyDigits));
    r.addFunction("KORVA.SO_CARACTER", 1, textFunction(onlyLetters));
    r.addFunction("KORVA.TIRA_ACENTO", 1, textFunction(withoutAccents));
    r.addFunction("KORVA.SEM_ACENTO", 1, textFunction(withoutAccents));
    r.addFunction("KORVA.RETIRA_ESPACOS", 1, textFunction(collapseBlanks));
    r.addFunction("KORVA.RETIRA_ESPACOS_ENTER", 1, textFunction(collapseBlanksAndBreaks));
    r.addFunction("KORVA.FORMATA_CNPJ", 1, textFunction(formatCnpj));
    // 1 for a CNPJ with valid check digits (punctuation ignored), else 0; NULL for NULL.
    r.addFunction("KORVA.VALIDA_CNPJ", 1,
                  [](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
                      if (a.at(0).isNull())
                          return {};
                      return isValidCnpj(onlyDigits(textArg(a.at(0)))) ? 1 : 0;
                  });
    r.addFunction("KORVA.PKG_ERRO.MENSAGEM_ERRO", 1,
                  [](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
                      return userErrorMessage(textArg(a.at(0)));
                  });
    r.addProcedure("KORVA.SET_NLS_PARAMETERS", [](db::ProcedureCall &call) {
        auto &state = call.connection().packageState();
        state["NLS_DATE_FORMAT"] = "DD/MM/YYYY";
        state["NLS_NUMERIC_CHARACTERS"] = ",.";
    });
    // The codes of the companies sharing a (trimmed) CNPJ, ascending, joined by commas.
    r.addFunction("KORVA.LISTA_EMPRESAS_CNPJ", 1,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      auto cur = c.query("SELECT CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA WHERE "
                                         "NVL(TRIM(CGC), ' ') = NVL(TRIM(:c), ' ') ORDER BY 1",
                                         {{"c", a.at(0), db::DataType::Text}});
                      std::string lista;
                      while (cur->next())
                          lista += (lista.empty() ? "" : ",") + cur->value(0).toString();
                      return lista;
                  });
    r.addFunction(
        "KORVA_FIS.CONTA_CONTABIL_ITEM", 2,
        [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
            // The account of the material for the note's company.
            auto cur =
                c.query("SELECT cc.CODIGO_CONTA_CONTABIL FROM KORVA_MAT.NOTA_ENTRADA n, "
                        "KORVA_FIS.CONTA_CONTABIL_ITEM cc WHERE n.SEQUENCIAL_NOTA_ENTRADA = "
                        ":s AND cc.CODIGO_EMPRESA = n.CODIGO_EMPRESA AND cc.CODIGO_MATERIAL "
                        "= :m",
                        {{"s", a.at(0), db::DataType::Float}, {"m", a.at(1), db::DataType::Float}});
            return cur->next() ? cur->value(0) : db::Value();
        });
}

} // namespace detail
} // namespace erpdb
