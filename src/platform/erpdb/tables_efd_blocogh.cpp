// What EFD blocks G and H read: the CIAP (assets with their installments, categories with their
// acquisition accounts, cost centres, the chart-of-accounts functions) and the stock (warehouses,
// stock balances, families, costs, price tables) with the saved inventory of block H. A table
// declared here as well as elsewhere only gains the columns it lacks.
#include "functions.h"
#include "schema.h"

#include "db/connection.h"
#include "db/datetime.h"
#include "db/routines.h"

#include <optional>
#include <string>

namespace erpdb::detail {

namespace {

// The first column of the first row, or `padrao` without one.
db::Value primeiro(db::Connection &c, const std::string &sql, const db::Binds &binds,
                   db::Value padrao) {
    auto cur = c.query(sql, binds);
    if (!cur->next() || cur->value(0).isNull())
        return padrao;
    return cur->value(0);
}

} // namespace

std::vector<TableDef> efdBlocoGHTables() {
    return {
        // An asset of the CIAP: ID_BEM its id, CODIGO_BEM the code the file shows, the incoming
        // item it came from (SEQUENCIAL_ITEM_ENTRADA, an ID_ITEM_NOTA), the principal asset it
        // is aggregated to, its cost centre, location note and useful life in years.
        {"KORVA_FIS.BEM", R"(
ID_BEM NUMBER(10)
DATA_BAIXA DATE
VALOR_ORIGINAL_CIAP NUMBER(15,2)
VALOR_BASE_CIAP NUMBER(15,2)
SEQUENCIAL_ITEM_ENTRADA NUMBER(10)
CODIGO_BEM_PRINCIPAL NUMBER(10)
ID_OBJETO_CUSTO NUMBER(10)
LOCALIZACAO VARCHAR2(4000)
VIDA_UTIL NUMBER(5,2))",
         ""},
        // The monthly installments of an asset's credit.
        {"KORVA_FIS.CONTA_CORRENTE_CIAP", R"(
ID_CONTA_CORRENTE_CIAP NUMBER(10) NOT NULL
ID_BEM NUMBER(10)
NUMERO_PARCELA NUMBER(3)
VALOR NUMBER(15,4)
DATA_REFERENCIA DATE
ATIVO NUMBER(1))",
         "ID_CONTA_CORRENTE_CIAP"},
        // The acquisition account of a category: a CODIGO_CONTA_CONTABIL of the asset's company.
        {"KORVA_FIS.CATEGORIA", "CODIGO_CONTA_AQUISICAO VARCHAR2(30)", ""},
        // NATUREZA is the account group (COD_NAT_CC).
        {"KORVA_FIS.CONTA_CONTABIL", "ATIVA NUMBER(1)\nDATA_CADASTRO DATE", ""},
        {"KORVA_GER.OBJETO_CUSTO", R"(
ID_OBJETO_CUSTO NUMBER(10) NOT NULL
CODIGO VARCHAR2(60)
DESCRICAO VARCHAR2(100)
DATA_CADASTRO DATE
ATIVO NUMBER(1))",
         "ID_OBJETO_CUSTO"},

        // A warehouse; TERCEIROS 1 holds the company's goods at another party, 2 another
        // party's goods at the company, that party being ID_ENTIDADE_RELACIONADA.
        {"KORVA_MAT.ALMOXARIFADO", R"(
CODIGO_ALMOXARIFADO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
DESCRICAO VARCHAR2(60)
TERCEIROS NUMBER(1)
ID_ENTIDADE_RELACIONADA NUMBER(10))",
         "CODIGO_ALMOXARIFADO"},
        // The stock of a material in a warehouse from a day on.
        {"KORVA_MAT.ESTOQUE", R"(
CODIGO_ALMOXARIFADO NUMBER(10) NOT NULL
CODIGO_MATERIAL NUMBER(10) NOT NULL
DATA_MOVIMENTO DATE NOT NULL
QUANTIDADE NUMBER(15,4))",
         "CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_MOVIMENTO"},
        {"KORVA_MAT.FAMILIA", R"(
CODIGO_FAMILIA NUMBER(10) NOT NULL
DESCRICAO VARCHAR2(60)
IMPRIME_INVENTARIO NUMBER(1))",
         "CODIGO_FAMILIA"},
        // SITUACAO "B" an inactive material; APLICACAO_DIRETA 1 a material consumed as bought.
        {"KORVA_MAT.MATERIAL", R"(
CODIGO_FAMILIA NUMBER(10)
APLICACAO_DIRETA NUMBER(1)
CUSTO_MERCADO NUMBER(15,6))",
         ""},
        // The average cost of a material in a company from a day on.
        {"KORVA_MAT.CUSTO_MEDIO_MATERIAL", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
CODIGO_MATERIAL NUMBER(10) NOT NULL
DATA DATE NOT NULL
CUSTO_MEDIO NUMBER(15,6))",
         "CODIGO_EMPRESA, CODIGO_MATERIAL, DATA"},
        // The production cost of a product from a day on.
        {"KORVA_PCP.CUSTO_PRODUTO", R"(
CODIGO_PRODUTO NUMBER(10) NOT NULL
DATA DATE NOT NULL
CUSTO NUMBER(15,6))",
         "CODIGO_PRODUTO, DATA"},
        // KORVA_VEN.PRECO_ITEM.TABELA_PRECO holds the table's SEQUENCIAL_TABELA_PRECO.
        {"KORVA_VEN.TABELA_PRECO", R"(
SEQUENCIAL_TABELA_PRECO NUMBER(10) NOT NULL
NUMERO_TABELA NUMBER(10)
DESCRICAO VARCHAR2(60)
CANCELADO NUMBER(1))",
         "SEQUENCIAL_TABELA_PRECO"},

        // The saved inventory of a company (its code as text), period and base date.
        {"KORVA_FIS.INVENTARIO_EFD", R"(
ID_INVENTARIO_EFD NUMBER(10) NOT NULL
EMPRESA VARCHAR2(10)
DATA_INICIAL DATE
DATA_FINAL DATE
DATA_BASE DATE
COD_ITEM VARCHAR2(60)
DESCRICAO VARCHAR2(200)
UNID VARCHAR2(6)
QTD NUMBER(15,3)
VL_UNIT NUMBER(15,6)
VL_ITEM NUMBER(15,2)
IND_PROP NUMBER(1)
COD_PART VARCHAR2(60)
CODIGO_ALMOXARIFADO VARCHAR2(10))",
         "ID_INVENTARIO_EFD"},
    };
}

