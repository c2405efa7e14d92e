#include "fixture.h"

#include "framework/erro.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"
#include "ui/application.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

std::string texto(TF_ApuracaoIcmsIPIDetalhe &d, const std::string &nome) {
    return ui::require<ui::DBText>(d, nome).text().toStdString();
}

// Shows a page as a click on its tab does.
void pagina(TF_ApuracaoIcmsIPIDetalhe &d, ui::TabSheet *p) {
    d.PageControl1->setActivePage(p);
    d.PageControl1Change();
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
            } else if (r.type == ui::DialogRequest::Type::Form && naOutraForma) {
                naOutraForma(*r.form);
                return ui::ModalResult::Ok;
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
    }
    // Runs on each form the detail form opens while it is shown.
    std::function<void(ui::Form &)> naOutraForma;
    long marco = 0;
};

TEST_F(DetalheApuracao, TheClosingPageShowsTheBookOfThePeriodWithItsMask) {
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) {
        // The summary is read when the page first shows.
        EXPECT_FALSE(d.QryResumo.active());
        pagina(d, d.TabSheet4);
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
        pagina(d, d.TabSheet2);
        EXPECT_EQ(d.cxGrid1->rowCount(), 1);
        EXPECT_EQ(d.cxGrid1->footerText(d.cxGrid1->columnByField("VALOR_ICMS")->index()),
                  " 1.234,56");
    });
}

// The review grids read the month's items when their page first shows, or when a step works
// on their rows; a period typed meanwhile is the one they read.
TEST_F(DetalheApuracao, EachReviewGridReadsItsItemsWhenItsPageFirstShows) {
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) {
        EXPECT_FALSE(d.Q_NotaSaidaICMS.active());
        EXPECT_FALSE(d.Q_NotaEntradaICMS.active());
        pagina(d, d.TabSheet2);
        ASSERT_EQ(d.cxGrid1->rowCount(), 1);
        EXPECT_EQ(d.cxGrid1->footerText(d.cxGrid1->columnByField("VALOR_ICMS")->index()),
                  " 1.234,56");
        EXPECT_FALSE(d.Q_NotaEntradaICMS.active());
        // "Marcar todas" of the incoming items from another page.
        pagina(d, d.TbsParametros);
        d.MarcaItensNotas(0, "E");
        ASSERT_EQ(d.cxGrid4->rowCount(), 1);
        EXPECT_EQ(d.Q_NotaEntradaICMS.fieldByName("SELECIONADO").asInteger(), 1);
        // Another month loaded on the first page: its grids wait for their pages again.
        d.CarregaTela();
        EXPECT_FALSE(d.Q_NotaSaidaICMS.active());
        pagina(d, d.TabSheet3);
        EXPECT_EQ(d.cxGrid4->rowCount(), 1);
        EXPECT_FALSE(d.Q_NotaSaidaICMS.active());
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

TEST_F(DetalheApuracao, EnterOnAListRowOpensItAndEscClosesTheList) {
    apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
    l.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    l.cxGrid1->setFocus();
    QApplication::processEvents();
    long aberto = 0;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form)
            aberto = l.MainTable.fieldByName("ID_APURACAO_ICMS").asInteger();
        return ui::ModalResult::No;
    };
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(aberto, marco);
    responde = nullptr;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &l, Qt::Key_Escape);
    EXPECT_FALSE(l.isVisible());
}

// --- payment data of the per-state summaries --------------------------------------------------

