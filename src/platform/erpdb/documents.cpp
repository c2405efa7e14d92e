// The document model: incoming notes (KORVA_MAT.NOTA_ENTRADA with KORVA_MAT.ITEM_ENTRADA) and
// outgoing notes (KORVA_MAT.NOTA_SAIDA with product items in KORVA_VEN.ITEM_SAIDA_PRODUTO and
// service items in KORVA_MAT.ITEM_NOTA_SERVICO). The three item tables share one fiscal column
// set and one id sequence, so KORVA_NFE.ITEM_NOTA can be their union and route updates back.
#include "schema.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace erpdb::detail {
namespace {

// Header columns common to both directions.
constexpr const char *kHeaderColumns = R"(
ID_NOTA_FISCAL NUMBER(10)
CODIGO_EMPRESA NUMBER(5)
ID_ENTIDADE NUMBER(10)
MODELO VARCHAR2(2)
ESPECIE VARCHAR2(5)
SERIE VARCHAR2(3)
SUBSERIE VARCHAR2(3)
DOCUMENTO NUMBER(9)
DATA_EMISSAO DATE
DATA_SAIDA_ENTRADA DATE
SITUACAO VARCHAR2(1)
SITUACAO_NFE VARCHAR2(1)
FORMA_EMISSAO VARCHAR2(20)
EMISSAO_PROPRIA NUMBER(1)
CHAVE_ACESSO VARCHAR2(44)
MODALIDADE_FRETE NUMBER(1)
TIPO_FRETE VARCHAR2(1)
VALOR_TOTAL NUMBER(15,2)
OBSERVACAO_LIVRO VARCHAR2(4000))";

// Item columns of every item table. Amounts stay on the item; the views zero them for
// cancelled, denied and voided notes.
constexpr const char *kItemColumns = R"(
SEQUENCIA NUMBER(5)
CODIGO_MATERIAL NUMBER(10)
CODIGO_PRODUTO NUMBER(10)
DESCRICAO VARCHAR2(120)
NCM VARCHAR2(10)
QUANTIDADE NUMBER(15,4)
UNIDADE_MEDIDA VARCHAR2(6)
VALOR_UNITARIO NUMBER(15,6)
VALOR_UNITARIO_PAUTA NUMBER(15,6)
VALOR_DESCONTO NUMBER(15,2)
TOTAL_ITEM NUMBER(15,2)
VALOR_CONTABIL NUMBER(15,2)
CFOP NUMBER(5,1)
DESPESAS_ACESSORIAS NUMBER(15,2)
VALOR_FRETE NUMBER(15,2)
VALOR_SEGURO NUMBER(15,2)
COD_CTA_ITEM VARCHAR2(30)
IND_MOV NUMBER(1)
CST_ICMS VARCHAR2(3)
BASE_CALCULO_ICMS NUMBER(15,2)
ALIQUOTA_ICMS NUMBER(7,4)
REDUCAO_BASE_ICMS NUMBER(7,4)
VALOR_ICMS NUMBER(15,2)
VALOR_ICMS_ISENTAS NUMBER(15,2)
VALOR_ICMS_OUTRAS NUMBER(15,2)
CST_IPI VARCHAR2(2)
BASE_CALCULO_IPI NUMBER(15,2)
ALIQUOTA_IPI NUMBER(7,4)
VLR_IPI_ITEM NUMBER(15,2)
VALOR_IPI_ISENTAS NUMBER(15,2)
VALOR_IPI_OUTRAS NUMBER(15,2)
BASE_CALCULO_ICMS_ST NUMBER(15,2)
ALIQUOTA_ICMS_ST NUMBER(7,4)
VALOR_ICMS_ST NUMBER(15,2)
UF_ST VARCHAR2(2)
BASE_CALCULO_ICMS_UF_DESTINO NUMBER(15,2)
ALIQUOTA_ICMS_INTER NUMBER(7,4)
ALIQ_ICMS_INTERNA_UF_DESTINO NUMBER(7,4)
ALIQ_INT_REDUCAO_DEST_DIFAL NUMBER(7,4)
ALIQUOTA_FCP_UF_DESTINO NUMBER(7,4)
VALOR_ICMS_INTER_UF_DESTINO NUMBER(15,2)
VALOR_ICMS_INTER_UF_REM NUMBER(15,2)
VALOR_COMBATE_POBREZA NUMBER(15,2)
DIFERENCIAL_ALIQUOTA_ICMS NUMBER(7,4)
VALOR_DIFAL NUMBER(15,2)
VALOR_ICMS_DIFERENCIAL NUMBER(15,2)
COD_AJUSTE_DIFAL VARCHAR2(10)
BASE_CREDITO_PRESUMIDO NUMBER(15,2)
ALIQUOTA_CREDITO_PRESUMIDO NUMBER(7,4)
VALOR_CREDITO_PRESUMIDO NUMBER(15,2)
COD_AJUSTE_CREDITO_PRESUMIDO VARCHAR2(10)
ID_HISTORICO_CRED_PRESUMIDO NUMBER(10)
COD_AJUSTE_PRESUMIDO_APURACAO VARCHAR2(10)
GERA_ESTORNO_DEBITO_INDEVIDO NUMBER(1)
VALOR_ESTORNO_DEBITO_INDEVIDO NUMBER(15,2)
BASE_DESONERACAO_ICMS NUMBER(15,2)
VALOR_DESONERACAO_ICMS NUMBER(15,2)
ALIQUOTA_DESONERACAO_ICMS NUMBER(7,4)
ALIQ_DESONERACAO_REDUCAO_ICMS NUMBER(7,4)
MOTIVO_DESONERACAO_ICMS VARCHAR2(2)
COD_AJUSTE_ICMS_DESONERADO VARCHAR2(10)
DESONERACAO_VALOR_ICMS NUMBER(15,2)
ALIQ_DESONERACAO_ICMS NUMBER(7,4)
CST_PIS VARCHAR2(2)
VALOR_PIS NUMBER(15,2)
CST_COFINS VARCHAR2(2)
VALOR_COFINS NUMBER(15,2)
CODIGO_BEM_INICIAL NUMBER(10)
ID_CATEGORIA_BEM NUMBER(10)
CONFERIDO NUMBER(1)
USUARIO_CONFERIDO VARCHAR2(30)
DATA_CONFERIDO DATE)";

