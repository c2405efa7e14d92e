/*
 * Works through the pages of the detail form where the items of the month's notes are reviewed:
 * outgoing ones on cxGrid1 over Q_NotaSaidaICMS, incoming ones on cxGrid4 over Q_NotaEntradaICMS.
 * A test shows a page with pagina, moves to an item with posiciona and types with digita, in that
 * order, since digita writes to the current row of the grid. Marks are read from the dataset while
 * the form is open; typed codes are read from the item tables after it has closed. The fixture's
 * prices are chosen so that sums and footers tell which items were counted.
 */
#include "fixture_apuracao.h"

#include "ui/application.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

// The marks of the shown rows of a grid, top to bottom ("1" marked).
std::string marcas(TF_ApuracaoIcmsIPIDetalhe &d, ui::DBGrid &g) {
    std::string s;
    db::Query &q = *g.dataset();
    const int c = q.fieldByName("SELECIONADO").index();
    // Runs over the dataset's records and not the grid's rows, so items hidden by a column filter
    // are in the string too: with two of four rows shown it still has four characters. A mark
    // other than 1 gives '0'.
    for (int r = 0; r < q.recordCount(); ++r)
        s += q.valueAt(r, c).toFloat() == 1 ? '1' : '0';
    (void)d;
    return s;
}

} // namespace

// March 2024 of company 1: four outgoing items (two on a note to MS, two on a note to SP) and
// two incoming items; a credit history 7 and a debit history 8.
class RevisaoNotas : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        erpdb::EntityData ms, sp;
        ms.name = "Cliente MS";
        ms.uf = "MS";
        sp.name = "Cliente SP";
        sp.uf = "SP";
        const long cms = b.addEntity(ms), csp = b.addEntity(sp);
        // All items have a rate of 12, so the four outgoing ones, 1.000,00 together, carry 120,00
        // of ICMS.
        auto item = [](const char *descricao, double preco) {
            erpdb::ItemData i;
            i.description = descricao;
            i.unitPrice = preco;
            i.icmsRate = 12;
            return i;
        };
        erpdb::NoteData n1;
        n1.entity = cms;
        n1.issued = data(2024, 3, 5);
        b.addOutgoing(n1, {item("Picanha", 100), item("Alcatra", 200)});
        // A copy of the first note with another customer, number and day. The incoming note below
        // is copied too, and so keeps the MS entity and the 5th of March.
        erpdb::NoteData n2 = n1;
        n2.entity = csp;
        n2.number = 2;
        n2.issued = data(2024, 3, 6);
        b.addOutgoing(n2, {item("Costela", 300), item("Fraldinha", 400)});
        erpdb::NoteData e1 = n1;
        e1.number = 10;
        erpdb::ItemData boi = item("Boi", 1000);
        // Two different codes, so that the incoming summary by CFOP has two rows. The outgoing
        // items keep the builder's default code.
        boi.cfop = 1101;
        erpdb::ItemData sal = item("Sal", 50);
        sal.cfop = 1102;
        b.addIncoming(e1, {boi, sal});
        erpdb::HistoryData credito;
        // The ids are fixed because the tests type 7 and 8 into the grid as they stand.
        credito.id = 7;
        credito.description = "Crédito presumido carnes";
        credito.type = "C";
        b.addHistory(credito);
        erpdb::HistoryData debito;
        debito.id = 8;
        debito.description = "Estorno crédito presumido";
        b.addHistory(debito);
        marco = b.addAssessment(1, 2024, 3);
    }
    // Looks an item up by its description, which must stay unique in the fixture. ITEM_NOTA gives
    // both directions, so this serves outgoing and incoming items.
    long item(const std::string &descricao) {
        return static_cast<long>(
            scalar("SELECT ID_ITEM_NOTA FROM KORVA_NFE.ITEM_NOTA WHERE DESCRICAO = '" + descricao +
                   "'")
                .toInteger());
    }
    // Shows page "Débitos" or "Créditos" as a click on its tab does.
    static void pagina(TF_ApuracaoIcmsIPIDetalhe &d, ui::TabSheet *p) {
        d.PageControl1->setActivePage(p);
        // Called by hand, so the helper does not depend on the switch of page to run the handler.
        d.PageControl1Change();
    }
    // An item that isn't found fails the test, but the assertion returns from this helper only and
    // the caller goes on.
    static void posiciona(db::Query &q, long id) {
        ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(id)));
    }
    // Types `texto` into the cell of `campo` on the current row, as the user ends an edit.
    static bool digita(ui::DBGrid &g, const char *campo, const std::string &texto) {
        auto *m = g.tableView()->model();
        const int linha = g.tableView()->currentIndex().row();
        // Goes through the grid's model with the edit role, as a cell editor does, so the grid's
        // own checks run. The result is false when the value is refused.
        return m->setData(m->index(linha, g.columnByField(campo)->index()),
                          QString::fromStdString(texto), Qt::EditRole);
    }
    long marco = 0;
};

