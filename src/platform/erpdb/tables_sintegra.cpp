// What the Sintegra writer reads beyond the assessment's tables: the categories' record flags,
// the transport, stock, price, cattle and GRF tables, and the developer settings of record 88.
// A table declared here as well as elsewhere only gains the columns it lacks.
#include "functions.h"
#include "schema.h"

#include "db/datetime.h"
#include "db/routines.h"
#include "db/tablefunctions.h"

#include <optional>

namespace erpdb::detail {

namespace {

// The record flags a category carries, entry and order categories alike.
constexpr const char *kCategoryFlags = R"(
REGISTRO_50 NUMBER(1)
REGISTRO_51 NUMBER(1)
REGISTRO_53 NUMBER(1)
REGISTRO_54 NUMBER(1)
REGISTRO_61 NUMBER(1)
REGISTRO_70 NUMBER(1)
REGISTRO_71 NUMBER(1)
REGISTRO_75 NUMBER(1)
REGISTRO_76 NUMBER(1)
REGISTRO_77 NUMBER(1)
REGISTRO_85 NUMBER(1)
REGISTRO_86 NUMBER(1)
REGISTRO_88 NUMBER(1)
REGISTRO_88ST NUMBER(1)
REGISTRO_88_GRF NUMBER(1)
TIPO_REGISTRO_54 VARCHAR2(1)
TIPO_REGISTRO_75 VARCHAR2(1)
TIPO_REGISTRO_76 NUMBER(1)
TIPO_REGISTRO_77 NUMBER(1)
TIPO_REGISTRO_88 VARCHAR2(1)
OPERACAO_CATEGORIA VARCHAR2(1)
INCIDE_IPI NUMBER(1)
NOTA_COMPLEMENTO NUMBER(1))";

// These are the same 23 columns that kCategoryFlags declares, in another order.
// sintegraViewColumns selects each of them from the joined category table, so a name added here
// needs its column declared as well, or the view would ask for a column the table lacks. A flag
// declared only above stays invisible to the view.
constexpr const char *kFlagNames[] = {
    "REGISTRO_54",        "REGISTRO_50",      "REGISTRO_51",      "REGISTRO_53",
    "REGISTRO_61",        "REGISTRO_70",      "REGISTRO_71",      "REGISTRO_75",
    "REGISTRO_76",        "REGISTRO_77",      "REGISTRO_85",      "REGISTRO_86",
    "REGISTRO_88",        "REGISTRO_88ST",    "REGISTRO_88_GRF",  "TIPO_REGISTRO_54",
    "TIPO_REGISTRO_75",   "TIPO_REGISTRO_76", "TIPO_REGISTRO_77", "TIPO_REGISTRO_88",
    "OPERACAO_CATEGORIA", "INCIDE_IPI",       "NOTA_COMPLEMENTO",
};

} // namespace

