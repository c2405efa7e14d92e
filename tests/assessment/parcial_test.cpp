/*
 * Inserts and deletes partial assessments through the detail form of their month, then reads the
 * database back. A save goes through Q_ApuracaoParcial, whose checks refuse a bad period with a
 * message; a delete goes through the form's button after a question. Both kinds of text are
 * collected in mensagens, so comparing the whole list also shows that nothing else was reported.
 * The tests share the ids of company 1's month and of its first partial.
 */
#include "fixture_apuracao.h"

#include "assessment/apuracao_parcial.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// March 2024 of company 1 with a partial from the 1st to the 15th; company 2, of the same
// CNPJ, has a partial from the 16th to the 31st of its own March.
class ApuracaoParcial : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        empresa(2);
        erpdb::Builder b = builder();
        // The new partial is expected to take its CRC_CONTADOR from the main assessment, so the
        // value is set here and never typed.
        const erpdb::Columns comuns{{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}};
        marco = b.addAssessment(1, 2024, 3, comuns);
        primeira = b.addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
        // Keep the order of these inserts: the save test finds the new partial as the id above
        // primeira + 2, which counts this assessment and its partial after primeira.
        const long outra = b.addAssessment(2, 2024, 3, comuns);
        b.addPartial(outra, 2, data(2024, 3, 16), data(2024, 3, 31));
    }
    long marco = 0, primeira = 0;
};

// Each case opens the form anew, types a period and posts it. The saved period must come last,
// because it adds a second partial and the record count asserted at the start of a case would no
// longer hold.
TEST_F(ApuracaoParcial, ASaveIsCheckedInOrderAndLinkedToItsMainAssessment) {
    struct Caso {
        // Also typed as the main assessment's NOME_CONTADOR, so the name found in the database
        // shows which case saved it.
        const char *nome;
        db::DateTime inicio, fim;
        const char *mensagem; // nullptr: saved
    };
    // The first two periods also overlap the partial of the 1st to the 15th, yet their messages
    // are about the main period: those checks come before the one for overlaps. The fourth shares
    // a single day, the 15th, and is refused, so both end dates belong to a period.
    const Caso casos[] = {
        {"fora do periodo", data(2024, 2, 25), data(2024, 3, 10),
         "Não é permitido informar um período que não esteja dentro do período da Apuração "
         "Principal! Por favor, verifique!"},
        {"igual ao principal", data(2024, 3, 1), data(2024, 3, 31),
         "Não é permitido informar um período parcial que seja igual ao da Apuração Principal! "
         "Por favor, verifique!"},
        {"datas invertidas", data(2024, 3, 20), data(2024, 3, 18),
         "Período Inválido! Data Inicial maior que a Data Final! Por favor, verifique!"},
        {"sobrepoe no dia 15", data(2024, 3, 15), data(2024, 3, 31),
         "Já existe Apuração Parcial para o Período Informado! Por favor, verifique!"},
        // The 16th on is free for company 1, whatever company 2 of the same CNPJ holds.
        {"a partir do dia 16", data(2024, 3, 16), data(2024, 3, 31), nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            db::Query &p = d.Q_ApuracaoParcial;
            ASSERT_EQ(p.recordCount(), 1);
            // The main assessment has unsaved changes: saved first, even when refused.
            lista->MainTable.fieldByName("NOME_CONTADOR").setAsString(c.nome);
            p.insert();
            // Filled by the insert itself, before the user types anything, as is the link to the
            // main assessment.
            EXPECT_EQ(p.fieldByName("CRC_CONTADOR").asString(), "MS-1");
            EXPECT_EQ(p.fieldByName("ID_APURACAO_ICMS_PRINCIPAL").asInteger(), marco);
            p.fieldByName("DATA_INICIAL").setAsDateTime(c.inicio);
            p.fieldByName("DATA_FINAL").setAsDateTime(c.fim);
            // A refused post is turned into a message. The new row is then still pending, and the
            // cancel below drops it.
            ui::guarded([&] { p.post(); });
            if (c.mensagem)
                p.cancel();
        });
        EXPECT_EQ(mensagens,
                  c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
        EXPECT_EQ(visto("SELECT NOME_CONTADOR FROM KORVA_FIS.APURACAO_ICMS WHERE "
                        "ID_APURACAO_ICMS = " +
                        std::to_string(marco)),
                  c.nome);
        // The join counts a link only when its partial exists. A refused case leaves the one from
        // SetUp, the saved one makes two.
        EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R JOIN "
                        "KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = "
                        "R.ID_APURACAO_ICMS_PARCIAL WHERE R.ID_APURACAO_ICMS_PRINCIPAL = " +
                        std::to_string(marco)),
                  c.mensagem ? "1" : "2");
    }
    // Only the dates were typed; the year, the month and the type P were filled in for the user.
    // One row matches, as the refused cases left none.
    EXPECT_EQ(visto("SELECT TO_CHAR(DATA_INICIAL, 'DD/MM/YYYY') || ' ' || ANO || '/' || MES || "
                    "' ' || TIPO FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS > " +
                    std::to_string(primeira + 2)),
              "16/03/2024 2024/3 P");
}

