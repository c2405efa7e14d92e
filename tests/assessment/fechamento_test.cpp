/*
 * Drives the closing and reopening of an ICMS period through the detail form, and checks the
 * messages shown, the state left on the form and the rows left in the tables. FechamentoPeriodo
 * builds one book with known totals, and pressiona clicks the button that both closes and reopens.
 * ChecagensFechamento changes that book with the SQL of a case before the click, while the plain
 * tests check the copied totals, a write that fails and the reopening. DuasSessoes opens a second
 * user's form inside the first user's. There the session that acts is the one whose database
 * component is registered first, so a test has to hand the turn over before it clicks on the other
 * side.
 */
#include "fixture_apuracao.h"

#include "framework/erro.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// March 2024 of company 1 (company 2 shares its CNPJ), computed on 11/04/2024, after February
// was closed on 10/04/2024. Its book:
// - debit: sales 1.200,00 + credit reversals 25,00 = 1.225,00;
// - credit: purchases 140,00 + other credits 40,00 + debit reversals 10,00 = 190,00, and
//   February's 150,00 = 340,00;
// - balance 885,00, deductions 85,00, ICMS to pay 800,00.
// ST: SP due 300,00, PR 50,00 of credit; DIFAL SP due 60,00; FCP SP nothing due. Every
// payment datum that is due is filled in.
class FechamentoPeriodo : public ApuracaoFixture {
protected:
    // Runs before each test and each parameterised case, so a case may change any row without
    // affecting the next. The base SetUp has to come first, since the builder works on the
    // connection it opens. The adjustments and state rows come last because they carry the id of
    // March.
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        empresa(2);
        erpdb::Builder b = builder();
        erpdb::NoteData venda;
        venda.entity = b.addEntity({});
        venda.issued = data(2024, 3, 10);
        erpdb::ItemData vendido;
        // 10.000,00 at 12% gives the 1.200,00 of sales that the closing must find in the notes; no
        // total is written on the March row itself.
        vendido.unitPrice = 10000;
        vendido.icmsRate = 12;
        b.addOutgoing(venda, {vendido});
        // Copying the sale keeps its entity and its issue date of 10 March, so the purchase falls
        // in the same period; just the number changes. Its item of 2.000,00 at 7% gives the 140,00
        // of credit.
        erpdb::NoteData compra = venda;
        compra.number = 2;
        erpdb::ItemData comprado;
        comprado.cfop = 1101;
        comprado.unitPrice = 2000;
        comprado.icmsRate = 7;
        b.addIncoming(compra, {comprado});
        // The payment data below refer to this obligation by its id 7, both on the March row and
        // on the state rows.
        b.insert(
            "KORVA_FIS.TABELA_OBRIGACAO_ICMS",
            {{"ID_TABELA_OBRIGACAO_ICMS", 7}, {"CODIGO_OBRIGACAO", "000"}, {"DESCRICAO", "x"}});
        const erpdb::Columns comuns{{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}};
        erpdb::Columns fev = comuns;
        // February is closed on 10/04, one day before March is computed on 11/04. Closing March
        // depends on that order: the case that moves this date to 12/04 is refused and asks for a
        // new computation. The 150 carried forward here becomes the previous period's credit in
        // March.
        fev.insert({{"SALDO_CREDOR_TRANSPORTAR", 150},
                    {"DATA_APURACAO", data(2024, 4, 9)},
                    {"USUARIO_FECHAMENTO", "ANA"},
                    {"DATA_FECHAMENTO", data(2024, 4, 10)}});
        fevereiro = b.addAssessment(1, 2024, 2, fev);
        erpdb::Columns mar = comuns;
        // With no closing date the period starts open, and the three payment data are filled in
        // because March ends with 800,00 to pay. Cases blank them one at a time to reach each
        // message.
        mar.insert({{"DATA_APURACAO", data(2024, 4, 11)},
                    {"USUARIO_APURACAO", "KORVA"},
                    {"ID_TABELA_OBRIGACAO_ICMS", 7},
                    {"CODIGO_RECEITA_EFD", "046-2"},
                    {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 15)}});
        marco = b.addAssessment(1, 2024, 3, mar);
        // Books one adjustment on March. Type and reversal flag together choose the total it goes
        // to: "C" reversed adds 25 to the debit side, "C" plain adds 40 to the credit side, "D"
        // reversed adds 10 to the credit side, and "E" is the deduction of 85.
        auto lancamento = [&](const char *tipo, bool estorno, double valor) {
            erpdb::HistoryData h;
            h.description = tipo;
            h.type = tipo;
            h.reversal = estorno;
            b.addAdjustment(marco, b.addHistory(h), valor);
        };
        lancamento("C", true, 25);
        lancamento("C", false, 40);
        lancamento("D", true, 10);
        lancamento("E", false, 85);
        const erpdb::Columns pagamento{{"ID_TABELA_OBRIGACAO_ICMS", 7},
                                       {"CODIGO_RECEITA_EFD", "100099"},
                                       {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 9)}};
        // Inserts a state row of March that has tax due, adding the payment data to the columns
        // given. The row is taken by value, so the merge doesn't touch the caller's columns. It
        // reads marco, which must already be set.
        auto estado = [&](const char *tabela, erpdb::Columns linha) {
            linha.insert(pagamento.begin(), pagamento.end());
            linha["ID_APURACAO_ICMS"] = marco;
            b.insert(tabela, linha);
        };
        estado("KORVA_FIS.APURACAO_ICMS_ST",
               {{"ID_APURACAO_ICMS_ST", 1}, {"UF", "SP"}, {"VALOR_SAIDA", 300}});
        // Inserted without the helper, and so without payment data: PR has only 50,00 of credit
        // and nothing due, and the closing must accept it as it is.
        b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 2},
                                                {"ID_APURACAO_ICMS", marco},
                                                {"UF", "PR"},
                                                {"VALOR_ENTRADA", 50}});
        // The return of 4 sits beside a tax of 60, which shows later that the closing copies the
        // return to the credit total without lowering the tax to 56.
        estado("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", 1},
                                            {"UF", "SP"},
                                            {"ORIGEM", "D"},
                                            {"VALOR_SAIDA_DIFAL", 60},
                                            {"VALOR_DEVOLUCAO_DIFAL", 4},
                                            {"SALDO_DEVEDOR", 60},
                                            {"IMPOSTO_RECOLHER", 60}});
        // Origin "F" is the row that messages call FCP, and "D" the one they call DIFAL. Zero to
        // pay excuses the missing payment data; the case that raises it to 30 without an
        // obligation gets the FCP message.
        b.insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", 2},
                                              {"ID_APURACAO_ICMS", marco},
                                              {"UF", "SP"},
                                              {"ORIGEM", "F"},
                                              {"IMPOSTO_RECOLHER", 0}});
    }
    // The argument is pasted into the SELECT as it stands, so it may be a whole expression. Tests
    // join several columns with spaces and compare them as one string, such as "1200 25 1225".
    std::string deMarco(const std::string &coluna) {
        return visto(
            "SELECT " + coluna +
            " FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + std::to_string(marco));
    }
    // Presses "Fechar"/"Reabrir" on the closing page of assessment `id`, then runs `olha`.
    void pressiona(long id, const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha = {}) {
        // `olha` runs after the click and while the form is still open, so it can read the
        // captions and the enabled state that the click left. Checks on the tables can wait until
        // this method returns.
        abreDetalhe(1, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.PageControl1->setActivePage(d.TabSheet4);
            clica(d.btnReabrir);
            if (olha)
                olha(d);
        });
    }
    // Ids given by the builder in SetUp; they are 0 until then.
    long fevereiro = 0, marco = 0;
};

