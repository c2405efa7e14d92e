// What EFD block K reads: the plant's production orders and lots, technical sheets, slaughter
// lots, carcass and deboning weighings, requisitions, composed incoming items, warehouses and
// their stock, shipped order items, and the stock function. A table named here that an earlier list
// declares gets these columns added to it.
#include "functions.h"
#include "schema.h"

#include "db/routines.h"
#include "db/tablefunctions.h"

namespace erpdb::detail {

std::vector<TableDef> efdBlocoKTables() {
    return {
        // TIPO_PROCESSO: "A" slaughter, "B" processing by an outside party, else own processing.
        {"KORVA_PCP.LINHA_PRODUCAO", "TIPO_PROCESSO VARCHAR2(1)", ""},
        // OPERACAO: "P" production, "R" reprocessing, "C" reclassification.
        {"KORVA_PCP.TABELA_PCP", R"(
DATA_ENCERRAMENTO DATE
OPERACAO VARCHAR2(1)
PRODUCAO_CONJUNTA NUMBER(1)
ORIGEM VARCHAR2(1)
ID_FAMILIA NUMBER(10)
CODIGO_PRODUTO_ORIGEM NUMBER(10))",
         ""},
        // MIUDOS 1: the family's products are offal, made of the heads slaughtered.
        {"KORVA_PCP.FAMILIA", R"(
ID_FAMILIA NUMBER(10) NOT NULL
DESCRICAO VARCHAR2(60)
ORDEM_CUSTO VARCHAR2(10)
MIUDOS NUMBER(1))",
         "ID_FAMILIA"},
        {"KORVA_PCP.PARAMETRO_LOTE", R"(
ID_PARAMETRO_LOTE NUMBER(10) NOT NULL
DESCRICAO VARCHAR2(60)
SOBRA_PRODUCAO NUMBER(1))",
         "ID_PARAMETRO_LOTE"},
        // ESPECIE_MOVIMENTO: "PRD" production, "REP" reprocessing.
        {"KORVA_PCP.LOTE_ENTRADA", R"(
ID_LOTE_ENTRADA NUMBER(10) NOT NULL
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
ESPECIE_MOVIMENTO VARCHAR2(3)
PESO NUMBER(15,3)
QUANTIDADE NUMBER(15,3)
DATA_PRODUCAO DATE
ID_PARAMETRO_LOTE NUMBER(10))",
         "ID_LOTE_ENTRADA"},
        // MOVIMENTO_MANUAL 1: a product moved into stock by hand through its stock account.
        {"KORVA_PCP.ITEM_TABELA_PCP", R"(
ID_ITEM_TABELA_PCP NUMBER(10) NOT NULL
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
MOVIMENTO_MANUAL NUMBER(1)
PESO NUMBER(15,3)
QUANTIDADE NUMBER(15,3)
DATA_MOVIMENTO DATE)",
         "ID_ITEM_TABELA_PCP"},
        {"KORVA_PCP.FICHA_TECNICA", R"(
ID_FICHA_TECNICA NUMBER(10) NOT NULL
CODIGO_PRODUTO NUMBER(10)
SITUACAO VARCHAR2(1))",
         "ID_FICHA_TECNICA"},
        {"KORVA_PCP.FICHA_TECNICA_ITEM", R"(
ID_FICHA_TECNICA_ITEM NUMBER(10) NOT NULL
ID_FICHA_TECNICA NUMBER(10)
CODIGO_MATERIAL NUMBER(10)
QUANTIDADE NUMBER(15,6))",
         "ID_FICHA_TECNICA_ITEM"},
        {"KORVA_PCP.FICHA_TECNICA_ITEM_SUB", R"(
ID_FICHA_TECNICA_ITEM NUMBER(10) NOT NULL
CODIGO_PRODUTO_SUBSTITUTO NUMBER(10) NOT NULL)",
         "ID_FICHA_TECNICA_ITEM, CODIGO_PRODUTO_SUBSTITUTO"},
        // A carcass quartered into a lot.
        {"KORVA_PCP.QUARTEIO", R"(
ID_QUARTEIO NUMBER(10) NOT NULL
ID_CARCACA_PESAGEM NUMBER(10)
ID_LOTE_ENTRADA NUMBER(10)
PESO NUMBER(15,3))",
         "ID_QUARTEIO"},
        {"KORVA_PCP.TRANSFORMACAO_PRODUTO", R"(
ID_TRANSFORMACAO_PRODUTO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
CODIGO_PRODUTO_ORIGEM NUMBER(10)
CODIGO_PRODUTO_DESTINO NUMBER(10)
PESO NUMBER(15,3)
QUANTIDADE NUMBER(15,3)
DATA_ENCERRAMENTO DATE)",
         "ID_TRANSFORMACAO_PRODUTO"},
        // Inputs returned from an outside party's processing: TIPO "A" applied to the product.
        {"KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", R"(
ID_RET_BENEFICIAMENTO NUMBER(10) NOT NULL
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
CODIGO_MATERIAL NUMBER(10)
TIPO VARCHAR2(1)
APLICACAO_DIRETA NUMBER(1)
QUANTIDADE NUMBER(15,3))",
         "ID_RET_BENEFICIAMENTO"},
        // Products sent to an outside party for processing, by the remittance note's date.
        {"KORVA_PCP.TABELA_PCP_REM_BENEFICIAMENTO", R"(
ID_REM_BENEFICIAMENTO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
QUANTIDADE NUMBER(15,3)
DATA_SAIDA_ENTRADA DATE)",
         "ID_REM_BENEFICIAMENTO"},
        // A product's yield in percent: the composed one, else the standard one.
        {"KORVA_VEN.PRODUTO", R"(
RENDIMENTO_COMPOSTO NUMBER(7,4)
RENDIMENTO_PADRAO NUMBER(7,4))",
         ""},
        // The raw-material group a product is made from and a deboning weighing feeds.
        {"KORVA_VEN.PRODUTO", "GRUPO_MATERIA_PRIMA NUMBER(10)", ""},
        // The net weight a technical sheet's quantities per unit are divided by (0210), and
        // the kind of a sheet's item ("G" for the ones no component counts).
        {"KORVA_VEN.PRODUTO", "PESO_LIQUIDO NUMBER(15,3)", ""},
        {"KORVA_PCP.FICHA_TECNICA_ITEM", "TIPO_ITEM VARCHAR2(1)", ""},
        // A species: its carcass product, the product it is received as and the material
        // the cattle bought as it are registered under.
        {"KORVA_PEC.ESPECIE", R"(
ID_ESPECIE NUMBER(5) NOT NULL
DESCRICAO VARCHAR2(60)
CODIGO_PRODUTO NUMBER(10)
CODIGO_PRODUTO_RECEBIMENTO NUMBER(10)
CODIGO_MATERIAL_RECEBIMENTO NUMBER(10))",
         "ID_ESPECIE"},
        // The species an incoming document item bought.
        {"KORVA_PEC.ITEM_ESPECIE_NOTA", R"(
ID_ITEM_ESPECIE_NOTA NUMBER(10) NOT NULL
ID_ITEM_NOTA NUMBER(10)
ID_ESPECIE NUMBER(5))",
         "ID_ITEM_ESPECIE_NOTA"},
        {"KORVA_PEC.LOTE_ABATE", R"(
ID_LOTE_ABATE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
ID_LINHA_PRODUCAO NUMBER(10)
ID_ESPECIE NUMBER(5)
DATA_ABATE DATE
QUANTIDADE_CABECAS NUMBER(7))",
         "ID_LOTE_ABATE"},
        {"KORVA_PEC.CARCACA_PESAGEM", R"(
ID_CARCACA_PESAGEM NUMBER(10) NOT NULL
ID_LOTE_ABATE NUMBER(10)
DATA_PESAGEM DATE
PESO NUMBER(15,3))",
         "ID_CARCACA_PESAGEM"},
        // ID_LOTE_ENTRADA: the lot weighed back into deboning, when it is one.
        {"KORVA_PEC.PESAGEM_DESOSSA", R"(
ID_PESAGEM_DESOSSA NUMBER(10) NOT NULL
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
GRUPO_MATERIA_PRIMA NUMBER(10)
ID_LOTE_ENTRADA NUMBER(10)
DATA_PESAGEM DATE
PESO NUMBER(15,3))",
         "ID_PESAGEM_DESOSSA"},
        // An incoming note's material split into the materials it is made of.
        {"KORVA_MAT.ITEM_ENTRADA_COMPOSTO", R"(
ID_ITEM_ENTRADA_COMPOSTO NUMBER(10) NOT NULL
SEQUENCIAL_NOTA_ENTRADA NUMBER(10)
CODIGO_MATERIAL NUMBER(10)
CODIGO_MATERIAL_COMPOSTO NUMBER(10)
QUANTIDADE NUMBER(15,3))",
         "ID_ITEM_ENTRADA_COMPOSTO"},
        // A withdrawal of materials for a product (and its order).
        {"KORVA_MAT.REQUISICAO", R"(
ID_REQUISICAO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
DATA_REQUISICAO DATE)",
         "ID_REQUISICAO"},
        {"KORVA_MAT.ITEM_REQUISICAO", R"(
ID_ITEM_REQUISICAO NUMBER(10) NOT NULL
ID_REQUISICAO NUMBER(10)
CODIGO_MATERIAL NUMBER(10)
QUANTIDADE NUMBER(15,3))",
         "ID_ITEM_REQUISICAO"},
        // TERCEIROS: 0 own stock here, 1 own stock held by the entity, 2 the entity's stock here.
        {"KORVA_MAT.ALMOXARIFADO", R"(
CODIGO_ALMOXARIFADO NUMBER(5) NOT NULL
CODIGO_EMPRESA NUMBER(5)
DESCRICAO VARCHAR2(60)
TERCEIROS NUMBER(1)
ID_ENTIDADE NUMBER(10))",
         "CODIGO_ALMOXARIFADO"},
        // The balance of a material in a warehouse from a day on.
        {"KORVA_MAT.SALDO_ALMOXARIFADO", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
CODIGO_ALMOXARIFADO NUMBER(5) NOT NULL
CODIGO_MATERIAL NUMBER(10) NOT NULL
DATA DATE NOT NULL
QUANTIDADE NUMBER(15,3)
PESO NUMBER(15,3))",
         "CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA"},
        // A production order of the plant: its number, the production table it runs on and
        // its product; an offal order is one whose table's family is offal (FAMILIA.MIUDOS).
        {"KORVA_PCP.ORDEM_PRODUCAO", R"(
ID_ORDEM_PRODUCAO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
NUMERO_OP VARCHAR2(40)
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
DATA_INICIO DATE
DATA_FIM DATE)",
         "ID_ORDEM_PRODUCAO"},
        // The order a deboning weighing was made for.
        {"KORVA_PEC.PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO NUMBER(10)", ""},
        // A product weighed off a production line (offal weighed as it is made).
        {"KORVA_PCP.PESAGEM_PRODUTO", R"(
ID_PESAGEM_PRODUTO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
ID_TABELA_PCP NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
DATA_PESAGEM DATE
PESO NUMBER(15,3))",
         "ID_PESAGEM_PRODUTO"},
        // A stock movement of a material in a warehouse: TIPO_MOVIMENTO "E" in, "S" out; a
        // product entered by hand for a production table names it; a stock adjustment of a
        // slaughter price lot (one raw material turned into another) names both.
        {"KORVA_MAT.CONTA_CORRENTE_ESTOQUE", R"(
ID_CONTA_CORRENTE_ESTOQUE NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
CODIGO_ALMOXARIFADO NUMBER(5)
CODIGO_MATERIAL NUMBER(10)
TIPO_MOVIMENTO VARCHAR2(1)
ID_TABELA_PCP NUMBER(10)
DATA_MOVIMENTO DATE
QUANTIDADE NUMBER(15,3)
PESO NUMBER(15,3)
ID_AJUSTE_ESTOQUE NUMBER(10)
ID_PRECO_LOTE_ABATE NUMBER(10))",
         "ID_CONTA_CORRENTE_ESTOQUE"},
        // The production tables of the period's orders, as GRAVA_TABELA_PCP links them for a
        // company and period: what the consumption of an order (K235) is read through.
        {"KORVA_FIS.BLOCO_K230", R"(
CODIGO_EMPRESA NUMBER(5) NOT NULL
DATA_INICIAL DATE NOT NULL
NUMERO_OP VARCHAR2(40) NOT NULL
CODIGO_PRODUTO NUMBER(10) NOT NULL
ID_TABELA_PCP NUMBER(10) NOT NULL
DATA_FINAL DATE
ID_APURACAO_ICMS NUMBER(10))",
         "CODIGO_EMPRESA, DATA_INICIAL, NUMERO_OP, CODIGO_PRODUTO, ID_TABELA_PCP"},
        // A sheet's item that is a sheet of its own (a sub-sheet), whose items it stands for.
        {"KORVA_PCP.FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA_COMPONENTE NUMBER(10)", ""},
        // Order items, the batches they were filled from and the product stock account: an
        // item's entry ("E") of a product its batches are not of turned those into it.
        {"KORVA_VEN.ITEM_PEDIDO", R"(
ID_ITEM_PEDIDO NUMBER(10) NOT NULL
SEQUENCIAL_PEDIDO NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
QUANTIDADE NUMBER(15,3)
PESO NUMBER(15,3))",
         "ID_ITEM_PEDIDO"},
        {"KORVA_VEN.ITEM_PEDIDO_LOTE", R"(
ID_ITEM_PEDIDO_LOTE NUMBER(10) NOT NULL
ID_ITEM_PEDIDO NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
PESO NUMBER(15,3))",
         "ID_ITEM_PEDIDO_LOTE"},
        {"KORVA_VEN.CONTA_CORRENTE_PRODUTO", R"(
ID_CONTA_CORRENTE_PRODUTO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
CODIGO_ALMOXARIFADO NUMBER(5)
CODIGO_PRODUTO NUMBER(10)
TIPO_MOVIMENTO VARCHAR2(1)
DATA_ESTOQUE DATE
QUANTIDADE NUMBER(15,3)
QUANTIDADE2 NUMBER(15,3)
ID_ITEM_PEDIDO NUMBER(10))",
         "ID_CONTA_CORRENTE_PRODUTO"},
    };
}

