#include "efd/engine/escritor_fixture.h"
#include "efd/validador_efd.h"

#include "common/rotinas_texto.h"

#include "efd/versoes.h"
#include "erpdb/demo.h"
#include "ui/dbgrid.h"

#include <QAbstractButton>

#include <map>

namespace {

// The demonstration database written as a user writes it: December 2023 through the V. 3.1.2
// writer, March 2024 through V. 3.1.6.
class DemoEfd : public EscritorFixture {
protected:
    void SetUp() override {
        EscritorFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
    }
    long apuracaoDe(int ano, int mes) {
        return escalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                       "CODIGO_EMPRESA = 1 AND ANO = " +
                       std::to_string(ano) + " AND MES = " + std::to_string(mes))
            .toInteger();
    }
    // The month's file as written by the writer form, and the validator's rules it breaks,
    // `restantes`, literally.
    std::vector<std::string> geraDemo(int ano, int mes, const efd::VersaoEfd &versao,
                                      const std::vector<std::string> &restantes = {}) {
        const db::DateTime inicio = data(ano, mes, 1);
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(apuracaoDe(ano, mes)), 1, inicio,
                                   db::dates::lastDay(inicio), caminho, std::nullopt, versao);
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        EXPECT_TRUE(f.ArquivoGerado());
        EXPECT_EQ(efd::teste::ValidaEfd(bytes()), restantes);
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    static std::vector<std::string> de(const std::vector<std::string> &l, const std::string &r) {
        std::vector<std::string> out;
        for (const std::string &x : l)
            if (x.rfind("|" + r + "|", 0) == 0)
                out.push_back(x);
        return out;
    }
};

// Fields of the records of blocks E and 1 in the published layout.
const std::map<std::string, size_t> kCampos = {
    {"E001", 2},  {"E100", 3},  {"E110", 15}, {"E111", 4}, {"E112", 6},  {"E113", 10}, {"E115", 4},
    {"E116", 10}, {"E200", 4},  {"E210", 15}, {"E220", 4}, {"E250", 10}, {"E300", 4},  {"E310", 22},
    {"E311", 4},  {"E316", 10}, {"E500", 4},  {"E510", 6}, {"E520", 8},  {"E530", 7},  {"E990", 2},
    {"1001", 2},  {"1010", 14}, {"1100", 12}, {"1105", 7}, {"1110", 10}, {"1400", 4},  {"1601", 6},
    {"1700", 8},  {"1710", 3},  {"1990", 2}};

void confereCampos(const std::vector<std::string> &linhas) {
    for (const std::string &l : linhas) {
        const std::string codigo = l.substr(1, 4);
        const auto it = kCampos.find(codigo);
        if (it == kCampos.end())
            continue;
        EXPECT_EQ(static_cast<size_t>(std::count(l.begin(), l.end(), '|')), it->second + 1) << l;
    }
}

TEST_F(DemoEfd, December2023IsALayout017FileWithItsAdjustmentAndIndirectExport) {
    const std::vector<std::string> l = geraDemo(2023, 12, efd::kVersao312);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].substr(0, 10), "|0000|017|");
    confereCampos(l);
    EXPECT_EQ(de(l, "E110"),
              std::vector<std::string>{"|E110|4800,00|0,00|0,00|0,00|0,00|0,00|1250,00|0,00|0,00|"
                                       "3550,00|0,00|3550,00|0,00|0,00|"});
    EXPECT_EQ(de(l, "E111"),
              std::vector<std::string>{
                  "|E111|MS020099|Outros créditos - transferência de saldo|1250,00|"});
    EXPECT_EQ(de(l, "E112"),
              std::vector<std::string>{"|E112|DAEMS 2023120045|SEFAZ-MS 11/2023|1|Regime "
                                       "especial de exportação indireta||"});
    ASSERT_EQ(de(l, "E113").size(), 1u);
    EXPECT_EQ(de(l, "E116"),
              std::vector<std::string>{"|E116|000|3550,00|10012024|110|||||122023|"});
    EXPECT_EQ(de(l, "1010").at(0), "|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|");
    ASSERT_EQ(de(l, "1100").size(), 1u);
    EXPECT_EQ(de(l, "1100")[0].rfind("|1100|0|231215501|12122023|1|231210001001|15122023|", 0), 0u)
        << de(l, "1100")[0];
    ASSERT_EQ(de(l, "1110").size(), 1u);
}