// One row of the table of cases. `nome` also becomes part of the test's name, so it must be unique
// and made of ASCII letters, digits and underscores, as GoogleTest requires.
struct CasoFechamento {
    const char *nome;
    const char *sql;      // run before the closing
    const char *mensagem; // nullptr: the period closes
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its output.
// Without it the struct would be printed as raw bytes.
void PrintTo(const CasoFechamento &c, std::ostream *os) {
    *os << c.nome;
}

class ChecagensFechamento : public FechamentoPeriodo,
                            public ::testing::WithParamInterface<CasoFechamento> {};

TEST_P(ChecagensFechamento, RefuseWithTheirMessageAndCloseNothing) {
    const CasoFechamento &c = GetParam();
    const std::string sql = c.sql;
    // Runs the statements one by one, cut at each semicolon. "A;B" runs "A" from 0 to 1, then
    // finds no more semicolons, takes the end of the text and runs "B". Empty text never enters
    // the loop, and an empty piece is skipped. A semicolon inside a quoted literal would cut there
    // too, so the cases must not use one.
    for (size_t at = 0, fim; at < sql.size(); at = fim + 1) {
        fim = sql.find(';', at);
        if (fim == std::string::npos)
            fim = sql.size();
        if (fim > at)
            conn().execute(sql.substr(at, fim - at), {});
    }
    pressiona(marco);
    // A refusal must give exactly one message and leave the row alone: the null closing date reads
    // as "-" and the debit total is still 0, hence "- 0". A case with no message must stay silent
    // and get a closing date.
    if (c.mensagem) {
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0], c.mensagem);
        EXPECT_EQ(deMarco("NVL(TO_CHAR(DATA_FECHAMENTO), '-') || ' ' || TOTAL_DEBITO"), "- 0");
    } else {
        // GoogleTest evaluates what is streamed after the check only when the check fails, so
        // front() isn't called on an empty list. The same holds wherever this form is used below.
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_NE(deMarco("NVL(TO_CHAR(DATA_FECHAMENTO), '-')"), "-");
    }
}

