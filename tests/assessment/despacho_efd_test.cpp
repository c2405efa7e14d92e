#include "fixture.h"

#include "assessment/despacho_efd.h"

#include "platform/db/sqlite/functions.h"
#include "ui/application.h"

#include <QDir>
#include <QFileDialog>

#include <filesystem>
#include <fstream>

using apuracao::EscritorEfd;
using apuracao::PedidoEfd;
using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

const char *const kInconsistentes =
    "Não é possível gerar o arquivo EFD. O período possui Notas \"Em Digitação\" e \"Em "
    "Processamento\" ! Favor verificar as notas com problema, apurar e tentar novamente!";
const char *const kAberta = "Atenção! Para gerar o Arquivo EFD é necessário que a Apuração ICMS "
                            "para este período esteja Fechada! Por favor, verifique! ";

// A writer registry of fakes for the test's lifetime: each call is recorded and writes the
// file when `escreve` is set.
struct EscritoresFalsos {
    explicit EscritoresFalsos(bool escreve = false) : salvos(apuracao::EscritoresEfd()) {
        apuracao::EscritoresEfd().clear();
        for (const EscritorEfd &e : apuracao::TabelaEscritoresEfd())
            apuracao::EscritoresEfd()[e.codigo] = [this, escreve](const EscritorEfd &e,
                                                                  const PedidoEfd &p, QWidget *) {
                chamadas.push_back({e, p});
                if (escreve)
                    std::ofstream(p.caminhoArquivo) << "|0000|\r\n";
                return escreve;
            };
    }
    ~EscritoresFalsos() { apuracao::EscritoresEfd() = salvos; }
    std::map<std::string, apuracao::FabricaEscritorEfd> salvos;
    std::vector<std::pair<EscritorEfd, PedidoEfd>> chamadas;
};

} // namespace

class DespachoEfd : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        caminho = ::testing::TempDir() + "despacho_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    long fechada(int ano, int mes, erpdb::Columns extra = {}) {
        extra["DATA_FECHAMENTO"] = data(ano, mes, 28);
        extra["NOME_CONTADOR"] = "Luiz Fernando Prado";
        extra["CPF_CONTADOR"] = 1234567890.0;
        extra["CRC_CONTADOR"] = "MS-012345/O-7";
        extra["DEVOLUCAO_SAIDA_CREDITO_E110"] = 0;
        extra["USUARIO_FECHAMENTO"] = "KORVA";
        return builder().addAssessment(1, ano, mes, extra);
    }
    // Opens the assessment's detail form and runs `olha` while it is shown.
    void noDetalhe(long id, const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &olha) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(id)));
        bool mostrado = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                mostrado = true;
                mensagens.clear();
                olha(l.Detalhe());
            }
            return r.buttons == ui::Buttons::YesNo &&
                           r.text.find("Contingência") != std::string::npos
                       ? ui::ModalResult::Yes
                       : ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(mostrado);
    }
    // Clicks "G&erar Arquivo" with the path typed.
    void gera(TF_ApuracaoIcmsIPIDetalhe &d) {
        d.EdtSalvarEmEFD->setValue(caminho);
        ui::guarded([&] { d.SpeedButton10->click(); });
    }
    void ordens(int quantas) {
        erpdb::Builder b = builder();
        b.insert("KORVA_PCP.LINHA_PRODUCAO",
                 {{"ID_LINHA_PRODUCAO", 1}, {"CODIGO_EMPRESA", 1}, {"DIAS_PRODUCAO", 2}});
        for (int i = 1; i <= quantas; ++i)
            b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 100 + i},
                                              {"ID_LINHA_PRODUCAO", 1},
                                              {"DATA_PROGRAMACAO", data(2024, 3, i)}});
        // Closed, cancelled and still within their days: never listed.
        b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 90},
                                          {"ID_LINHA_PRODUCAO", 1},
                                          {"DATA_PROGRAMACAO", data(2024, 3, 2)},
                                          {"DATA_FECHAMENTO", data(2024, 3, 5)}});
        b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 91},
                                          {"ID_LINHA_PRODUCAO", 1},
                                          {"DATA_PROGRAMACAO", data(2024, 3, 2)},
                                          {"SITUACAO", "C"}});
    }
    std::string caminho;
};

