// A month with every state panel computed again: whatever fails or kills the computation, the
// month stays exactly as it was, the message says so, and no process closes it until a
// computation ends.
#include "fixture_apuracao.h"

#include "erpdb/generator.h"
#include "framework/erro.h"
#include "platform/db/error.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

// The test binary started again runs MesEmOutroProcesso with these.
constexpr const char *kModoFilho = "KORVA_TESTE_MODO"; // "fecha" or "apura <procedure>"
constexpr const char *kArquivoFilho = "KORVA_TESTE_ARQUIVO";
constexpr const char *kApuracaoFilho = "KORVA_TESTE_APURACAO";
constexpr const char *kSaidaFilho = "KORVA_TESTE_SAIDA"; // the pipe's descriptor

const char *const kRecusaInacabada =
    "Operação não permitida! A última apuração do período 03/2024 não "
    "terminou e nada dela foi gravado. Apure o período novamente antes "
    "de fechá-lo.";
const char *const kTextoDiscoCheio = "Não há espaço livre no disco do banco de dados: nada da "
                                     "operação foi gravado. Libere espaço e tente novamente.";
const char *const kTextoDanificado = "O banco de dados está danificado: nada da operação foi "
                                     "gravado. Restaure a cópia de segurança mais recente.";

// A process of the test binary in `modo`, its output read from `leitura`.
struct ProcessoFilho {
    pid_t pid = -1;
    int leitura = -1;
};

ProcessoFilho iniciaProcessoFilho(const std::string &modo, const std::string &arquivo, long id) {
    int canal[2];
    if (::pipe(canal) != 0)
        return {};
    // Everything the child needs is made before the fork: it only replaces itself.
    std::vector<std::string> ambiente;
    for (char **e = environ; *e; ++e)
        ambiente.emplace_back(*e);
    ambiente.push_back(std::string(kModoFilho) + "=" + modo);
    ambiente.push_back(std::string(kArquivoFilho) + "=" + arquivo);
    ambiente.push_back(std::string(kApuracaoFilho) + "=" + std::to_string(id));
    ambiente.push_back(std::string(kSaidaFilho) + "=" + std::to_string(canal[1]));
    std::vector<char *> envp;
    for (std::string &s : ambiente)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char nome[] = "outro", filtro[] = "--gtest_filter=MesEmOutroProcesso.*";
    char *argv[] = {nome, filtro, nullptr};
    const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(canal[0]);
        ::dup2(nulo, 1);
        ::dup2(nulo, 2);
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    ::close(nulo);
    ::close(canal[1]);
    return {pid, canal[0]};
}

std::string leCanalAteOFim(int fd) {
    std::string r;
    char b[512];
    for (ssize_t n; (n = ::read(fd, b, sizeof b)) > 0;)
        r.append(b, static_cast<size_t>(n));
    ::close(fd);
    return r;
}

} // namespace