// Shared by two cases, because an obligation of 0 has to be refused just like a null one.
const char *const kIcms = "Operação não permitida! Por favor informe o Código Obrigação para o "
                          "ICMS Próprio.";

// Each case starts from the full book, which closes as it is. Open earlier months block only under
// the same company code: January of company 2 doesn't, though the CNPJ is the same. A March that
// was never computed gets the same message as one computed before February was closed. With the
// deduction raised from 85 to 885, the balance of 885 leaves 0 to pay, so the blank payment data
// pass. Updates without a WHERE also reach February, which is closed already. The lambda at the
// end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChecagensFechamento,
    ::testing::Values(
        CasoFechamento{"tudo_em_ordem", "", nullptr},
        CasoFechamento{"anterior_aberta_do_mesmo_codigo",
                       "INSERT INTO KORVA_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, "
                       "TIPO, DATA_INICIAL, DATA_FINAL) VALUES (90, 1, 'P', "
                       "TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/01/2024', 'DD/MM/YYYY'))",
                       "Operação não permitida! Existem períodos anteriores em aberto: 01/2024."},
        // The earliest open month is named, across the year's turn (not the text's order).
        CasoFechamento{"duas_anteriores_abertas",
                       "INSERT INTO KORVA_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, "
                       "TIPO, DATA_INICIAL, DATA_FINAL) VALUES (90, 1, 'P', "
                       "TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/01/2024', 'DD/MM/YYYY'));"
                       "INSERT INTO KORVA_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, "
                       "TIPO, DATA_INICIAL, DATA_FINAL) VALUES (91, 1, 'P', "
                       "TO_DATE('01/11/2023', 'DD/MM/YYYY'), TO_DATE('30/11/2023', 'DD/MM/YYYY'))",
                       "Operação não permitida! Existem períodos anteriores em aberto: 11/2023."},
        CasoFechamento{"anterior_aberta_de_outro_codigo_do_cnpj",
                       "INSERT INTO KORVA_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, "
                       "TIPO, DATA_INICIAL, DATA_FINAL) VALUES (90, 2, 'P', "
                       "TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('31/01/2024', 'DD/MM/YYYY'))",
                       nullptr},
        CasoFechamento{"anterior_fechada_depois_da_apuracao",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = "
                       "TO_DATE('12/04/2024', 'DD/MM/YYYY') WHERE MES = 2",
                       "Operação não permitida! Por favor apure novamente o período pois existem "
                       "lançamentos anteriores fechados após a apuração atual."},
        CasoFechamento{"nunca_apurada",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_APURACAO = NULL WHERE MES = 3",
                       "Operação não permitida! Por favor apure novamente o período pois existem "
                       "lançamentos anteriores fechados após a apuração atual."},
        CasoFechamento{"icms_sem_obrigacao",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = NULL", kIcms},
        CasoFechamento{"icms_obrigacao_zero",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = 0", kIcms},
        CasoFechamento{"icms_receita_em_branco",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET CODIGO_RECEITA_EFD = '   '",
                       "Operação não permitida! Por favor informe o Código Receita para o ICMS "
                       "Próprio."},
        CasoFechamento{"icms_sem_vencimento",
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_VENCIMENTO_RECOLHER = NULL",
                       "Operação não permitida! Por favor informe a Data do Vencimento do "
                       "recolhimento para o ICMS Próprio."},
        // Deductions of 885,00 leave nothing to pay: no payment data needed.
        CasoFechamento{"icms_zero_sem_dados",
                       "UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET VALOR = 885 WHERE VALOR = 85;"
                       "UPDATE KORVA_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = NULL, "
                       "CODIGO_RECEITA_EFD = NULL, DATA_VENCIMENTO_RECOLHER = NULL",
                       nullptr},
        CasoFechamento{"st_devido_sem_receita",
                       "UPDATE KORVA_FIS.APURACAO_ICMS_ST SET CODIGO_RECEITA_EFD = NULL",
                       "Operação não permitida! Por favor informe o Código Receita para o ICMS ST "
                       "(SP)."},
        CasoFechamento{"st_sem_devido_sem_dados",
                       "UPDATE KORVA_FIS.APURACAO_ICMS_ST SET CODIGO_RECEITA_EFD = NULL, "
                       "ID_TABELA_OBRIGACAO_ICMS = NULL WHERE UF = 'PR'",
                       nullptr},
        CasoFechamento{"difal_sem_vencimento",
                       "UPDATE KORVA_FIS.APURACAO_DIFAL SET DATA_VENCIMENTO_RECOLHER = NULL",
                       "Operação não permitida! Por favor informe a Data do Vencimento do "
                       "recolhimento para o DIFAL (SP)."},
        CasoFechamento{"fcp_devido_sem_obrigacao",
                       "UPDATE KORVA_FIS.APURACAO_DIFAL SET IMPOSTO_RECOLHER = 30, "
                       "ID_TABELA_OBRIGACAO_ICMS = NULL WHERE ORIGEM = 'F'",
                       "Operação não permitida! Por favor informe o Código Obrigação para o FCP "
                       "(SP)."}),
    [](const ::testing::TestParamInfo<CasoFechamento> &i) { return std::string(i.param.nome); });

TEST_F(FechamentoPeriodo, ClosingCopiesTheTotalsAndClosesThePartialsWithIt) {
    // A partial covering 1 to 15 March under the month's assessment. It isn't opened in the form:
    // the closing of the month must reach it.
    const long parcial = builder().addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
    // The IPI rows carry the same ids as the ICMS assessments they go with, one for the month and
    // one for the partial.
    for (long id : {marco, parcial})
        builder().insert("KORVA_FIS.APURACAO_IPI",
                         {{"ID_APURACAO_IPI", id}, {"CODIGO_EMPRESA", 1}});
    // Puts the server's clock three days ahead, 3 * 86400 = 259200 seconds. The dates compared
    // below then match only if the closing took its date from the server and not from the local
    // clock.
    db::sqlite::setServerClockOffsetSeconds(3 * 86400);
    // Once closed, the same button offers to reopen, and whatever could change the figures is
    // locked: computing, adding a partial and editing the initial date.
    pressiona(marco, [](TF_ApuracaoIcmsIPIDetalhe &d) {
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        EXPECT_FALSE(d.btnApurar->isEnabled());
        EXPECT_FALSE(d.B_IncluiApuracaoParcial->isEnabled());
        EXPECT_TRUE(d.dtpDataInicial->isReadOnly());
    });
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    // The user is the one the fixture connected as, and the date is today plus the three days of
    // the clock's offset.
    const std::string fechamento = "KORVA " + hojeMais(3);
    const std::string colunaFechamento =
        "USUARIO_FECHAMENTO || ' ' || TO_CHAR(DATA_FECHAMENTO, 'DD/MM/YYYY')";
    EXPECT_EQ(deMarco(colunaFechamento), fechamento);
    EXPECT_EQ(deMarco("VALOR_SAIDA || ' ' || ESTORNO_CREDITO || ' ' || TOTAL_DEBITO"),
              "1200 25 1225");
    // The four credits add up to 340: 140 + 10 + 150 from the columns read here, plus the 40 of
    // other credits, which shows only in the total.
    EXPECT_EQ(deMarco("VALOR_ENTRADA || ' ' || ESTORNO_DEBITO || ' ' || "
                      "SALDO_CREDOR_PERIODO_ANTERIOR || ' ' || TOTAL_CREDITO"),
              "140 10 150 340");
    // 1225 - 340 = 885 of balance, less 85 of deductions leaves 800 to pay. As the period ends in
    // debit, nothing is carried forward.
    EXPECT_EQ(deMarco("SALDO_DEVEDOR || ' ' || DEDUCAO || ' ' || IMPOSTO_RECOLHER || ' ' || "
                      "SALDO_CREDOR_TRANSPORTAR"),
              "885 85 800 0");
    // The partial, both IPI rows and the state rows' totals, with the same user and date.
    EXPECT_EQ(
        visto("SELECT " + colunaFechamento +
              " FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + std::to_string(parcial)),
        fechamento);
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_IPI WHERE " + colunaFechamento +
                    " = '" + fechamento + "'"),
              "2");
    // Each text holds debit total, tax to pay and credit to carry. PR, with 50 of credit and no
    // debit, carries 50 forward; SP owes its whole 300.
    for (auto [uf, totais] : {std::pair{"PR", "0 0 50"}, std::pair{"SP", "300 300 0"}})
        EXPECT_EQ(visto(std::string("SELECT TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER || ' ' || "
                                    "SALDO_CREDOR_TRANSPORTAR FROM KORVA_FIS.APURACAO_ICMS_ST "
                                    "WHERE UF = '") +
                        uf + "'"),
                  totais);
    // The return of 4 appears as the credit total, while the tax stays at the 60 already on the
    // row.
    EXPECT_EQ(visto("SELECT TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER || ' ' || TOTAL_CREDITO || "
                    "' ' || VALOR_DEVOLUCAO_DIFAL FROM KORVA_FIS.APURACAO_DIFAL WHERE ORIGEM = "
                    "'D'"),
              "60 60 4 4");
    // The FCP row has no amounts besides its zero to pay, and its debit total is still null after
    // the closing.
    EXPECT_EQ(visto("SELECT NVL(TO_CHAR(TOTAL_DEBITO), '-') FROM KORVA_FIS.APURACAO_DIFAL WHERE "
                    "ORIGEM = 'F'"),
              "-");
}

