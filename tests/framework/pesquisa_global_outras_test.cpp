#include "framework/pesquisa_global.h"
#include "framework/pesquisa_global2.h"
#include "framework/pesquisa_global5_report.h"
#include "framework/pesquisa_global_instancias.h"

#include "framework/pesquisa_global_fixture.h"

using namespace framework;

namespace {

const char *const kSqlPreparada =
    "SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE WHERE UPPER(NOME) LIKE :WordSearch";

// SEL first for the multiple selection; ATIVO 0 for the participant 5.
const char *const kSqlSelecao =
    "SELECT 0 SEL, ID_ENTIDADE CODIGO, NOME, CASE WHEN ID_ENTIDADE = 5 THEN 0 ELSE 1 END ATIVO "
    "FROM KORVA_VEN.ENTIDADE";

void escolhe(QComboBox *c, const std::string &texto) {
    c->setCurrentIndex(c->findText(QString::fromStdString(texto)));
}

std::vector<std::string> nomes(db::Query &q) {
    std::vector<std::string> r;
    for (q.first(); !q.eof(); q.next())
        r.push_back(q.fieldByName("NOME").asString());
    q.first();
    return r;
}

} // namespace

class OutrasPesquisasTest : public PesquisaFixture {
protected:
    void SetUp() override {
        PesquisaFixture::SetUp();
        CriaPesquisasGlobais();
    }
    void TearDown() override {
        LiberaPesquisasGlobais();
        LiberaPesquisaGlobal5Report();
        PesquisaFixture::TearDown();
    }
};

TEST_F(OutrasPesquisasTest, ResortingRewritesOnlyTheStatementsOwnClauses) {
    struct Caso {
        const char *sql, *campo, *esperado;
    } casos[] = {
        {"SELECT ID, NOME FROM T", "NOME",
         "SELECT ID, NOME FROM T order by \"NOME\" ASC /* ORDER ASC */"},
        {"SELECT ID, NOME FROM T order by \"NOME\" ASC /* ORDER ASC */\n", "NOME",
         "SELECT ID, NOME FROM T order by \"NOME\" DESC /* ORDER DESC */"},
        {"SELECT ID, NOME FROM T order by \"NOME\" DESC /* ORDER DESC */", "NOME",
         "SELECT ID, NOME FROM T order by \"NOME\" ASC /* ORDER ASC */"},
        {"SELECT * FROM T WHERE NOME LIKE :W ORDER BY ID", "NOME",
         "SELECT * FROM T where NOME LIKE :W order by \"NOME\" ASC /* ORDER ASC */"},
        // A subquery, a name holding WHERE and a literal holding ORDER BY stay whole.
        {"SELECT * FROM (SELECT A FROM X WHERE B = 1) WHERE SOMEWHERE = 'order by'", "A",
         "SELECT * FROM (SELECT A FROM X WHERE B = 1) where SOMEWHERE = 'order by' order by "
         "\"A\" ASC /* ORDER ASC */"},
        // An old order that is exactly the clicked name is dropped.
        {"SELECT A FROM X ORDER BY \"A\"", "A", "SELECT A FROM X"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ReordenaSql(c.sql, c.campo), c.esperado);
    }
}

TEST_F(OutrasPesquisasTest, ThePreparedQueryDialogBindsItsPatternAndReturnsTheWholeRow) {
    TF_PesquisaGlobal &f = *F_PesquisaGlobal;
    f.Query.setSql(kSqlPreparada);
    f.ResultField = 2;
    std::vector<std::string> vistas;
    noDialogo = [&](ui::Form &) {
        EXPECT_EQ(f.Word_Search->value(), "");
        EXPECT_EQ(f.Query.recordCount(), 5); // the empty word matches every row
        f.Word_Search->setValue("  boi ");
        f.RadioIniciado->setChecked(true);
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
        vistas = nomes(f.Query);
        EXPECT_EQ(f.activeControl(), f.DBGrid1->tableView());
        f.B_OK->click();
        return ui::ModalResult::Cancel;
    };
    EXPECT_EQ(f.Open(), db::Value("Boi Gordo Ltda"));
    EXPECT_EQ(vistas, std::vector<std::string>{"Boi Gordo Ltda"});
    EXPECT_EQ(f.GetResults(1), db::Value(4));
    EXPECT_FALSE(f.Query.active());
}

TEST_F(OutrasPesquisasTest, TitleClicksOnThePreparedQueryToggleTheOrderAndKeepTheWord) {
    TF_PesquisaGlobal &f = *F_PesquisaGlobal;
    f.Query.setSql(kSqlPreparada);
    noDialogo = [&](ui::Form &) {
        f.Word_Search->setValue("o");
        f.B_Pesquisa->click();
        ui::GridColumn *nome = f.DBGrid1->columnByField("NOME");
        f.OrdenaGrid(*f.DBGrid1, *nome);
        EXPECT_EQ(nomes(f.Query).front(), "Açougue 100% Boi");
        f.OrdenaGrid(*f.DBGrid1, *f.DBGrid1->columnByField("NOME"));
        const auto desc = nomes(f.Query);
        EXPECT_EQ(desc.front(), "Frigorífico D'Ávila");
        EXPECT_EQ(desc.size(), 4u);
        return ui::ModalResult::Cancel;
    };
    EXPECT_TRUE(f.Open().isNull());
}

