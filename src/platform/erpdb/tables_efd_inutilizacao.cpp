// The voided NF-e, NFC-e and CT-e numbers of blocks C and D: table functions giving a row per
// number of the voided ranges (tables_efd_blocos_e1.cpp); a CT-e's access key from its parts.
#include "completion.h"
#include "functions.h"
#include "schema.h"

#include "db/datetime.h"
#include "db/routines.h"
#include "db/tablefunctions.h"

#include <algorithm>
#include <cstdint>

namespace erpdb::detail {

namespace {

using T = db::DataType;

// A row per number of every range of `tabela` voided within the period (a range without its
// last number is its first alone); `extra` the columns after the number.
db::TableFunction::Rows numerosInutilizados(db::Connection &c, const std::vector<db::Value> &a,
                                            const std::string &tabela, const std::string &extra) {
    // Rows pile up here for the whole call: the three table functions registered below share this
    // routine and differ in the table name and the extra columns they pass.
    db::TableFunction::Rows rows;
    // Both ends of the period are needed. If either gives no date, the result is an empty set
    // rather than an error or an open-ended period.
    const auto de = dateArg(a.at(0)), ate = dateArg(a.at(1));
    if (!de || !ate)
        return rows;
    // `tabela` and `extra` are spliced into the SQL text, so they must come from code, as the
    // literals below do; `extra` has to begin with its own comma or be empty. TRUNC drops the time
    // of day, so a range voided at 15:20 on the last day still falls within an end date given as
    // midnight. Ranges without a first number are left out because the loop below would have
    // nothing to start from.
    auto cur = c.query("SELECT CODIGO_EMPRESA, SERIE, NUMERO_INICIAL, NVL(NUMERO_FINAL, "
                       "NUMERO_INICIAL)" +
                           extra + " FROM " + tabela +
                           " I WHERE TRUNC(I.DATA_INUTILIZACAO) BETWEEN :de AND :ate AND "
                           "NUMERO_INICIAL IS NOT NULL ORDER BY CODIGO_EMPRESA, SERIE, "
                           "NUMERO_INICIAL",
                       {{"de", db::Value(*de), T::Date}, {"ate", db::Value(*ate), T::Date}});
    // The select list is company, series, first and last number at 0 to 3, so whatever `extra`
    // added begins at index 4.
    const int colunas = cur->columnCount();
    while (cur->next()) {
        const std::int64_t primeiro = cur->value(2).toInteger();
        // A last number below the first is raised to it, so each range yields at least one row:
        // 100 to 103 gives four rows, 10 to 7 gives just the row for 10.
        const std::int64_t ultimo = std::max(primeiro, cur->value(3).toInteger());
        for (std::int64_t n = primeiro; n <= ultimo; ++n) {
            // The order must match the `columns` of the registered functions: company, series,
            // number, then the extras. The number goes out as a double because its column is
            // declared Float; the nine digits of the table's columns fit exactly.
            std::vector<db::Value> row{cur->value(0), cur->value(1),
                                       db::Value(static_cast<double>(n))};
            // The extras belong to the range and are repeated on each of its numbers. With an
            // empty `extra` there are four columns and this loop does not run.
            for (int i = 4; i < colunas; ++i)
                row.push_back(cur->value(i));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace

void registerEfdInutilizacaoFunctions() {
    auto &fs = db::TableFunctions::instance();
    db::TableFunction nfe;
    nfe.name = "KORVA_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE";
    // The fourth column is filled by the `extra` passed below; the two must be changed together.
    nfe.columns = {{"CODIGO_EMPRESA", T::Float},
                   {"SERIE", T::Text},
                   {"NUMERO", T::Float},
                   {"INDICADOR_OPERACAO", T::Float}};
    nfe.argc = 2;
    // The two arguments are the start and end of the period. There is no company argument: the
    // rows cover every company, and a caller narrows them by CODIGO_EMPRESA.
    nfe.fn = [](db::Connection &c, const std::vector<db::Value> &a) {
        return numerosInutilizados(c, a, "KORVA_MAT.INUTILIZACAO_NFE", ", INDICADOR_OPERACAO");
    };
    fs.add(std::move(nfe));

    db::TableFunction nfce;
    nfce.name = "KORVA_PDV.PKG_INUTILIZACAO_NFCE.PPL_INUTILIZACAO_NFCE";
    nfce.columns = {{"CODIGO_EMPRESA", T::Float}, {"SERIE", T::Text}, {"NUMERO", T::Float}};
    nfce.argc = 2;
    nfce.fn = [](db::Connection &c, const std::vector<db::Value> &a) {
        return numerosInutilizados(c, a, "KORVA_PDV.INUTILIZACAO_NFCE", "");
    };
    fs.add(std::move(nfce));

    db::TableFunction cte;
    cte.name = "KORVA_MAT.PKG_INUTILIZACAO_CTE.PPL_INUTILIZACAO_CTE";
    cte.columns = {{"CODIGO_EMPRESA", T::Float}, {"SERIE", T::Text}, {"NUMERO", T::Float}};
    cte.argc = 2;
    // This expands ranges from the materials module's table.
    // KORVA_FIS.PKG_CTE.PPL_INUTILIZACAO_CTE, in the Sintegra code, reads another table that
    // already holds one row per number.
    cte.fn = [](db::Connection &c, const std::vector<db::Value> &a) {
        return numerosInutilizados(c, a, "KORVA_MAT.INUTILIZACAO_CTE", "");
    };
    fs.add(std::move(cte));

    auto &r = db::Routines::instance();
    r.addFunction("KORVA.CODIGO_UF_IBGE", 1,
                  [](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
                      // A null state stays null instead of being looked up as text.
                      if (a.at(0).isNull())
                          return {};
                      return ibgeStateCode(a.at(0).toString());
                  });
    // (state's IBGE code, issue date, company, model, series, number, id): the key of a CT-e
    // the company issued; NULL when a part is missing.
    r.addFunction(
        "KORVA_NFE.CHAVE_ACESSO_CTE", 7,
        [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
            const auto dia = dateArg(a.at(1));
            // State, company, number and id must be present. The series, index 4, is not in the
            // list because a null one is taken as 0 further down.
            for (size_t i : {0, 2, 5, 6})
                if (a.at(i).isNull())
                    return {};
            if (!dia)
                return {};
            // The key carries the issuer's CNPJ, which is not an argument, so it is read from the
            // company's row; an unknown company or one without a CNPJ gives a null key.
            auto cur = c.query("SELECT CGC FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e",
                               {{"e", a.at(2), T::Float}});
            if (!cur->next() || cur->value(0).isNull())
                return {};
            const db::dates::Parts p = db::dates::decode(*dia);
            // The key takes a numeric series, so other characters are dropped: "001" becomes 1. A
            // series with no digits becomes 0, and the test for empty must come before std::stol,
            // which throws on an empty string.
            const std::string serie = onlyDigits(a.at(4).isNull() ? "" : a.at(4).toString());
            return cteAccessKey(static_cast<int>(a.at(0).toInteger()), p.year, p.month,
                                cur->value(0).toString(), serie.empty() ? 0 : std::stol(serie),
                                a.at(5).toInteger(), a.at(6).toInteger());
        });
}

} // namespace erpdb::detail
