// What the state declaration writers read beyond the assessment: the states with their GIA
// codes, the companies a user may see, branches, the exercise configuration with its
// accountant, cities and postal codes, and the document view columns the writers filter by.
#include "schema.h"

namespace erpdb::detail {

namespace {

// State, GIA code (the São Paulo table of states) and region. The region stays null here: the
// writers that read it set their own demo states.
struct Estado {
    const char *uf;
    int gia;
};
constexpr Estado kEstados[] = {
    {"AC", 1},  {"AL", 2},  {"AP", 3},  {"AM", 4},  {"BA", 5},  {"CE", 6},  {"DF", 7},
    {"ES", 8},  {"GO", 10}, {"MA", 12}, {"MT", 13}, {"MG", 14}, {"PA", 15}, {"PB", 16},
    {"PR", 17}, {"PE", 18}, {"PI", 19}, {"RN", 20}, {"RS", 21}, {"RJ", 22}, {"RO", 23},
    {"RR", 24}, {"SC", 25}, {"SP", 26}, {"SE", 27}, {"MS", 28}, {"TO", 29},
};

} // namespace

std::vector<TableDef> declarationTables() {
    std::vector<TableDef> t = {
        {"KORVA_MAT.ESTADO", R"(
UF VARCHAR2(2) NOT NULL
CODIGO_UF_GIA NUMBER(2)
CODIGO_REGIAO_UF VARCHAR2(2))",
         "UF"},
        {"KORVA_FIS.CONFIGURACAO_EXERCICIO", R"(
ID_CONFIGURACAO_EXERCICIO NUMBER(10) NOT NULL
CODIGO_EMPRESA NUMBER(5)
DATA_INICIO DATE
DATA_FINAL DATE
CONTADOR_NOME VARCHAR2(60)
CONTADOR_CPF VARCHAR2(14)
CONTADOR_CRC VARCHAR2(20)
CONTADOR_FONE VARCHAR2(20)
CONTADOR_EMAIL VARCHAR2(100)
CONTADOR_UF VARCHAR2(2)
CEP_ESCRITORIO_CONTABIL VARCHAR2(9)
END_ESCRITORIO_CONTABIL VARCHAR2(60)
NUM_ESCRITORIO_CONTABIL VARCHAR2(10)
BAIRRO_ESCRITORIO_CONTABIL VARCHAR2(60)
FONE_ESCRITORIO_CONTABIL VARCHAR2(20))",
         "ID_CONFIGURACAO_EXERCICIO"},
        // Columns of tables declared elsewhere (added to them).
        {"KORVA_FIS.EMPRESA", "VERSAO_FRONT_END VARCHAR2(10)", ""},
        {"KORVA_FIS.FILIAL", R"(
ID_FILIAL NUMBER(10)
CODIGO_FILIAL NUMBER(5)
COLIGADA NUMBER(1)
ATIVO NUMBER(1))",
         ""},
        {"KORVA_FIN.CIDADE", R"(
ID_CIDADE NUMBER(10)
CODIGO NUMBER(7)
DESCRICAO VARCHAR2(60)
CODIGO_GIA NUMBER(5)
CODIGO_DOMICILIO_TRIBUTARIO NUMBER(5))",
         ""},
        {"KORVA_FIN.CEP", "ID_CIDADE NUMBER(10)", ""},
        {"KORVA_VEN.CATEGORIA_PEDIDO", "ISENTA_VALOR_CONTABIL NUMBER(1)", ""},
        {"KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "ISENTA_VALOR_CONTABIL NUMBER(1)", ""},
        {"KORVA_MAT.NOTA_ENTRADA", "ORIGEM VARCHAR2(2)\nID_PROPRIEDADE_RURAL NUMBER(10)", ""},
        {"KORVA_MAT.NOTA_SAIDA", "ORIGEM VARCHAR2(2)", ""},
    };
    for (auto &g : giaTables())
        t.push_back(std::move(g));
    return t;
}

std::vector<ViewDef> declarationViews() {
    // The companies the connected user may see (as the assessment list's permission test).
    return {{"KORVA.EMPRESAS_PERMITIDAS", "SELECT CODIGO_EMPRESA FROM \"KORVA_FIS.EMPRESA\" WHERE "
                                          "KORVA__PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"}};
}

std::vector<std::string> declarationSeeds() {
    std::vector<std::string> out;
    for (const Estado &e : kEstados)
        out.push_back(std::string("INSERT OR IGNORE INTO \"KORVA_MAT.ESTADO\" (UF, CODIGO_UF_GIA) "
                                  "VALUES ('") +
                      e.uf + "', " + std::to_string(e.gia) + ")");
    out.push_back("INSERT OR IGNORE INTO \"KORVA_MAT.ESTADO\" (UF) VALUES ('EX')");
    return out;
}

std::string declarationViewColumns(bool incoming, const std::string &voidNote) {
    const std::string categoria =
        incoming ? "(SELECT c.ISENTA_VALOR_CONTABIL FROM \"KORVA_MAT.CATEGORIA_NOTA_ENTRADA\" c "
                   "WHERE c.SEQUENCIAL_CATEGORIA_ENTRADA = nota.SEQUENCIAL_CATEGORIA_ENTRADA)"
                 : "(SELECT c.ISENTA_VALOR_CONTABIL FROM \"KORVA_VEN.CATEGORIA_PEDIDO\" c "
                   "WHERE c.CATEGORIA = nota.CATEGORIA)";
    return ", " + categoria +
           " AS ISENTA_VALOR_CONTABIL, nota.ORIGEM, decl_emp.UF AS UF_EMPRESA, "
           "decl_emp.CGC AS CNPJ_EMPRESA, decl_emp.INSCRICAO_ESTADUAL AS INSCRICAO_EMPRESA, "
           "IFNULL(decl_cid.NOME, e.CIDADE) AS NOME_MUNICIPIO, decl_cid.CODIGO_GIA, "
           "decl_cid.CODIGO_GIA AS CODIGO_GIA_DEST, decl_cid.CODIGO_DOMICILIO_TRIBUTARIO, "
           "CASE WHEN " +
           voidNote + " THEN 0 ELSE nota.VALOR_TOTAL END AS VALOR_TOTAL, " +
           (incoming ? "nota.ID_PROPRIEDADE_RURAL" : "NULL AS ID_PROPRIEDADE_RURAL") +
           giaViewColumns(voidNote) + dmaPgvatViewColumns(incoming, voidNote);
}

std::string declarationViewJoins() {
    return " LEFT JOIN \"KORVA_FIS.EMPRESA\" decl_emp ON decl_emp.CODIGO_EMPRESA = "
           "nota.CODIGO_EMPRESA LEFT JOIN \"KORVA_FIN.CIDADE\" decl_cid ON "
           "decl_cid.CODIGO_MUNICIPIO = e.CODIGO_MUNICIPIO";
}

} // namespace erpdb::detail
