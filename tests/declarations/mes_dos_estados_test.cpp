// A month's state declaration reads that month: no statement of GIA (SP, MT), DMA or DIEF reads
// a whole document table, nor SP's GIA or DIEF a company's whole history of one, so its other
// months cost it nothing; SP's GIA, DMA and DIEF write the same file with them as without them.
#include "fixture_declaracoes.h"

#include "declarations/exportacao_dief.h"
#include "declarations/exportacao_dime.h"
#include "declarations/exportacao_dma.h"
#include "declarations/exportacao_nova_gia.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"
#include "platform/db/numtext.h"
#include "textos_digitados.h"

namespace {

// What a case looks for in the plans: reads of the company's whole history of the document
// tables and of `outras`, or with `soTabelaInteira` whole-table reads alone. The file must not
// change but for its first `momento` bytes (the time of writing).
struct BuscaNoPlano {
    std::vector<std::string> outras;
    bool soTabelaInteira = false;
    std::size_t momento = 0;
};

// The GIA writer form of company 1's March in either layout ("0210" reads the assessment `id`).
std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> formGia(const std::string &caminho, bool v0210,
                                                           long id) {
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
    return f;
}

class MesDosEstados : public teste_declaracoes::DeclaracaoFixture {
protected:
    // March 2024 of a company of `estado`, with its assessment; the writer run on it while its
    // statements are recorded, and unless `caminho` is empty again into it once the year's
    // other months are in. Returns the reads found in the statements.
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
        const std::string so = caminho.empty() ? "" : teste_declaracoes::LeBytes(caminho);
        EXPECT_TRUE(caminho.empty() || so.size() > momento) << caminho;
        for (int mes = 1; !caminho.empty() && mes <= 12; ++mes)
            if (mes != g.month) {
                erpdb::GeneratorOptions outro = g;
                outro.month = mes;
                outro.seed = static_cast<unsigned>(100 + mes);
                erpdb::generateMonth(conn(), outro);
            }
        if (!caminho.empty()) {
            std::filesystem::remove(caminho);
            EXPECT_TRUE(escreve(id)) << estado << ::testing::PrintToString(mensagens);
            const std::string noAno = teste_declaracoes::LeBytes(caminho);
            EXPECT_EQ(noAno.size(), so.size()) << estado;
            EXPECT_EQ(noAno.substr(std::min(momento, noAno.size())),
                      so.substr(std::min(momento, so.size())))
                << estado;
        }
        std::vector<std::string> out;
        for (const std::string &sql : lidas)
            if (sql.rfind("SELECT", 0) == 0) {
                selects.push_back(sql);
                for (const std::string &linha :
                     busca.soTabelaInteira ? erpdb::documentScans(conn(), sql)
                                           : erpdb::historyReads(conn(), sql, busca.outras))
                    out.push_back(linha + " in " + sql);
            }
        return out;
    }
    // The plan lines of the statements run that read a note table by the company through its
    // date index with the bound `limite` ("" none, "<" only an upper one).
    std::vector<std::string> pelaEmpresa(const std::string &limite) {
        std::vector<std::string> out;
        for (const std::string &sql : selects)
            for (const std::string &linha : erpdb::nativePlan(conn(), sql))
                for (const char *data : {"DATA_SAIDA_ENTRADA", "DATA_EMISSAO"})
                    if (linha.find(
                            "_DATA (CODIGO_EMPRESA=?" +
                            (limite.empty() ? ")" : " AND " + std::string(data) + limite + "?)")) !=
                        std::string::npos)
                        out.push_back(linha + " in " + sql.substr(0, 60));
        return out;
    }

public:
    // The GIA of MT or MS (of layout "0210"), DMA, DIEF and DIME of March as their forms write
    // them into `caminho`.
    std::function<bool(long)> escreveGiaDoEstado(const std::string &caminho, bool v0210 = false) {
        return [this, caminho, v0210](long id) {
            if (!usuarioGia)
                builder().addUser("TESTE", false, false, false, {1});
            usuarioGia = true;
            versaoGia(1, v0210);
            const auto f = formGia(caminho, v0210, id);
            f->showModeless();
            ui::guarded([&] { f->B_Imprime->click(); });
            return f->ArquivoGerado();
        };
    }
    // A writer form of the company's assessment of March, its file written by `gera`.
    template <class Form>
    std::function<bool(long)> escreveForm(const std::string &caminho, void (*gera)(Form &)) {
        return [this, caminho, gera](long id) {
            Form f(nullptr, 1, static_cast<int>(id), inicio, fim, caminho);
            ui::guarded([&] { gera(f); });
            return f.ArquivoGerado();
        };
    }
    std::function<bool(long)> escreveDma(const std::string &caminho) {
        return escreveForm<declaracoes::TF_ExportacaoDMA>(
            caminho, [](declaracoes::TF_ExportacaoDMA &f) { f.GerarArquivo(); });
    }
    std::function<bool(long)> escreveDime(const std::string &caminho) {
        return escreveForm<declaracoes::TF_ExportacaoDIME>(
            caminho, [](declaracoes::TF_ExportacaoDIME &f) { f.B_Visualiza->click(); });
    }
    std::function<bool(long)> escreveDief(const std::string &caminho) {
        return [caminho](long id) {
            db::Query lista;
            lista.setSql("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.MES, A.DATA_INICIAL, "
                         "A.DATA_FINAL, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF, "
                         "'DIEF2024' VERSAO_DIEF FROM KORVA_FIS.APURACAO_ICMS A WHERE "
                         "ID_APURACAO_ICMS = :id");
            lista.paramByName("id").setValue(db::Value(static_cast<long long>(id)));
            lista.setCachedUpdates(true);
            lista.open();
            db::DataSource fonte(&lista);
            declaracoes::TF_ExportacaoDIEF f(
                nullptr, {&lista, &fonte, lista.fieldByName("CODIGO_EMPRESA").value(), caminho});
            f.showModeless();
            if (f.Q_Dief.state() != db::DataSetState::Edit &&
                f.Q_Dief.state() != db::DataSetState::Insert)
                f.Q_Dief.edit();
            f.Q_Dief.fieldByName("NOME_CONTADOR_DIEF").setAsString("Contador");
            ui::guarded([&] { f.B_Visualiza->click(); });
            return f.ArquivoGerado();
        };
    }

protected:
    bool usuarioGia = false;
    std::vector<std::string> selects;
    const db::DateTime inicio = db::dates::encode(2024, 3, 1), fim = db::dates::encode(2024, 3, 31);
};