namespace {

// Lines of a per-state column: the tax to pay, the obligation, the revenue code, the due date.
constexpr int kImpostoRecolher = 13, kObrigacao = 14, kCodigoReceita = 15;

struct CasoEstado {
    const char *nome;
    const char *tabela, *chave, *origem; // origem: the DIFAL row's kind, none for ST
    apuracao::TControlGrid *TF_ApuracaoIcmsIPIDetalhe::*grade;
    db::Query &(*resumo)(TF_ApuracaoIcmsIPIDetalhe &);
};

const CasoEstado kEstados[] = {
    {"ICMS ST", "KORVA_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST", nullptr,
     &TF_ApuracaoIcmsIPIDetalhe::dcgICMSST,
     [](TF_ApuracaoIcmsIPIDetalhe &d) -> db::Query & { return d.Q_ResumoIcmsST; }},
    {"DIFAL", "KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_DIFAL", "D",
     &TF_ApuracaoIcmsIPIDetalhe::DBCtrlGrid1,
     [](TF_ApuracaoIcmsIPIDetalhe &d) -> db::Query & { return d.Q_ResumoDIFAL; }},
    {"FCP", "KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_DIFAL", "F",
     &TF_ApuracaoIcmsIPIDetalhe::grdFCP,
     [](TF_ApuracaoIcmsIPIDetalhe &d) -> db::Query & { return d.Q_ResumoFCP; }},
};

// Types into a column's editor as the user would.
void digita(QLineEdit *e, const std::string &texto) {
    ASSERT_NE(e, nullptr);
    e->setText(QString::fromStdString(texto));
    emit e->textEdited(e->text());
}
// Types into an editor with the keyboard and leaves it for `proximo`, as the user does.
void digitaESai(ui::Form &form, QWidget *editor, const QString &texto, QWidget *proximo) {
    ASSERT_NE(editor, nullptr);
    QApplication::setActiveWindow(&form);
    editor->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
        linha->selectAll();
        linha->setCursorPosition(0);
    }
    QTest::keyClicks(editor, texto);
    proximo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}
void escolhe(QComboBox *c, const std::string &id) {
    ASSERT_NE(c, nullptr);
    const int i = c->findData(QString::fromStdString(id));
    ASSERT_GE(i, 0) << id;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

} // namespace

class PagamentoEstado : public DetalheApuracao {
protected:
    void SetUp() override {
        DetalheApuracao::SetUp();
        erpdb::Builder b = builder();
        for (int id : {1, 2, 3})
            b.insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                     {{"ID_TABELA_OBRIGACAO_ICMS", id},
                      {"CODIGO_OBRIGACAO", "00" + std::to_string(id)},
                      {"DESCRICAO", "Obrigação " + std::to_string(id)}});
    }
    // The period's FUNDERSUL of 480,50, as the computation leaves it; its key.
    long fundersul() {
        erpdb::HistoryData h;
        h.description = "FUNDERSUL";
        h.type = "D";
        h.extraAssessment = true;
        return builder().addAdjustment(marco, builder().addHistory(h), 480.5,
                                       {{"ORIGEM", "U"}, {"AUTOMATICO", 1}});
    }
    // Two states of the period, PR before SP; their keys in that order.
    std::vector<long> estados(const CasoEstado &c) {
        std::vector<long> chaves;
        long chave = 10;
        for (const char *uf : {"SP", "PR"}) {
            erpdb::Columns linha{{c.chave, ++chave}, {"ID_APURACAO_ICMS", marco}, {"UF", uf}};
            if (c.origem) {
                linha.insert(
                    {{"ORIGEM", c.origem},
                     {std::string(c.origem) == "D" ? "VALOR_SAIDA_DIFAL" : "VALOR_SAIDA_FCP", 100},
                     {"SALDO_DEVEDOR", 100},
                     {"IMPOSTO_RECOLHER", 100}});
            } else {
                linha.insert({{"VALOR_SAIDA", 100}});
            }
            builder().insert(c.tabela, linha);
            chaves.insert(chaves.begin(), chave);
        }
        return chaves;
    }
    // The payment data as another user reads it: the state panels' blocks commit.
    std::string pagamento(const CasoEstado &c, long chave) {
        return outraSessao().visto(
            std::string("SELECT NVL(TO_CHAR(ID_TABELA_OBRIGACAO_ICMS), '-') || ' ' || "
                        "NVL(CODIGO_RECEITA_EFD, '-') || ' ' || "
                        "NVL(TO_CHAR(DATA_VENCIMENTO_RECOLHER, 'DD/MM/YYYY'), '-') "
                        "FROM ") +
            c.tabela + " WHERE " + c.chave + " = " + std::to_string(chave));
    }
};

