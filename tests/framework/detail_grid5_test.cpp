#include "framework/detail_grid5.h"
#include "framework/forms_fixture.h"

#include "platform/db/error.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <QTest>

using framework::TF_DetailGrid5;
using Tipo = ui::DialogRequest::Type;

namespace {

// A speed button of a class of its own: the read-only mode leaves it alone.
class BotaoProprio : public ui::SpeedButton {
public:
    using ui::SpeedButton::SpeedButton;
};

// An edit form as the module writes them: its controls bound to the caller's query.
class EdicaoItem : public TF_DetailGrid5 {
public:
    explicit EdicaoItem(db::DataSource &ds) : TF_DetailGrid5(nullptr, "F_EdicaoItem") {
        setCaption("Item");
        E_Nome = new ui::DBEdit(Corpo, "E_Nome");
        E_Nome->bind(&ds, "NOME");
        E_Valor = new ui::DBEdit(Corpo, "E_Valor");
        E_Valor->bind(&ds, "VALOR");
        E_Valor->move(0, 30);
        G_Itens = new ui::DBGrid(Corpo, "G_Itens");
        G_Itens->move(0, 60);
        B_Extra = Barra.botao("B_Extra", "E&xtra", "");
        B_Proprio = new BotaoProprio(ToolBar1, "B_Proprio", "&Proprio");
        created();
    }
    ui::DBEdit *E_Nome, *E_Valor;
    ui::DBGrid *G_Itens;
    ui::SpeedButton *B_Extra;
    BotaoProprio *B_Proprio;
};

class DetailGrid5Test : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        upd.modifySql().setText("UPDATE KORVA_FIS.ITEM SET NOME = :NOME, VALOR = :VALOR "
                                "WHERE ID = :OLD_ID");
        upd.insertSql().setText(
            "INSERT INTO KORVA_FIS.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        upd.deleteSql().setText("DELETE FROM KORVA_FIS.ITEM WHERE ID = :OLD_ID");
        lista.setSql("SELECT ID, NOME, VALOR FROM KORVA_FIS.ITEM ORDER BY ID");
        lista.setCachedUpdates(true);
        lista.setUpdateObject(&upd);
        lista.open();
        form = std::make_unique<EdicaoItem>(ds);
    }
    void TearDown() override {
        form.reset();
        FormsFixture::TearDown();
    }
    // Shows the form through the seam: `trabalha` drives it, messages get `resposta`.
    void aoExibir(std::function<void(EdicaoItem &)> trabalha) {
        responde = [this, trabalha](const ui::DialogRequest &r) {
            if (r.type == Tipo::Message)
                return resposta;
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
            trabalha(*form);
            return ui::ModalResult::Cancel;
        };
    }
    // Types into a control as the user does, leaving the focus in it.
    static void digita(QWidget *w, const QString &texto) {
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, texto);
    }
    std::string nomeDe(int id) {
        db::Query q;
        q.setSql("SELECT NOME FROM KORVA_FIS.ITEM WHERE ID = :ID");
        q.paramByName("ID").setAsInteger(id);
        q.open();
        return q.isEmpty() ? "<none>" : q.fieldByName("NOME").asString();
    }
    void insereEmTransacao(int id) {
        database->startTransaction();
        db::Query q;
        q.setSql("INSERT INTO KORVA_FIS.ITEM (ID, NOME) VALUES (:ID, 'Aberta')");
        q.paramByName("ID").setAsInteger(id);
        q.execSql();
    }

    db::UpdateSql upd;
    db::Query lista;
    db::DataSource ds{&lista};
    std::unique_ptr<EdicaoItem> form;
    ui::ModalResult resposta = ui::ModalResult::Ok;
};

TEST_F(DetailGrid5Test, SavingPostsTheTypedTextAndCommitsAnOpenTransaction) {
    insereEmTransacao(8);
    aoExibir([&](EdicaoItem &f) {
        f.MainTable->fieldByName("ID").setAsInteger(9);
        digita(f.E_Nome, "Cupim"); // still focused: the save must post it
        f.B_Grava->click();
        EXPECT_FALSE(f.isVisible());
    });
    form->NovoRegistro(lista);
    EXPECT_EQ(nomeDe(9), "Cupim");
    EXPECT_EQ(nomeDe(8), "Aberta");
    EXPECT_FALSE(database->inTransaction());
    // Committed: another session sees both rows.
    EXPECT_EQ(vistos("ID = 9 AND NOME = 'Cupim'"), 1);
    EXPECT_EQ(vistos("ID = 8"), 1);
    EXPECT_FALSE(lista.updatesPending());
    EXPECT_EQ(lista.state(), db::DataSetState::Browse);
}