TEST_F(DespachoEfd, InconsistentDocumentsAreRefusedBeforeTheClosedPeriodCheck) {
    erpdb::NoteData n;
    n.issued = data(2024, 3, 10);
    n.situation = "D";
    builder().addOutgoing(n, {erpdb::ItemData{}});
    const long id = builder().addAssessment(1, 2024, 3);
    EscritoresFalsos falsos;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(mensagens, std::vector<std::string>{kInconsistentes});
    EXPECT_TRUE(falsos.chamadas.empty());
}

TEST_F(DespachoEfd, AnOpenPeriodIsRefused) {
    const long id = builder().addAssessment(1, 2024, 3);
    EscritoresFalsos falsos;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(mensagens, std::vector<std::string>{kAberta});
    EXPECT_TRUE(falsos.chamadas.empty());
}

struct CasoOrdens {
    int quantas;
    const char *lista;
};

void PrintTo(const CasoOrdens &c, std::ostream *os) {
    *os << c.quantas << " ordens";
}

class OrdensAbertas : public DespachoEfd, public ::testing::WithParamInterface<CasoOrdens> {};

TEST_P(OrdensAbertas, BlockKRefusesOpenProductionOrdersListingTenAtMost) {
    ordens(GetParam().quantas);
    const long id = fechada(2024, 3, {{"GERA_BLOCO_K", 1}});
    EscritoresFalsos falsos;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{
                  "Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é "
                  "necessário que as Ordens de Produção do Período da Apuração estejam "
                  "Fechadas!\r OPs: " +
                  std::string(GetParam().lista)});
    EXPECT_TRUE(falsos.chamadas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OrdensAbertas,
    ::testing::Values(CasoOrdens{10,
                                 "101-01/03/2024, 102-02/03/2024, 103-03/03/2024, 104-04/03/2024, "
                                 "105-05/03/2024, 106-06/03/2024, 107-07/03/2024, 108-08/03/2024, "
                                 "109-09/03/2024, 110-10/03/2024"},
                      CasoOrdens{11,
                                 "101-01/03/2024, 102-02/03/2024, 103-03/03/2024, 104-04/03/2024, "
                                 "105-05/03/2024, 106-06/03/2024, 107-07/03/2024, 108-08/03/2024, "
                                 "109-09/03/2024, 110-10/03/2024 e mais ..."}));

TEST_F(DespachoEfd, APeriodEndingTodayIsNotCheckedForOpenOrders) {
    ordens(3);
    const db::DateTime hoje{
        static_cast<double>(static_cast<long long>(common::DataHoraServidor().days))};
    const long id = fechada(2024, 3, {{"GERA_BLOCO_K", 1}, {"DATA_FINAL", hoje}});
    EscritoresFalsos falsos;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    EXPECT_EQ(falsos.chamadas.size(), 1u);
}

TEST_F(DespachoEfd, Layout007NeedsTheOfficesEmail) {
    erpdb::EntityData escritorio;
    escritorio.name = "Escritório";
    escritorio.supplier = true;
    const long semEmail = builder().addEntity(escritorio);
    escritorio.extra = {{"E_MAIL", "contador@escritorio.com.br"}};
    const long comEmail = builder().addEntity(escritorio);
    const long semEscritorio = fechada(2013, 5);
    const long vazio = fechada(2013, 6, {{"ID_ENTIDADE_ESCRITORIO", semEmail}});
    const long certo = fechada(2013, 7, {{"ID_ENTIDADE_ESCRITORIO", comEmail}});
    EscritoresFalsos falsos;
    noDetalhe(semEscritorio, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Atenção! Na versão 007 do EFD é obrigatório informar o email do "
                             "contador e por isso tem que ser preechido o campo \"Escritório "
                             "Contabilidade\" na aba \"Parâmetros\"! Por favor, reabra a apuração "
                             "e verifique! "});
    lista.reset();
    noDetalhe(vazio, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Atenção! Na versão 007 do EFD é obrigatório informar o "
                                       "email do contador! Por favor, verifique o cadastro de "
                                       "entidade do contador informado nos Parâmetros! "});
    EXPECT_TRUE(falsos.chamadas.empty());
    lista.reset();
    noDetalhe(certo, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    ASSERT_EQ(falsos.chamadas.size(), 1u);
    EXPECT_EQ(falsos.chamadas[0].first.codigo, "007");
}

