#include "fixture_apuracao.h"

#include "assessment/resumo_sql.h"
#include "erpdb/demo.h"

#include "platform/db/numtext.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

std::string texto(TF_ApuracaoIcmsIPIDetalhe &d, const std::string &nome) {
    return ui::require<ui::DBText>(d, nome).text().toStdString();
}

db::Bind num(const char *nome, double v) {
    return {nome, v, db::DataType::Float};
}
db::Bind dia(const char *nome, db::DateTime v) {
    return {nome, v, db::DataType::Date};
}

// Lines of a per-state column (the rows of the closing book).
constexpr int kImpostoRecolher = 13, kCodigoReceita = 15, kSaldoCredorTransportar = 17;

} // namespace

// The demo database after the computation's procedures ran on March 2024: what the user
// sees when opening the assessment of each CNPJ.
class DemonstracaoCalculada : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        for (int empresa : {1, 3}) {
            const long id = scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS A WHERE "
                                   "CODIGO_EMPRESA = " +
                                   std::to_string(empresa) +
                                   " AND ANO = 2024 AND MES = 3 AND NOT EXISTS (SELECT 1 FROM "
                                   "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE "
                                   "R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)")
                                .toInteger();
            marco[empresa] = id;
            const db::DateTime inicio = data(2024, 3, 1), fim = data(2024, 3, 31);
            if (empresa == 3) {
                // Company 3's partial of the first fortnight first, as its form runs it: its
                // FUNDEINFRA, then the ICMS step that copies the partial's entries into the month.
                parcial = scalar("SELECT ID_APURACAO_ICMS_PARCIAL FROM "
                                 "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS WHERE "
                                 "ID_APURACAO_ICMS_PRINCIPAL = " +
                                 std::to_string(id))
                              .toInteger();
                const std::vector<db::Bind> binds{num("e", 3), dia("i", inicio),
                                                  dia("f", data(2024, 3, 15)), num("id", id),
                                                  num("p", parcial)};
                conn().execute("begin korva_fis.pkg_apuracao_icms.apurar_fundeinfra("
                               "codigo_empresa => :e, p_data_inicio => :i, p_data_fim => :f, "
                               "p_id_apuracao_icms => :id, p_id_apuracao_parcial => :p, "
                               "p_data_vencimento => null); end;",
                               binds);
                conn().execute("begin korva_fis.pkg_apuracao_icms.gerar_apuracao_icms("
                               "p_codigo_empresa => :e, p_data_inicio => :i, p_data_final => :f, "
                               "p_id_apuracao_icms => :id, p_id_apuracao_parcial => :p, "
                               "p_consolidar_empresa_cnpj => 1); end;",
                               binds);
            }
            for (const char *p : {"apurar_feef", "apurar_fundersul"})
                conn().execute(std::string("begin korva_fis.pkg_apuracao_icms.") + p +
                                   "(codigo_empresa => :codigo_empresa, p_data_inicio => :i, "
                                   "p_data_fim => :f, p_id_apuracao_icms => :id, "
                                   "p_id_apuracao_parcial => 0, p_consolidar_empresa_cnpj => 1); "
                                   "end;",
                               {num("codigo_empresa", empresa), dia("i", inicio), dia("f", fim),
                                num("id", id)});
            conn().execute(
                "begin korva_fis.pkg_apuracao_icms.apurar_fundeinfra(codigo_empresa => "
                ":codigo_empresa, p_data_inicio => :i, p_data_fim => :f, "
                "p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0, "
                "p_data_vencimento => null); end;",
                {num("codigo_empresa", empresa), dia("i", inicio), dia("f", fim), num("id", id)});
            for (const char *p :
                 {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"})
                conn().execute(std::string("begin korva_fis.") + p +
                                   "(p_id_apuracao_icms => :id); end;",
                               {num("id", id)});
        }
    }
    // Opens the company's March on its closing page and runs `olha` while it is shown.
    void abreFechamento(int empresa, const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(empresa));
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco[empresa])));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.PageControl1->setActivePage(d.TabSheet4);
                d.TabSheet4Show();
                olha(d);
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
    }
    bool visivel(TF_ApuracaoIcmsIPIDetalhe &d, ui::TabSheet *aba) {
        return d.cxPageControl1->isTabVisible(aba->pageIndex());
    }
    std::map<int, long> marco;
    long parcial = 0;
};

