#include "fixture_parcial.h"

using apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial;

TEST_F(CalculoParcial, TheFundeinfraDueDateIsTheTypedDayElseTheWorkstationsDate) {
    struct Caso {
        const char *nome;
        const char *vencimento; // the partial's stored ICMS due date; nullptr: none
        std::string passado;    // what the FUNDEINFRA step receives
    };
    // The server runs forty days ahead: an untyped date is the workstation's, not its.
    const Caso casos[] = {
        {"digitado com hora", "TO_DATE('20/04/2024 15:30:00', 'DD/MM/YYYY HH24:MI:SS')",
         "20/04/2024"},
        {"digitado no fim do ano", "TO_DATE('31/12/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS')",
         "31/12/2024"},
        {"sem vencimento", nullptr, hojeMais(0)},
    };
    db::sqlite::setServerClockOffsetSeconds(40 * 86400);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn().execute(std::string("UPDATE KORVA_FIS.APURACAO_ICMS SET TOTAL_DEBITO = NULL, "
                                   "DATA_VENCIMENTO_RECOLHER = ") +
                           (c.vencimento ? c.vencimento : "NULL") +
                           " WHERE ID_APURACAO_ICMS = " + std::to_string(parcial),
                       {});
        mensagens.clear();
        EspiaoProcedimentos espiao(kProcedimentosApuracao);
        abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) { clica(f.btnApurar); });
        ASSERT_EQ(
            espiao.nomesChamados(),
            (std::vector<std::string>{"APURAR_FEEF", "APURAR_FUNDEINFRA", "GERAR_APURACAO_ICMS",
                                      "APURAR_ICMS_ST", "APURAR_DIFAL"}));
        // The month's steps run with the partial's id.
        for (int i : {0, 1, 2})
            EXPECT_EQ(espiao.argumentos[i]["P_ID_APURACAO_PARCIAL"].toInteger(), parcial);
        // The day alone: a time would show after the date.
        const db::Value passado = espiao.argumentos[1]["P_DATA_VENCIMENTO"];
        ASSERT_TRUE(passado.isDateTime());
        EXPECT_EQ(db::dates::format(passado.toDateTime()), c.passado);
        // The steps stamp the main assessment with the server's clock.
        EXPECT_EQ(visto("SELECT USUARIO_APURACAO || ' ' || TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY') "
                        "FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                        std::to_string(marco)),
                  "KORVA " + hojeMais(40));
        // Without a due date the ICMS to pay of 120,00 stops the run before the totals.
        if (c.vencimento) {
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            EXPECT_EQ(daParcial("TOTAL_DEBITO"), "120");
        } else {
            EXPECT_EQ(mensagens, std::vector<std::string>{
                                     "Operação não permitida! Por favor informe a Data do "
                                     "Vencimento do recolhimento para o ICMS Próprio."});
            EXPECT_EQ(daParcial("NVL(TO_CHAR(TOTAL_DEBITO), '-')"), "-");
        }
    }
}

// IPI of the partial's days: 50,00 + 7,00 = 57,00 (the 16th's 6,00 is not among them).
TEST_F(CalculoParcial, IpiDeductionsAboveTheBalanceLeaveNothingToPay) {
    struct Caso {
        double deducao;
        const char *recolher, *transportar;
    };
    const Caso casos[] = {
        {20.5, "36,5", "0"},
        {57, "0", "0"}, // exactly the balance
        {80.25, "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.deducao);
        conn().execute("DELETE FROM KORVA_FIS.APURACAO_IPI_ITEM", {});
        builder().insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", 1},
                                                         {"ID_APURACAO_IPI", parcial},
                                                         {"ID_HISTORICO_IPI", 1},
                                                         {"VALOR", c.deducao}});
        mensagens.clear();
        abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
            clica(f.btnApurar);
            EXPECT_TRUE(mensagens.empty()) << mensagens.front();
            EXPECT_EQ(livro(f, "txtTOTAL_DEBITO_IMPOSTO_IPIIpi"), "57,00");
            EXPECT_EQ(livro(f, "txtIMPOSTO_RECOLHER_IPIIpi"),
                      std::string(c.recolher) == "0" ? "0,00" : "36,50");
        });
        EXPECT_EQ(daParcial("VALOR_SAIDA", "APURACAO_IPI"), "57");
        EXPECT_EQ(daParcial("SALDO_DEVEDOR", "APURACAO_IPI"), "57");
        EXPECT_EQ(daParcial("DEDUCAO", "APURACAO_IPI"), db::Value(c.deducao).toString());
        EXPECT_EQ(daParcial("IMPOSTO_RECOLHER", "APURACAO_IPI"), c.recolher);
        EXPECT_EQ(daParcial("SALDO_CREDOR_TRANSPORTAR", "APURACAO_IPI"), c.transportar);
    }
}

TEST_F(CalculoParcial, MissingStPaymentDataStopsThePartialBeforeItsTotals) {
    // A sale with 30,00 of ST to São Paulo on the 1st: the ST row of the partial is due.
    erpdb::NoteData n;
    n.entity = entidade;
    n.number = 4;
    n.issued = data(2024, 3, 2);
    erpdb::ItemData i;
    i.cfop = 6101;
    i.unitPrice = 300;
    i.stValue = 30;
    builder().addOutgoing(n, {i});
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        clica(f.btnApurar);
        EXPECT_EQ(mensagens, std::vector<std::string>{"Operação não permitida! Por favor informe "
                                                      "o Código Obrigação para o ICMS ST (SP)."});
        EXPECT_FALSE(database->inTransaction());
    });
    // The steps stay committed; the totals were never copied nor written back.
    EXPECT_EQ(daParcial("USUARIO_APURACAO"), "KORVA");
    EXPECT_EQ(visto("SELECT UF || ' ' || VALOR_SAIDA || ' ' || NVL(TO_CHAR(TOTAL_DEBITO), '-') "
                    "FROM KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " +
                    std::to_string(parcial)),
              "SP 30 -");
    EXPECT_EQ(daParcial("TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER"), "0 0");

    // With the state's payment data typed, the same run goes through to the totals.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS_ST SET ID_TABELA_OBRIGACAO_ICMS = 7, "
                   "CODIGO_RECEITA_EFD = '100099', DATA_VENCIMENTO_RECOLHER = "
                   "TO_DATE('09/04/2024', 'DD/MM/YYYY')",
                   {});
    mensagens.clear();
    abreParcial([&](TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f) {
        clica(f.btnApurar);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    });
    EXPECT_EQ(daParcial("TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER"), "120 120");
    EXPECT_EQ(visto("SELECT TOTAL_DEBITO || ' ' || IMPOSTO_RECOLHER FROM "
                    "KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " +
                    std::to_string(parcial)),
              "30 30");
}