// Each entry gives a table, its column lines and the columns that identify a row, separated by
// commas when there are several, as for KORVA_MAT.SALDO_ESTOQUE. The last part is empty where the
// entry only adds columns to a table, as for the notes and the company.
std::vector<TableDef> sintegraTables() {
    // Both category tables get the same text. The view reads the flags through one alias whichever
    // table is joined, so a column present in only one of them would break the view of the other
    // direction.
    const std::string flags = kCategoryFlags;
    return {
        {"KORVA_MAT.CATEGORIA_NOTA_ENTRADA", flags, ""},
        {"KORVA_VEN.CATEGORIA_PEDIDO", flags, ""},
        {"KORVA_FIS.EMPRESA", "IDENTIFICACAO_EMPRESA VARCHAR2(60)\nDIRETOR VARCHAR2(60)", ""},
        // The developer of the generating program, written in record 88-SF.
        {"KORVA.CONFIG_KORVA", R"(
SINTEGRA_DESENVOLVEDOR_NOME VARCHAR2(60)
SINTEGRA_DESENVOLVEDOR_CNPJ VARCHAR2(14)
SINTEGRA_DESENVOLVEDOR_CPF VARCHAR2(11)
SINTEGRA_DESENVOLVEDOR_FONE VARCHAR2(11)
SINTEGRA_DESENVOLVEDOR_EMAIL VARCHAR2(100))",
         ""},
        {"KORVA_FIS.CTE", R"(
ID_CTE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
SEQUENCIAL_NOTA_SAIDA NUMBER(10))",
         "ID_CTE"},
        // Voided transport-document numbers, one row per number.
        {"KORVA_FIS.CTE_INUTILIZADO", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
SERIE VARCHAR2(3) NOT NULL
NUMERO NUMBER(9) NOT NULL
DATA_CRIACAO DATE)",
         "CODIGO_EMPRESA, SERIE, NUMERO"},
        {"KORVA_FIS.PAIS",
         "CODIGO_PAIS NUMBER(5) NOT NULL\nNOME VARCHAR2(60)\nCODIGO_BACEN "
         "NUMBER(5)",
         "CODIGO_PAIS"},
        // Stock: the quantity of a material in a company from a day on.
        {"KORVA_MAT.SALDO_ESTOQUE", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
CODIGO_MATERIAL NUMBER(10) NOT NULL
DATA DATE NOT NULL
QUANTIDADE NUMBER(15,4))",
         "CODIGO_EMPRESA, CODIGO_MATERIAL, DATA"},
        // Prices of a table from a day on.
        {"KORVA_VEN.PRECO_ITEM", R"(
TABELA_PRECO NUMBER(10) NOT NULL
SEQUENCIAL_PRODUTO NUMBER(10) NOT NULL
DATA_VIGENCIA DATE NOT NULL
PRECO NUMBER(15,6))",
         "TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VIGENCIA"},
        {"KORVA_VEN.PARAMETROS", "TABELA_PRECO_ESTOQUE NUMBER(10)", ""},
        {"KORVA_VEN.PRODUTO", R"(
SEQUENCIAL_PRODUTO NUMBER(10)
DESCRICAO_FATURAMENTO VARCHAR2(120)
CODIGO_UNIDADE_MEDIDA VARCHAR2(6)
ID_CLASSIFICACAO_FISCAL NUMBER(10))",
         ""},
        {"KORVA_MAT.MATERIAL", "TIPO_MATERIAL VARCHAR2(1)", ""},
        {"KORVA_FIS.CLASSIFICACAO_FISCAL",
         "ID_CLASSIFICACAO_FISCAL NUMBER(10) NOT NULL\nCODIGO_NCM VARCHAR2(10)\nDESCRICAO "
         "VARCHAR2(100)",
         "ID_CLASSIFICACAO_FISCAL"},
        {"KORVA_MAT.NOTA_ENTRADA", R"(
ORIGEM VARCHAR2(1)
ID_ORDEM_COMPRA_GADO NUMBER(10)
ID_PROPRIEDADE_RURAL NUMBER(10)
CODIGO_TRANSPORTADORA NUMBER(10)
ID_MODALIDADE_TRANSPORTE NUMBER(10)
PLACA_VEICULO VARCHAR2(8)
UF_PLACA VARCHAR2(2)
DATA_LIVRO DATE)",
         ""},
        {"KORVA_PEC.ORDEM_COMPRA_GADO", R"(
ID_ORDEM_COMPRA_GADO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
DATA_ORDEM DATE)",
         "ID_ORDEM_COMPRA_GADO"},
        {"KORVA_PEC.RECEBIMENTO_GADO", R"(
ID_RECEBIMENTO_GADO NUMBER(10) NOT NULL
ID_ORDEM_COMPRA_GADO NUMBER(10)
DATA_RECEBIMENTO DATE)",
         "ID_RECEBIMENTO_GADO"},
        {"KORVA_PEC.PESAGEM_GADO", R"(
ID_PESAGEM_GADO NUMBER(10) NOT NULL
ID_RECEBIMENTO_GADO NUMBER(10)
PESO NUMBER(15,3))",
         "ID_PESAGEM_GADO"},
        {"KORVA_PEC.NOTA_FISCAL_PRODUTOR", R"(
ID_NOTA_FISCAL_PRODUTOR NUMBER(10) NOT NULL
ID_ORDEM_COMPRA_GADO NUMBER(10)
ID_PROPRIEDADE_RURAL NUMBER(10)
NUMERO_NOTA_FISCAL_PRODUTOR NUMBER(10))",
         "ID_NOTA_FISCAL_PRODUTOR"},
        {"KORVA_PEC.PROPRIEDADE_RURAL", R"(
ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL
NOME VARCHAR2(60)
INSCRICAO_PRODUTOR VARCHAR2(20))",
         "ID_PROPRIEDADE_RURAL"},
        {"KORVA_FIS.CONFIGURACAO_EXERCICIO", R"(
CODIGO_EMPRESA NUMBER(5)
DATA_INICIO DATE
DATA_FINAL DATE
CONTADOR_NOME VARCHAR2(60)
CONTADOR_CRC VARCHAR2(20))",
         ""},
        {"KORVA_FIS.PRODUTO_SEFAZ_GRF",
         "CODIGO_MATERIAL NUMBER(10) NOT NULL\nCODIGO_PRODUTO_GRF VARCHAR2(20)", "CODIGO_MATERIAL"},
        {"KORVA_MAT.MODALIDADE_TRANSPORTE", R"(
ID_MODALIDADE_TRANSPORTE NUMBER(10) NOT NULL
DESCRICAO VARCHAR2(60)
CODIGO_MODALIDADE_TRANSPORTE NUMBER(1)
UTILIZA_PLACA NUMBER(1))",
         "ID_MODALIDADE_TRANSPORTE"},
        {"KORVA_VEN.TRANSPORTADORA", R"(
CODIGO_TRANSPORTADORA NUMBER(10) NOT NULL
RAZAO_SOCIAL VARCHAR2(60)
CGC VARCHAR2(18)
UF VARCHAR2(2)
INSCRICAO_ESTADUAL VARCHAR2(20)
PLACA_VEICULO VARCHAR2(8)
UF_PLACA VARCHAR2(2))",
         "CODIGO_TRANSPORTADORA"},
        {"KORVA_MAT.FORNECEDOR", "CGC VARCHAR2(18)", ""},
    };
}

