#include "sintegra_fixture.h"

namespace {

const char *const kConcluido = "Processamento Concluído!";

} // namespace

// The MS subtypes follow the company's state, whatever its documents' flags.
TEST_F(SintegraFixture, ACompanyOutsideMsGetsNoMsSubtypes) {
    movimento();
    gera(todasAsOpcoes, "GO");
    ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido});
    EXPECT_TRUE(registro("88").empty());
    EXPECT_EQ(total90("88"), 0);
}

// A month without movement: the "no movement" lines of both directions, from the head office.
TEST_F(SintegraFixture, AnMsMonthWithoutMovementGetsBothNoMovementLines) {
    empresas();
    gera();
    ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido});
    EXPECT_EQ(registro("88SM"),
              (std::vector<std::string>{
                  "88SME11222333000181283456780     Sem movimento de entradas         " +
                      std::string(59, ' '),
                  "88SMS11222333000181283456780     Sem movimento de saidas           " +
                      std::string(59, ' ')}));
    EXPECT_EQ(registro("88SF"),
              (std::vector<std::string>{"88SFSistemas Exemplo Ltda              12345678000195"
                                        "1234567890967999990000suporte@exemplo.test" +
                                        std::string(30, ' ') + "1"}));
    EXPECT_TRUE(registro("88EC").empty());
    EXPECT_EQ(total90("88"), 3);
}

// A missing developer setting refuses an MS run before the file, naming the setting.
TEST_F(SintegraFixture, AnMsRunWithoutTheDevelopersCpfIsRefused) {
    empresas();
    std::ofstream(caminho) << "anterior";
    executa("UPDATE KORVA.CONFIG_KORVA SET SINTEGRA_DESENVOLVEDOR_CPF = NULL");
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(mensagens[0].find("o CPF do técnico responsável"), std::string::npos) << mensagens[0];
    EXPECT_NE(mensagens[0].find("SINTEGRA_DESENVOLVEDOR_CPF"), std::string::npos);
    EXPECT_EQ(bytes(), "anterior");
    // Outside MS the setting is not needed.
    mensagens.clear();
    gera({}, "GO");
    EXPECT_EQ(mensagens, std::vector<std::string>{kConcluido});
}

// Cattle bought without the producer's note do not reach 88-ST (the note is required).
TEST_F(SintegraFixture, CattleWithoutTheProducersNoteIsNotIn88ST) {
    movimento();
    gera();
    EXPECT_EQ(registro("88ST").size(), 1u);
    executa("DELETE FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR");
    gera();
    EXPECT_TRUE(registro("88ST").empty());
    EXPECT_EQ(total90("88"), 5);
}

class SintegraGrf : public SintegraFixture {
protected:
    // Company 5 in São Paulo with a GRF category and a carrier whose truck the note replaces.
    void SetUp() override {
        SintegraFixture::SetUp();
        empresas();
        erpdb::CompanyData c;
        c.code = 5;
        c.name = "Frigorífico Paulista";
        c.cnpj = "55666777000181";
        c.stateReg = "110.042.490.114";
        c.uf = "SP";
        c.city = "São Paulo";
        c.municipality = 3550308;
        builder().addCompany(c);
        categoriaEntrada(40, {{"REGISTRO_50", 1},
                              {"REGISTRO_88_GRF", 1},
                              {"REGISTRO_54", 1},
                              {"TIPO_REGISTRO_54", "I"}});
        builder().insert("KORVA_MAT.MODALIDADE_TRANSPORTE", {{"ID_MODALIDADE_TRANSPORTE", 1},
                                                             {"DESCRICAO", "Rodoviário"},
                                                             {"CODIGO_MODALIDADE_TRANSPORTE", 1},
                                                             {"UTILIZA_PLACA", 1}});
        builder().insert("KORVA_VEN.TRANSPORTADORA", {{"CODIGO_TRANSPORTADORA", 1},
                                                      {"RAZAO_SOCIAL", "Transportes Rápidos"},
                                                      {"CGC", "44.555.666/0001-77"},
                                                      {"UF", "SP"},
                                                      {"INSCRICAO_ESTADUAL", "111.222.333.444"},
                                                      {"PLACA_VEICULO", "ABC 1234"},
                                                      {"UF_PLACA", "SP"}});
        builder().insert("KORVA_FIS.PRODUTO_SEFAZ_GRF",
                         {{"CODIGO_MATERIAL", 1001}, {"CODIGO_PRODUTO_GRF", "GRF-77"}});
        fornecedor = cliente("SP");
        executa("UPDATE KORVA_MAT.FORNECEDOR SET CGC = '22.333.444/0001-81'");
        erpdb::NoteData n;
        n.company = 5;
        n.entity = fornecedor;
        n.number = 1234567;
        n.issued = data(2024, 3, 4);
        n.entered = data(2024, 3, 5);
        n.category = 40;
        n.extra = {{"CODIGO_TRANSPORTADORA", 1},
                   {"PLACA_VEICULO", "XYZ 9876"},
                   {"UF_PLACA", "PR"},
                   {"DATA_LIVRO", data(2024, 3, 5)}};
        std::vector<erpdb::ItemData> itens;
        for (int material : {1001, 1002, 1003}) {
            erpdb::ItemData i;
            i.material = material;
            i.cfop = 2101;
            i.quantity = material - 1000;
            i.unitPrice = 10;
            i.stValue = 5;
            i.extra = {{"BASE_CALCULO_ICMS_ST", 50.0}};
            itens.push_back(i);
        }
        builder().addIncoming(n, itens);
        n.number = 12;
        n.extra = {{"CODIGO_TRANSPORTADORA", 1}, {"DATA_LIVRO", data(2024, 3, 6)}};
        builder().addIncoming(n, {itens[0]});
    }
    void geraGrf() {
        gera([](declaracoes::TF_ExportacaoSintegra &f) { f.CheckBox3->click(); }, "SP", 5);
    }
    long fornecedor = 0;
};

