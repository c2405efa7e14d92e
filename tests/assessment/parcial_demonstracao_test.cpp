#include "fixture_apuracao.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_parcial.h"
#include "erpdb/demo.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;
using apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

// Company 3's March on the demo database with its partial of the 1st to the 15th, walked as the
// user does: the partial computed on its form, the month closed and reopened with it, then the
// partial deleted with its title.
class DemonstracaoParcial : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        marco = scalar("SELECT R.ID_APURACAO_ICMS_PRINCIPAL || ' ' || R.ID_APURACAO_ICMS_PARCIAL "
                       "FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R JOIN "
                       "KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = "
                       "R.ID_APURACAO_ICMS_PRINCIPAL WHERE A.CODIGO_EMPRESA = 3")
                    .toString();
        principal = std::stol(marco.substr(0, marco.find(' ')));
        parcial = std::stol(marco.substr(marco.find(' ') + 1));
    }
    std::string fechamentos() {
        return visto("SELECT COUNT(*) || ' ' || COUNT(DATA_FECHAMENTO) FROM "
                     "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS IN (" +
                     std::to_string(principal) + ", " + std::to_string(parcial) + ")");
    }
    std::string marco;
    long principal = 0, parcial = 0;
};

TEST_F(DemonstracaoParcial, ThePartialIsComputedClosedAndReopenedWithItsMonthThenDeleted) {
    abreDetalhe(3, principal, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        // The partial's form: the user types its ICMS payment data and computes it.
        ASSERT_TRUE(d.Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", db::Value(parcial)));
        bool mostrado = false;
        respostaDialogo = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f = d.ApuracaoParcial();
                db::Query &p = d.Q_ApuracaoParcial;
                p.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setAsInteger(1);
                p.fieldByName("CODIGO_RECEITA_EFD").setAsString("108-0");
                p.fieldByName("DATA_VENCIMENTO_RECOLHER")
                    .setValue(db::Value(db::dates::encode(2024, 4, 10)));
                clica(f.btnApurar);
                EXPECT_EQ(
                    ui::require<ui::DBText>(f, "txtIMPOSTO_RECOLHER_ICMSIcms").text().toStdString(),
                    "55.176,00");
                return ui::ModalResult::Cancel;
            }
            return respondeFechamento(r);
        };
        clica(d.B_ModificaApuracaoParcial);
        ASSERT_TRUE(mostrado);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(visto("SELECT TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER || ' ' || "
                        "USUARIO_APURACAO FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                        std::to_string(parcial)),
                  "55176 55176 KORVA");
        // The partial's steps stamp the month, so "&Apurar" of the month does not run with them:
        // the month holds only the copy of the partial's FUNDEINFRA.
        const std::string fundeinfra =
            "SELECT SUM(VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I' AND "
            "ID_APURACAO_ICMS = " +
            std::to_string(principal);
        EXPECT_EQ(visto(fundeinfra), "7586,7");

        respostaDialogo = respondeFechamento;
        calculaEFecha(d, principal);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(fechamentos(), "2 2");
        // The month's own for the sale of the 16th joined it.
        EXPECT_EQ(visto(fundeinfra), "9954,45");
        EXPECT_EQ(visto("SELECT TOTAL_DEBITO FROM KORVA_FIS.APURACAO_ICMS WHERE "
                        "ID_APURACAO_ICMS = " +
                        std::to_string(principal)),
                  "72396");

        clica(d.btnReabrir);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(fechamentos(), "2 0");

        ASSERT_TRUE(d.Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", db::Value(parcial)));
        clica(d.B_ExcluiApuracaoParcial);
        EXPECT_EQ(d.Q_ApuracaoParcial.recordCount(), 0);
    });
    EXPECT_EQ(fechamentos(), "1 0");
    // Its title and the title's cost rows, the demo's only ones of an assessment.
    EXPECT_EQ(visto("SELECT (SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE ID_APURACAO_ICMS "
                    "IS NOT NULL) || ' ' || (SELECT COUNT(*) FROM KORVA_FIN.CUSTO_TITULO_PAGAR) "
                    "FROM DUAL"),
              "0 0");
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS"), "0");
}
