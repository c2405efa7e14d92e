#include "efd/v018/bloco_c_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

#include <tuple>

// Company 1 with an ECF (series "E01") and a SAT equipment.
class BlocoC400Fixture : public BlocoCFixture {
protected:
    void SetUp() override {
        BlocoCFixture::SetUp();
        ecf();
        insere("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 2},
                                 {"CODIGO_EMPRESA", 1},
                                 {"MODELO_EFD", "59"},
                                 {"SAT_NUMERO_SERIE_EQUIPAMENTO", "9000040191"}});
    }
    void perfil(const char *p) {
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = '") + p + "'");
    }
    void reducao(long id, int dia, int hora, long coo) {
        insere("KORVA_FIS.REDUCAO_Z",
               {{"ID_REDUCAO_Z", id},
                {"CODIGO_EMPRESA", 1},
                {"SEQUENCIAL_PDV", 1},
                {"DATA_EMISSAO", db::dates::encode(2024, 3, dia, hora, 0, 0)},
                {"NUMERO_CRO", 1},
                {"NUMERO_CRZ", 40 + id},
                {"NUMERO_COO", coo},
                {"GRANDE_TOTAL", 5000.0 + id},
                {"VALOR_VENDA_BRUTA", 100.0 * id}});
    }
    long recibo(long coo, int dia, const char *situacao = "N") {
        erpdb::NoteData n = nota(0, dia, "2D");
        n.series = "E01";
        n.number = coo;
        n.situation = situacao;
        return saida(n, {item(2, 10, 0, "060", 5405)});
    }
    long sat(long numero, int dia, const char *situacaoNfe = "A") {
        erpdb::NoteData n = nota(0, dia, "59");
        n.number = numero;
        n.extra = {{"SITUACAO_NFE", situacaoNfe}, {"CHAVE_ACESSO", "3524031122233300018159000"}};
        const long id = saida(n, {item(3, 10, 0, "060", 5405)});
        insere("KORVA_PDV.CUPOM", {{"ID_CUPOM", numero},
                                   {"CODIGO_EMPRESA", 1},
                                   {"ID_NOTA_FISCAL", id},
                                   {"SEQUENCIAL_PDV", 2},
                                   {"MODELO", "59"},
                                   {"NUMERO", numero}});
        return id;
    }
};

struct CasoMesmoDia {
    const char *nome;
    std::vector<long> coos;    // the reductions of the 27th, in COO order
    std::vector<long> recibos; // receipts of the 27th
    const char *esperado;      // per C405 line, the receipts under it
};

void PrintTo(const CasoMesmoDia &c, std::ostream *os) {
    *os << c.nome;
}

class MesmoDia : public BlocoC400Fixture, public ::testing::WithParamInterface<CasoMesmoDia> {};

