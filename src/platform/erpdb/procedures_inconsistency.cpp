// KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL: the documents of a period that
// are not fit for the declarations, read as a table.
#include "procedures.h"
#include "procedures_support.h"

#include "db/datetime.h"
#include "db/tablefunctions.h"

namespace erpdb {

namespace {

using namespace procedures;

// The issue form of an electronic note, as the declarations name it (NF-e tpEmis codes).
const char *kIssueForm = "CASE N.FORMA_EMISSAO WHEN '1' THEN 'Normal' WHEN '2' THEN "
                         "'Contigencia' WHEN '3' THEN 'SCAN' WHEN '4' THEN 'DPEC' WHEN '5' THEN "
                         "'FS-DA' WHEN '6' THEN 'SVC-AN' WHEN '7' THEN 'SVC-RS' WHEN '9' THEN "
                         "'Contigencia' ELSE N.FORMA_EMISSAO END";

// Notes still being typed or processed (an ERP situation other than normal, cancelled, denied
// or voided), and the company's own electronic notes the tax authority has not answered.
std::string problems(const char *view, bool outgoing) {
    const std::string own =
        outgoing ? "N.MODELO IN ('55', '65')" : "N.MODELO = '55' AND NVL(N.EMISSAO_PROPRIA, 0) = 1";
    return std::string("SELECT DISTINCT N.SEQUENCIAL_NOTA, N.CODIGO_EMPRESA, N.REGISTRO_EFD, "
                       "N.MODELO, N.ESPECIE, N.SERIE, N.DOCUMENTO, ") +
           kIssueForm +
           " FORMA, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.SITUACAO, N.SITUACAO_NFE, "
           "CASE WHEN NVL(N.SITUACAO, 'N') NOT IN ('N', 'C', 'G', 'I') THEN "
           "'Documento em digitação ou processamento' WHEN NVL(N.FORMA_EMISSAO, '1') NOT IN "
           "('1', '6', '7') THEN 'Nota emitida em contingência não autorizada' ELSE "
           "'Nota fiscal eletrônica não autorizada' END DESCRICAO FROM " +
           view + " N WHERE N.CODIGO_EMPRESA IN " + "%COMPANIES%" + " AND TRUNC(N." +
           (outgoing ? "DATA_EMISSAO" : "DATA_SAIDA_ENTRADA") +
           ") BETWEEN :INICIO AND :FIM AND (NVL(N.SITUACAO, 'N') NOT IN ('N', 'C', 'G', 'I') OR "
           "(" +
           own +
           " AND NVL(N.SITUACAO, 'N') = 'N' AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('A', 'C', 'G', "
           "'I'))) ORDER BY N.DATA_EMISSAO, N.DOCUMENTO";
}

db::TableFunction::Rows inconsistencies(db::Connection &c, const std::vector<db::Value> &args) {
    db::TableFunction::Rows rows;
    if (args.size() < 3 || args[0].isNull() || args[1].isNull() || args[2].isNull())
        return rows;
    const int company = static_cast<int>(args[0].toFloat());
    const bool consolidate = args.size() > 3 && !args[3].isNull() && args[3].toFloat() == 1;
    const std::string companies = inList(companiesOf(c, company, consolidate));
    const db::Binds period = binds({{"INICIO", db::dates::truncDay(args[1].toDateTime())},
                                    {"FIM", db::dates::truncDay(args[2].toDateTime())}});
    for (const bool outgoing : {false, true}) {
        std::string sql = problems(
            outgoing ? "KORVA_FIS.V_NOTA_SAIDA_ICMS" : "KORVA_FIS.V_NOTA_ENTRADA_ICMS", outgoing);
        sql.replace(sql.find("%COMPANIES%"), 11, companies);
        for (const Row &r : fetch(c, sql, period))
            rows.push_back({db::Value(outgoing ? "S" : "E"),
                            db::Value(outgoing ? "Nota Fiscal de Saída" : "Nota Fiscal de Entrada"),
                            r["CODIGO_EMPRESA"], r["REGISTRO_EFD"], db::Value(), r["MODELO"],
                            r["ESPECIE"], r["SERIE"], r["DOCUMENTO"], r["FORMA"], r["DATA_EMISSAO"],
                            r["DATA_SAIDA_ENTRADA"], r["SITUACAO"], r["DESCRICAO"],
                            db::Value("ICMS/IPI")});
    }
    return rows;
}

} // namespace

void registerInconsistencyFunction() {
    using T = db::DataType;
    db::TableFunction f;
    f.name = "KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL";
    f.columns = {{"TIPO", T::Text},
                 {"ORIGEM", T::Text},
                 {"CODIGO_EMPRESA", T::Float},
                 {"BLOCO_EFD", T::Text},
                 {"PDV", T::Text},
                 {"MODELO", T::Text},
                 {"ESPECIE", T::Text},
                 {"SERIE", T::Text},
                 {"DOCUMENTO", T::Float},
                 {"FORMA_EMISSAO", T::Text},
                 {"DATA_EMISSAO", T::Date},
                 {"DATA_SAIDA_ENTRADA", T::Date},
                 {"SITUACAO", T::Text},
                 {"DESCRICAO_INCONSISTENCIA", T::Text},
                 {"APURACAO", T::Text}};
    // The consolidation flag (P_CONSOLIDAR_EMPRESA_CNPJ) is the fourth and may be left out.
    f.argc = 4;
    f.minArgc = 3;
    f.fn = inconsistencies;
    db::TableFunctions::instance().add(std::move(f));
}

} // namespace erpdb
