#include "fixture.h"

#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_inserir_cad_historico.h"
#include "assessment/apuracao_inserir_documentos.h"

#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"

#include "ui/application.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <algorithm>

#include <stdexcept>

using apuracao::TF_ApuracaoICMSCadHistorico;
using apuracao::TF_ApuracaoICMSInserirCadHistorico;
using apuracao::TF_ApuracaoICMSInserirDocumentos;
using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// March 2024 of company 1 with one history of every ICMS group, an IPI history and a partial
// assessment of the first fortnight.
class Lancamentos : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        framework::CriaPesquisasGlobais();
        empresa(1);
        erpdb::Builder b = builder();
        outrosDebitos =
            b.addHistory({.description = "Outros débitos", .type = "D", .subitem = "2.18"});
        extra = b.addHistory({.description = "Extra", .type = "D", .extraAssessment = true});
        marco = b.addAssessment(
            1, 2024, 3, {{"CRC_CONTADOR", "MS-012345/O-7"}, {"ID_HISTORICO_ICMS", outrosDebitos}});
        parcial = b.addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
        deducao = b.addHistory({.description = "Dedução", .type = "E"});
        estornoCredito = b.addHistory({.description = "Estorno", .type = "C", .reversal = true});
        b.insert(
            "KORVA_FIS.HISTORICO_IPI",
            {{"ID_HISTORICO_IPI", 1}, {"DESCRICAO", "IPI débito"}, {"TIPO", "D"}, {"ESTORNO", 0}});
        responde = [this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                // A copy runs: a handler may put another in its place while it runs.
                if (auto atual = naForma)
                    atual(*r.form);
                return ui::ModalResult::Cancel;
            }
            return resposta;
        };
    }
    void TearDown() override {
        lancamentos.reset();
        AssessmentFixture::TearDown();
        framework::LiberaPesquisasGlobais();
    }
    TF_ApuracaoICMSCadHistorico &abre(const std::string &tipo, const std::string &detalhe,
                                      long long id, int ehParcial = 0) {
        lancamentos =
            std::make_unique<TF_ApuracaoICMSCadHistorico>(nullptr, tipo, detalhe, 1, id, ehParcial);
        lancamentos->showModeless();
        return *lancamentos;
    }
    // Types an entry into the entry form and saves it.
    void digita(TF_ApuracaoICMSInserirCadHistorico &f, const db::Value &codigo, double valor,
                const std::string &ajuste = "MS000001") {
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Código").setValue(codigo);
        m.fieldByName("Valor").setAsFloat(valor);
        if (m.findField("CODIGO_AJUSTE") && !ajuste.empty())
            m.fieldByName("CODIGO_AJUSTE").setValue(db::Value(ajuste));
        ui::guarded([&f] { f.B_Grava->click(); }); // as a user's click: a refusal stops there
    }
    // Chooses, in the search dialog, the row whose first column is `valor`.
    static void escolhe(const db::Value &valor) {
        framework::TF_PesquisaGlobal5 &p = *framework::F_PesquisaGlobal5;
        ASSERT_TRUE(p.Query.locate(p.Query.field(0).fieldName(), valor));
        p.B_OK->click();
    }
    // Opens the detail form on March and runs `olha` while it is shown; forms it opens go to
    // naForma.
    void abreDetalhe(const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(
            l.MainTable.locate("ID_APURACAO_ICMS", db::Value(static_cast<long long>(marco))));
        bool mostrado = false;
        auto anterior = naForma;
        naForma = [&](ui::Form &f) {
            if (!mostrado && f.name() == "F_ApuracaoIcmsIPIDetalhe") {
                mostrado = true;
                naForma = anterior;
                olha(l.Detalhe());
            } else if (auto atual = naForma) {
                atual(f);
            }
        };
        resposta = ui::ModalResult::No;
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
    }
    void fecha(long long id) {
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'GERENTE', "
                       "DATA_FECHAMENTO = SYSDATE WHERE ID_APURACAO_ICMS = " +
                           std::to_string(id),
                       {});
    }

    long marco = 0, parcial = 0;
    long outrosDebitos = 0, extra = 0, deducao = 0, estornoCredito = 0;
    ui::ModalResult resposta = ui::ModalResult::Ok;
    std::function<void(ui::Form &)> naForma;
    std::unique_ptr<TF_ApuracaoICMSCadHistorico> lancamentos;
};

TEST(LancamentosTipo, TheKindIsTheFirstWordFoundInItsOrder) {
    using E = TF_ApuracaoICMSCadHistorico::Especie;
    const struct {
        const char *tipo;
        E especie;
    } casos[] = {{"ICMS", E::ICMS}, {"ICMS ST", E::ICMS}, {"st", E::ST},     {"IPI", E::IPI},
                 {"FEEF", E::FEEF}, {"DIFAL", E::DIFAL},  {"FCP", E::DIFAL}, {"ICMS IPI", E::ICMS}};
    for (const auto &c : casos)
        EXPECT_EQ(TF_ApuracaoICMSCadHistorico::EspecieDe(c.tipo), c.especie) << c.tipo;
    try {
        TF_ApuracaoICMSCadHistorico::EspecieDe("XYZ");
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Os Tipos de Apuração só podem ser :\"ICMS,ST,IPI,DIFAL\". Por "
                               "favor verifique!");
    }
}