// Every case starts from 0110 with the grid filtered to the MS note, so Picanha and Alcatra are
// shown and Costela is marked but hidden.
TEST_F(RevisaoNotas, MarkUnmarkAndInvertWalkOnlyTheShownRowsAndPostOnlyThoseThatChange) {
    struct Caso {
        const char *nome;
        std::vector<int> acoes; // 0 mark, 1 unmark, 2 invert
        const char *esperado;   // Picanha, Alcatra, Costela, Fraldinha
        int posts;
    };
    // From 0110, marking changes Picanha alone and unmarking Alcatra alone, one post each.
    // Inverting changes both, giving 1010 with two posts, and a second time gives 0110 again after
    // four.
    const Caso casos[] = {
        {"mark", {0}, "1110", 1},   // Alcatra was marked already
        {"unmark", {1}, "0010", 1}, // the hidden Costela keeps its mark
        {"invert", {2}, "1010", 2},
        {"invert twice", {2, 2}, "0110", 4}, // as before
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            pagina(d, d.TabSheet2);
            ui::DBGrid &g = *d.cxGrid1;
            db::Query &q = d.Q_NotaSaidaICMS;
            ASSERT_EQ(g.rowCount(), 4);
            // Costela marked, then the grid narrowed to the MS note and Alcatra marked.
            posiciona(q, item("Costela"));
            // Toggles the row on which posiciona left the grid.
            g.toggleCheck(g.tableView()->currentIndex().row(),
                          g.columnByField("SELECIONADO")->index());
            g.columnByField("UF")->setFilterText("MS");
            ASSERT_EQ(g.rowCount(), 2);
            // Row numbers count the shown rows, so with the filter on, row 1 is Alcatra.
            g.toggleCheck(1, g.columnByField("SELECIONADO")->index());
            ASSERT_EQ(marcas(d, g), "0110");
            int posts = 0;
            auto antes = q.afterPost;
            // Counts the posts and still calls the form's own handler, whose work has to go on.
            q.afterPost = [&](db::Query &x) {
                ++posts;
                antes(x);
            };
            for (int a : c.acoes)
                d.MarcaItensNotas(a, "S");
            // Put back before the block ends: the counting handler refers to posts and antes,
            // which are gone when the form closes.
            q.afterPost = antes;
            EXPECT_EQ(marcas(d, g), c.esperado);
            EXPECT_EQ(posts, c.posts);
            // The walk leaves no row in edit.
            EXPECT_EQ(q.state(), db::DataSetState::Browse);
        });
    }
}

// Marking posts the same rows that carry the review, so a post must not touch the name and date of
// an earlier reviewer. The stamp is written straight to the outgoing item table and read back
// through ITEM_NOTA.
TEST_F(RevisaoNotas, AMarkKeepsTheReviewersStamp) {
    conn().execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET CONFERIDO = 1, "
                   "USUARIO_CONFERIDO = 'FISCAL', DATA_CONFERIDO = TO_DATE('02/04/2024', "
                   "'DD/MM/YYYY') WHERE DESCRICAO = 'Picanha'",
                   {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet2);
        EXPECT_EQ(d.Q_NotaSaidaICMS.fieldByName("CONFERIDO_ICMS").asInteger(), 1);
        // Marks and then unmarks all four items, so Picanha is posted twice with its review set.
        d.MarcaItensNotas(0, "S");
        d.MarcaItensNotas(1, "S");
    });
    EXPECT_EQ(visto("SELECT CONFERIDO || ' ' || USUARIO_CONFERIDO || ' ' || "
                    "TO_CHAR(DATA_CONFERIDO, 'DD/MM/YYYY') FROM KORVA_NFE.ITEM_NOTA WHERE "
                    "DESCRICAO = 'Picanha'"),
              "1 FISCAL 02/04/2024");
    // The posts did not stamp the items nobody had reviewed either.
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE USUARIO_CONFERIDO IS NOT NULL"),
              "1");
}

