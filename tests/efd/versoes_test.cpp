#include "efd/versoes.h"

#include "erpdb/functions.h"
#include "platform/db/datetime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string data(db::DateTime d) {
    return db::dates::formatDate(d);
}

db::DateTime vespera(db::DateTime d) {
    return db::DateTime{d.days - 1};
}

} // namespace

TEST(VersoesEfd, BoundsOfAPeriodWrapTheYear) {
    EXPECT_EQ(data(efd::InicioDaVigencia(efd::kVersao209B)), "01/07/2012");
    EXPECT_EQ(data(efd::AposAVigencia(efd::kVersao204B)), "01/07/2012");
    EXPECT_EQ(data(efd::InicioDaVigencia(efd::kVersao316)), "01/01/2024");
    EXPECT_EQ(data(efd::AposAVigencia(efd::kVersao316)), "01/01/2025");
    EXPECT_EQ(data(efd::AposAVigencia(efd::kVersao003)), "01/01/2011");
}

// From 002's first month to 018's last, each month is one code's: the month after a code's
// last is the next code's first.
TEST(VersoesEfd, ThePeriodsFollowOneAnotherWithoutGapOrOverlap) {
    std::vector<efd::VersaoEfd> v = efd::VersoesEfd();
    std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.codigo < b.codigo; });
    ASSERT_EQ(v.size(), 17u);
    EXPECT_EQ(data(efd::InicioDaVigencia(v.front())), "01/01/2009");
    for (std::size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(v[i].codigo);
        EXPECT_LT(efd::InicioDaVigencia(v[i]).days, efd::AposAVigencia(v[i]).days);
        if (i + 1 < v.size()) {
            EXPECT_EQ(efd::AposAVigencia(v[i]), efd::InicioDaVigencia(v[i + 1]));
        }
    }
}

// The database decides a period's code (VERSAO_EFD, by which the dispatch starts a form); the
// table's periods are the months it gives each code.
TEST(VersoesEfd, EachPeriodIsTheMonthsTheDatabaseGivesItsCode) {
    for (const efd::VersaoEfd &v : efd::VersoesEfd()) {
        SCOPED_TRACE(v.codigo);
        const db::DateTime inicio = efd::InicioDaVigencia(v), apos = efd::AposAVigencia(v);
        EXPECT_EQ(erpdb::efdLayoutCode(inicio), v.codigo);
        EXPECT_EQ(erpdb::efdLayoutCode(vespera(apos)), v.codigo);
        EXPECT_NE(erpdb::efdLayoutCode(vespera(inicio)), v.codigo);
        EXPECT_NE(erpdb::efdLayoutCode(apos), v.codigo);
    }
}
