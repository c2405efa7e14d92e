#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"

#include "fixture.h"

#include "platform/db/error.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace common;

namespace {

std::string conteudo(const std::string &caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class LinhaRegistro : public BancoFixture {
protected:
    void SetUp() override {
        BancoFixture::SetUp();
        caminho = (std::filesystem::temp_directory_path() /
                   ("linha_" + std::to_string(::getpid()) + ".txt"))
                      .string();
    }
    void TearDown() override {
        std::filesystem::remove(caminho);
        BancoFixture::TearDown();
    }
    // The line written for the one row of `select`, without its CR LF.
    std::string linha(const std::string &select, int qtd, const std::string &sep, int modo) {
        db::Query q;
        q.sql().setText(select);
        q.open();
        {
            TextFile arquivo(caminho);
            GravaLinhaRegistro(q, qtd, sep, arquivo, modo);
        }
        std::string s = conteudo(caminho);
        EXPECT_TRUE(s.size() >= 2 && s.ends_with("\r\n")) << s;
        return s.size() >= 2 ? s.substr(0, s.size() - 2) : s;
    }
    std::string caminho;
};

constexpr const char *kLinhaC100 = "SELECT 'C100' A, ' 0 ' B, NULL C FROM DUAL";
constexpr const char *kLinhaDigitada =
    "SELECT 'Corte|bovino' || CHR(13) || CHR(10) || 'resfriado' || CHR(10) A, "
    "'Rua A' || CHR(13) || 'Fundos' B, CHR(9) || 'Boi' || CHR(127) C, "
    "'x' || CHR(1) || CHR(31) || '|y' D, '#FIM#' E FROM DUAL";
constexpr const char *kLinhaD100 = "SELECT 'D100' A, 'X' B, '#FIM#' C, 'Y' D FROM DUAL";

struct CasoLinha {
    const char *nome;
    const char *select;
    int qtd;
    const char *separador;
    int modo;
    const char *esperado;
};

void PrintTo(const CasoLinha &c, std::ostream *os) {
    *os << c.nome;
}

const CasoLinha kCasosLinha[] = {
    {"contada_modo1", kLinhaC100, 3, "|", 1, "|C100|0||"},
    {"contada_modo0_sem_aparar", kLinhaC100, 3, "|", 0, "C100| 0 |"},
    {"separador_branco_nao_apara", kLinhaC100, 3, " ", 1, " C100  0   "},
    {"modo9_apara_sem_abrir", kLinhaC100, 3, "|", 9, "C100|0||"},
    {"outro_modo_fecha_sem_aparar", kLinhaC100, 3, "|", 2, "C100| 0 ||"},
    {"contada_menos_campos", kLinhaC100, 2, "|", 1, "|C100|0|"},
    {"sentinela_modo1", kLinhaD100, 0, "|", 1, "|D100|X|"},
    {"sentinela_modo0_fecha", kLinhaD100, 0, "|", 0, "D100|X|"},
    {"sentinela_negativa", kLinhaD100, -1, "|", 1, "|D100|X|"},
    {"sentinela_com_branco_nao_conta", "SELECT 'A' A, ' #FIM#' B, '#FIM#' C FROM DUAL", 0, "|", 1,
     "|A|#FIM#|"},
    {"numero_e_data_no_formato_fixo",
     "SELECT 1234.5 A, 0.1 + 0.2 B, 12 C, TO_DATE('29/02/2024', 'dd/mm/yyyy') D, '#FIM#' E FROM "
     "DUAL",
     0, "|", 1, "|1234,5|0,3|12|29/02/2024|"},
    // A text typed into the ERP never breaks the line nor adds a field: "|", line breaks, tabs
    // and other control characters become blanks, trimmed where the mode trims.
    {"texto_digitado_modo1", kLinhaDigitada, 4, "|", 1,
     "|Corte bovino  resfriado|Rua A Fundos|Boi|x   y|"},
    {"texto_digitado_modo0", kLinhaDigitada, 4, "|", 0,
     "Corte bovino  resfriado |Rua A Fundos| Boi |x   y"},
    {"texto_digitado_por_sentinela", kLinhaDigitada, 0, "|", 1,
     "|Corte bovino  resfriado|Rua A Fundos|Boi|x   y|"},
};

class LinhasRegistro : public LinhaRegistro, public ::testing::WithParamInterface<CasoLinha> {};

TEST_P(LinhasRegistro, escreveALinhaDoModo) {
    const CasoLinha &c = GetParam();
    EXPECT_EQ(linha(c.select, c.qtd, c.separador, c.modo), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(GravaLinhaRegistro, LinhasRegistro, ::testing::ValuesIn(kCasosLinha),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(LinhaRegistro, sentinelaAusenteFalhaSemDeixarLinhaPelaMetade) {
    db::Query q;
    q.sql().setText("SELECT 'D100' A, 'X' B FROM DUAL");
    q.open();
    {
        TextFile arquivo(caminho);
        arquivo.escreveLinha("|0000|");
        EXPECT_THROW(GravaLinhaRegistro(q, 0, "|", arquivo, 1), db::Error);
    }
    EXPECT_EQ(conteudo(caminho), "|0000|\r\n");
}

TEST_F(LinhaRegistro, textoEmWindows1252ComCrLf) {
    db::Query q;
    q.sql().setText("SELECT 'Ação' A, 'ç€' B FROM DUAL");
    q.open();
    {
        TextFile arquivo(caminho);
        GravaLinhaRegistro(q, 2, "|", arquivo, 1);
        GravaLinhaRegistro(q, 1, "|", arquivo, 1);
    }
    EXPECT_EQ(conteudo(caminho), "|A\xE7\xE3o|\xE7\x80|\r\n|A\xE7\xE3o|\r\n");
}

TEST(TextFile, erroDeArquivoChegaAoChamador) {
    EXPECT_THROW(TextFile("/nao/existe/arquivo.txt"), std::system_error);
    TextFile full("/dev/full");
    EXPECT_THROW(full.escreveLinha("linha"), std::system_error);
}

TEST(TextFile, linhasAcumuladasFalhamAoDescarregarComONomeDoArquivo) {
    TextFile full("/dev/full");
    full.acumulaLinhas();
    full.escreveLinha("linha");
    try {
        full.descarrega();
        FAIL() << "no error";
    } catch (const std::system_error &e) {
        EXPECT_EQ(e.code(), std::errc::no_space_on_device);
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
}

TEST(Windows1252, ida_e_volta) {
    EXPECT_EQ(Utf8ParaWindows1252("Olá, çÇ € – “x” ñ"),
              "Ol\xE1, \xE7\xC7 \x80 \x96 \x93x\x94 \xF1");
    EXPECT_EQ(Utf8ParaWindows1252("中"), "?");
    EXPECT_EQ(Utf8ParaWindows1252("a\xFF"), "a?");
    // An overlong form is no character: "\xC0\xAF" is not a slash.
    EXPECT_EQ(Utf8ParaWindows1252("S\xC0\xAFS"), "S??S");
    EXPECT_EQ(Utf8ParaWindows1252("\xED\xA0\x80"), "???");
    EXPECT_EQ(Windows1252ParaUtf8("Ol\xE1 \x80"), "Olá €");
}

TEST(TextoRotinas, aparaSoBrancos) {
    EXPECT_EQ(LTrim("   a"), "a");
    EXPECT_EQ(RTrim("a  "), "a");
    EXPECT_EQ(AllTrim("  a b  "), "a b");
    EXPECT_EQ(AllTrim("\ta \t"), "\ta \t");
    EXPECT_EQ(AllTrim("   "), "");
}

TEST(TextoRotinas, completaBrancosNaoCorta) {
    EXPECT_EQ(CompletaBrancos("abc", 5), "abc  ");
    EXPECT_EQ(CompletaBrancos("abcdef", 5), "abcdef");
    // The padding counts the untrimmed text.
    EXPECT_EQ(CompletaBrancos(" ab ", 6), "ab  ");
    EXPECT_EQ(Espacos(3), "   ");
    EXPECT_EQ(Espacos(-2), "");
    EXPECT_EQ(Replicate('x', 0), "");
    EXPECT_EQ(Replicate('x', 2), "xx");
}

TEST(TextoRotinas, primeiroEUltimoDiaDoMes) {
    using db::dates::encode;
    struct {
        db::DateTime data, primeiro, ultimo;
    } casos[] = {
        {encode(2024, 1, 31), encode(2024, 1, 1), encode(2024, 1, 31)},
        {encode(2024, 2, 15), encode(2024, 2, 1), encode(2024, 2, 29)},
        {encode(2023, 2, 15), encode(2023, 2, 1), encode(2023, 2, 28)},
        {encode(2024, 12, 10, 13, 30), encode(2024, 12, 1), encode(2024, 12, 31)},
        {encode(2024, 3, 31, 23, 59, 59), encode(2024, 3, 1), encode(2024, 3, 31)},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(PrimeiroDiaMes(c.data), c.primeiro) << db::dates::format(c.data);
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo) << db::dates::format(c.data);
    }
}

TEST(TextoRotinas, decodificaDataHora) {
    const DataHoraDecodificada d = DecodificaDataHora(db::dates::encode(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(d.Ano, 2024);
    EXPECT_EQ(d.Mes, 2);
    EXPECT_EQ(d.Dia, 29);
    EXPECT_EQ(d.Hora, 23);
    EXPECT_EQ(d.Minuto, 59);
    EXPECT_EQ(d.Segundo, 58);
    EXPECT_EQ(d.Milissegundo, 0);
}

TEST(TextoRotinas, valorOuPadrao) {
    EXPECT_EQ(ValorOuPadrao(db::Value(), db::Value("x")), db::Value("x"));
    EXPECT_EQ(ValorOuPadrao(db::Value(0), db::Value("x")), db::Value(0));
}

} // namespace