TEST(LancamentosTipo, TheGroupTitleBindsTypeReversalAndExtraAssessment) {
    const struct {
        const char *detalhe, *tipo;
        int estorno, extra;
    } casos[] = {
        {"Outros Débitos - ICMS", "D", 0, 0},
        {"Estorno de Créditos - ICMS", "C", 1, 0},
        {"Outros Créditos - ICMS IPI", "C", 0, 0},
        {"Estorno de Débitos - DIFAL", "D", 1, 0},
        {"Valores recolhidos ou a recolher extra-apuração - ICMS", "D", 0, 1},
        {"Deduções - FCP", "E", 0, 0},
        {"outros débitos", "E", 0, 0}, // the tests are case-sensitive
    };
    for (const auto &c : casos) {
        const auto f = TF_ApuracaoICMSCadHistorico::FiltroDe(c.detalhe);
        EXPECT_EQ(f.Tipo, c.tipo) << c.detalhe;
        EXPECT_EQ(f.Estorno, c.estorno) << c.detalhe;
        EXPECT_EQ(f.ExtraApuracao, c.extra) << c.detalhe;
    }
}

TEST_F(Lancamentos, MissingArgumentsAreRefusedBeforeAnythingShows) {
    const struct {
        const char *tipo, *detalhe;
        int empresa;
        long long id;
        const char *mensagem;
    } casos[] = {
        {"", "Outros Débitos - ICMS", 1, 5, "Campos não foram preenchidos.(Tipo)"},
        {"ICMS", "", 1, 5, "Campos não foram preenchidos.(Detalhe)"},
        {"ICMS", "Outros Débitos - ICMS", 0, 5, "Código da empresa é obrigatório"},
        {"ICMS", "Outros Débitos - ICMS", 1, 0, "Id da Apuração é obrigatório"},
    };
    for (const auto &c : casos) {
        try {
            TF_ApuracaoICMSCadHistorico l(nullptr, c.tipo, c.detalhe, c.empresa, c.id, 0);
            ADD_FAILURE() << c.mensagem;
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

TEST_F(Lancamentos, EachGroupListsItsOwnHistoriesAndNeverFeefOrFundersulEntries) {
    erpdb::Builder b = builder();
    b.addAdjustment(marco, outrosDebitos, 10, {{"ORIGEM", db::Value()}});
    b.addAdjustment(marco, outrosDebitos, 20, {{"ORIGEM", "F"}});
    b.addAdjustment(marco, outrosDebitos, 30, {{"ORIGEM", "U"}});
    b.addAdjustment(marco, extra, 40);
    b.addAdjustment(marco, deducao, 50);
    const struct {
        const char *detalhe;
        std::vector<double> valores;
    } casos[] = {{"Outros Débitos - ICMS", {10}},
                 {"Valores recolhidos ou a recolher extra-apuração - ICMS", {40}},
                 {"Deduções - ICMS", {50}},
                 {"Estorno de Créditos - ICMS", {}}};
    for (const auto &c : casos) {
        TF_ApuracaoICMSCadHistorico &l = abre("ICMS", c.detalhe, marco);
        std::vector<double> valores;
        for (l.MainTable.first(); !l.MainTable.eof(); l.MainTable.next())
            valores.push_back(l.MainTable.fieldByName("Valor").asFloat());
        EXPECT_EQ(valores, c.valores) << c.detalhe;
        EXPECT_EQ(l.caption(), std::string("Detalhes ") + c.detalhe);
    }
    EXPECT_EQ(lancamentos->dbgrid_Pricipal->cellText(0, 2), "");
}

TEST_F(Lancamentos, AClosedAssessmentIsRefusedOnEveryButton) {
    builder().addAdjustment(marco, outrosDebitos, 10);
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    fecha(marco); // after opening: the check runs at every click
    bool mostrou = false;
    naForma = [&](ui::Form &) { mostrou = true; };
    for (ui::SpeedButton *b : {l.B_Novo, l.B_Altera, l.B_Exclui}) {
        mensagens.clear();
        ui::guarded([b] { b->click(); });
        ASSERT_EQ(mensagens, std::vector<std::string>{"Apuração já está fechada."});
        EXPECT_EQ(ui::DialogSeam::recorded().back().title, "Informação");
    }
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 1);
}

TEST_F(Lancamentos, AStateRowIsClosedThroughItsAssessment) {
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST",
                     {{"ID_APURACAO_ICMS_ST", 77}, {"ID_APURACAO_ICMS", marco}, {"UF", "SP"}});
    fecha(marco);
    TF_ApuracaoICMSCadHistorico &l = abre("ST", "Outros Débitos - ICMS ST", 77);
    ui::guarded([&] { l.B_Novo->click(); });
    EXPECT_EQ(mensagens, std::vector<std::string>{"Apuração já está fechada."});
}

TEST_F(Lancamentos, AnAutomaticEntryIsConfirmedTwiceAndNoAtEitherKeepsIt) {
    const long automatico = builder().addAdjustment(marco, outrosDebitos, 10, {{"AUTOMATICO", 1}});
    const std::string pergunta = "Este registro foi gerado automaticamente pelo processo de "
                                 "apuração. Confirma a exclusão?";
    for (int recusa : {0, 1}) {
        TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
        int vez = 0;
        responde = [&](const ui::DialogRequest &) {
            return vez++ == recusa ? ui::ModalResult::No : ui::ModalResult::Yes;
        };
        mensagens.clear();
        ui::guarded([&] { l.B_Exclui->click(); });
        EXPECT_EQ(mensagens.front(), pergunta);
        EXPECT_EQ(mensagens.size(), static_cast<size_t>(recusa + 1));
        EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 1);
    }
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    mensagens.clear();
    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Yes; };
    l.B_Exclui->click();
    EXPECT_EQ(mensagens, (std::vector<std::string>{pergunta, "Deseja excluir registro?"}));
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM",
                    "ID_APURACAO_ICMS_ITEM = " + std::to_string(automatico)),
              0);
}