// March 2024 of a generated MS company with every case: ICMS ST, DIFAL and FCP rows, FEEF and
// FUNDERSUL entries, and a sale that owes FUNDEINFRA. Computed two days ago with its payment
// data typed; the funds' rates changed since, so a new computation changes the month.
class MesComPaineis : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::GeneratorOptions g;
        g.seed = 76;
        g.documents = 40;
        g.itemsPerDocument = 2;
        g.everyCase = true;
        erpdb::generateMonth(conn(), g);
        comFundeinfra();
        marco = static_cast<long>(
            scalar("SELECT NVL(MAX(ID_APURACAO_ICMS), 0) FROM KORVA_FIS.APURACAO_ICMS WHERE "
                   "TIPO = 'P' AND CODIGO_EMPRESA = 1 AND ANO = 2024 AND MES = 3")
                .toInteger());
        if (marco == 0)
            marco = builder().addAssessment(1, 2024, 3, {{"CRC_CONTADOR", "MS-1"}});
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE, "
                       "USUARIO_FECHAMENTO = 'GERENTE' WHERE CODIGO_EMPRESA = 1 AND "
                       "DATA_INICIAL < :d AND DATA_FECHAMENTO IS NULL",
                       {{"d", data(2024, 3, 1), db::DataType::Date}});
        db::sqlite::setServerClockOffsetSeconds(-2 * 86400);
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) { clica(d.btnApurar); });
        db::sqlite::setServerClockOffsetSeconds(0);
        preenchePagamentos();
        conn().execute("UPDATE KORVA_FIS.PARAMETRO_LIVROS SET PERCENTUAL_FEEF = 12, "
                       "PERCENTUAL_FUNDERSUL = 2, PERCENTUAL_FUNDEINFRA = 2 WHERE CODIGO_EMPRESA "
                       "= 1",
                       {});
        mensagens.clear();
        antes = retrato();
    }

    // FUNDEINFRA on a sale of the category that carries it, for the company opted in.
    void comFundeinfra() {
        erpdb::Builder b = builder();
        erpdb::HistoryData h;
        h.description = "FUNDEINFRA";
        h.type = "D";
        h.extraAssessment = true;
        const long historico = b.addHistory(h);
        conn().execute("UPDATE KORVA_FIS.PARAMETRO_LIVROS SET ID_HISTORICO_FUNDEINFRA = :h, "
                       "PERCENTUAL_FUNDEINFRA = 1.65, DIA_VENCIMENTO_FUNDEINFRA = 10 WHERE "
                       "CODIGO_EMPRESA = 1",
                       {{"h", static_cast<double>(historico), db::DataType::Float}});
        conn().execute("DELETE FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1", {});
        b.insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                          {"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                                          {"RECOLHIMENTO_FUNDEINFRA", "A"}});
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 760001},
                                                {"DESCRICAO", "Venda com FUNDEINFRA"},
                                                {"LIVRO_FISCAL", 1},
                                                {"DEVOLUCAO", 0},
                                                {"EXPORTACAO", 0}});
        b.insert("KORVA_VEN.CATEGORIA_AJUSTES_EFD", {{"ID_CATEGORIA_AJUSTES_EFD", 760001},
                                                     {"CATEGORIA", 760001},
                                                     {"UF", "MS"},
                                                     {"FINALIDADE", "FI"},
                                                     {"ID_HISTORICO_ICMS", historico},
                                                     {"CODIGO_AJUSTE_DOC_FISCAL", "MS050006"}});
        erpdb::EntityData cliente;
        cliente.name = "Cliente FUNDEINFRA";
        cliente.uf = "MS";
        erpdb::NoteData n;
        n.entity = b.addEntity(cliente);
        n.number = 760001;
        n.issued = data(2024, 3, 12);
        n.category = 760001;
        erpdb::ItemData costela;
        costela.description = "Costela bovina congelada";
        costela.unitPrice = 9876.54;
        costela.icmsRate = 17;
        b.addOutgoing(n, {costela});
    }

    // What the user types on the closing page: the ICMS due date and the state rows' data.
    void preenchePagamentos() {
        builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS", {{"ID_TABELA_OBRIGACAO_ICMS", 7601},
                                                             {"CODIGO_OBRIGACAO", "003"},
                                                             {"DESCRICAO", "Obrigação do mês"}});
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_VENCIMENTO_RECOLHER = :d, "
                       "ID_TABELA_OBRIGACAO_ICMS = NVL(ID_TABELA_OBRIGACAO_ICMS, 7601), "
                       "CODIGO_RECEITA_EFD = NVL(CODIGO_RECEITA_EFD, '046-2') WHERE "
                       "ID_APURACAO_ICMS = :id",
                       {{"d", data(2024, 4, 10), db::DataType::Date},
                        {"id", static_cast<double>(marco), db::DataType::Float}});
        for (const char *t : {"KORVA_FIS.APURACAO_ICMS_ST", "KORVA_FIS.APURACAO_DIFAL"})
            conn().execute(std::string("UPDATE ") + t +
                               " SET ID_TABELA_OBRIGACAO_ICMS = NVL(ID_TABELA_OBRIGACAO_ICMS, "
                               "7601), CODIGO_RECEITA_EFD = "
                               "NVL(CODIGO_RECEITA_EFD, '100099'), DATA_VENCIMENTO_RECOLHER = "
                               "NVL(DATA_VENCIMENTO_RECOLHER, :d) WHERE ID_APURACAO_ICMS = :id",
                           {{"d", data(2024, 4, 9), db::DataType::Date},
                            {"id", static_cast<double>(marco), db::DataType::Float}});
    }

    // The month as another session reads it: the assessment, its IPI row, its entries by
    // origin, its state rows with their payment data and their entries.
    std::string retrato() {
        const std::string id = std::to_string(marco);
        std::string r;
        for (const std::string &sql :
             {"SELECT ANO || '/' || MES || ' ' || NVL(USUARIO_APURACAO, '-') || ' ' || "
              "NVL(TO_CHAR(DATA_APURACAO, 'DD/MM/YYYY'), '-') || ' ' || "
              "NVL(TO_CHAR(DATA_FECHAMENTO, 'DD/MM/YYYY'), '-') || ' ' || "
              "NVL(TO_CHAR(TOTAL_DEBITO), '-') || ' ' || NVL(TO_CHAR(IMPOSTO_RECOLHER), '-') || "
              "' ' || NVL(TO_CHAR(DATA_VENCIMENTO_RECOLHER, 'DD/MM/YYYY'), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                  id,
              "SELECT COUNT(*) || ' ' || NVL(TO_CHAR(SUM(IMPOSTO_RECOLHER)), '-') || ' ' || "
              "NVL(TO_CHAR(MAX(DATA_APURACAO), 'DD/MM/YYYY'), '-') FROM KORVA_FIS.APURACAO_IPI "
              "WHERE ID_APURACAO_IPI = " +
                  id,
              "SELECT 'F' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR)), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'F' AND ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'U' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR)), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'U' AND ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'I' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR)), '-') FROM "
              "KORVA_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'I' AND ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'ST' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(VALOR_SAIDA)), '-') || ' ' || "
              "NVL(TO_CHAR(SUM(IMPOSTO_RECOLHER)), '-') || ' ' || "
              "NVL(TO_CHAR(MAX(DATA_VENCIMENTO_RECOLHER), 'DD/MM/YYYY'), '-') || ' ' || "
              "COUNT(CODIGO_RECEITA_EFD) FROM KORVA_FIS.APURACAO_ICMS_ST WHERE "
              "ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'DIFAL' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(IMPOSTO_RECOLHER)), '-') || "
              "' ' || NVL(TO_CHAR(MAX(DATA_VENCIMENTO_RECOLHER), 'DD/MM/YYYY'), '-') || ' ' || "
              "COUNT(CODIGO_RECEITA_EFD) FROM KORVA_FIS.APURACAO_DIFAL WHERE NVL(ORIGEM, 'D') "
              "<> 'F' AND ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'FCP' || COUNT(*) || ' ' || NVL(TO_CHAR(SUM(IMPOSTO_RECOLHER)), '-') || "
              "' ' || NVL(TO_CHAR(MAX(DATA_VENCIMENTO_RECOLHER), 'DD/MM/YYYY'), '-') || ' ' || "
              "COUNT(CODIGO_RECEITA_EFD) FROM KORVA_FIS.APURACAO_DIFAL WHERE ORIGEM = 'F' AND "
              "ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'ST_ITEM' || COUNT(*) FROM KORVA_FIS.APURACAO_ICMS_ST_ITEM I JOIN "
              "KORVA_FIS.APURACAO_ICMS_ST S ON S.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST "
              "WHERE S.ID_APURACAO_ICMS = " +
                  id,
              "SELECT 'DIFAL_ITEM' || COUNT(*) FROM KORVA_FIS.APURACAO_DIFAL_ITEM I JOIN "
              "KORVA_FIS.APURACAO_DIFAL S ON S.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL WHERE "
              "S.ID_APURACAO_ICMS = " +
                  id})
            r += visto(sql) + " | ";
        return r;
    }
    // Whether the database marks the month's last computation as unfinished.
    std::string marca() {
        return visto("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS_INACABADA WHERE "
                     "ID_APURACAO_ICMS = " +
                     std::to_string(marco));
    }
    // The messages a new process shows when it is asked to close the month.
    std::vector<std::string> fechaEmOutroProcesso() {
        const ProcessoFilho f = iniciaProcessoFilho("fecha", arquivo, marco);
        const std::string saida = leCanalAteOFim(f.leitura);
        int estado = 0;
        ::waitpid(f.pid, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        std::vector<std::string> r;
        for (size_t p = 0, q; (q = saida.find('\n', p)) != std::string::npos; p = q + 1)
            r.push_back(saida.substr(p, q - p));
        return r;
    }
    // Computes and closes the month on a form, as the user does once nothing fails.
    void apuraEFecha() {
        mensagens.clear();
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            calculaEFecha(d, marco);
            EXPECT_EQ(d.btnReabrir->caption(), "Reabrir") << ::testing::PrintToString(mensagens);
        });
    }
    // The month computed and closed today with the new rates.
    std::string limpo() {
        return "2024/3 KORVA " + hojeMais(0) + " " + hojeMais(0) +
               " 675067,2 383738,97 10/04/2024 | 1 0 " + hojeMais(0) +
               " | F1 29,52 | U3 970,09 | I1 197,53 | ST1 432 407,32 09/04/2024 1 | DIFAL2 247,2 "
               "09/04/2024 2 | FCP2 92,5 09/04/2024 2 | ST_ITEM3 | DIFAL_ITEM8 | ";
    }

    long marco = 0;
    std::string antes;
};