TEST_F(PagamentoEstado, AColumnIsStoredWhenTheUserMovesToAnotherStateOrItIsPosted) {
    for (const CasoEstado &c : kEstados) {
        SCOPED_TRACE(c.nome);
        const std::vector<long> chaves = estados(c);
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.PageControl1->setActivePage(d.TabSheet4);
            apuracao::TControlGrid &g = *(d.*c.grade);
            ASSERT_EQ(g.columnCount(), 2);
            EXPECT_EQ(g.texto(0, kImpostoRecolher), "100,00");
            // Every obligation of the table, in code order, none missing at either end.
            for (int i : {0, 1}) {
                QComboBox *o = g.coluna(i).obrigacao;
                std::vector<std::string> itens;
                for (int k = 0; k < o->count(); ++k)
                    itens.push_back(o->itemText(k).toStdString() + " = " +
                                    o->itemData(k).toString().toStdString());
                EXPECT_EQ(itens, (std::vector<std::string>{"(001) - Obrigação 1 = 1",
                                                           "(002) - Obrigação 2 = 2",
                                                           "(003) - Obrigação 3 = 3"}));
            }
            escolhe(g.coluna(0).obrigacao, "2");
            digita(g.coluna(0).receita, "1234");
            digita(g.coluna(0).vencimento, "10/04/2024");
            // Nothing reaches the table while the user stays on the column.
            EXPECT_EQ(pagamento(c, chaves[0]), "- - -");
            digita(g.coluna(1).receita, "5678");
            EXPECT_EQ(pagamento(c, chaves[0]), "2 1234 10/04/2024");
            EXPECT_EQ(pagamento(c, chaves[1]), "- - -");
            // The closing posts the current row: an empty date and obligation stay null.
            c.resumo(d).post();
            EXPECT_EQ(pagamento(c, chaves[1]), "- 5678 -");
        });
        // Reopened, the columns show what was stored.
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.TabSheet4Show();
            apuracao::TControlGrid &g = *(d.*c.grade);
            ASSERT_EQ(g.columnCount(), 2);
            EXPECT_EQ(g.texto(0, kCodigoReceita), "1234");
            EXPECT_EQ(g.coluna(0).obrigacao->currentData().toString(), "2");
            EXPECT_EQ(g.coluna(0).vencimento->text(), "10/04/2024");
            EXPECT_EQ(g.texto(1, kCodigoReceita), "5678");
        });
        conn().execute(std::string("DELETE FROM ") + c.tabela, {});
    }
}

TEST_F(PagamentoEstado, FundersulCodesComeFromTheBooksParametersOrTheirDefaults) {
    const long item = fundersul();
    struct Caso {
        const char *nome;
        bool parametros;
        const char *obrigacao, *receita;
    };
    for (const Caso &c :
         {Caso{"sem parametros", false, "90", "910"}, Caso{"com parametros", true, "3", "9100"}}) {
        SCOPED_TRACE(c.nome);
        if (c.parametros)
            builder().insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1},
                                                            {"ID_TABELA_OBRIGACAO_FUNDERSUL", 3},
                                                            {"CODIGO_RECEITA_FUNDERSUL", "9100"}});
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.PageControl1->setActivePage(d.TabSheet4);
            EXPECT_TRUE(d.cxPageControl1->isTabVisible(d.tabFundersul->pageIndex()));
            apuracao::TControlGrid &g = *d.DBCtrlGrid2;
            ASSERT_EQ(g.columnCount(), 1);
            EXPECT_EQ(g.texto(0, kImpostoRecolher), "480,50");
            EXPECT_EQ(g.texto(0, kObrigacao), c.obrigacao);
            EXPECT_EQ(g.texto(0, kCodigoReceita), c.receita);
            // Enabled as every payment control of an open period, but the codes are the
            // configuration's: typing changes neither.
            EXPECT_TRUE(g.coluna(0).obrigacao->isEnabled());
            EXPECT_TRUE(g.coluna(0).receita->isEnabled());
            digitaESai(d, g.coluna(0).receita, "77", d.dtpDataInicial);
            EXPECT_EQ(g.coluna(0).receita->text().toStdString(), c.receita);
            const QString obrigacao = g.coluna(0).obrigacao->currentText();
            g.coluna(0).obrigacao->setFocus();
            QTest::keyClick(g.coluna(0).obrigacao, Qt::Key_Down);
            EXPECT_EQ(g.coluna(0).obrigacao->currentText(), obrigacao);
            // Leaving the due date while the period is open stores it on the entry.
            digitaESai(d, g.coluna(0).vencimento, "15042024", d.dtpDataInicial);
        });
        EXPECT_EQ(scalar("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                         "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = " +
                         std::to_string(item))
                      .toString(),
                  "15/04/2024");
        // A later showing reloads the page with the stored date.
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.TabSheet4Show();
            ASSERT_EQ(d.DBCtrlGrid2->columnCount(), 1);
            EXPECT_EQ(d.DBCtrlGrid2->coluna(0).vencimento->text(), "15/04/2024");
        });
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = NULL", {});
    }
}

