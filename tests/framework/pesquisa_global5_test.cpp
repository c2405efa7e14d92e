#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"

#include "framework/pesquisa_global_fixture.h"

using framework::F_PesquisaGlobal5;
using framework::pgSingle;
using framework::pgWordSearch;
using framework::RegraCaixa;
using framework::TF_PesquisaGlobal5;

namespace {

const char *const kSqlEntidades = "SELECT ID_ENTIDADE CODIGO, NOME, CIDADE FROM KORVA_VEN.ENTIDADE";

void escolhe(QComboBox *c, const std::string &texto) {
    const int i = c->findText(QString::fromStdString(texto));
    ASSERT_GE(i, 0) << texto;
    c->setCurrentIndex(i);
}

// Fills the search row as the user would.
void preenche(TF_PesquisaGlobal5 &f, const std::string &campo, const std::string &operador,
              const std::string &palavra, QRadioButton *regra = nullptr) {
    escolhe(f.ComboBox1, campo);
    escolhe(f.ComboBox2, operador);
    (regra ? regra : f.RadioMaiuscula)->setChecked(true);
    f.Word_Search->setValue(palavra);
}

void enter(QWidget *w) {
    QTest::keyClick(w, Qt::Key_Return);
}

int linhasCom(const db::Query &q, const std::string &parte) {
    int n = 0;
    for (const auto &l : q.sql().lines())
        n += l.find(parte) != std::string::npos;
    return n;
}

int condicoes(const db::Query &q) {
    int n = 0;
    for (const auto &l : q.sql().lines())
        n += l.starts_with("WHERE ");
    return n;
}

// F3, as the user presses it: a search that stops on several rows shows nothing.
void localiza(TF_PesquisaGlobal5 &f) {
    QTest::keyClick(f.DBGrid1->tableView(), Qt::Key_F3);
}

} // namespace

class PesquisaGlobal5Test : public PesquisaFixture {
protected:
    void SetUp() override {
        PesquisaFixture::SetUp();
        erpdb::Builder b(db::Session::defaultSession().connection(handle));
        b.insert("KORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 90}, {"NOME", "Sem Cidade"}});
        database->connection().executeNative(
            "UPDATE \"KORVA_VEN.ENTIDADE\" SET CIDADE = 'Campo Grande' WHERE ID_ENTIDADE <> 90");
        framework::CriaPesquisasGlobais();
    }
    void TearDown() override {
        framework::LiberaPesquisasGlobais();
        PesquisaFixture::TearDown();
    }
    db::Value abre(const char *sql = kSqlEntidades, int resultField = 1, int defaultField = 2,
                   int defaultOperator = 3, framework::pgStyle estilo = pgWordSearch,
                   const std::string &ordem = {}) {
        return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, estilo,
                                       ordem);
    }
};

