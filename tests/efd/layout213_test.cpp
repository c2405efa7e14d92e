/*
 * Exports the same note, assessment and stock through codes 009 and 008 and compares the fields in
 * which the two differ, after a first test on the declaration of 008 alone. For each version the
 * data is rebuilt, the stock is moved to the version's year, and the assessment gets its ST
 * adjustment; then escreve drives the real form and returns the lines, from which de and campo
 * pick the values. The order matters: noAno changes rows that must already exist, and estornoSt
 * and escreve need the id of the assessment.
 */
#include "bloco_h_fixture.h"

#include "efd/layout214.h"
#include "efd/versoes_efd.h"

#include "common/rotinas_texto.h"

namespace {

// The same month of company 1 written through code 009 (in 2015) and 008 (in 2014): the stock
// of the inventory fixture moved back to February of that year.
class Layout213 : public BlocoH {
protected:
    // March of the code's year, with block H ticked on 28 February when `inventario`.
    std::vector<std::string> escreve(const efd::VersaoEfd &versao, long id, int ano,
                                     bool inventario) {
        // The same form class serves both codes; the version passed last is what tells them apart.
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(ano, 3, 1),
                                   data(ano, 3, 31), caminho, std::nullopt, versao);
        f.showModeless();
        if (inventario) {
            // The handler is called by hand after the tick, and the date is set after the handler
            // so that nothing done there can replace it.
            f.CheckBox2->setChecked(true);
            f.CheckBox2Click();
            f.cxdDataBase->setValue("28/02/" + std::to_string(ano));
        }
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        // back() on an empty vector is undefined, hence the test before showing the last message.
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        // The lines are converted to UTF-8 so that accented text can be compared with the literals
        // of the tests.
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // Neither UPDATE has a WHERE, so all rows of each table end up on one date: cost on 1
    // February, movement on 10 February, both before the inventory of the 28th.
    void noAno(int ano) {
        executa("UPDATE KORVA_MAT.ESTOQUE SET DATA_MOVIMENTO = TO_DATE('10/02/" +
                std::to_string(ano) + "', 'DD/MM/YYYY')");
        executa("UPDATE KORVA_PCP.CUSTO_PRODUTO SET DATA = TO_DATE('01/02/" + std::to_string(ano) +
                "', 'DD/MM/YYYY')");
    }
    // A reversed ST credit of MS with its own adjustment code.
    void estornoSt(long apuracao) {
        erpdb::HistoryData h;
        h.description = "Estorno de crédito ST";
        h.type = "C";
        h.reversal = true;
        const long historico = builder().addHistory(h);
        insere("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 71},
                                              {"ID_APURACAO_ICMS", apuracao},
                                              {"UF", "MS"},
                                              {"VALOR_SAIDA", 30.0},
                                              {"SALDO_DEVEDOR", 30.0},
                                              {"IMPOSTO_RECOLHER", 0.0}});
        // Id 71 joins the item to the ST assessment above, and `historico` makes it a reversed
        // credit.
        insere("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                   {"ID_APURACAO_ICMS_ST", 71},
                                                   {"ID_HISTORICO_ICMS", historico},
                                                   {"VALOR", 4.5},
                                                   {"CODIGO_AJUSTE", "MS030001"}});
    }
};

} // namespace

TEST(Layout213Declaracao, HasNoBlockKNor0210AndA10FieldH010) {
    efd::Layout l = efd::Layout213();
    EXPECT_EQ(l.codigo, "008");
    for (const efd::Bloco &b : l.blocos)
        EXPECT_NE(b.abertura.codigo, "K001");
    for (const char *ausente : {"0210", "K100", "K200", "K230", "K235", "C101", "E300", "1600"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
    // The count includes the record code: the H010 line expected of 008 below has 10 fields, that
    // of 009 has an eleventh, which repeats the value.
    EXPECT_EQ(efd::EncontraRegistro(l, "H010")->campos, 10);
    EXPECT_EQ(efd::EncontraRegistro(l, "0200")->campos, 12);
    EXPECT_EQ(std::string(efd::EncontraRegistro(l, "0000")->sql).find("GERA_BLOCO_K"),
              std::string::npos);
    ASSERT_NE(efd::EncontraVersaoEfd("008"), nullptr);
    EXPECT_EQ(efd::EncontraVersaoEfd("008")->classe, "TF_ExportacaoEFD213");
}

// What 2.0.13 writes differently from 2.0.14 on the same documents, assessment and stock.
TEST_F(Layout213, WritesWhat2013DeclaresDifferentlyFrom2014) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        const char *vlIcmsNfce, *codAjuste, *dtInv;
        size_t linhasH010;
        const char *h010;
    };
    // The ICMS is 10 x 15 = 150 at 12%, so 18,00, and 008 leaves it blank on the NFC-e. The stock
    // value is quantity times cost: 100,5 x 10,46 = 1051,23 and 120,5 x 10,46 = 1260,43. 009 dates
    // the inventory by the day typed in the form, 008 by the last day of the period. The item's
    // own adjustment code reaches E220 only in 009.
    for (const Caso &c : {Caso{efd::kVersao214, 2015, "18,00", "MS030001", "28022015", 3,
                               "|H010|1001|KG|100,500|10,460000|1051,23|0|||246|1051,23|"},
                          Caso{efd::kVersao213, 2014, "", "MS119999", "31032014", 2,
                               "|H010|1001|KG|120,500|10,460000|1260,43|0|||246|"}}) {
        SCOPED_TRACE(c.versao.codigo);
        // GoogleTest calls SetUp once per test, not per case, so the fixture is reset by hand;
        // otherwise the second case would meet the rows of the first.
        TearDown();
        SetUp();
        noAno(c.ano);
        erpdb::NoteData nfce = nota(participante("MS"), 5, "65", 3, c.ano);
        saida(nfce, {item(10, 15, 12)});
        const long id = apuracao(c.ano, 3);
        estornoSt(id);
        const std::vector<std::string> l = escreve(c.versao, id, c.ano, true);
        ASSERT_EQ(de(l, "C100").size(), 1u);
        // campo counts from 1 with the record code as the first field, so 2 is the first value
        // after the code.
        EXPECT_EQ(campo(de(l, "C100").at(0), 22), c.vlIcmsNfce);
        ASSERT_EQ(de(l, "E220").size(), 1u);
        EXPECT_EQ(campo(de(l, "E220").at(0), 2), c.codAjuste);
        ASSERT_EQ(de(l, "H005").size(), 1u);
        EXPECT_EQ(campo(de(l, "H005").at(0), 2), c.dtInv);
        const std::vector<std::string> h010 = de(l, "H010");
        EXPECT_EQ(h010.size(), c.linhasH010);
        // The size check above doesn't stop the test, and at(0) would throw on an empty list.
        ASSERT_FALSE(h010.empty());
        EXPECT_EQ(h010.at(0), c.h010);
    }
}
