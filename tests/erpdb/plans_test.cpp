// The document views under a period filter: the totals they repeat on each item, and plans
// that reach the notes through their indexes instead of reading whole tables.
#include "erpdb/plans.h"

#include "fixture.h"

#include <algorithm>
#include <tuple>

namespace {

class DocumentPlansTest : public ErpdbFixture {
protected:
    static erpdb::ItemData shared(double destination, double sender, double poverty) {
        erpdb::ItemData i;
        i.quantity = 1;
        i.unitPrice = 100;
        i.extra = {{"VALOR_ICMS_INTER_UF_DESTINO", destination},
                   {"VALOR_ICMS_INTER_UF_REM", sender},
                   {"VALOR_COMBATE_POBREZA", poverty}};
        return i;
    }
    std::string totals(const std::string &view, const std::string &where) {
        auto cur = conn().query("SELECT DOCUMENTO, TABELA_ITEM, VLR_ICMS_INTER_UF_DESTINO_TOT, "
                                "VR_ICMS_INTER_UF_REM_TOT, VLR_COMBATE_POBREZA_TOT FROM " +
                                    view + " WHERE " + where +
                                    " ORDER BY DOCUMENTO, TABELA_ITEM, ID_ITEM_NOTA",
                                {});
        std::string out;
        while (cur->next()) {
            for (int i = 0; i < 5; ++i)
                out += cur->value(i).toString() + (i < 4 ? " " : "\n");
        }
        return out;
    }
};

TEST_F(DocumentPlansTest, InterstateTotalsAreThoseOfTheNotesOwnItemsOfTheSameTable) {
    erpdb::Builder b(conn());
    erpdb::CompanyData c;
    c.cnpj = erpdb::cnpjWithCheckDigits("112223330001");
    b.addCompany(c);
    erpdb::NoteData n;
    n.entity = b.addEntity({});
    n.issued = date(2024, 3, 31);
    // Two product items and a service item on one sale; a second sale; a cancelled one.
    n.number = 1;
    b.addOutgoing(n, {shared(10.5, 1.25, 2), shared(20, 3.5, 0.75)}, {shared(7, 0.5, 0.25)});
    n.number = 2;
    b.addOutgoing(n, {shared(4, 1, 0.5)});
    n.number = 3;
    n.situation = "C";
    b.addOutgoing(n, {shared(9, 9, 9)});
    n.number = 4;
    n.situation = "N";
    n.issued = date(2024, 4, 1);
    b.addIncoming(n, {shared(1.5, 2.5, 3.5), shared(0.25, 0, 1)});

    EXPECT_EQ(totals("KORVA_FIS.V_NOTA_SAIDA_ICMS",
                     "TRUNC(DATA_EMISSAO) BETWEEN TO_DATE('01/03/2024', 'DD/MM/YYYY') AND "
                     "TO_DATE('31/03/2024', 'DD/MM/YYYY')"),
              "1 KORVA_MAT.ITEM_NOTA_SERVICO 7 0,5 0,25\n"
              "1 KORVA_VEN.ITEM_SAIDA_PRODUTO 30,5 4,75 2,75\n"
              "1 KORVA_VEN.ITEM_SAIDA_PRODUTO 30,5 4,75 2,75\n"
              "2 KORVA_VEN.ITEM_SAIDA_PRODUTO 4 1 0,5\n"
              "3 KORVA_VEN.ITEM_SAIDA_PRODUTO 0 0 0\n");
    EXPECT_EQ(totals("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "DOCUMENTO = 4"),
              "4 KORVA_MAT.ITEM_ENTRADA 1,75 2,5 4,5\n"
              "4 KORVA_MAT.ITEM_ENTRADA 1,75 2,5 4,5\n");

    // Item writes keep the totals: a changed amount, an item moved to another note, a deletion.
    conn().execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_COMBATE_POBREZA = 1.5 WHERE "
                   "VALOR_ICMS_INTER_UF_DESTINO = 20",
                   {});
    conn().execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET SEQUENCIAL_NOTA_SAIDA = (SELECT "
                   "SEQUENCIAL_NOTA_SAIDA FROM KORVA_MAT.NOTA_SAIDA WHERE DOCUMENTO = 2) WHERE "
                   "VALOR_ICMS_INTER_UF_DESTINO = 10.5",
                   {});
    conn().execute("DELETE FROM KORVA_MAT.ITEM_ENTRADA WHERE VALOR_ICMS_INTER_UF_DESTINO = 1.5",
                   {});
    EXPECT_EQ(totals("KORVA_FIS.V_NOTA_SAIDA_ICMS", "DOCUMENTO IN (1, 2)"),
              "1 KORVA_MAT.ITEM_NOTA_SERVICO 7 0,5 0,25\n"
              "1 KORVA_VEN.ITEM_SAIDA_PRODUTO 20 3,5 1,5\n"
              "2 KORVA_VEN.ITEM_SAIDA_PRODUTO 14,5 2,25 2,5\n"
              "2 KORVA_VEN.ITEM_SAIDA_PRODUTO 14,5 2,25 2,5\n");
    EXPECT_EQ(totals("KORVA_FIS.V_NOTA_ENTRADA_ICMS", "DOCUMENTO = 4"),
              "4 KORVA_MAT.ITEM_ENTRADA 0,25 0 1\n");
}

// How the module filters a period: the company codes of a CNPJ and the days of the period.
constexpr const char *kCompanies = "(SELECT E2.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E2 JOIN "
                                   "KORVA_FIS.EMPRESA E1 ON TRIM(E2.CGC) = TRIM(E1.CGC) WHERE "
                                   "E1.CODIGO_EMPRESA = :EMPRESA)";

TEST_F(DocumentPlansTest, APeriodFilterReachesTheNotesOfThePeriodInEveryView) {
    struct Case {
        const char *view, *date, *select;
    };
    const Case cases[] = {
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", "SUM(N.VALOR_ICMS)"},
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", "N.CFOP, SUM(N.VLR_COMBATE_POBREZA_TOT)"},
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS", "DATA_SAIDA_ENTRADA", "N.*"},
        {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "SUM(N.VALOR_ICMS)"},
        {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA",
         "N.UF, SUM(N.VR_ICMS_INTER_UF_REM_TOT)"},
        {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", "DATA_EMISSAO", "N.*"},
        {"KORVA_NFE.NOTA_FISCAL", "DATA_EMISSAO", "N.*"},
        {"KORVA_NFE.NOTA_FISCAL", "DATA_SAIDA_ENTRADA", "COUNT(*)"},
    };
    for (const Case &c : cases) {
        for (const std::string &company : {std::string("N.CODIGO_EMPRESA IN ") + kCompanies,
                                           std::string("N.CODIGO_EMPRESA = :EMPRESA")}) {
            const std::string select = std::string(c.select);
            std::string sql = "SELECT " + select + " FROM " + c.view + " N WHERE " + company +
                              " AND TRUNC(N." + c.date + ") BETWEEN :INICIO AND :FIM";
            if (select.find("CFOP,") != std::string::npos)
                sql += " GROUP BY N.CFOP";
            if (select.find("UF,") != std::string::npos)
                sql += " GROUP BY N.UF";
            SCOPED_TRACE(sql);
            const std::string native = erpdb::nativeText(conn(), sql);
            // The notes are sought by their day, and no step reads a whole table.
            const auto plan = erpdb::nativePlan(conn(), native);
            EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const std::string &l) {
                return l.find("_DIA_") != std::string::npos &&
                       l.find("<expr>>?") != std::string::npos;
            })) << ::testing::PrintToString(plan);
            EXPECT_EQ(erpdb::documentScans(conn(), native), std::vector<std::string>{});
        }
    }
}