TEST_F(PesquisaGlobal5Test, TheConditionBindsTheWordForEveryOperatorAndCaseRule) {
    struct Caso {
        const char *operador;
        RegraCaixa regra;
        const char *palavra;
        const char *linha;
        const char *valor;
    } casos[] = {
        {"Contendo", RegraCaixa::Maiusculas, " aBç\t",
         "WHERE Upper(\"NOME\") LIKE :PALAVRA_PESQUISA", "%ABÇ%"},
        {"Iniciado", RegraCaixa::Minusculas, "AbC", "WHERE Lower(\"NOME\") LIKE :PALAVRA_PESQUISA",
         "abc%"},
        {"Finalizado", RegraCaixa::Identico, "AbC", "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA",
         "%AbC"},
        {"=", RegraCaixa::Identico, "D'Ávila", "WHERE \"NOME\" = :PALAVRA_PESQUISA", "D'Ávila"},
        {"<>", RegraCaixa::Maiusculas, "x' OR '1'='1", "WHERE Upper(\"NOME\") <> :PALAVRA_PESQUISA",
         "X' OR '1'='1"},
        {">=", RegraCaixa::Identico, "a -- b", "WHERE \"NOME\" >= :PALAVRA_PESQUISA", "a -- b"},
        {"Contendo", RegraCaixa::Identico, "10%_", "WHERE \"NOME\" LIKE :PALAVRA_PESQUISA",
         "%10%_%"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        const auto cond = framework::MontaCondicao("NOME", c.operador, c.regra, c.palavra);
        EXPECT_EQ(cond.linha, c.linha);
        EXPECT_EQ(cond.valor, c.valor);
    }
    // A field name is a quoted identifier even when it holds a quote.
    EXPECT_EQ(framework::MontaCondicao("A\"B", "=", RegraCaixa::Identico, "1").linha,
              "WHERE \"A\"\"B\" = :PALAVRA_PESQUISA");
}

TEST_F(PesquisaGlobal5Test, OpenWrapsTheStatementBetweenTheMarkers) {
    struct Caso {
        const char *ordem;
        std::vector<std::string> cauda;
        const char *primeiro;
    } casos[] = {
        {"", {}, "Frigorífico D'Ávila"},
        {"  NOME ", {"ORDER BY \"NOME\""}, "Açougue 100% Boi"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordem);
        std::vector<std::string> vistas;
        std::string primeiro;
        noDialogo = [&](ui::Form &) {
            vistas = F_PesquisaGlobal5->Query.sql().lines();
            primeiro = F_PesquisaGlobal5->Query.fieldByName("NOME").asString();
            return ui::ModalResult::Cancel;
        };
        abre(kSqlEntidades, 1, 2, 3, pgWordSearch, c.ordem);
        std::vector<std::string> esperado = {"SELECT * FROM (", kSqlEntidades, ")",
                                             "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
        esperado.insert(esperado.end(), c.cauda.begin(), c.cauda.end());
        EXPECT_EQ(vistas, esperado);
        EXPECT_EQ(primeiro, c.primeiro);
        EXPECT_FALSE(F_PesquisaGlobal5->Query.active());
    }
}

TEST_F(PesquisaGlobal5Test, ASearchWithOneRowClosesTheDialogWithThatRow) {
    // Mixed letters under "Maiúsculas" + "Contendo" find the row in any case.
    noDialogo = [&](ui::Form &) {
        preenche(*F_PesquisaGlobal5, "NOME", "Contendo", "d'ÁvIlA");
        enter(F_PesquisaGlobal5->Word_Search);
        EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
        return ui::ModalResult::Cancel; // ignored: the dialog closed itself with OK
    };
    EXPECT_EQ(abre(), db::Value(1));
    EXPECT_TRUE(erros.empty());
}

TEST_F(PesquisaGlobal5Test, SeveralRowsStayOnTheFirstAndNoneLeaveAnEmptyGrid) {
    struct Caso {
        const char *palavra;
        int linhas;
        bool gradeFocada;
    } casos[] = {{"boi", 3, false}, {"zebu", 0, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra);
        noDialogo = [&](ui::Form &) {
            TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
            preenche(f, "NOME", "Contendo", c.palavra);
            f.setActiveControl(f.Word_Search);
            enter(f.Word_Search);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.Query.recordCount(), c.linhas);
            EXPECT_EQ(f.DBGrid1->rowCount(), c.linhas);
            if (c.linhas) {
                EXPECT_EQ(f.Query.recNo(), 1);
            }
            EXPECT_EQ(f.activeControl() == f.DBGrid1->tableView(), c.gradeFocada);
            return ui::ModalResult::Cancel;
        };
        EXPECT_TRUE(abre().isNull());
    }
    EXPECT_TRUE(erros.empty()); // the several-rows stop is the silent abort
}

TEST_F(PesquisaGlobal5Test, AWordHoldingAQuoteOrPercentIsBoundNotPasted) {
    struct Caso {
        const char *palavra;
        QRadioButton *TF_PesquisaGlobal5::*regra;
        db::Value esperado;
    } casos[] = {
        {"D'Ávila", &TF_PesquisaGlobal5::RadioIdentico, db::Value(1)},
        {"100%", &TF_PesquisaGlobal5::RadioMaiuscula, db::Value(2)}, // "%" keeps its meaning
        {"x' OR 1=1 --", &TF_PesquisaGlobal5::RadioMaiuscula, db::Value()},
        {"'); DELETE FROM KORVA_VEN.ENTIDADE; --", &TF_PesquisaGlobal5::RadioIdentico, db::Value()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.palavra);
        std::vector<std::string> linhas;
        noDialogo = [&](ui::Form &) {
            TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
            preenche(f, "NOME", "Contendo", c.palavra, f.*c.regra);
            f.Localizar1->click();
            linhas = f.Query.sql().lines();
            return ui::ModalResult::Cancel;
        };
        EXPECT_EQ(abre(), c.esperado);
        for (const std::string &l : linhas)
            EXPECT_EQ(l.find(c.palavra), std::string::npos) << l;
        ASSERT_EQ(linhas.size(), 6u);
        EXPECT_TRUE(linhas[4].ends_with("LIKE :PALAVRA_PESQUISA")) << linhas[4];
    }
    EXPECT_TRUE(erros.empty());
    db::Query conta;
    conta.setSql("SELECT COUNT(*) N FROM KORVA_VEN.ENTIDADE");
    conta.open();
    EXPECT_EQ(conta.fieldByName("N").asInteger(), 6);
}

TEST_F(PesquisaGlobal5Test, RowidIsHiddenAndLeftOutOfTheFieldsButStillCounted) {
    const char *sql = "SELECT ID_ENTIDADE ROWID, NOME, CIDADE FROM KORVA_VEN.ENTIDADE";
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        EXPECT_EQ(f.ComboBox1->count(), 2);
        EXPECT_EQ(f.ComboBox1->currentText().toStdString(), "NOME");
        EXPECT_FALSE(f.DBGrid1->columnByField("ROWID")->visible());
        EXPECT_TRUE(f.DBGrid1->columnByField("NOME")->visible());
        preenche(f, "NOME", "Iniciado", "casa");
        f.Localizar1->click();
        return ui::ModalResult::Cancel;
    };
    EXPECT_EQ(abre(sql, 1, 2, 1), db::Value(3));
}