// Builds rows at each level below the partial, and beside them rows of the main assessment that
// must survive. The counts afterwards cover whole tables, so a row left without its parent would
// show up too.
TEST_F(ApuracaoParcial, DeletingAPartialRemovesExactlyWhatHangsOnIt) {
    erpdb::Builder b = builder();
    const std::string p = std::to_string(primeira), m = std::to_string(marco);
    // Two payable titles of the partial with their cost rows, and one of the main assessment.
    for (auto [titulo, dono] : {std::pair{1, primeira}, {2, primeira}, {3, marco}}) {
        b.insert("KORVA_FIN.TITULO_PAGAR",
                 {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"ID_APURACAO_ICMS", dono}, {"VALOR", 10}});
        // Six cost rows in all, of which the two of title 3 stay.
        for (int custo : {1, 2})
            b.insert("KORVA_FIN.CUSTO_TITULO_PAGAR",
                     {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"CODIGO_CUSTO", custo}, {"VALOR", 5}});
    }
    erpdb::HistoryData h;
    h.description = "Outros";
    const long hist = b.addHistory(h);
    const long fundeinfra = b.addAdjustment(primeira, hist, 11, {{"ORIGEM", "I"}});
    const long digitado = b.addAdjustment(primeira, hist, 12, {{"ORIGEM", "M"}});
    // This entry belongs to the main assessment but points to the partial's entry it was copied
    // from, so it has to go with the partial. The next one, typed on the main assessment, has no
    // such link and stays.
    const long copia = b.addAdjustment(
        marco, hist, 11, {{"ORIGEM", "I"}, {"ID_APURACAO_ICMS_ITEM_PARCIAL", fundeinfra}});
    const long proprio = b.addAdjustment(marco, hist, 13, {{"ORIGEM", "M"}});
    // The entry's id is reused as the key of the rows below it, so the row that is left tells
    // whose it was.
    for (long item : {digitado, copia, proprio}) {
        b.insert("KORVA_FIS.RESSARCIMENTO",
                 {{"ID_RESSARCIMENTO", item}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                 {{"ID_HIST_ICMS_ADICIONAIS", item}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC",
                 {{"ID_HISTORICO_ICMS_DOC", item}, {"ID_APURACAO_ICMS_ITEM", item}});
        // Hangs on the document and not on the entry, so a delete has to go one level deeper to
        // reach it.
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                 {{"ID_DOC_ITEM", item}, {"ID_HISTORICO_ICMS_DOC", item}});
    }
    // The IPI row has the partial's id as its own key, while the ST and DIFAL rows have separate
    // keys and refer to the partial by ID_APURACAO_ICMS.
    b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", primeira}, {"CODIGO_EMPRESA", 1}});
    b.insert("KORVA_FIS.APURACAO_IPI_ITEM",
             {{"ID_APURACAO_IPI_ITEM", 1}, {"ID_APURACAO_IPI", primeira}});
    b.insert("KORVA_FIS.APURACAO_ICMS_ST",
             {{"ID_APURACAO_ICMS_ST", 1}, {"ID_APURACAO_ICMS", primeira}, {"UF", "SP"}});
    // Carries no assessment id here, so it can be traced to the partial only through its ST row.
    // The DIFAL entry below is the same.
    b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM",
             {{"ID_APURACAO_ICMS_ST_ITEM", 1}, {"ID_APURACAO_ICMS_ST", 1}});
    b.insert(
        "KORVA_FIS.APURACAO_DIFAL",
        {{"ID_APURACAO_DIFAL", 1}, {"ID_APURACAO_ICMS", primeira}, {"UF", "SP"}, {"ORIGEM", "D"}});
    b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM",
             {{"ID_APURACAO_DIFAL_ITEM", 1}, {"ID_APURACAO_DIFAL", 1}});

    respostaDialogo = [](const ui::DialogRequest &) { return ui::ModalResult::Yes; };
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        // The button deletes the current row, so the partial must be located first.
        ASSERT_TRUE(d.Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", db::Value(primeira)));
        clica(d.B_ExcluiApuracaoParcial);
        EXPECT_EQ(d.Q_ApuracaoParcial.recordCount(), 0);
    });
    // One question and nothing after it: the delete raised no message of its own.
    EXPECT_EQ(mensagens, std::vector<std::string>{"Deseja excluir registro?"});
    // The expected count is text because visto returns text.
    struct Resto {
        const char *tabela, *onde, *fica;
    };
    const std::string propria = std::to_string(proprio);
    for (const Resto &r : {
             Resto{"KORVA_FIS.APURACAO_ICMS", "1 = 1", "3"}, // both Marches, the other partial
             Resto{"KORVA_FIN.TITULO_PAGAR", "1 = 1", "1"},
             Resto{"KORVA_FIN.CUSTO_TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR = 3", "2"},
             Resto{"KORVA_FIN.CUSTO_TITULO_PAGAR", "1 = 1", "2"},
             Resto{"KORVA_FIS.APURACAO_ICMS_ITEM", "1 = 1", "1"},
             Resto{"KORVA_FIS.RESSARCIMENTO", "1 = 1", "1"},
             Resto{"KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS", "1 = 1", "1"},
             Resto{"KORVA_FIS.HISTORICO_ICMS_DOC", "1 = 1", "1"},
             Resto{"KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", "1 = 1", "1"},
             Resto{"KORVA_FIS.APURACAO_IPI", "1 = 1", "0"},
             Resto{"KORVA_FIS.APURACAO_IPI_ITEM", "1 = 1", "0"},
             Resto{"KORVA_FIS.APURACAO_ICMS_ST", "1 = 1", "0"},
             Resto{"KORVA_FIS.APURACAO_ICMS_ST_ITEM", "1 = 1", "0"},
             Resto{"KORVA_FIS.APURACAO_DIFAL", "1 = 1", "0"},
             Resto{"KORVA_FIS.APURACAO_DIFAL_ITEM", "1 = 1", "0"},
             Resto{"KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS", "1 = 1", "1"},
         })
        EXPECT_EQ(visto(std::string("SELECT COUNT(*) FROM ") + r.tabela + " WHERE " + r.onde),
                  r.fica)
            << r.tabela;
    // ... and the entry that stays is the main assessment's own, with its refund.
    EXPECT_EQ(visto("SELECT ID_APURACAO_ICMS_ITEM FROM KORVA_FIS.RESSARCIMENTO"), propria);
    // The count of three does not say which assessment went, so this check and the next name the
    // partial and its main assessment.
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + p),
              "0");
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " + m),
              "1");
}