TEST_F(DemoEfd, March2024WritesItsExportMunicipalValuesCardsAndContingency) {
    // Written straight from the writer form, never computed nor closed: the assessment's
    // columns are zero and the documents' adjustments unbooked, which the validator sees (the
    // detail form refuses such a month; computed and closed, the file is clean).
    const std::vector<std::string> l = geraDemo(
        2024, 3, efd::kVersao316,
        {"linha 222 E316: campo 4 DT_VCTO obrigatório não informado (2 linhas)",
         "linha 201 E110: VL_AJ_DEBITOS 0,00 difere de Σ C197/D197 1.152,00",
         "linha 201 E110: VL_ESTORNOS_CRED 0,00 difere de Σ E111 327,90",
         "linha 201 E110: VL_AJ_CREDITOS 0,00 difere de Σ C197/D197 222,00",
         "linha 201 E110: VL_ESTORNOS_DEB 0,00 difere de Σ E111 410,00",
         "linha 201 E110: VL_TOT_DED 0,00 difere de Σ E111/C197/D197 250,00",
         "linha 201 E110: DEB_ESP 0,00 difere de Σ E111/C197/D197 1.651,95",
         "linha 201 E110: VL_SLD_CREDOR_TRANSPORTAR 0,00 difere do saldo credor a transportar "
         "1.204,60",
         "linha 201 E110: VL_TOT_DEBITOS 0,00 difere de Σ VL_ICMS dos documentos de saída "
         "106.421,01",
         "linha 201 E110: VL_TOT_CREDITOS 0,00 difere de Σ VL_ICMS dos documentos de entrada "
         "47.892,60",
         "linha 213 E210: VL_SLD_DEV_ANT_ST 0,00 difere da expressão do saldo 21.912,00",
         "linha 213 E210: VL_ICMS_RECOL_ST 0,00 difere do saldo menos as deduções 21.912,00",
         "linha 225 E520: VL_SD_IPI 0,00 difere da expressão do saldo 200,00"});
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].substr(0, 10), "|0000|018|");
    confereCampos(l);
    EXPECT_EQ(de(l, "1010").at(0), "|1010|S|N|N|N|S|N|S|S|N|N|N|N|N|");
    EXPECT_EQ(de(l, "1100").size(), 1u);
    EXPECT_EQ(de(l, "1110").size(), 0u);
    EXPECT_FALSE(de(l, "1400").empty());
    EXPECT_EQ(de(l, "1601").size(), 1u);
    EXPECT_EQ(de(l, "1700").size(), 1u);
    EXPECT_EQ(de(l, "1710").size(), 2u);
}

TEST_F(DemoEfd, Company3WritesItsSavedMarchInventoryAndItsEditedItem) {
    const long id = escalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                            "CODIGO_EMPRESA = 3 AND ANO = 2024 AND MES = 3")
                        .toInteger();
    efd::TF_ExportacaoEFD316 f(nullptr, 3, static_cast<int>(id), 1, data(2024, 3, 1),
                               data(2024, 3, 31), caminho, std::nullopt);
    f.showModeless();
    f.CheckBox2->click();
    // No block K start: the saved items of 31/03 are open for editing.
    ASSERT_TRUE(f.chkRegistroH010->isChecked());
    ASSERT_EQ(f.Q_InventarioEFD.recordCount(), 3);
    f.cxRadioGroup3->findChild<QAbstractButton *>("cxRadioGroup3_1")->click();
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    ui::guarded([&] { f.SpeedButton1->click(); });
    responde = nullptr;
    // The ribs counted again: 1480 kg typed into their row.
    ASSERT_TRUE(f.Q_InventarioEFD.locate("COD_ITEM", db::Value("1005")));
    auto *m = f.cxGrid1->tableView()->model();
    ASSERT_TRUE(m->setData(
        m->index(f.Q_InventarioEFD.recNo() - 1, f.cxGrid1->columnByField("QTD")->index()), "1480",
        Qt::EditRole));
    f.Q_InventarioEFD.post();

    ui::guarded([&] { f.B_Imprime->click(); });
    ASSERT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
    std::vector<std::string> h;
    for (const std::string &l : linhas())
        if (l.rfind("|H", 0) == 0)
            h.push_back(l);
    EXPECT_EQ(h, (std::vector<std::string>{
                     "|H001|0|", "|H005|31032024|61291,52|01|",
                     "|H010|1003|KG|975,500|31,850000|31069,68|0|||246|31069,68|",
                     "|H010|1005|KG|1480,000|19,730000|29200,40|0|||246|29200,40|",
                     "|H010|M1008|UN|1200,000|0,851200|1021,44|0|||246|1021,44|", "|H990|6|"}));
}

// The export note of 20 February 2014, shipped on 5 March: 2.0.14 declares it in March's 1100,
// 2.0.13 only declares notes issued in the period. (The demo stores an adjustment code of the
// company's own ICMS on the reversed ST credit, which 2.0.13 replaces by its ST code.)
TEST_F(DemoEfd, March2014sExportOfAFebruaryNoteIs1100In009Only) {
    const std::vector<std::string> l009 = geraDemo(
        2014, 3, efd::kVersao214,
        {"linha 1 0000: COD_VER 009 não é o leiaute de DT_FIN 31032014 (vale de 1/2015 a 12/2015)",
         "linha 19 E210: VL_OUT_DEB_ST 4,50 difere de Σ E220 0,00"});
    EXPECT_EQ(de(l009, "1100"),
              std::vector<std::string>{"|1100|0|2014|05032014|0|140201000100|05032014|MSCU2014|"
                                       "05032014|10032014|10|244|"});
    const std::vector<std::string> l1105 = de(l009, "1105");
    ASSERT_EQ(l1105.size(), 1u);
    EXPECT_EQ(l1105.at(0).substr(0, 17), "|1105|55|1|14021|");
    EXPECT_EQ(l1105.at(0).substr(l1105.at(0).size() - 15), "|20022014|1005|");
    const std::vector<std::string> l008 = geraDemo(2014, 3, efd::kVersao213);
    EXPECT_TRUE(de(l008, "1100").empty());
    EXPECT_TRUE(de(l008, "1105").empty());
    EXPECT_TRUE(de(l008, "0200").empty());
}

} // namespace
