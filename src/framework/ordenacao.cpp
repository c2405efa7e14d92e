#include "framework/ordenacao.h"

namespace framework {

const char *const kMarcaWhere = "/* Clausula WHERE */";
const char *const kMarcaOrderBy = "/* Clausula ORDER BY */";

namespace {

const char *const kSqlDireitos[] = {
    "SELECT NVL(KORVA.PKG_KORVA.get_NO_INSERT, 0) NO_INSERT,",
    "       NVL(KORVA.PKG_KORVA.get_NO_UPDATE, 0) NO_UPDATE,",
    "       NVL(KORVA.PKG_KORVA.get_NO_DELETE, 0) NO_DELETE",
    "  FROM DUAL",
};

bool negado(db::Query &q, const char *coluna) {
    const db::Value v = q.fieldByName(coluna).value();
    return v.isNumber() && v.toFloat() == 1;
}

} // namespace

std::string IdentificadorSql(const std::string &nome) {
    std::string r = "\"";
    for (char c : nome) {
        r += c;
        if (c == '"')
            r += '"';
    }
    return r + "\"";
}

void ReescreveOrdenacao(db::Query &consulta, const std::string &campo, const std::string &direcao,
                        bool acrescentaWhere) {
    db::SqlText &sql = consulta.sql();
    std::vector<std::string> linhas = sql.lines();
    const int ultima = sql.findLast(kMarcaOrderBy);
    if (ultima >= 0)
        linhas.resize(static_cast<size_t>(ultima));
    if (acrescentaWhere)
        linhas.push_back(kMarcaWhere);
    linhas.push_back(kMarcaOrderBy);
    linhas.push_back("ORDER BY " + IdentificadorSql(campo) +
                     (direcao.empty() ? "" : " " + direcao));
    sql.assign(linhas);
}

Direitos LeDireitos() {
    db::Query q("Data_Base");
    for (const char *linha : kSqlDireitos)
        q.sql().add(linha);
    q.open();
    return {negado(q, "NO_INSERT"), negado(q, "NO_UPDATE"), negado(q, "NO_DELETE")};
}

} // namespace framework
