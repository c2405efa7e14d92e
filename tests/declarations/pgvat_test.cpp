// The PGVAT file: its registers line by line, the blocks' counts, the registration rule and
// the inconsistency report after the file.
#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "common/inscricao_estadual.h"
#include "declarations/exportacao_pgvat.h"
#include "efd/forms/exportacao.h"
#include "efd/v018/participantes.h"

#include <filesystem>
#include <fstream>

namespace {

db::DateTime dia(int d) {
    return db::dates::encode(2024, 3, d);
}

// Company 2 in Campo Grande with its March 2024, one participant and the materials and the
// principal product its items name.
class Pgvat : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        common::detail::DefineBibliotecaInscricao(IE_STUB);
        caminho = arquivo("PGVAT-03.txt");
        auto b = builder();
        b.insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1}});
        erpdb::CompanyData c;
        c.code = 2;
        c.name = "Frigorífico Pantanal Ltda";
        c.cnpj = "22.333.444/0001-55";
        c.stateReg = "28.345.678-1";
        b.addCompany(c);
        idApuracao = b.addAssessment(2, 2024, 3);
        erpdb::EntityData e;
        e.name = "Açougue Central Ltda";
        e.cpfCnpj = "11.222.333/0001-81";
        e.stateReg = "28.345.670-1";
        e.uf = "MS";
        e.municipality = 5002704;
        e.customer = true;
        e.extra = {{"ENDERECO", "Rua 14 de Julho"},
                   {"NUMERO", "1200"},
                   {"BAIRRO", "Centro"},
                   {"CEP", "79002-000"},
                   {"FONE", "6733214455"}};
        acougue = b.addEntity(e);
        b.insert(
            "KORVA_MAT.MATERIAL",
            {{"CODIGO_MATERIAL", 10}, {"NOME", "Boi gordo para abate"}, {"UNIDADE_MEDIDA", "CB"}});
        b.insert("KORVA_MAT.MATERIAL",
                 {{"CODIGO_MATERIAL", 11}, {"NOME", "Alcatra"}, {"UNIDADE_MEDIDA", "PC"}});
        b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 20},
                                       {"CODIGO_MATERIAL", 11},
                                       {"DESCRICAO", "Alcatra bovina resfriada"},
                                       {"CODIGO_UNIDADE_MEDIDA", "KG"},
                                       {"PRINCIPAL", 1}});
    }
    void TearDown() override {
        common::detail::DefineBibliotecaInscricao({});
        DeclaracaoFixture::TearDown();
    }

    static erpdb::ItemData item(int material, int cfop, double quantidade, double preco,
                                const erpdb::Columns &extra = {}) {
        erpdb::ItemData i;
        i.material = material;
        i.description = material == 10 ? "Bovinos para abate" : "Carne";
        i.ncm = material == 10 ? "0102.29.90" : "02013000";
        i.cfop = cfop;
        i.quantity = quantidade;
        i.unitPrice = preco;
        i.icmsRate = 12;
        i.unit = "UN";
        i.extra = extra;
        if (material == 10 && !i.extra.count("CODIGO_PRODUTO"))
            i.extra["CODIGO_PRODUTO"] = db::Value(); // a material without product
        return i;
    }
    static erpdb::NoteData nota(long entidade, long numero, int d, const std::string &chave = {},
                                const std::string &situacao = "N") {
        erpdb::NoteData n;
        n.company = 2;
        n.entity = entidade;
        n.number = numero;
        n.issued = dia(d);
        n.situation = situacao;
        if (!chave.empty())
            n.extra = {{"CHAVE_ACESSO", chave}};
        return n;
    }
    long entrada(const std::vector<erpdb::ItemData> &itens, long numero = 101,
                 const std::string &situacao = "N") {
        return builder().addIncoming(nota(acougue, numero, 5, kChaveEntrada, situacao), itens);
    }
    long saida(const std::vector<erpdb::ItemData> &itens, long numero = 201) {
        return builder().addOutgoing(nota(acougue, numero, 10, kChaveSaida), itens);
    }
    void credito(double valor) {
        auto b = builder();
        const long h = b.addHistory({.description = "Crédito presumido", .type = "C"});
        executa("UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL = "
                "'Art. 10 do Decreto 9.000' WHERE ID_HISTORICO_ICMS = " +
                std::to_string(h));
        b.addAdjustment(idApuracao, h, valor);
    }

    // Runs the form as the page does; `sim` answers the report's question.
    bool gera(int finalidade = 0, bool sim = false) {
        declaracoes::TF_ExportacaoPGVAT f(nullptr, 2, static_cast<int>(idApuracao), dia(1), dia(31),
                                          caminho);
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form)
                return ui::ModalResult::Cancel;
            return r.buttons == ui::Buttons::YesNo
                       ? (sim ? ui::ModalResult::Yes : ui::ModalResult::No)
                       : ui::ModalResult::Ok;
        };
        f.cxRadioGroup1->setItemIndex(finalidade);
        ui::guarded([&] { f.B_Imprime->click(); });
        teste_declaracoes::GuardaArtefato(caminho, "PGVAT_");
        if (f.ArquivoGerado()) {
            EXPECT_EQ(soma::Pgvat(linhas()), soma::Faltas{});
        }
        return f.ArquivoGerado();
    }
    std::vector<std::string> linhas() const {
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    }
    std::vector<std::string> registros(const std::string &codigo) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.compare(0, 5, codigo + "|") == 0)
                out.push_back(l);
        return out;
    }
    double chave7() {
        return escalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7").toFloat();
    }

    static constexpr const char *kChaveEntrada = "50240311222333000181550010000001011000001019";
    static constexpr const char *kChaveSaida = "50240322333444000155550010000002011000002017";
    std::string caminho;
    long idApuracao = 0, acougue = 0;
};

