// Layout-version functions of korva_fis.pkg_apuracao_icms and the FUNDEINFRA due date.
#include "functions.h"
#include "schema.h"

#include "db/datetime.h"
#include "db/routines.h"

#include <array>

namespace erpdb {
namespace {

// The public EFD ICMS/IPI layout table: each code applies from its start date to the day
// before the next one.
struct Layout {
    int year, month;
    const char *code;
};

constexpr std::array<Layout, 19> kEfdLayouts{{
    {2009, 1, "002"}, {2010, 1, "003"}, {2011, 1, "004"}, {2012, 1, "005"}, {2012, 7, "006"},
    {2013, 1, "007"}, {2014, 1, "008"}, {2015, 1, "009"}, {2016, 1, "010"}, {2017, 1, "011"},
    {2018, 1, "012"}, {2019, 1, "013"}, {2020, 1, "014"}, {2021, 1, "015"}, {2022, 1, "016"},
    {2023, 1, "017"}, {2024, 1, "018"}, {2025, 1, "019"}, {2026, 1, "020"},
}};

} // namespace

std::optional<std::string> efdLayoutCode(db::DateTime periodStart) {
    const auto p = db::dates::decode(periodStart);
    const char *found = nullptr;
    for (const auto &l : kEfdLayouts)
        if (p.year > l.year || (p.year == l.year && p.month >= l.month))
            found = l.code;
    if (!found)
        return std::nullopt;
    return std::string(found);
}

std::optional<std::string> pgvatLayoutCode(db::DateTime periodStart) {
    // The PGVAT file has had one layout since it began (2009).
    if (db::dates::decode(periodStart).year < 2009)
        return std::nullopt;
    return std::string("01");
}

std::optional<std::string> diefLayoutCode(db::DateTime periodStart) {
    const auto p = db::dates::decode(periodStart);
    if (p.year < 2009)
        return std::nullopt;
    // Named after the year of the program that reads it, as the state publishes it.
    return "DIEF" + std::to_string(p.year);
}

db::DateTime fundeinfraDueDate(int dueDay, db::DateTime periodEnd) {
    // Due on the given day of the month after the period; a missing day falls back to the
    // state's usual 10th, and a day past the month's end to its last day.
    const auto p = db::dates::decode(periodEnd);
    int year = p.year, month = p.month + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    int day = dueDay > 0 ? dueDay : 10;
    day = std::min(day, db::dates::daysInMonth(year, month));
    return db::dates::encode(year, month, day);
}

namespace detail {

void registerVersionFunctions() {
    auto &r = db::Routines::instance();
    auto byDate = [](std::optional<std::string> (*fn)(db::DateTime)) {
        return [fn](db::Connection &, const std::vector<db::Value> &a) -> db::Value {
            auto d = dateArg(a.at(0));
            if (!d)
                return {};
            auto code = fn(*d);
            return code ? db::Value(*code) : db::Value();
        };
    };
    r.addFunction("KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAOEFDFISCAL", 1, byDate(efdLayoutCode));
    r.addFunction("KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAOPGVAT", 1, byDate(pgvatLayoutCode));
    r.addFunction("KORVA_FIS.PKG_APURACAO_ICMS.BUSCAVERSAODIEF", 1, byDate(diefLayoutCode));
    r.addFunction("KORVA_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA", 2,
                  [](db::Connection &c, const std::vector<db::Value> &a) -> db::Value {
                      auto end = dateArg(a.at(1));
                      if (!end || a.at(0).isNull())
                          return {};
                      auto cur = c.query(
                          "SELECT DIA_VENCIMENTO_FUNDEINFRA FROM KORVA_FIS.PARAMETRO_LIVROS "
                          "WHERE CODIGO_EMPRESA = :e",
                          {{"e", a.at(0), db::DataType::Float}});
                      int day = 0;
                      if (cur->next() && !cur->value(0).isNull())
                          day = static_cast<int>(cur->value(0).toInteger());
                      return fundeinfraDueDate(day, *end);
                  });
}

} // namespace detail
} // namespace erpdb