// Looks at the open form after a write has failed halfway: the record in memory must be as it was
// before the click, so that the user can try again from the same form.
TEST_F(FechamentoPeriodo, AFailingWriteBackLeavesEverythingOpenAndTheRecordAsItWas) {
    const long parcial = builder().addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
    // executeNative takes the trigger in SQLite's own syntax, where the quoted name with the dot
    // is a single identifier. RAISE(ABORT) undoes just the statement that fires it and leaves the
    // transaction open, so undoing the earlier writes is up to the closing itself.
    conn().executeNative("CREATE TRIGGER falha_difal BEFORE UPDATE ON \"KORVA_FIS.APURACAO_DIFAL\" "
                         "BEGIN SELECT RAISE(ABORT, 'DIFAL bloqueado'); END");
    pressiona(marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_NE(mensagens[0].find("DIFAL bloqueado"), std::string::npos) << mensagens[0];
        EXPECT_FALSE(database->inTransaction());
        db::Query &m = lista->MainTable;
        // The dataset is still in edit state, with the closing date and the debit total back at
        // their values from before the click. Had they kept the new values, the form would show as
        // closed a period that the table holds open.
        EXPECT_EQ(m.state(), db::DataSetState::Edit);
        EXPECT_TRUE(m.fieldByName("DATA_FECHAMENTO").isNull());
        EXPECT_EQ(m.fieldByName("TOTAL_DEBITO").asFloat(), 0);
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_TRUE(d.btnApurar->isEnabled());
        // Once the table takes the write, the same form closes the period.
        conn().executeNative("DROP TRIGGER falha_difal");
        // Messages pile up during a test. Without this, the refusal above would still be in the
        // list and the second click would seem to have failed.
        mensagens.clear();
        clica(d.btnReabrir);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
    EXPECT_EQ(deMarco("TOTAL_DEBITO"), "1225");
    // The second attempt closes the partial together with the month, so the first one left nothing
    // that stops it.
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS WHERE DATA_FECHAMENTO IS NOT "
                    "NULL AND ID_APURACAO_ICMS IN (" +
                    std::to_string(marco) + ", " + std::to_string(parcial) + ")"),
              "2");
}

