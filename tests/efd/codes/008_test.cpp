/*
 * Writes March through two neighbouring layout codes, 009 for 2015 and 008 for 2014, and checks
 * where the files agree and where they part. A helper moves the fixture's stock and costs into the
 * code's year, an assessment is created for that March, and the export form, given the version as
 * its last argument, writes the file that the assertions read back. The form's own behaviour is
 * tested too: when the generate button is held, when the inventory grid is locked and which price
 * reaches H010. Loops over both codes rebuild the database for each case, so the year must be
 * moved again after every reset.
 */
#include "efd/v018/bloco_h_fixture.h"

#include "efd/codes/008.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

#include "common/rotinas_texto.h"

namespace {

// The same month of company 1 written through code 009 (in 2015) and 008 (in 2014): the stock
// of the inventory fixture moved back to February of that year.
class Layout213 : public BlocoH {
protected:
    // March of the code's year, with block H ticked on 28 February when `inventario`.
    std::vector<std::string> escreve(const efd::VersaoEfd &versao, long id, int ano,
                                     bool inventario) {
        // One form class serves both codes; the version passed last selects the layout, so a test
        // changes code without changing form.
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(ano, 3, 1),
                                   data(ano, 3, 31), caminho, std::nullopt, versao);
        f.showModeless();
        if (inventario) {
            f.CheckBox2->setChecked(true);
            // In Qt, setChecked does not emit clicked, so the handler is called by hand. The base
            // date is filled in after it has run.
            f.CheckBox2Click();
            f.cxdDataBase->setValue("28/02/" + std::to_string(ano));
        }
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
        // recorded here with the last message shown, and whatever lines exist are still returned.
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        // The lines come back as UTF-8, the encoding the expected literals are compared in, while
        // the file itself is in Windows-1252.
        return out;
    }
    // Neither UPDATE has a WHERE clause, so every row of both tables moves. Call this before
    // inserting a row that needs its own date. Costs land on 1 February and stock on the 10th, so
    // a cost is already there when the stock moves.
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
        // Id 71 ties the item below to this ST header, and the header to the assessment passed in.
        // The item carries its own CODIGO_AJUSTE, which lets the test tell a layout that writes
        // the stored code from one that does not.
        insere("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 71},
                                              {"ID_APURACAO_ICMS", apuracao},
                                              {"UF", "MS"},
                                              {"VALOR_SAIDA", 30.0},
                                              {"SALDO_DEVEDOR", 30.0},
                                              {"IMPOSTO_RECOLHER", 0.0}});
        insere("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                   {"ID_APURACAO_ICMS_ST", 71},
                                                   {"ID_HISTORICO_ICMS", historico},
                                                   {"VALOR", 4.5},
                                                   {"CODIGO_AJUSTE", "MS030001"}});
    }
};