TEST_F(Pgvat, arquivoPequenoLinhaALinha) {
    entrada({item(10, 1101, 2, 500)});
    saida({item(11, 5101, 100, 30, {{"CODIGO_PRODUTO", 20}})});
    credito(480);
    ASSERT_TRUE(gera());
    const std::string p = std::to_string(acougue);
    EXPECT_EQ(
        linhas(),
        (std::vector<std::string>{
            "0000|PRODCRED|01|01|032024|Frigorífico Pantanal Ltda|22333444000155|283456781",
            "0001|0",
            "0150|" + p +
                "|Açougue Central Ltda|01058|11222333000181|283456701|MS|79002-000|"
                "Rua 14 de Julho|1200| |Centro|5002704|6733214455",
            "0300|20|02013000|Alcatra bovina resfriada|KG",
            "0300|9910|01022990|Boi gordo para abate|CB",
            "0990|6",
            "5001|0",
            "5200|0|05032024|31|  1|101|" + p + "|05032024|1000,00|1000,00|120,00|" + kChaveEntrada,
            "5220|1101|9910|2,00|1000,00|1000,00|12,00",
            "5400|10032024|31|  1|201|" + p + "|10032024|3000,00|3000,00|360,00|" + kChaveSaida,
            "5440|5101|20|100,00|3000,00|3000,00|12,00|360,00",
            "5800|480,00|Art. 10 do Decreto 9.000",
            "5990|7",
            "9001|0",
            "9900|0000|1",
            "9900|0001|1",
            "9900|0150|1",
            "9900|0300|2",
            "9900|0990|1",
            "9900|5001|1",
            "9900|5200|1",
            "9900|5220|1",
            "9900|5400|1",
            "9900|5440|1",
            "9900|5800|1",
            "9900|5990|1",
            "9900|9001|1",
            "9900|9900|16",
            "9900|9990|1",
            "9900|9999|1",
            "9990|18",
            "9999|32"}));
    EXPECT_EQ(soma::Pgvat(linhas()), soma::Faltas{});
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    // Windows-1252, CR LF.
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    EXPECT_NE(bytes.find("Frigor\xED"
                         "fico"),
              std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "9999|32\r\n");
}

TEST_F(Pgvat, blocoCincoVazio) {
    ASSERT_TRUE(gera(1));
    const auto l = linhas();
    EXPECT_EQ(l[0].substr(0, 19), "0000|PRODCRED|01|02");
    EXPECT_NE(std::find(l.begin(), l.end(), "5001|1"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "5990|2"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "0990|3"), l.end());
    EXPECT_EQ(soma::Pgvat(l), soma::Faltas{});
    EXPECT_EQ(registros("9900"),
              (std::vector<std::string>{"9900|0000|1", "9900|0001|1", "9900|0990|1", "9900|5001|1",
                                        "9900|5990|1", "9900|9001|1", "9900|9900|9", "9900|9990|1",
                                        "9900|9999|1"}));
}

TEST_F(Pgvat, quantidadeETaxaCortadasEDocumentoSemValores) {
    entrada({item(10, 1101, 1.2399, 100, {{"ALIQUOTA_ICMS", 1.239}}), item(10, 1604, 1, 50)});
    entrada({item(10, 1101, 1, 70)}, 102, "G"); // denied: no values, no items
    ASSERT_TRUE(gera());
    const auto notas = registros("5200");
    ASSERT_EQ(notas.size(), 2u);
    EXPECT_EQ(notas[1], "5200|0| |31|  1|102| | | | | |" + std::string(kChaveEntrada));
    EXPECT_EQ(registros("5220"), (std::vector<std::string>{"5220|1101|9910|1,24|123,99|123,99|1,23",
                                                           "5220|1604|||50,00|50,00|0,00"}));
}