void registerEfdBlocoGHFunctions() {
    auto &r = db::Routines::instance();
    using T = db::DataType;

    // 1 when another account of the company sits below the classification ("1.2" under "1").
    r.addFunction("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 2,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      if (a.at(0).isNull() || a.at(1).isNull())
                          return db::Value(0);
                      return primeiro(c,
                                      "SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL WHERE "
                                      "CODIGO_EMPRESA = :e AND CLASSIFICACAO LIKE :c",
                                      {{"e", a.at(1), T::Float},
                                       {"c", db::Value(a.at(0).toString() + ".%"), T::Text}},
                                      db::Value(0))
                                         .toInteger() > 0
                                 ? db::Value(1)
                                 : db::Value(0);
                  });
    // The level of a classification: its parts between dots ("1.2.03" is 3).
    r.addFunction("KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL", 1,
                  [](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
                      if (a.at(0).isNull())
                          return {};
                      const std::string s = a.at(0).toString();
                      long n = 1;
                      for (char ch : s)
                          n += ch == '.';
                      return db::Value(static_cast<long long>(n));
                  });

    // The stock of a material in a warehouse on a day: the latest balance up to it, 0 without.
    r.addFunction("KORVA_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", 3,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto d = dateArg(a.at(2));
                      if (a.at(0).isNull() || a.at(1).isNull() || !d)
                          return db::Value(0);
                      return primeiro(c,
                                      "SELECT QUANTIDADE FROM KORVA_MAT.ESTOQUE WHERE "
                                      "CODIGO_MATERIAL = :m AND CODIGO_ALMOXARIFADO = :a AND "
                                      "DATA_MOVIMENTO < :d + 1 ORDER BY DATA_MOVIMENTO DESC",
                                      {{"m", a.at(0), T::Float},
                                       {"a", a.at(1), T::Float},
                                       {"d", db::Value(*d), T::Date}},
                                      db::Value(0));
                  });
    // The average cost of a material in a company on a day; Null without one.
    r.addFunction("KORVA_MAT.CUSTO_MEDIO", 3,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto d = dateArg(a.at(1));
                      if (a.at(0).isNull() || !d || a.at(2).isNull())
                          return {};
                      return primeiro(c,
                                      "SELECT CUSTO_MEDIO FROM KORVA_MAT.CUSTO_MEDIO_MATERIAL "
                                      "WHERE CODIGO_MATERIAL = :m AND CODIGO_EMPRESA = :e AND "
                                      "DATA < :d + 1 ORDER BY DATA DESC",
                                      {{"m", a.at(0), T::Float},
                                       {"e", a.at(2), T::Float},
                                       {"d", db::Value(*d), T::Date}},
                                      db::Value());
                  });
    // The production cost of a product on a day (the warehouse is not told apart); Null without.
    r.addFunction("KORVA_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO", 3,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto d = dateArg(a.at(1));
                      if (a.at(0).isNull() || !d)
                          return {};
                      return primeiro(c,
                                      "SELECT CUSTO FROM KORVA_PCP.CUSTO_PRODUTO WHERE "
                                      "CODIGO_PRODUTO = :p AND DATA < :d + 1 ORDER BY DATA DESC",
                                      {{"p", a.at(0), T::Float}, {"d", db::Value(*d), T::Date}},
                                      db::Value());
                  });
    // The unit value of the material's latest incoming item up to the day; Null without one.
    r.addFunction(
        "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 2,
        [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
            const auto d = dateArg(a.at(1));
            if (a.at(0).isNull() || !d)
                return {};
            return primeiro(
                c,
                "SELECT I.VALOR_UNITARIO FROM KORVA_MAT.ITEM_ENTRADA I JOIN "
                "KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = "
                "I.SEQUENCIAL_NOTA_ENTRADA WHERE I.CODIGO_MATERIAL = :m AND "
                "N.SITUACAO = 'N' AND NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :d + 1 "
                "ORDER BY NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) DESC, I.ID_ITEM_NOTA DESC",
                {{"m", a.at(0), T::Float}, {"d", db::Value(*d), T::Date}}, db::Value());
        });
}

} // namespace erpdb::detail
