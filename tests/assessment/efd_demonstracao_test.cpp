#include "fixture_efd.h"

#include "assessment/apuracao_detalhe.h"
#include "common/texto_arquivo.h"
#include "efd/forms/exportacao.h"
#include "efd/forms/exportacao_004.h"
#include "efd/validacao/conclusao.h"
#include "efd/validacao/validador_efd.h"
#include "efd/validador_efd.h"
#include "erpdb/demo.h"
#include "erpdb/generator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// The demo database's EFD files written by the buttons, byte for byte as the expected files
// of tests/efd/esperado. With EFD_REGRAVA_ESPERADO=1 the test writes the expected files
// instead (then review them with git diff).
class EfdDemonstracao : public EfdFixture {
protected:
    long apuracao(int mes, int empresa = 1, int ano = 2024) {
        return scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                      "CODIGO_EMPRESA = " +
                      std::to_string(empresa) + " AND ANO = " + std::to_string(ano) +
                      " AND MES = " + std::to_string(mes) + " AND TIPO = 'P'")
            .toInteger();
    }
    // The file as expected, and the validator's rules it still breaks, `restantes`, literally.
    void confere(const std::string &esperado, const std::vector<std::string> &restantes = {}) {
        std::ostringstream s;
        s << escrito();
        ASSERT_FALSE(s.str().empty());
        EXPECT_EQ(efd::validacao::ValidaEfd(s.str()), restantes) << esperado;
        // The run ended saying so.
        EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                            efd::validacao::MensagemFinal(restantes.size())),
                  mensagens.end())
            << junta(mensagens);
        const std::filesystem::path alvo =
            std::filesystem::path(KORVA_TESTS_DIR) / "efd" / "esperado" / esperado;
        guardaArtefato(esperado, s.str());
        if (const char *r = std::getenv("EFD_REGRAVA_ESPERADO"); r && std::string(r) == "1") {
            std::ofstream(alvo, std::ios::binary) << s.str();
            return;
        }
        std::ifstream e(alvo, std::ios::binary);
        ASSERT_TRUE(e) << alvo;
        std::ostringstream x;
        x << e.rdbuf();
        EXPECT_EQ(s.str(), x.str()) << esperado;
    }
    // Company 1's March computed and closed on its detail form, then written.
    void fechaEGeraMarco() {
        abreDetalhe(1, apuracao(3), [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            calculaEFecha(d, apuracao(3));
            gera(d);
        });
        EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "Processamento Concluído!"),
                  mensagens.end())
            << junta(mensagens);
    }
};

TEST_F(EfdDemonstracao, FebruaryClosedWithoutItsOwnComputation) {
    abreDetalhe(1, apuracao(2), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    confere("demo-2024-02.txt");
}

TEST_F(EfdDemonstracao, MarchComputedAndClosedOnTheDetailForm) {
    abreDetalhe(1, apuracao(3), [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, apuracao(3));
        gera(d);
    });
    // The documents' adjustments are the assessment's: the gloves' and the freight's rate
    // differential (1.110,00 + 42,00) and the gloves' presumed credit (222,00) in E110's
    // VL_AJ_DEBITOS and VL_AJ_CREDITOS, the first sale's FUNDERSUL (718,20 + 933,75) in DEB_ESP.
    confere("demo-2024-03.txt");
    // The customer whose registration fails its state's check, on its documents and its own
    // record, is the one under key 7 for the report.
    EXPECT_EQ(scalar("SELECT E.NOME FROM KORVA.CLAUSULA_IN C JOIN KORVA_VEN.ENTIDADE E ON "
                     "E.ID_ENTIDADE = C.NUMERO WHERE C.CHAVE = 7")
                  .toString(),
              "Casa de Carnes Chapada Cuiabana Ltda");
}

