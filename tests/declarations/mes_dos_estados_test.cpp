// A month's state declaration reads that month: no statement of GIA (SP), DMA or DIEF reads a
// whole document table, so a company's other months cost it nothing.
#include "fixture_declaracoes.h"

#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"

namespace {

class MesDosEstados : public teste_declaracoes::DeclaracaoFixture {
protected:
    // March 2024 of a company of `estado`, with its assessment; the writer run on it while its
    // statements are recorded. Returns the whole-table reads found in them.
    std::vector<std::string> leituras(const std::string &estado,
                                      const std::function<bool(long)> &escreve) {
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
        std::vector<std::string> out;
        for (const std::string &sql : lidas)
            if (sql.rfind("SELECT", 0) == 0)
                for (const std::string &linha : erpdb::documentScans(conn(), sql))
                    out.push_back(linha + " in " + sql);
        return out;
    }
    const db::DateTime inicio = db::dates::encode(2024, 3, 1), fim = db::dates::encode(2024, 3, 31);
};

TEST_F(MesDosEstados, gia) {
    EXPECT_EQ(leituras("SP",
                       [&](long) {
                           declaracoes::TF_ExportacaoNovaGIA f(nullptr);
                           f.v_empresa = 1;
                           f.v_data_inicial = inicio;
                           f.v_data_final = fim;
                           f.v_arquivo = arquivo("GIA.txt");
                           ui::guarded([&] { f.B_VisualizaClick(); });
                           return f.ArquivoGerado();
                       }),
              std::vector<std::string>{});
}

TEST_F(MesDosEstados, dma) {
    EXPECT_EQ(leituras("BA",
                       [&](long id) {
                           declaracoes::TF_ExportacaoDMA f(nullptr, 1, static_cast<int>(id), inicio,
                                                           fim, arquivo("DMA.txt"));
                           ui::guarded([&] { f.GerarArquivo(); });
                           return f.ArquivoGerado();
                       }),
              std::vector<std::string>{});
}

TEST_F(MesDosEstados, dief) {
    EXPECT_EQ(leituras("PA",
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
                               {&lista, &fonte, lista.fieldByName("CODIGO_EMPRESA").value(),
                                arquivo("DIEF.txt")});
                           f.showModeless();
                           if (f.Q_Dief.state() != db::DataSetState::Edit &&
                               f.Q_Dief.state() != db::DataSetState::Insert)
                               f.Q_Dief.edit();
                           f.Q_Dief.fieldByName("NOME_CONTADOR_DIEF").setAsString("Contador");
                           ui::guarded([&] { f.B_Visualiza->click(); });
                           return f.ArquivoGerado();
                       }),
              std::vector<std::string>{});
}

} // namespace