TEST_F(Lancamentos, DeletingAPartialsEntryTakesItsCopiesAndTheirDetailsAndNothingElse) {
    erpdb::Builder b = builder();
    const long origem = b.addAdjustment(parcial, outrosDebitos, 10);
    const long copia =
        b.addAdjustment(marco, outrosDebitos, 10, {{"ID_APURACAO_ICMS_ITEM_PARCIAL", origem}});
    const long outra = b.addAdjustment(parcial, outrosDebitos, 99);
    int doc = 0;
    for (long item : {origem, copia, outra}) {
        b.insert("KORVA_FIS.RESSARCIMENTO",
                 {{"ID_RESSARCIMENTO", item}, {"ID_APURACAO_ICMS_ITEM", item}, {"VALOR", 1}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                 {{"ID_HIST_ICMS_ADICIONAIS", item}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC",
                 {{"ID_HISTORICO_ICMS_DOC", ++doc}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                 {{"ID_DOC_ITEM", doc}, {"ID_HISTORICO_ICMS_DOC", doc}, {"CODIGO_MATERIAL", 1}});
    }
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", parcial, 1);
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS_ITEM", db::Value(origem)));
    resposta = ui::ModalResult::Yes;
    l.B_Exclui->click();
    const std::string restou = "ID_APURACAO_ICMS_ITEM = " + std::to_string(outra);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 1);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM", restou), 1);
    EXPECT_EQ(conta("KORVA_FIS.RESSARCIMENTO"), 1);
    EXPECT_EQ(conta("KORVA_FIS.RESSARCIMENTO", restou), 1);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS", restou), 1);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS"), 1);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC"), 1);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS"), 1);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", "ID_HISTORICO_ICMS_DOC = 3"), 1);
}

TEST_F(Lancamentos, ACopyOfAPartialsEntryLeavesOnlyNovoAlteraAndSair) {
    erpdb::Builder b = builder();
    b.addAdjustment(marco, outrosDebitos, 5);
    const long origem = b.addAdjustment(parcial, outrosDebitos, 10);
    const long copia =
        b.addAdjustment(marco, outrosDebitos, 10, {{"ID_APURACAO_ICMS_ITEM_PARCIAL", origem}});
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    EXPECT_TRUE(l.B_Exclui->isEnabled());
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS_ITEM", db::Value(copia)));
    QTest::mouseClick(
        l.dbgrid_Pricipal->tableView()->viewport(), Qt::LeftButton, {},
        l.dbgrid_Pricipal->tableView()
            ->visualRect(l.dbgrid_Pricipal->tableView()->model()->index(l.MainTable.recNo() - 1, 0))
            .center());
    EXPECT_TRUE(l.B_Novo->isEnabled());
    EXPECT_TRUE(l.B_Altera->isEnabled());
    EXPECT_TRUE(l.B_Sair->isEnabled());
    EXPECT_FALSE(l.B_Exclui->isEnabled());
    EXPECT_FALSE(l.Exclui1->isEnabled());
    EXPECT_TRUE(l.dbgrid_Pricipal->isEnabled());
    l.MainTable.first();
    l.MainTable.locate("VALOR", db::Value(5.0));
    QTest::mouseClick(
        l.dbgrid_Pricipal->tableView()->viewport(), Qt::LeftButton, {},
        l.dbgrid_Pricipal->tableView()
            ->visualRect(l.dbgrid_Pricipal->tableView()->model()->index(l.MainTable.recNo() - 1, 0))
            .center());
    EXPECT_TRUE(l.B_Exclui->isEnabled());
}

TEST_F(Lancamentos, APartialsIcmsListRefusesARepeatedHistoryAndAFullListAcceptsIt) {
    erpdb::Builder b = builder();
    b.addAdjustment(parcial, outrosDebitos, 10);
    b.addAdjustment(marco, outrosDebitos, 10);
    for (long id : {parcial, static_cast<long>(marco)}) {
        TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", id, id == parcial);
        mensagens.clear();
        naForma = [&](ui::Form &f) {
            digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(f),
                   db::Value(static_cast<long long>(outrosDebitos)), 25);
        };
        l.B_Novo->click();
        const long long gravados =
            conta("KORVA_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS = " + std::to_string(id));
        if (id == parcial) {
            ASSERT_EQ(mensagens.size(), 1u);
            EXPECT_EQ(mensagens[0], "Já existe uma apuração parcial com esse Código do "
                                    "Histórico!, Código:" +
                                        std::to_string(outrosDebitos) + ", Histórico: ");
            EXPECT_EQ(gravados, 1);
        } else {
            EXPECT_TRUE(mensagens.empty());
            EXPECT_EQ(gravados, 2);
        }
    }
}