TEST(Layout213Declaracao, HasNoBlockKNor0210AndA10FieldH010) {
    efd::Layout l = efd::Layout213();
    EXPECT_EQ(l.codigo, "008");
    for (const efd::Bloco &b : l.blocos)
        EXPECT_NE(b.abertura.codigo, "K001");
    // A null result means the layout does not declare the record at all, which is stricter than
    // finding it absent from one generated file.
    for (const char *ausente : {"0210", "K100", "K200", "K230", "K235", "C101", "E300", "1600"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
    EXPECT_EQ(efd::EncontraRegistro(l, "H010")->campos, 10);
    EXPECT_EQ(efd::EncontraRegistro(l, "0200")->campos, 12);
    // The query that feeds 0000 must not mention the block K switch in this layout.
    EXPECT_EQ(std::string(efd::EncontraRegistro(l, "0000")->sql).find("GERA_BLOCO_K"),
              std::string::npos);
    ASSERT_NE(efd::EncontraVersaoEfd("008"), nullptr);
    EXPECT_EQ(efd::EncontraVersaoEfd("008")->classe, "TF_ExportacaoEFD213");
}

// What 2.0.13 writes differently from 2.0.14 on the same documents, assessment and stock, and
// what both write alike: the NFC-e's ICMS in C100, 0190 without the unit of an item that has
// no balance on the base date, 0015's registration without dots (as stored it would overflow
// the field).
TEST_F(Layout213, WritesWhat2013DeclaresDifferentlyFrom2014) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        const char *vlIcmsNfce, *codAjuste, *dtInv, *ieSt;
        size_t linhasH010;
        const char *h010;
    };
    // Both H010 totals are quantity times unit cost: 100,5 x 10,46 = 1051,23 and 120,5 x 10,46 =
    // 1260,43. Code 009 repeats the total in an eleventh field; code 008 stops at the tenth. The
    // stored adjustment code MS030001 is expected only from 009, while 008 gives MS119999. The
    // form receives 28 February in both cases, yet 008 is expected to date H005 on 31 March.
    for (const Caso &c :
         {Caso{efd::kVersao214, 2015, "18,00", "MS030001", "28022015", "90123456-78", 3,
               "|H010|1001|KG|100,500|10,460000|1051,23|0|||246|1051,23|"},
          Caso{efd::kVersao213, 2014, "18,00", "MS119999", "31032014", "90123456-78", 2,
               "|H010|1001|KG|120,500|10,460000|1260,43|0|||246|"}}) {
        SCOPED_TRACE(c.versao.codigo);
        // Each case needs an empty start, because the inserts below reuse fixed ids. Tearing down
        // before setting up also keeps the pair balanced with the calls GoogleTest makes around
        // the test.
        TearDown();
        SetUp();
        noAno(c.ano);
        // Boxes taken into stock after the base date: no balance on it, no H010, no 0190.
        insere("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3002},
                                      {"NOME", "Caixa termica"},
                                      {"UNIDADE_MEDIDA", "CX"},
                                      {"TIPO_MATERIAL", "M"},
                                      {"CODIGO_FAMILIA", 1},
                                      {"SITUACAO", "A"}});
        // Inserted after noAno on purpose: its unfiltered UPDATE would otherwise pull this
        // movement of 15 March back to 10 February and give the boxes a balance.
        insere("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", 1},
                                     {"CODIGO_MATERIAL", 3002},
                                     {"DATA_MOVIMENTO", data(c.ano, 3, 15)},
                                     {"QUANTIDADE", 30}});
        erpdb::NoteData nfce = nota(participante("MS"), 5, "65", 3, c.ano);
        // 10 units at 15,00 make 150,00, and 12% of that is the 18,00 expected in field 22 of C100
        // for both codes.
        saida(nfce, {item(10, 15, 12)});
        // A sale with ST to PR, where the company has a substitute registration.
        insere("KORVA_FIS.SUBSTITUTO_TRIBUTARIO",
               {{"CODIGO_EMPRESA", 1}, {"UF", "PR"}, {"INSCRICAO_ESTADUAL", "90.123.456-78"}});
        erpdb::ItemData st = item(2, 15, 12, "010", 6401);
        // UF_ST matches the state of the registration inserted above, the one expected in 0015.
        st.extra = {{"ALIQUOTA_ICMS_ST", 12.0}, {"UF_ST", "PR"}};
        saida(nota(participante("PR"), 9, "55", 3, c.ano), {st});
        const long id = apuracao(c.ano, 3);
        estornoSt(id);
        const std::vector<std::string> l = escreve(c.versao, id, c.ano, true);
        const std::vector<std::string> c100 = de(l, "C100");
        // Fields are counted from 1 with the record name as the first, so field 5 is the document
        // model; 65 picks the NFC-e out from the model 55 sale.
        const auto nfce65 = std::find_if(c100.begin(), c100.end(),
                                         [](const std::string &x) { return campo(x, 5) == "65"; });
        ASSERT_NE(nfce65, c100.end());
        EXPECT_EQ(campo(*nfce65, 22), c.vlIcmsNfce);
        EXPECT_EQ(de(l, "0015"), std::vector<std::string>{std::string("|0015|PR|") + c.ieSt + "|"});
        // The count is asserted first because the next line reads element 0.
        ASSERT_EQ(de(l, "E220").size(), 1u);
        EXPECT_EQ(campo(de(l, "E220").at(0), 2), c.codAjuste);
        ASSERT_EQ(de(l, "H005").size(), 1u);
        EXPECT_EQ(campo(de(l, "H005").at(0), 2), c.dtInv);
        const std::vector<std::string> h010 = de(l, "H010");
        EXPECT_EQ(h010.size(), c.linhasH010);
        ASSERT_FALSE(h010.empty());
        EXPECT_EQ(h010.at(0), c.h010);
        EXPECT_TRUE(linha("0190|CX").empty());
    }
}

