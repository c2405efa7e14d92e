/*
 * Clicks the labels of the partial assessment's form and checks the entry lists they open, the
 * save that comes before a list and the figures shown after an entry. The handler that SetUp puts
 * in noParcial answers the dialogs: it records a list form in listas, then passes the form to
 * naForma, where a test types entries or reads the database while the form is open. All this
 * happens inside the click, so a test sets naForma and clears listas before it and checks the
 * results after it.
 */
#include "fixture_parcial.h"

#include "assessment/apuracao_cad_historico.h"
#include "assessment/apuracao_inserir_cad_historico.h"

#include "framework/pesquisa_global_instancias.h"

#include <QLabel>
#include <QTest>

using apuracao::TF_ApuracaoICMSCadHistorico;
using apuracao::TF_ApuracaoICMSInserirCadHistorico;
using apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

// The partial of the computing fixture with an ICMS debit history, and each entry list the
// partial form opens recorded as it is shown.
class DetalhesParcial : public CalculoParcial {
protected:
    // The base SetUp runs first, since the history is added through its builder(). The returned id
    // is kept so that tests can type it as the entry's Código.
    void SetUp() override {
        CalculoParcial::SetUp();
        // Paired with LiberaPesquisasGlobais in TearDown, so the global searches last for one
        // test.
        framework::CriaPesquisasGlobais();
        outrosDebitos =
            builder().addHistory({.description = "Outros débitos", .type = "D", .subitem = "2.1"});
        // The lambda captures this and looks at naForma when a dialog appears, so a test can
        // change the handler while the partial's form is already open. Questions and messages,
        // which are not forms, get No.
        noParcial = [this](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form)
                return ui::ModalResult::No;
            // The cast below is valid only for a form of this name. An entry form skips the
            // recording but still reaches naForma.
            if (r.form->name() == "F_ApuracaoICMSCadHistorico") {
                auto &l = static_cast<TF_ApuracaoICMSCadHistorico &>(*r.form);
                // Recorded before naForma runs, so valores holds the entries present at opening
                // and not one typed afterwards.
                listas.push_back({l.caption(), l.tipo(), l.idApuracao(), l.parcial(), {}});
                for (l.MainTable.first(); !l.MainTable.eof(); l.MainTable.next())
                    listas.back().valores.push_back(l.MainTable.fieldByName("Valor").asFloat());
            }
            // Works on a copy because the call can come back here: a handler that clicks B_Novo
            // opens the entry form, and this lambda runs again inside the first call. An empty
            // naForma is skipped.
            if (auto h = naForma)
                h(*r.form);
            // Cancel closes the form once the handler is done. An entry saved with B_Grava is
            // already in the table and stays.
            return ui::ModalResult::Cancel;
        };
    }
    void TearDown() override {
        CalculoParcial::TearDown();
        framework::LiberaPesquisasGlobais();
    }
    // Searches the label below `onde`, which may be the whole form or the panel of one state's
    // column. A label that isn't found fails the test, but the assertion returns from this helper
    // only.
    static void clicaRotulo(QWidget &onde, const char *nome) {
        auto *rotulo = onde.findChild<QLabel *>(nome);
        ASSERT_NE(rotulo, nullptr) << nome;
        QTest::mouseClick(rotulo, Qt::LeftButton);
    }
    // Types an entry into the entry form and saves it.
    static void digita(TF_ApuracaoICMSInserirCadHistorico &f, long long codigo, double valor) {
        // The entry form edits the row of the list that opened it, so the values go into the
        // MainTable of f.Lista.
        db::Query &m = f.Lista.MainTable;
        m.fieldByName("Código").setValue(db::Value(codigo));
        m.fieldByName("Valor").setAsFloat(valor);
        // Typed only where the list's table has this column; fieldByName is kept for the fields
        // that both kinds of list used here have.
        if (m.findField("CODIGO_AJUSTE"))
            m.fieldByName("CODIGO_AJUSTE").setValue(db::Value("MS000001"));
        // A refusal raised by the save is reported as a message and does not escape from the
        // click.
        ui::guarded([&f] { f.B_Grava->click(); });
    }

    // A copy of what the list form showed, because the form is closed by the time the test checks
    // it.
    struct Lista {
        std::string caption, tipo;
        long long id;
        int parcial;
        std::vector<double> valores;
    };
    std::vector<Lista> listas;
    // Receives list forms and entry forms alike, so a handler that expects both tells them apart
    // by name.
    std::function<void(ui::Form &)> naForma;
    long outrosDebitos = 0;
};