// Same failure as above, but judged by the tables once the form is gone. No IPI row is inserted
// beforehand, so a count of 0 means that the closing left none behind. The SP row must also be
// without its debit total, although the trigger is on another table.
TEST_F(FechamentoPeriodo, AFailedClosingWritesNothingAnotherSessionCanSee) {
    const long parcial = builder().addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
    conn().executeNative("CREATE TRIGGER falha_difal BEFORE UPDATE ON \"KORVA_FIS.APURACAO_DIFAL\" "
                         "BEGIN SELECT RAISE(ABORT, 'DIFAL bloqueado'); END");
    pressiona(marco);
    EXPECT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(deMarco("NVL(TO_CHAR(DATA_FECHAMENTO), '-') || ' ' || TOTAL_DEBITO"), "- 0");
    EXPECT_EQ(visto("SELECT NVL(TO_CHAR(DATA_FECHAMENTO), '-') FROM KORVA_FIS.APURACAO_ICMS "
                    "WHERE ID_APURACAO_ICMS = " +
                    std::to_string(parcial)),
              "-");
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_IPI"), "0");
    EXPECT_EQ(visto("SELECT NVL(TO_CHAR(TOTAL_DEBITO), '-') FROM KORVA_FIS.APURACAO_ICMS_ST "
                    "WHERE UF = 'SP'"),
              "-");
}

