// The GIA writer form: its panels by state and type, its editors and the checks of its run.
#include "gia_fixture.h"

#include <QDate>
#include <QTest>

namespace {

using declaracoes::TF_ExportacaoNovaGIA;

class GiaForm : public GiaFixture {
protected:
    // Company 4 in `uf`, seen by the test's user, and its form shown.
    std::unique_ptr<TF_ExportacaoNovaGIA> mostra(const std::string &uf) {
        executa("UPDATE KORVA_FIS.EMPRESA SET UF = '" + uf + "' WHERE CODIGO_EMPRESA = 4");
        builder().addUser("TESTE", false, false, false, {4});
        versaoGia(4, false);
        auto f = std::make_unique<TF_ExportacaoNovaGIA>(nullptr);
        f->v_empresa = 4;
        f->v_data_inicial = dia(1);
        f->v_data_final = dia(31);
        f->v_arquivo = caminho;
        f->showModeless();
        return f;
    }
};

// The spellings of a company's version: a layout's four digits, with a dot or comma before
// the last two, leading zeros or blanks around; nothing else names a layout.
TEST(VersaoGia, grafiasAceitasERecusadas) {
    using declaracoes::LayoutGia;
    const std::pair<const char *, std::optional<LayoutGia>> casos[] = {
        {"0210", LayoutGia::V0210}, {"02.10", LayoutGia::V0210}, {"02,10", LayoutGia::V0210},
        {"210", LayoutGia::V0210},  {"2.10", LayoutGia::V0210},  {" 0210 ", LayoutGia::V0210},
        {"0208", LayoutGia::V0208}, {"02.08", LayoutGia::V0208}, {"208", LayoutGia::V0208},
        {"21.0", std::nullopt},     {"x2y1z0", std::nullopt},    {"V0210", std::nullopt},
        {"0210a", std::nullopt},    {"02.1.0", std::nullopt},    {"0211", std::nullopt},
        {"", std::nullopt},         {"  ", std::nullopt},        {"02 10", std::nullopt},
        {".10", std::nullopt},      {"0.210", std::nullopt}};
    for (const auto &[texto, layout] : casos)
        EXPECT_EQ(declaracoes::LayoutGiaDaVersao(texto), layout) << '"' << texto << '"';
}

struct CasoPaineis {
    const char *nome;
    const char *uf;
    int tipo; // index chosen in ComboBox_tipo after the show
    bool identificacao, motivo, outras, retificadora;
};

void PrintTo(const CasoPaineis &c, std::ostream *os) {
    *os << c.nome;
}

const CasoPaineis kPaineis[] = {
    {"MT_normal", "MT", 0, true, true, true, false},
    {"MT_substitutiva", "MT", 1, true, true, true, false},
    {"MS_normal", "MS", 0, true, false, false, false},
    {"MS_retificadora", "MS", 1, true, false, false, true},
    {"SP", "SP", -1, false, false, false, false},
};

class Paineis : public GiaForm, public ::testing::WithParamInterface<CasoPaineis> {};

TEST_P(Paineis, mostraOsGruposDoEstadoEDoTipo) {
    const CasoPaineis &c = GetParam();
    auto f = mostra(c.uf);
    if (c.tipo >= 0) {
        f->ComboBox_tipo->setCurrentIndex(c.tipo);
        f->ComboBox_tipoChange();
    }
    EXPECT_EQ(f->Panel7->isVisibleTo(f.get()), c.identificacao);
    EXPECT_EQ(f->Panel6->isVisibleTo(f.get()), c.motivo);
    EXPECT_EQ(f->Panel1->isVisibleTo(f.get()), c.outras);
    EXPECT_EQ(f->Panel4->isVisibleTo(f.get()), c.retificadora);
    EXPECT_TRUE(mensagens.empty());
    if (std::string(c.uf) == "MS") {
        QStringList itens;
        for (int i = 0; i < f->ComboBox_tipo->count(); ++i)
            itens << f->ComboBox_tipo->itemText(i);
        EXPECT_EQ(itens, (QStringList{"1 - Normal", "3 - Retificadora"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Paineis, ::testing::ValuesIn(kPaineis),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(GiaForm, anoDeDoisOuTresDigitosGanhaOSeculoEUmQuintoDigitoNaoEntra) {
    auto f = mostra("MS");
    const std::string ano = std::to_string(QDate::currentDate().year());
    EXPECT_EQ(f->edtAnoSubstituida->value(), ano);
    EXPECT_EQ(f->cxSEMesISubstituida->value().size(), 2u);
    f->edtAnoSubstituida->setValue("24");
    f->edtAnoSubstituidaExit();
    EXPECT_EQ(f->edtAnoSubstituida->value(), ano.substr(0, 2) + "24");
    f->cxSEAnoMudanca->setValue("024");
    f->cxSEAnoMudancaExit();
    EXPECT_EQ(f->cxSEAnoMudanca->value(), ano.substr(0, 1) + "024");
    f->cxSEAnoMudanca->clear();
    QTest::keyClicks(f->cxSEAnoMudanca, "20245");
    EXPECT_EQ(f->cxSEAnoMudanca->value(), "2024");
    f->cxSEMesMudanca->clear();
    QTest::keyClicks(f->cxSEMesMudanca, "123");
    EXPECT_EQ(f->cxSEMesMudanca->value(), "12");
}

TEST_F(GiaForm, mesForaDe1a12EInvalido) {
    auto f = mostra("MS");
    f->cxSEMesFSubstituida->setValue("7");
    f->cxSEMesFSubstituidaPropertiesValidate(f->cxSEMesFSubstituida);
    EXPECT_EQ(f->cxSEMesFSubstituida->value(), "07");
    f->cxSEMesFSubstituida->setValue("13");
    f->cxSEMesFSubstituidaPropertiesValidate(f->cxSEMesFSubstituida);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Mês inválido!"});
    EXPECT_EQ(f->cxSEMesFSubstituida->value(), "07");
}

TEST_F(GiaForm, msComMesInicialDepoisDoFinalNaoEscreveNada) {
    { std::ofstream(caminho) << "GIA de fevereiro\r\n"; }
    auto f = mostra("MS");
    f->ComboBox_tipo->setCurrentIndex(1);
    f->ComboBox_tipoChange();
    f->cxSEMesISubstituida->setValue("05");
    f->cxSEMesFSubstituida->setValue("03");
    ui::guarded([&] { f->B_Imprime->click(); });
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(mensagens[0].find("Mês Inicial"), std::string::npos) << mensagens[0];
    EXPECT_FALSE(f->ArquivoGerado());
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "GIA de fevereiro\r\n");
}

TEST_F(GiaForm, msEscreveRegistrosTipadosEMtRecusaSemExercicio) {
    auto f = mostra("MS");
    ui::guarded([&] { f->B_Imprime->click(); });
    EXPECT_TRUE(f->ArquivoGerado());
    EXPECT_EQ(linhas().at(0).size(), 38u);
    executa("DELETE FROM KORVA.USUARIO_DIREITO");
    executa("DELETE FROM KORVA.USUARIO_EMPRESA");
    std::filesystem::remove(caminho);
    mensagens.clear();
    f = mostra("MT");
    ui::guarded([&] { f->B_Imprime->click(); });
    EXPECT_FALSE(f->ArquivoGerado());
    EXPECT_FALSE(existe());
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Não foi possível gerar a GIA de MT: a empresa matriz (4) não tem "
                             "configuração de exercício com o contador. Nenhum arquivo foi "
                             "gravado."});
}

TEST_F(GiaForm, empresaForaDasPermitidasRecebeOArquivoPreFormatado) {
    executa("UPDATE KORVA_FIS.EMPRESA SET UF = 'MS' WHERE CODIGO_EMPRESA = 4");
    EXPECT_TRUE(gera(false));
    EXPECT_EQ(registros("01").size(), 1u);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
}

} // namespace
