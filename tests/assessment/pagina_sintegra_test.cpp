#include "declarations/soma_arquivos.h"
#include "fixture.h"

#include "declarations/exportacao_sintegra.h"
#include "declarations/parametros_consulta.h"
#include "declarations/sintegra_registros.h"
#include "declarations/sintegra_sql.h"

#include "common/rotinas_banco.h"
#include "common/texto_arquivo.h"
#include "erpdb/demo.h"
#include "platform/db/query.h"

#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

const char *const kAberta = "Atenção! Para gerar o Arquivo SINTEGRA é necessário que a Apuração "
                            "ICMS para este período esteja Fechada! Por favor, verifique! ";

} // namespace

// The Sintegra page's "Gerar &Arquivo": the checks, the writer form with the assessment's
// company, period, path and state, and the stamp of the written file.
class PaginaSintegra : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        caminho = ::testing::TempDir() + "sintegra_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::remove(caminho.c_str());
        builder().insert("KORVA.CONFIG_KORVA",
                         {{"ID_CONFIG", 1},
                          {"SINTEGRA_DESENVOLVEDOR_NOME", "Sistemas Exemplo Ltda"},
                          {"SINTEGRA_DESENVOLVEDOR_CNPJ", "12345678000195"},
                          {"SINTEGRA_DESENVOLVEDOR_CPF", "12345678909"},
                          {"SINTEGRA_DESENVOLVEDOR_FONE", "67999990000"},
                          {"SINTEGRA_DESENVOLVEDOR_EMAIL", "suporte@exemplo.test"}});
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens the assessment, types the path and clicks the button; `noEscritor` runs while the
    // writer form is shown.
    void gera(long id,
              const std::function<void(declaracoes::TF_ExportacaoSintegra &)> &noEscritor) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(id)));
        bool detalhe = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_ExportacaoSintegra") {
                auto &f = dynamic_cast<declaracoes::TF_ExportacaoSintegra &>(*r.form);
                escritor = {f.v_empresa, f.v_arquivo, f.v_uf_empresa};
                noEscritor(f);
                return ui::ModalResult::Cancel;
            }
            if (r.type == ui::DialogRequest::Type::Form && !detalhe) {
                detalhe = true;
                mensagens.clear();
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.EdtSalvarEmSintegra->setValue("  " + caminho + " ");
                ui::guarded([&] { d.SpeedButton12->click(); });
                usuario = l.MainTable.fieldByName("USUARIO_GERACAO_SINTEGRA").asString();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        EXPECT_TRUE(detalhe);
    }
    // March closed, with what its record's save checks: the writer starts after that save.
    long fechada() {
        return builder().addAssessment(1, 2024, 3,
                                       {{"DATA_FECHAMENTO", data(2024, 4, 2)},
                                        {"NOME_CONTADOR", "Luiz Fernando Prado"},
                                        {"CPF_CONTADOR", 1234567890.0},
                                        {"CRC_CONTADOR", "MS-012345/O-7"},
                                        {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
    }
    struct Escritor {
        int empresa = 0;
        std::string arquivo, uf;
    } escritor;
    std::string caminho, usuario;
};

TEST_F(PaginaSintegra, AnOpenPeriodIsRefused) {
    const long id = builder().addAssessment(1, 2024, 3);
    gera(id, [](declaracoes::TF_ExportacaoSintegra &) { ADD_FAILURE() << "writer started"; });
    EXPECT_EQ(mensagens, std::vector<std::string>{kAberta});
}

TEST_F(PaginaSintegra, AWriterClosedWithoutARunStampsNothing) {
    const long id = fechada();
    bool mostrado = false;
    gera(id, [&](declaracoes::TF_ExportacaoSintegra &) { mostrado = true; });
    EXPECT_TRUE(mostrado) << (mensagens.empty() ? "" : mensagens.front());
    EXPECT_FALSE(std::filesystem::exists(caminho));
    EXPECT_EQ(usuario, "");
}

TEST_F(PaginaSintegra, AWrittenFileIsStampedAndTheWriterHadThePagesFields) {
    const long id = fechada();
    bool rodou = false;
    gera(id, [&](declaracoes::TF_ExportacaoSintegra &f) {
        rodou = true;
        ui::guarded([&] { f.B_Visualiza->click(); });
    });
    ASSERT_TRUE(rodou) << "the writer form was not shown: "
                       << (mensagens.empty() ? "" : mensagens.front());
    EXPECT_EQ(escritor.empresa, 1);
    EXPECT_EQ(escritor.arquivo, caminho); // the typed path, trimmed
    EXPECT_EQ(escritor.uf, "MS");
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    std::ifstream in(caminho, std::ios::binary);
    ASSERT_TRUE(in);
    std::string primeira;
    std::getline(in, primeira);
    EXPECT_EQ(primeira.substr(0, 2), "10");
    EXPECT_EQ(usuario, "KORVA");
}

// The demo database's Sintegra files written from the Sintegra page: company 1's March (MS,
// closed here) with every option, and company 4's closed March (SP) in GRF mode. With
// ARTIFACT_DIR set the files are copied there.
class SintegraDemonstracao : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = TO_DATE('05/04/2024', "
                       "'DD/MM/YYYY'), USUARIO_FECHAMENTO = 'FISCAL' WHERE CODIGO_EMPRESA = 1 "
                       "AND ANO = 2024 AND MES = 3",
                       {});
        caminho = ::testing::TempDir() + "sintegra_demo_" + std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        AssessmentFixture::TearDown();
    }
    // Opens the company's March, types the path, presses "Gerar &Arquivo" and, on the writer
    // form, sets `opcoes` and presses its "&Gerar Arquivo".
    void gera(int empresa, const std::string &artefato,
              const std::function<void(declaracoes::TF_ExportacaoSintegra &)> &opcoes) {
        apuracao::TF_ApuracaoIcmsIPI &l = abreLista();
        l.cmbEmpresa->chooseKey(db::Value(empresa));
        ASSERT_TRUE(l.MainTable.locate("MES", db::Value(3)));
        bool detalhe = false;
        responde = [&](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form)
                return ui::ModalResult::Ok;
            if (auto *f = dynamic_cast<declaracoes::TF_ExportacaoSintegra *>(r.form)) {
                uf = f->v_uf_empresa;
                opcoes(*f);
                ui::guarded([f] { f->B_Visualiza->click(); });
                return ui::ModalResult::Cancel;
            }
            if (!detalhe) {
                detalhe = true;
                mensagens.clear();
                TF_ApuracaoIcmsIPIDetalhe &d = l.Detalhe();
                d.EdtSalvarEmSintegra->setValue(caminho);
                ui::guarded([&] { d.SpeedButton12->click(); });
                usuario = l.MainTable.fieldByName("USUARIO_GERACAO_SINTEGRA").asString();
                l.MainTable.cancel();
            }
            return ui::ModalResult::No;
        };
        l.B_Altera->click();
        responde = nullptr;
        ASSERT_TRUE(detalhe);
        std::ifstream in(caminho, std::ios::binary);
        ASSERT_TRUE(in) << "no file; messages: " << (mensagens.empty() ? "" : mensagens.back());
        std::ostringstream s;
        s << in.rdbuf();
        conteudo = s.str();
        if (const char *dir = std::getenv("ARTIFACT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            std::ofstream(std::filesystem::path(dir) / artefato, std::ios::binary) << conteudo;
        }
    }
    // The file's lines, each checked for its 126 characters and CR LF but the last.
    std::vector<std::string> linhas() const {
        std::vector<std::string> out;
        size_t p = 0;
        while (p < conteudo.size()) {
            const size_t fim = conteudo.find("\r\n", p);
            out.push_back(conteudo.substr(p, fim == std::string::npos ? fim : fim - p));
            EXPECT_EQ(out.back().size(), 126u) << out.back();
            p = fim == std::string::npos ? conteudo.size() : fim + 2;
        }
        return out;
    }
    // How many lines of each record ("88" subtypes by their third character).
    std::map<std::string, int> contagem() const {
        std::map<std::string, int> n;
        for (const std::string &l : linhas())
            ++n[l.substr(0, 2) == "88" ? l.substr(0, 3) : l.substr(0, 2)];
        return n;
    }
    // Record 90's total of a type.
    int total90(const std::string &tipo) const {
        for (const std::string &l : linhas())
            if (l.rfind("90", 0) == 0)
                for (size_t p = 30; p + 10 <= l.size(); p += 10)
                    if (l.substr(p, 2) == tipo)
                        return std::stoi(l.substr(p + 2, 8));
        return -1;
    }
    std::string caminho, conteudo, usuario, uf;
};