TEST_F(DemonstracaoCalculada, TheMsCnpjShowsItsBookAndEveryStateTab) {
    abreFechamento(1, [this](TF_ApuracaoIcmsIPIDetalhe &d) {
        // Both codes of the CNPJ: debits of the outgoing notes; credits of the electricity,
        // the freight, the packaging and the sales return; February's credit carried.
        EXPECT_EQ(texto(d, "txtVALOR_IMPOSTO_ICMS_DEBITOIcms"), "106.421,01");
        EXPECT_EQ(texto(d, "txtVALOR_IMPOSTO_ICMS_CREDITOIcms"), "47.892,60");
        EXPECT_EQ(texto(d, "txtSALDO_CREDOR_ICMSIcms"), "18.432,17");
        // March's entries: 2.480,00 other credits, 615,40 debit, 327,90 credit reversed (the
        // ICMS step, which books the documents' adjustments, does not run here).
        EXPECT_EQ(texto(d, "txtIMPOSTO_RECOLHER_ICMSIcms"), "38.559,54");
        // FUNDERSUL: 1,5% of the cattle bought in the state (2.125.230,00) and the first
        // sale's (1.651,95), paid apart.
        EXPECT_EQ(texto(d, "txtDEBITOS_EXTRA_APURACAOIcms"), "33.530,40");

        struct Aba {
            const char *nome;
            ui::TabSheet *aba;
            apuracao::TControlGrid *grade;
            const char *imposto, *receita;
        };
        for (const Aba &a : {
                 // The ST retained on the sale to São Paulo.
                 Aba{"ICMS ST", d.tabIcmsSt, d.dcgICMSST, "21.912,00", ""},
                 // The consumer in São Paulo: 6% and 2% of 1.598,00, with the company's codes.
                 Aba{"DIFAL", d.tabDifal, d.DBCtrlGrid1, "95,88", "100102"},
                 Aba{"FCP", d.tabFcp, d.grdFCP, "31,96", "100129"},
             }) {
            SCOPED_TRACE(a.nome);
            EXPECT_TRUE(visivel(d, a.aba));
            ASSERT_EQ(a.grade->columnCount(), 1);
            EXPECT_EQ(a.grade->texto(0, kImpostoRecolher), a.imposto);
            EXPECT_EQ(a.grade->texto(0, kCodigoReceita), a.receita);
        }
        // FUNDERSUL, one column per entry, each with its due date: a contribution to pay,
        // masked as every amount, and no credit to carry.
        EXPECT_TRUE(visivel(d, d.tabFundersul));
        ASSERT_EQ(d.DBCtrlGrid2->columnCount(), 2);
        // A fund has no state to head its columns: the fund does.
        EXPECT_EQ(d.DBCtrlGrid2->coluna(0).cabecalho->text().toStdString(), "FUNDERSUL 1");
        EXPECT_EQ(d.DBCtrlGrid2->coluna(1).cabecalho->text().toStdString(), "FUNDERSUL 2");
        EXPECT_EQ(d.DBCtrlGrid2->texto(0, kImpostoRecolher), "31.878,45");
        EXPECT_EQ(d.DBCtrlGrid2->texto(1, kImpostoRecolher), "1.651,95");
        for (int coluna : {0, 1})
            EXPECT_EQ(d.DBCtrlGrid2->texto(coluna, kSaldoCredorTransportar), "0,00");
        EXPECT_EQ(d.DBCtrlGrid2->texto(0, kCodigoReceita), "9100");
        EXPECT_FALSE(visivel(d, d.tabFundeinfra));
        EXPECT_EQ(d.cxPageControl1->activePage(), d.tabIcmsSt);
        // With ARTIFACT_DIR set, a picture of the FUNDERSUL panel on a laptop's screen.
        if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir) {
            d.setWindowState(Qt::WindowNoState);
            d.resize(1366, 740);
            d.PageControl1->setActivePage(d.TabSheet4);
            d.cxPageControl1->setActivePage(d.tabFundersul);
            QApplication::processEvents();
            if (auto *pagina = qobject_cast<QScrollArea *>(d.TabSheet4->container()))
                pagina->ensureWidgetVisible(d.cxPageControl1, 0, 0);
            d.grab().save(QString::fromStdString(std::string(dir) + "/demo_fundersul_marco.png"));
        }
    });
}

