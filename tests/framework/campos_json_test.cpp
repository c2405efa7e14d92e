#include "framework/campos_json.h"

#include <gtest/gtest.h>

using namespace framework;

class CamposJSONTest : public ::testing::Test {
protected:
    void SetUp() override { CriaCamposJSON(); }
    void TearDown() override { LiberaCamposJSON(); }
};

TEST_F(CamposJSONTest, EveryListIsCompleteAfterLoad) {
    struct Caso {
        const char *nome;
        const std::unique_ptr<ListaCamposJSON> &lista;
        int entradas;
        const char *primeira, *ultima; // keys
    } casos[] = {
        {"CamposTitulo", CamposTitulo, 58, "LOCAL_PAGAMENTO", ""},
        {"CamposTipoImpressao", CamposTipoImpressao, 1, "TIPO_IMPRESSAO_PLUGBOLETO",
         "TIPO_IMPRESSAO_PLUGBOLETO"},
        {"CamposCedente", CamposCedente, 11, "CedenteRazaoSocial", "CedenteEmail"},
        {"CamposConta", CamposConta, 10, "ContaCodigoBanco", "ContaImpressaoAtualizada"},
        {"CamposConvenio", CamposConvenio, 15, "ConvenioNumero", "ConvenioNossoNumeroBanco"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.lista);
        ASSERT_EQ(c.lista->Count(), c.entradas);
        EXPECT_EQ(c.lista->Chave(0), c.primeira);
        EXPECT_EQ(c.lista->Chave(c.entradas - 1), c.ultima);
    }
    EXPECT_EQ(CamposTitulo->Objeto(57).NomeColunaAPI(), "TituloTipoCobranca");
}

TEST_F(CamposJSONTest, LookupsFindTheCorrespondenceByKeyAsWritten) {
    struct Caso {
        const std::unique_ptr<ListaCamposJSON> &lista;
        const char *chave, *coluna, *api;
        TJSONTipoCampo tipo;
    } casos[] = {
        // The empty key finds the first API field without a source column.
        {CamposTitulo, "", "", "TituloCodDesconto", tpString},
        {CamposTitulo, "VALOR", "VALOR", "TituloValor", tpMoney},
        {CamposTitulo, "SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {CamposTipoImpressao, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO",
         "TipoImpressao", tpInteger},
        {CamposCedente, "CedenteCPFCNPJ", "", "CedenteCPFCNPJ", tpString},
        {CamposConta, "ContaValidacaoAtiva", "", "ContaValidacaoAtiva", tpBoolean},
        {CamposConvenio, "ConvenioDensidaDeRemessa", "", "ConvenioDensidaDeRemessa", tpInteger},
        {CamposConvenio, "ConvenioNossoNumeroBanco", "", "ConvenioNossoNumeroBanco", tpBoolean},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        const TDeDadosParaJSON *o = c.lista->Busca(c.chave);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->NomeColunaDataSet(), c.coluna);
        EXPECT_EQ(o->NomeColunaAPI(), c.api);
        EXPECT_EQ(o->TipoDoCampoJSON(), c.tipo);
    }
    EXPECT_EQ(CamposTitulo->IndexOf("valor"), -1); // keys keep their letter case
}

TEST_F(CamposJSONTest, UnloadClearsEveryList) {
    LiberaCamposJSON();
    for (const auto *l :
         {&CamposTitulo, &CamposTipoImpressao, &CamposCedente, &CamposConta, &CamposConvenio})
        EXPECT_FALSE(*l);
}
