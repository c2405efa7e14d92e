// The DIEF page of the demo's company 8: its checks, and February 2024 from the page to the file
// stored in the assessment row.
#include "assessment/fixture.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/exportacao_dief.h"
#include "erpdb/demo.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

class PaginaDief : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        caminho = ::testing::TempDir() + "DIEF_" + std::to_string(::getpid()) + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens the company's month in the detail form, types the path and presses the button;
    // `noEscritor` runs while the DIEF form is shown.
    void gera(int empresa, int mes, const std::string &caminhoDigitado,
              const std::function<void(declaracoes::TF_ExportacaoDIEF &)> &noEscritor,
              const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &depois = {}) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(empresa));
        ASSERT_TRUE(l.MainTable.locate("MES", db::Value(mes)));
        bool detalhe = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_ExportacaoDIEF") {
                formularios.push_back(r.formName);
                noEscritor(dynamic_cast<declaracoes::TF_ExportacaoDIEF &>(*r.form));
                return ui::ModalResult::Cancel;
            }
            if (r.type == ui::DialogRequest::Type::Form && !detalhe) {
                detalhe = true;
                mensagens.clear();
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.edtSalvarEmDIEF->setValue(caminhoDigitado);
                ui::guarded([&] { d.b_GerarArquivoDIEF->click(); });
                if (depois)
                    depois(d);
                d.Lista.MainTable.cancel();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        ASSERT_TRUE(detalhe);
    }
    std::string caminho;
    std::vector<std::string> formularios;
};

TEST_F(PaginaDief, periodoAbertoRecusado) {
    gera(1, 3, caminho, [](auto &) {});
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Atenção! Para gerar o Arquivo DIEF é necessário que a Apuração "
                             "ICMS para este período esteja Fechada! Por favor, verifique! "});
    EXPECT_TRUE(formularios.empty());
}

TEST_F(PaginaDief, semCaminhoNenhumEscritor) {
    gera(8, 2, "   ", [](auto &) {});
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Por favor especifique o arquivo antes de continuar."});
    EXPECT_TRUE(formularios.empty());
}

TEST_F(PaginaDief, oBotaoNaoCarimbaSozinho) {
    std::string usuario = "?";
    gera(
        8, 2, caminho, [](auto &) {},
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            usuario = d.Lista.MainTable.fieldByName("USUARIO_GERACAO_DIEF").asString();
        });
    EXPECT_EQ(formularios, std::vector<std::string>{"F_ExportacaoDIEF"});
    EXPECT_EQ(usuario, "");
    EXPECT_FALSE(std::filesystem::exists(caminho));
}

TEST_F(PaginaDief, fevereiroDaEmpresa8DaPaginaAoArquivo) {
    std::string usuario;
    gera(
        8, 2, " " + caminho + " ",
        [&](declaracoes::TF_ExportacaoDIEF &f) {
            EXPECT_EQ(f.dbtVersao->text().toStdString(), "DIEF2024");
            EXPECT_EQ(f.dbeContador->value(), "Raimundo Nonato Cardoso");
            EXPECT_EQ(f.Q_AnexoIII.recordCount(), 1);
            f.cbxGeraDados->click();
            ui::guarded([&] { f.B_Visualiza->click(); });
        },
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            usuario = d.Lista.MainTable.fieldByName("USUARIO_GERACAO_DIEF").asString();
        });
    teste_declaracoes::GuardaArtefato(caminho, "DIEF_demo_");
    EXPECT_EQ(mensagens, std::vector<std::string>{"Arquivo DIEF gerado com sucesso!"});
    EXPECT_EQ(usuario, "KORVA");
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    std::vector<std::string> codigos;
    for (const std::string &l : teste_declaracoes::LinhasBrutas(bytes))
        codigos.push_back(l.substr(0, 4) + ":" + std::to_string(l.size()));
    EXPECT_EQ(codigos, (std::vector<std::string>{
                           "8810:687", "8811:78", "8811:78", "8811:78", "8811:78", "8811:78",
                           "8811:78", "8812:46", "8813:158", "8814:60", "8815:60", "8818:144",
                           "8819:242", "8820:130", "8821:56", "8823:57", "8823:57", "8823:57"}));
    const db::Value guardado = scalar("SELECT ARQUIVO_DIEF FROM KORVA_FIS.APURACAO_ICMS WHERE "
                                      "CODIGO_EMPRESA = 8 AND MES = 2");
    ASSERT_TRUE(guardado.isBlob());
    const auto a = soma::LeApuracao(8, 2024, 2);
    EXPECT_EQ(soma::Dief(teste_declaracoes::Linhas(bytes), &a), soma::Faltas{});
    EXPECT_EQ(soma::DiefPorCfop(teste_declaracoes::Linhas(bytes)), soma::Faltas{});
    EXPECT_EQ(std::string(guardado.blob().begin(), guardado.blob().end()), bytes);
}

} // namespace