TEST_F(DemonstracaoCalculada, TheGoCnpjShowsItsFcpAndItsFundeinfra) {
    abreFechamento(3, [this](TF_ApuracaoIcmsIPIDetalhe &d) {
        for (ui::TabSheet *aba : {d.tabIcmsSt, d.tabDifal, d.tabFundersul})
            EXPECT_FALSE(visivel(d, aba)) << aba->caption();
        // The state's poverty fund on the sale of the 9th: 1% of 459.800,00.
        ASSERT_TRUE(visivel(d, d.tabFcp));
        ASSERT_EQ(d.grdFCP->columnCount(), 1);
        EXPECT_EQ(d.grdFCP->texto(0, kImpostoRecolher), "4.598,00");
        ASSERT_TRUE(visivel(d, d.tabFundeinfra));
        EXPECT_EQ(d.cxPageControl1->activePage(), d.tabFcp);
        // 1,65% of the sales of the category bound to FUNDEINFRA (603.300,00): the month's own
        // entry for the sale of the 16th (143.500,00) and the copy of the partial's for the sale
        // of the 9th (459.800,00), both due on 10/04/2024.
        ASSERT_EQ(d.DBCtrlGrid3->columnCount(), 1);
        EXPECT_EQ(d.DBCtrlGrid3->texto(0, kImpostoRecolher), "9.954,45");
        EXPECT_EQ(d.DBCtrlGrid3->texto(0, kSaldoCredorTransportar), "0,00");
        std::vector<std::string> entradas;
        auto cur = conn().query(
            "SELECT ID_APURACAO_ICMS, NVL2(ID_APURACAO_ICMS_ITEM_PARCIAL, 'copia', 'propria'), "
            "VALOR FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I' ORDER BY VALOR, "
            "ID_APURACAO_ICMS",
            {});
        while (cur->next())
            entradas.push_back(cur->value(0).toString() + " " + cur->value(1).toString() + " " +
                               db::numbers::formatMask(cur->value(2).toFloat(), "#,0.00"));
        EXPECT_EQ(entradas,
                  (std::vector<std::string>{std::to_string(marco[3]) + " propria 2.367,75",
                                            std::to_string(marco[3]) + " copia 7.586,70",
                                            std::to_string(parcial) + " propria 7.586,70"}));
        // Its entries are not among the amounts paid apart.
        EXPECT_EQ(texto(d, "txtDEBITOS_EXTRA_APURACAOIcms"), "0,00");
    });
}

TEST_F(DemonstracaoCalculada, TheFundeinfraTabProposesTheStoredDueDateElseTheComputedOne) {
    // Company 3 pays FUNDEINFRA on the 10th of the next month.
    const std::string calculado = "10/04/2024";
    const std::string itens =
        " FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I' AND ID_APURACAO_ICMS = " +
        std::to_string(marco[3]);
    struct Caso {
        const char *nome, *sql; // run before opening the form
        std::string vencimento, valor;
    };
    const Caso casos[] = {
        {"como a apuracao gravou", "SELECT 1 FROM DUAL", calculado, "9.954,45"},
        {"vencimento digitado",
         "UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = TO_DATE('20/04/2024', "
         "'DD/MM/YYYY') WHERE "
         "ORIGEM = 'I'",
         "20/04/2024", "9.954,45"},
        {"sem lancamentos", "DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I'",
         calculado, ""},
    };
    // The month's own entry and the copy of the partial's.
    ASSERT_EQ(scalar("SELECT COUNT(*)" + itens).toInteger(), 2);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn().execute(c.sql, {});
        abreFechamento(3, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            ASSERT_TRUE(visivel(d, d.tabFundeinfra));
            apuracao::TControlGrid &g = *d.DBCtrlGrid3;
            ASSERT_EQ(g.columnCount(), 1);
            EXPECT_EQ(g.coluna(0).vencimento->text().toStdString(), c.vencimento);
            EXPECT_EQ(g.texto(0, kImpostoRecolher), c.valor);
        });
    }
}

