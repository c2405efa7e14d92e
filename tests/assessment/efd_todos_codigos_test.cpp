#include "fixture_efd.h"

#include "efd/validacao/conclusao.h"
#include "efd/validacao/validador_efd.h"
#include "erpdb/generator.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every layout code from a generated month on top of the demo: May of a year of the code
// (October for 006), computed and closed on the detail form, written by the code's form.
struct Caso {
    const char *codigo;
    int ano, mes, empresa;
    const char *uf; // the company's state, for the generator's interstate notes
    // Another company code of the same CNPJ with notes of its own in the month (0: none): its
    // documents are the CNPJ's file's too.
    int outra = 0;
    // The company declares the rate differential as other amounts (VL_OUTROS of C197/D197),
    // outside the balance, instead of as ICMS.
    bool outros = false;
    // The assessment makes no automatic adjustment of the sales' presumed credit (its
    // "Outros Créditos - Registro E110" switch off, "Gera Registro E111" on).
    bool semCreditoDasSaidas = false;
};

// The test's name in ctest: the code and the company.
void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.codigo << " empresa " << c.empresa << (c.outra ? " e " + std::to_string(c.outra) : "")
        << (c.outros ? " outros valores" : "")
        << (c.semCreditoDasSaidas ? " sem crédito das saídas" : "");
}

class EfdTodosCodigos : public EfdFixture, public ::testing::WithParamInterface<Caso> {
protected:
    // The E110 line's field `n` (1 is REG).
    static std::string campoE110(const std::string &arquivo, size_t n) {
        const size_t p = arquivo.find("\r\n|E110|");
        if (p == std::string::npos)
            return {};
        const std::string linha = arquivo.substr(p + 2, arquivo.find("\r\n", p + 2) - p - 2);
        size_t ini = 0;
        for (size_t i = 0; i < n; ++i)
            ini = linha.find('|', ini) + 1;
        return linha.substr(ini, linha.find('|', ini) - ini);
    }
};

