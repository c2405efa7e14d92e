// A month's state declaration reads that month: no statement of GIA (SP), DMA or DIEF reads a
// company's whole history of a document table, so its other months cost it nothing, and the
// file is the same with them as without them.
#include "fixture_declaracoes.h"

#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"

namespace {

// What a case looks for in the plans: reads of the company's whole history of the document
// tables and of `outras`, or with `soTabelaInteira` whole-table reads alone. The file must not
// change but for its first `momento` bytes (the time of writing).
struct BuscaNoPlano {
    std::vector<std::string> outras;
    bool soTabelaInteira = false;
    std::size_t momento = 0;
};

class MesDosEstados : public teste_declaracoes::DeclaracaoFixture {
protected:
    // March 2024 of a company of `estado`, with its assessment; the writer run on it while its
    // statements are recorded, and again into `caminho` once the year's other months are in.
    // Returns the reads found in the statements.
    std::vector<std::string> leituras(const std::string &estado,
                                      const std::function<bool(long)> &escreve,
                                      const std::string &caminho, const BuscaNoPlano &busca = {}) {
        const std::size_t momento = busca.momento;
        erpdb::GeneratorOptions g;
        g.documents = 30;
        g.itemsPerDocument = 2;
        g.state = estado;
        erpdb::generateMonth(conn(), g);
        const long id = builder().addAssessment(1, 2024, 3);
        std::vector<std::string> lidas;
        {
            erpdb::StatementRecorder gravador(conn());
            EXPECT_TRUE(escreve(id)) << estado << ::testing::PrintToString(mensagens);
            lidas = gravador.statements();
        }
        const std::string so = teste_declaracoes::LeBytes(caminho);
        EXPECT_GT(so.size(), momento);
        for (int mes = 1; mes <= 12; ++mes)
            if (mes != g.month) {
                erpdb::GeneratorOptions outro = g;
                outro.month = mes;
                outro.seed = static_cast<unsigned>(100 + mes);
                erpdb::generateMonth(conn(), outro);
            }
        std::filesystem::remove(caminho);
        EXPECT_TRUE(escreve(id)) << estado << ::testing::PrintToString(mensagens);
        const std::string noAno = teste_declaracoes::LeBytes(caminho);
        EXPECT_EQ(noAno.size(), so.size()) << estado;
        EXPECT_EQ(noAno.substr(std::min(momento, noAno.size())),
                  so.substr(std::min(momento, so.size())))
            << estado;
        std::vector<std::string> out;
        for (const std::string &sql : lidas)
            if (sql.rfind("SELECT", 0) == 0)
                for (const std::string &linha :
                     busca.soTabelaInteira ? erpdb::documentScans(conn(), sql)
                                           : erpdb::historyReads(conn(), sql, busca.outras))
                    out.push_back(linha + " in " + sql);
        return out;
    }
    const db::DateTime inicio = db::dates::encode(2024, 3, 1), fim = db::dates::encode(2024, 3, 31);
};

// The pre-formatted GIA of either layout, written as the page writes it for São Paulo.
std::function<bool(long)> escreveGiaSp(const std::string &caminho, bool v0210) {
    return [caminho, v0210](long id) {
        std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f;
        if (v0210) {
            auto g = std::make_unique<declaracoes::TF_ExportacaoNovaGIA0210>(nullptr);
            g->v_id_apuracao = static_cast<int>(id);
            f = std::move(g);
        } else {
            f = std::make_unique<declaracoes::TF_ExportacaoNovaGIA>(nullptr);
        }
        f->v_empresa = 1;
        f->v_data_inicial = db::dates::encode(2024, 3, 1);
        f->v_data_final = db::dates::encode(2024, 3, 31);
        f->v_arquivo = caminho;
        ui::guarded([&] { f->B_VisualizaClick(); });
        return f->ArquivoGerado();
    };
}

// The freight records and CT-e of transport notes grow with the company's history too; record
// 01 begins with the date and time of writing.
const BuscaNoPlano kBuscaGia{{"KORVA_PEC.FRETE_CTRC", "KORVA_FIS.CTE"}, false, 18};

TEST_F(MesDosEstados, gia) {
    const std::string caminho = arquivo("GIA.txt");
    EXPECT_EQ(leituras("SP", escreveGiaSp(caminho, false), caminho, kBuscaGia),
              std::vector<std::string>{});
}

TEST_F(MesDosEstados, gia0210) {
    const std::string caminho = arquivo("GIA.txt");
    EXPECT_EQ(leituras("SP", escreveGiaSp(caminho, true), caminho, kBuscaGia),
              std::vector<std::string>{});
}

TEST_F(MesDosEstados, dma) {
    const std::string caminho = arquivo("DMA.txt");
    EXPECT_EQ(leituras("BA",
                       [&](long id) {
                           declaracoes::TF_ExportacaoDMA f(nullptr, 1, static_cast<int>(id), inicio,
                                                           fim, caminho);
                           ui::guarded([&] { f.GerarArquivo(); });
                           return f.ArquivoGerado();
                       },
                       caminho, {{}, true}),
              std::vector<std::string>{});
}

TEST_F(MesDosEstados, dief) {
    const std::string caminho = arquivo("DIEF.txt");
    EXPECT_EQ(leituras(
                  "PA",
                  [&](long id) {
                      db::Query lista;
                      lista.setSql("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.MES, "
                                   "A.DATA_INICIAL, A.DATA_FINAL, A.USUARIO_GERACAO_DIEF, "
                                   "A.DATA_GERACAO_DIEF, 'DIEF2024' VERSAO_DIEF FROM "
                                   "KORVA_FIS.APURACAO_ICMS A WHERE ID_APURACAO_ICMS = :id");
                      lista.paramByName("id").setValue(db::Value(static_cast<long long>(id)));
                      lista.setCachedUpdates(true);
                      lista.open();
                      db::DataSource fonte(&lista);
                      declaracoes::TF_ExportacaoDIEF f(
                          nullptr,
                          {&lista, &fonte, lista.fieldByName("CODIGO_EMPRESA").value(), caminho});
                      f.showModeless();
                      if (f.Q_Dief.state() != db::DataSetState::Edit &&
                          f.Q_Dief.state() != db::DataSetState::Insert)
                          f.Q_Dief.edit();
                      f.Q_Dief.fieldByName("NOME_CONTADOR_DIEF").setAsString("Contador");
                      ui::guarded([&] { f.B_Visualiza->click(); });
                      return f.ArquivoGerado();
                  },
                  caminho),
              std::vector<std::string>{});
}

} // namespace