TEST_F(DetailGrid5Test, AFailingSaveKeepsTheEditAndTheCacheAndRollsBack) {
    insereEmTransacao(8);
    aoExibir([&](EdicaoItem &f) {
        f.MainTable->fieldByName("ID").setAsInteger(9); // NOME is required by the table
        f.MainTable->fieldByName("VALOR").setAsFloat(3.5);
        EXPECT_THROW(f.B_Grava->click(), db::Error);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.MainTable->state(), db::DataSetState::Edit);
        EXPECT_EQ(f.MainTable->fieldByName("ID").asInteger(), 9);
        EXPECT_EQ(f.MainTable->fieldByName("VALOR").asFloat(), 3.5);
        EXPECT_EQ(f.MainTable->updateStatus(), db::UpdateStatus::Inserted); // still cached
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(nomeDe(8), "<none>"); // the open transaction went with the rollback
        EXPECT_EQ(vistos(), 3);

        // The user corrects and saves again.
        f.MainTable->fieldByName("NOME").setAsString("Cupim");
        f.B_Grava->click();
        EXPECT_FALSE(f.isVisible());
    });
    form->NovoRegistro(lista);
    EXPECT_EQ(nomeDe(9), "Cupim");
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(vistos("ID = 9 AND NOME = 'Cupim' AND VALOR = 3.5"), 1);
}

TEST_F(DetailGrid5Test, AFailingApplyOfSeveralCachedRowsWritesNoneOfThem) {
    aoExibir([&](EdicaoItem &f) {
        lista.first();
        lista.edit();
        lista.fieldByName("NOME").setAsString("Maminha"); // applied first, and fine
        lista.post();
        lista.insert();
        lista.fieldByName("ID").setAsInteger(2); // the key of Picanha: the apply fails here
        lista.fieldByName("NOME").setAsString("Cupim");
        EXPECT_THROW(f.B_Grava->click(), db::Error);
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(nomeDe(1), "Alcatra");
        EXPECT_EQ(vistos("NOME IN ('Maminha', 'Cupim')"), 0);
        EXPECT_EQ(vistos(), 3);
        f.B_Sair->click();
    });
    form->AlteraRegistro(lista);
    EXPECT_EQ(vistos("NOME = 'Maminha'"), 0);
}

