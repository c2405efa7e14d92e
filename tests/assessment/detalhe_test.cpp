#include "fixture.h"

#include "ui/application.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

std::string texto(TF_ApuracaoIcmsIPIDetalhe &d, const std::string &nome) {
    return ui::require<ui::DBText>(d, nome).text().toStdString();
}

} // namespace

// March 2024 of company 1: one outgoing note with ICMS 1.234,56 and one incoming with 400,00,
// a deduction of 1.000,00, and February's credit of 150,00 carried over.
class DetalheApuracao : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        erpdb::EntityData cliente;
        cliente.name = "Cliente";
        cliente.uf = "MS";
        const long entidade = b.addEntity(cliente);
        erpdb::NoteData saida;
        saida.entity = entidade;
        saida.issued = data(2024, 3, 10);
        erpdb::ItemData vendido;
        vendido.unitPrice = 10288;
        vendido.icmsRate = 12;
        b.addOutgoing(saida, {vendido}); // 10.288,00 × 12% = 1.234,56
        erpdb::NoteData entrada = saida;
        entrada.number = 2;
        erpdb::ItemData comprado;
        comprado.cfop = 1101;
        comprado.unitPrice = 5000;
        comprado.icmsRate = 8;
        b.addIncoming(entrada, {comprado}); // 400,00
        b.addAssessment(1, 2024, 2, {{"SALDO_CREDOR_TRANSPORTAR", 150}});
        marco = b.addAssessment(1, 2024, 3);
        erpdb::HistoryData deducao;
        deducao.description = "Dedução";
        deducao.type = "E";
        b.addAdjustment(marco, b.addHistory(deducao), 1000, {{"ORIGEM", "M"}});
    }
    // Opens the detail form on March and runs `olha` while it is shown.
    void abreDetalhe(const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                olha(l.Detalhe());
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
    }
    long marco = 0;
};

TEST_F(DetalheApuracao, TheClosingPageShowsTheBookOfThePeriodWithItsMask) {
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) {
        // Debit 1.234,56; credit 400,00 + 150,00 brought forward; balance 684,56; the
        // deduction of 1.000,00 leaves nothing to pay and 315,44 to carry.
        EXPECT_EQ(texto(d, "txtVALOR_IMPOSTO_ICMS_DEBITOIcms"), "1.234,56");
        EXPECT_EQ(texto(d, "txtVALOR_IMPOSTO_ICMS_CREDITOIcms"), "400,00");
        EXPECT_EQ(texto(d, "txtSALDO_CREDOR_ICMSIcms"), "150,00");
        EXPECT_EQ(texto(d, "txtTOTAL_CREDITO_IMPOSTO_ICMSIcms"), "550,00");
        EXPECT_EQ(texto(d, "txtSALDO_DEVEDOR_ICMSIcms"), "684,56");
        EXPECT_EQ(texto(d, "txtDEDUCAO_ICMSIcms"), "1.000,00");
        EXPECT_EQ(texto(d, "txtIMPOSTO_RECOLHER_ICMSIcms"), "0,00");
        EXPECT_EQ(texto(d, "txtSALDOCR_TRANS_SEGUINTE_ICMSIcms"), "315,44");
        EXPECT_EQ(texto(d, "txtIMPOSTO_RECOLHER_IPIIpi"), "0,00");
        EXPECT_EQ(d.cxGrid1->rowCount(), 1);
        EXPECT_EQ(d.cxGrid1->footerText(d.cxGrid1->columnByField("VALOR_ICMS")->index()),
                  "1.234,56");
    });
}

TEST_F(DetalheApuracao, APeriodWithoutStRowsHidesTheIcmsStTab) {
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet4);
        d.TabSheet4Show();
        EXPECT_FALSE(d.cxPageControl1->isTabVisible(d.tabIcmsSt->pageIndex()));
        EXPECT_EQ(d.dcgICMSST->columnCount(), 0);
    });
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 1},
                                            {"ID_APURACAO_ICMS", marco},
                                            {"UF", "SP"},
                                            {"VALOR_SAIDA", 500},
                                            {"VALOR_ENTRADA", 200},
                                            {"VALOR_DEVOLUCAO_ICMS_ST", 50}});
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.TabSheet4Show();
        EXPECT_TRUE(d.cxPageControl1->isTabVisible(d.tabIcmsSt->pageIndex()));
        EXPECT_EQ(d.cxPageControl1->activePage(), d.tabIcmsSt);
        ASSERT_EQ(d.dcgICMSST->columnCount(), 1);
        // Subtotal 250,00 (credit 200,00 and returns 50,00), tax to pay 250,00.
        EXPECT_EQ(d.dcgICMSST->texto(0, 8), "250,00");
        EXPECT_EQ(d.dcgICMSST->texto(0, 13), "250,00");
    });
}