// A date written as TO_DATE of literals is one value for the whole statement, so the filter is
// pushed into both arms of the outgoing view; with a two-digit year it stays a filter on top.
TEST_F(DocumentPlansTest, APeriodOfLiteralDatesReachesTheNotesOfThePeriod) {
    for (const auto &[mascara, inicio, fim, alcanca] :
         {std::tuple{"DD/MM/YYYY", "01/03/2024", "31/03/2024", true},
          std::tuple{"dd/mm/yyyy", "01/03/2024", "31/03/2024", true},
          std::tuple{"DD/MM/RR", "01/03/24", "31/03/24", false}}) {
        const std::string sql = std::string("SELECT SUM(N.VALOR_ICMS) FROM "
                                            "KORVA_FIS.V_NOTA_SAIDA_ICMS N WHERE N.CODIGO_EMPRESA "
                                            "= :EMPRESA AND TRUNC(N.DATA_EMISSAO) BETWEEN "
                                            "TO_DATE('") +
                                inicio + "', '" + mascara + "') AND TO_DATE('" + fim + "', '" +
                                mascara + "')";
        SCOPED_TRACE(sql);
        const std::string native = erpdb::nativeText(conn(), sql);
        // The notes are sought by their day only when the filter reaches the arms.
        const auto plan = erpdb::nativePlan(conn(), native);
        EXPECT_EQ(std::any_of(plan.begin(), plan.end(),
                              [](const std::string &l) {
                                  return l.find("_DIA_") != std::string::npos &&
                                         l.find("<expr>>?") != std::string::npos;
                              }),
                  alcanca)
            << ::testing::PrintToString(plan);
        EXPECT_EQ(erpdb::documentScans(conn(), native), std::vector<std::string>{});
    }
}