// Builds a piece of a select list, to be appended after at least one column since it starts with a
// comma. It relies on the alias `cs` from sintegraViewJoin and on `item` for the note's item rows,
// so the view must include that join and name its items so.
std::string sintegraViewColumns() {
    std::string s;
    // The first pass appends ", cs.REGISTRO_54", the last ", cs.NOTA_COMPLEMENTO".
    for (const char *c : kFlagNames)
        s += std::string(", cs.") + c;
    // The base reduction is shown under another name than the item's column has; the freight keeps
    // its own.
    return s + ", item.REDUCAO_BASE_ICMS AS ALIQUOTA_REDUCAO_ICMS, item.VALOR_FRETE";
}

// Both directions join under the alias `cs`, which lets sintegraViewColumns serve either. The left
// join keeps a note whose category is missing, with null flags, where an inner join would drop it.
// The category's key has to be unique, since a second match would repeat the item rows. The quotes
// enclose the whole dotted name, making it a single identifier, and the leading space lets the
// text follow a FROM clause directly.
std::string sintegraViewJoin(bool incoming) {
    return incoming ? " LEFT JOIN \"KORVA_MAT.CATEGORIA_NOTA_ENTRADA\" cs ON "
                      "cs.SEQUENCIAL_CATEGORIA_ENTRADA = nota.SEQUENCIAL_CATEGORIA_ENTRADA"
                    : " LEFT JOIN \"KORVA_VEN.CATEGORIA_PEDIDO\" cs ON cs.CATEGORIA = "
                      "nota.CATEGORIA";
}