TEST_F(MesComPaineis, TheMonthHoldsEveryPanelAndAComputationGivesTheNewRatesFigures) {
    // FEEF 10% of 246,00 of benefits, FUNDEINFRA 1,65% of the 9.876,54 sale, FUNDERSUL 1,5% of
    // the deferred purchases; an ST row, and a DIFAL and an FCP row for each of two states.
    EXPECT_EQ(antes, "2024/3 KORVA " + hojeMais(-2) + " - 0 0 10/04/2024 | 1 0 " + hojeMais(-2) +
                         " | F1 24,6 | U3 784,09 | I1 162,96 | ST1 432 - 09/04/2024 1 | DIFAL2 "
                         "247,2 09/04/2024 2 | FCP2 92,5 09/04/2024 2 | ST_ITEM3 | DIFAL_ITEM8 | ");
    EXPECT_EQ(marca(), "0");
    apuraEFecha();
    EXPECT_EQ(retrato(), limpo());
    EXPECT_EQ(marca(), "0");
}

// A save of the computation that fails: a statement refused by a trigger on the table it
// writes, or a procedure that fails once it has written.
struct FalhaNoMes {
    const char *nome;
    const char *gatilho;      // native trigger
    const char *procedimento; // or the procedure that fails once it has written
    const char *erro;         // what the database says
    const char *mensagem;     // what the user reads
};