TEST_F(Lancamentos, AnIpiListWithoutItsIpiRowRefusesNovo) {
    TF_ApuracaoICMSCadHistorico &l = abre("IPI", "Outros Débitos - IPI", marco);
    bool mostrou = false;
    naForma = [&](ui::Form &) { mostrou = true; };
    ui::guarded([&] { l.B_Novo->click(); });
    EXPECT_FALSE(mostrou);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], "O IPI do período ainda não foi apurado. Apure o período antes de "
                            "lançar ajustes de IPI.");
    builder().insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", marco}, {"CODIGO_EMPRESA", 1}});
    naForma = [&](ui::Form &f) {
        mostrou = true;
        digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(f), db::Value(1LL), 12.5, "");
    };
    l.B_Novo->click();
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_IPI_ITEM", "VALOR = 12.5"), 1);
    EXPECT_EQ(l.MainTable.recordCount(), 1);
}

TEST_F(Lancamentos, EachSaveCheckShowsItsMessageAndSavesNothing) {
    const struct {
        db::Value codigo;
        const char *ajuste;
        const char *mensagem;
    } casos[] = {
        {db::Value(), "MS1", "Código é obrigatório."},
        {db::Value(9999LL), "MS1", "Histórico não cadastrado."},
        {db::Value(static_cast<long long>(deducao)), "MS1", "Histórico não cadastrado."},
        // An extra-assessment history belongs to its own group, which alone lists it.
        {db::Value(static_cast<long long>(extra)), "MS1",
         "Este histórico é de valores recolhidos ou a recolher extra-apuração: lance-o em "
         "\"Valores recolhidos ou a recolher extra-apuração\"."},
        {db::Value(static_cast<long long>(outrosDebitos)), "",
         "O campo Código Ajuste deve ser "
         "preenchido!"},
    };
    for (const auto &c : casos) {
        TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
        mensagens.clear();
        naForma = [&](ui::Form &f) {
            digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(f), c.codigo, 10, c.ajuste);
            EXPECT_TRUE(f.isVisible()) << c.mensagem;
        };
        resposta = ui::ModalResult::No; // the close question: leave without saving
        l.B_Novo->click();
        ASSERT_FALSE(mensagens.empty());
        EXPECT_EQ(mensagens.back() == "Dados alterados. Deseja gravar o registro?"
                      ? mensagens[mensagens.size() - 2]
                      : mensagens.back(),
                  c.mensagem);
        EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 0) << c.mensagem;
    }
    // Its own group takes it.
    TF_ApuracaoICMSCadHistorico &l =
        abre("ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS", marco);
    naForma = [&](ui::Form &f) {
        digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(f),
               db::Value(static_cast<long long>(extra)), 10, "MS050001");
    };
    l.B_Novo->click();
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM", "ID_HISTORICO_ICMS = " + std::to_string(extra)),
              1);
    EXPECT_EQ(l.MainTable.recordCount(), 1);
}

TEST_F(Lancamentos, LettersTypedInTheCodeAreToldOnceNamingTheFieldWhichKeepsTheFocus) {
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    mensagens.clear();
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Valor").setAsFloat(10);
        m.fieldByName("CODIGO_AJUSTE").setValue(db::Value("MS000001"));
        QApplication::setActiveWindow(&f);
        f.edt_Codigo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(f.edt_Codigo, "abc");
        QTest::keyClick(f.edt_Codigo, Qt::Key_Tab); // leaving the field
        QApplication::processEvents();
        EXPECT_EQ(mensagens,
                  std::vector<std::string>{"Código: 'abc' não é um valor numérico válido."});
        EXPECT_TRUE(f.edt_Codigo->hasFocus());
        EXPECT_EQ(f.edt_Codigo->selectedText().toStdString(), "abc");
        // Saving waits for the code, without a word more.
        mensagens.clear();
        ui::guarded([&f] { f.B_Grava->click(); });
        QApplication::processEvents();
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.edt_Codigo->hasFocus());
        // Esc asks about the typing, once; No leaves without saving.
        resposta = ui::ModalResult::No;
        QTest::keyClick(f.edt_Codigo, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(mensagens,
                  std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
        EXPECT_FALSE(f.isVisible());
        mensagens.clear();
    };
    l.B_Novo->click();
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 0);
}

// A history chosen brings its adjustment code, over one the last history brought but not over
// one typed; its sub-item reads as the code it is.
TEST_F(Lancamentos, AChosenHistoryFillsItsAdjustmentCodeAndShowsItsSubItemAsACode) {
    erpdb::Builder b = builder();
    const long transferencia = b.addHistory({.description = "Transferência de saldo",
                                             .type = "D",
                                             .subitem = "002.99",
                                             .adjustmentCode = "MS020099"});
    const long outro = b.addHistory(
        {.description = "Outro", .type = "D", .subitem = "1.6", .adjustmentCode = "MS020001"});
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    std::vector<std::string> ajustes, subitens;
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        QApplication::setActiveWindow(&f);
        auto escolhe = [&](long historico) {
            f.edt_Codigo->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            f.edt_Codigo->selectAll();
            QTest::keyClicks(f.edt_Codigo, QString::number(historico));
            QTest::keyClick(f.edt_Codigo, Qt::Key_Tab);
            QApplication::processEvents();
            ajustes.push_back(f.edtCodAjuste->value());
            subitens.push_back(f.txtSubItem->text().toStdString());
        };
        escolhe(transferencia);
        escolhe(outro); // the code the first history brought follows the second
        f.edtCodAjuste->setFocus(Qt::TabFocusReason);
        f.edtCodAjuste->selectAll();
        QTest::keyClicks(f.edtCodAjuste, "MS029999");
        QTest::keyClick(f.edtCodAjuste, Qt::Key_Tab);
        escolhe(transferencia); // a typed code stays
        f.Lista.MainTable.fieldByName("Valor").setAsFloat(10);
        ui::guarded([&f] { f.B_Grava->click(); });
    };
    l.B_Novo->click();
    EXPECT_EQ(ajustes, (std::vector<std::string>{"MS020099", "MS020001", "MS029999"}));
    EXPECT_EQ(subitens, (std::vector<std::string>{"2.99", "1.60", "2.99"}));
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM", "CODIGO_AJUSTE = 'MS029999'"), 1);
}