// Registers two scalar functions that look up the latest row up to a day, and one table function
// that lists voided numbers. The scalar ones take the day in different places: second for the
// stock (material, day, company), third for the price (table, product, day).
void registerSintegraFunctions() {
    auto &r = db::Routines::instance();
    // The quantity of the latest stock row of the material in the company up to the day.
    r.addFunction("KORVA_MAT.ESTOQUE_ATUAL", 3,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto dia = dateArg(a.at(1));
                      // A missing argument gives null, which stays distinct from the 0 returned
                      // when the material simply has no stock row.
                      if (a.at(0).isNull() || !dia || a.at(2).isNull())
                          return {};
                      // Comparing with the day after takes in rows stamped at any hour of the day
                      // itself, given a day at midnight. Newest first means the first row read is
                      // the answer: with 50 on 1 March and 80 on 10 March, asking for 9 March
                      // gives 50 and for 10 March gives 80.
                      auto cur = c.query(
                          "SELECT QUANTIDADE FROM KORVA_MAT.SALDO_ESTOQUE WHERE CODIGO_MATERIAL = "
                          ":m AND CODIGO_EMPRESA = :e AND DATA < :d + 1 ORDER BY DATA DESC",
                          {{"m", a.at(0), db::DataType::Float},
                           {"e", a.at(2), db::DataType::Float},
                           {"d", db::Value(*dia), db::DataType::Date}});
                      // No row up to the day counts as no stock, so 28 February in that case gives
                      // 0. A row whose quantity is null is returned as null.
                      return cur->next() ? cur->value(0) : db::Value(0);
                  });
    // The price of the product in the table on the day: the latest in force.
    r.addFunction("KORVA_VEN.PKG_AJUSTE_PRECO_ITEM.PRECO_CALCULADO_DATA", 3,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto dia = dateArg(a.at(2));
                      if (a.at(0).isNull() || a.at(1).isNull() || !dia)
                          return {};
                      // The start dates work like the stock days: a price of 10.00 from 1 January
                      // and 12.00 from 1 February give 10.00 for 31 January and 12.00 for 1
                      // February. The table keeps no end date; a price holds until a later row
                      // replaces it.
                      auto cur = c.query(
                          "SELECT PRECO FROM KORVA_VEN.PRECO_ITEM WHERE TABELA_PRECO = :t AND "
                          "SEQUENCIAL_PRODUTO = :p AND DATA_VIGENCIA < :d + 1 "
                          "ORDER BY DATA_VIGENCIA DESC",
                          {{"t", a.at(0), db::DataType::Float},
                           {"p", a.at(1), db::DataType::Float},
                           {"d", db::Value(*dia), db::DataType::Date}});
                      // Unlike the stock, a missing price is null and not 0, so a caller can tell
                      // a product without a price from one priced at zero.
                      return cur->next() ? cur->value(0) : db::Value();
                  });

    using T = db::DataType;
    db::TableFunction f;
    f.name = "KORVA_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE";
    // The rows pushed below follow this order. The company is not among the columns, so when
    // several companies are taken a row does not tell which of them voided the number.
    f.columns = {{"DATA_CRIACAO", T::Date}, {"SERIE", T::Text}, {"NUMERO", T::Float}};
    // The fourth argument 1 takes every company of the CNPJ, else the company alone.
    f.argc = 4;
    // Three arguments, company, start and end, are enough; the fourth may be left out.
    f.minArgc = 3;
    f.fn = [](db::Connection &c, const std::vector<db::Value> &a) {
        db::TableFunction::Rows rows;
        const auto de = dateArg(a.at(1)), ate = dateArg(a.at(2));
        if (a.at(0).isNull() || !de || !ate)
            return rows;
        // The size is tested first because a call with three arguments has no a[3] to read. An
        // absent or null flag, or a number other than 1, selects the company alone.
        const bool grupo = a.size() > 3 && !a[3].isNull() && a[3].toInteger() == 1;
        // For the group, the inner query finds the company's CGC and the outer one each company
        // with the same CGC. TRIM keeps padding from separating equal numbers, but the rest is
        // compared as text, so a branch with a CNPJ of its own is not included. A company whose
        // CGC is null matches nothing, not even itself. Both forms use :e, which lets one
        // parameter list serve them.
        auto cur = c.query(
            std::string("SELECT DATA_CRIACAO, SERIE, NUMERO FROM KORVA_FIS.CTE_INUTILIZADO I "
                        "WHERE ") +
                (grupo ? "I.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA "
                         "E WHERE TRIM(E.CGC) = (SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X "
                         "WHERE X.CODIGO_EMPRESA = :e))"
                       : "I.CODIGO_EMPRESA = :e") +
                " AND TRUNC(I.DATA_CRIACAO) BETWEEN :de AND :ate ORDER BY SERIE, NUMERO",
            {{"e", a.at(0), T::Float},
             {"de", db::Value(*de), T::Date},
             {"ate", db::Value(*ate), T::Date}});
        // The table already holds one row per number, so rows are copied as they come, with no
        // range to expand.
        while (cur->next())
            rows.push_back({cur->value(0), cur->value(1), cur->value(2)});
        return rows;
    };
    // The definition is moved into the registry, so it must be complete by this point; `f` is not
    // to be used afterwards.
    db::TableFunctions::instance().add(std::move(f));
}

} // namespace erpdb::detail