// A file of the build before, without the documents' payment form the EFD reads, upgraded as
// the host upgrades it once the user agrees: March computes, closes and writes as on a new one.
TEST_F(EfdDemonstracao, MarchOfAnUpgradedOlderFile) {
    std::vector<std::string> visoes;
    for (auto cur = conn().query("SELECT name FROM sqlite_schema WHERE type = 'view'", {});
         cur->next();)
        visoes.push_back(cur->value(0).toString());
    for (const auto &v : visoes)
        conn().executeNative("DROP VIEW \"" + v + "\"");
    conn().executeNative("ALTER TABLE \"KORVA_MAT.NOTA_ENTRADA\" DROP COLUMN FORMA_PAGAMENTO");
    conn().executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = " +
                         std::to_string(erpdb::kSchemaVersion - 1));
    erpdb::createSchema(conn());
    EXPECT_EQ(erpdb::schemaVersion(conn()), erpdb::kSchemaVersion);
    fechaEGeraMarco();
    // The records of a new file, in its order (the payment forms the old file never held are
    // blank now).
    auto registros = [](const std::string &caminhoArquivo) {
        std::ifstream in(caminhoArquivo, std::ios::binary);
        std::vector<std::string> r;
        for (std::string linha; std::getline(in, linha);)
            r.push_back(linha.substr(0, linha.find('|', 1) + 1));
        return r;
    };
    const auto escritos = registros(caminho);
    EXPECT_EQ(escritos.size(), 432u);
    EXPECT_EQ(escritos, registros((std::filesystem::path(KORVA_TESTS_DIR) / "efd" / "esperado" /
                                   "demo-2024-03.txt")
                                      .string()));
}

// The GO company of profile "B": SAT coupons per day and a sale with presumed credit and
// relieved ICMS, whose C197 lines follow its book note.
TEST_F(EfdDemonstracao, MarchOfTheGoCompanyComputedAndClosed) {
    const long marco = apuracao(3, 3);
    abreDetalhe(3, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco);
        gera(d);
    });
    // The FUNDEINFRA a special debit with its E111 line and obligation, the presumed credit
    // among the documents' adjustments once.
    confere("demo-2024-03-empresa3.txt");
}

// A generated month on top of the demo's March of company 1 (EFD_DOCUMENTOS_GERADOS documents,
// 300 unless told; the month's check runs with 3000): computed, closed and written, its file
// breaks none of the validator's rules.
TEST_F(EfdDemonstracao, AGeneratedMonthPassesTheValidator) {
    erpdb::GeneratorOptions g;
    g.seed = 36;
    g.documents = 300;
    if (const char *n = std::getenv("EFD_DOCUMENTOS_GERADOS"); n && *n)
        g.documents = std::atoi(n);
    g.itemsPerDocument = 3;
    erpdb::generateMonth(conn(), g);
    fechaEGeraMarco();
    const std::string arquivo = escrito();
    EXPECT_GT(std::count(arquivo.begin(), arquivo.end(), '\n'), g.documents);
    EXPECT_EQ(efd::validacao::ValidaEfd(arquivo), std::vector<std::string>{});
}

// Layout 016: March 2022 computed and closed, written through "V. 3.0.8".
TEST_F(EfdDemonstracao, March2022ThroughLayout016) {
    const long marco = apuracao(3, 1, 2022);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco, 2022);
        gera(d);
    });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 3.0.8"});
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    // Closed with the sale's ICMS (756,00) less the return's (126,00) and the presumed credit
    // (31,50).
    EXPECT_EQ(scalar("SELECT TOTAL_DEBITO || ' ' || TOTAL_CREDITO || ' ' || IMPOSTO_RECOLHER || "
                     "' ' || NVL2(DATA_FECHAMENTO, 'fechada', 'aberta') FROM "
                     "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                     std::to_string(marco))
                  .toString(),
              "756 157,5 598,5 fechada");
    confere("demo-2022-03.txt");
}

// Layout 010: March 2016 computed and closed, written through "V. 2.0.18": block K whole (own
// and a depositor's stock, outside processing), block H's own and a customer's stock, an asset
// and the one aggregated to it, a sheet with a sub-sheet under 0210.
TEST_F(EfdDemonstracao, March2016ThroughLayout010) {
    const long marco = apuracao(3, 1, 2016);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco, 2016);
        gera(d);
    });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.18"});
    confere("demo-2016-03.txt");
}

// Layout 011: March 2017 computed and closed, written through "V. 2.0.19": the ribs bought in
// boxes give their 0220 conversion, the São Paulo sale one E310 of 22 fields, the manual note its
// CF-e SAT in C116, the sheet's product component its product code in 0210, the table of origin
// "B" its K250.
TEST_F(EfdDemonstracao, March2017ThroughLayout011) {
    const long marco = apuracao(3, 1, 2017);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco, 2017);
        gera(d);
    });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.19"});
    confere("demo-2017-03.txt");
    // The gloves' rate differential, whose item and category have no adjustment code, has no
    // C197 line: the report's key-16 kind names the note, and the run offers the report.
    EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(N.DOCUMENTO) FROM KORVA.CLAUSULA_IN C JOIN "
                     "KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = C.NUMERO WHERE "
                     "C.CHAVE = 16")
                  .toString(),
              "1 1703");
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                        "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?"),
              mensagens.end())
        << junta(mensagens);
}