// Six ICMS labels and five IPI ones. Label10, for example, must give the caption "Detalhes
// Deduções - ICMS" and the type ICMS. Label20's caption ends in "ICMS IPI", unlike the other IPI
// ones, and is compared as it stands.
TEST_F(DetalhesParcial, EachBookLabelOpensThePartialsOwnListOfItsGroup) {
    const struct {
        const char *rotulo, *tipo, *detalhe;
    } casos[] = {
        {"Label15", "ICMS", "Outros Débitos - ICMS"},
        {"Label16", "ICMS", "Estorno de Créditos - ICMS"},
        {"Label1", "ICMS", "Outros Créditos - ICMS"},
        {"Label2", "ICMS", "Estorno de Débitos - ICMS"},
        {"Label10", "ICMS", "Deduções - ICMS"},
        {"Label4", "ICMS", "Valores recolhidos ou a recolher extra-apuração - ICMS"},
        {"Label17", "IPI", "Outros Débitos - IPI"},
        {"Label18", "IPI", "Estorno de Créditos - IPI"},
        {"Label20", "IPI", "Outros Créditos - ICMS IPI"},
        {"Label21", "IPI", "Estorno de Débitos - IPI"},
        {"Label22", "IPI", "Deduções - IPI"},
    };
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        // The detail form's name for the extra-assessment label is not the partial's.
        EXPECT_EQ(f.findChild<QLabel *>("Label32"), nullptr);
        for (const auto &c : casos) {
            SCOPED_TRACE(c.rotulo);
            // Emptied for each label, so that a size of 1 proves this very click opened one list
            // and listas[0] belongs to it.
            listas.clear();
            clicaRotulo(f, c.rotulo);
            ASSERT_EQ(listas.size(), 1u);
            EXPECT_EQ(listas[0].caption, std::string("Detalhes ") + c.detalhe);
            EXPECT_EQ(listas[0].tipo, c.tipo);
            // The key is the partial's own id, not that of its main assessment.
            EXPECT_EQ(listas[0].id, parcial);
            EXPECT_EQ(listas[0].parcial, 1);
        }
    });
}

TEST_F(DetalhesParcial, ALabelSavesThePartialFirstAndARefusedSaveOpensNoList) {
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        db::Query &p = f.Detalhe.Q_ApuracaoParcial;
        // The fields below can be set without a call to edit() because the form holds the partial
        // in edit.
        ASSERT_EQ(p.state(), db::DataSetState::Edit);
        p.fieldByName("CODIGO_RECEITA_EFD").setAsString("046-9");
        std::string vistoAoAbrir;
        // Reads the database while the list is open. Finding 046-9 there shows that the save came
        // before the list and not when it closed.
        naForma = [&](ui::Form &) { vistoAoAbrir = daParcial("CODIGO_RECEITA_EFD"); };
        clicaRotulo(f, "Label15");
        EXPECT_EQ(listas.size(), 1u);
        EXPECT_EQ(vistoAoAbrir, "046-9");
        EXPECT_EQ(p.state(), db::DataSetState::Edit);

        // One day past March, so the save that the next click starts is refused.
        p.fieldByName("DATA_FINAL").setValue(db::Value(data(2024, 4, 1)));
        listas.clear();
        mensagens.clear();
        clicaRotulo(f, "Label17");
        EXPECT_TRUE(listas.empty());
        EXPECT_EQ(mensagens, std::vector<std::string>{
                                 "Não é permitido informar um período que não esteja dentro do "
                                 "período da Apuração Principal! Por favor, verifique!"});
        EXPECT_EQ(daParcial("TO_CHAR(DATA_FINAL, 'DD/MM/YYYY')"), "15/03/2024");
        // Drops the refused date, so the form does not close over a pending edit that holds it.
        p.cancel();
    });
}