TEST_F(Lancamentos, AnUnknownHistoryIsToldOnceWhereverItIsRefused) {
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Valor").setAsFloat(10);
        m.fieldByName("CODIGO_AJUSTE").setValue(db::Value("MS1"));
        m.fieldByName("Código").setValue(db::Value(999LL));
        f.edt_CodigoExit();                        // leaving the field
        ui::guarded([&f] { f.B_Grava->click(); }); // saving
        resposta = ui::ModalResult::Yes;           // closing, and saving on the way
        ui::guarded([&f] { f.B_Sair->click(); });
        resposta = ui::ModalResult::Ok;
        m.fieldByName("Código").setValue(db::Value(998LL)); // another code is told again
        ui::guarded([&f] { f.B_Grava->click(); });
        EXPECT_TRUE(f.isVisible());
    };
    l.B_Novo->click();
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), "Histórico não cadastrado."), 2);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 0);
}

TEST_F(Lancamentos, TheWindowFollowsTheKind) {
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST",
                     {{"ID_APURACAO_ICMS_ST", 77}, {"ID_APURACAO_ICMS", marco}, {"UF", "SP"}});
    builder().insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", marco}, {"CODIGO_EMPRESA", 1}});
    const struct {
        const char *tipo, *detalhe;
        long long id;
        bool ajuste, abas;
        int largura, altura;
    } casos[] = {
        {"IPI", "Outros Débitos - IPI", marco, false, false, 642, 245},
        {"ST", "Outros Débitos - ICMS ST", 77, true, false, 642, 245},
        {"ICMS", "Outros Débitos - ICMS", marco, true, true, 699, 606},
    };
    for (const auto &c : casos) {
        TF_ApuracaoICMSCadHistorico &l = abre(c.tipo, c.detalhe, c.id);
        bool mostrou = false;
        naForma = [&](ui::Form &form) {
            auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
            mostrou = true;
            EXPECT_EQ(f.edtCodAjuste->isVisible(), c.ajuste) << c.tipo;
            EXPECT_EQ(f.txtSubItem->isVisible(), c.ajuste) << c.tipo;
            EXPECT_EQ(f.PGC_Informacoes->isVisible(), c.abas) << c.tipo;
            EXPECT_EQ(f.width(), c.largura) << c.tipo;
            EXPECT_EQ(f.height(), c.altura) << c.tipo;
            if (c.abas) {
                EXPECT_TRUE(f.PGC_Informacoes->isTabVisible(f.TBS_Documentos->pageIndex()));
                EXPECT_TRUE(f.PGC_Informacoes->isTabVisible(f.TBS_InfoAdicional->pageIndex()));
            }
        };
        resposta = ui::ModalResult::No;
        l.B_Novo->click();
        EXPECT_TRUE(mostrou);
    }
}

TEST_F(Lancamentos, AFundersulEntryHidesTheInformationAndDocumentTabs) {
    builder().addAdjustment(marco, extra, 10, {{"ORIGEM", "U"}, {"AUTOMATICO", 1}});
    TF_ApuracaoICMSCadHistorico &l = abre("FEEF",
                                          "Valores recolhidos ou a recolher "
                                          "extra-apuração - ICMS",
                                          marco);
    ASSERT_EQ(l.MainTable.recordCount(), 1);
    // The FEEF kind shows the small window; the ICMS window alone has the tabs.
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        EXPECT_FALSE(f.edt_Codigo->isEnabled());
        EXPECT_FALSE(f.Grava1->isEnabled());
        EXPECT_TRUE(f.B_Sair->isEnabled());
        EXPECT_TRUE(f.memo_Observacao->isEnabled());
        EXPECT_TRUE(f.memo_Observacao->isReadOnly());
    };
    l.B_Altera->click();
}