#define KORVA_FALHA(quando, tabela, condicao, erro)                                                \
    "CREATE TRIGGER falha " quando " ON \"" tabela "\" " condicao                                  \
    " BEGIN SELECT RAISE(ABORT, '" erro "'); END"

const char *const kErroCheio = "database or disk is full";
const char *const kErroMalformado = "database disk image is malformed";

const FalhaNoMes kFalhasNoMes[] = {
    {"registro",
     KORVA_FALHA("BEFORE UPDATE", "KORVA_FIS.APURACAO_ICMS", "", "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"pagamento_st",
     KORVA_FALHA("BEFORE UPDATE OF DATA_VENCIMENTO_RECOLHER", "KORVA_FIS.APURACAO_ICMS_ST", "",
                 "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"pagamento_difal",
     KORVA_FALHA("BEFORE UPDATE OF DATA_VENCIMENTO_RECOLHER", "KORVA_FIS.APURACAO_DIFAL",
                 "WHEN NVL(OLD.ORIGEM, 'D') <> 'F'", "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"pagamento_fcp",
     KORVA_FALHA("BEFORE UPDATE OF DATA_VENCIMENTO_RECOLHER", "KORVA_FIS.APURACAO_DIFAL",
                 "WHEN OLD.ORIGEM = 'F'", "database disk image is malformed"),
     nullptr, kErroMalformado, kTextoDanificado},
    {"vencimento_fundersul",
     KORVA_FALHA("BEFORE UPDATE OF DATA_VENCIMENTO", "KORVA_FIS.APURACAO_ICMS_ITEM",
                 "WHEN OLD.ORIGEM = 'U'", "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"lancamento_feef",
     KORVA_FALHA("BEFORE UPDATE OF VALOR", "KORVA_FIS.APURACAO_ICMS_ITEM", "WHEN NEW.ORIGEM = 'F'",
                 "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"lancamento_fundersul",
     KORVA_FALHA("BEFORE UPDATE OF VALOR", "KORVA_FIS.APURACAO_ICMS_ITEM", "WHEN NEW.ORIGEM = 'U'",
                 "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"lancamento_fundeinfra",
     KORVA_FALHA("BEFORE UPDATE OF VALOR", "KORVA_FIS.APURACAO_ICMS_ITEM", "WHEN NEW.ORIGEM = 'I'",
                 "database disk image is malformed"),
     nullptr, kErroMalformado, kTextoDanificado},
    {"linha_do_ipi",
     KORVA_FALHA("BEFORE UPDATE", "KORVA_FIS.APURACAO_IPI", "", "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"fim_da_apuracao",
     KORVA_FALHA("BEFORE DELETE", "KORVA_FIS.APURACAO_ICMS_INACABADA", "",
                 "database or disk is full"),
     nullptr, kErroCheio, kTextoDiscoCheio},
    {"feef", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FEEF", kErroMalformado, kTextoDanificado},
    {"fundersul", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL", kErroCheio,
     kTextoDiscoCheio},
    {"fundeinfra", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA", kErroCheio,
     kTextoDiscoCheio},
    {"icms_st", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST", kErroCheio,
     kTextoDiscoCheio},
    {"difal", nullptr, "KORVA_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL", kErroMalformado,
     kTextoDanificado},
    {"icms", nullptr, "KORVA_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS", kErroCheio,
     kTextoDiscoCheio},
};

#undef KORVA_FALHA

class FalhaNoMesComPaineis : public MesComPaineis,
                             public ::testing::WithParamInterface<FalhaNoMes> {};

TEST_P(FalhaNoMesComPaineis, LeavesTheMonthAsItWasAndNoProcessClosesIt) {
    const FalhaNoMes &c = GetParam();
    if (c.gatilho)
        conn().executeNative(c.gatilho);
    EspiaoProcedimentos espiao(kProcedimentosApuracao);
    if (c.procedimento)
        espiao.depois[c.procedimento] = [&] { throw db::Error(c.erro); };
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        clica(d.btnApurar);
        ASSERT_EQ(mensagens.size(), 1u) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(framework::MensagemUsuario(mensagens[0]), c.mensagem);
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(marca(), "1");
        // The fault gone, the unfinished computation alone stands in the closing's way.
        if (c.gatilho)
            conn().executeNative("DROP TRIGGER falha");
        espiao.depois.clear();
        mensagens.clear();
        clica(d.btnReabrir);
        EXPECT_EQ(mensagens, std::vector<std::string>{kRecusaInacabada});
        EXPECT_EQ(retrato(), antes);
    });
    EXPECT_EQ(fechaEmOutroProcesso(), std::vector<std::string>{kRecusaInacabada});
    EXPECT_EQ(retrato(), antes);

    apuraEFecha();
    EXPECT_EQ(retrato(), limpo());
    EXPECT_EQ(marca(), "0");
}

INSTANTIATE_TEST_SUITE_P(Gravacoes, FalhaNoMesComPaineis, ::testing::ValuesIn(kFalhasNoMes),
                         [](const auto &info) { return std::string(info.param.nome); });

// Killed with SIGKILL inside each step, the computation leaves the month as it was; the next
// process, which never computed it, refuses to close it until it is computed again.
TEST_F(MesComPaineis, AComputationKilledAtAnyStepLeavesTheMonthAsItWasAndUnclosable) {
    for (const char *passo : {"KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FEEF",
                              "KORVA_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA",
                              "KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST",
                              "KORVA_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS"}) {
        SCOPED_TRACE(passo);
        const ProcessoFilho f = iniciaProcessoFilho(std::string("apura ") + passo, arquivo, marco);
        char c = 0;
        ASSERT_EQ(::read(f.leitura, &c, 1), 1) << "the computation never reached the step";
        ::kill(f.pid, SIGKILL);
        ::waitpid(f.pid, nullptr, 0);
        ::close(f.leitura);
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(marca(), "1");
    }
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        clica(d.btnReabrir);
        EXPECT_EQ(mensagens, std::vector<std::string>{kRecusaInacabada});
    });
    EXPECT_EQ(retrato(), antes);
    apuraEFecha();
    EXPECT_EQ(retrato(), limpo());
}

TEST_F(MesComPaineis, AComputationStartedWhileAnotherUserHoldsTheWriteLockWritesNothing) {
    ::setenv("KORVA_BUSY_TIMEOUT", "200", 1);
    reconecta("KORVA");
    ::unsetenv("KORVA_BUSY_TIMEOUT");
    outra().begin();
    outra().execute("UPDATE KORVA.ERPDB_VERSION SET VERSAO = VERSAO", {});
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        clica(d.btnApurar);
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(framework::MensagemUsuario(mensagens[0]),
                  "O banco de dados está em uso por outro usuário. Tente novamente.");
        outra().rollback();
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(marca(), "0");
        mensagens.clear();
        clica(d.btnReabrir);
        EXPECT_EQ(mensagens, std::vector<std::string>{kRecusaInacabada});
        EXPECT_EQ(retrato(), antes);
    });
    apuraEFecha();
    EXPECT_EQ(retrato(), limpo());
}

// The other process the tests above start: it closes the month, or computes it and waits,
// inside the step it was told, to be killed.
class MesEmOutroProcesso : public ApuracaoFixture {
protected:
    void SetUp() override {
        if (!std::getenv(kModoFilho))
            GTEST_SKIP() << "started by the tests of a month with every panel";
        arquivo = std::getenv(kArquivoFilho);
        abre("KORVA");
    }
    void TearDown() override {}
};

TEST_F(MesEmOutroProcesso, ClosesOrComputesTheMonth) {
    const std::string modo = std::getenv(kModoFilho);
    const long id = std::atol(std::getenv(kApuracaoFilho));
    const int saida = std::atoi(std::getenv(kSaidaFilho));
    EspiaoProcedimentos espiao(kProcedimentosApuracao);
    if (modo.rfind("apura ", 0) == 0)
        espiao.antes[modo.substr(6)] = [saida] {
            (void)!::write(saida, "x", 1);
            for (;;)
                ::pause();
        };
    abreDetalhe(1, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        if (modo == "fecha")
            clica(d.btnReabrir);
        else
            clica(d.btnApurar);
    });
    for (const std::string &m : mensagens)
        (void)!::write(saida, (m + "\n").data(), m.size() + 1);
    ::_exit(0);
}
