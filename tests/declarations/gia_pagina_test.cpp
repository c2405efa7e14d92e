// The GIA page of the demo's company 4: its March written without the form and stamped.
#include "assessment/fixture.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/campos.h"
#include "declarations/gia_pre_formatada.h"
#include "erpdb/demo.h"

#include <filesystem>
#include <fstream>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

class PaginaGia : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        caminho = ::testing::TempDir() + "NOVAGIA-03_" + std::to_string(::getpid()) + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens company 4's March in the detail form, types the path and presses the button.
    void gera(const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &depois = {}) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(4));
        ASSERT_FALSE(l.MainTable.isEmpty());
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                formularios.push_back(r.formName);
                if (!mostrado) {
                    mostrado = true;
                    TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                    d.EdtSalvarEmGIA->setValue("  " + caminho + " ");
                    ui::guarded([&] { d.b_GerarArquivoGIA->click(); });
                    if (depois)
                        depois(d);
                    d.Lista.MainTable.cancel();
                }
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        ASSERT_TRUE(mostrado);
    }
    std::string caminho;
    std::vector<std::string> formularios;
};

TEST_F(PaginaGia, marcoDaEmpresa4EscritoSemFormularioECarimbado) {
    std::string usuario;
    gera([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        usuario = d.Lista.MainTable.fieldByName("USUARIO_GERACAO_GIA").asString();
        EXPECT_FALSE(d.Lista.MainTable.fieldByName("DATA_GERACAO_GIA").isNull());
    });
    teste_declaracoes::GuardaArtefato(caminho, "GIA_demo_");
    EXPECT_EQ(usuario, "KORVA");
    EXPECT_EQ(formularios.size(), 1u); // the detail form only
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    std::map<std::string, std::set<size_t>> esperado;
    for (const char *codigo : {"01", "05", "10", "14", "18", "20", "25", "28", "30", "31"})
        esperado[codigo] = {static_cast<size_t>(*declaracoes::RegistroGia(codigo).largura())};
    EXPECT_EQ(teste_declaracoes::LargurasPorRegistro(bytes), esperado);
    const auto linhas = teste_declaracoes::Linhas(bytes);
    EXPECT_EQ(linhas[1].substr(145), "0000"
                                     "0007"
                                     "0003"
                                     "0003"
                                     "0001");
    EXPECT_EQ(soma::GiaSP(linhas), soma::Faltas{});
}

// The page picks the writer by the digits of the company's version: record 01 declares the
// layout whose records follow (18 at 53 characters in 0210, 50 in 0208); a version the module
// cannot write is refused, naming it, and no file is written.
struct CasoVersao {
    const char *versao;
    const char *declarada; // record 01's VERSAOPREF; empty when refused
    size_t largura18;
};

void PrintTo(const CasoVersao &c, std::ostream *os) {
    *os << "versao " << c.versao;
}

class PaginaGiaVersao : public PaginaGia, public ::testing::WithParamInterface<CasoVersao> {};

TEST_P(PaginaGiaVersao, layoutPelaVersaoDaEmpresa) {
    const CasoVersao &c = GetParam();
    conn().execute(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") + c.versao +
                       "' WHERE CODIGO_EMPRESA = 4",
                   {});
    gera();
    if (*c.declarada == '\0') {
        EXPECT_EQ(mensagens,
                  std::vector<std::string>{std::string("A versão \"") + c.versao +
                                           "\" do leiaute pré-formatado da GIA (VERSAO_PREF da "
                                           "empresa) não é gerada por este módulo; as versões "
                                           "geradas são 0208 e 0210."});
        EXPECT_FALSE(std::filesystem::exists(caminho));
        return;
    }
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    const auto linhas = teste_declaracoes::Linhas(bytes);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].substr(22, 4), c.declarada);
    EXPECT_EQ(teste_declaracoes::LargurasPorRegistro(bytes)["18"], std::set<size_t>{c.largura18});
    EXPECT_EQ(soma::GiaSP(linhas), soma::Faltas{});
}

INSTANTIATE_TEST_SUITE_P(
    Versoes, PaginaGiaVersao,
    ::testing::Values(CasoVersao{"0210", "0210", 53}, CasoVersao{"02.10", "0210", 53},
                      CasoVersao{"0208", "0208", 50}, CasoVersao{"02.08", "0208", 50},
                      CasoVersao{"0211", "", 0}, CasoVersao{"", "", 0}, CasoVersao{"21.0", "", 0},
                      CasoVersao{"x2y1z0", "", 0}, CasoVersao{"V0210", "", 0}),
    [](const auto &i) {
        std::string n = i.param.versao;
        n.erase(std::remove(n.begin(), n.end(), '.'), n.end());
        return "v" + (n.empty() ? std::string("Vazia") : n) +
               (std::string(i.param.versao).find('.') != std::string::npos ? "ComPonto" : "");
    });

TEST_F(PaginaGia, falhaGuardaOArquivoAnteriorENaoCarimba) {
    { std::ofstream(caminho) << "GIA antiga\r\n"; }
    conn().execute("UPDATE KORVA_FIN.CIDADE SET CODIGO_GIA = NULL WHERE NOME = 'Campinas'", {});
    bool carimbado = true;
    gera([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        carimbado = !d.Lista.MainTable.fieldByName("DATA_GERACAO_GIA").isNull();
    });
    EXPECT_FALSE(carimbado);
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "GIA antiga\r\n");
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0], "Código GIA não cadastrado para a cidade (Campinas).");
    EXPECT_EQ(mensagens[1].substr(0, 33), "Erro na geração do arquivo!!!\n\n");
}

TEST_F(PaginaGia, periodoAbertoRecusaEMantemOArquivoAnterior) {
    { std::ofstream(caminho) << "GIA antiga\r\n"; }
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = NULL WHERE "
                   "CODIGO_EMPRESA = 4",
                   {});
    gera();
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Atenção! Para gerar o Arquivo GIA é necessário que a Apuração ICMS "
                             "para este período esteja Fechada! Por favor, verifique! "});
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "GIA antiga\r\n");
}

} // namespace