// Reopens one period per case. A refusal must leave both the month and its partial closed; a
// success must clear user and date on the two ICMS rows and the two IPI rows, and keep the totals.
TEST_F(FechamentoPeriodo, ReopeningFrom2012WithNoLaterClosingClearsOnlyTheClosing) {
    struct Caso {
        const char *nome;
        int ano, mes;
        bool posteriorFechada;
        const char *mensagem;
    };
    // December 2011 and January 2012 stand on either side of the first year allowed. The last case
    // is within the allowed years and is refused because of June 2012, closed after it.
    const Caso casos[] = {
        {"dezembro de 2011", 2011, 12, false,
         "Operação não permitida! Só é possível reabrir a apuração apartir do ano de 2012."},
        {"janeiro de 2012", 2012, 1, false, nullptr},
        {"posterior fechada", 2012, 5, true,
         "Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."},
    };
    // The fixture's February 2024 is closed and lies after all the months tried here. Left so, it
    // would count as a later closing and January 2012 could not be reopened.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = NULL", {});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        erpdb::Builder b = builder();
        // The debit total of 77 marks the row: it matches no notes, so finding it after the
        // reopening shows that the totals were neither cleared nor computed again.
        const erpdb::Columns fechada{{"CRC_CONTADOR", "MS-1"},
                                     {"DEVOLUCAO_SAIDA_CREDITO_E110", 0},
                                     {"TOTAL_DEBITO", 77},
                                     {"USUARIO_FECHAMENTO", "ANA"},
                                     {"DATA_FECHAMENTO", data(2024, 4, 10)}};
        const long id = b.addAssessment(1, c.ano, c.mes, fechada);
        const long parcial = b.addPartial(id, 1, data(c.ano, c.mes, 1), data(c.ano, c.mes, 10));
        for (long i : {id, parcial})
            b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", i},
                                                {"CODIGO_EMPRESA", 1},
                                                {"TOTAL_DEBITO", 5},
                                                {"USUARIO_FECHAMENTO", "ANA"},
                                                {"DATA_FECHAMENTO", data(2024, 4, 10)}});
        // addPartial is given no closing data, so the partial is closed here. Otherwise its null
        // date would pass for a successful reopening.
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'ANA', "
                       "DATA_FECHAMENTO = SYSDATE WHERE ID_APURACAO_ICMS = " +
                           std::to_string(parcial),
                       {});
        // Stays 0 when the case has no later period, and the DELETE at the end then matches
        // nothing for it. The later month is `mes` + 1 in the same year, so a December case can't
        // ask for one.
        long posterior = 0;
        if (c.posteriorFechada)
            posterior = b.addAssessment(1, c.ano, c.mes + 1, fechada);
        mensagens.clear();
        pressiona(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            // After a refusal the button still says "Reabrir" and computing stays locked; after a
            // reopening both are as in an open period.
            EXPECT_EQ(d.btnReabrir->caption(), c.mensagem ? "Reabrir" : "Fechar");
            EXPECT_EQ(d.btnApurar->isEnabled(), c.mensagem == nullptr);
        });
        if (c.mensagem) {
            ASSERT_EQ(mensagens.size(), 1u);
            EXPECT_EQ(mensagens[0], c.mensagem);
        } else {
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        }
        // The same checks serve both tables, since each key is "ID_" plus the table's name and the
        // ids are shared.
        for (const char *t : {"APURACAO_ICMS", "APURACAO_IPI"}) {
            const bool icms = std::string(t) == "APURACAO_ICMS";
            const std::string chave = std::string("ID_") + t;
            // Counts the rows with both closing columns empty: 2 when month and partial were
            // reopened together, 0 when the refusal touched neither. A 1 would mean they had
            // parted.
            EXPECT_EQ(visto(std::string("SELECT COUNT(*) FROM KORVA_FIS.") + t + " WHERE " + chave +
                            " IN (" + std::to_string(id) + ", " + std::to_string(parcial) +
                            ") AND DATA_FECHAMENTO IS NULL AND "
                            "USUARIO_FECHAMENTO IS NULL"),
                      c.mensagem ? "0" : "2")
                << t;
            EXPECT_EQ(visto(std::string("SELECT TOTAL_DEBITO FROM KORVA_FIS.") + t + " WHERE " +
                            chave + " = " + std::to_string(id)),
                      icms ? "77" : "5");
        }
        // Removes the periods of this case, so that none of them counts as an earlier or later
        // closing in the next one.
        conn().execute("DELETE FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS IN (" +
                           std::to_string(id) + ", " + std::to_string(parcial) + ", " +
                           std::to_string(posterior) + ")",
                       {});
    }
}