TEST_F(DespachoEfd, EachLayoutCodeStartsItsWriterWithWhatItsWayOfStartingPasses) {
    const long id = fechada(2024, 3, {{"CODIGO_CONTA_CONTABIL", "1.1.01"}});
    EscritoresFalsos falsos;
    const db::DateTime ini = data(2024, 3, 1), fim = data(2024, 3, 31);
    std::vector<std::string> semConta;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        for (const EscritorEfd &e : apuracao::TabelaEscritoresEfd())
            EXPECT_FALSE(
                d.GerenciarExportacaoEFD(static_cast<int>(id), 1, 1, ini, fim, e.codigo, caminho));
        EXPECT_FALSE(
            d.GerenciarExportacaoEFD(static_cast<int>(id), 1, 1, ini, fim, "019", caminho));
        d.Lista.MainTable.edit();
        d.Lista.MainTable.fieldByName("CODIGO_CONTA_CONTABIL").clear();
        EXPECT_FALSE(
            d.GerenciarExportacaoEFD(static_cast<int>(id), 1, 1, ini, fim, "018", caminho));
        d.Lista.MainTable.cancel();
    });
    ASSERT_EQ(falsos.chamadas.size(), 18u);
    std::vector<std::string> vistos;
    for (size_t i = 0; i < 17; ++i) {
        const auto &[e, p] = falsos.chamadas[i];
        const int n = std::stoi(e.codigo);
        std::string visto = e.codigo + " " + e.classe + ":";
        visto += p.idApuracaoIcms ? " id" : "";
        visto += p.geraBloco1010 ? " 1010" : "";
        visto += p.comConta ? " conta=" + p.contaContabil.value_or("Null") : "";
        vistos.push_back(visto);
        EXPECT_EQ(p.codigoEmpresa, 1);
        EXPECT_EQ(p.caminhoArquivo, caminho);
        EXPECT_EQ(p.dataInicial, ini);
        EXPECT_EQ(p.dataFinal, fim);
        if (p.idApuracaoIcms) {
            EXPECT_EQ(*p.idApuracaoIcms, id);
        }
        EXPECT_EQ(n >= 5, p.idApuracaoIcms.has_value()) << e.codigo;
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{
                          "002 TF_ExportacaoEFD202:", "003 TF_ExportacaoEFD:",
                          "004 TF_ExportacaoEFD203:", "005 TF_ExportacaoEFD204B: id",
                          "006 TF_ExportacaoEFD209B: id", "007 TF_ExportacaoEFD211: id 1010",
                          "008 TF_ExportacaoEFD213: id 1010 conta=1.1.01",
                          "009 TF_ExportacaoEFD214: id 1010 conta=1.1.01",
                          "010 TF_ExportacaoEFD218: id 1010 conta=1.1.01",
                          "011 TF_ExportacaoEFD219: id 1010 conta=1.1.01",
                          "012 TF_ExportacaoEFD221: id 1010 conta=1.1.01",
                          "013 TF_ExportacaoEFD301: id 1010 conta=1.1.01",
                          "014 TF_ExportacaoEFD303: id 1010 conta=1.1.01",
                          "015 TF_ExportacaoEFD306: id 1010 conta=1.1.01",
                          "016 TF_ExportacaoEFD308: id 1010 conta=1.1.01",
                          "017 TF_ExportacaoEFD312: id 1010 conta=1.1.01",
                          "018 TF_ExportacaoEFD316: id 1010 conta=1.1.01"}));
    EXPECT_FALSE(falsos.chamadas[17].second.contaContabil.has_value());
    EXPECT_TRUE(falsos.chamadas[17].second.comConta);
}

TEST_F(DespachoEfd, AWrittenFileIsStampedWithTheServerClockAndLeftUnsaved) {
    const long id = fechada(2024, 3);
    EscritoresFalsos falsos(true);
    db::sqlite::setServerClockOffsetSeconds(10 * 86400);
    const double antes = common::DataHoraServidor().days;
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        gera(d);
        db::Query &m = d.Lista.MainTable;
        EXPECT_EQ(m.state(), db::DataSetState::Edit);
        EXPECT_EQ(m.fieldByName("USUARIO_GERACAO_EFD").asString(), "KORVA");
        EXPECT_GE(m.fieldByName("DATA_GERACAO_EFD").asDateTime().days, antes - 1.0 / 86400);
        EXPECT_LT(m.fieldByName("DATA_GERACAO_EFD").asDateTime().days, antes + 1.0 / 24);
        m.cancel();
    });
    db::sqlite::setServerClockOffsetSeconds(0);
    EXPECT_TRUE(mensagens.empty());
    EXPECT_TRUE(scalar("SELECT DATA_GERACAO_EFD FROM KORVA_FIS.APURACAO_ICMS WHERE "
                       "ID_APURACAO_ICMS = " +
                       std::to_string(id))
                    .isNull());
}