// 2.0.13's CheckBox1: ticked, "&Gerar Arquivo" waits for a load; unticked, it is back. Block H
// ticked leaves it unticked and the button enabled; no block K lock.
TEST_F(Layout213, TheEditingBoxOf2013HoldsTheFileUntilALoad) {
    noAno(2014);
    // Block K is switched on in the assessment so that the checks below show this version ignoring
    // it for the inventory box.
    const long id = apuracao(2014, 3, {{"GERA_BLOCO_K", 1}});
    efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2014, 3, 1),
                               data(2014, 3, 31), caminho, std::nullopt, efd::kVersao213);
    f.showModeless();
    EXPECT_EQ(f.chkRegistroH010->objectName().toStdString(), "CheckBox1");
    EXPECT_EQ(f.width(), 835);
    f.CheckBox2->click();
    EXPECT_FALSE(f.chkRegistroH010->isChecked());
    EXPECT_TRUE(f.chkRegistroH010->isEnabled());
    EXPECT_TRUE(f.B_Imprime->isEnabled());
    f.chkRegistroH010->click();
    EXPECT_FALSE(f.B_Imprime->isEnabled());
    EXPECT_FALSE(f.cxGrid1->readOnly());
    // The load asks questions through dialogs; this answers Yes to a Yes/No question and Ok to the
    // rest. It is reset right after the load so that no later dialog is answered by it.
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    ui::guarded([&] { f.SpeedButton1->click(); });
    responde = nullptr;
    EXPECT_TRUE(f.B_Imprime->isEnabled());
    // The box is still ticked after the load, so the first click unticks it and the second ticks
    // it again. That holds the button once more: one load does not release later edits. The third
    // click unticks it and frees the button.
    f.chkRegistroH010->click();
    f.chkRegistroH010->click();
    EXPECT_FALSE(f.B_Imprime->isEnabled());
    f.chkRegistroH010->click();
    EXPECT_TRUE(f.B_Imprime->isEnabled());
}

// 2.0.14 shows the saved inventory of an assessment with block K read-only, as 2.0.18 does; a
// typed price table prices H010 in both codes.
TEST_F(Layout213, BlockKLocksTheInventoryOf2014AndAPriceTablePricesBothCodes) {
    noAno(2015);
    const long id = apuracao(2015, 3, {{"GERA_BLOCO_K", 1}});
    efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2015, 3, 1),
                               data(2015, 3, 31), caminho, std::nullopt, efd::kVersao214);
    f.showModeless();
    // With the same switch on, this version disables the editing box and makes the grid read-only,
    // but the load button stays usable.
    f.CheckBox2->click();
    EXPECT_FALSE(f.chkRegistroH010->isEnabled());
    EXPECT_TRUE(f.cxGrid1->readOnly());
    EXPECT_TRUE(f.SpeedButton1->isEnabled());

    // The pairs hold pointers to the version constants, hence the dereference when the form is
    // built.
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao214, 2015}, std::pair{&efd::kVersao213, 2014}}) {
        SCOPED_TRACE(versao->codigo);
        TearDown();
        SetUp();
        noAno(ano);
        // The prices start on 1 January of the case's year, so they are already in force in the
        // March being written.
        executa("UPDATE KORVA_VEN.PRECO_ITEM SET DATA_VIGENCIA = TO_DATE('01/01/" +
                std::to_string(ano) + "', 'DD/MM/YYYY')");
        const long a = apuracao(ano, 3);
        efd::TF_ExportacaoEFD316 g(nullptr, 1, static_cast<int>(a), 1, data(ano, 3, 1),
                                   data(ano, 3, 31), caminho, std::nullopt, *versao);
        g.showModeless();
        g.CheckBox2->click();
        g.cxRadioGroup2ValorUnitario->setItemIndex(2);
        g.Ed_TabelaPreco->setValue("40");
        ui::guarded([&] { g.B_Imprime->click(); });
        ASSERT_TRUE(g.ArquivoGerado());
        // The unit value must come from table 40; the same product is valued at its cost of
        // 10,460000 in the earlier test.
        EXPECT_EQ(campo(linha("H010|1001"), 5), "12,500000");
    }
}

} // namespace