TEST_F(DetalhesParcial, AStateColumnsLabelOpensTheListOfThatStatesRowOfThePartial) {
    erpdb::Builder b = builder();
    const long deducao = b.addHistory({.description = "Dedução", .type = "E"});
    // ST gets rows 81 (SP) and 82 (PR), and id + 10 makes the DIFAL rows 91 and 92. As no key
    // repeats, the id of an opened list tells both its table and its state.
    for (const auto &[id, uf] : {std::pair{81, "SP"}, std::pair{82, "PR"}}) {
        b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", id},
                                                {"ID_APURACAO_ICMS", parcial},
                                                {"UF", uf},
                                                {"VALOR_SAIDA", 10}});
        b.insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", id + 10},
                                              {"ID_APURACAO_ICMS", parcial},
                                              {"UF", uf},
                                              {"ORIGEM", "D"},
                                              {"VALOR_SAIDA_DIFAL", 10}});
    }
    // Only PR's rows get an entry, 4.25 here and 7.5 for DIFAL, so a list opened for SP would come
    // up without values.
    b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                 {"ID_APURACAO_ICMS_ST", 82},
                                                 {"ID_APURACAO_ICMS", parcial},
                                                 {"ID_HISTORICO_ICMS", deducao},
                                                 {"VALOR", 4.25}});
    b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 1},
                                               {"ID_APURACAO_DIFAL", 92},
                                               {"ID_HISTORICO_ICMS", outrosDebitos},
                                               {"VALOR", 7.5}});
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        const struct {
            apuracao::TControlGrid *grade;
            db::Query &resumo;
            const char *rotulo, *tipo, *detalhe;
            long long chave;
            double valor;
        } casos[] = {
            {f.dcgICMSST, f.Q_ResumoIcmsST, "lblDetalheDeducoesST", "ST", "Deduções - ICMS ST", 82,
             4.25},
            {f.dcgDIFAL, f.Q_ResumoDIFAL, "lblDetalheDebitoDIFAL", "DIFAL",
             "Outros Débitos - DIFAL", 92, 7.5},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.rotulo);
            ASSERT_EQ(c.grade->columnCount(), 2);
            // recNo counts from 1 and the grid's columns from 0. A missing PR gives -1, which the
            // next assertion stops before it is used as an index.
            const int coluna = c.resumo.locate("UF", db::Value("PR")) ? c.resumo.recNo() - 1 : -1;
            ASSERT_GE(coluna, 0);
            // Undoes the move made by locate, so the click starts from the summary's first row
            // whichever row PR has.
            c.resumo.first();
            // Every label saves the partial first, the DIFAL ones too.
            f.Detalhe.Q_ApuracaoParcial.fieldByName("CODIGO_RECEITA_EFD").setAsString(c.tipo);
            listas.clear();
            // The label is looked up inside PR's panel, since its name alone does not say which
            // state is meant. The panel is fetched anew for the click, as the columns are rebuilt
            // after a list closes.
            clicaRotulo(*c.grade->coluna(coluna).painel, c.rotulo);
            ASSERT_EQ(listas.size(), 1u);
            EXPECT_EQ(listas[0].caption, std::string("Detalhes ") + c.detalhe);
            EXPECT_EQ(listas[0].id, c.chave);
            EXPECT_EQ(listas[0].parcial, 1);
            EXPECT_EQ(listas[0].valores, std::vector<double>{c.valor});
            // The case's type serves as the typed code, so the DIFAL case cannot pass on the "ST"
            // saved by the one before.
            EXPECT_EQ(daParcial("CODIGO_RECEITA_EFD"), c.tipo);
            // The summary was reread and is back in edit, its two columns rebuilt.
            EXPECT_EQ(c.grade->columnCount(), 2);
            EXPECT_EQ(c.resumo.state(), db::DataSetState::Edit);
        }
    });
}

