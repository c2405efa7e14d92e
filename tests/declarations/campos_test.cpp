// The one formatter of the fixed-width records and the output file of every declaration.
#include "fixture_declaracoes.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/campos.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace declaracoes;

namespace {

struct Caso {
    const char *nome;
    Campo campo;
    db::Value valor;
    const char *esperado;
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.nome;
}

const Caso kCasos[] = {
    {"texto_cortado", {"NOME", 5, Forma::Texto}, "Açougue Boi", "Açoug"},
    {"texto_completado", {"NOME", 4, Forma::Texto}, "ab", "ab  "},
    {"texto_nulo", {"NOME", 4, Forma::Texto}, db::Value(), "    "},
    {"digitos_numero", {"NF", 6, Forma::Digitos}, 123, "000123"},
    {"digitos_texto", {"VERSAO", 4, Forma::Digitos}, "210", "0210"},
    {"digitos_cortados",
     {"IE", 12, Forma::Digitos, "", 2, Negativo::MenosPrimeiro, true},
     "1234567890123",
     "123456789012"},
    {"digitos_nulos", {"NF", 6, Forma::Digitos}, db::Value(), "000000"},
    {"valor_centavos", {"VALOR", 15, Forma::Valor}, 1234.5, "000000000123450"},
    {"valor_meio_centavo", {"VALOR", 15, Forma::Valor}, 0.005, "000000000000001"},
    {"valor_meio_centavo_negativo", {"VALOR", 15, Forma::Valor}, -0.005, "-00000000000001"},
    {"valor_negativo_menos_primeiro", {"VALOR", 15, Forma::Valor}, -1234.5, "-00000000123450"},
    {"valor_negativo_entre_zeros",
     {"VALOR", 13, Forma::Valor, "", 2, Negativo::MenosEntreZeros},
     -1234.5,
     "000000-123450"},
    {"valor_nulo", {"VALOR", 15, Forma::Valor}, db::Value(), "000000000000000"},
    {"valor_maximo", {"VALOR", 15, Forma::Valor}, 9999999999999.99, "999999999999999"},
    {"valor_texto_da_sessao", {"VALOR", 8, Forma::Valor}, "12,3", "00001230"},
    {"taxa", {"ALIQ", 5, Forma::Taxa}, 12, "01200"},
    {"taxa_nula", {"ALIQ", 5, Forma::Taxa}, db::Value(), "00000"},
    {"nulo_com_padrao", {"COD", 4, Forma::Digitos, "9999"}, db::Value(), "9999"},
    {"fixo", {"CR", 2, Forma::Fixo, "01"}, db::Value(), "01"},
    {"livre", {"AUT", 0, Forma::Livre}, "AB-12/3", "AB-12/3"},
    // A typed line break, tab or other control character is a blank: the line keeps its width.
    {"texto_com_quebra_crlf", {"END", 10, Forma::Texto}, "Rua A\r\nFim", "Rua A  Fim"},
    {"texto_com_quebra_lf_cortado", {"NOME", 8, Forma::Texto}, "Boi\nLtda|Sul", "Boi Ltda"},
    {"texto_com_cr_e_tab", {"NOME", 8, Forma::Texto}, "\tA\rB", " A B    "},
    {"texto_com_controle", {"NOME", 4, Forma::Texto}, "a\x01\x7F", "a   "},
    {"livre_com_quebra", {"AUT", 0, Forma::Livre}, "AB\r\n12", "AB  12"},
    {"aaaammdd", {"DATA", 8, Forma::AAAAMMDD}, db::dates::encode(2024, 3, 1), "20240301"},
    {"ddmmaaaa", {"DATA", 8, Forma::DDMMAAAA}, db::dates::encode(2024, 3, 1), "01032024"},
    {"aaaamm", {"REF", 6, Forma::AAAAMM}, db::dates::encode(2024, 12, 31), "202412"},
    {"mmaaaa", {"REF", 6, Forma::MMAAAA}, db::dates::encode(2024, 1, 31), "012024"},
    {"hhmmss", {"HORA", 6, Forma::HHMMSS}, db::dates::encode(2024, 3, 1, 14, 5, 9), "140509"},
    {"data_nula", {"DATA", 8, Forma::AAAAMMDD}, db::Value(), "00000000"},
};

class Formatador : public ::testing::TestWithParam<Caso> {};

TEST_P(Formatador, escreveOCampoNaSuaLargura) {
    const Caso &c = GetParam();
    const Registro r{"99", {c.campo}};
    EXPECT_EQ(Formata(r, c.campo, c.valor), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Formatador, ::testing::ValuesIn(kCasos),
                         [](const auto &i) { return std::string(i.param.nome); });

struct Excesso {
    const char *nome;
    Campo campo;
    db::Value valor;
    const char *mensagem;
};

void PrintTo(const Excesso &c, std::ostream *os) {
    *os << c.nome;
}

const Excesso kExcessos[] = {
    {"valor_grande",
     {"VALOR_CONTABIL", 15, Forma::Valor},
     10000000000000.0,
     "Registro 10, campo VALOR_CONTABIL: o valor \"10000000000000\" não cabe em 15 posições."},
    {"negativo_sem_lugar_para_o_menos",
     {"VALOR", 15, Forma::Valor},
     -9999999999999.99,
     "Registro 10, campo VALOR: o valor \"-9999999999999,99\" não cabe em 15 posições."},
    {"contagem_de_cinco_digitos",
     {"Q14", 4, Forma::Digitos},
     10000,
     "Registro 10, campo Q14: o valor \"10000\" não cabe em 4 posições."},
    {"digitos_com_letra",
     {"IE", 12, Forma::Digitos},
     "12A",
     "Registro 10, campo IE: o valor \"12A\" não é um número."},
    {"digitos_fracionarios",
     {"NF", 6, Forma::Digitos},
     12.5,
     "Registro 10, campo NF: o valor \"12,5\" não é um número inteiro sem sinal."},
    {"valor_que_nao_e_numero",
     {"VALOR", 15, Forma::Valor},
     "abc",
     "Registro 10, campo VALOR: o valor \"abc\" não é um número."},
};

class ValorQueNaoCabe : public ::testing::TestWithParam<Excesso> {};

TEST_P(ValorQueNaoCabe, paraNomeandoRegistroCampoEValor) {
    const Excesso &c = GetParam();
    const Registro r{"10", {c.campo}};
    try {
        Formata(r, c.campo, c.valor);
        FAIL() << "formatted";
    } catch (const ErroCampo &e) {
        EXPECT_STREQ(e.what(), c.mensagem);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorQueNaoCabe, ::testing::ValuesIn(kExcessos),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST(Linha, juntaOsCamposSemSeparadorENaLarguraDoRegistro) {
    const Registro r{"30",
                     {{"CR", 2, Forma::Fixo, "30"},
                      {"COD_DIP", 2, Forma::Digitos},
                      {"MUNICIPIO", 5, Forma::Digitos},
                      {"VALOR", 15, Forma::Valor}}};
    EXPECT_EQ(r.largura(), 24);
    EXPECT_EQ(MontaLinha(r, Valores{{"COD_DIP", 23}, {"MUNICIPIO", 100}, {"VALOR", 10.1}}),
              "302300100000000000001010");
    EXPECT_THROW(MontaLinha(r, Valores{{"COD_DIP", 23}}), std::logic_error);
}

using teste_declaracoes::DeclaracaoFixture;

class Arquivo : public DeclaracaoFixture {};

TEST_F(Arquivo, concluidoSubstituiOAnteriorEmWindows1252ComCrLf) {
    const std::string caminho = arquivo("GIA.txt");
    { std::ofstream(caminho) << "conteudo antigo\n"; }
    ArquivoDeclaracao a(caminho);
    a.escreveLinha("Açougue");
    a.escreveLinha("01");
    a.conclui();
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "A\xE7ougue\r\n01\r\n");
    EXPECT_EQ(arquivosNaPasta(), std::vector<std::string>{"GIA.txt"});
    EXPECT_TRUE(a.concluido());
}

TEST_F(Arquivo, semQuebraDepoisDaUltimaLinha) {
    const std::string caminho = arquivo("Sintegra.txt");
    ArquivoDeclaracao a(caminho, ArquivoDeclaracao::UltimaLinha::SemQuebra);
    a.escreveLinha("10");
    a.escreveLinha("90");
    a.conclui();
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "10\r\n90");
}

TEST_F(Arquivo, falhaDepoisDeAbertoDeixaOAnteriorComoEstava) {
    const std::string caminho = arquivo("GIA.txt");
    { std::ofstream(caminho) << "declaração do mês passado\n"; }
    // A file of the user's own under the first name beside it is neither used nor removed.
    { std::ofstream(caminho + ".tmp") << "meu rascunho\n"; }
    try {
        ArquivoDeclaracao a(caminho);
        a.escreveLinha("01");
        EXPECT_EQ(arquivosNaPasta(),
                  (std::vector<std::string>{"GIA.txt", "GIA.txt.tmp",
                                            "GIA.txt.~" + std::to_string(::getpid()) + ".tmp"}));
        throw std::runtime_error("falha do banco");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(arquivosNaPasta(), (std::vector<std::string>{"GIA.txt", "GIA.txt.tmp"}));
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "declaração do mês passado\n");
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho + ".tmp"), "meu rascunho\n");
}