TEST_F(OutrasPesquisasTest, AResortThatBreaksTheStatementShowsTheErrorAndKeepsTheRows) {
    TF_PesquisaGlobal &f = *F_PesquisaGlobal;
    f.Query.setSql(std::string(kSqlPreparada) + ";");
    noDialogo = [&](ui::Form &) {
        const std::string antes = f.Query.sql().text();
        EXPECT_THROW(f.OrdenaGrid(*f.DBGrid1, *f.DBGrid1->columnByField("NOME")), ui::Abort);
        EXPECT_EQ(mensagens(), std::vector<std::string>{"Erro no filtro!"});
        EXPECT_EQ(f.Query.sql().text(), antes);
        EXPECT_EQ(f.Query.recordCount(), 5);
        return ui::ModalResult::Cancel;
    };
    f.Open();
}

TEST_F(OutrasPesquisasTest, TheEarlierDialogNeverClosesByItselfAndKeepsRowid) {
    TF_PesquisaGlobal2 &f = *F_PesquisaGlobal2;
    noDialogo = [&](ui::Form &) {
        EXPECT_EQ(f.ComboBox2->itemText(0).toStdString(), "Contendo");
        EXPECT_EQ(f.ComboBox1->itemText(0).toStdString(), "ROWID");
        escolhe(f.ComboBox1, "NOME");
        f.Word_Search->setValue("carnes");
        QTest::keyClick(f.ComboBox1, Qt::Key_Return); // Enter anywhere in the search row
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Query.recordCount(), 1);
        EXPECT_TRUE(f.DBGrid1->columnByField("ROWID")->visible());
        EXPECT_EQ(f.Query.sql().lines().back(), "/* Clausula ORDER BY */");
        QTest::keyClick(f.DBGrid1->tableView(), Qt::Key_Return);
        return ui::ModalResult::Cancel;
    };
    EXPECT_EQ(
        f.Open("SELECT ID_ENTIDADE ROWID, NOME FROM KORVA_VEN.ENTIDADE", 1, 2, 1, pgWordSearch),
        db::Value(3));
}

TEST_F(OutrasPesquisasTest, MultipleSelectionReturnsTheFlaggedRowsInOrder) {
    TF_PesquisaGlobal5Report &f = *F_PesquisaGlobal5Report;
    struct Caso {
        const char *nome;
        std::function<void()> marca;
        std::vector<std::string> esperado;
    } casos[] = {
        {"all", [&] { f.btnSelecionarTodos->click(); }, {"1", "2", "3", "4"}},
        {"invert after clearing all but the current row",
         [&] {
             f.btnSelecionarTodos->click();
             f.Query.setRecNo(2);
             f.btnDesmarcarTodos->click();
             f.btnInverterSelecao->click();
             EXPECT_EQ(f.Query.recNo(), 2); // back where it started
             f.Query.edit();
             f.Query.field(0).setAsInteger(0);
             f.Query.post();
         },
         {"1", "3", "4"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        f.parametrosPesquisa.Sql = kSqlSelecao;
        f.parametrosPesquisa.utilizaMultiplasSelecao = true;
        noDialogo = [&](ui::Form &) {
            EXPECT_FALSE(f.pnlAtivo->isHidden());
            EXPECT_EQ(f.ComboBox1->count(), 2);  // SEL and ATIVO left out
            EXPECT_EQ(f.Query.recordCount(), 4); // only the active ones
            c.marca();
            f.B_OK->click();
            return ui::ModalResult::Cancel;
        };
        const auto r = f.Open();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.esperado);
        EXPECT_TRUE(f.parametrosPesquisa.Sql.empty()); // cleared for the next caller
    }
}

TEST_F(OutrasPesquisasTest, AOneRowResultIsReturnedEvenWhenItsFlagIsNotSet) {
    TF_PesquisaGlobal5Report &f = *F_PesquisaGlobal5Report;
    f.parametrosPesquisa.Sql = kSqlSelecao;
    f.parametrosPesquisa.utilizaMultiplasSelecao = true;
    f.parametrosPesquisa.ResultField = 2;
    noDialogo = [&](ui::Form &) {
        f.Word_Search->setValue("carnes");
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        return ui::ModalResult::Cancel;
    };
    const auto r = f.Open();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, std::vector<std::string>{"Casa de Carnes"});
}

TEST_F(OutrasPesquisasTest, TheActiveBoxesFilterAndBothClearedKeepTheRows) {
    TF_PesquisaGlobal5Report &f = *F_PesquisaGlobal5Report;
    f.parametrosPesquisa.Sql = kSqlSelecao;
    f.parametrosPesquisa.ResultField = 3;
    noDialogo = [&](ui::Form &) {
        EXPECT_EQ(f.Query.recordCount(), 4); // shown with "Ativos" only
        f.chkAtivos->setChecked(false);
        f.chkInativos->setChecked(true);
        f.B_LocalizaClick();
        EXPECT_FALSE(f.isVisible()); // the one inactive row closed the dialog
        return ui::ModalResult::Cancel;
    };
    const auto inativo = f.Open();
    ASSERT_TRUE(inativo.has_value());
    EXPECT_EQ(*inativo, std::vector<std::string>{"Fazenda boi_bravo"});

    f.parametrosPesquisa.Sql = kSqlSelecao;
    noDialogo = [&](ui::Form &) {
        f.chkAtivos->setChecked(false);
        f.chkInativos->setChecked(false);
        f.B_LocalizaClick();
        EXPECT_EQ(f.Query.recordCount(), 4);
        return ui::ModalResult::Cancel;
    };
    EXPECT_FALSE(f.Open().has_value());
    EXPECT_EQ(mensagens(),
              std::vector<std::string>{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
}