TEST_F(DetalhesParcial, AnEntryTypedFromALabelMovesThePartialsFigure) {
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        EXPECT_EQ(livro(f, "txtOUTROS_DEBITOS_ICMSIcms"), "0,00");
        // Runs twice for one click: for the list, where B_Novo opens the entry form, and then,
        // nested in that call, for the entry form itself.
        naForma = [&](ui::Form &form) {
            if (form.name() == "F_ApuracaoICMSCadHistorico")
                static_cast<TF_ApuracaoICMSCadHistorico &>(form).B_Novo->click();
            else
                digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form), outrosDebitos,
                       215.35);
        };
        clicaRotulo(f, "Label15");
        // The sales of the partial's days (120,00) and the entry.
        EXPECT_EQ(livro(f, "txtOUTROS_DEBITOS_ICMSIcms"), "215,35");
        EXPECT_EQ(livro(f, "txtTOTAL_DEBITO_IMPOSTO_ICMSIcms"), "335,35");
    });
    // The entry is stored once and under the partial's id, so the figure on the form is not merely
    // a value on the screen.
    EXPECT_EQ(visto("SELECT COUNT(*) || ' ' || SUM(VALOR) FROM KORVA_FIS.APURACAO_ICMS_ITEM "
                    "WHERE ID_APURACAO_ICMS = " +
                    std::to_string(parcial)),
              "1 215,35");
}

// An IPI entry needs the partial's row in APURACAO_IPI, which the computation writes. The same
// label is therefore tried before and after btnApurar.
TEST_F(DetalhesParcial, ThePartialsIpiListTakesEntriesOnceItsComputationWroteItsIpiRow) {
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        bool formulario = false;
        naForma = [&](ui::Form &form) {
            // The refusal comes out of B_Novo's click, so it is guarded here to end up in
            // mensagens. The flag stays false because the entry form never opens.
            if (form.name() == "F_ApuracaoICMSCadHistorico")
                ui::guarded(
                    [&] { static_cast<TF_ApuracaoICMSCadHistorico &>(form).B_Novo->click(); });
            else
                formulario = true;
        };
        mensagens.clear();
        clicaRotulo(f, "Label22");
        EXPECT_FALSE(formulario);
        EXPECT_EQ(mensagens, std::vector<std::string>{"O IPI do período ainda não foi apurado. "
                                                      "Apure o período antes de lançar ajustes "
                                                      "de IPI."});

        // Without a handler, a form shown during the computation is just cancelled.
        naForma = nullptr;
        clica(f.btnApurar);
        EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " +
                        std::to_string(parcial)),
                  "1");
        mensagens.clear();
        naForma = [&](ui::Form &form) {
            if (form.name() == "F_ApuracaoICMSCadHistorico")
                static_cast<TF_ApuracaoICMSCadHistorico &>(form).B_Novo->click();
            else
                digita(static_cast<TF_ApuracaoICMSInserirCadHistorico &>(form), 1, 20.5);
        };
        clicaRotulo(f, "Label22");
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        // IPI of the partial's days: 50,00 + 7,00, less the deduction.
        EXPECT_EQ(livro(f, "txtDEDUCAO_IPIIpi"), "20,50");
        // 57,00 less 20,50 leaves 36,50.
        EXPECT_EQ(livro(f, "txtIMPOSTO_RECOLHER_IPIIpi"), "36,50");
    });
}