// Types on an unmarked row while the other three are marked, to tell apart the row that is written
// from the rows that are only read again.
TEST_F(RevisaoNotas, ATypedCodeReachesTheItemTableOfItsDirectionAndTheMarkedRowsComeBackUnmarked) {
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet2);
        ui::DBGrid &g = *d.cxGrid1;
        db::Query &q = d.Q_NotaSaidaICMS;
        d.MarcaItensNotas(0, "S");
        // Picanha loses its mark by hand, which leaves 0111.
        posiciona(q, item("Picanha"));
        q.edit();
        q.fieldByName("SELECIONADO").setAsInteger(0);
        q.post();
        // Someone else changed Costela's credit meanwhile: the refresh brings it.
        conn().execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET ALIQUOTA_CREDITO_PRESUMIDO = 3, "
                       "VALOR_CREDITO_PRESUMIDO = 9, ID_HISTORICO_CRED_PRESUMIDO = 8 "
                       "WHERE DESCRICAO = 'Costela'",
                       {});
        posiciona(q, item("Picanha"));
        EXPECT_TRUE(digita(g, "COD_AJUSTE_CREDITO_PRESUMIDO", "MS10000001"));
        // The history's description appears in the row as soon as its id is accepted, before the
        // post.
        EXPECT_TRUE(digita(g, "ID_HISTORICO_CRED_PRESUMIDO", "7"));
        EXPECT_EQ(q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString(),
                  "Crédito presumido carnes");
        // After this post the marked rows have been read again, which clears their marks and
        // brings Costela's changed credit.
        q.post();
        EXPECT_EQ(marcas(d, g), "0000");
        EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Picanha"); // the position is kept
        ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(item("Costela"))));
        EXPECT_EQ(q.fieldByName("VALOR_CREDITO_PRESUMIDO").asFloat(), 9);
        EXPECT_EQ(q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString(),
                  "Estorno crédito presumido");

        // The incoming page has the same kind of columns on another grid, and its codes must end
        // up in ITEM_ENTRADA.
        pagina(d, d.TabSheet3);
        posiciona(d.Q_NotaEntradaICMS, item("Boi"));
        EXPECT_TRUE(digita(*d.cxGrid4, "COD_AJUSTE_PRESUMIDO_APURACAO", "MS020001"));
        EXPECT_TRUE(digita(*d.cxGrid4, "COD_AJUSTE_ICMS_DESONERADO", "MS050001"));
        d.Q_NotaEntradaICMS.post();
    });
    EXPECT_EQ(visto("SELECT COD_AJUSTE_CREDITO_PRESUMIDO || '/' || ID_HISTORICO_CRED_PRESUMIDO "
                    "FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE DESCRICAO = 'Picanha'"),
              "MS10000001/7");
    // Counts one because the code went to Picanha alone; being marked did not give it to the other
    // items.
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE "
                    "COD_AJUSTE_CREDITO_PRESUMIDO IS NOT NULL"),
              "1");
    EXPECT_EQ(visto("SELECT COD_AJUSTE_PRESUMIDO_APURACAO || '/' || COD_AJUSTE_ICMS_DESONERADO "
                    "FROM KORVA_MAT.ITEM_ENTRADA WHERE DESCRICAO = 'Boi'"),
              "MS020001/MS050001");
}

