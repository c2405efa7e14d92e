// What EFD block 0 reads besides the core tables: item and product details, unit conversions,
// the description change log, note observations and references, rural properties and the
// bank agencies as participants. A table named here that the core already declares gets these
// columns added to it.
#include "schema.h"

namespace erpdb::detail {

std::vector<TableDef> efdBloco0Tables() {
    return {
        {"KORVA_VEN.PRODUTO", R"(
DESCRICAO_FATURAMENTO VARCHAR2(120)
DESCRICAO_EXPORTACAO VARCHAR2(120)
NCM VARCHAR2(10)
CODIGO_BARRA VARCHAR2(20)
DATA_CADASTRO DATE
PRINCIPAL NUMBER(1))",
         ""},
        // TIPO_ITEM is the EFD item type; PADRAO_CODIGO_BARRA "UI" keeps the product's bar code
        // off its unit conversions.
        {"KORVA_MAT.MATERIAL", R"(
CODIGO_EX VARCHAR2(3)
CODIGO_GENERO VARCHAR2(2)
CODIGO_SERVICO VARCHAR2(5)
ALIQUOTA_ICMS_INTERNA NUMBER(7,4)
PADRAO_CODIGO_BARRA VARCHAR2(2))",
         ""},
        {"KORVA_MAT.CONVERSAO_UNIDADE", R"(
CODIGO_MATERIAL NUMBER(10) NOT NULL
UNIDADE_MEDIDA VARCHAR2(6) NOT NULL
FATOR_CONVERSAO NUMBER(15,6))",
         "CODIGO_MATERIAL, UNIDADE_MEDIDA"},
        // The notes' observations; OBSERVACAO_LIVRO holds the id of a KORVA_FIS.OBSERVACAO_LIVRO.
        {"KORVA_MAT.NOTA_ENTRADA", "OBSERVACAO VARCHAR2(4000)", ""},
        {"KORVA_MAT.NOTA_SAIDA", "OBSERVACAO VARCHAR2(4000)", ""},
        {"KORVA_NFE.NOTA_REFERENCIADA", R"(
ID_NOTA_FISCAL NUMBER(10) NOT NULL
CHAVE_ACESSO_REFERENCIADA VARCHAR2(44) NOT NULL)",
         "ID_NOTA_FISCAL, CHAVE_ACESSO_REFERENCIADA"},
        {"KORVA_VEN.PROPRIEDADE_RURAL", R"(
ID_PROPRIEDADE_RURAL NUMBER(10) NOT NULL
ID_ENTIDADE NUMBER(10)
CPF_CNPJ_PRODUTOR VARCHAR2(18)
INSCRICAO_PRODUTOR VARCHAR2(20))",
         "ID_PROPRIEDADE_RURAL"},
        {"KORVA_FIN.AGENCIA", R"(
SEQUENCIAL_AGENCIA NUMBER(10)
ENDERECO VARCHAR2(60)
NUMERO VARCHAR2(10)
BAIRRO VARCHAR2(60)
UF VARCHAR2(2)
CODIGO_MUNICIPIO NUMBER(7)
CODIGO_PAIS NUMBER(5))",
         ""},
    };
}

} // namespace erpdb::detail