// Layouts 014 and 015: March 2020 and March 2021 computed and closed, written through
// "V. 3.0.3" and "V. 3.0.6": company 2, of company 1's CNPJ, sells 4.000 kg of tallow (ICMS
// 1.728,00) that the file of the CNPJ lists beside company 1's documents (E110's debits
// 4.824,72), with company 2's stock in K200.
TEST_F(EfdDemonstracao, MarchesOf2020And2021ThroughLayouts014And015) {
    struct Caso {
        int ano;
        const char *legenda, *esperado;
    };
    const Caso casos[] = {{2020, "Escrituração Fiscal Digital - V. 3.0.3", "demo-2020-03.txt"},
                          {2021, "Escrituração Fiscal Digital - V. 3.0.6", "demo-2021-03.txt"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ano);
        legendas.clear();
        std::remove(caminho.c_str());
        const long marco = apuracao(3, 1, c.ano);
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            calculaEFecha(d, marco, c.ano);
            gera(d);
        });
        EXPECT_EQ(legendas, std::vector<std::string>{c.legenda});
        confere(c.esperado);
        const std::string arquivo = escrito();
        EXPECT_NE(arquivo.find("|C190|000|5101|12,00|14400,00|14400,00|1728,00|"),
                  std::string::npos);
        EXPECT_NE(arquivo.find("|E110|4824,72|"), std::string::npos);
    }
}

// Layout 009: March 2015, closed in the demo with block K, written through "V. 2.0.14".
TEST_F(EfdDemonstracao, March2015ClosedWrittenThroughLayout009) {
    abreDetalhe(1, apuracao(3, 1, 2015), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.14"});
    confere("demo-2015-03.txt");
}

// Layout 008: March 2014, closed in the demo, written through "V. 2.0.13": the NFC-e's ICMS in
// C100 as its C190 sums it, no 1100 for the export note of February.
TEST_F(EfdDemonstracao, March2014ClosedWrittenThroughLayout008) {
    abreDetalhe(1, apuracao(3, 1, 2014), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.13"});
    confere("demo-2014-03.txt");
}

// Layouts 005, 006 and 007: March and September 2012 and March 2013, closed in the demo, each
// written through its form.
TEST_F(EfdDemonstracao, MonthsOf2012And2013ThroughLayouts005To007) {
    struct Caso {
        int ano, mes;
        const char *legenda, *esperado;
    };
    for (const Caso &c :
         {Caso{2012, 3, "Escrituração Fiscal Digital - V. 2.0.4B", "demo-2012-03.txt"},
          Caso{2012, 9, "Escrituração Fiscal Digital - V. 2.0.9B", "demo-2012-09.txt"},
          Caso{2013, 3, "Escrituração Fiscal Digital - V. 2.0.11", "demo-2013-03.txt"}}) {
        SCOPED_TRACE(c.esperado);
        legendas.clear();
        mensagens.clear();
        abreDetalhe(1, apuracao(c.mes, 1, c.ano), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
        EXPECT_EQ(legendas, std::vector<std::string>{c.legenda});
        EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "Processamento Concluído!"),
                  mensagens.end())
            << junta(mensagens);
        confere(c.esperado);
    }
}

// 2.0.11 asks for the accounting office's e-mail before its form opens.
TEST_F(EfdDemonstracao, March2013RefusedWithoutTheOfficesEmail) {
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = NULL WHERE "
                   "ID_APURACAO_ICMS = :id",
                   {{"id", apuracao(3, 1, 2013), db::DataType::Float}});
    abreDetalhe(1, apuracao(3, 1, 2013), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_TRUE(legendas.empty());
    ASSERT_FALSE(mensagens.empty());
    EXPECT_NE(mensagens.front().find("Na versão 007 do EFD é obrigatório informar o email do "
                                     "contador"),
              std::string::npos)
        << junta(mensagens);
}

// Layout 004: March 2011, closed in the demo, written through "V. 2.0.3" from the company list
// its entry method fills: the cancelled sale, the voided number and the sale on a coupon in
// their short forms, the coupon the line writer trims, two IPI sales of one total counted each.
TEST_F(EfdDemonstracao, March2011ThroughTheFirstGenerationForm203) {
    abreDetalhe(1, apuracao(3, 1, 2011), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.3"});
    EXPECT_TRUE(travados);
    confere("demo-2011-03.txt");
    const std::string arquivo = escrito();
    for (const char *l :
         {// Cancelled: its identification and, from 2011, its key.
          "|C100|1|0||55|02|1|4102|50110311222333000181550010000041021000041025||||||||||||||||"
          "|||||\r\n",
          // The voided number, after the notes.
          "|C100|1|0||55|05|1|4106||||||||||||||||||||||\r\n",
          // On a coupon: its participant and date, no values (the participant's id left out).
          "|55|08|1|4105||21032011||||||||||||||||||||\r\n",
          "|C114|2D|BE091110100011203456|003|8812|20032011|\r\n",
          // A third party's NF-e lists its items, without its key.
          "|55|00|1|3150||02032011|03032011|17150,00|9|0,00|0|17150,00|9||0||"
          "17150,00|2058,00|0,00|0,00||||0|0|\r\n",
          // A model 01 purchase: its first title and that title's installment.
          "|C140|1|00|Duplicata|877-1|1|925,00|\r\n|C141|1|06042011|925,00|\r\n",
          // A sale at the list price: 250 x 14,00 reduced by 20%.
          "|C190|020|5101|12,00|3000,00|2800,00|336,00|0,00|0,00|700,00|0,00||\r\n",
          // The ST of the sales less February's credit and the ST of a return.
          "|E210|1|412,50|35,28|0,00|0,00|0,00|352,80|0,00|0,00|0,00|0,00|0,00|94,98|0,00|\r\n",
          // Two IPI sales of one total, each counted.
          "|E510|5401|50|4762,8|4200|210|\r\n",
          // The stock of the 31st at its production cost: 412,5 x 22,40 and 268,75 x 15,10.
          "|H001|0|\r\n|H005|31032011|13298,12|\r\n"
          "|H010|1003|KG|268,750|15,100000|4058,12|0|||246|\r\n"
          "|H010|1004|KG|412,500|22,400000|9240,00|0|||246|\r\n|H990|5|\r\n"})
        EXPECT_NE(arquivo.find(l), std::string::npos) << l;
    // The phone company's registration fails its check: it is the report's one, and the user,
    // asked whether to see the report, says no.
    EXPECT_EQ(scalar("SELECT E.NOME FROM KORVA.CLAUSULA_IN C JOIN KORVA_VEN.ENTIDADE E ON "
                     "E.ID_ENTIDADE = C.NUMERO WHERE C.CHAVE = 7")
                  .toString(),
              "Pantanal Telecomunicações S.A.");
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                        "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?"),
              mensagens.end())
        << junta(mensagens);
}