// "Grava" saves the due date typed in every panel with the record, read back by another user;
// typed again, Esc asks before dropping it, and No keeps what was stored.
TEST_F(PagamentoEstado, GravaSavesEveryPanelsDueDateAndEscAsksBeforeDroppingOne) {
    // A record its own checks let save.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET CRC_CONTADOR = 'MS-012345', "
                   "DEVOLUCAO_SAIDA_CREDITO_E110 = 0 WHERE ID_APURACAO_ICMS = " +
                       std::to_string(marco),
                   {});
    const long item = fundersul();
    const std::string vencimentoFundersul =
        "SELECT NVL(TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), '-') FROM "
        "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = " +
        std::to_string(item);
    const char *const pergunta = "Dados alterados. Deseja gravar o registro?";
    for (const CasoEstado &c : kEstados) {
        SCOPED_TRACE(c.nome);
        const std::vector<long> chaves = estados(c);
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            pagina(d, d.TabSheet4);
            apuracao::TControlGrid &g = *(d.*c.grade);
            ASSERT_EQ(g.columnCount(), 2);
            digita(g.coluna(1).vencimento, "10/04/2024");
            ASSERT_EQ(d.DBCtrlGrid2->columnCount(), 1);
            digita(d.DBCtrlGrid2->coluna(0).vencimento, "15/04/2024");
            ui::guarded([&] { d.B_Grava->click(); });
        });
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(pagamento(c, chaves[0]), "- - -");
        EXPECT_EQ(pagamento(c, chaves[1]), "- - 10/04/2024");
        EXPECT_EQ(outraSessao().visto(vencimentoFundersul), "15/04/2024");
        EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), pergunta), 0);

        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            pagina(d, d.TabSheet4);
            apuracao::TControlGrid &g = *(d.*c.grade);
            ASSERT_EQ(g.columnCount(), 2);
            EXPECT_EQ(g.coluna(1).vencimento->text(), "10/04/2024");
            digita(g.coluna(1).vencimento, "20/04/2024");
            d.Sair1->click(); // Esc, answered No
        });
        EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), pergunta), 1);
        EXPECT_EQ(pagamento(c, chaves[1]), "- - 10/04/2024");
        mensagens.clear();
        conn().execute(std::string("DELETE FROM ") + c.tabela, {});
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = NULL", {});
    }
}

// A date that does not exist is refused as the user leaves its field, which the message names;
// the focus goes back to a due date, and nothing is stored.
TEST_F(PagamentoEstado, ADateThatDoesNotExistIsRefusedOnLeavingItsNamedField) {
    const CasoEstado &fcp = kEstados[2];
    const std::vector<long> chaves = estados(fcp);
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet4);
        apuracao::TControlGrid &g = *d.grdFCP;
        ASSERT_EQ(g.columnCount(), 2);
        // The window's activation settles its focus before the user types.
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        mensagens.clear();
        digitaESai(d, g.coluna(0).vencimento, "31022019", d.dtpDataInicial);
        QApplication::processEvents();
        EXPECT_EQ(mensagens,
                  std::vector<std::string>{
                      "Data Vencimento (FCP - PR): '31/02/2019' não é uma data válida."});
        EXPECT_TRUE(g.coluna(0).vencimento->hasFocus());
        // Corrected, it is left without a word.
        mensagens.clear();
        digitaESai(d, g.coluna(0).vencimento, "28022019", d.dtpDataInicial);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        // The data-aware date fields name theirs too.
        mensagens.clear();
        digitaESai(d, d.dtpDataInicial, "31022019", d.DBEdit2);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(framework::MensagemUsuario(mensagens[0]),
                  "Data Inicial: '31/02/2019' não é uma data válida.");
    });
    // Nothing of the refused dates reached the table.
    EXPECT_EQ(pagamento(fcp, chaves[0]), "- - -");
    EXPECT_EQ(scalar("SELECT TO_CHAR(DATA_INICIAL, 'DD/MM/YYYY') FROM KORVA_FIS.APURACAO_ICMS "
                     "WHERE ID_APURACAO_ICMS = " +
                     std::to_string(marco))
                  .toString(),
              "01/03/2024");
}