TEST_F(RevisaoNotas, AClearedCodeAndHistoryWriteNull) {
    // Three values are set and two are cleared below. The third, MS2, shows that the post leaves
    // the other codes as they were.
    conn().execute("UPDATE KORVA_MAT.ITEM_ENTRADA SET COD_AJUSTE_CREDITO_PRESUMIDO = 'MS1', "
                   "ID_HISTORICO_CRED_PRESUMIDO = 7, COD_AJUSTE_PRESUMIDO_APURACAO = 'MS2' "
                   "WHERE DESCRICAO = 'Sal'",
                   {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet3);
        db::Query &q = d.Q_NotaEntradaICMS;
        posiciona(q, item("Sal"));
        EXPECT_EQ(q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").asString(),
                  "Crédito presumido carnes");
        EXPECT_TRUE(digita(*d.cxGrid4, "COD_AJUSTE_CREDITO_PRESUMIDO", ""));
        EXPECT_TRUE(digita(*d.cxGrid4, "ID_HISTORICO_CRED_PRESUMIDO", ""));
        // The description goes together with the id, before the row is posted.
        EXPECT_TRUE(q.fieldByName("DESCRICAO_HIST_CRED_PRESUMIDO").isNull());
        q.post();
    });
    // NVL is needed because a null would vanish in the joined text, and the result would not show
    // which part was empty.
    EXPECT_EQ(visto("SELECT NVL(COD_AJUSTE_CREDITO_PRESUMIDO, 'nulo') || '/' || "
                    "NVL(TO_CHAR(ID_HISTORICO_CRED_PRESUMIDO), 'nulo') || '/' || "
                    "COD_AJUSTE_PRESUMIDO_APURACAO FROM KORVA_MAT.ITEM_ENTRADA "
                    "WHERE DESCRICAO = 'Sal'"),
              "nulo/nulo/MS2");
}

TEST_F(RevisaoNotas, AnUnknownHistoryIsRefusedAndTheRowsOwnHistoryChangesNothing) {
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet2);
        db::Query &q = d.Q_NotaSaidaICMS;
        posiciona(q, item("Alcatra"));
        // The fixture has histories 7 and 8 only. The refused cell reports false, gives a message
        // and leaves the field null.
        EXPECT_FALSE(digita(*d.cxGrid1, "ID_HISTORICO_CRED_PRESUMIDO", "99"));
        ASSERT_FALSE(mensagens.empty());
        EXPECT_EQ(mensagens.back(), "Código Histórico 99 inválido ou não cadastrado.");
        EXPECT_TRUE(q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").isNull());
        EXPECT_TRUE(digita(*d.cxGrid1, "ID_HISTORICO_CRED_PRESUMIDO", "8"));
        q.post();
        // Typing the value the row already has is accepted but opens no edit, so the dataset stays
        // in Browse and the call below finds nothing to write.
        EXPECT_TRUE(digita(*d.cxGrid1, "ID_HISTORICO_CRED_PRESUMIDO", "8"));
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
        EXPECT_FALSE(d.AtualizaCreditoPresumidoManual());
    });
    EXPECT_EQ(visto("SELECT ID_HISTORICO_CRED_PRESUMIDO FROM KORVA_NFE.ITEM_NOTA WHERE "
                    "DESCRICAO = 'Alcatra'"),
              "8");
}

// The lock is checked on both pages: five columns refuse edits and lose their colour, while the
// mark stays a box the user can tick.
TEST_F(RevisaoNotas, AClosedPeriodLocksTheCodeColumnsAndTheBatchButtonsButMarkingWorks) {
    // No condition is needed, as the fixture has a single assessment.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'FISCAL', "
                   "DATA_FECHAMENTO = TO_DATE('05/04/2024', 'DD/MM/YYYY')",
                   {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        for (ui::TabSheet *p : {d.TabSheet2, d.TabSheet3}) {
            pagina(d, p);
            ui::DBGrid &g = p == d.TabSheet2 ? *d.cxGrid1 : *d.cxGrid4;
            auto *m = g.tableView()->model();
            for (const char *c : {"COD_AJUSTE_CREDITO_PRESUMIDO", "ID_HISTORICO_CRED_PRESUMIDO",
                                  "DESCRICAO_HIST_CRED_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO",
                                  "COD_AJUSTE_ICMS_DESONERADO"}) {
                SCOPED_TRACE(c);
                // Columns are found by their field, since their positions may differ between the
                // two grids.
                const int col = g.columnByField(c)->index();
                EXPECT_FALSE(m->flags(m->index(0, col)) & Qt::ItemIsEditable);
                EXPECT_FALSE(g.column(col).background().isValid());
            }
            EXPECT_TRUE(m->flags(m->index(0, g.columnByField("SELECIONADO")->index())) &
                        Qt::ItemIsUserCheckable);
            d.MarcaItensNotas(0, p == d.TabSheet2 ? "S" : "E");
            // Four outgoing items against two incoming ones.
            EXPECT_EQ(marcas(d, g), p == d.TabSheet2 ? "1111" : "11");
        }
        EXPECT_FALSE(d.SpdB_CreditoPresumido_Debito->isEnabled());
        EXPECT_FALSE(d.SpdB_CreditoPresumido_Credito->isEnabled());
    });
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) { (void)d; });
    // Only the user is cleared and the closing date stays. The columns open up again all the same,
    // so the lock follows USUARIO_FECHAMENTO.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL", {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet2);
        auto *m = d.cxGrid1->tableView()->model();
        const int col = d.cxGrid1->columnByField("COD_AJUSTE_CREDITO_PRESUMIDO")->index();
        EXPECT_TRUE(m->flags(m->index(0, col)) & Qt::ItemIsEditable);
        // The background colour marks a column open to typing; in the closed period above, the
        // same column had none.
        EXPECT_EQ(d.cxGrid1->column(col).background(), QColor(0xFF, 0xFF, 0xC8));
        EXPECT_TRUE(d.SpdB_CreditoPresumido_Debito->isEnabled());
    });
}

