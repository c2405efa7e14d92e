#include "fixture_apuracao.h"

#include "framework/erro.h"
#include "platform/db/error.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// March 2024 of company 1 in MS, with FUNDERSUL at 1,5%:
// - a sale to São Paulo: goods 10.000,00, ICMS 12% 1.200,00, IPI 5% 500,00, ST 345,67;
// - cattle bought in MS without ICMS: 20.000,00, so FUNDERSUL 300,00;
// - a purchase with IPI 6% of 2.000,00 = 120,00;
// - February's IPI row carries 45,50 of credit, and an IPI deduction of 34,50;
// - IPI entries: other debits 11,00, other credits 7,25, credit reversals 3,00 and debit
//   reversals 1,75.
class ApuracaoPeriodo : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        erpdb::HistoryData fundersul;
        fundersul.description = "FUNDERSUL";
        fundersul.type = "D";
        fundersul.extraAssessment = true;
        b.insert("KORVA_FIS.PARAMETRO_LIVROS",
                 {{"CODIGO_EMPRESA", 1},
                  {"PERCENTUAL_FUNDERSUL", 1.5},
                  {"ID_HISTORICO_FUNDERSUL", b.addHistory(fundersul)}});
        erpdb::EntityData cliente;
        cliente.name = "Cliente SP";
        cliente.uf = "SP";
        erpdb::EntityData fornecedor;
        fornecedor.name = "Pecuarista";
        fornecedor.uf = "MS";
        fornecedor.supplier = true;
        erpdb::NoteData venda;
        venda.entity = b.addEntity(cliente);
        venda.issued = data(2024, 3, 10);
        erpdb::ItemData vendido;
        vendido.cfop = 6101;
        vendido.unitPrice = 10000;
        vendido.icmsRate = 12;
        vendido.ipiRate = 5;
        vendido.stValue = 345.67;
        b.addOutgoing(venda, {vendido});
        erpdb::NoteData compra;
        compra.entity = b.addEntity(fornecedor);
        compra.issued = data(2024, 3, 5);
        erpdb::ItemData gado;
        gado.cfop = 1101;
        gado.ncm = "01022990";
        gado.unitPrice = 20000;
        erpdb::ItemData insumo;
        insumo.cfop = 1101;
        insumo.unitPrice = 2000;
        insumo.ipiRate = 6;
        b.addIncoming(compra, {gado, insumo});
        fevereiro = b.addAssessment(
            1, 2024, 2, {{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
        b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", fevereiro},
                                            {"CODIGO_EMPRESA", 1},
                                            {"DATA_INICIAL", data(2024, 2, 1)},
                                            {"SALDO_CREDOR_TRANSPORTAR", 45.5}});
        marco = b.addAssessment(1, 2024, 3,
                                {{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
        b.insert(
            "KORVA_FIS.HISTORICO_IPI",
            {{"ID_HISTORICO_IPI", 1}, {"DESCRICAO", "Dedução"}, {"TIPO", "E"}, {"ESTORNO", 0}});
        const struct {
            const char *descricao, *tipo;
            int estorno;
            double valor;
        } ipi[] = {{"Outro débito", "D", 0, 11},
                   {"Outro crédito", "C", 0, 7.25},
                   {"Estorno de crédito", "C", 1, 3},
                   {"Estorno de débito", "D", 1, 1.75}};
        for (int i = 0; i < 4; ++i)
            b.insert("KORVA_FIS.HISTORICO_IPI", {{"ID_HISTORICO_IPI", i + 2},
                                                 {"DESCRICAO", ipi[i].descricao},
                                                 {"TIPO", ipi[i].tipo},
                                                 {"ESTORNO", ipi[i].estorno}});
        for (int i = 0; i < 5; ++i)
            b.insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", i + 1},
                                                     {"ID_APURACAO_IPI", marco},
                                                     {"ID_HISTORICO_IPI", i + 1},
                                                     {"VALOR", i == 0 ? 34.5 : ipi[i - 1].valor}});
    }
    std::string ipi(const char *coluna) {
        return visto(
            std::string("SELECT ") + coluna +
            " FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " + std::to_string(marco));
    }
    std::string carimbo() {
        return visto("SELECT NVL(USUARIO_APURACAO, '-') || ' ' || "
                     "NVL(TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY'), '-') "
                     "FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                     std::to_string(marco));
    }
    long fevereiro = 0, marco = 0;
};

TEST_F(ApuracaoPeriodo, AComputationLeavesTheProceduresRowsAndTheIpiRowCommitted) {
    db::sqlite::setServerClockOffsetSeconds(10 * 86400);
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        clica(d.btnApurar);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(lista->MainTable.state(), db::DataSetState::Edit);
        EXPECT_TRUE(d.cxPageControl1->isTabVisible(d.tabIcmsSt->pageIndex()));
        EXPECT_TRUE(d.cxPageControl1->isTabVisible(d.tabFundersul->pageIndex()));
        EXPECT_FALSE(d.cxPageControl1->isTabVisible(d.tabDifal->pageIndex()));
        EXPECT_EQ(d.dcgICMSST->texto(0, 13), "345,67");
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_FALSE(database->inTransaction());
    });
    // Stamped with the database user and the server's clock, ten days ahead of this one.
    EXPECT_EQ(carimbo(), "KORVA " + hojeMais(10));
    EXPECT_EQ(visto("SELECT ANO || '/' || MES FROM KORVA_FIS.APURACAO_ICMS WHERE "
                    "ID_APURACAO_ICMS = " +
                    std::to_string(marco)),
              "2024/3");
    EXPECT_EQ(visto("SELECT UF || ' ' || VALOR_SAIDA FROM KORVA_FIS.APURACAO_ICMS_ST WHERE "
                    "ID_APURACAO_ICMS = " +
                    std::to_string(marco)),
              "SP 345,67");
    EXPECT_EQ(visto("SELECT VALOR FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'U' AND "
                    "ID_APURACAO_ICMS = " +
                    std::to_string(marco)),
              "300");
    // IPI: debit 500,00 + 11,00 + 3,00 reversed = 514,00; credit 120,00 + 7,25 + 1,75
    // reversed + 45,50 carried = 174,50; balance 339,50 less 34,50 deducted.
    EXPECT_EQ(ipi("VALOR_SAIDA"), "500");
    EXPECT_EQ(ipi("VALOR_ENTRADA"), "120");
    EXPECT_EQ(ipi("ESTORNO_CREDITO"), "3");
    EXPECT_EQ(ipi("ESTORNO_DEBITO"), "1,75");
    EXPECT_EQ(ipi("TOTAL_DEBITO"), "514");
    EXPECT_EQ(ipi("SALDO_CREDOR_PERIODO_ANTERIOR"), "45,5");
    EXPECT_EQ(ipi("TOTAL_CREDITO"), "174,5");
    EXPECT_EQ(ipi("SALDO_DEVEDOR"), "339,5");
    EXPECT_EQ(ipi("DEDUCAO"), "34,5");
    EXPECT_EQ(ipi("IMPOSTO_RECOLHER"), "305");
    EXPECT_EQ(ipi("SALDO_CREDOR_TRANSPORTAR"), "0");
    EXPECT_EQ(ipi("TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY HH24:MI')"), hojeMais(10) + " 00:00");
    EXPECT_EQ(ipi("CRC_CONTADOR || ' ' || ANO || ' ' || NVL(TO_CHAR(DATA_FECHAMENTO), 'aberta')"),
              "MS-1 2024 aberta");

    // A second computation updates the same IPI row.
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) { clica(d.btnApurar); });
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " +
                    std::to_string(marco)),
              "1");
}