// --- the period's dates, block K and the inconsistency marker ---------------------------------

class RegrasDetalhe : public DetalheApuracao {
protected:
    void configura(const char *permiteAlterarPeriodo) {
        conn().execute("DELETE FROM KORVA.CONFIG_KORVA", {});
        builder().insert(
            "KORVA.CONFIG_KORVA",
            {{"ID_CONFIG", 1}, {"PERMITE_ALT_PERIODO_APURACAO", permiteAlterarPeriodo}});
    }
    static std::string dataDe(db::Query &q, const char *campo) {
        return db::dates::formatDate(q.fieldByName(campo).asDateTime());
    }
};

TEST_F(RegrasDetalhe, LeavingTheStartDateMovesTheEndAndReloadsThePeriod) {
    struct Caso {
        const char *nome, *permite;
        const char *digitado, *inicioMostrado, *fim;
        int notasSaida;
    };
    const Caso casos[] = {
        // The start becomes the 1st; the end follows it to April's last, the reload empties
        // the notes of March.
        {"outro mes", "0", "15042024", "01/04/2024", "30/04/2024", 0},
        {"periodo livre", "1", "01042024", "01/04/2024", "31/03/2024", 0},
        // Still inside the period's month: nothing to reload, but the start is the 1st still.
        {"mesmo mes", "0", "20032024", "01/03/2024", "31/03/2024", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        configura(c.permite);
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            db::Query &m = lista->MainTable;
            EXPECT_EQ(d.dtpDataFinal->isReadOnly(), std::string(c.permite) == "0");
            digitaESai(d, d.dtpDataInicial, c.digitado, d.DBEdit2);
            EXPECT_EQ(dataDe(m, "DATA_INICIAL"), c.inicioMostrado);
            EXPECT_EQ(d.dtpDataInicial->text().toStdString(), c.inicioMostrado);
            EXPECT_EQ(dataDe(m, "DATA_FINAL"), c.fim);
            pagina(d, d.TabSheet2);
            EXPECT_EQ(d.cxGrid1->rowCount(), c.notasSaida);
            pagina(d, d.TbsParametros);
            m.cancel();
        });
    }
}

TEST_F(RegrasDetalhe, BlockKIsDueFromTheCompanysStartDate) {
    struct Caso {
        const char *nome;
        std::optional<db::DateTime> vigencia;
        bool novo; // a new assessment of April instead of March
        bool marcado, habilitado;
    };
    const Caso casos[] = {
        {"devido desde antes", data(2017, 1, 1), false, true, false},
        {"devido a partir do inicio", data(2024, 3, 1), false, true, false},
        {"devido depois do inicio", data(2024, 3, 2), false, true, true},
        {"sem data", std::nullopt, false, true, true},
        {"novo, sem data", std::nullopt, true, false, true},
        {"novo, devido", data(2024, 1, 1), true, true, false},
    };
    // March's row asks for block K; a later start date leaves that choice alone.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1", {});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn().execute(
            "UPDATE KORVA_FIS.EMPRESA SET DATA_VIGENCIA_BLOCO_K = :v",
            {{"v", c.vigencia ? db::Value(*c.vigencia) : db::Value(), db::DataType::Date}});
        auto olha = [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            EXPECT_EQ(d.chkGeraBlocoK->isChecked(), c.marcado);
            EXPECT_EQ(d.chkGeraBlocoK->isEnabled(), c.habilitado);
            // The block's options follow the box while the period is open.
            EXPECT_EQ(d.rdgBlocoKCompleto->isEnabled(), c.marcado);
        };
        if (!c.novo) {
            abreDetalhe(olha);
            continue;
        }
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                olha(l.Detalhe());
            }
            return ui::ModalResult::No;
        };
        l.B_Novo->click();
        EXPECT_TRUE(mostrado);
    }
}