// A second user on the same file, with a database component of its own named as the module
// names it. The session that acts is the one found by that name.
class SegundaSessao {
public:
    // The file must already have been created by the first session, as no "CREATE=1" is passed
    // here. handle_ is declared before banco_, so it is open by the time the component receives
    // it, and the connection is prepared before any form uses it.
    explicit SegundaSessao(const std::string &arquivo, db::Database &primeira)
        : primeira_(primeira), handle_(db::Session::defaultSession().openHandle(
                                   {"SERVER NAME=" + arquivo, "USER NAME=KORVA"})) {
        erpdb::prepareConnection(db::Session::defaultSession().connection(handle_));
        banco_.setDatabaseName("Data_Base");
        banco_.setHandle(handle_);
    }
    // The list goes first, while its database is still connected, then the component lets go of
    // the handle, and only then is the handle closed. Left to the automatic order, lista would be
    // destroyed last, as it is the first member declared.
    ~SegundaSessao() {
        lista.reset();
        banco_.setHandle(0);
        db::Session::defaultSession().closeHandle(handle_);
    }
    // The first registered of the name is the one a query finds.
    void age() { reordena(primeira_); }
    // Moving one component to the end leaves the other in front. That gives the turn to the right
    // session as long as just these two share the name.
    void devolve() { reordena(banco_); }

    std::unique_ptr<apuracao::TF_ApuracaoIcmsIPI> lista;

private:
    // Removing and adding again puts the component last in the session's list. It stays registered
    // under the same name, and its connection isn't touched.
    static void reordena(db::Database &paraOFim) {
        db::Session::defaultSession().removeDatabase(&paraOFim);
        db::Session::defaultSession().addDatabase(&paraOFim);
    }
    db::Database &primeira_;
    db::Handle handle_;
    db::Database banco_;
};

// The two forms are nested, with B's opened from inside A's, and everything runs in a single
// thread. A test calls `devolve` before acting on A and `age` before going back to B. B must have
// the turn when its own form ends, and A must have it back when the outer form does.
class DuasSessoes : public FechamentoPeriodo {
protected:
    // Opens the list and the detail form of March in the second session and runs `olha` on it,
    // inside the first session's own detail form.
    // With `mesmaLista`, from the list the session already shows, as the user goes back to it.
    void abreNaSegunda(SegundaSessao &b,
                       const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha,
                       bool mesmaLista = false) {
        b.age();
        if (!mesmaLista || !b.lista) {
            b.lista = std::make_unique<apuracao::TF_ApuracaoIcmsIPI>();
            b.lista->showModeless();
            b.lista->cmbEmpresa->chooseKey(db::Value(1));
        }
        ASSERT_TRUE(b.lista->MainTable.locate("ID_APURACAO_ICMS", db::Value(marco)));
        bool mostrado = false;
        // The click on B_Altera shows the form and asks this responder for its answer, so `olha`
        // runs while the form is open. Only the first form request is caught; dialogs raised from
        // inside `olha` go on to respondeFechamento.
        respostaDialogo = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                olha(b.lista->Detalhe());
            }
            return respondeFechamento(r);
        };
        b.lista->B_Altera->click();
        EXPECT_TRUE(mostrado);
        // The lambda refers to local variables of this method and to `olha`, so it must be
        // replaced before they go out of scope.
        respostaDialogo = respondeFechamento;
    }
    // The one message, as the error form shows it.
    void comoOErroMostra() {
        ASSERT_EQ(mensagens.size(), 1u);
        // The list holds the raw text of the message. It is compared after MensagemUsuario has
        // turned it into what the user reads, and the raw text is printed on failure.
        EXPECT_EQ(framework::MensagemUsuario(mensagens[0]), kAlterado) << mensagens[0];
    }
    static constexpr const char *kAlterado =
        "O registro foi alterado por outro usuário. Reabra o registro e tente novamente.";
};

// Both forms load the same row before either saves. A saves first and wins; B's save must then be
// refused whole, without losing what B typed.
TEST_F(DuasSessoes, TheLaterSaveOfTheSameRowIsRefusedAndKeepsItsEdits) {
    SegundaSessao b(arquivo, *database);
    respostaDialogo = respondeFechamento;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &a) {
        lista->MainTable.fieldByName("CRC_CONTADOR").setAsString("MS-A");
        abreNaSegunda(b, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            db::Query &m = b.lista->MainTable;
            m.fieldByName("CRC_CONTADOR").setAsString("MS-B");
            m.fieldByName("NOME_CONTADOR").setAsString("Bruno");
            b.devolve();
            clica(a.B_Grava);
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            EXPECT_EQ(deMarco("CRC_CONTADOR"), "MS-A");
            b.age();
            clica(d.B_Grava);
            comoOErroMostra();
            // B also typed a name, a column that A never changed. The "-" shows that it wasn't
            // written either: the refusal covers the row, not just the column in conflict.
            EXPECT_EQ(deMarco("CRC_CONTADOR || ' ' || NVL(NOME_CONTADOR, '-')"), "MS-A -");
            // B's edits are still on B's form, to be typed again over the row read anew.
            EXPECT_EQ(m.fieldByName("CRC_CONTADOR").asString(), "MS-B");
            EXPECT_EQ(m.fieldByName("NOME_CONTADOR").asString(), "Bruno");
            // Drops B's pending edits before the dataset is closed and opened again, so that the
            // row found next is the one A saved.
            m.cancelUpdates();
            m.close();
            m.open();
            ASSERT_TRUE(m.locate("ID_APURACAO_ICMS", db::Value(marco)));
            EXPECT_EQ(m.fieldByName("CRC_CONTADOR").asString(), "MS-A");
        });
        b.devolve();
    });
}