TEST_F(SintegraDemonstracao, Company1WithEveryOptionReachesEveryRecord) {
    gera(1, "Sintegra-demo-empresa1-03.txt", [](declaracoes::TF_ExportacaoSintegra &f) {
        f.CheckBox1->click();
        f.CheckBox2->click();
        f.Edit_Data_Base->setValue("31/03/2024");
    });
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_EQ(uf, "MS");
    EXPECT_EQ(usuario, "KORVA");
    const auto n = contagem();
    EXPECT_EQ(n.at("10"), 1);
    EXPECT_EQ(n.at("11"), 1);
    for (const char *r : {"50", "51", "53", "54", "61", "70", "71", "74", "75", "76", "77", "85"}) {
        SCOPED_TRACE(r);
        EXPECT_GT(n.count(r) ? n.at(r) : 0, 0);
        EXPECT_EQ(total90(r), n.count(r) ? n.at(r) : 0);
    }
    // March's export with its declaration, registration, bill of lading and country; record 85
    // declares every export direct (nature "1"), so no note reaches record 86.
    std::vector<std::string> r85;
    for (const std::string &l : linhas())
        if (l.rfind("85", 0) == 0)
            r85.push_back(l);
    EXPECT_EQ(r85, std::vector<std::string>{"85"
                                            "00240315501"
                                            "20240314"
                                            "1"
                                            "240310001001"
                                            "20240315"
                                            "MSCU24031       "
                                            "20240318"
                                            "99"
                                            "2445"
                                            "00000000"
                                            "20240322"
                                            "012007"
                                            "20240315"
                                            "55"
                                            "1  " +
                                            std::string(19, ' ')});
    EXPECT_EQ(total90("86"), 0);
    int do88 = 0;
    for (const auto &[r, k] : n)
        if (r.rfind("88", 0) == 0)
            do88 += k;
    EXPECT_GT(do88, 0);
    EXPECT_EQ(total90("88"), do88);
    EXPECT_EQ(n.at("90"), 2);
    EXPECT_EQ(soma::Sintegra(linhas()), soma::Faltas{});
    EXPECT_NE(conteudo.substr(conteudo.size() - 2), "\r\n"); // the last line has no line end
}

