// The DIME page of the demo's company 7: its closed March answered, typed and written from the
// form, and stamped; a failed run stamps nothing.
#include "assessment/fixture.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/exportacao_dime.h"
#include "erpdb/demo.h"

#include <filesystem>
#include <fstream>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;
using declaracoes::TF_ExportacaoDIME;

namespace {

// Each test starts from a freshly built demo database and a path of its own. gera() then drives
// the screens through `responde`, the dialog callback, and the test compares the bytes on disk,
// the messages and the stamp columns.
class PaginaDime : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        // The process id keeps test processes that run side by side off each other's file.
        caminho = ::testing::TempDir() + "DIME_" + std::to_string(::getpid()) + ".txt";
        // A file left by an earlier run could satisfy the checks of a run that wrote nothing. When
        // there is none, std::remove merely returns an error, which is ignored.
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens company 7's March in the detail form, types the path and presses the DIME button;
    // `preenche` answers the DIME form before its "&Gerar Arquivo".
    void gera(const std::function<void(TF_ExportacaoDIME &)> &preenche,
              const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &depois = {}) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(7));
        // A fatal assertion leaves gera() only, not the test that called it, so the caller's own
        // checks still run afterwards.
        ASSERT_FALSE(l.MainTable.isEmpty());
        bool mostrado = false;
        // This callback is re-entered: the B_Altera click below asks for the detail form, and the
        // DIME button pressed while answering that asks for the DIME form. It refers to locals of
        // gera(), so it is good only while that click runs.
        responde = [&](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form)
                return ui::ModalResult::Ok;
            formularios.push_back(r.formName);
            if (auto *dime = dynamic_cast<TF_ExportacaoDIME *>(r.form)) {
                preenche(*dime);
                ui::guarded([&] { dime->B_Visualiza->click(); });
                return ui::ModalResult::Cancel;
            }
            // The flag is raised before the nested click, so a further form that is not the DIME
            // one is just answered No instead of starting a second generation.
            if (!mostrado) {
                mostrado = true;
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                // A page behind another tab is not itself visible, so an available tab is accepted
                // too.
                EXPECT_TRUE(d.tbsDIME->isVisibleTo(&d) ||
                            d.PgcArquivos->isTabVisible(d.tbsDIME->pageIndex()));
                // The path is typed with blanks around it, while the tests read `caminho` without
                // them: they pass only if the page trims what was typed.
                d.EdtSalvarEmDIME->setValue(" " + caminho + "  ");
                ui::guarded([&] { d.b_GerarArquivoDIME->click(); });
                if (depois)
                    depois(d);
                // The callback has to come before this cancel, since it reads the stamp columns
                // from the current row of the same table.
                d.Lista.MainTable.cancel();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        // Without this check, a detail form that never opened would skip the expectations inside
        // the callback unnoticed.
        ASSERT_TRUE(mostrado);
    }
    std::string caminho;
    std::vector<std::string> formularios;
};