TEST(LancamentosRessarcimento, TheRefundRecordFollowsTheScaledSubItem) {
    const struct {
        const char *subitem, *registro;
    } casos[] = {{"2.18", "Q25"}, {"2.10", "Q26"},   {"7.01", "Q27"}, {"2.20", "Q28"}, {"2.22", ""},
                 {"7.45", "Q28"}, {"002.19", "Q25"}, {"1.01", ""},    {"2.185", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(TF_ApuracaoICMSInserirCadHistorico::RegistroRessarcimento(
                      TF_ApuracaoICMSInserirCadHistorico::SubItemEscalado(c.subitem)),
                  c.registro)
            << c.subitem;
    EXPECT_EQ(TF_ApuracaoICMSInserirCadHistorico::SubItemEscalado(""), 0);
    EXPECT_EQ(TF_ApuracaoICMSInserirCadHistorico::SubItemEscalado("2.22"), 2220000);
}

TEST_F(Lancamentos, TheFirstRefundOfANewEntryStoresTheEntryFirst) {
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    long long entrada = 0;
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Código").setValue(db::Value(static_cast<long long>(outrosDebitos)));
        m.fieldByName("Valor").setAsFloat(80);
        m.fieldByName("CODIGO_AJUSTE").setValue(db::Value("MS020001"));
        f.edt_CodigoExit();
        entrada = m.fieldByName("ID_APURACAO_ICMS_ITEM").asInteger();
        f.B_Adiciona->click();
        EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM",
                        "ID_APURACAO_ICMS_ITEM = " + std::to_string(entrada)),
                  1);
        EXPECT_EQ(f.TipoTabela(), "Q25");
        EXPECT_TRUE(f.edt_IE->isEnabled());
        EXPECT_FALSE(f.edt_NF->isEnabled());
        f.Q_Ressarcimento.fieldByName("IE").setValue(db::Value("123456789"));
        f.Q_Ressarcimento.fieldByName("VALOR").setAsFloat(7.5);
        f.B_GravaRessarcimento->click();
        EXPECT_FALSE(f.edt_IE->isEnabled());
        f.B_Grava->click();
    };
    l.B_Novo->click();
    EXPECT_EQ(
        conta("KORVA_FIS.RESSARCIMENTO", "ID_APURACAO_ICMS_ITEM = " + std::to_string(entrada) +
                                             " AND TIPO_TABELA = 'Q25' AND VALOR = 7.5"),
        1);
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM", "VALOR = 80"), 1);
}

TEST_F(Lancamentos, AHistoryWithoutSubItemHasNoRefund) {
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Estorno de Créditos - ICMS", marco);
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        f.Lista.MainTable.fieldByName("Código").setValue(
            db::Value(static_cast<long long>(estornoCredito)));
        f.edt_CodigoExit();
        f.B_Adiciona->click();
    };
    resposta = ui::ModalResult::No;
    l.B_Novo->click();
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.front(), "Não existe SubItem para ressarcimento!");
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 0);
}

// --- documents --------------------------------------------------------------------------------

TEST_F(Lancamentos, DocumentItemsAreStoredAsTypedAndTheirSumStaysWithinTheEntry) {
    erpdb::Builder b = builder();
    const long entrada = b.addAdjustment(marco, outrosDebitos, 100, {{"CODIGO_AJUSTE", "MS1"}});
    for (const auto &[codigo, situacao] :
         {std::pair{1001, "A"}, std::pair{1002, "A"}, std::pair{1003, "B"}})
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                        {"NOME", "Material " + std::to_string(codigo)},
                                        {"SITUACAO", situacao}});
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", 7},
                                                {"CODIGO", "55"},
                                                {"DESCRICAO", "Nota Fiscal Eletrônica"},
                                                {"ELETRONICO", 1}});
    erpdb::EntityData fornecedor;
    fornecedor.name = "Fornecedor";
    const long emitente = b.addEntity(fornecedor);
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    auto valor = [this](const std::string &where) {
        return scalar("SELECT VALOR_AJUSTE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS WHERE " + where);
    };
    bool documentoVisto = false;
    naForma = [&](ui::Form &form) {
        if (form.name() == "F_PesquisaGlobal5")
            return;
        if (form.name() == "F_ApuracaoICMSInserirCadHistorico") {
            static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form).B_AddDoc->click();
            return;
        }
        ASSERT_EQ(form.name(), "F_ApuracaoICMSInserirDocumentos");
        documentoVisto = true;
        auto &d = static_cast<TF_ApuracaoICMSInserirDocumentos &>(form);
        db::Query &doc = d.Lancamento.Q_Documentos;
        EXPECT_EQ(doc.fieldByName("TIPO").asString(), "E");
        EXPECT_FALSE(doc.fieldByName("EMISSAO").isNull());
        doc.fieldByName("NUMERO_DOCUMENTO").setAsInteger(123);
        doc.fieldByName("MODELO").setValue(db::Value("7"));
        doc.fieldByName("ID_ENTIDADE_EMITENTE")
            .setValue(db::Value(static_cast<long long>(emitente)));
        d.DBEModeloExit();
        EXPECT_TRUE(d.DBEChaveAcesso->isEnabled());

        // The first item stores the document first; its amount comes as it is typed.
        naForma = [](ui::Form &) { escolhe(db::Value(1001LL)); };
        d.B_Add->click();
        EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC",
                        "ID_APURACAO_ICMS_ITEM = " + std::to_string(entrada)),
                  1);
        EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                        "CODIGO_MATERIAL = 1001 AND VALOR_AJUSTE IS NULL"),
                  1);
        auto *modelo = d.CXG_Itens->tableView()->model();
        EXPECT_TRUE(modelo->setData(modelo->index(0, 2), "60", Qt::EditRole));
        EXPECT_EQ(valor("CODIGO_MATERIAL = 1001").toFloat(), 60.0);
        naForma = [](ui::Form &) { escolhe(db::Value(1002LL)); };
        d.B_Add->click();
        EXPECT_TRUE(modelo->setData(modelo->index(1, 2), "40", Qt::EditRole));
        EXPECT_EQ(valor("CODIGO_MATERIAL = 1002").toFloat(), 40.0);

        // A code already on the document, a blocked one or an unknown one is refused.
        for (const char *codigo : {"1002", "1003", "9999"}) {
            mensagens.clear();
            EXPECT_FALSE(modelo->setData(modelo->index(0, 0), codigo, Qt::EditRole));
            EXPECT_EQ(mensagens, std::vector<std::string>{"Material não cadastrado ou já existe "
                                                          "no Documento Histórico de ICMS"});
        }
        mensagens.clear();
        EXPECT_FALSE(modelo->setData(modelo->index(0, 2), "0", Qt::EditRole));
        EXPECT_EQ(mensagens, std::vector<std::string>{
                                 "O Valor não pode ser zero ou negativo, Por favor, Verifique!"});

        // 41 would make 101: cleared, and neither save nor leave go on.
        mensagens.clear();
        EXPECT_FALSE(modelo->setData(modelo->index(1, 2), "41", Qt::EditRole));
        EXPECT_EQ(mensagens, std::vector<std::string>{"A Soma dos Itens (R$101) Não pode ser maior "
                                                      "do que o Valor do Ajuste (R$100)"});
        EXPECT_EQ(valor("CODIGO_MATERIAL = 1002").toFloat(), 40.0);
        for (ui::SpeedButton *botao : {d.B_Grava, d.B_Sair}) {
            mensagens.clear();
            ui::guarded([botao] { botao->click(); });
            EXPECT_EQ(mensagens, std::vector<std::string>{
                                     "Existem itens sem Valor de Ajuste. Por Favor, Verifique!"});
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_TRUE(modelo->setData(modelo->index(1, 2), "40", Qt::EditRole));
        d.B_Grava->click();
    };
    l.B_Altera->click();
    EXPECT_TRUE(documentoVisto);
    EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_DOC",
                    "NUMERO_DOCUMENTO = 123 AND MODELO = '7' AND ID_APURACAO_ICMS_ITEM = " +
                        std::to_string(entrada)),
              1);
    EXPECT_EQ(scalar("SELECT SUM(VALOR_AJUSTE) FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS").toFloat(),
              100.0);
}

