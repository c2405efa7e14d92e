#include "efd/engine/motor_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/consultas.h"
#include "efd/v018/layout.h"

#include "erpdb/generator.h"
#include "erpdb/plans.h"

#include <algorithm>

// A month's file depends on the month alone: the same March with and without the rest of its
// year around it.
TEST_F(MotorFixture, AMonthWritesTheSameFileAloneAndInsideItsYear) {
    erpdb::GeneratorOptions marco;
    marco.documents = 40;
    erpdb::generateMonth(conn(), marco);
    erpdb::Builder(conn()).addAssessment(
        1, 2024, 3, {{"NOME_CONTADOR", "Contador"}, {"CPF_CONTADOR", 1234567890.0}});
    db::Query id;
    id.setSql("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS");
    id.open();
    const std::vector<std::pair<std::string, db::Value>> valores = {
        {"codigo_empresa", db::Value(1.0)},
        {"data_inicial", db::Value(db::dates::encode(2024, 3, 1))},
        {"data_final", db::Value(db::dates::encode(2024, 3, 31))},
        {"id_apuracao_icms", db::Value(id.field(0).asFloat())},
        {"codigo_finalidade", db::Value(0)}};
    id.close();
    const efd::Layout layout = efd::Layout316();
    const std::string so = gera(layout, valores);
    ASSERT_NE(so.find("|C170|"), std::string::npos);

    conn().execute("DELETE FROM KORVA.CLAUSULA_IN", {});
    for (int mes : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        erpdb::GeneratorOptions outro = marco;
        outro.month = mes;
        outro.seed = static_cast<unsigned>(100 + mes);
        erpdb::generateMonth(conn(), outro);
    }
    EXPECT_EQ(gera(layout, valores), so);
}

// The participants' query seeks the entities of the period by their codes: the entities of the
// other months (a table as long as the company's history) are not read whole.
TEST_F(MotorFixture, TheParticipantsOfAMonthAreSoughtByTheirCodes) {
    const std::string native = erpdb::nativeText(conn(), efd::kSqlInscricao0150);
    const auto plan = erpdb::nativePlan(conn(), native);
    EXPECT_NE(
        std::find(plan.begin(), plan.end(),
                  "SEARCH E USING INDEX sqlite_autoindex_KORVA_VEN.ENTIDADE_1 (ID_ENTIDADE=?)"),
        plan.end())
        << ::testing::PrintToString(plan);
}

// The book observations of a month are sought by their notes' ids: 0460's coupons of C860's
// days in the period and CNPJ group of their notes, C195's notes of the period (all at once)
// without a join that reads the note view whole. No item or header table of the company's
// other months is read whole.
TEST_F(MotorFixture, TheObservationsOfAMonthReadNoOtherMonth) {
    const efd::Layout layout = efd::Layout316();
    const struct {
        const char *registro;
        const char *sql;
    } casos[] = {
        {"0460", efd::EncontraRegistro(layout, "0460")->sql},
        {"C195", efd::EncontraRegistro(layout, "C195")->sql},
        {"C195 of the month", efd::EncontraRegistro(layout, "C195")->sqlIntercalada},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.registro);
        ASSERT_NE(c.sql, nullptr);
        const std::string native = erpdb::nativeText(conn(), c.sql);
        EXPECT_EQ(erpdb::documentScans(conn(), native), std::vector<std::string>{});
    }
}