TEST_F(RegrasDetalhe, TheMarkerShowsInconsistentDocumentsOfAComputedPeriodOnly) {
    // A sale still being typed.
    erpdb::NoteData n;
    n.entity = builder().addEntity({});
    n.number = 77;
    n.issued = data(2024, 3, 12);
    n.situation = "D";
    builder().addOutgoing(n, {erpdb::ItemData{}});
    struct Caso {
        const char *nome;
        bool apurada, digitando;
        bool marcador;
    };
    for (const Caso &c : {Caso{"apurada com nota em digitacao", true, true, true},
                          Caso{"nao apurada", false, true, false},
                          Caso{"apurada, tudo em ordem", true, false, false}}) {
        SCOPED_TRACE(c.nome);
        conn().execute(std::string("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_APURACAO = ") +
                           (c.apurada ? "SYSDATE" : "NULL"),
                       {});
        conn().execute(c.digitando ? "UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'D', "
                                     "SITUACAO_NFE = 'D' WHERE DOCUMENTO = 77"
                                   : "UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'N', "
                                     "SITUACAO_NFE = 'A' WHERE DOCUMENTO = 77",
                       {});
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            // Hidden by every showing of the form, until the closing page is entered.
            EXPECT_FALSE(d.pnlPeriodoInconsistencia->isVisibleTo(&d));
            d.PageControl1->setActivePage(d.TabSheet4);
            EXPECT_EQ(d.pnlPeriodoInconsistencia->isVisibleTo(&d), c.marcador);
            EXPECT_EQ(d.btnVisualizarDocInconsistencias->isVisibleTo(&d), c.marcador);
        });
    }
}

TEST_F(RegrasDetalhe, TheMarkersButtonListsTheInconsistentDocumentsOfThePeriod) {
    erpdb::NoteData n;
    n.entity = builder().addEntity({});
    n.number = 77;
    n.issued = data(2024, 3, 12);
    n.situation = "D";
    builder().addOutgoing(n, {erpdb::ItemData{}});
    n.number = 78;
    n.issued = data(2024, 4, 1); // the next period
    builder().addOutgoing(n, {erpdb::ItemData{}});
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_APURACAO = SYSDATE", {});
    std::vector<std::string> linhas;
    naOutraForma = [&](ui::Form &f) {
        EXPECT_EQ(f.name(), "F_Documentos_Inconsistentes");
        EXPECT_EQ(f.caption(), "Documentos Inconsistentes");
        auto &g = ui::require<ui::DBGrid>(f, "cxGrid2");
        for (int i = 0; i < g.rowCount(); ++i) {
            std::string linha;
            for (int c : {0, 2, 8, 10, 12})
                linha += g.cellText(i, c) + "|";
            linhas.push_back(linha);
        }
    };
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet4);
        ASSERT_TRUE(d.btnVisualizarDocInconsistencias->isVisibleTo(&d));
        d.btnVisualizarDocInconsistencias->click();
    });
    EXPECT_EQ(linhas, std::vector<std::string>{
                          "S|1|77|12/03/2024|Documento em digitação ou processamento|"});
}