// Three items of a GRF entry give three 88-C lines and three identical 88-D lines, then the
// products with their GRF codes and the transport of each note.
TEST_F(SintegraGrf, AGrfEntryGivesItsItemsDocumentsProductsAndTransport) {
    geraGrf();
    ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido});
    for (const std::string &l : linhas())
        EXPECT_EQ(common::Utf8ParaWindows1252(l).size(), 126u) << l;
    const auto c = registro("88C");
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], "88C22333444000181551  00001221010011001          00000001000000000005000"
                    "000000000500000000000000000000000000000000000000      ");
    EXPECT_EQ(c[1].substr(0, 49),
              "88C22333444000181551  2345672101001" + std::string("1001          "));
    EXPECT_EQ(c[3].substr(32, 3), "003");
    EXPECT_EQ(c[3].substr(49, 11), "00000003000");
    const auto d = registro("88D");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[1], d[2]);
    EXPECT_EQ(d[2], d[3]);
    EXPECT_EQ(d[1], "88D22333444000181123456789110  SP551  234567P2024030520240305"
                    "22333444000181SP123456789110  55666777000181SP110042490114       ");
    EXPECT_EQ(registro("88E").size(), 3u);
    EXPECT_EQ(registro("88E")[0],
              "88E55666777000181110042490114  1001          GRF-77        " + std::string(67, ' '));
    const auto t = registro("88T");
    ASSERT_EQ(t.size(), 2u);
    // The note's truck replaces the carrier's; a note without its own takes the carrier's.
    EXPECT_EQ(t[1], "88T2233344400018120240305SP551  234567P244555666000177SP111222333444  "
                    "1XYZ9876PR" +
                        std::string(46, ' '));
    EXPECT_EQ(t[0].substr(17, 8), "20240306");
    EXPECT_EQ(t[0].substr(70, 10), "1ABC1234SP");
    EXPECT_TRUE(registro("88M").empty());
    // The 88 total counts the GRF lines; a company outside MS has no MS subtypes.
    EXPECT_EQ(total90("88"), 4 + 4 + 3 + 2);
    EXPECT_EQ(registro("50").size(), 2u);
}

// Without a plate in the transport mode the plate fields stay blank.
TEST_F(SintegraGrf, AModeWithoutPlatesWritesNone) {
    executa("UPDATE KORVA_MAT.MODALIDADE_TRANSPORTE SET UTILIZA_PLACA = 0");
    geraGrf();
    for (const std::string &l : registro("88T"))
        EXPECT_EQ(l.substr(70, 10), "1         ") << l;
}

// 88-T's CIF/FOB is the note's freight letter, whatever its numeric freight mode says.
TEST_F(SintegraGrf, TheCifFobOf88TFollowsTheNotesFreightLetter) {
    struct Caso {
        const char *tipoFrete; // nullptr: none
        int modalidade;
        char cifFob;
    };
    for (const Caso &c : {Caso{"C", 1, '1'}, Caso{"F", 0, '2'}, Caso{nullptr, 0, '2'}}) {
        SCOPED_TRACE(c.tipoFrete ? c.tipoFrete : "null");
        conn().execute(
            "UPDATE KORVA_MAT.NOTA_ENTRADA SET TIPO_FRETE = :t, MODALIDADE_FRETE = :m",
            {{"t", c.tipoFrete ? db::Value(c.tipoFrete) : db::Value(), db::DataType::Text},
             {"m", c.modalidade, db::DataType::Integer}});
        geraGrf();
        const auto t = registro("88T");
        ASSERT_EQ(t.size(), 2u);
        for (const std::string &l : t)
            EXPECT_EQ(l.substr(38, 2), std::string("P") + c.cifFob) << l;
    }
}