TEST_F(Lancamentos, ADocumentWithoutNumberIsRefusedAndSavingInformationStoresANewEntryFirst) {
    TF_ApuracaoICMSCadHistorico &l = abre("ICMS", "Outros Débitos - ICMS", marco);
    long long entrada = 0;
    naForma = [&](ui::Form &form) {
        auto &f = static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form);
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Código").setValue(db::Value(static_cast<long long>(outrosDebitos)));
        m.fieldByName("Valor").setAsFloat(30);
        m.fieldByName("CODIGO_AJUSTE").setValue(db::Value("MS020001"));
        entrada = m.fieldByName("ID_APURACAO_ICMS_ITEM").asInteger();
        f.Q_Documentos.insert();
        mensagens.clear();
        ui::guarded([&] { f.Q_Documentos.post(); });
        EXPECT_EQ(mensagens, std::vector<std::string>{
                                 "O Número do Documento é obrigatório e/ou não pode ser zero."});
        f.Q_Documentos.cancel();

        naForma = [&](ui::Form &info) {
            auto &i = static_cast<apuracao::TF_ApuracaoICMSInserirInfoAdicional &>(info);
            db::Query &a = f.Q_Adicional;
            a.fieldByName("NUMERO_PROCESSO").setValue(db::Value("123/2024"));
            mensagens.clear();
            ui::guarded([&] { i.B_Grava->click(); });
            EXPECT_EQ(mensagens, std::vector<std::string>{"É obrigatório informar uma descrição!"});
            EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM"), 0);
            a.fieldByName("NUMERO_PROCESSO").clear();
            a.fieldByName("DOCUMENTO_ARRECADACAO").setValue(db::Value("DARE 55"));
            i.B_Grava->click();
        };
        f.B_AddInfo->click();
        EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM",
                        "ID_APURACAO_ICMS_ITEM = " + std::to_string(entrada)),
                  1);
        EXPECT_EQ(conta("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                        "DOCUMENTO_ARRECADACAO = 'DARE 55' AND ORIGEM_PROCESSO = 0 AND "
                        "ID_APURACAO_ICMS_ITEM = " +
                            std::to_string(entrada)),
                  1);
        f.B_Grava->click();
    };
    l.B_Novo->click();
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS_ITEM", "VALOR = 30"), 1);
}

// --- the detail form's labels -----------------------------------------------------------------

TEST_F(Lancamentos, AnEntrySavedFromALabelMovesItsFigure) {
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet4);
        d.TabSheet4Show();
        auto *label = ui::find<apuracao::TLabelClicavel>(d, "Label15");
        ASSERT_NE(label, nullptr);
        auto &figura = ui::require<ui::DBText>(d, "txtOUTROS_DEBITOS_ICMSIcms");
        EXPECT_EQ(figura.text().toStdString(), "0,00");
        bool listaVista = false;
        naForma = [&](ui::Form &f) {
            if (f.name() == "F_ApuracaoICMSCadHistorico") {
                listaVista = true;
                EXPECT_EQ(f.caption(), "Detalhes Outros Débitos - ICMS");
                static_cast<TF_ApuracaoICMSCadHistorico &>(f).B_Novo->click();
            } else {
                digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(f),
                       db::Value(static_cast<long long>(outrosDebitos)), 321.5);
            }
        };
        // Nothing covers a label of the page: each is the widget under its own centre once
        // the page has scrolled to it, and a click there reaches it.
        auto rola = [](QWidget *alvo) {
            for (QWidget *w = alvo->parentWidget(); w; w = w->parentWidget())
                if (auto *rolagem = qobject_cast<QScrollArea *>(w))
                    rolagem->ensureWidgetVisible(alvo);
        };
        for (const char *nome : {"Label15", "Label16", "Label1", "Label2", "Label10", "Label32",
                                 "Label17", "Label18", "Label20", "Label21", "Label22"}) {
            auto *l = ui::find<apuracao::TLabelClicavel>(d, nome);
            ASSERT_NE(l, nullptr) << nome;
            rola(l);
            QWidget *janela = l->window();
            EXPECT_EQ(janela->childAt(l->mapTo(janela, l->rect().center())), l) << nome;
        }
        rola(label);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(listaVista);
        EXPECT_EQ(figura.text().toStdString(), "321,50");
    });
}