TEST_F(SintegraDemonstracao, Company4InGrfModeWritesTheGrfSubtypes) {
    gera(4, "Sintegra-demo-empresa4-03-GRF.txt",
         [](declaracoes::TF_ExportacaoSintegra &f) { f.CheckBox3->click(); });
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_EQ(uf, "SP");
    const auto n = contagem();
    for (const char *r : {"88C", "88D", "88E", "88T"}) {
        SCOPED_TRACE(r);
        EXPECT_GT(n.count(r) ? n.at(r) : 0, 0);
    }
    EXPECT_EQ(n.count("88M"), 0u);
    int do88 = 0;
    for (const auto &[r, k] : n)
        if (r.rfind("88", 0) == 0)
            do88 += k;
    EXPECT_EQ(total90("88"), do88);
}

// Company 4's categories set only record 54's flag: every product its 54 lines list is described
// in 75.
TEST_F(SintegraDemonstracao, Company4DescribesIn75EveryProductOf54) {
    gera(4, "Sintegra-demo-empresa4-03.txt",
         [](declaracoes::TF_ExportacaoSintegra &f) { f.CheckBox1->click(); });
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const auto n = contagem();
    EXPECT_GT(n.count("54") ? n.at("54") : 0, 0);
    EXPECT_EQ(soma::Sintegra(linhas()), soma::Faltas{});
}

// Record 86 lists the items of the export notes whose number the writer put under key 3 (those
// of a nature other than "1"): the demo's export, once there, gives one line per item.
TEST_F(SintegraDemonstracao, TheDemoExportUnderKey3GivesItsRecord86Lines) {
    common::GravaClausulaIN(3, std::string("012007"));
    db::Query q;
    q.setSql(declaracoes::sintegra::kSqlRegistro86);
    declaracoes::DefineParametro(q, "codigo_empresa", 1);
    declaracoes::DefineParametro(q, "data_inicial", db::Value(db::dates::encode(2024, 3, 1)));
    declaracoes::DefineParametro(q, "data_final", db::Value(db::dates::encode(2024, 3, 31)));
    declaracoes::DefineParametro(q, "saida", "S");
    declaracoes::DefineParametro(q, "uf", db::Value());
    declaracoes::DefineParametro(q, "registro_88_grf", 1);
    q.open();
    std::vector<std::string> linhas;
    for (q.first(); !q.eof(); q.next())
        linhas.push_back(declaracoes::sintegra::Linha(q, declaracoes::sintegra::kRegistro86, "86"));
    for (const std::string &l : linhas)
        EXPECT_EQ(common::Utf8ParaWindows1252(l).size(), 126u) << l;
    // The registration's approval, the company as remitter, the note, and each item's product,
    // quantity (24.000 kg), unit value (27,30) and total (655.200,00).
    EXPECT_EQ(linhas, (std::vector<std::string>{"86240310001001"
                                                "20240315"
                                                "45123456000187283456787     MS"
                                                "012007"
                                                "20240315"
                                                "55"
                                                "1  "
                                                "1005          00024000000000000002730"
                                                "000065520000"
                                                "1     ",
                                                "86240310001001"
                                                "20240315"
                                                "45123456000187283456787     MS"
                                                "012007"
                                                "20240315"
                                                "55"
                                                "1  "
                                                "1006          00001800000000000016500"
                                                "000029700000"
                                                "1     "}));
}