// Layout 003: March 2010, closed in the demo, written through "Escrituração Fiscal Digital":
// no C114 for the sale on a coupon, nor its text, which the company issued itself.
TEST_F(EfdDemonstracao, March2010ThroughTheFirstGenerationFormOf003) {
    abreDetalhe(1, apuracao(3, 1, 2010), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital"});
    EXPECT_TRUE(travados);
    confere("demo-2010-03.txt");
    const std::string arquivo = escrito();
    EXPECT_EQ(arquivo.substr(0, 10), "|0000|003|");
    // The purchase of another's issue: its text for the tax authority, without accents, in 0450
    // and, under the same code, in C110 (the code is the note id's last six digits, which
    // earlier months move).
    const std::string texto = "|Inspecao federal: SIF 4321.|\r\n";
    const auto p0450 = arquivo.find("|0450|");
    ASSERT_NE(p0450, std::string::npos);
    const std::string codigo = arquivo.substr(p0450 + 6, 6);
    EXPECT_NE(arquivo.find("|0450|" + codigo + texto), std::string::npos);
    EXPECT_NE(arquivo.find("|C110|" + codigo + texto), std::string::npos);
    EXPECT_NE(arquivo.find("|9900|0450|1|\r\n"), std::string::npos);
    // The sale on a coupon, of own issue: situation 00 and its values, no text.
    EXPECT_NE(arquivo.find("|55|00|1|3102|50100311222333000181550010000031021000031023|26032010|"
                           "26032010|299,00|9|0,00|0|0,00|9||0||299,00|35,88|0,00|0,00||||0|0|"
                           "\r\n|C190|000|5929|"),
              std::string::npos);
}

// Layout 002: March 2009, closed in the demo, written through "V. 2.0.2": the purchase's text
// in 0450 and C110, the profile "B", C190 of 11 fields, no contingency records.
TEST_F(EfdDemonstracao, March2009ThroughTheFirstGenerationFormOf002) {
    abreDetalhe(1, apuracao(3, 1, 2009), [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital  - V. 2.0.2"});
    EXPECT_TRUE(travados);
    confere("demo-2009-03.txt");
    const std::string arquivo = escrito();
    EXPECT_EQ(arquivo.substr(0, 10), "|0000|002|");
    const std::string texto = "|Inspecao federal: SIF 4321.|\r\n";
    const auto p0450 = arquivo.find("|0450|");
    ASSERT_NE(p0450, std::string::npos);
    const std::string codigo = arquivo.substr(p0450 + 6, 6);
    EXPECT_NE(arquivo.find("|C110|" + codigo + texto), std::string::npos);
    // The two sales: 5200,00 and 2750,00 at 12%.
    for (const char *l :
         {"|C190|000|5101|12,00|5200,00|5200,00|624,00|0,00|0,00|0,00|0,00|\r\n",
          "|C190|000|5101|12,00|2750,00|2750,00|330,00|0,00|0,00|0,00|0,00|\r\n", "|1001|1|\r\n"})
        EXPECT_NE(arquivo.find(l), std::string::npos) << l;
    EXPECT_EQ(arquivo.find("|1700|"), std::string::npos);
}

// Layout 012: March 2018 computed and closed, written through "V. 2.0.21".
TEST_F(EfdDemonstracao, March2018ThroughLayout012) {
    const long marco = apuracao(3, 1, 2018);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco, 2018);
        gera(d);
    });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 2.0.21"});
    EXPECT_EQ(escrito().substr(0, 10), "|0000|012|");
    confere("demo-2018-03.txt");
}

