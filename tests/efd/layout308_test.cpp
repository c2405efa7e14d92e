#include "escritor_fixture.h"

#include "efd/declaracao.h"
#include "efd/layout316.h"

#include "common/rotinas_texto.h"

namespace {

// The 017 and 016 writers on the same data: what 016 writes differently from 017.
class Layout308 : public EscritorFixture {
protected:
    std::vector<std::string> gera(const efd::VersaoEfd &versao, long id) {
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2022, 3, 1),
                                   data(2022, 3, 31), caminho, std::nullopt, versao);
        EXPECT_EQ(f.caption(), versao.caption);
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        EXPECT_TRUE(f.ArquivoGerado()) << versao.codigo;
        guardaArtefato();
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    static std::vector<std::string> de(const std::vector<std::string> &linhas,
                                       const std::string &codigo) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    void corumba() {
        builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003207},
                                              {"NOME", "Corumbá"},
                                              {"UF", "MS"},
                                              {"CODIGO_MUNICIPIO_IBGE", 5003207},
                                              {"CODIGO_GIA", "26"}});
    }
    // A producer's note of cattle of the given origin.
    void compraProdutor(long numero, const char *cpf, const char *origem, double valor) {
        const long produtor = builder().addEntity({.name = "Fazenda",
                                                   .cpfCnpj = cpf,
                                                   .uf = "MS",
                                                   .municipality = 5003207,
                                                   .personType = "F",
                                                   .supplier = true,
                                                   .extra = {{"TIPO_PRODUTOR", "P"}}});
        erpdb::ItemData boi;
        boi.material = 7;
        boi.cfop = 1101;
        boi.quantity = 1;
        boi.unit = "CB";
        boi.unitPrice = valor;
        builder().addIncoming({.company = 1,
                               .entity = produtor,
                               .number = numero,
                               .issued = data(2022, 3, 3),
                               .extra = {{"ORIGEM", origem}}},
                              {boi});
    }
};

} // namespace

TEST_F(Layout308, EachDifferenceAsEachCodeWritesIt) {
    struct Caso {
        const char *nome;
        erpdb::Columns apuracao;
        std::function<void()> prepara;
        const char *registro;
        std::vector<std::string> de017, de016;
    };
    const Caso casos[] = {
        {"0000 names its code",
         {},
         [] {},
         "0000",
         {"|0000|017|0|01032022|31032022|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"},
         {"|0000|016|0|01032022|31032022|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"}},
        {"a producer's purchase of origin ES is no 1400 value",
         {{"GERA_BLOCO_1400", 1}},
         [this] {
             corumba();
             compraProdutor(1, "52998224725", "FE", 1000.25);
             compraProdutor(2, "11144477735", "ES", 300.5);
         },
         "1400",
         {"|1400|7|5003207|1300,75|"},
         {"|1400|7|5003207|1000,25|"}},
        {"card receipts in 1601 whatever the company's flag, their total also in the sixth field",
         {},
         [this] {
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 0");
             builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"DATA_EMISSAO", data(2022, 3, 8)},
                                                  {"STATUS", "A"},
                                                  {"ID_TARIFA_CARTAO", 3},
                                                  {"VALOR_TOTAL", 150.4},
                                                  {"ID_ENTIDADE_OPERADORA", 31},
                                                  {"ID_ENTIDADE_INTERMEDIADOR", 32}});
         },
         "1601",
         {},
         {"|1601|31|32|150,40|0,00|150,40|"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        empresa();
        const long id = apuracao(2022, 3, c.apuracao);
        c.prepara();
        EXPECT_EQ(de(gera(efd::kVersao312, id), c.registro), c.de017);
        EXPECT_EQ(de(gera(efd::kVersao308, id), c.registro), c.de016);
    }
}

TEST(Layout308Declaracao, DiffersFrom017AsItsCheckedInList) {
    // tests/efd/declaracao_test.cpp holds the comparison; here what the list must name.
    const std::string d = efd::DiferencaLayouts(efd::Layout312(), efd::Layout308());
    for (const char *passo : {"- K/K010\n", "- C/C800/C855\n", "- C/C860/C895\n",
                              "~ teste:completo rotulo\n", "~ consulta:Q_Inscricao sql\n"})
        EXPECT_NE(d.find(passo), std::string::npos) << passo << d;
}