TEST_P(MesmoDia, EachReceiptFallsUnderExactlyOneReduction) {
    const CasoMesmoDia &c = GetParam();
    long id = 0;
    for (long coo : c.coos) {
        ++id;
        reducao(id, 27, 8 + static_cast<int>(id), coo);
    }
    reducao(++id, 28, 20, 900);
    for (long r : c.recibos)
        recibo(r, 27);
    recibo(880, 28);
    auto campo = [](const std::string &l, int n) {
        size_t p = 0;
        for (int k = 0; k < n; ++k)
            p = l.find('|', p) + 1;
        return l.substr(p, l.find('|', p) - p);
    };
    std::string obtido;
    for (const std::string &l : blocoC()) {
        if (l.rfind("|C405|", 0) == 0)
            obtido += (obtido.empty() ? "" : " ") + campo(l, 5) + ":";
        else if (l.rfind("|C460|", 0) == 0)
            obtido += " " + campo(l, 4);
    }
    EXPECT_EQ(obtido, c.esperado);
    EXPECT_EQ(contagem("C460"), static_cast<long long>(c.recibos.size()) + 1);
    EXPECT_EQ(contagem("C470"), static_cast<long long>(c.recibos.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MesmoDia,
    ::testing::Values(CasoMesmoDia{"UmaReducao", {100}, {90, 120}, "100: 90 120 900: 880"},
                      // A receipt numbered at a reduction's COO goes to the next one.
                      CasoMesmoDia{"DuasReducoes",
                                   {100, 200},
                                   {50, 100, 150, 250},
                                   "100: 50 200: 100 150 250 900: 880"},
                      CasoMesmoDia{"TresReducoes",
                                   {100, 200, 300},
                                   {50, 150, 250, 350},
                                   "100: 50 200: 150 300: 250 350 900: 880"}),
    [](const auto &info) { return std::string(info.param.nome); });

// A receipt of the day's last minute is that day's; one of the next day's first, the next's.
TEST_F(BlocoC400Fixture, AReceiptFallsUnderAReductionOfItsOwnDayUpToItsLastMinute) {
    reducao(1, 27, 22, 100);
    reducao(2, 28, 20, 300);
    for (const auto &[coo, dia, hora, minuto] :
         {std::tuple{90L, 27, 23, 59}, std::tuple{95L, 28, 0, 0}, std::tuple{99L, 28, 23, 59}}) {
        erpdb::NoteData n = nota(0, dia, "2D");
        n.series = "E01";
        n.number = coo;
        n.issued = db::dates::encode(2024, 3, dia, hora, minuto, 0);
        saida(n, {item(2, 10, 0, "060", 5405)});
    }
    std::vector<std::string> linhas;
    for (const std::string &l : blocoC())
        if (l.rfind("|C405|", 0) == 0 || l.rfind("|C460|", 0) == 0)
            linhas.push_back(l.substr(0, 30));
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "|C405|27032024|1|41|100|5001,0", "|C460|2D|00|90|27032024|20,00|",
                          "|C405|28032024|1|42|300|5002,0", "|C460|2D|00|95|28032024|20,00|",
                          "|C460|2D|00|99|28032024|20,00|"}));
}

TEST_F(BlocoC400Fixture, TheEcfFamilyWritesItsEquipmentReductionsTotalsReceiptsAndItems) {
    insere("KORVA_FIS.TIPO_TOTALIZADOR_ECF", {{"CODIGO_TOTALIZADOR", "01T1700"},
                                              {"DESCRICAO", "Tributado a 17%"},
                                              {"NUMERO_TOTALIZADOR", "01"},
                                              {"TRIBUTADO", 1}});
    insere("KORVA_FIS.TIPO_TOTALIZADOR_ECF",
           {{"CODIGO_TOTALIZADOR", "F1"}, {"DESCRICAO", "Substituição"}, {"TRIBUTADO", 0}});
    reducao(1, 27, 22, 100);
    insere("KORVA_FIS.REDUCAO_Z_ITEM", {{"ID_REDUCAO_Z_ITEM", 2},
                                        {"ID_REDUCAO_Z", 1},
                                        {"CODIGO_TOTALIZADOR", "F1"},
                                        {"VALOR", 20.0}});
    insere("KORVA_FIS.REDUCAO_Z_ITEM", {{"ID_REDUCAO_Z_ITEM", 1},
                                        {"ID_REDUCAO_Z", 1},
                                        {"CODIGO_TOTALIZADOR", "01T1700"},
                                        {"VALOR", 12.5}});
    recibo(90, 27);
    recibo(95, 27, "C");
    EXPECT_EQ(
        blocoC(),
        (std::vector<std::string>{
            "|C400|2D|ECF-IF|BE0917101000112398741|001|", "|C405|27032024|1|41|100|5001,00|100,00|",
            "|C410|0,00|0,00|", "|C420|01T1700|12,50|01|Tributado a 17%|", "|C420|F1|20,00|||",
            "|C460|2D|00|90|27032024|20,00|0,00|0,00|||",
            "|C470|M1001|2,000|000|KG|20,00|060|5405|0,00|0,00|0,00|", "|C460|2D|02|95|||||||",
            "|C470|M1001|2,000|000|KG|0,00|060|5405|0,00|0,00|0,00|",
            "|C490|060|5405|0,00|20,00|0,00|0,00||"}));
    // Only receipts: block C has data, and the C100 family files no count.
    EXPECT_EQ(linha("C001"), "|C001|0|");
    for (const char *r : {"C100", "C170", "C190"})
        EXPECT_EQ(contagem(r), -1) << r;
    EXPECT_EQ(contagem("C400"), 1);
    EXPECT_EQ(contagem("C420"), 2);
    EXPECT_EQ(chaves("CHAVE = 2 AND CARACTER = 'C100'"), 0);
    EXPECT_EQ(chaves("CHAVE = 2 AND CARACTER = 'C500'"), 1); // filed, at 0
}

