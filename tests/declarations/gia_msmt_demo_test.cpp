// The demo's GIA of MT (company 5, March closed) and of MS (company 1, March computed and
// closed on the detail form), from the GIA page to the file.
#include "assessment/fixture_apuracao.h"
#include "declarations/soma_arquivos.h"
#include "fixture_declaracoes.h"

#include "assessment/apuracao_detalhe.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/demo.h"
#include "framework/num_edit.h"

#include <QXmlStreamReader>

#include <filesystem>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

class GiaDemo : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        caminho = ::testing::TempDir() + "gia_demo_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                  std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
        respostaDialogo = [this](const ui::DialogRequest &r) {
            // The GIA form: its options as the test sets them, then "Gerar Arquivo".
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoNovaGIA *>(r.form)) {
                formulario = r.formName;
                if (opcoes)
                    opcoes(*f);
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            return respondeFechamento(r);
        };
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        ApuracaoFixture::TearDown();
    }
    long marco(int empresa) {
        return scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                      "CODIGO_EMPRESA = " +
                      std::to_string(empresa) + " AND ANO = 2024 AND MES = 3")
            .toInteger();
    }
    void geraGia(TF_ApuracaoIcmsIPIDetalhe &d) {
        d.EdtSalvarEmGIA->setValue(caminho);
        clica(d.b_GerarArquivoGIA);
        carimbado = !d.Lista.MainTable.fieldByName("DATA_GERACAO_GIA").isNull();
    }
    std::string caminho, formulario;
    bool carimbado = false;
    std::function<void(declaracoes::TF_ExportacaoNovaGIA &)> opcoes;
};

TEST_F(GiaDemo, empresa5MarcoFechadoGeraXmlBemFormado) {
    opcoes = [](declaracoes::TF_ExportacaoNovaGIA &f) {
        f.CurrencyEdit_CaixaInicio->setValue(18250.75);
        f.CurrencyEdit_CaixaFinal->setValue(21400.10);
        f.CurrencyEdit_FuncionariosInicio->setValue(212);
        f.CurrencyEdit_FuncionariosFinal->setValue(218);
    };
    abreDetalhe(5, marco(5), [&](TF_ApuracaoIcmsIPIDetalhe &d) { geraGia(d); });
    teste_declaracoes::GuardaArtefato(caminho, "GIAMT_demo_");
    EXPECT_EQ(formulario, "F_ExportacaoNovaGIA0210");
    EXPECT_TRUE(carimbado);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    QXmlStreamReader r(QByteArray::fromStdString(bytes));
    std::map<std::string, int> elementos;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            ++elementos[r.name().toString().toStdString()];
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(elementos["APURACAO"], 1);
    EXPECT_EQ(elementos["ENTRADASSAIDAS"], 6); // 1101, 2101, 2556, 5101, 6101, 6107
    EXPECT_EQ(elementos["ANEXOI"], 1);
    EXPECT_EQ(elementos["ENTRADAS"], 1);
    EXPECT_EQ(elementos["SAIDAS"], 1);
    EXPECT_EQ(elementos["ANEXOVI"], 1);
    const auto l = teste_declaracoes::Linhas(bytes);
    const auto tem = [&](const std::string &s) {
        return std::find(l.begin(), l.end(), s) != l.end();
    };
    // Raw material before March: February's cattle (90 × 4.700,00) at 12%.
    EXPECT_TRUE(tem("   <valrMateriaPrimaTributada>423000.00</valrMateriaPrimaTributada>"));
    EXPECT_TRUE(tem("   <codgMunicipio>75</codgMunicipio>"));
    EXPECT_TRUE(tem("   <caixaInicio>18250.75</caixaInicio>"));
    EXPECT_TRUE(tem("   <crcContabilista>MT004512O3</crcContabilista>"));
    EXPECT_TRUE(tem("  <codgEspecfOutrosCreditos>00218</codgEspecfOutrosCreditos>"));
    const auto a = soma::LeApuracao(5, 2024, 3);
    EXPECT_EQ(soma::GiaMT(l, &a), soma::Faltas{});
    EXPECT_EQ(soma::GiaMTPorCfop(l), soma::Faltas{});
}

TEST_F(GiaDemo, empresa1MarcoFechadoNoDetalheGeraRegistrosNasSuasLarguras) {
    abreDetalhe(1, marco(1), [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco(1));
        ASSERT_FALSE(d.Lista.MainTable.fieldByName("DATA_FECHAMENTO").isNull());
        geraGia(d);
    });
    teste_declaracoes::GuardaArtefato(caminho, "GIAMS_demo_");
    EXPECT_TRUE(carimbado);
    EXPECT_EQ(mensagens.back(), "Processamento Concluído!");
    const auto l = teste_declaracoes::LinhasBrutas(teste_declaracoes::LeBytes(caminho));
    ASSERT_FALSE(l.empty());
    std::map<std::string, std::set<size_t>> larguras{{"00", {l[0].size()}}};
    std::map<std::string, int> linhas;
    std::set<std::string> creditos;
    for (size_t i = 1; i < l.size(); ++i) {
        EXPECT_EQ(l[i].substr(0, 18), l[0].substr(0, 18));
        larguras[l[i].substr(18, 2)].insert(l[i].size());
        ++linhas[l[i].substr(18, 2)];
        if (l[i].substr(18, 2) == "51")
            creditos.insert(l[i].substr(20));
    }
    EXPECT_EQ(larguras, (std::map<std::string, std::set<size_t>>{{"00", {38}},
                                                                 {"01", {136}},
                                                                 {"02", {260}},
                                                                 {"03", {155}},
                                                                 {"04", {90}},
                                                                 {"51", {37}}}));
    EXPECT_EQ(l[0].substr(9), "202400031000"
                              "        "
                              "01"
                              "      "
                              "0");
    EXPECT_EQ(linhas["02"], 1);
    // The FUNDERSUL of March is paid apart: record 02 adds up to the assessment without it.
    const auto a = soma::LeApuracao(1, 2024, 3);
    EXPECT_EQ(soma::GiaMS(teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho)), &a),
              soma::Faltas{});
    EXPECT_EQ(linhas["04"], 1);
    // The other-credits entries of sub-items 2.99, 2.18 and 2.02 (2.480,00 + 1.200,00 and the
    // gloves' presumed credit 222,00), and the reversal's code 3 without credit.
    EXPECT_TRUE(creditos.count("02000000000390200"));
    EXPECT_TRUE(creditos.count("03000000000000000"));
}

} // namespace