TEST_F(DemonstracaoCalculada, FebruarysClosedTotalsAreWhatItsBookComputes) {
    const long fevereiro = scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                                  "CODIGO_EMPRESA = 1 AND MES = 2")
                               .toInteger();
    auto livro =
        conn().query(apuracao::kSqlQryResumo,
                     {dia("DATA_INICIAL", data(2024, 2, 1)), dia("DATA_FINAL", data(2024, 2, 29)),
                      num("CODIGO_EMPRESA", 1), num("ID_APURACAO", fevereiro)});
    ASSERT_TRUE(livro->next());
    auto coluna = [&](const std::string &nome) {
        for (int i = 0; i < livro->columnCount(); ++i)
            if (livro->column(i).name == nome)
                return livro->value(i).toFloat();
        ADD_FAILURE() << nome;
        return -1.0;
    };
    // The closing's copy: record column, book column, the figure worked by hand.
    const std::tuple<const char *, const char *, double> copiados[] = {
        {"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO", 25835.83},
        {"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO", 44268.00},
        {"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS", 25835.83},
        {"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS", 44268.00},
        {"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS", 0},
        {"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS", 0},
        {"DEDUCAO", "DEDUCAO_ICMS", 0},
        {"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS", 0},
        {"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS", 0},
        {"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS", 0},
        {"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS", 18432.17},
    };
    for (const auto &[registro, resumo, valor] : copiados) {
        SCOPED_TRACE(registro);
        EXPECT_DOUBLE_EQ(coluna(resumo), valor);
        EXPECT_DOUBLE_EQ(scalar(std::string("SELECT ") + registro +
                                " FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                                std::to_string(fevereiro))
                             .toFloat(),
                         valor);
    }
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_IPI",
                    "SALDO_CREDOR_TRANSPORTAR = 0 AND DATA_FECHAMENTO IS NOT NULL AND "
                    "ID_APURACAO_IPI = " +
                        std::to_string(fevereiro)),
              1);
}

// The demo's March 2016 before any computation: no state rows yet, so the panels' page control
// is not on screen; the first "&Apurar" makes the DIFAL rows and shows it with their tab.
class DemonstracaoSemCalculo : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        marco = scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                       "CODIGO_EMPRESA = 1 AND ANO = 2016 AND MES = 3 AND TIPO = 'P'")
                    .toInteger();
    }
    long marco = 0;
};

TEST_F(DemonstracaoSemCalculo, TheFirstComputationShowsTheStatePanelsItMakes) {
    for (const char *t : {"KORVA_FIS.APURACAO_ICMS_ST", "KORVA_FIS.APURACAO_DIFAL"})
        ASSERT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + t +
                         " WHERE ID_APURACAO_ICMS = " + std::to_string(marco))
                      .toInteger(),
                  0)
            << t;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet4);
        d.PageControl1Change();
        EXPECT_FALSE(d.cxPageControl1->isVisibleTo(&d));
        respostaDialogo = [](const ui::DialogRequest &r) {
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::No;
        };
        clica(d.btnApurar);
        respostaDialogo = nullptr;
        EXPECT_TRUE(d.cxPageControl1->isVisibleTo(&d));
        EXPECT_TRUE(d.cxPageControl1->isTabVisible(d.tabDifal->pageIndex()));
        ASSERT_GE(d.DBCtrlGrid1->columnCount(), 1);
        EXPECT_TRUE(d.DBCtrlGrid1->coluna(0).vencimento->isVisibleTo(&d));
    });
}

// March 2016 of company 1 sold to consumers in São Paulo and Paraná: its DIFAL grid has a
// column per state, MS's share of that year too. On a laptop's screen each shows whole, headed
// by its state, without scrolling.
TEST_F(DemonstracaoCalculada, ThreeDifalStatesShowWholeOnALaptopScreen) {
    const long id = scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                           "CODIGO_EMPRESA = 1 AND ANO = 2016 AND MES = 3")
                        .toInteger();
    conn().execute("begin korva_fis.pkg_apuracao_difal.apurar_difal(p_id_apuracao_icms => :id); "
                   "end;",
                   {num("id", id)});
    marco[1] = id;
    abreFechamento(1, [](TF_ApuracaoIcmsIPIDetalhe &d) {
        ASSERT_EQ(d.DBCtrlGrid1->columnCount(), 3);
        d.setWindowState(Qt::WindowNoState);
        d.resize(1366 - 8, 768 - 40);
        d.cxPageControl1->setActivePage(d.tabDifal);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        auto *pagina = qobject_cast<QScrollArea *>(d.TabSheet4->container());
        ASSERT_TRUE(pagina);
        EXPECT_EQ(pagina->horizontalScrollBar()->maximum(), 0);
        auto *colunas = d.DBCtrlGrid1->findChild<QScrollArea *>();
        ASSERT_TRUE(colunas);
        EXPECT_EQ(colunas->horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(d.DBCtrlGrid1->coluna(c).cabecalho->text().isEmpty()) << c;
    });
}