TEST_F(PesquisaGlobal5Test, CancelEscAndTheWindowButtonReturnNull) {
    const std::vector<std::function<void(TF_PesquisaGlobal5 &)>> maneiras = {
        [](TF_PesquisaGlobal5 &f) { f.B_Cancela->click(); },
        [](TF_PesquisaGlobal5 &f) { QTest::keyClick(f.DBGrid1->tableView(), Qt::Key_Escape); },
        [](TF_PesquisaGlobal5 &f) { f.close(); },
    };
    for (size_t i = 0; i < maneiras.size(); ++i) {
        SCOPED_TRACE(i);
        noDialogo = [&](ui::Form &) {
            maneiras[i](*F_PesquisaGlobal5);
            EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
            return ui::ModalResult::Ok; // ignored: the dialog closed itself
        };
        EXPECT_TRUE(abre().isNull());
    }
}

TEST_F(PesquisaGlobal5Test, OkEnterOutsideTheWordAndADoubleClickChooseTheCurrentRow) {
    const std::vector<std::function<void(TF_PesquisaGlobal5 &)>> maneiras = {
        [](TF_PesquisaGlobal5 &f) { f.B_OK->click(); },
        [](TF_PesquisaGlobal5 &f) { enter(f.DBGrid1->tableView()); },
        [](TF_PesquisaGlobal5 &f) { f.DBGrid1->onDblClick(); },
    };
    for (size_t i = 0; i < maneiras.size(); ++i) {
        SCOPED_TRACE(i);
        noDialogo = [&](ui::Form &) {
            F_PesquisaGlobal5->Query.setRecNo(3);
            maneiras[i](*F_PesquisaGlobal5);
            return ui::ModalResult::Cancel;
        };
        EXPECT_EQ(abre(kSqlEntidades, 2), db::Value("Casa de Carnes"));
    }
}