TEST_F(Lancamentos, AStateColumnsLabelOpensTheListOfThatStatesRow) {
    erpdb::Builder b = builder();
    for (const auto &[id, uf] : {std::pair{71, "SP"}, std::pair{72, "PR"}})
        b.insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", id},
                                              {"ID_APURACAO_ICMS", marco},
                                              {"UF", uf},
                                              {"ORIGEM", "D"},
                                              {"VALOR_SAIDA_DIFAL", 10}});
    b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 1},
                                               {"ID_APURACAO_DIFAL", 72},
                                               {"ID_HISTORICO_ICMS", deducao},
                                               {"VALOR", 4}});
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet4);
        d.TabSheet4Show();
        ASSERT_EQ(d.DBCtrlGrid1->columnCount(), 2);
        int coluna =
            d.Q_ResumoDIFAL.locate("UF", db::Value("PR")) ? d.Q_ResumoDIFAL.recNo() - 1 : -1;
        ASSERT_GE(coluna, 0);
        d.Q_ResumoDIFAL.first();
        QWidget *painel = d.DBCtrlGrid1->coluna(coluna).painel;
        auto *label = painel->findChild<QLabel *>("lblDetalheDeducoesDIFAL");
        ASSERT_NE(label, nullptr);
        long long chave = 0;
        std::vector<double> valores;
        naForma = [&](ui::Form &f) {
            auto &l = static_cast<TF_ApuracaoICMSCadHistorico &>(f);
            chave = l.idApuracao();
            for (l.MainTable.first(); !l.MainTable.eof(); l.MainTable.next())
                valores.push_back(l.MainTable.fieldByName("Valor").asFloat());
        };
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(chave, 72);
        EXPECT_EQ(valores, std::vector<double>{4});
    });
}

// --- the returned-sales history ---------------------------------------------------------------

TEST_F(Lancamentos, CreditReversalTicksOtherDebitsAndUntickingClearsTheHistory) {
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        db::Query &m = d.Lista.MainTable;
        m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setAsString("0");
        m.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setAsString("0");
        d.HabilitaHistoricoDevolucao();
        EXPECT_EQ(d.CK_DevolucaoSaidaDebito_e110->text().toStdString(),
                  "Gera ajuste automático em Estorno de Créditos - Registro E110");
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        d.CK_DevolucaoSaidaDebito_e110->click();
        EXPECT_EQ(m.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").asString(), "1");
        EXPECT_EQ(m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").asString(), "1");
        EXPECT_TRUE(d.CK_DevolucaoSaidaCredito_e110->isChecked());
        EXPECT_TRUE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(d.Label34->isEnabled());
        m.fieldByName("ID_HISTORICO_ICMS")
            .setValue(db::Value(static_cast<long long>(outrosDebitos)));
        m.fieldByName("DESCRICAO_HISTORICO_ICMS").setValue(db::Value("Outros débitos"));
        d.CK_DevolucaoSaidaCredito_e110->click();
        EXPECT_EQ(m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").asString(), "0");
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(m.fieldByName("ID_HISTORICO_ICMS").isNull());
        EXPECT_TRUE(m.fieldByName("DESCRICAO_HISTORICO_ICMS").isNull());
    });
}

TEST_F(Lancamentos, TheReturnedSalesHistoryMustBeAPlainDebit) {
    const struct {
        long long codigo;
        const char *mensagem;
    } casos[] = {
        {estornoCredito, "Atenção! O Histórico \"Estorno\" Não é do tipo \"Débito\"."},
        {builder().addHistory({.description = "Estorno débito", .type = "D", .reversal = true}),
         "Atenção! O Histórico \"Estorno débito\" Não pode ser do tipo \"Estorno\"."},
        {4242, "Código Histórico 4242 inválido ou não cadastrado."},
        {outrosDebitos, ""},
    };
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        db::Query &m = d.Lista.MainTable;
        for (const auto &c : casos) {
            mensagens.clear();
            m.fieldByName("ID_HISTORICO_ICMS").setValue(db::Value(c.codigo));
            ui::guarded([&] { d.DBEdt_HistoricoDevolucaoSaidaExit(); });
            if (*c.mensagem) {
                EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
                EXPECT_TRUE(m.fieldByName("DESCRICAO_HISTORICO_ICMS").isNull());
            } else {
                EXPECT_TRUE(mensagens.empty());
                EXPECT_EQ(m.fieldByName("DESCRICAO_HISTORICO_ICMS").asString(), "Outros débitos");
            }
        }
    });
}

TEST_F(Lancamentos, AClosedPeriodKeepsTheHistoryDisabled) {
    fecha(marco);
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        EXPECT_TRUE(d.CK_DevolucaoSaidaDebito_e110->isChecked());
        EXPECT_TRUE(d.CK_DevolucaoSaidaCredito_e110->isChecked());
        EXPECT_FALSE(d.CK_GeraRegistro_c197->isEnabled());
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_FALSE(d.SpB_HistoricoDevolucaoSaida->isEnabled());
    });
}