TEST_F(ApuracaoPeriodo, FundersulRunsForPeriodsFromMarch2019) {
    struct Caso {
        const char *nome;
        int mes;
        std::vector<std::string> procedimentos;
    };
    const Caso casos[] = {
        {"fevereiro de 2019",
         2,
         {"APURAR_FEEF", "APURAR_FUNDEINFRA", "APURAR_ICMS_ST", "APURAR_DIFAL",
          "GERAR_APURACAO_ICMS"}},
        {"marco de 2019",
         3,
         {"APURAR_FEEF", "APURAR_FUNDERSUL", "APURAR_FUNDEINFRA", "APURAR_ICMS_ST", "APURAR_DIFAL",
          "GERAR_APURACAO_ICMS"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const long id = builder().addAssessment(
            1, 2019, c.mes, {{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
        EspiaoProcedimentos espiao(kProcedimentosApuracao);
        abreDetalhe(1, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { clica(d.btnApurar); });
        EXPECT_EQ(espiao.nomesChamados(), c.procedimentos);
        EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " +
                        std::to_string(id)),
                  "1");
    }
    // The step itself draws the line on the day: the 28th of February runs nothing.
    for (auto [dia, chamado] : {std::pair{data(2019, 2, 28), false}, {data(2019, 3, 1), true}}) {
        EspiaoProcedimentos espiao(kProcedimentosApuracao);
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.GerarApuracaoFundersul(1, marco, 0, dia, data(2019, 3, 31));
        });
        EXPECT_EQ(espiao.chamadas.size(), chamado ? 1u : 0u) << db::dates::formatDate(dia);
    }
}

// A step of the computation that fails: a trigger that refuses a statement, or a procedure
// that fails after writing its rows.
struct FalhaPasso {
    const char *nome;
    const char *gatilho;      // native trigger
    const char *procedimento; // or the procedure that fails once it has written
    const char *erro;         // what the database says
    const char *mensagem;     // what the user reads
};

void PrintTo(const FalhaPasso &f, std::ostream *os) {
    *os << f.nome;
}

const char *const kDanificado = "database disk image is malformed";
const char *const kMensagemDanificado = "O banco de dados está danificado: nada da operação foi "
                                        "gravado. Restaure a cópia de segurança mais recente.";

const FalhaPasso kFalhasPasso[] = {
    {"gravacao_do_registro",
     "CREATE TRIGGER falha BEFORE UPDATE ON \"KORVA_FIS.APURACAO_ICMS\" BEGIN SELECT "
     "RAISE(ABORT, 'database disk image is malformed'); END",
     nullptr, kDanificado, kMensagemDanificado},
    {"feef", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FEEF", kDanificado, kMensagemDanificado},
    {"fundersul", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL", kDanificado,
     kMensagemDanificado},
    {"fundeinfra", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA", kDanificado,
     kMensagemDanificado},
    {"linha_do_ipi",
     "CREATE TRIGGER falha BEFORE INSERT ON \"KORVA_FIS.APURACAO_IPI\" BEGIN SELECT "
     "RAISE(ABORT, 'database or disk is full'); END",
     nullptr, "database or disk is full",
     "Não há espaço livre no disco do banco de dados: nada da operação foi gravado. Libere "
     "espaço e tente novamente."},
    {"icms_st", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST", kDanificado,
     kMensagemDanificado},
    {"difal", nullptr, "KORVA_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL", "disk I/O error",
     "Erro de leitura ou gravação no disco do banco de dados: nada da operação foi gravado."},
    {"icms", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS", "database or disk is full",
     "Não há espaço livre no disco do banco de dados: nada da operação foi gravado. Libere "
     "espaço e tente novamente."},
};

class FalhaNaApuracao : public ApuracaoPeriodo, public ::testing::WithParamInterface<FalhaPasso> {
protected:
    // The month as another session reads it: the assessment row and what the steps write.
    std::string retrato() {
        const std::string id = std::to_string(marco);
        std::string r;
        for (const std::string &sql :
             {"SELECT ANO || '/' || MES || ' ' || NVL(USUARIO_APURACAO, '-') || ' ' || "
              "NVL(TO_CHAR(DATA_APURACAO), '-') || ' ' || NVL(TO_CHAR(DATA_FECHAMENTO), '-') || "
              "' ' || NVL(TO_CHAR(TOTAL_DEBITO), '-') FROM KORVA_FIS.APURACAO_ICMS WHERE "
              "ID_APURACAO_ICMS = " +
                  id,
              "SELECT COUNT(*) || ' ' || NVL(TO_CHAR(SUM(IMPOSTO_RECOLHER)), '-') FROM "
              "KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " +
                  id,
              "SELECT COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR)), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = " +
                  id,
              "SELECT COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR_SAIDA)), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = " +
                  id,
              "SELECT COUNT(*) FROM KORVA_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = " + id})
            r += visto(sql) + " | ";
        return r;
    }
};

TEST_P(FalhaNaApuracao, AFailingStepLeavesTheMonthAsItWasAndItCannotBeClosed) {
    const FalhaPasso &c = GetParam();
    const std::string antes = retrato();
    ASSERT_EQ(antes, "2024/3 - - - 0 | 0 - | 0 - | 0 - | 0 | ");
    // February is closed: only the failure stands in the closing's way.
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE WHERE "
                   "ID_APURACAO_ICMS = :id",
                   {{"id", static_cast<double>(fevereiro), db::DataType::Float}});
    if (c.gatilho)
        conn().executeNative(c.gatilho);
    EspiaoProcedimentos espiao(kProcedimentosApuracao);
    if (c.procedimento)
        espiao.depois[c.procedimento] = [&] { throw db::Error(c.erro); };
    builder().insert(
        "KORVA_FIS.TABELA_OBRIGACAO_ICMS",
        {{"ID_TABELA_OBRIGACAO_ICMS", 7}, {"CODIGO_OBRIGACAO", "000"}, {"DESCRICAO", "ICMS"}});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        db::Query &m = lista->MainTable;
        clica(d.btnApurar);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(framework::MensagemUsuario(mensagens[0]), c.mensagem);
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(m.state(), db::DataSetState::Edit);
        EXPECT_TRUE(m.fieldByName("DATA_APURACAO").isNull());
        // The summaries show the month as it stands, not what the steps had written.
        EXPECT_TRUE(d.Q_ResumoIcmsST.isEmpty());
        EXPECT_TRUE(d.Q_ResumoFundersul.isEmpty());

        // The month is not closed on what the failed computation left on the screen.
        m.fieldByName("ID_TABELA_OBRIGACAO_ICMS").setValue(db::Value(7));
        m.fieldByName("CODIGO_RECEITA_EFD").setValue(db::Value("046-2"));
        mensagens.clear();
        clica(d.btnReabrir);
        EXPECT_EQ(mensagens, std::vector<std::string>{
                                 "Operação não permitida! A última apuração do período 03/2024 "
                                 "não terminou e nada dela foi gravado. Apure o período novamente "
                                 "antes de fechá-lo."});
        EXPECT_EQ(retrato(), antes);

        // Once the fault is gone, the same form computes and closes the month in full.
        if (c.gatilho)
            conn().executeNative("DROP TRIGGER falha");
        espiao.depois.clear();
        mensagens.clear();
        calculaEFecha(d, marco);
        EXPECT_TRUE(mensagens.empty()) << mensagens.front();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
    });
    // The figures of a computation that never failed: ICMS 1.200,00 on the sale, FUNDERSUL
    // 300,00, ST 345,67 to SP, IPI 305,00 to pay.
    EXPECT_EQ(retrato(), "2024/3 KORVA " + hojeMais(0) + " " + hojeMais(0) +
                             " 1200 | 1 305 | 1 300 | 1 345,67 | 0 | ");
    EXPECT_EQ(visto("SELECT TOTAL_CREDITO || ' ' || IMPOSTO_RECOLHER || ' ' || VALOR_SAIDA "
                    "FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                    std::to_string(marco)),
              "0 1200 1200");
}

INSTANTIATE_TEST_SUITE_P(Passos, FalhaNaApuracao, ::testing::ValuesIn(kFalhasPasso),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ApuracaoPeriodo, AClosedOrUnEditedRecordComputesNothing) {
    struct Caso {
        const char *nome;
        bool fechada, editando;
        std::vector<std::string> mensagens;
    };
    const Caso casos[] = {
        {"fechada em edicao",
         true,
         true,
         {"Atenção! Para Apurar o ICMS é necessario reabrir a Apuração! Por favor, verifique! "}},
        {"aberta sem edicao", false, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        conn().execute(std::string("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = ") +
                           (c.fechada ? "SYSDATE" : "NULL"),
                       {});
        mensagens.clear();
        EspiaoProcedimentos espiao(kProcedimentosApuracao);
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            if (!c.editando)
                lista->MainTable.cancel();
            clica(d.btnApurar);
        });
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_TRUE(espiao.chamadas.empty());
        EXPECT_EQ(carimbo(), "- -");
        EXPECT_EQ(ipi("COUNT(*)"), "0");
    }
}