TEST_F(PesquisaGlobal5Test, TitleClicksSortAscendingAndKeepTheSearch) {
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        preenche(f, "NOME", "Contendo", "boi");
        localiza(f);
        for (int i = 0; i < 2; ++i)
            f.DBGrid1TitleClick(*f.DBGrid1->columnByField("NOME"));
        const db::Query &q = f.Query;
        EXPECT_EQ(linhasCom(q, "/* Clausula WHERE */"), 1);
        EXPECT_EQ(linhasCom(q, "/* Clausula ORDER BY */"), 1);
        EXPECT_EQ(q.sql().lines().back(), "ORDER BY \"NOME\"");
        EXPECT_EQ(f.Query.recordCount(), 3);
        EXPECT_EQ(f.Query.fieldByName("NOME").asString(), "Açougue 100% Boi");
        // A new search keeps the order.
        preenche(f, "NOME", "Contendo", "o");
        localiza(f);
        EXPECT_EQ(q.sql().lines().back(), "ORDER BY \"NOME\"");
        EXPECT_EQ(condicoes(q), 1);
        EXPECT_EQ(f.Query.recordCount(), 4);
        return ui::ModalResult::Cancel;
    };
    abre();
}

TEST_F(PesquisaGlobal5Test, TheNextCallShowsThePreviousWordSelected) {
    int chamada = 0;
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        if (++chamada == 1) {
            f.RadioIdentico->setChecked(true);
            f.Word_Search->setValue("Carnes");
        } else {
            EXPECT_EQ(f.Word_Search->value(), "Carnes");
            EXPECT_EQ(f.Word_Search->selectedText().toStdString(), "Carnes");
            EXPECT_EQ(f.activeControl(), f.Word_Search);
            EXPECT_TRUE(f.RadioIdentico->isChecked());
            EXPECT_TRUE(f.B_Localiza->isEnabled());
            EXPECT_EQ(f.Query.recordCount(), 6); // the old search is not carried over
        }
        return ui::ModalResult::Cancel;
    };
    abre();
    abre();
}

TEST_F(PesquisaGlobal5Test, AnEmptyWordStillSearchesAndContendoListsTheNonNullRows) {
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        preenche(f, "CIDADE", "Contendo", "");
        EXPECT_FALSE(f.B_Localiza->isEnabled());
        QTest::keyClick(f.Word_Search, Qt::Key_F3);
        EXPECT_EQ(f.Query.recordCount(), 5);
        f.Word_Search->setValue("x");
        EXPECT_TRUE(f.B_Localiza->isEnabled());
        f.Word_Search->setValue("");
        enter(f.Word_Search);
        EXPECT_EQ(f.Query.recordCount(), 5);
        return ui::ModalResult::Cancel;
    };
    abre();
}

TEST_F(PesquisaGlobal5Test, ARejectedSearchReportsTheErrorAndKeepsTheDialogOpen) {
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        database->connection().executeNative("DROP TABLE \"KORVA_VEN.ENTIDADE\"");
        preenche(f, "NOME", "Contendo", "boi");
        enter(f.Word_Search);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.Query.active());
        EXPECT_EQ(f.DBGrid1->rowCount(), 0);
        return ui::ModalResult::Cancel;
    };
    EXPECT_TRUE(abre().isNull());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("ENTIDADE"), std::string::npos) << erros[0];
}

TEST_F(PesquisaGlobal5Test, AFailingStatementRaisesBeforeTheDialogShows) {
    bool mostrado = false;
    noDialogo = [&](ui::Form &) {
        mostrado = true;
        return ui::ModalResult::Cancel;
    };
    EXPECT_ANY_THROW(abre("SELECT NADA FROM KORVA_VEN.ENTIDADE"));
    EXPECT_FALSE(mostrado);
    EXPECT_FALSE(F_PesquisaGlobal5->Query.active());
}

TEST_F(PesquisaGlobal5Test, PickOnlyHidesTheSearchRowAndFocusesTheGrid) {
    noDialogo = [&](ui::Form &) {
        TF_PesquisaGlobal5 &f = *F_PesquisaGlobal5;
        EXPECT_TRUE(f.Panel1->isHidden());
        EXPECT_TRUE(f.B_Localiza->isHidden());
        EXPECT_FALSE(f.Localizar1->isEnabled());
        EXPECT_EQ(f.activeControl(), f.DBGrid1->tableView());
        QTest::keyClick(f.DBGrid1->tableView(), Qt::Key_F3); // no search
        EXPECT_EQ(condicoes(f.Query), 0);
        f.Query.last();
        enter(f.DBGrid1->tableView());
        return ui::ModalResult::Cancel;
    };
    EXPECT_EQ(abre(kSqlEntidades, 1, 2, 3, pgSingle), db::Value(90));
}