// After the refusal, Esc asks before dropping the typing; opening the row again from the list
// reads what the other user saved, and the next save goes through.
TEST_F(DuasSessoes, AfterARefusedSaveEscAsksAndReopeningReadsTheRowAnew) {
    SegundaSessao b(arquivo, *database);
    respostaDialogo = respondeFechamento;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &a) {
        lista->MainTable.fieldByName("CRC_CONTADOR").setAsString("MS-A");
        abreNaSegunda(b, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            b.lista->MainTable.fieldByName("CRC_CONTADOR").setAsString("MS-B");
            b.devolve();
            clica(a.B_Grava);
            b.age();
            clica(d.B_Grava);
            comoOErroMostra();
            mensagens.clear();
            clica(d.Sair1); // Esc, answered No
            EXPECT_EQ(mensagens,
                      std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
        });
        mensagens.clear();
        // Passing true keeps B's list as it was after the refusal, instead of building a new one.
        // Seeing "MS-A" in the field therefore shows that opening the row read it again.
        abreNaSegunda(
            b,
            [&](TF_ApuracaoIcmsIPIDetalhe &d) {
                EXPECT_EQ(d.DBEdit4->text().toStdString(), "MS-A");
                b.lista->MainTable.fieldByName("CRC_CONTADOR").setAsString("MS-C");
                clica(d.B_Grava);
                EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            },
            true);
        EXPECT_EQ(deMarco("CRC_CONTADOR"), "MS-C");
        b.devolve();
    });
}

TEST_F(DuasSessoes, ClosingAPeriodTheOtherSessionComputedMeanwhileIsRefused) {
    SegundaSessao b(arquivo, *database);
    respostaDialogo = respondeFechamento;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &a) {
        // A holds a due date that it hasn't saved while B computes the period, so A's record is
        // both edited and out of date when A tries to close.
        lista->MainTable.fieldByName("DATA_VENCIMENTO_RECOLHER")
            .setValue(db::Value(db::dates::encode(2024, 4, 10)));
        abreNaSegunda(b, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            clica(d.btnApurar);
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            // B's computation is already in the table at this point, without a click on save: the
            // date went from 11/04/2024 to today's.
            EXPECT_EQ(deMarco("TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY')"), hojeMais(0));
            b.devolve();
            mensagens.clear();
            a.PageControl1->setActivePage(a.TabSheet4);
            clica(a.btnReabrir);
            comoOErroMostra();
            // A's closing wrote neither the date nor the total, and the check below makes sure
            // that it left no transaction open.
            EXPECT_EQ(deMarco("NVL(TO_CHAR(DATA_FECHAMENTO), '-') || ' ' || TOTAL_DEBITO"), "- 0");
            EXPECT_FALSE(database->inTransaction());
            b.age();
        });
        b.devolve();
    });
}

TEST_F(DuasSessoes, ReopeningAPeriodTheOtherSessionReopenedAndComputedIsRefused) {
    // Starts from a closed March, so both forms load it as closed and the button means "Reabrir"
    // in each of them.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = :d, "
                   "USUARIO_FECHAMENTO = 'ANA' WHERE ID_APURACAO_ICMS = :id",
                   {{"d", data(2024, 4, 12), db::DataType::Date},
                    {"id", static_cast<double>(marco), db::DataType::Float}});
    SegundaSessao b(arquivo, *database);
    respostaDialogo = respondeFechamento;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &a) {
        abreNaSegunda(b, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.PageControl1->setActivePage(d.TabSheet4);
            clica(d.btnReabrir);
            // Computing has to follow the reopening, as its button is disabled while the period is
            // closed.
            clica(d.btnApurar);
            clica(d.B_Grava);
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            const std::string reaberta =
                "NVL(TO_CHAR(DATA_FECHAMENTO), '-') || ' ' || TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY')";
            EXPECT_EQ(deMarco(reaberta), "- " + hojeMais(0));
            b.devolve();
            a.PageControl1->setActivePage(a.TabSheet4);
            // A's form still holds the closed row, so its click asks to reopen a period that is
            // already open. It must be refused, and the date of B's computation must remain.
            clica(a.btnReabrir);
            comoOErroMostra();
            EXPECT_EQ(deMarco(reaberta), "- " + hojeMais(0));
            b.age();
        });
        b.devolve();
    });
}