// What a killed run left beside the path goes with the next run; a running one's file, held
// locked, and the user's own files stay.
TEST_F(Arquivo, removeOQueUmaExecucaoMortaDeixouAoLado) {
    const std::string caminho = arquivo("GIA.txt");
    for (const char *nome : {"GIA.txt.~4000000.tmp", "GIA.txt.~4000000-3.tmp", "GIA.txt.tmp",
                             "GIA.txt.1.tmp", "GIA.txt.~x.tmp", "OUTRO.txt.~4000000.tmp"})
        std::ofstream(arquivo(nome)) << "resto\n";
    std::ofstream(arquivo("GIA.txt.~4000001.tmp")) << "em curso\n";
    const int emCurso = ::open(arquivo("GIA.txt.~4000001.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(emCurso, LOCK_EX | LOCK_NB), 0);
    {
        ArquivoDeclaracao a(caminho);
        a.escreveLinha("01");
        a.conclui();
    }
    ::close(emCurso);
    EXPECT_EQ(
        arquivosNaPasta(),
        (std::vector<std::string>{"GIA.txt", "GIA.txt.1.tmp", "GIA.txt.tmp", "GIA.txt.~4000001.tmp",
                                  "GIA.txt.~x.tmp", "OUTRO.txt.~4000000.tmp"}));
}

// A disk that fills up is told with the name the user chose, not the one written beside it.
TEST_F(Arquivo, discoCheioDizONomeDoArquivoDoUsuario) {
    const std::string caminho = arquivo("DIME.txt");
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::string erro = "nenhum";
        try {
            ArquivoDeclaracao a(caminho);
            for (int i = 0; i < 2000; ++i)
                a.escreveLinha(std::string(100, 'x'));
            a.conclui();
        } catch (const std::system_error &e) {
            erro = e.what();
        }
        (void)!::write(canal[1], erro.data(), erro.size());
        ::_exit(0);
    }
    ::close(canal[1]);
    std::string erro;
    char b[512];
    for (ssize_t n; (n = ::read(canal[0], b, sizeof b)) > 0;)
        erro.append(b, static_cast<size_t>(n));
    ::close(canal[0]);
    ::waitpid(filho, nullptr, 0);
    EXPECT_EQ(erro, "Não foi possível gravar o arquivo " + caminho +
                        ": O arquivo excede o tamanho "
                        "permitido");
    EXPECT_TRUE(arquivosNaPasta().empty());
}

// The reason the system gives comes after the file's name, in Portuguese; nothing at the path
// is removed, not even an empty folder the path names.
struct CaminhoRecusado {
    const char *nome;
    const char *relativo; // under the test's folder
    const char *motivo;
};

void PrintTo(const CaminhoRecusado &c, std::ostream *os) {
    *os << c.nome;
}

class CaminhoQueNaoServe : public DeclaracaoFixture,
                           public ::testing::WithParamInterface<CaminhoRecusado> {};

TEST_P(CaminhoQueNaoServe, recusaComOMotivoEmPortuguesENadaRemove) {
    const CaminhoRecusado &c = GetParam();
    std::filesystem::create_directories(pasta / "vazia");
    const std::string caminho = (pasta / c.relativo).string();
    try {
        ArquivoDeclaracao a(caminho);
        FAIL() << "opened";
    } catch (const std::system_error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível criar o arquivo " + caminho + ": " + c.motivo);
    }
    EXPECT_EQ(arquivosNaPasta(), std::vector<std::string>{"vazia"});
    EXPECT_TRUE(std::filesystem::is_directory(pasta / "vazia"));
}

INSTANTIATE_TEST_SUITE_P(Casos, CaminhoQueNaoServe,
                         ::testing::Values(CaminhoRecusado{"PastaInexistente", "nao_existe/GIA.txt",
                                                           "Arquivo ou pasta inexistente"},
                                           CaminhoRecusado{"PastaVazia", "vazia",
                                                           "O caminho é uma pasta"}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(Arquivo, pastaSemEscritaDizOMotivoEmPortugues) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    std::filesystem::create_directories(pasta / "fechada");
    std::filesystem::permissions(pasta / "fechada", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    const std::string caminho = (pasta / "fechada" / "GIA.txt").string();
    try {
        ArquivoDeclaracao a(caminho);
        FAIL() << "opened";
    } catch (const std::system_error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível criar o arquivo " + caminho + ": Permissão negada");
    }
    std::filesystem::permissions(pasta / "fechada", std::filesystem::perms::owner_all);
}

} // namespace