TEST_F(RegrasDetalhe, TheBlockKDialogTellsWhichRecordsEachOptionWrites) {
    std::vector<std::string> linhas;
    naOutraForma = [&](ui::Form &f) {
        EXPECT_EQ(f.caption(), "Detalhes Bloco K");
        auto &t = ui::require<QTableWidget>(f, "tblRegistros");
        ASSERT_EQ(t.columnCount(), 4);
        for (int i = 0; i < t.rowCount(); ++i) {
            std::string linha = t.item(i, 0)->text().toStdString().substr(3, 4);
            for (int c : {1, 2, 3}) {
                const bool sim = t.item(i, c)->text() == "Sim";
                EXPECT_EQ(t.item(i, c)->text(), sim ? "Sim" : "Não");
                // White for yes, the documents' red for no.
                EXPECT_EQ(t.item(i, c)->background().color().name().toStdString(),
                          sim ? "#ffffff" : "#e56e94")
                    << linha;
                linha += sim ? " S" : " N";
            }
            linhas.push_back(linha);
        }
    };
    abreDetalhe([](TF_ApuracaoIcmsIPIDetalhe &d) { d.BTN_InformacaoClick(); });
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "K100 S S S", "K200 S S S", "K210 N N N", "K215 N N N", "K220 S S N",
                          "K230 S S N", "K235 S N N", "K250 S S N", "K255 S N N", "K260 N N N",
                          "K265 N N N", "K270 N S N", "K275 N N N", "K280 N S N", "K290 S S N",
                          "K291 S S N", "K292 S N N", "K300 S S N", "K301 S S N", "K302 S N N"}));
}

TEST_F(RegrasDetalhe, ANoteWithoutIssueFormCountsAmongTheRestrictedInconsistencies) {
    // A sale still being typed has no issue form; it must still hold back the EFD file.
    erpdb::NoteData n;
    n.entity = builder().addEntity({});
    n.number = 78;
    n.issued = data(2024, 3, 12);
    n.situation = "D";
    builder().addOutgoing(n, {erpdb::ItemData{}});
    struct Caso {
        const char *nome, *forma;
        bool restrita, contingencia;
    };
    for (const Caso &c : {Caso{"sem forma de emissao", nullptr, true, false},
                          Caso{"em contingencia", "SCAN", false, true}}) {
        SCOPED_TRACE(c.nome);
        conn().execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'D', SITUACAO_NFE = 'D', "
                       "FORMA_EMISSAO = :f WHERE DOCUMENTO = 78",
                       {{"f", c.forma ? db::Value(c.forma) : db::Value(), db::DataType::Text}});
        abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
            EXPECT_EQ(d.ExisteDocumentoInconsistente("S"), c.restrita);
            EXPECT_EQ(d.ExisteNotaContingencia(), c.contingencia);
        });
    }
}

TEST_F(RegrasDetalhe, TheAccountingOfficeIsChosenInTheSearchOrLookedUpByItsCode) {
    framework::CriaPesquisasGlobais();
    erpdb::EntityData e;
    e.name = "Escritório Contábil";
    const long escritorio = builder().addEntity(e);
    e.name = "Outro Escritório";
    const long outro = builder().addEntity(e);
    naOutraForma = [&](ui::Form &) {
        framework::TF_PesquisaGlobal5 &p = *framework::F_PesquisaGlobal5;
        ASSERT_TRUE(p.Query.locate(p.Query.field(0).fieldName(), db::Value(escritorio)));
        p.B_OK->click();
    };
    abreDetalhe([&](TF_ApuracaoIcmsIPIDetalhe &d) {
        db::Query &m = lista->MainTable;
        d.b_entidade->click();
        EXPECT_EQ(m.fieldByName("ID_ENTIDADE_ESCRITORIO").asInteger(), escritorio);
        EXPECT_EQ(m.fieldByName("NOME").asString(), "Escritório Contábil");
        struct Caso {
            std::string texto, nome;
            std::vector<std::string> mensagens;
        };
        const Caso casos[] = {
            {std::to_string(outro), "Outro Escritório", {}},
            {"999", "", {}}, // no such entity
            {"12a", "", {"'12a' não é um código de entidade válido."}},
            {"  ", "", {}},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.texto);
            mensagens.clear();
            d.edtEscritorioContabilidade->setText(QString::fromStdString(c.texto));
            ui::guarded([&] { d.edtEscritorioContabilidadeExit(); });
            EXPECT_EQ(m.fieldByName("NOME").asString(), c.nome);
            EXPECT_EQ(mensagens, c.mensagens);
        }
    });
    naOutraForma = nullptr;
    framework::LiberaPesquisasGlobais();
}
