// Users, rights and the session company: KORVA.PKG_KORVA and korva.permissao_empresa.
#include "schema.h"

#include "db/error.h"
#include "db/routines.h"

namespace erpdb::detail {
namespace {

constexpr const char *kCompanyKey = "KORVA.PKG_KORVA.EMPRESA";

// One right of the connected user; a user without a row has them all.
db::Value denied(db::Connection &c, const char *column) {
    auto cur = c.query(std::string("SELECT NVL(") + column +
                           ", 0) FROM KORVA.USUARIO_DIREITO WHERE UPPER(USUARIO) = :u",
                       {{"u", c.user(), db::DataType::Text}});
    if (!cur->next())
        return 0;
    return cur->value(0).toInteger() == 1 ? 1 : 0;
}

db::Function rightFunction(const char *column) {
    return
        [column](db::Connection &c, const std::vector<db::Value> &) { return denied(c, column); };
}

} // namespace

void registerRightsFunctions() {
    auto &r = db::Routines::instance();
    r.addProcedure("KORVA.PKG_KORVA.SET_EMPRESA", [](db::ProcedureCall &call) {
        const db::Value &v = call.arg("P_EMPRESA", 0);
        call.connection().packageState()[kCompanyKey] =
            v.isNull() ? db::Value() : db::Value(v.toInteger());
    });
    r.addFunction("KORVA.PKG_KORVA.GET_EMPRESA", 0,
                  [](db::Connection &c, const std::vector<db::Value> &) -> db::Value {
                      auto &state = c.packageState();
                      auto it = state.find(kCompanyKey);
                      return it == state.end() ? db::Value() : it->second;
                  });
    // The module calls them without arguments; a form name may be passed and is ignored.
    r.addFunction("KORVA.PKG_KORVA.GET_NO_INSERT", -1, rightFunction("NO_INSERT"));
    r.addFunction("KORVA.PKG_KORVA.GET_NO_UPDATE", -1, rightFunction("NO_UPDATE"));
    r.addFunction("KORVA.PKG_KORVA.GET_NO_DELETE", -1, rightFunction("NO_DELETE"));
    // KORVA (the owner) sees every company; others those listed for them, or all when
    // their rights row says so.
    r.addFunction(
        "KORVA.PERMISSAO_EMPRESA", 1,
        [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
            if (a.at(0).isNull())
                return 0;
            const std::string user = c.user();
            if (user == "KORVA")
                return 1;
            auto cur = c.query(
                "SELECT COUNT(*) FROM KORVA.USUARIO_DIREITO d WHERE UPPER(d.USUARIO) = :u AND "
                "(NVL(d.TODAS_EMPRESAS, 0) = 1 OR EXISTS (SELECT 1 FROM KORVA.USUARIO_EMPRESA e "
                "WHERE UPPER(e.USUARIO) = :u AND e.CODIGO_EMPRESA = :c))",
                {{"u", user, db::DataType::Text}, {"c", a.at(0), db::DataType::Float}});
            return cur->next() && cur->value(0).toInteger() > 0 ? 1 : 0;
        });
}

} // namespace erpdb::detail
