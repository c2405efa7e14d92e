#include "efd/engine/escritor_fixture.h"

#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

#include "common/rotinas_texto.h"

namespace {

// The writers of both codes on the same data: what 017 writes differently from 018.
class Layout312 : public EscritorFixture, public ::testing::WithParamInterface<const char *> {
protected:
    bool e017() const { return std::string(GetParam()) == "017"; }
    bool geraVersao(long id, db::DateTime inicio, db::DateTime fim) {
        return EscritorFixture::geraVersao(id, inicio, fim,
                                           e017() ? efd::kVersao312 : efd::kVersao316);
    }
};

TEST_P(Layout312, APeriodOf2023IsCode017ThroughEitherWriterAnd2024OnlyThrough018) {
    empresa();
    const long dezembro = apuracao(2023, 12);
    ASSERT_TRUE(geraVersao(dezembro, data(2023, 12, 1), data(2023, 12, 31)));
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|017|");
    const long marco = apuracao(2024, 3);
    ASSERT_TRUE(geraVersao(marco, data(2024, 3, 1), data(2024, 3, 31)));
    EXPECT_EQ(de("0000").at(0).substr(0, 10), e017() ? "|0000|017|" : "|0000|018|");
}

// 018 lists only the transport documents whose category has a DIPAM parameter; 017 lists them
// all.
TEST_P(Layout312, TransportWithoutDipamParameterIsListedOnlyBy017) {
    empresa();
    const long id = apuracao(2024, 3, {{"GERA_BLOCO_1400", 1}});
    builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003207},
                                          {"NOME", "Corumbá"},
                                          {"UF", "MS"},
                                          {"CODIGO_MUNICIPIO_IBGE", 5003207},
                                          {"CODIGO_GIA", "26"}});
    builder().insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1}});
    builder().insert(
        "KORVA_FIS.PARAMETRO_DIPAM",
        {{"CODIGO_EMPRESA", 1}, {"CFOP", 6352}, {"CATEGORIA", 5}, {"CODIGO_IPM", "IPM01"}});
    auto frete = [&](long numero, long categoria, const char *unidade, double valor) {
        erpdb::ItemData f;
        f.material = 9;
        f.cfop = 6352;
        f.unit = unidade;
        f.unitPrice = valor;
        builder().addOutgoing({.company = 1,
                               .model = "57",
                               .number = numero,
                               .issued = data(2024, 3, 6),
                               .category = categoria,
                               .extra = {{"CODIGO_MUNICIPIO_INICIO_CTE", 5003207}}},
                              {f});
    };
    frete(1, 5, "TN", 1200.5);
    frete(2, 6, "KM", 300.25);
    ASSERT_TRUE(geraVersao(id, data(2024, 3, 1), data(2024, 3, 31)));
    if (e017())
        EXPECT_EQ(de("1400"), (std::vector<std::string>{"|1400|9|5003207|300,25|",
                                                        "|1400|IPM01|5003207|1200,50|"}));
    else
        EXPECT_EQ(de("1400"), std::vector<std::string>{"|1400|IPM01|5003207|1200,50|"});
    // 018's unit step of block 0 lists the units of its 1400 documents; 017 has none (1400
    // names no unit).
    EXPECT_EQ(chaves("CHAVE = 11 AND CARACTER = 'TN'"), e017() ? 0 : 1);
    EXPECT_EQ(chaves("CHAVE = 11 AND CARACTER = 'KM'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Codigos, Layout312, ::testing::Values("017", "018"),
                         [](const auto &i) { return std::string("Codigo") + i.param; });

TEST(Layout312Declaracao, DiffersFrom316OnlyInItsCodeAnd1400) {
    efd::Layout a = efd::Layout316();
    efd::Layout b = efd::Layout312();
    EXPECT_EQ(a.codigo, "018");
    EXPECT_EQ(b.codigo, "017");
    // COD_VER comes from the code: 0000's query is 018's.
    EXPECT_STREQ(efd::EncontraRegistro(b, "0000")->sql, efd::EncontraRegistro(a, "0000")->sql);
    EXPECT_EQ(efd::EncontraRegistro(b, "1400")->sql, efd::kSqlRegistro1400_017);
    EXPECT_EQ(efd::EncontraRegistro(a, "1400")->sql, efd::kSqlRegistro1400);
    // Block 0's unit step of 1400 is 018's alone.
    EXPECT_EQ(efd::EncontraPrePasso(a, "1400_0190")->sql, efd::kSqlRegistro1400);
    EXPECT_THROW(efd::EncontraPrePasso(b, "1400_0190"), std::logic_error);
}

#include "efd/v018/bloco_c_fixture.h"

class C197Desoneracao : public BlocoCFixture, public ::testing::WithParamInterface<const char *> {};

// An outgoing relief of a company not flagged for C197: 017 writes its C197 line, 018 none.
TEST_P(C197Desoneracao, TheReliefOfAnUnflaggedCompanyIsWrittenOnlyBy017) {
    const bool e017 = std::string(GetParam()) == "017";
    executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 0");
    const long id = apuracao(2024, 3, {{"GERA_REGISTRO_C197", 1}});
    erpdb::ItemData i = item(100, 10);
    i.extra = {{"COD_AJUSTE_ICMS_DESONERADO", "MS20000009"},
               {"ALIQUOTA_DESONERACAO_ICMS", 12.0},
               {"BASE_DESONERACAO_ICMS", 1000.0},
               {"VALOR_DESONERACAO_ICMS", 120.0}};
    const long venda = saida(nota(participante("MS"), 5), {i});
    insere("KORVA_FIS.OBSERVACAO_LIVRO",
           {{"ID_OBSERVACAO_LIVRO", 1}, {"ID_NOTA_FISCAL", venda}, {"DESCRICAO", "Desoneração"}});
    efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2024, 3, 1),
                               data(2024, 3, 31), caminho, std::nullopt,
                               e017 ? efd::kVersao312 : efd::kVersao316);
    f.showModeless();
    ui::guarded([&] { f.B_Imprime->click(); });
    ASSERT_TRUE(f.ArquivoGerado());
    std::vector<std::string> c197;
    for (const std::string &l : linhas())
        if (l.rfind("|C197|", 0) == 0)
            c197.push_back(common::Windows1252ParaUtf8(l));
    if (e017)
        EXPECT_EQ(c197, std::vector<std::string>{
                            "|C197|MS20000009|ICMS DESONERADO||1000,00|12,00|120,00|0,00|"});
    else
        EXPECT_EQ(c197, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Codigos, C197Desoneracao, ::testing::Values("017", "018"),
                         [](const auto &i) { return std::string("Codigo") + i.param; });

} // namespace