TEST_P(EfdTodosCodigos, AGeneratedMonthComputedClosedAndWrittenBreaksNoRule) {
    const Caso &c = GetParam();
    erpdb::GeneratorOptions g;
    g.seed = static_cast<unsigned>(std::stoi(c.codigo) * 10 + c.empresa);
    g.documents = 60;
    g.itemsPerDocument = 2;
    g.year = c.ano;
    g.month = c.mes;
    g.companyCode = c.empresa;
    g.state = c.uf;
    g.everyCase = true;
    // The first generation books the notes of a category flagged for the books.
    g.bookCategories = c.ano <= 2011;
    erpdb::generateMonth(conn(), g);
    if (c.outra) {
        g.seed += 1000;
        g.documents = 20;
        g.companyCode = c.outra;
        g.everyCase = false;
        erpdb::generateMonth(conn(), g);
    }
    if (c.outros)
        conn().execute("UPDATE KORVA_FIS.EMPRESA SET CONS_DIF_ALIQUOTA_C197 = 'O', "
                       "CONS_DIF_ALIQUOTA_D197 = 'O' WHERE CODIGO_EMPRESA = :e",
                       {{"e", static_cast<double>(c.empresa), db::DataType::Float}});
    const long id = apuracaoDoMes(c.empresa, c.ano, c.mes);
    if (c.semCreditoDasSaidas)
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET SAIDA_CREDITO_REGISTRO_E110 = 0, "
                       "SAIDA_REGISTRO_E111 = 1 WHERE ID_APURACAO_ICMS = :id",
                       {{"id", static_cast<double>(id), db::DataType::Float}});
    abreDetalhe(c.empresa, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        // From 2015 the user asks for block K, complete and per period, on the parameters page.
        if (c.ano >= 2015) {
            d.PageControl1->setActivePage(d.TbsParametros);
            if (!d.chkGeraBlocoK->isChecked())
                clica(d.chkGeraBlocoK);
            d.rdgBlocoKCompleto->choose(0);
            d.rdgTipoDocBlocoK->choose(0);
        }
        // 014 asks an industrial establishment for its classification.
        if (std::string(c.codigo) == "014" &&
            d.cmbClassificacaoEstabelecimento->keyValue().isNull()) {
            d.PageControl1->setActivePage(d.TbsParametros);
            d.cmbClassificacaoEstabelecimento->chooseKey(db::Value("00"));
        }
        calculaEFecha(d, id, c.ano, c.mes);
        gera(d);
    });
    const std::string arquivo = escrito();
    ASSERT_FALSE(arquivo.empty()) << junta(mensagens);
    // One file per row: the variants of a code and company keep theirs.
    guardaArtefato(std::string("efd-") + c.codigo + "-empresa" + std::to_string(c.empresa) +
                       (c.outra ? "-e" + std::to_string(c.outra) : "") +
                       (c.outros ? "-outros-valores" : "") +
                       (c.semCreditoDasSaidas ? "-sem-credito-das-saidas" : "") + ".txt",
                   arquivo);
    EXPECT_EQ(arquivo.substr(0, 10), std::string("|0000|") + c.codigo + "|");
    EXPECT_EQ(efd::validacao::ValidaEfd(arquivo), std::vector<std::string>{});
    // The writer's own check said as much at the end.
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), efd::validacao::MensagemFinal(0)),
              mensagens.end())
        << junta(mensagens);
    // Block K asked for: the month-end stock held by and for participants, the cuts deboned;
    // from 014 the tallow an outside party made, from 016 the reprocessed picanha.
    const std::string ano = std::to_string(c.ano);
    if (c.ano >= 2015) {
        EXPECT_NE(arquivo.find("\r\n|K200|3105" + ano + "|2084|118,600|1|"), std::string::npos);
        EXPECT_NE(arquivo.find("\r\n|K200|3105" + ano + "|2082|21,350|2|"), std::string::npos);
        // 014 and 015 write the quantity produced without its trailing zeros.
        EXPECT_NE(arquivo.find("|2082|310,4"), std::string::npos);
    }
    if (c.ano >= 2020) {
        EXPECT_NE(arquivo.find("\r\n|K250|1505" + ano + "|2085|182,400|\r\n|K255|1505" + ano +
                               "|M2086|240,000||\r\n"),
                  std::string::npos);
    }
    if (c.ano >= 2022) {
        EXPECT_NE(arquivo.find("|K260|"), std::string::npos);
        EXPECT_NE(arquivo.find("|2083|1205" + ano + "|13,200|1205" + ano +
                               "|11,800|\r\n|K265|2082|11,800|0|\r\n"),
                  std::string::npos);
    }
    // From 014 the other credit's process and its first NF-e follow its E111 line.
    if (c.ano >= 2020) {
        EXPECT_NE(arquivo.find("|456,78|\r\n|E112|DAE 800001|800001/" + ano + "|1|"),
                  std::string::npos);
        EXPECT_NE(arquivo.find(" fiscal|\r\n|E113|"), std::string::npos);
        EXPECT_NE(arquivo.find("|55|1||800001|0305" + ano + "|"), std::string::npos);
    }
    // From 005 the CT-e and the NF-e bought with the rate differential of an MS company declare
    // it under the item's code, as the assessment books it, in VL_ICMS or, declared as other
    // amounts, in VL_OUTROS (002 to 004 book no document adjustment). The NF-e's base is the
    // differential's to 013, the item's ICMS base from 014.
    if (std::stoi(c.codigo) >= 5 && std::string(c.uf) == "MS") {
        const std::string valores = c.outros ? "|0,00|52,00|" : "|52,00|0,00|";
        EXPECT_NE(arquivo.find("|D195|801003|"), std::string::npos);
        EXPECT_NE(arquivo.find("\r\n|D197|MS40000001||M2090|0,00|10,00" + valores + "\r\n"),
                  std::string::npos);
        const std::string base = std::stoi(c.codigo) <= 13 ? "370,00" : "0,00";
        EXPECT_NE(arquivo.find("\r\n|C197|MS40000001||M2091|" + base + "|10,00" +
                               (c.outros ? "|0,00|37,00|" : "|37,00|0,00|") + "\r\n"),
                  std::string::npos);
        // From March 2019 an own CT-e's FUNDERSUL, a special debit.
        if (c.ano >= 2019) {
            EXPECT_NE(arquivo.find("\r\n|D197|MS70000002||M2005|0,00|0,00|15,00|0,00|\r\n"),
                      std::string::npos);
        }
        // From 2019 the sale's presumed credit, when the assessment books it.
        if (c.ano >= 2019) {
            EXPECT_EQ(arquivo.find("|C197|MS10006001|") == std::string::npos,
                      c.semCreditoDasSaidas);
        }
        // The NF-e's presumed credit, which the assessment books under the document's code.
        EXPECT_NE(arquivo.find("|C197|MS10000001|CR"), std::string::npos);
        EXPECT_NE(arquivo.find("DITO PRESUMIDO||370,00|3,00|11,10|0,00|\r\n"), std::string::npos);
    }
    // E110 is the assessment closed: what it has to pay.
    EXPECT_EQ(campoE110(arquivo, 13),
              scalar("SELECT TO_CHAR(IMPOSTO_RECOLHER, 'FM999999990D00') FROM "
                     "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                     std::to_string(id))
                  .toString());
}