// A company's whole history is read by a whole-table read or by a search bound by the company
// alone; a search by the day or by the note's key reads the month. Tables other than the
// documents' count only when named.
TEST_F(DocumentPlansTest, HistoryReadsAreWholeTablesAndSearchesByTheCompanyAlone) {
    struct Case {
        const char *from, *where;
        std::vector<std::string> others;
        std::size_t reads;
    };
    const Case cases[] = {
        {"KORVA_MAT.NOTA_SAIDA N", "N.CODIGO_EMPRESA = :EMPRESA", {}, 1},
        {"KORVA_MAT.NOTA_SAIDA N",
         "N.CODIGO_EMPRESA = :EMPRESA AND N.DATA_EMISSAO >= :INICIO",
         {},
         0},
        {"KORVA_MAT.NOTA_SAIDA N", "N.SEQUENCIAL_NOTA_SAIDA = :NOTA", {}, 0},
        {"KORVA_MAT.NOTA_SAIDA N", "N.VALOR_TOTAL > 0", {}, 1},
        {"KORVA_FIS.V_NOTA_SAIDA_ICMS N", "N.CODIGO_EMPRESA = :EMPRESA", {}, 2},
        {"KORVA_PEC.FRETE_CTRC F", "F.VALOR > 0", {}, 0},
        {"KORVA_PEC.FRETE_CTRC F", "F.VALOR > 0", {"KORVA_PEC.FRETE_CTRC"}, 1},
        {"KORVA_PEC.FRETE_CTRC F", "F.DATA_EMISSAO >= :INICIO", {"KORVA_PEC.FRETE_CTRC"}, 0},
    };
    for (const Case &c : cases) {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + c.from + " WHERE " + c.where;
        SCOPED_TRACE(sql);
        EXPECT_EQ(erpdb::historyReads(conn(), erpdb::nativeText(conn(), sql), c.others).size(),
                  c.reads);
    }
}

TEST_F(DocumentPlansTest, AFileOfTheEarlierSchemaGetsTheIndexesAndTheNewViews) {
    // What the earlier build left: no day index, the totals as a window over the whole table.
    for (const char *ix :
         {"KORVA_MAT.IX_NOTA_SAIDA_DIA_DATA_EMISSAO",
          "KORVA_MAT.IX_NOTA_SAIDA_DIA_DATA_EMISSAO_EMPRESA", "KORVA_PEC.IX_FRETE_CTRC_EMISSAO"})
        conn().executeNative(std::string("DROP INDEX \"") + ix + "\"");
    conn().executeNative("DROP VIEW \"KORVA_FIS.V_NOTA_SAIDA_ICMS\"");
    conn().executeNative("CREATE VIEW \"KORVA_FIS.V_NOTA_SAIDA_ICMS\" AS SELECT n.*, i.*, "
                         "SUM(i.VALOR_COMBATE_POBREZA) OVER (PARTITION BY "
                         "n.SEQUENCIAL_NOTA_SAIDA) VLR_COMBATE_POBREZA_TOT FROM "
                         "\"KORVA_VEN.ITEM_SAIDA_PRODUTO\" i JOIN \"KORVA_MAT.NOTA_SAIDA\" n "
                         "ON n.SEQUENCIAL_NOTA_SAIDA = i.SEQUENCIAL_NOTA_SAIDA");
    conn().executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = 2");
    const std::string sum = erpdb::nativeText(
        conn(), "SELECT SUM(N.VLR_COMBATE_POBREZA_TOT) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N WHERE "
                "N.CODIGO_EMPRESA IN (1, 2) AND TRUNC(N.DATA_EMISSAO) BETWEEN :INICIO AND :FIM");
    ASSERT_EQ(erpdb::documentScans(conn(), sum).size(), 1u);

    erpdb::createSchema(conn());

    EXPECT_EQ(erpdb::schemaVersion(conn()), erpdb::kSchemaVersion);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = "
                     "'KORVA_MAT.IX_NOTA_SAIDA_DIA_DATA_EMISSAO'")
                  .toInteger(),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND name = "
                     "'KORVA_PEC.IX_FRETE_CTRC_EMISSAO'")
                  .toInteger(),
              1);
    EXPECT_EQ(erpdb::documentScans(conn(), sum), std::vector<std::string>{});
}

} // namespace