TEST_F(RevisaoNotas, TheReversalAndReliefColumnsShowOnlyWhenThePeriodHasThem) {
    // Both pages have to be shown, as the visibility of each grid's column is checked after its
    // items have been loaded.
    const auto paginas = [](TF_ApuracaoIcmsIPIDetalhe &d) {
        pagina(d, d.TabSheet2);
        pagina(d, d.TabSheet3);
    };
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        paginas(d);
        EXPECT_FALSE(d.cxGrid1->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO")->visible());
        EXPECT_FALSE(d.cxGrid4->columnByField("VALOR_DESONERACAO_ICMS")->visible());
    });
    // One item with a value is enough to bring the column up for the whole grid.
    conn().execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET GERA_ESTORNO_DEBITO_INDEVIDO = 1, "
                   "VALOR_ESTORNO_DEBITO_INDEVIDO = 12.5 WHERE DESCRICAO = 'Costela'",
                   {});
    // A value below 1 still counts as present.
    conn().execute("UPDATE KORVA_MAT.ITEM_ENTRADA SET VALOR_DESONERACAO_ICMS = 0.6 "
                   "WHERE DESCRICAO = 'Boi'",
                   {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        paginas(d);
        ui::GridColumn &estorno = *d.cxGrid1->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO");
        EXPECT_TRUE(estorno.visible());
        // Costela's is the only value, so the footer is the same 12,50. The texts of the grid
        // start with a space, here and in the summaries.
        EXPECT_EQ(d.cxGrid1->footerText(estorno.index()), " 12,50");
        EXPECT_TRUE(d.cxGrid4->columnByField("VALOR_DESONERACAO_ICMS")->visible());
    });
}

// The cancelled note has a code of its own, 5102, so if the CFOP summary counted it, a second row
// would appear.
TEST_F(RevisaoNotas, TheSummariesSumByCfopAndStateAndTheCfopOneLeavesOutCancelledNotes) {
    erpdb::NoteData cancelada;
    cancelada.number = 3;
    cancelada.entity = static_cast<long>(
        scalar("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Cliente MS'").toInteger());
    cancelada.issued = data(2024, 3, 7);
    // The letter C in this column is what makes the note a cancelled one.
    cancelada.extra = {{"SITUACAO_NFE", "C"}};
    erpdb::ItemData i;
    i.cfop = 5102;
    i.unitPrice = 77;
    builder().addOutgoing(cancelada, {i});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        // Summed when their pages first show.
        EXPECT_FALSE(d.Q_CFOP_SAIDA.active());
        // Index 1 is the page with the summaries, on the outgoing and on the incoming side.
        d.pgDebitos->setCurrentIndex(1);
        d.PageControlEntradas->setCurrentIndex(1);
        ASSERT_EQ(d.cxGrid2->rowCount(), 1);
        EXPECT_EQ(d.cxGrid2->cellText(0, 0), "5101");
        // 100 + 200 + 300 + 400, without the 77 of the cancelled note; the ICMS in column 3 is 12%
        // of it.
        EXPECT_EQ(d.cxGrid2->cellText(0, 1), " 1.000,00");
        EXPECT_EQ(d.cxGrid2->cellText(0, 3), " 120,00");
        EXPECT_EQ(d.cxGrid3->rowCount(), 2); // by state: the cancelled note still counts
        EXPECT_EQ(d.cxGrid6->rowCount(), 2);
        // Boi and Sal, 1000 + 50, each under its own code.
        EXPECT_EQ(d.cxGrid6->footerText(1), " 1.050,00");
        EXPECT_EQ(d.cxGrid5->cellText(0, 0), "MS");
    });
}