// Every code, alone and with a second code of its CNPJ, for a company of MS (also declaring the
// rate differential as other amounts, and from 2019 without the assessment's automatic credit of
// the sales), of GO and of SP.
INSTANTIATE_TEST_SUITE_P(
    Codigos, EfdTodosCodigos,
    ::testing::Values(
        Caso{"002", 2009, 5, 1, "MS"}, Caso{"003", 2010, 5, 1, "MS"}, Caso{"004", 2011, 5, 1, "MS"},
        Caso{"005", 2012, 5, 1, "MS"}, Caso{"006", 2012, 10, 1, "MS"},
        Caso{"007", 2013, 5, 1, "MS"}, Caso{"008", 2014, 5, 1, "MS"}, Caso{"009", 2015, 5, 1, "MS"},
        Caso{"010", 2016, 5, 1, "MS"}, Caso{"011", 2017, 5, 1, "MS"}, Caso{"012", 2018, 5, 1, "MS"},
        Caso{"013", 2019, 5, 1, "MS"}, Caso{"014", 2020, 5, 1, "MS"}, Caso{"015", 2021, 5, 1, "MS"},
        Caso{"016", 2022, 5, 1, "MS"}, Caso{"002", 2009, 5, 1, "MS", 2},
        Caso{"003", 2010, 5, 1, "MS", 2}, Caso{"004", 2011, 5, 1, "MS", 2},
        Caso{"005", 2012, 5, 1, "MS", 2}, Caso{"006", 2012, 10, 1, "MS", 2},
        Caso{"007", 2013, 5, 1, "MS", 2}, Caso{"008", 2014, 5, 1, "MS", 2},
        Caso{"009", 2015, 5, 1, "MS", 2}, Caso{"010", 2016, 5, 1, "MS", 2},
        Caso{"011", 2017, 5, 1, "MS", 2}, Caso{"012", 2018, 5, 1, "MS", 2},
        Caso{"013", 2019, 5, 1, "MS", 2}, Caso{"014", 2020, 5, 1, "MS", 2},
        Caso{"015", 2021, 5, 1, "MS", 2}, Caso{"016", 2022, 5, 1, "MS", 2},
        Caso{"017", 2023, 5, 1, "MS"}, Caso{"017", 2023, 5, 3, "GO"}, Caso{"017", 2023, 5, 4, "SP"},
        Caso{"018", 2024, 5, 1, "MS"}, Caso{"018", 2024, 5, 3, "GO"}, Caso{"018", 2024, 5, 4, "SP"},
        Caso{"005", 2012, 5, 1, "MS", 0, true}, Caso{"006", 2012, 10, 1, "MS", 0, true},
        Caso{"007", 2013, 5, 1, "MS", 0, true}, Caso{"008", 2014, 5, 1, "MS", 0, true},
        Caso{"009", 2015, 5, 1, "MS", 0, true}, Caso{"010", 2016, 5, 1, "MS", 0, true},
        Caso{"011", 2017, 5, 1, "MS", 0, true}, Caso{"012", 2018, 5, 1, "MS", 0, true},
        Caso{"013", 2019, 5, 1, "MS", 0, true}, Caso{"014", 2020, 5, 1, "MS", 0, true},
        Caso{"015", 2021, 5, 1, "MS", 0, true}, Caso{"016", 2022, 5, 1, "MS", 0, true},
        Caso{"017", 2023, 5, 1, "MS", 0, true}, Caso{"018", 2024, 5, 1, "MS", 0, true},
        Caso{"017", 2023, 5, 1, "MS", 2}, Caso{"018", 2024, 5, 1, "MS", 2},
        Caso{"013", 2019, 5, 1, "MS", 0, false, true},
        Caso{"014", 2020, 5, 1, "MS", 0, false, true},
        Caso{"015", 2021, 5, 1, "MS", 0, false, true},
        Caso{"016", 2022, 5, 1, "MS", 0, false, true},
        Caso{"017", 2023, 5, 1, "MS", 0, false, true},
        Caso{"018", 2024, 5, 1, "MS", 0, false, true}, Caso{"002", 2009, 5, 3, "GO"},
        Caso{"002", 2009, 5, 4, "SP"}, Caso{"003", 2010, 5, 3, "GO"}, Caso{"003", 2010, 5, 4, "SP"},
        Caso{"004", 2011, 5, 3, "GO"}, Caso{"004", 2011, 5, 4, "SP"}, Caso{"005", 2012, 5, 3, "GO"},
        Caso{"005", 2012, 5, 4, "SP"}, Caso{"006", 2012, 10, 3, "GO"},
        Caso{"006", 2012, 10, 4, "SP"}, Caso{"007", 2013, 5, 3, "GO"},
        Caso{"007", 2013, 5, 4, "SP"}, Caso{"008", 2014, 5, 3, "GO"}, Caso{"008", 2014, 5, 4, "SP"},
        Caso{"009", 2015, 5, 3, "GO"}, Caso{"009", 2015, 5, 4, "SP"}, Caso{"010", 2016, 5, 3, "GO"},
        Caso{"010", 2016, 5, 4, "SP"}, Caso{"011", 2017, 5, 3, "GO"}, Caso{"011", 2017, 5, 4, "SP"},
        Caso{"012", 2018, 5, 3, "GO"}, Caso{"012", 2018, 5, 4, "SP"}, Caso{"013", 2019, 5, 3, "GO"},
        Caso{"013", 2019, 5, 4, "SP"}, Caso{"014", 2020, 5, 3, "GO"}, Caso{"014", 2020, 5, 4, "SP"},
        Caso{"015", 2021, 5, 3, "GO"}, Caso{"015", 2021, 5, 4, "SP"}, Caso{"016", 2022, 5, 3, "GO"},
        Caso{"016", 2022, 5, 4, "SP"}),
    [](const ::testing::TestParamInfo<Caso> &i) {
        return std::string("Codigo") + i.param.codigo + "Empresa" +
               std::to_string(i.param.empresa) +
               (i.param.outra ? "E" + std::to_string(i.param.outra) : "") +
               (i.param.outros ? "OutrosValores" : "") +
               (i.param.semCreditoDasSaidas ? "SemCreditoDasSaidas" : "");
    });

} // namespace