// The pre-formatted GIA of either layout, written as the page writes it for São Paulo.
std::function<bool(long)> escreveGiaSp(const std::string &caminho, bool v0210) {
    return [caminho, v0210](long id) {
        db::Query versao;
        versao.setSql(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") +
                      (v0210 ? "0210" : "0208") + "' WHERE CODIGO_EMPRESA = 1");
        versao.execSql();
        const auto f = formGia(caminho, v0210, id);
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

// MT's GIA reads the month, but for its initial stock: a running figure over the company's
// whole history, read once through the date index up to the period's end.
TEST_F(MesDosEstados, giaMt) {
    EXPECT_EQ(leituras("MT", escreveGiaDoEstado(arquivo("GIA.xml")), "", {{}, true}),
              std::vector<std::string>{});
    EXPECT_EQ(pelaEmpresa(""), std::vector<std::string>{});
    const auto historia = pelaEmpresa("<");
    ASSERT_EQ(historia.size(), 3u) << ::testing::PrintToString(historia);
    for (const std::string &linha : historia)
        EXPECT_NE(linha.find(" in SELECT SUM(CASE WHEN CLASSE = 'PR' AND ANTES = 1"),
                  std::string::npos)
            << linha;
}

// March's MT GIA alone and inside its year: the months after it change nothing; the months
// before it change the stock alone, whose initial values are February's final ones and whose
// movement in the period stays March's.
TEST_F(MesDosEstados, giaMtNoAno) {
    erpdb::GeneratorOptions g;
    g.documents = 30;
    g.itemsPerDocument = 2;
    g.state = "MT";
    erpdb::generateMonth(conn(), g);
    builder().addAssessment(1, 2024, 3);
    builder().addUser("TESTE", false, false, false, {1});
    // Carcasses and cuts finished goods, the company's own row making costela goods for resale,
    // tallow raw material; picanha without class.
    executa("UPDATE KORVA_MAT.MATERIAL SET CODIGO_FAMILIA = CODIGO_MATERIAL - 1900");
    for (const char *valores : {"101, 'PA', NULL", "102, 'PA', NULL", "104, 'PA', NULL",
                                "104, 'ME', 1", "105, 'PR', NULL"})
        executa(std::string("INSERT INTO KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA (CODIGO_FAMILIA, "
                            "TIPO, CODIGO_EMPRESA) VALUES (") +
                valores + ")");
    versaoGia(1, false);
    auto gera = [&](int mes, int ultimo) {
        declaracoes::TF_ExportacaoNovaGIA f(nullptr);
        f.v_empresa = 1;
        f.v_data_inicial = db::dates::encode(2024, mes, 1);
        f.v_data_final = db::dates::encode(2024, mes, ultimo);
        f.v_arquivo = arquivo("GIA.xml");
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        EXPECT_TRUE(f.ArquivoGerado()) << ::testing::PrintToString(mensagens);
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(arquivo("GIA.xml")));
    };
    // The fifteen values of a stock block, in cents.
    auto estoque = [](const std::vector<std::string> &linhas, const std::string &bloco) {
        std::vector<long long> out;
        auto l = std::find(linhas.begin(), linhas.end(), "  <" + bloco + ">");
        if (l == linhas.end())
            return out;
        for (++l; l != linhas.end() && l->find("</" + bloco) == std::string::npos; ++l)
            out.push_back(std::llround(
                db::numbers::readPointPrefix(l->substr(l->find('>') + 1)).value() * 100));
        return out;
    };
    const auto sozinho = gera(3, 31);
    ASSERT_EQ(estoque(sozinho, "INICIAL"), std::vector<long long>(15, 0));
    ASSERT_NE(estoque(sozinho, "FINAL"), std::vector<long long>(15, 0));

    auto outros = [&](std::initializer_list<int> meses) {
        for (int mes : meses) {
            erpdb::GeneratorOptions o = g;
            o.month = mes;
            o.seed = static_cast<unsigned>(100 + mes);
            erpdb::generateMonth(conn(), o);
        }
    };
    outros({4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(gera(3, 31), sozinho);

    outros({1, 2});
    const auto fevereiro = gera(2, 29);
    const auto noAno = gera(3, 31);
    const auto inicial = estoque(noAno, "INICIAL"), final_ = estoque(noAno, "FINAL");
    EXPECT_EQ(inicial, estoque(fevereiro, "FINAL"));
    ASSERT_NE(inicial, std::vector<long long>(15, 0));
    ASSERT_EQ(final_.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(final_[i] - inicial[i], estoque(sozinho, "FINAL")[i]) << i;
    auto semEstoque = [](std::vector<std::string> linhas) {
        const auto a = std::find(linhas.begin(), linhas.end(), " <ESTOQUE>");
        const auto z = std::find(linhas.begin(), linhas.end(), " </ESTOQUE>");
        if (a != linhas.end() && z != linhas.end())
            linhas.erase(a, z + 1);
        return linhas;
    };
    EXPECT_EQ(semEstoque(noAno), semEstoque(sozinho));
    EXPECT_EQ(semEstoque(noAno).size(), sozinho.size() - 36);
}

TEST_F(MesDosEstados, dma) {
    const std::string caminho = arquivo("DMA.txt");
    EXPECT_EQ(leituras("BA", escreveDma(caminho), caminho), std::vector<std::string>{});
}

TEST_F(MesDosEstados, dief) {
    const std::string caminho = arquivo("DIEF.txt");
    EXPECT_EQ(leituras("PA", escreveDief(caminho), caminho), std::vector<std::string>{});
}

// Every state file of a month whose registrations hold texts typed with "|", line breaks and
// tabs (textos_digitados.h) keeps its lines whole and of their shape, the texts' breaks blanks
// (Sintegra and PGVAT: mes_gerado_test.cpp).
struct Digitado {
    const char *nome, *uf;
    std::function<std::function<bool(long)>(MesDosEstados &, const std::string &)> escritor;
    // A typed text as the file holds it; none, a file without typed texts (MS's GIA).
    const char *texto;
    bool larguraFixa = true; // MT's XML: an element a line
    // The generated month has its cases and its assessment, else an empty assessment of its own
    // (the DIEF form keeps the cases' accountant CPF of 14 characters in a column of 11).
    bool todosOsCasos = true;
};

void PrintTo(const Digitado &c, std::ostream *os) {
    *os << c.nome;
}

class TextosDigitados : public MesDosEstados, public ::testing::WithParamInterface<Digitado> {};

TEST_P(TextosDigitados, keepEveryLineWholeAndOfItsShape) {
    const Digitado &c = GetParam();
    erpdb::GeneratorOptions g;
    g.documents = 30;
    g.itemsPerDocument = 2;
    g.state = c.uf;
    g.everyCase = c.todosOsCasos;
    erpdb::generateMonth(conn(), g);
    const long id = c.todosOsCasos ? apuracaoGerada() : builder().addAssessment(1, 2024, 3);
    const auto escreve = [&](const std::string &nome) {
        const std::string caminho = arquivo(nome);
        EXPECT_TRUE(c.escritor(*this, caminho)(id)) << ::testing::PrintToString(mensagens);
        teste_declaracoes::GuardaArtefato(caminho, std::string("textos_digitados_") + nome);
        return teste_declaracoes::LeBytes(caminho);
    };
    const std::string antes = escreve("antes.txt");
    textos_digitados::Digita(conn());
    textos_digitados::ConfereForma(antes, escreve("depois.txt"), 0, c.larguraFixa, c.texto);
}

const Digitado kDigitados[] = {
    {"GIA_SP_0208", "SP",
     [](MesDosEstados &, const std::string &c) { return escreveGiaSp(c, false); },
     "Art. 1|  RICMS anexo "},
    {"GIA_SP_0210", "SP",
     [](MesDosEstados &, const std::string &c) { return escreveGiaSp(c, true); },
     "Art. 1|  RICMS anexo "},
    {"GIA_MT", "MT", [](MesDosEstados &m, const std::string &c) { return m.escreveGiaDoEstado(c); },
     "1  Filial|Sul</razaosocial>\r\n", false},
    {"GIA_MS", "MS",
     [](MesDosEstados &m, const std::string &c) { return m.escreveGiaDoEstado(c, true); }, nullptr},
    {"DIME", "SC", [](MesDosEstados &m, const std::string &c) { return m.escreveDime(c); },
     "1  Filial|Sul      "},
    {"DMA", "BA", [](MesDosEstados &m, const std::string &c) { return m.escreveDma(c); },
     "1  Filial|Sul      "},
    {"DIEF", "PA", [](MesDosEstados &m, const std::string &c) { return m.escreveDief(c); },
     "1  Filial|Sul      ", true, false},
};

INSTANTIATE_TEST_SUITE_P(Estados, TextosDigitados, ::testing::ValuesIn(kDigitados),
                         [](const auto &i) { return std::string(i.param.nome); });

} // namespace
