#include "fixture.h"

#include "declarations/exportacao_sintegra.h"

#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

const char *const kAberta = "Atenção! Para gerar o Arquivo SINTEGRA é necessário que a Apuração "
                            "ICMS para este período esteja Fechada! Por favor, verifique! ";

} // namespace

// The Sintegra page's "Gerar &Arquivo": the checks, the writer form with the assessment's
// company, period, path and state, and the stamp of the written file.
class PaginaSintegra : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        caminho = ::testing::TempDir() + "sintegra_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::remove(caminho.c_str());
        builder().insert("KORVA.CONFIG_KORVA",
                         {{"ID_CONFIG", 1},
                          {"SINTEGRA_DESENVOLVEDOR_NOME", "Sistemas Exemplo Ltda"},
                          {"SINTEGRA_DESENVOLVEDOR_CNPJ", "12345678000195"},
                          {"SINTEGRA_DESENVOLVEDOR_CPF", "12345678909"},
                          {"SINTEGRA_DESENVOLVEDOR_FONE", "67999990000"},
                          {"SINTEGRA_DESENVOLVEDOR_EMAIL", "suporte@exemplo.test"}});
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens the assessment, types the path and clicks the button; `noEscritor` runs while the
    // writer form is shown.
    void gera(long id, const std::function<void(declaracoes::TF_ExportacaoSintegra &)> &noEscritor) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(id)));
        bool detalhe = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_ExportacaoSintegra") {
                auto &f = dynamic_cast<declaracoes::TF_ExportacaoSintegra &>(*r.form);
                escritor = {f.v_empresa, f.v_arquivo, f.v_uf_empresa};
                noEscritor(f);
                return ui::ModalResult::Cancel;
            }
            if (r.type == ui::DialogRequest::Type::Form && !detalhe) {
                detalhe = true;
                mensagens.clear();
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.EdtSalvarEmSintegra->setValue("  " + caminho + " ");
                ui::guarded([&] { d.SpeedButton12->click(); });
                usuario = l.MainTable.fieldByName("USUARIO_GERACAO_SINTEGRA").asString();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(detalhe);
    }
    struct Escritor {
        int empresa = 0;
        std::string arquivo, uf;
    } escritor;
    std::string caminho, usuario;
};

TEST_F(PaginaSintegra, AnOpenPeriodIsRefused) {
    const long id = builder().addAssessment(1, 2024, 3);
    gera(id, [](declaracoes::TF_ExportacaoSintegra &) { ADD_FAILURE() << "writer started"; });
    EXPECT_EQ(mensagens, std::vector<std::string>{kAberta});
}

TEST_F(PaginaSintegra, AWriterClosedWithoutARunStampsNothing) {
    const long id =
        builder().addAssessment(1, 2024, 3,
                                {{"DATA_FECHAMENTO", data(2024, 4, 2)},
                                 {"NOME_CONTADOR", "Luiz Fernando Prado"},
                                 {"CPF_CONTADOR", 1234567890.0},
                                 {"CRC_CONTADOR", "MS-012345/O-7"}});
    gera(id, [](declaracoes::TF_ExportacaoSintegra &) {});
    EXPECT_FALSE(std::filesystem::exists(caminho));
    EXPECT_EQ(usuario, "");
}