struct CasoPerfil {
    const char *perfil;
    std::vector<std::string> esperado;
};

void PrintTo(const CasoPerfil &c, std::ostream *os) {
    *os << "perfil " << c.perfil;
}

class PerfilSat : public BlocoC400Fixture, public ::testing::WithParamInterface<CasoPerfil> {};

TEST_P(PerfilSat, ListsCouponsOneByOneForProfileAAndPerDayOtherwise) {
    perfil(GetParam().perfil);
    const long id = sat(701, 27);
    sat(702, 27, "C");
    sat(703, 28);
    insere("KORVA_FIS.OBSERVACAO_LIVRO",
           {{"ID_OBSERVACAO_LIVRO", 41}, {"ID_NOTA_FISCAL", id}, {"DESCRICAO", "Produto com ST"}});
    EXPECT_EQ(blocoC(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PerfilSat,
    ::testing::Values(
        CasoPerfil{"A",
                   {"|C800|59|00|701|27032024|30,00|0,00|0,00||900004019|3524031122233300018159000|"
                    "0,00|30,00|0,00|0,00|0,00|0,00|",
                    "|C850|060|5405|0,00|30,00|0,00|0,00||", "|C855|000041|Produto com ST|",
                    "|C800|59|02|702||||||900004019|3524031122233300018159000|||||||",
                    "|C800|59|00|703|28032024|30,00|0,00|0,00||900004019|3524031122233300018159000|"
                    "0,00|30,00|0,00|0,00|0,00|0,00|",
                    "|C850|060|5405|0,00|30,00|0,00|0,00||"}},
        CasoPerfil{"B",
                   {"|C860|59|900004019|27032024|701|702|", "|C890|060|5405|0,00|30,00|0,00|0,00||",
                    "|C895|000041|Produto com ST|", "|C860|59|900004019|28032024|703|703|",
                    "|C890|060|5405|0,00|30,00|0,00|0,00||"}}),
    [](const auto &info) { return std::string(info.param.perfil); });

TEST_F(BlocoC400Fixture, ABillInSituation02KeepsOnlyItsIdentification) {
    const long energia = participante("MS");
    erpdb::NoteData conta = nota(energia, 5, "06");
    conta.situation = "C";
    erpdb::ItemData kwh = item(1000, 0.5, 17, "000", 1252);
    entrada(conta, {kwh});
    EXPECT_EQ(blocoC(), (std::vector<std::string>{
                            "|C500|0|1||06|02|1|||1005|||||||||||||||||||||||||||||||"}));
}

TEST(Layout316BlocoC400, DeclaresTheFieldCountsOfThePublishedLayout) {
    efd::Layout l = efd::Layout316();
    const std::pair<const char *, int> campos[] = {
        {"C400", 5}, {"C405", 7},  {"C410", 3},  {"C420", 5},  {"C460", 10}, {"C470", 11},
        {"C490", 8}, {"C500", 40}, {"C510", 21}, {"C590", 11}, {"C800", 17}, {"C850", 8},
        {"C855", 0}, {"C860", 6},  {"C890", 8},  {"C895", 0}};
    for (const auto &[registro, n] : campos) {
        const efd::Registro *r = efd::EncontraRegistro(l, registro);
        ASSERT_NE(r, nullptr) << registro;
        EXPECT_EQ(r->campos, n) << registro;
    }
}