TEST_F(DetailGrid5Test, TheCloseQuestionHasThreeAnswers) {
    struct Caso {
        ui::ModalResult resposta;
        bool fechou;
        const char *noBanco;
        const char *naLista;
    } casos[] = {
        {ui::ModalResult::Yes, true, "Fraldinha", "Fraldinha"},
        {ui::ModalResult::No, true, "Alcatra", "Alcatra"},
        {ui::ModalResult::Cancel, false, "Alcatra", "Fraldinha"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(static_cast<int>(c.resposta));
        ui::DialogSeam::clearRecorded();
        resposta = c.resposta;
        native("UPDATE \"KORVA_FIS.ITEM\" SET NOME = 'Alcatra' WHERE ID = 1");
        lista.close();
        lista.open();
        aoExibir([&](EdicaoItem &f) {
            digita(f.E_Nome, "Fraldinha");
            f.B_Sair->click();
            EXPECT_EQ(mensagens(),
                      std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
            EXPECT_EQ(f.isVisible(), !c.fechou);
            EXPECT_EQ(lista.fieldByName("NOME").asString(), c.naLista);
            if (!c.fechou) {
                resposta = ui::ModalResult::No;
                f.B_Sair->click();
                EXPECT_FALSE(f.isVisible());
            }
        });
        form->AlteraRegistro(lista);
        EXPECT_EQ(nomeDe(1), c.noBanco);
        EXPECT_FALSE(lista.updatesPending());
    }
}

TEST_F(DetailGrid5Test, WithoutTheUpdateRightTheFormIsReadOnlyUntilTheNextNew) {
    DireitosTeste::update() = db::Value(1);
    auto confere = [](EdicaoItem &f, bool somenteLeitura) {
        for (QWidget *w : std::initializer_list<QWidget *>{f.B_Grava, f.B_Novo, f.B_Extra})
            EXPECT_EQ(w->isEnabled(), !somenteLeitura) << w->objectName().toStdString();
        EXPECT_EQ(f.Grava1->isEnabled(), !somenteLeitura);
        EXPECT_EQ(f.Novo1->isEnabled(), !somenteLeitura);
        EXPECT_EQ(f.Adiciona1->isEnabled(), !somenteLeitura);
        EXPECT_EQ(f.G_Itens->readOnly(), somenteLeitura);
        EXPECT_TRUE(f.B_Sair->isEnabled());
        EXPECT_TRUE(f.Sair1->isEnabled());
        EXPECT_TRUE(f.B_Proprio->isEnabled());
        EXPECT_TRUE(f.E_Nome->isEnabled());
    };
    for (int vez = 0; vez < 2; ++vez) {
        lista.first();
        aoExibir([&](EdicaoItem &f) {
            confere(f, true);
            digita(f.E_Nome, "Fraldinha");
            f.B_Sair->click();
            EXPECT_FALSE(f.isVisible());
        });
        form->AlteraRegistro(lista);
        EXPECT_TRUE(mensagens().empty()); // no close question
        EXPECT_EQ(nomeDe(1), "Alcatra");
        EXPECT_EQ(lista.state(), db::DataSetState::Browse);
    }
    EXPECT_FALSE(form->onShow); // detached while read-only
    DireitosTeste::update() = db::Value(0);
    aoExibir([&](EdicaoItem &f) {
        confere(f, false);
        f.B_Sair->click();
    });
    form->NovoRegistro(lista);
    EXPECT_TRUE(form->onShow);
}

TEST_F(DetailGrid5Test, DeletingAsksOrTakesTheAnswerGiven) {
    struct Caso {
        const char *nome;
        bool pergunta;
        int retorno;
        ui::ModalResult resposta;
        bool exclui;
        size_t perguntas;
    } casos[] = {
        {"asked, yes", true, 0, ui::ModalResult::Yes, true, 1},
        {"asked, no", true, 6, ui::ModalResult::No, false, 1},
        {"not asked, 6", false, 6, ui::ModalResult::No, true, 0},
        {"not asked, 0", false, 0, ui::ModalResult::Yes, false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ui::DialogSeam::clearRecorded();
        resposta = c.resposta;
        aoExibir([](EdicaoItem &) {});
        const long long antes = count();
        lista.first();
        form->ExcluiRegistro(lista, c.pergunta, c.retorno);
        EXPECT_EQ(count(), antes - (c.exclui ? 1 : 0));
        EXPECT_EQ(vistos(), antes - (c.exclui ? 1 : 0));
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(mensagens().size(), c.perguntas);
        EXPECT_FALSE(lista.updatesPending());
    }
}

TEST_F(DetailGrid5Test, AFailingDeleteDropsTheCachedChanges) {
    upd.deleteSql().setText("DELETE FROM KORVA_FIS.NAO_EXISTE WHERE ID = :OLD_ID");
    lista.first();
    EXPECT_ANY_THROW(form->ExcluiRegistro(lista, false, 6));
    EXPECT_FALSE(lista.updatesPending());
    EXPECT_EQ(lista.recordCount(), 3);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(vistos(), 3);
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(DetailGrid5Test, ConsultingLeavesTheSaveAndNewButtonsAsTheyWere) {
    form->Novo1->setEnabled(false);
    form->B_Novo->setEnabled(false);
    aoExibir([](EdicaoItem &f) {
        EXPECT_FALSE(f.B_Grava->isEnabled());
        EXPECT_FALSE(f.Grava1->isEnabled());
        EXPECT_FALSE(f.B_Novo->isEnabled());
        f.B_Sair->click();
    });
    form->ConsultaRegistro(lista);
    EXPECT_TRUE(form->B_Grava->isEnabled());
    EXPECT_TRUE(form->Grava1->isEnabled());
    EXPECT_FALSE(form->B_Novo->isEnabled());
    EXPECT_FALSE(form->Novo1->isEnabled());
    EXPECT_EQ(lista.state(), db::DataSetState::Browse);
}

TEST_F(DetailGrid5Test, QuestionsAndCaptionsFollowTheLanguage) {
    struct Caso {
        ui::Language idioma;
        const char *exclui, *grava, *novo, *adiciona, *modifica;
    } casos[] = {
        {ui::Language::Portuguese, "Deseja excluir registro?",
         "Dados alterados. Deseja gravar o registro?", "&Novo", "&Adiciona", "&Modifica"},
        {ui::Language::Spanish, "Desea borrar el registro?", "Desea gravar el registro?", "&Nuevo",
         "&Añade", "&Modifica"},
        {ui::Language::English, "Do you delete record?", "Do you save record?", "&New", "&Adds",
         "&Modifica"},
    };
    resposta = ui::ModalResult::No;
    for (const Caso &c : casos) {
        SCOPED_TRACE(static_cast<int>(c.idioma));
        ui::LanguageDispatcher::global().setLanguage(c.idioma);
        ui::DialogSeam::clearRecorded();
        form->ExcluiRegistro(lista, true, 0);
        lista.first();
        aoExibir([](EdicaoItem &f) {
            f.MainTable->fieldByName("NOME").setAsString("Outro");
            f.B_Sair->click();
        });
        form->AlteraRegistro(lista);
        EXPECT_EQ(mensagens(), (std::vector<std::string>{c.exclui, c.grava}));
        EXPECT_EQ(form->B_Novo->caption(), c.novo);
        EXPECT_EQ(form->Adiciona1->caption(), c.adiciona);
        EXPECT_EQ(form->Modifica1->caption(), c.modifica);
        EXPECT_EQ(form->B_Grava->caption(), "&Grava");
    }
}

TEST_F(DetailGrid5Test, EnterBreaksTheLineInAMemoAndMovesOnElsewhere) {
    auto *memo = new ui::Memo(form->Corpo, "M_Obs");
    memo->move(0, 200);
    aoExibir([&](EdicaoItem &f) {
        digita(f.E_Nome, "X");
        QTest::keyClick(f.E_Nome, Qt::Key_Return);
        EXPECT_FALSE(f.E_Nome->hasFocus());
        memo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        EXPECT_EQ(memo->toPlainText().toStdString(), "a\nb");
        EXPECT_TRUE(memo->hasFocus());
        resposta = ui::ModalResult::No;
        f.B_Sair->click();
    });
    lista.first();
    form->AlteraRegistro(lista);
}

TEST_F(DetailGrid5Test, ReadOnlyModeSavesAtMost512Controls) {
    std::vector<ui::SpeedButton *> botoes;
    for (int i = 0; i < 520; ++i)
        botoes.push_back(new ui::SpeedButton(form->Corpo, "B_" + std::to_string(i)));
    DireitosTeste::update() = db::Value(1);
    aoExibir([&](EdicaoItem &f) {
        EXPECT_FALSE(botoes.front()->isEnabled());
        EXPECT_TRUE(botoes.back()->isEnabled()); // past the last slot
        EXPECT_FALSE(f.B_Grava->isEnabled());
        f.B_Sair->click();
    });
    lista.first();
    form->AlteraRegistro(lista);
    DireitosTeste::update() = db::Value(0);
    aoExibir([&](EdicaoItem &f) {
        for (ui::SpeedButton *b : botoes)
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        f.B_Sair->click();
    });
    form->NovoRegistro(lista);
}

TEST_F(DetailGrid5Test, ExecutaOnExitPostsRunsTheHandlerOnceAndRestoresIt) {
    int saidas = 0;
    form->E_Nome->onExit = [&] {
        ++saidas;
        throw db::Error("falhou");
    };
    aoExibir([&](EdicaoItem &f) {
        digita(f.E_Nome, "Maminha");
        EXPECT_THROW(f.ExecutaOnExit(), db::Error);
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(f.MainTable->fieldByName("NOME").asString(), "Maminha");
        EXPECT_TRUE(f.E_Nome->onExit);
        EXPECT_TRUE(f.E_Nome->hasFocus());
        f.E_Nome->onExit = nullptr;
        resposta = ui::ModalResult::No;
        f.B_Sair->click();
    });
    lista.first();
    form->AlteraRegistro(lista);
    EXPECT_EQ(nomeDe(1), "Alcatra");
}

} // namespace
