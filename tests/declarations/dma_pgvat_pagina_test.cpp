// The DMA and PGVAT pages of the demo: company 6's March written as the DMA, company 1's March,
// once closed, as the PGVAT file with its registration report.
#include "assessment/fixture.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "erpdb/demo.h"
#include "framework/print_form5.h"

#include <filesystem>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

class PaginasDmaPgvat : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        caminho = ::testing::TempDir() + "decl_" + std::to_string(::getpid()) + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens the company's March in the detail form and runs `acao` on it; forms other than the
    // detail form go to `formulario`.
    void naPagina(int empresa, const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &acao,
                  const std::function<ui::ModalResult(const ui::DialogRequest &)> &outro = {}) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(empresa));
        ASSERT_TRUE(l.MainTable.locate("MES", db::Value(3)));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                formularios.push_back(r.formName);
                if (!mostrado) {
                    mostrado = true;
                    acao(l.Detalhe());
                    l.Detalhe().Lista.MainTable.cancel();
                    return ui::ModalResult::No;
                }
            }
            if (outro)
                return outro(r);
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
        };
        l.B_Altera->click();
        ASSERT_TRUE(mostrado);
    }
    std::string caminho;
    std::vector<std::string> formularios;
};

TEST_F(PaginasDmaPgvat, dmaDaEmpresa6PelaPagina) {
    bool visivel = false;
    std::string usuario;
    naPagina(6, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        visivel = d.PgcArquivos->isTabVisible(d.PgcArquivos->indexOf(d.tbsDMA));
        d.EdtSalvarEmDma->setValue(" " + caminho + " ");
        ui::guarded([&] { d.b_GerarArquivoDMA->click(); });
        usuario = d.Lista.MainTable.fieldByName("USUARIO_GERACAO_DMA").asString();
    });
    teste_declaracoes::GuardaArtefato(caminho, "DMA_demo_");
    EXPECT_TRUE(visivel);
    EXPECT_EQ(usuario, "KORVA");
    EXPECT_EQ(formularios.size(), 1u); // the detail form only: the writer is never shown
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    const std::map<std::string, std::set<size_t>> esperado{
        {"00", {58}},  {"01", {93}},  {"08", {78}},  {"09", {90}},  {"10", {68}},
        {"11", {68}},  {"13", {100}}, {"14", {100}}, {"15", {100}}, {"16", {88}},
        {"17", {100}}, {"21", {95}},  {"22", {100}}, {"99", {7}}};
    EXPECT_EQ(teste_declaracoes::LargurasPorRegistro(bytes), esperado);
    const auto linhas = teste_declaracoes::LinhasBrutas(bytes);
    EXPECT_EQ(linhas[1].substr(78, 5), "03202"); // Barreiras
    EXPECT_EQ(linhas.back(), "9900001");
    const auto a = soma::LeApuracao(6, 2024, 3);
    EXPECT_EQ(soma::Dma(teste_declaracoes::Linhas(bytes), &a), soma::Faltas{});
}

TEST_F(PaginasDmaPgvat, dmaSemCaminhoPedeOArquivo) {
    naPagina(6, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        ui::guarded([&] { d.b_GerarArquivoDMA->click(); });
    });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Por favor especifique o arquivo antes de continuar."});
}

TEST_F(PaginasDmaPgvat, pgvatDaEmpresa1DepoisDeFechada) {
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE WHERE "
                   "CODIGO_EMPRESA = 1 AND MES = 3 AND ANO = 2024",
                   {});
    bool gerado = false;
    naPagina(
        1,
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.EdtSalvarEmPGVAT->setValue(caminho);
            ui::guarded([&] { d.b_GerarArquivoPGVAT->click(); });
            gerado = !d.Lista.MainTable.fieldByName("DATA_GERACAO_PGVAT").isNull();
        },
        [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_ExportacaoPGVAT") {
                ui::guarded(
                    [&] { static_cast<framework::TF_Print_Form5 *>(r.form)->B_Imprime->click(); });
                return ui::ModalResult::Cancel;
            }
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
        });
    teste_declaracoes::GuardaArtefato(caminho, "PGVAT_demo_");
    EXPECT_TRUE(gerado);
    EXPECT_NE(std::find(formularios.begin(), formularios.end(), "F_Preview"), formularios.end());
    ASSERT_GE(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[mensagens.size() - 2],
              "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?");
    EXPECT_EQ(mensagens.back(), "Processamento Concluído!");
    const auto linhas = teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.front().substr(0, 22), "0000|PRODCRED|01|01|03");
    EXPECT_EQ(linhas.back().substr(0, 5), "9999|");
    EXPECT_EQ(soma::Pgvat(linhas), soma::Faltas{});
}

} // namespace