// The item amounts a cancelled note must not carry into the books.
constexpr const char *kAmountColumns[] = {
    "VALOR_DESCONTO",
    "TOTAL_ITEM",
    "VALOR_CONTABIL",
    "DESPESAS_ACESSORIAS",
    "BASE_CALCULO_ICMS",
    "VALOR_ICMS",
    "VALOR_ICMS_ISENTAS",
    "VALOR_ICMS_OUTRAS",
    "BASE_CALCULO_IPI",
    "VLR_IPI_ITEM",
    "VALOR_IPI_ISENTAS",
    "VALOR_IPI_OUTRAS",
    "BASE_CALCULO_ICMS_ST",
    "VALOR_ICMS_ST",
    "BASE_CALCULO_ICMS_UF_DESTINO",
    "VALOR_ICMS_INTER_UF_DESTINO",
    "VALOR_ICMS_INTER_UF_REM",
    "VALOR_COMBATE_POBREZA",
    "VALOR_DIFAL",
    "VALOR_ICMS_DIFERENCIAL",
    "BASE_CREDITO_PRESUMIDO",
    "VALOR_CREDITO_PRESUMIDO",
    "VALOR_ESTORNO_DEBITO_INDEVIDO",
    "BASE_DESONERACAO_ICMS",
    "VALOR_DESONERACAO_ICMS",
    "DESONERACAO_VALOR_ICMS",
    "VALOR_PIS",
    "VALOR_COFINS",
};

// Item columns passed through unchanged (codes, rates, marks).
constexpr const char *kPlainItemColumns[] = {
    "ID_ITEM_NOTA",
    "SEQUENCIA",
    "CODIGO_MATERIAL",
    "NCM",
    "DESCRICAO",
    "QUANTIDADE",
    "UNIDADE_MEDIDA",
    "VALOR_UNITARIO",
    "CFOP",
    "COD_CTA_ITEM",
    "IND_MOV",
    "CST_ICMS",
    "ALIQUOTA_ICMS",
    "REDUCAO_BASE_ICMS",
    "CST_IPI",
    "ALIQUOTA_IPI",
    "ALIQUOTA_ICMS_ST",
    "UF_ST",
    "ALIQUOTA_ICMS_INTER",
    "ALIQ_ICMS_INTERNA_UF_DESTINO",
    "ALIQ_INT_REDUCAO_DEST_DIFAL",
    "ALIQUOTA_FCP_UF_DESTINO",
    "DIFERENCIAL_ALIQUOTA_ICMS",
    "COD_AJUSTE_DIFAL",
    "ALIQUOTA_CREDITO_PRESUMIDO",
    "COD_AJUSTE_CREDITO_PRESUMIDO",
    "ID_HISTORICO_CRED_PRESUMIDO",
    "COD_AJUSTE_PRESUMIDO_APURACAO",
    "GERA_ESTORNO_DEBITO_INDEVIDO",
    "ALIQUOTA_DESONERACAO_ICMS",
    "ALIQ_DESONERACAO_REDUCAO_ICMS",
    "MOTIVO_DESONERACAO_ICMS",
    "COD_AJUSTE_ICMS_DESONERADO",
    "ALIQ_DESONERACAO_ICMS",
    "CST_PIS",
    "CST_COFINS",
    "CODIGO_BEM_INICIAL",
    "ID_CATEGORIA_BEM",
};

