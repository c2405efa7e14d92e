// The first-generation EFD writers (layout 2.0.3) choose documents by their category: each
// category carries one flag per record a document of it feeds (EFD_REGISTROC100, ...), the
// complementary-note and import marks and its document model. The notes add the purpose of
// issue, the complementary information text and the tax authority's one, and KORVA_NFE.NOTA_FISCAL
// shows them with the addressee's columns as the electronic note names them. The tax rows of
// a note carry their operation and rate, and the note functions sum a note's ICMS rows.
#include "functions.h"
#include "schema.h"

#include "db/routines.h"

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
        // A tax row's operation (a CFOP) and rate; an outgoing row of another taxation type
        // than 1 and 5 keeps the rate it corresponds to.
        {"KORVA_FIS.TRIBUTACAO_SAIDA", R"(
CODIGO_NATUREZA_OPERACAO NUMBER(5,1)
ALIQUOTA NUMBER(7,4)
ALIQUOTA_ICMS_CORRESP NUMBER(7,4))",
         ""},
        {"KORVA_MAT.TRIBUTACAO_ENTRADA", R"(
CODIGO_NATUREZA_OPERACAO NUMBER(5,1)
ALIQUOTA NUMBER(7,4))",
         ""},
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

namespace {

// A note's ICMS figure over its ICMS rows (tax type 1) of `tabela` by `chave`: `agregado` (SUM,
// MAX) of `coluna` over the taxed rows (taxation type 1), 0 when none is taxed; Null when the
// note has no ICMS row.
std::string figuraIcms(const char *agregado, const char *coluna, const char *tabela,
                       const char *chave) {
    return std::string("SELECT CASE WHEN COUNT(*) > 0 THEN NVL(") + agregado +
           "(CASE WHEN T.CODIGO_TIPO_TRIBUTACAO = 1 THEN T." + coluna + " END), 0) END\n" +
           "FROM " + tabela + " T\n" + "WHERE T." + chave +
           " = :nota AND T.CODIGO_TIPO_IMPOSTO = 1";
}

// An outgoing note's accounting value for one CFOP and rate: the bases of its ICMS rows of
// that operation and rate (taxed, exempt and other; not the substitution rows, type 4), when
// the note is the company's and was issued within the period. The rate of a row is its
// ALIQUOTA for taxation types 1 and 5, else its corresponding rate.
constexpr const char *kValorContabil = R"(SELECT SUM(T.BASE_CALCULO)
FROM KORVA_FIS.TRIBUTACAO_SAIDA T, KORVA_MAT.NOTA_SAIDA N
WHERE T.SEQUENCIAL_NOTA_SAIDA = :nota AND N.SEQUENCIAL_NOTA_SAIDA = T.SEQUENCIAL_NOTA_SAIDA
  AND N.CODIGO_EMPRESA = :empresa AND TRUNC(N.DATA_EMISSAO) BETWEEN :inicio AND :fim
  AND T.CODIGO_TIPO_IMPOSTO = 1 AND NVL(T.CODIGO_TIPO_TRIBUTACAO, 0) <> 4
  AND TRUNC(T.CODIGO_NATUREZA_OPERACAO) = :cfop
  AND ROUND(CASE WHEN T.CODIGO_TIPO_TRIBUTACAO IN (1, 5) THEN T.ALIQUOTA ELSE NVL(T.ALIQUOTA_ICMS_CORRESP, 0) END, 4) = ROUND(:aliquota, 4))";

} // namespace

void registerEfdPrimeiraFunctions() {
    auto &r = db::Routines::instance();
    struct PorNota {
        const char *nome, *agregado, *coluna;
        bool saida;
    };
    const PorNota funcoes[] = {
        {"KORVA_FIS.BASE_ICMS", "SUM", "BASE_CALCULO", true},
        {"KORVA_FIS.VALOR_ICMS", "SUM", "IMPOSTO_DEBITADO", true},
        {"KORVA_FIS.ALIQUOTA_ICMS", "MAX", "ALIQUOTA", true},
        {"KORVA_MAT.F_BASE_ICMS", "SUM", "BASE_CALCULO", false},
        {"KORVA_MAT.F_VALOR_ICMS", "SUM", "IMPOSTO_CREDITADO", false},
        {"KORVA_MAT.F_ALIQUOTA_ICMS", "MAX", "ALIQUOTA", false},
    };
    for (const PorNota &f : funcoes) {
        const std::string sql =
            f.saida ? figuraIcms(f.agregado, f.coluna, "KORVA_FIS.TRIBUTACAO_SAIDA",
                                 "SEQUENCIAL_NOTA_SAIDA")
                    : figuraIcms(f.agregado, f.coluna, "KORVA_MAT.TRIBUTACAO_ENTRADA",
                                 "SEQUENCIAL_NOTA_ENTRADA");
        r.addFunction(f.nome, 1,
                      [sql](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                          if (a.at(0).isNull())
                              return {};
                          auto cur = c.query(sql, {{"nota", a.at(0), db::DataType::Float}});
                          return cur->next() ? cur->value(0) : db::Value();
                      });
    }
    // (start, end, company, CFOP, outgoing note, rate).
    r.addFunction("KORVA_MAT.PKG_NOTA_SAIDA.VALOR_CONTABIL_CFOP_ALIQUOTA", 6,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      const auto inicio = dateArg(a.at(0)), fim = dateArg(a.at(1));
                      for (size_t i : {2, 3, 4, 5})
                          if (a.at(i).isNull())
                              return {};
                      if (!inicio || !fim)
                          return {};
                      auto cur = c.query(kValorContabil,
                                         {{"nota", a.at(4), db::DataType::Float},
                                          {"empresa", a.at(2), db::DataType::Float},
                                          {"inicio", db::Value(*inicio), db::DataType::Date},
                                          {"fim", db::Value(*fim), db::DataType::Date},
                                          {"cfop", a.at(3), db::DataType::Float},
                                          {"aliquota", a.at(5), db::DataType::Float}});
                      return cur->next() ? cur->value(0) : db::Value();
                  });
}

} // namespace erpdb::detail