TEST_F(PaginaDime, marchOfCompany7AnsweredTypedWrittenAndStamped) {
    std::string usuario;
    gera(
        [](TF_ExportacaoDIME &f) {
            f.RadioButton9->setChecked(true);
            f.cxSpinEdit1->setValue(48);
            f.PageControl2->setCurrentIndex(0);
            ui::require<ui::SpeedButton>(f, "btnInsereTipo33").click();
            for (const auto &[campo, valor] : std::vector<std::pair<const char *, db::Value>>{
                     {"ORIGEM", db::Value(1.0)},
                     {"CODIGO_RECEITA", db::Value(1007.0)},
                     {"DATA", db::Value("10/04/2024")},
                     {"VALOR", db::Value(8841.0)},
                     {"CLASSE", db::Value(1.0)}})
                f.Q_Tipo33.fieldByName(campo).setValue(valor);
            ui::require<ui::SpeedButton>(f, "btnGravaTipo33").click();
            // Quadros 46 and 47 get no save click of their own, yet their rows must reach the
            // file: the 300,00 typed here is what lowers record 30 below.
            ui::require<ui::SpeedButton>(f, "btnInsereTipo46").click();
            f.Q_Tipo46.fieldByName("IDENT_COD_REG").setValue(db::Value(2024001.0));
            f.Q_Tipo46.fieldByName("VALOR").setValue(db::Value(300.0));
            f.Q_Tipo46.fieldByName("ORIGEM").setValue(db::Value(1.0));
            ui::require<ui::SpeedButton>(f, "btnInsereTipo47").click();
            f.Q_Tipo47.fieldByName("COD_MUNICIPIO").setValue(db::Value(8105.0));
            f.Q_Tipo47.fieldByName("VALOR_COMPRA").setValue(db::Value(15000.0));
            // The annual complement, with a row on two of its quadros.
            f.CheckBox2->click();
            // No insert button is pressed for the annual quadros; the values are set right after
            // the tab change. Pages count from 0, so page 1 goes with quadro 81 and page 4 with
            // 84.
            f.PageControl3->setCurrentIndex(1);
            f.Q_Tipo81.fieldByName("ITEM").setValue(db::Value(111.0));
            f.Q_Tipo81.fieldByName("CONTEUDO").setValue(db::Value(125000.0));
            f.PageControl3->setCurrentIndex(4);
            f.Q_Tipo84.fieldByName("ITEM").setValue(db::Value(433.0));
            f.Q_Tipo84.fieldByName("CONTEUDO").setValue(db::Value(36000.0));
        },
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            usuario = d.Lista.MainTable.fieldByName("USUARIO_GERACAO_DIME").asString();
        });
    teste_declaracoes::GuardaArtefato(caminho, "DIME_demo_");
    EXPECT_EQ(usuario, "KORVA");
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    // Record type against the line widths found for it. A missing type, an extra one or a second
    // width fails, while repeated lines of equal width do not. Width 24, for instance, is type 2,
    // quadro 2, item 3 and amount 17.
    const std::map<std::string, std::set<size_t>> esperado = {
        {"20", {65}}, {"21", {85}}, {"22", {94}}, {"23", {94}},  {"24", {24}},
        {"25", {24}}, {"26", {24}}, {"30", {24}}, {"32", {24}},  {"33", {54}},
        {"46", {41}}, {"47", {26}}, {"49", {91}}, {"50", {108}}, {"51", {24}},
        {"81", {24}}, {"84", {24}}, {"98", {9}},  {"99", {14}}};
    EXPECT_EQ(teste_declaracoes::LargurasPorRegistro(bytes), esperado);
    const auto linhas = teste_declaracoes::Linhas(bytes);
    ASSERT_GE(linhas.size(), 3u);
    EXPECT_EQ(linhas.front().substr(0, 4), "20  ");
    // With the stored assessment passed in, the sums are checked against the database as well as
    // against each other.
    const auto a = soma::LeApuracao(7, 2024, 3);
    EXPECT_EQ(soma::Dime(linhas, &a), soma::Faltas{});
    EXPECT_EQ(linhas[1].substr(0, 13), "2100254123457");
    // The month and year, eleven answer digits, and the 48 of cxSpinEdit1 padded to five.
    EXPECT_EQ(linhas[1].substr(linhas[1].size() - 22), "03202412211123311"
                                                       "00048");
    // The DCIP of quadro 46 lowers the tax to pay: 8.841,00 - 300,00.
    EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                        "3009999"
                        "00000000000854100"),
              linhas.end());
    // The closing record counts itself: a file of 45 lines ends in "99  0004500001".
    EXPECT_EQ(linhas.back(), "99  " + std::string(5 - std::to_string(linhas.size()).size(), '0') +
                                 std::to_string(linhas.size()) + "00001");
}

TEST_F(PaginaDime, aFailedRunStampsNothingAndKeepsThePreviousFile) {
    { std::ofstream(caminho) << "DIME antiga\r\n"; }
    // Takes away a table the generation reads, so that it fails on a query once the form has been
    // answered.
    conn().execute("DROP TABLE KORVA_FIN.VENDA_PDV_NOTA", {});
    // Starts as true so that the test also fails if the callback never runs.
    bool carimbado = true;
    gera([](TF_ExportacaoDIME &) {},
         [&](TF_ApuracaoIcmsIPIDetalhe &d) {
             carimbado = !d.Lista.MainTable.fieldByName("DATA_GERACAO_DIME").isNull();
         });
    EXPECT_FALSE(carimbado);
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "DIME antiga\r\n");
    ASSERT_EQ(mensagens.size(), 1u);
    // What failed and why.
    EXPECT_EQ(mensagens[0], "Erro no Processo! O arquivo " + caminho +
                                " não foi gerado.\nno such table: KORVA_FIN.VENDA_PDV_NOTA");
}

TEST_F(PaginaDime, anOpenPeriodIsRefusedAndTheOlderFileKept) {
    { std::ofstream(caminho) << "DIME antiga\r\n"; }
    // Clearing the closing date reopens the company's periods, which the demo delivers closed.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = NULL WHERE "
                   "CODIGO_EMPRESA = 7",
                   {});
    // The refusal has to come before the DIME form: being asked to fill it in is already a
    // failure.
    gera([](TF_ExportacaoDIME &) { ADD_FAILURE() << "the form must not open"; });
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Atenção! Para gerar o Arquivo DIME é necessário que a Apuração "
                             "ICMS para este período esteja Fechada! Por favor, verifique! "});
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "DIME antiga\r\n");
}

} // namespace