TEST_F(DespachoEfd, NoFileNoWriterOrAnEmptyPathStampNothing) {
    const long id = fechada(2024, 3);
    EscritoresFalsos falsos(false);
    noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        gera(d);
        EXPECT_EQ(d.Lista.MainTable.state(), db::DataSetState::Browse);
        caminho = "   ";
        gera(d);
        EXPECT_EQ(d.Lista.MainTable.state(), db::DataSetState::Browse);
        EXPECT_TRUE(d.Lista.MainTable.fieldByName("DATA_GERACAO_EFD").isNull());
    });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Por favor especifique o arquivo antes de continuar."});
    EXPECT_EQ(falsos.chamadas.size(), 1u);
}

// Closed months at the ends of the layouts: December 2008 and January 2025 say why no writer
// starts and write nothing; January 2009 and December 2024 start their layout's writer.
TEST_F(DespachoEfd, AMonthOutsideTheLayoutsSaysWhyNothingIsWritten) {
    const struct {
        int ano, mes;
        const char *mensagem; // nullptr: the writer starts
    } casos[] = {
        {2008, 12, "Não há leiaute da EFD para períodos anteriores a 01/01/2009."},
        {2009, 1, nullptr},
        {2024, 12, nullptr},
        {2025, 1,
         "Não há leiaute da EFD para o período 01/2025 (leiaute 019): a EFD é gerada até o "
         "período 12/2024."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.mes) + "/" + std::to_string(c.ano));
        const long id = fechada(c.ano, c.mes);
        EscritoresFalsos falsos(true);
        noDetalhe(id, [&](TF_ApuracaoIcmsIPIDetalhe &d) { gera(d); });
        EXPECT_EQ(mensagens,
                  c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
        EXPECT_EQ(falsos.chamadas.size(), c.mensagem ? 0u : 1u);
        EXPECT_EQ(std::filesystem::exists(caminho), c.mensagem == nullptr);
        std::remove(caminho.c_str());
        lista.reset();
    }
}

// The path button's save dialog, answered through the seam: it proposes "EFD-YYYY-MM.txt" of
// the period's month in the home folder, then in the folder a file was last saved in; a chosen
// file fills the path, a name without extension takes ".TXT", and a cancelled dialog leaves
// the path as it was.
TEST_F(DespachoEfd, ThePathButtonProposesTheMonthsFileAndFillsThePathWithTheChosenOne) {
    const long id = fechada(2024, 3);
    struct Caso {
        const char *nome;
        const char *digitado; // nullptr: cancelled
        std::string esperado, proposto;
    };
    const std::string pasta = std::filesystem::path(::testing::TempDir()).lexically_normal();
    const auto em = [&](const std::string &arquivo) {
        return (std::filesystem::path(pasta) / arquivo).string();
    };
    const std::string casa = (QDir::homePath() + "/EFD-2024-03.txt").toStdString();
    const Caso casos[] = {
        {"escolhido", "minha-efd.txt", em("minha-efd.txt"), casa},
        {"sem extensao", "minha-efd", em("minha-efd.TXT"), em("EFD-2024-03.txt")},
        {"cancelado", nullptr, "antigo.txt", em("EFD-2024-03.txt")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(id)));
        bool detalhe = false;
        std::string proposto, caminhoFinal;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form)
                return ui::ModalResult::No;
            if (r.formName == "SaveDialog1") {
                auto &dialogo = ui::require<QFileDialog>(*r.form, "Dialogo");
                proposto = dialogo.selectedFiles().value(0).toStdString();
                if (!c.digitado)
                    return ui::ModalResult::Cancel;
                dialogo.setDirectory(QString::fromStdString(pasta));
                dialogo.selectFile(QString::fromUtf8(c.digitado));
                static_cast<QDialog &>(dialogo).accept(); // as its "Save" button does
                return ui::ModalResult::Cancel;           // the dialog closed itself with Ok
            }
            if (!detalhe) {
                detalhe = true;
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.EdtSalvarEmEFD->setValue("antigo.txt");
                ui::guarded([&] { d.b_diretorioEFD->click(); });
                caminhoFinal = d.EdtSalvarEmEFD->value();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        responde = nullptr;
        ASSERT_TRUE(detalhe);
        EXPECT_EQ(proposto, c.proposto);
        EXPECT_EQ(caminhoFinal, c.esperado);
    }
}
