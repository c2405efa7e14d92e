// The first-generation EFD writers (layout 2.0.3) choose documents by their category: each
// category carries one flag per record a document of it feeds (EFD_REGISTROC100, ...), the
// complementary-note and import marks and its document model. The notes add the purpose of
// issue, the complementary information text and the tax authority's one, and KORVA_NFE.NOTA_FISCAL
// shows them with the addressee's columns as the electronic note names them.
#include "schema.h"

#include <string>

namespace erpdb::detail {
namespace {

// The records whose categories carry a flag, in file order.
constexpr const char *kRegistros[] = {
    "0015", "0150", "0190", "0220", "0400", "0450", "0460", "C100", "C110", "C113", "C114",
    "C115", "C120", "C130", "C140", "C141", "C160", "C170", "C172", "C190", "C300", "C310",
    "C320", "C321", "C350", "C370", "C390", "C400", "C500", "C510", "C590", "D100", "D110",
    "D120", "D130", "D160", "D162", "D190", "D500", "D510", "D590", "1105", "1400"};

std::string flags() {
    std::string s = "EFD_REGISTRO0200 NUMBER(1)\n";
    for (const char *r : kRegistros)
        s += std::string("EFD_REGISTRO") + r + " NUMBER(1)\n";
    return s + "NOTA_COMPLEMENTO NUMBER(1)\nID_MODELO_DOCUMENTO_EFD NUMBER(10)";
}

constexpr const char *kNota = R"(FINALIDADE_EMISSAO NUMBER(1)
INF_COMPLEMENTARES VARCHAR2(4000)
INFORMACOES_ADICIONAIS_FISCO VARCHAR2(2000))";

} // namespace

std::vector<TableDef> efdPrimeiraTables() {
    return {
        {"KORVA_VEN.CATEGORIA_PEDIDO", flags(), ""},
        {"KORVA_MAT.CATEGORIA_NOTA_ENTRADA", flags() + "\nIMPORTACAO NUMBER(1)", ""},
        // A purchase's operation (a CFOP) decides its ST return credit (E210).
        {"KORVA_MAT.NOTA_ENTRADA", std::string(kNota) + "\nCODIGO_NATUREZA_OPERACAO NUMBER(5,1)",
         ""},
        {"KORVA_MAT.NOTA_SAIDA", kNota, ""},
        // The accounting office of record 0100.
        {"KORVA_FIS.CONFIGURACAO_EXERCICIO", R"(
CNPJ_ESCRITORIO_CONTABIL VARCHAR2(18)
COMPL_ESCRITORIO_CONTABIL VARCHAR2(60)
FAX_ESCRITORIO_CONTABIL VARCHAR2(20)
EMAIL_ESCRITORIO_CONTABIL VARCHAR2(100))",
         ""},
        // A component (ID_AGREGADO) aggregated to the asset ID_BEM.
        {"KORVA_FIS.BEM_AGREGADO", R"(
ID_BEM_AGREGADO NUMBER(10) NOT NULL
ID_BEM NUMBER(10)
ID_AGREGADO NUMBER(10))",
         "ID_BEM_AGREGADO"},
        // The line of business ("FRIG" for a meat packer, "TRAN" for a carrier).
        {"KORVA_FIS.EMPRESA", "RAMO_ATIVIDADE VARCHAR2(10)", ""},
        // The account debited with the category's depreciation (a CODIGO_CONTA_CONTABIL).
        {"KORVA_FIS.CATEGORIA", "CONTA_DEBITO_DEPRECIACAO VARCHAR2(30)", ""},
    };
}

std::string efdPrimeiraNotaColumns(bool incoming) {
    return std::string(", nota.DOCUMENTO AS NUMERO_DOCUMENTO, ") +
           (incoming ? "CASE WHEN IFNULL(nota.EMISSAO_PROPRIA, 0) = 1 THEN 0 ELSE 1 END" : "0") +
           " AS EMITENTE, nota.ID_ENTIDADE AS ID_ENTIDADE_DEST, nota.ORIGEM, "
           "IFNULL(nota.FINALIDADE_EMISSAO, 1) AS FINALIDADE_EMISSAO, nota.INF_COMPLEMENTARES, "
           "nota.INFORMACOES_ADICIONAIS_FISCO, nota.FORMA_PAGAMENTO, nota.TOTAL_PRODUTOS, e.TIPO_PESSOA AS TIPO_DEST, "
           "e.CPF_CNPJ AS CNPJ_CPF_DEST, e.RG_INSCRICAO AS INSCRICAO_ESTADUAL_DEST, "
           "e.UF AS UF_DEST, e.NOME AS NOME_DEST, e.CODIGO_PAIS AS CODIGO_PAIS_DEST, "
           "e.CODIGO_MUNICIPIO AS CODIGO_MUNICIPIO_DEST, e.SUFRAMA AS SUFRAMA_DEST, "
           "e.ENDERECO AS LOGRADOURO_DEST, e.NUMERO AS NUMERO_DEST, e.BAIRRO AS BAIRRO_DEST";
}

} // namespace erpdb::detail