TEST_F(Pgvat, empresaSemCepRecusadaSemArquivo) {
    { std::ofstream(caminho) << "PGVAT de fevereiro\r\n"; }
    executa("DELETE FROM KORVA_FIN.CEP");
    EXPECT_FALSE(gera());
    EXPECT_EQ(mensagens, std::vector<std::string>{"O CEP ou a cidade da empresa 2 não está "
                                                  "cadastrado. O arquivo PGVAT não foi gerado."});
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "PGVAT de fevereiro\r\n");
}

TEST_F(Pgvat, falhaMostraErroEGuardaOArquivoAnterior) {
    { std::ofstream(caminho) << "PGVAT de fevereiro\r\n"; }
    entrada({item(10, 1101, 2, 500)});
    executa("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_INSCRICAO_ESTADUAL = 1");
    common::detail::DefineBibliotecaInscricao("/nao/existe/libinscricao_estadual.so");
    EXPECT_FALSE(gera());
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens[0], "Erro ao tentar gerar o arquivo!");
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), "Processamento Concluído!"), 0);
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "PGVAT de fevereiro\r\n");
}

TEST_F(Pgvat, inscricaoInvalidaPerguntaEMostraORelatorio) {
    executa("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_INSCRICAO_ESTADUAL = 1");
    executa("UPDATE KORVA_VEN.ENTIDADE SET RG_INSCRICAO = '28.345.670-9'");
    entrada({item(10, 1101, 2, 500)});
    int previas = 0;
    ASSERT_TRUE(gera(0, true));
    EXPECT_EQ(chave7(), 1);
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0],
              "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?");
    EXPECT_EQ(mensagens[1], "Processamento Concluído!");
    for (const std::string &f : formularios)
        previas += f == "F_Preview";
    EXPECT_EQ(previas, 1);
    // Both the document's and the entity's registration fail: the entity's is declared.
    EXPECT_NE(registros("0150")[0].find("|283456709|MS|"), std::string::npos);
}

TEST_F(Pgvat, semInconsistenciasNaoPergunta) {
    executa("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_INSCRICAO_ESTADUAL = 1");
    entrada({item(10, 1101, 2, 500)});
    ASSERT_TRUE(gera(0, true));
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_TRUE(formularios.empty());
}

// The registration rule of the participants, with the stub's "ending in 9 is invalid".
struct CasoInscricao {
    const char *nome;
    const char *tipo, *origem;
    const char *validar; // the setting; nullptr: null
    const char *uf, *documento, *entidade;
    const char *esperada;
    bool chave7;
};

void PrintTo(const CasoInscricao &c, std::ostream *os) {
    *os << c.nome;
}

class RegraInscricao : public Pgvat, public ::testing::WithParamInterface<CasoInscricao> {};

TEST_P(RegraInscricao, escolheAInscricaoEMarcaAsInvalidas) {
    const CasoInscricao c = GetParam();
    executa(std::string("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_INSCRICAO_ESTADUAL = ") +
            (c.validar ? c.validar : "NULL"));
    executa(std::string("UPDATE KORVA_VEN.ENTIDADE SET RG_INSCRICAO = '") + c.entidade +
            "', UF = '" + c.uf + "' WHERE ID_ENTIDADE = " + std::to_string(acougue));
    const std::string escolhida = common::DecideInscricaoEstadual(
        {c.tipo, c.origem, c.uf, c.documento, db::Value(static_cast<double>(acougue))});
    EXPECT_EQ(escolhida, c.esperada);
    EXPECT_EQ(chave7(), c.chave7 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegraInscricao,
    ::testing::Values(
        CasoInscricao{"pessoaFisica", "F", "NF", "1", "MS", "9", "8", "9", false},
        CasoInscricao{"origemFe", "J", "FE", "1", "MS", "9", "8", "9", false},
        CasoInscricao{"semVerificacao", "J", "NF", "0", "MS", "9", "8", "9", false},
        CasoInscricao{"verificacaoNula", "J", "NF", nullptr, "MS", "9", "8", "9", false},
        CasoInscricao{"valida", "J", "NF", "1", "MS", "111", "222", "111", false},
        CasoInscricao{"invalidaEntidadeValida", "J", "NF", "1", "MS", "119", "12.2", "122", false},
        CasoInscricao{"invalidaEntidadeInvalida", "J", "NF", "1", "MS", "119", "12-9", "129", true},
        CasoInscricao{"pernambucoIgual", "J", "NF", "1", "PE", "111", "1.11", "111", false},
        CasoInscricao{"pernambucoDiferenteValida", "J", "NF", "1", "PE", "111", "222", "222",
                      false},
        CasoInscricao{"pernambucoDiferenteInvalida", "J", "NF", "1", "PE", "111", "229", "229",
                      true}),
    [](const ::testing::TestParamInfo<CasoInscricao> &i) { return std::string(i.param.nome); });

} // namespace