// The columns KORVA_NFE.ITEM_NOTA lets the review grids and the credit batch write.
constexpr const char *kWritableItemColumns[] = {
    "CONFERIDO",
    "USUARIO_CONFERIDO",
    "DATA_CONFERIDO",
    "COD_AJUSTE_CREDITO_PRESUMIDO",
    "COD_AJUSTE_PRESUMIDO_APURACAO",
    "COD_AJUSTE_ICMS_DESONERADO",
    "ID_HISTORICO_CRED_PRESUMIDO",
    "ALIQUOTA_CREDITO_PRESUMIDO",
    "BASE_CREDITO_PRESUMIDO",
    "VALOR_CREDITO_PRESUMIDO",
};

std::string q(const std::string &name) {
    return "\"" + name + "\"";
}

// The interstate sharing totals of a note's items, kept on the note by triggers (one set for
// each item table: a note's product and service items are totalled apart). Declared without a
// type, so a sum keeps the integer or real SQLite gave it.
struct ItemTable {
    const char *table, *header, *key, *prefix;
};
constexpr ItemTable kItemTables[] = {
    {"KORVA_MAT.ITEM_ENTRADA", "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "ITENS"},
    {"KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "PRODUTOS"},
    {"KORVA_MAT.ITEM_NOTA_SERVICO", "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "SERVICOS"},
};
constexpr const char *kSharedColumns[] = {"VALOR_ICMS_INTER_UF_REM", "VALOR_ICMS_INTER_UF_DESTINO",
                                          "VALOR_COMBATE_POBREZA"};

std::string totalColumn(const ItemTable &t, const std::string &column) {
    return std::string(t.prefix) +
           column.substr(5); // VALOR_COMBATE_POBREZA -> PRODUTOS_COMBATE_POBREZA
}

std::string totalColumns(const char *header) {
    std::string out;
    for (const ItemTable &t : kItemTables)
        if (std::string(t.header) == header)
            for (const char *c : kSharedColumns)
                out += "\n" + totalColumn(t, c);
    return out;
}

// Sets the totals of the notes `where` chooses from their items.
std::string refreshTotals(const ItemTable &t, const std::string &where) {
    std::string set;
    for (const char *c : kSharedColumns)
        set += std::string(set.empty() ? "" : ", ") + totalColumn(t, c) + " = (SELECT SUM(IFNULL(" +
               c + ", 0)) FROM " + q(t.table) + " WHERE " + t.key + " = " + q(t.header) + "." +
               t.key + ")";
    return "UPDATE " + q(t.header) + " SET " + set + " WHERE " + where;
}

// A note counts as void for the books when cancelled ('C'), denied ('G') or its number voided
// ('I'), by the ERP's situation or by the electronic note's. Triggers keep the answer on the
// note (NOTA_ANULADA, 1 or 0): the views ask it of every amount of every item row, and reading
// one column costs a fraction of working the situations out each time.
constexpr const char *kVoidSituation =
    "CASE WHEN SITUACAO IN ('C', 'G', 'I') OR IFNULL(SITUACAO_NFE, ' ') IN ('C', 'G', 'I') "
    "THEN 1 ELSE 0 END";
constexpr const char *kVoidNote = "(nota.NOTA_ANULADA = 1)";
constexpr const char *kVoidColumn = "\nNOTA_ANULADA NUMBER(1)";

struct NoteTable {
    const char *table, *key;
};
constexpr NoteTable kNoteTables[] = {{"KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"},
                                     {"KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA"}};

// Sets the void flag of the notes `where` chooses.
std::string refreshVoid(const NoteTable &t, const std::string &where) {
    return "UPDATE " + q(t.table) + " SET NOTA_ANULADA = " + kVoidSituation + " WHERE " + where;
}

// EFD document situation: 02 cancelled, 04 denied, 05 voided number, 00 regular.
constexpr const char *kCodSit =
    "CASE WHEN nota.SITUACAO = 'C' OR nota.SITUACAO_NFE = 'C' THEN '02' "
    "WHEN nota.SITUACAO = 'G' OR nota.SITUACAO_NFE = 'G' THEN '04' "
    "WHEN nota.SITUACAO = 'I' OR nota.SITUACAO_NFE = 'I' THEN '05' "
    "ELSE '00' END";

// The EFD register a document's model belongs to.
constexpr const char *kRegistroEfd =
    "CASE WHEN nota.MODELO IN ('01', '1B', '04', '55', '65') THEN 'C100' "
    "WHEN nota.MODELO IN ('02', '2D', '2E') THEN 'C400' "
    "WHEN nota.MODELO IN ('06', '28', '29', '66') THEN 'C500' "
    "WHEN nota.MODELO = '59' THEN 'C800' "
    "WHEN nota.MODELO IN ('21', '22') THEN 'D500' "
    "WHEN nota.MODELO IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57', '63', '67') "
    "THEN 'D100' ELSE 'C100' END";

// The columns of a document view that the note alone gives: its keys, then what it says of
// itself and of its entity (these two lists end with ", "), then its category and buyer.
std::string noteKeyColumns(const std::string &headerKey, bool incoming) {
    return "nota.CODIGO_EMPRESA, nota.ID_NOTA_FISCAL, nota." + headerKey + " AS SEQUENCIAL_NOTA, " +
           (incoming ? "0" : "1") + " AS TIPO_DOCUMENTO, ";
}

std::string noteColumns(bool incoming) {
    std::string s =
        "nota.MODELO, nota.ESPECIE, nota.SERIE, nota.SUBSERIE, nota.DOCUMENTO, "
        "nota.DATA_EMISSAO, nota.DATA_SAIDA_ENTRADA, nota.SITUACAO, nota.SITUACAO_NFE, "
        "nota.FORMA_EMISSAO, nota.EMISSAO_PROPRIA, nota.CHAVE_ACESSO, nota.MODALIDADE_FRETE, "
        "nota.OBSERVACAO_LIVRO, " +
        std::string(kCodSit) + " AS COD_SIT, " + kRegistroEfd + " AS REGISTRO_EFD, ";
    // Third-party notes of registers C100 and C500 list their items (C170, C510); the company's own
    // electronic notes do not. The company's own communication bills list theirs (D510).
    s += std::string("CASE WHEN (((") + kRegistroEfd + ") IN ('C100', 'C500') AND " +
         (incoming ? "IFNULL(nota.EMISSAO_PROPRIA, 0) = 0" : "nota.MODELO = '01'") + ")" +
         (incoming ? "" : std::string(" OR (") + kRegistroEfd + ") = 'D500'") + ") AND NOT " +
         kVoidNote + " THEN 1 ELSE 0 END AS GERAREGISTROITEM, ";
    s +=
        "nota.ID_ENTIDADE, e.CPF_CNPJ, e.RG_INSCRICAO, e.NOME AS RAZAO_SOCIAL, e.CODIGO_MUNICIPIO, "
        "e.UF, e.TIPO_PESSOA, e.TIPO_ENTIDADE, e.SUFRAMA, e.DATA_VALIDADE_SUFRAMA, "
        "e.SIMPLES_NACIONAL, e.CODIGO_PAIS, ";
    return s;
}

std::string noteBuyerColumns(bool incoming) {
    if (incoming)
        return "nota.SEQUENCIAL_CATEGORIA_ENTRADA AS CATEGORIA, NULL AS SEQUENCIAL_PDV, "
               "NULL AS SEQUENCIAL_PEDIDO, 0 AS CONSUMIDOR_FINAL, "
               "NULL AS DESCRICAO_CONSUMIDOR_FINAL";
    return "nota.CATEGORIA, nota.SEQUENCIAL_PDV, nota.SEQUENCIAL_PEDIDO, "
           "IFNULL(nota.CONSUMIDOR_FINAL, 0) AS CONSUMIDOR_FINAL, "
           "CASE WHEN IFNULL(nota.CONSUMIDOR_FINAL, 0) = 1 THEN 'Consumidor final' "
           "ELSE 'Normal' END AS DESCRICAO_CONSUMIDOR_FINAL";
}

// The notes of a document view that lists items: a row for each note with an item in one of
// `itemTables`, the note's own columns alone. A query that reads the view as a set of such
// columns (IN, EXISTS, DISTINCT) reads the same set here, a row per note instead of per item.
std::string noteSelect(const std::vector<const char *> &itemTables, const std::string &headerTable,
                       const std::string &headerKey, bool incoming) {
    std::string items;
    for (const char *t : itemTables)
        items += std::string(items.empty() ? "" : " OR ") + "EXISTS (SELECT 1 FROM " + q(t) +
                 " item WHERE item." + headerKey + " = nota." + headerKey + ")";
    return "SELECT " + noteKeyColumns(headerKey, incoming) + noteColumns(incoming) +
           noteBuyerColumns(incoming) + ", " + efdBlocoCNoteColumns(incoming) + " FROM " +
           q(headerTable) +
           " nota LEFT JOIN \"KORVA_VEN.ENTIDADE\" e ON e.ID_ENTIDADE = nota.ID_ENTIDADE WHERE " +
           items;
}

std::string itemSelect(const std::string &itemTable, const std::string &headerTable,
                       const std::string &headerKey, bool incoming) {
    std::string s = "SELECT " + noteKeyColumns(headerKey, incoming) + "'" + itemTable +
                    "' AS TABELA_ITEM, " + noteColumns(incoming);
    for (const char *c : kPlainItemColumns)
        s += std::string("item.") + c + ", ";
    s += "IFNULL(item.CODIGO_PRODUTO, item.CODIGO_MATERIAL) AS CODIGO_PRODUTO, "
         "item.CONFERIDO AS CONFERIDO_ICMS, item.CONFERIDO, item.USUARIO_CONFERIDO, "
         "item.DATA_CONFERIDO, "
         "hc.DESCRICAO AS DESCRICAO_HIST_CRED_PRESUMIDO, ";
    s += efdBlocoCViewColumns(kVoidNote, incoming);
    for (const char *c : kAmountColumns)
        s += std::string("CASE WHEN ") + kVoidNote + " THEN 0 ELSE item." + c + " END AS " + c +
             ", ";
    // Document totals of the interstate sharing, repeated on each item.
    const ItemTable &own = *std::find_if(std::begin(kItemTables), std::end(kItemTables),
                                         [&](const ItemTable &t) { return itemTable == t.table; });
    const char *names[] = {"VR_ICMS_INTER_UF_REM_TOT", "VLR_ICMS_INTER_UF_DESTINO_TOT",
                           "VLR_COMBATE_POBREZA_TOT"};
    for (int k = 0; k < 3; ++k)
        s += std::string(k ? ", " : "") + "CASE WHEN " + kVoidNote + " THEN 0 ELSE nota." +
             totalColumn(own, kSharedColumns[k]) + " END AS " + names[k];
    s += ", " + noteBuyerColumns(incoming);
    s += declarationViewColumns(incoming, kVoidNote) + sintegraViewColumns() +
         diefViewColumns(kVoidNote) + efdBlocoCCamposViewColumns();
    s += " FROM " + q(itemTable) + " item JOIN " + q(headerTable) + " nota ON nota." + headerKey +
         " = item." + headerKey + " LEFT JOIN \"KORVA_VEN.ENTIDADE\" e ON e.ID_ENTIDADE = " +
         "nota.ID_ENTIDADE LEFT JOIN \"KORVA_FIS.HISTORICO_ICMS\" hc ON hc.ID_HISTORICO_ICMS = " +
         "item.ID_HISTORICO_CRED_PRESUMIDO" + declarationViewJoins() + sintegraViewJoin(incoming);
    return s;
}

} // namespace

std::vector<TableDef> documentTables() {
    const std::string items = kItemColumns + efdBlocoCItemColumns();
    return {
        {"KORVA_MAT.NOTA_ENTRADA",
         "SEQUENCIAL_NOTA_ENTRADA NUMBER(10) NOT NULL" + std::string(kHeaderColumns) +
             "\nSEQUENCIAL_CATEGORIA_ENTRADA NUMBER(10)" + totalColumns("KORVA_MAT.NOTA_ENTRADA") +
             kVoidColumn,
         "SEQUENCIAL_NOTA_ENTRADA"},
        {"KORVA_MAT.NOTA_SAIDA",
         "SEQUENCIAL_NOTA_SAIDA NUMBER(10) NOT NULL" + std::string(kHeaderColumns) + R"(
CATEGORIA NUMBER(10)
SEQUENCIAL_PEDIDO NUMBER(10)
SEQUENCIAL_PDV NUMBER(10)
CONSUMIDOR_FINAL NUMBER(1))" +
             totalColumns("KORVA_MAT.NOTA_SAIDA") + kVoidColumn,
         "SEQUENCIAL_NOTA_SAIDA"},
        {"KORVA_MAT.ITEM_ENTRADA",
         "ID_ITEM_NOTA NUMBER(10) NOT NULL\nSEQUENCIAL_NOTA_ENTRADA NUMBER(10)" + items,
         "ID_ITEM_NOTA"},
        {"KORVA_VEN.ITEM_SAIDA_PRODUTO",
         "ID_ITEM_NOTA NUMBER(10) NOT NULL\nSEQUENCIAL_NOTA_SAIDA NUMBER(10)" + items,
         "ID_ITEM_NOTA"},
        {"KORVA_MAT.ITEM_NOTA_SERVICO",
         "ID_ITEM_NOTA NUMBER(10) NOT NULL\nSEQUENCIAL_NOTA_SAIDA NUMBER(10)" + items,
         "ID_ITEM_NOTA"},
    };
}

std::vector<ViewDef> documentViews() {
    const std::string entrada = itemSelect("KORVA_MAT.ITEM_ENTRADA", "KORVA_MAT.NOTA_ENTRADA",
                                           "SEQUENCIAL_NOTA_ENTRADA", true);
    const std::string produto = itemSelect("KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.NOTA_SAIDA",
                                           "SEQUENCIAL_NOTA_SAIDA", false);
    const std::string servico = itemSelect("KORVA_MAT.ITEM_NOTA_SERVICO", "KORVA_MAT.NOTA_SAIDA",
                                           "SEQUENCIAL_NOTA_SAIDA", false);

    // KORVA_NFE.ITEM_NOTA: the raw item rows of all three tables, with their note.
    auto rawItems = [&](const std::string &table, const std::string &key, int tipo) {
        // One column list for all three so the union lines up.
        std::string cols = "item.ID_ITEM_NOTA, item." + key + " AS SEQUENCIAL_NOTA";
        std::string decl = kItemColumns;
        size_t pos = 0;
        while (pos < decl.size()) {
            size_t end = decl.find('\n', pos);
            if (end == std::string::npos)
                end = decl.size();
            std::string line = decl.substr(pos, end - pos);
            pos = end + 1;
            if (line.empty())
                continue;
            cols += ", item." + line.substr(0, line.find(' '));
        }
        return "SELECT " + cols + ", " + std::to_string(tipo) +
               " AS TIPO_DOCUMENTO, nota.ID_NOTA_FISCAL, '" + table + "' AS TABELA_ITEM FROM " +
               q(table) + " item LEFT JOIN " +
               q(tipo == 0 ? "KORVA_MAT.NOTA_ENTRADA" : "KORVA_MAT.NOTA_SAIDA") + " nota ON nota." +
               key + " = item." + key;
    };

    auto rawHeader = [](const std::string &table, const std::string &key, int tipo) {
        std::string cols = "nota.ID_NOTA_FISCAL, nota." + key + " AS SEQUENCIAL_NOTA, " +
                           std::to_string(tipo) + " AS TIPO_DOCUMENTO";
        std::string decl = kHeaderColumns;
        size_t pos = 0;
        while (pos < decl.size()) {
            size_t end = decl.find('\n', pos);
            if (end == std::string::npos)
                end = decl.size();
            std::string line = decl.substr(pos, end - pos);
            pos = end + 1;
            std::string name = line.substr(0, line.find(' '));
            if (name.empty() || name == "ID_NOTA_FISCAL")
                continue;
            cols += ", nota." + name;
        }
        cols += tipo == 0 ? ", nota.SEQUENCIAL_CATEGORIA_ENTRADA AS CATEGORIA" : ", nota.CATEGORIA";
        cols += efdPrimeiraNotaColumns(tipo == 0);
        return "SELECT " + cols + " FROM " + q(table) +
               " nota LEFT JOIN \"KORVA_VEN.ENTIDADE\" e ON " + "e.ID_ENTIDADE = nota.ID_ENTIDADE";
    };

    std::vector<ViewDef> views = {
        {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", entrada},
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS", produto + " UNION ALL " + servico},
        {"KORVA_FIS.V_NOTA_ENTRADA_ICMS:NOTAS",
         noteSelect({"KORVA_MAT.ITEM_ENTRADA"}, "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA",
                    true)},
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS:NOTAS",
         noteSelect({"KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.ITEM_NOTA_SERVICO"},
                    "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", false)},
        {"KORVA_NFE.ITEM_NOTA",
         rawItems("KORVA_MAT.ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", 0) + " UNION ALL " +
             rawItems("KORVA_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA", 1) + " UNION ALL " +
             rawItems("KORVA_MAT.ITEM_NOTA_SERVICO", "SEQUENCIAL_NOTA_SAIDA", 1)},
        {"KORVA_NFE.NOTA_FISCAL",
         rawHeader("KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", 0) + " UNION ALL " +
             rawHeader("KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 1)},
        {"KORVA_FIS.V_EFD_CLAS_ESTABELECIMENTO",
         "SELECT CODIGO, DESCRICAO FROM \"KORVA_FIS.EFD_CLAS_ESTABELECIMENTO\""},
    };
    for (auto &v : declarationViews())
        views.push_back(std::move(v));
    for (auto &v : diefViews())
        views.push_back(std::move(v));
    for (auto &v : efdBlocoKViews())
        views.push_back(std::move(v));
    return views;
}

std::vector<std::string> documentTriggers() {
    std::string set;
    for (const char *c : kWritableItemColumns) {
        if (!set.empty())
            set += ", ";
        set += std::string(c) + " = NEW." + c;
    }
    std::string body;
    for (const char *t :
         {"KORVA_MAT.ITEM_ENTRADA", "KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.ITEM_NOTA_SERVICO"})
        body += "UPDATE " + q(t) + " SET " + set + " WHERE ID_ITEM_NOTA = OLD.ID_ITEM_NOTA; ";
    std::vector<std::string> out{
        "CREATE TRIGGER \"KORVA_NFE.ITEM_NOTA_UPDATE\" INSTEAD OF UPDATE ON "
        "\"KORVA_NFE.ITEM_NOTA\" BEGIN " +
        body + "END"};
    // The notes' interstate totals follow every write of their items, and a note written after
    // its items finds them.
    for (const ItemTable &t : kItemTables) {
        const std::string name = std::string(t.table) + "_TOTAIS";
        const std::string key = t.key;
        std::string columns = key;
        for (const char *c : kSharedColumns)
            columns += std::string(", ") + c;
        out.push_back("CREATE TRIGGER " + q(name + "_INSERT") + " AFTER INSERT ON " + q(t.table) +
                      " BEGIN " + refreshTotals(t, key + " = NEW." + key) + "; END");
        out.push_back("CREATE TRIGGER " + q(name + "_DELETE") + " AFTER DELETE ON " + q(t.table) +
                      " BEGIN " + refreshTotals(t, key + " = OLD." + key) + "; END");
        out.push_back("CREATE TRIGGER " + q(name + "_UPDATE") + " AFTER UPDATE OF " + columns +
                      " ON " + q(t.table) + " BEGIN " + refreshTotals(t, key + " = NEW." + key) +
                      "; " + refreshTotals(t, key + " = OLD." + key) + "; END");
        out.push_back("CREATE TRIGGER " + q(std::string(t.header) + "_" + t.prefix + "_TOTAIS") +
                      " AFTER INSERT ON " + q(t.header) + " BEGIN " +
                      refreshTotals(t, key + " = NEW." + key) + "; END");
    }
    for (const NoteTable &t : kNoteTables) {
        const std::string mine = std::string(t.key) + " = NEW." + t.key;
        out.push_back("CREATE TRIGGER " + q(std::string(t.table) + "_ANULADA_INSERT") +
                      " AFTER INSERT ON " + q(t.table) + " BEGIN " + refreshVoid(t, mine) +
                      "; END");
        out.push_back("CREATE TRIGGER " + q(std::string(t.table) + "_ANULADA_UPDATE") +
                      " AFTER UPDATE OF SITUACAO, SITUACAO_NFE ON " + q(t.table) + " BEGIN " +
                      refreshVoid(t, mine) + "; END");
    }
    return out;
}

std::vector<std::string> documentTotalsRefresh() {
    std::vector<std::string> out;
    for (const ItemTable &t : kItemTables)
        out.push_back(refreshTotals(t, "1 = 1"));
    for (const NoteTable &t : kNoteTables)
        out.push_back(refreshVoid(t, "1 = 1"));
    return out;
}

// The module filters a period's notes by company and by the day of their issue or entry date
// (TRUNC(date) BETWEEN ...): the day is indexed as an expression so that filter, pushed into the
// document views, reaches the notes of those days alone.
std::vector<std::string> documentIndexes() {
    std::vector<std::string> out;
    // The day first serves a company filter the planner cannot push into a view (a subquery
    // listing the codes of a CNPJ); the company first, an equality on it.
    for (const auto &[table, date] : {std::pair{"KORVA_MAT.NOTA_ENTRADA", "DATA_SAIDA_ENTRADA"},
                                      {"KORVA_MAT.NOTA_ENTRADA", "DATA_EMISSAO"},
                                      {"KORVA_MAT.NOTA_SAIDA", "DATA_EMISSAO"},
                                      {"KORVA_MAT.NOTA_SAIDA", "DATA_SAIDA_ENTRADA"}}) {
        const std::string stem = std::string(table).insert(10, "IX_") + "_DIA_" + date;
        out.push_back("CREATE INDEX IF NOT EXISTS " + q(stem) + " ON " + q(table) + " (trunc(" +
                      date + "), CODIGO_EMPRESA)");
        out.push_back("CREATE INDEX IF NOT EXISTS " + q(stem + "_EMPRESA") + " ON " + q(table) +
                      " (CODIGO_EMPRESA, trunc(" + date + "))");
    }
    for (const char *ix : {
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_ENTRADA_NOTA_FISCAL\" ON "
             "\"KORVA_MAT.NOTA_ENTRADA\" (ID_NOTA_FISCAL)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_SAIDA_NOTA_FISCAL\" ON "
             "\"KORVA_MAT.NOTA_SAIDA\" (ID_NOTA_FISCAL)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_ENTRADA_DATA\" ON "
             "\"KORVA_MAT.NOTA_ENTRADA\" (CODIGO_EMPRESA, DATA_SAIDA_ENTRADA)",
             // 0150's incoming notes by the later of their two dates: one range over each.
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_ENTRADA_EMISSAO\" ON "
             "\"KORVA_MAT.NOTA_ENTRADA\" (CODIGO_EMPRESA, DATA_EMISSAO)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_SAIDA_DATA\" ON "
             "\"KORVA_MAT.NOTA_SAIDA\" (CODIGO_EMPRESA, DATA_EMISSAO)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_ITEM_ENTRADA_NOTA\" ON "
             "\"KORVA_MAT.ITEM_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_VEN.IX_ITEM_SAIDA_PRODUTO_NOTA\" ON "
             "\"KORVA_VEN.ITEM_SAIDA_PRODUTO\" (SEQUENCIAL_NOTA_SAIDA)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_ITEM_NOTA_SERVICO_NOTA\" ON "
             "\"KORVA_MAT.ITEM_NOTA_SERVICO\" (SEQUENCIAL_NOTA_SAIDA)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_FIS.IX_APURACAO_ICMS_ITEM_APURACAO\" ON "
             "\"KORVA_FIS.APURACAO_ICMS_ITEM\" (ID_APURACAO_ICMS)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_FIS.IX_APURACAO_ICMS_EMPRESA\" ON "
             "\"KORVA_FIS.APURACAO_ICMS\" (CODIGO_EMPRESA, DATA_INICIAL)",
             // The freight records of a period, those of a CTRC number, the CT-e of a note, the
             // containers of an invoice and the notes of an order: tables as long as the
             // company's history.
             "CREATE INDEX IF NOT EXISTS \"KORVA_PEC.IX_FRETE_CTRC_EMISSAO\" ON "
             "\"KORVA_PEC.FRETE_CTRC\" (DATA_EMISSAO)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_PEC.IX_FRETE_CTRC_NUMERO\" ON "
             "\"KORVA_PEC.FRETE_CTRC\" (NUMERO_CTRC)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_FIS.IX_CTE_NOTA\" ON "
             "\"KORVA_FIS.CTE\" (SEQUENCIAL_NOTA_SAIDA)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_VEN.IX_CONTAINER_INVOICE\" ON "
             "\"KORVA_VEN.CONTAINER\" (ID_INVOICE)",
             "CREATE INDEX IF NOT EXISTS \"KORVA_MAT.IX_NOTA_SAIDA_PEDIDO\" ON "
             "\"KORVA_MAT.NOTA_SAIDA\" (SEQUENCIAL_PEDIDO)",
             // The least client of an entity, which the outgoing view and PGVAT's participants
             // read per item: one seek, where the client list in key order grew with the month.
             "CREATE INDEX IF NOT EXISTS \"KORVA_FIN.IX_CLIENTE_ENTIDADE\" ON "
             "\"KORVA_FIN.CLIENTE\" (ID_ENTIDADE, CODIGO_CLIENTE)",
         })
        out.emplace_back(ix);
    return out;
}

} // namespace erpdb::detail