// Layout 013: March 2019 computed and closed, written through "V. 3.0.1", with block B. Its
// C197 carries the gloves' differential in VL_ICMS under an informative code, the typed
// debit declares it in E111; the FUNDERSUL of the purchases has its E111 lines, one of them its
// own due date; a price complement's C113; a product transformation's K220; the stock saved per
// warehouse and written with own and third party's stock apart.
TEST_F(EfdDemonstracao, March2019ThroughLayout013) {
    carregaInventario = true;
    const long marco = apuracao(3, 1, 2019);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, marco, 2019);
        gera(d);
    });
    EXPECT_EQ(legendas, std::vector<std::string>{"Escrituração Fiscal Digital - V. 3.0.1"});
    const std::string arquivo = escrito();
    EXPECT_EQ(arquivo.substr(0, 10), "|0000|013|");
    EXPECT_NE(arquivo.find("\r\n|B001|1|\r\n|B990|2|\r\n|C001|"), std::string::npos);
    confere("demo-2019-03.txt");
    for (const char *l : {"|C197|MS90000001||1012|240,00|10,00|24,00|0,00|\r\n",
                          "|E111|MS000002|Diferencial de alíquota - uso e consumo|48,00|\r\n",
                          // The price complement names the purchase it complements.
                          "|55|1||19051|18032019|50190345123456000187550010000190511509696119|\r\n",
                          "|H010|1004|KG|850,000|31,200000|26520,00|0|||246|26520,00|\r\n",
                          // The closed transformation of picanha into costela.
                          "|K220|22032019|1004|1005|45,000|45,000|\r\n",
                          "|H010|1004|KG|300,000|31,200000|9360,00|2|"})
        EXPECT_NE(common::Windows1252ParaUtf8(arquivo).find(l), std::string::npos) << l;
    const long terceiro =
        scalar("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Açougue Ipê Roxo Ltda'")
            .toInteger();
    std::vector<std::string> salvos;
    auto cur = conn().query(
        "SELECT COD_ITEM || '|' || TO_CHAR(QTD) || '|' || TO_CHAR(IND_PROP) || '|' || COD_PART || "
        "'|' || CODIGO_ALMOXARIFADO FROM KORVA_FIS.INVENTARIO_EFD WHERE EMPRESA = '1' AND "
        "DATA_BASE = TO_DATE('31/03/2019', 'DD/MM/YYYY') ORDER BY IND_PROP",
        {});
    while (cur->next())
        salvos.push_back(cur->value(0).toString());
    EXPECT_EQ(salvos, (std::vector<std::string>{"1004|850|0||10",
                                                "1004|300|2|" + std::to_string(terceiro) + "|11"}));
}