// The grid reads its rows one window at a time (here one row a window): marks, footers and
// posts still hold for every row its filter shows, read or not.
TEST_F(RevisaoNotas, AWindowOfRowsMarksSumsAndPostsOverEveryRowOfTheFilter) {
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        // The grid off the screen and sized by its captions reads no row by itself.
        ui::DBGrid &g = *d.cxGrid1;
        // A column that fits its values would have to read rows to measure them, which would spoil
        // the counts of keys below.
        for (int c = 0; c < g.columnCount(); ++c)
            g.column(c).setFitsValues(false);
        db::Query &q = d.Q_NotaSaidaICMS;
        // Keeps the query's own key and totals statements and changes just the window, to one row.
        q.setKeyedWindow(q.keySql(), "ID_ITEM_NOTA", 1, q.totalsSql());
        const int marca = g.columnByField("SELECIONADO")->index();
        // The period loaded again and its items read as a step on the rows reads them, the
        // page left as it is.
        const auto recarrega = [&d] {
            // Starts the count of keys over, so each part below begins with one window read and no
            // marks.
            d.CarregaTela();
            d.QueryNotas("S");
        };
        recarrega();
        // The footers come from the totals statement: no key past the first window is read.
        EXPECT_EQ(q.keysRead(), 1);
        EXPECT_EQ(g.footerText(g.columnByField("VALOR_CONTABIL")->index()), " 1.000,00");
        EXPECT_EQ(g.footerText(g.columnByField("VALOR_ICMS")->index()), " 120,00");
        // Asking for the footers has not moved the count, which was already 1 before them.
        EXPECT_EQ(q.keysRead(), 1);
        ASSERT_EQ(g.rowCount(), 4);
        // The grid knows there are four rows although the last one has not been read.
        EXPECT_FALSE(q.rowLoaded(3));

        recarrega();
        g.toggleCheck(0, marca);
        ASSERT_EQ(q.keysRead(), 1);
        // The first row was marked by hand and the other three are still unread. Inverting takes
        // the one mark away and sets three, 1000 to 0111, so unread rows are inverted like read
        // ones.
        d.MarcaItensNotas(2, "S");
        EXPECT_EQ(marcas(d, g), "0111");
        recarrega();
        ASSERT_EQ(q.keysRead(), 1);
        d.MarcaItensNotas(0, "S");
        EXPECT_EQ(marcas(d, g), "1111");
        // Also undoes marks set on rows that were unread when they were marked.
        d.MarcaItensNotas(1, "S");
        EXPECT_EQ(marcas(d, g), "0000");

        recarrega();
        g.columnByField("UF")->setFilterText("SP");
        ASSERT_EQ(g.rowCount(), 2);
        // 300 + 400: the footers follow the filter.
        EXPECT_EQ(g.footerText(g.columnByField("VALOR_CONTABIL")->index()), " 700,00");
        d.MarcaItensNotas(0, "S");
        // The filter is lifted before the check, and the marks show that the two MS items were
        // left alone.
        g.columnByField("UF")->setFilterText("");
        EXPECT_EQ(marcas(d, g), "0011");

        // Fraldinha's review, ticked at the bottom, is still there after going to the top.
        recarrega();
        g.tableView()->model()->fetchMore({}); // scrolled to the bottom
        g.toggleCheck(3, g.columnByField("CONFERIDO_ICMS")->index());
        q.first();
        g.tableView()->scrollToTop();
        // setRecNo counts from 1, so 4 is the row ticked as number 3 above.
        q.setRecNo(4);
        EXPECT_EQ(q.fieldByName("CONFERIDO_ICMS").asInteger(), 1);
        EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Fraldinha");
        // The tick is in the database as well, not just in the rows held by the dataset.
        EXPECT_EQ(scalar("SELECT CONFERIDO FROM KORVA_NFE.ITEM_NOTA WHERE DESCRICAO = 'Fraldinha'")
                      .toInteger(),
                  1);
    });
}