std::vector<ViewDef> efdBlocoKViews() {
    // The stock account with the material's unit and the warehouse's company.
    return {{"KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE",
             "SELECT C.*, M.UNIDADE_MEDIDA FROM \"KORVA_MAT.CONTA_CORRENTE_ESTOQUE\" C "
             "LEFT JOIN \"KORVA_MAT.MATERIAL\" M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL"}};
}

namespace {

// The orders of a company whose production runs in the period, linked to their production
// tables: the period's rows of KORVA_FIS.BLOCO_K230 written again.
void gravaTabelaPcp(db::ProcedureCall &call) {
    using T = db::DataType;
    const auto inicio = dateArg(call.arg("p_data_inicial", 0));
    const auto fim = dateArg(call.arg("p_data_final", 1));
    const db::Value empresa = call.arg("p_codigo_empresa", 2);
    const auto apuracao = call.optionalArg("p_id_apuracao_icms", 3);
    if (!inicio || !fim || empresa.isNull())
        return;
    db::Connection &c = call.connection();
    const db::Binds chave = {{"e", empresa, T::Float}, {"di", db::Value(*inicio), T::Date}};
    c.execute("DELETE FROM KORVA_FIS.BLOCO_K230 WHERE CODIGO_EMPRESA = :e AND DATA_INICIAL = :di",
              chave);
    c.execute("INSERT INTO KORVA_FIS.BLOCO_K230 (CODIGO_EMPRESA, DATA_INICIAL, NUMERO_OP, "
              "CODIGO_PRODUTO, ID_TABELA_PCP, DATA_FINAL, ID_APURACAO_ICMS) "
              "SELECT DISTINCT :e, :di, O.NUMERO_OP, O.CODIGO_PRODUTO, O.ID_TABELA_PCP, :df, :a "
              "FROM KORVA_PCP.ORDEM_PRODUCAO O "
              "WHERE O.CODIGO_EMPRESA = :e AND O.NUMERO_OP IS NOT NULL "
              "AND O.CODIGO_PRODUTO IS NOT NULL AND O.ID_TABELA_PCP IS NOT NULL "
              "AND O.DATA_INICIO < :df + 1 AND NVL(O.DATA_FIM, :di) >= :di",
              {{"e", empresa, T::Float},
               {"di", db::Value(*inicio), T::Date},
               {"df", db::Value(*fim), T::Date},
               {"a", apuracao ? *apuracao : db::Value(), T::Float}});
}

// The period's orders of one kind (offal or not) as BLOCO_K230 links them: one row per order,
// product and production table, with what its lots produced in the period (kilograms for an
// item counted in kilograms, else pieces).
db::TableFunction::Rows ordens(db::Connection &c, const std::vector<db::Value> &a, int miudos) {
    using T = db::DataType;
    db::TableFunction::Rows rows;
    const auto inicio = dateArg(a.at(0));
    const auto fim = dateArg(a.at(1));
    if (!inicio || !fim || a.at(2).isNull())
        return rows;
    auto cur =
        c.query("SELECT 'K230', O.DATA_INICIO, O.DATA_FIM, O.NUMERO_OP, TO_CHAR(O.CODIGO_PRODUTO), "
                "O.CODIGO_PRODUTO, NVL((SELECT SUM(CASE WHEN M.UNIDADE_MEDIDA = 'KG' THEN L.PESO "
                "ELSE L.QUANTIDADE END) FROM KORVA_PCP.LOTE_ENTRADA L "
                "JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = L.CODIGO_PRODUTO "
                "LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL "
                "WHERE L.ID_TABELA_PCP = B.ID_TABELA_PCP AND L.CODIGO_PRODUTO = B.CODIGO_PRODUTO "
                "AND L.DATA_PRODUCAO >= :di AND L.DATA_PRODUCAO < :df + 1), 0) "
                "FROM KORVA_FIS.BLOCO_K230 B "
                "JOIN KORVA_PCP.ORDEM_PRODUCAO O ON O.NUMERO_OP = B.NUMERO_OP "
                "AND O.ID_TABELA_PCP = B.ID_TABELA_PCP AND O.CODIGO_PRODUTO = B.CODIGO_PRODUTO "
                "AND O.CODIGO_EMPRESA = B.CODIGO_EMPRESA "
                "JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = B.ID_TABELA_PCP "
                "LEFT JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA "
                "WHERE B.CODIGO_EMPRESA = :e AND B.DATA_INICIAL = :di AND NVL(F.MIUDOS, 0) = :m "
                "ORDER BY O.NUMERO_OP, O.CODIGO_PRODUTO, B.ID_TABELA_PCP",
                {{"e", a.at(2), T::Float},
                 {"di", db::Value(*inicio), T::Date},
                 {"df", db::Value(*fim), T::Date},
                 {"m", miudos, T::Integer}});
    while (cur->next()) {
        std::vector<db::Value> row;
        for (int i = 0; i < 7; ++i)
            row.push_back(cur->value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void registerEfdBlocoKFunctions() {
    using T = db::DataType;
    db::TableFunction f;
    // The latest balance up to the day of each material of a company's warehouse; a Null
    // warehouse or material takes them all.
    f.name = "KORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
    f.columns = {{"CODIGO_EMPRESA", T::Float},
                 {"CODIGO_ALMOXARIFADO", T::Float},
                 {"CODIGO_MATERIAL", T::Float},
                 {"QUANTIDADE", T::Float},
                 {"PESO", T::Float}};
    f.argc = 4;
    f.fn = [](db::Connection &c, const std::vector<db::Value> &a) {
        db::TableFunction::Rows rows;
        const auto ate = dateArg(a.at(3));
        if (a.at(0).isNull() || !ate)
            return rows;
        auto cur = c.query(
            "SELECT S.CODIGO_EMPRESA, S.CODIGO_ALMOXARIFADO, S.CODIGO_MATERIAL, S.QUANTIDADE, "
            "S.PESO FROM KORVA_MAT.SALDO_ALMOXARIFADO S "
            "WHERE S.CODIGO_EMPRESA = :e AND S.CODIGO_ALMOXARIFADO = NVL(:a, "
            "S.CODIGO_ALMOXARIFADO) AND S.CODIGO_MATERIAL = NVL(:m, S.CODIGO_MATERIAL) "
            "AND S.DATA = (SELECT MAX(X.DATA) FROM KORVA_MAT.SALDO_ALMOXARIFADO X "
            "WHERE X.CODIGO_EMPRESA = S.CODIGO_EMPRESA AND X.CODIGO_ALMOXARIFADO = "
            "S.CODIGO_ALMOXARIFADO AND X.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND X.DATA < :d + 1) "
            "ORDER BY S.CODIGO_ALMOXARIFADO, S.CODIGO_MATERIAL",
            {{"e", a.at(0), T::Float},
             {"a", a.at(1), T::Float},
             {"m", a.at(2), T::Float},
             {"d", db::Value(*ate), T::Date}});
        while (cur->next())
            rows.push_back(
                {cur->value(0), cur->value(1), cur->value(2), cur->value(3), cur->value(4)});
        return rows;
    };
    db::TableFunctions::instance().add(std::move(f));

    // The production orders of block K (layout 2.0.14): deboning orders and offal orders.
    for (const auto &[nome, miudos] : {std::pair{"KORVA_FIS.PKG_BLOCO_K.PPL_K230", 0},
                                       std::pair{"KORVA_FIS.PKG_BLOCO_K.PPL_K230_MIUDOS", 1}}) {
        db::TableFunction k;
        k.name = nome;
        k.columns = {{"REG", T::Text},    {"DT_INI_OP", T::Date}, {"DT_FIN_OP", T::Date},
                     {"NRO_OP", T::Text}, {"COD_ITEM", T::Text},  {"CODIGO_PRODUTO", T::Float},
                     {"QTDE", T::Float}};
        k.argc = 3;
        const int m = miudos;
        k.fn = [m](db::Connection &c, const std::vector<db::Value> &a) { return ordens(c, a, m); };
        db::TableFunctions::instance().add(std::move(k));
    }
    db::Routines::instance().addProcedure("KORVA_FIS.PKG_BLOCO_K.GRAVA_TABELA_PCP", gravaTabelaPcp);
}

} // namespace erpdb::detail
