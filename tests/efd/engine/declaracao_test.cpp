#include "efd/codes/015.h"
#include "efd/codes/016.h"
#include "efd/codes/017.h"
#include "efd/engine/declaracao.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

#include "executa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

using namespace efd;

// The dump's lines that name a code as a step's own name.
std::vector<std::string> passosDe(const std::string &dump, const std::string &codigo) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string l; std::getline(in, l);) {
        std::istringstream campos(l);
        std::string bloco, profundidade, tipo, nome;
        campos >> bloco >> profundidade >> tipo >> nome;
        if (nome == codigo)
            out.push_back(l);
    }
    return out;
}

// A text against its checked-in list `nome` (EFD_REGRAVA_ESPERADO=1 writes the list instead;
// review it with git diff).
void confereTexto(const std::string &nome, const std::string &diferenca) {
    const std::filesystem::path alvo =
        std::filesystem::path(KORVA_TESTS_DIR) / "efd" / "diferencas" / (nome + ".txt");
    if (const char *r = std::getenv("EFD_REGRAVA_ESPERADO"); r && std::string(r) == "1") {
        std::filesystem::create_directories(alvo.parent_path());
        std::ofstream(alvo, std::ios::binary) << diferenca;
        return;
    }
    std::ifstream e(alvo, std::ios::binary);
    ASSERT_TRUE(e) << alvo;
    std::ostringstream x;
    x << e.rdbuf();
    EXPECT_EQ(diferenca, x.str()) << nome;
}

// A difference against its checked-in list `nome`.
void confereLista(const std::string &nome, const Layout &vizinho, const Layout &layout) {
    confereTexto(nome, DiferencaLayouts(vizinho, layout));
}

// The difference of a code from the code it is declared over, against its checked-in list.
void confereDiferenca(const std::string &codigo) {
    const VersaoEfd *v = EncontraVersaoEfd(codigo);
    ASSERT_TRUE(v && v->declaracao) << codigo;
    // A code declared whole is its whole declaration.
    if (v->vizinho.empty()) {
        confereTexto(codigo, DescreveLayout(v->declaracao()));
        return;
    }
    const VersaoEfd *vizinho = EncontraVersaoEfd(v->vizinho);
    ASSERT_TRUE(vizinho && vizinho->declaracao) << v->vizinho;
    confereLista(codigo, vizinho->declaracao(), v->declaracao());
}

// The lines of a difference at its margin: the step lines without the changes under them.
std::string semDetalhes(const std::string &diferenca) {
    std::istringstream in(diferenca);
    std::string out;
    for (std::string l; std::getline(in, l);)
        if (!l.starts_with(" "))
            out += l + "\n";
    return out;
}

// "l1\n" to "ln\n", with the lines named in `trocas` replaced.
std::string linhas(int n, const std::map<int, std::string> &trocas = {}) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (trocas.count(i) ? trocas.at(i) : "l" + std::to_string(i)) + "\n";
    return s;
}

// A layout of one block whose one record reads `sql`.
Layout umRegistro(const std::string &codigo, const char *sql) {
    Registro x100;
    x100.codigo = "X100";
    x100.campos = 2;
    x100.sql = sql;
    Bloco x;
    x.abertura.codigo = "X001";
    x.abertura.sql = "SELECT 'X001' REG FROM DUAL";
    x.abertura.principais = {"X100"};
    x.corpo = {x100};
    x.fechamento.codigo = "X990";
    Layout l;
    l.codigo = codigo;
    l.blocos = {x};
    return l;
}

// The tool's output and exit status for its arguments, given as words split at spaces.
std::pair<std::string, int> executa(const std::string &argumentos) {
    Programa tool{.argumentos = {EFD_DECLARACAO}};
    std::istringstream palavras(argumentos);
    for (std::string p; palavras >> p;)
        tool.argumentos.push_back(p);
    const Executado r = executaPrograma(tool);
    return {r.saida, r.codigo};
}

} // namespace

TEST(EditaSql, ReplacesTheOneOccurrenceAndRefusesAMissingOrRepeatedText) {
    const char *sql = "SELECT A FROM T WHERE A = 1 AND B = 2";
    EXPECT_STREQ(EditaSql(sql, "B = 2", "B = 3"), "SELECT A FROM T WHERE A = 1 AND B = 3");
    EXPECT_THROW(EditaSql(sql, "C = 4", "C = 5"), std::logic_error);
    EXPECT_THROW(EditaSql(sql, " = ", " <> "), std::logic_error);
    // The edited text outlives the call, as the declarations keep it.
    const char *a = EditaSql(sql, "A = 1", "A = 9");
    const char *b = EditaSql(sql, "A = 1", "A = 9");
    EXPECT_EQ(a, b);
}

TEST(RemoveRegistro, LeavesNoStepOfTheCodeNorItsPlaceAmongTheMainRecords) {
    Layout l = Layout316();
    ASSERT_FALSE(passosDe(DescreveLayout(l), "K260").empty());
    ASSERT_FALSE(passosDe(DescreveLayout(l), "K265").empty());
    EXPECT_TRUE(RemoveRegistro(l, "K260"));
    const std::string dump = DescreveLayout(l);
    EXPECT_EQ(passosDe(dump, "K260"), std::vector<std::string>{});
    EXPECT_EQ(passosDe(dump, "K265"), std::vector<std::string>{});
    EXPECT_EQ(EncontraRegistro(l, "K260"), nullptr);
    EXPECT_THROW(EncontraPrePasso(l, "K260"), std::logic_error);
    EXPECT_FALSE(RemoveRegistro(l, "K260"));

    ASSERT_EQ(passosDe(dump, "C001").size(), 1u);
    EXPECT_NE(passosDe(dump, "C001")[0].find("principais=C100,C400,C500,C800,C860"),
              std::string::npos);
    EXPECT_TRUE(RemoveRegistro(l, "C860"));
    EXPECT_NE(passosDe(DescreveLayout(l), "C001")[0].find("principais=C100,C400,C500,C800 "),
              std::string::npos);
}

TEST(TrocaSql, ReplacesTheQueryInRecordsPrePassesAndNamedQueries) {
    Layout l = Layout316();
    // Record 1400 and its unit step of block 0 share the query.
    EXPECT_EQ(TrocaSql(l, kSqlRegistro1400, kSqlRegistro1400_017), 2);
    EXPECT_EQ(EncontraRegistro(l, "1400")->sql, kSqlRegistro1400_017);
    EXPECT_EQ(EncontraPrePasso(l, "1400_0190")->sql, kSqlRegistro1400_017);
    EXPECT_THROW(TrocaSql(l, kSqlRegistro1400, kSqlRegistro1400_017), std::logic_error);

    const char *inventario = l.consultas.at("Q_Inventario");
    const std::string copia = inventario; // compared as text, not by address
    EXPECT_EQ(TrocaSql(l, copia.c_str(), "SELECT 1 FROM DUAL"), 1);
    EXPECT_STREQ(l.consultas.at("Q_Inventario"), "SELECT 1 FROM DUAL");
}

TEST(InsereApos, PutsTheStepBesideTheNamedOneAndRefusesAnUnknownName) {
    Layout l = Layout316();
    InsereApos(l, "0100", Acao{"passo novo", [](Execucao &) {}});
    Registro c199;
    c199.codigo = "C199";
    InsereApos(l, "C170", c199);
    PrePasso p;
    p.nome = "K299";
    InsereApos(l, "K230", p);

    const std::string dump = DescreveLayout(l);
    EXPECT_NE(dump.find("\n0 0 acao passo novo\n0 0 acao limpa a tabela 0150\n"),
              std::string::npos);
    EXPECT_LT(dump.find("0 0 registro 0100 "), dump.find("0 0 acao passo novo"));
    // A sibling of C170 under C100, before C190.
    EXPECT_NE(dump.find("\nC 1 registro C199 "), std::string::npos);
    EXPECT_LT(dump.find("C 1 registro C170 "), dump.find("C 1 registro C199 "));
    EXPECT_LT(dump.find("C 1 registro C199 "), dump.find("C 1 registro C190 "));
    // The pre-pass beside block K's K230 pre-pass, at the same point of block 0.
    EXPECT_NE(dump.find("0 1 prepasso K299 "), std::string::npos);
    EXPECT_NO_THROW(EncontraPrePasso(l, "K299"));
    EXPECT_THROW(InsereApos(l, "X999", Acao{"outro", {}}), std::logic_error);
    EXPECT_THROW(EncontraAcao(l, "nenhum"), std::logic_error);
    EXPECT_NO_THROW(EncontraAcao(l, "passo novo"));
}

TEST(DescreveLayout, ListsEveryStepInWalkOrderWithItsMembers) {
    const std::string dump = DescreveLayout(Layout316());
    EXPECT_EQ(dump.rfind("layout 018\n", 0), 0u);
    // Block 0 starts with the inventory point, where block H's pre-pass runs.
    EXPECT_NE(dump.find("layout 018\n0 0 ponto Inventario condicao=sim\n0 1 prepasso H010 "),
              std::string::npos);
    const auto d190 = passosDe(dump, "D190");
    ASSERT_EQ(d190.size(), 1u);
    EXPECT_NE(d190[0].find("rotulo=\"COD_MOD in 07 08 8B 09 10 11 26 27 57 67\""),
              std::string::npos)
        << d190[0];
    const auto k230 = passosDe(dump, "K230");
    ASSERT_EQ(k230.size(), 2u); // the record and its pre-pass
    EXPECT_NE(k230[1].find("test completo"), std::string::npos);
    EXPECT_NE(dump.find("\n- 0 teste completo rotulo=\"IND_TP_LEIAUTE of 0000 is 1\"\n"),
              std::string::npos);
    EXPECT_NE(dump.find("\n- 0 consulta Q_Inscricao sql="), std::string::npos);
}

TEST(DiferencaLayouts, NamesAddedRemovedAndChangedSteps) {
    Layout a = Layout316();
    Layout b = Layout316();
    EXPECT_EQ(DiferencaLayouts(a, b), "");
    RemoveRegistro(b, "C191");
    EncontraRegistro(b, "C170")->campos = 37;
    EncontraRegistro(b, "C190")->sql = "SELECT 'C190' REG FROM DUAL";
    b.testes["completo"].rotulo = "BLOCO_K_COMPLETO is 0";
    Registro c199;
    c199.codigo = "C199";
    c199.campos = 3;
    InsereApos(b, "C197", c199);
    const std::string d = DiferencaLayouts(a, b);
    EXPECT_EQ(semDetalhes(d), "~ C/C100/C170 campos\n"
                              "~ C/C100/C190 sql\n"
                              "- C/C100/C190/C191\n"
                              "+ C/C100/C195/C199 C 2 registro C199 campos=3 "
                              "arquivamento=Sempre\n"
                              "~ teste:completo rotulo\n");
    // A member other than a query under its step, before and after.
    EXPECT_NE(d.find("~ C/C100/C170 campos\n    -campos=38\n    +campos=37\n~ C/C100/C190 sql\n"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("~ teste:completo rotulo\n"
                     "    -rotulo=\"IND_TP_LEIAUTE of 0000 is 1\"\n"
                     "    +rotulo=\"BLOCO_K_COMPLETO is 0\"\n"),
              std::string::npos)
        << d;
}

// Two layouts differing in one line of one query: the difference shows that line, removed and
// added, among three kept lines each side, and no other line of the query.
TEST(DiferencaLayouts, PrintsAChangedQueryAsTheUnifiedDifferenceOfItsText) {
    const Layout a = umRegistro("A", "SELECT 'X100' REG,\n"
                                     "       X.CODIGO,\n"
                                     "       X.NOME\n"
                                     "  FROM T X\n"
                                     " WHERE X.EMPRESA = :codigo_empresa\n"
                                     "   AND X.DATA >= :data_inicial\n"
                                     "   AND X.DATA < :data_final + 1\n"
                                     "   AND X.SITUACAO <> 'C'\n"
                                     " ORDER BY X.CODIGO");
    const Layout b = umRegistro("B", "SELECT 'X100' REG,\n"
                                     "       X.CODIGO,\n"
                                     "       X.NOME\n"
                                     "  FROM T X\n"
                                     " WHERE X.EMPRESA = :codigo_empresa\n"
                                     "   AND X.DATA >= :data_inicial\n"
                                     "   AND X.DATA <= :data_final\n"
                                     "   AND X.SITUACAO <> 'C'\n"
                                     " ORDER BY X.CODIGO");
    EXPECT_EQ(DiferencaLayouts(a, b), "~ X/X100 sql\n"
                                      "    --- A sql\n"
                                      "    +++ B sql\n"
                                      "    @@ -4,6 +4,6 @@\n"
                                      "       FROM T X\n"
                                      "      WHERE X.EMPRESA = :codigo_empresa\n"
                                      "        AND X.DATA >= :data_inicial\n"
                                      "    -   AND X.DATA < :data_final + 1\n"
                                      "    +   AND X.DATA <= :data_final\n"
                                      "        AND X.SITUACAO <> 'C'\n"
                                      "      ORDER BY X.CODIGO\n");
    EXPECT_EQ(DiferencaLayouts(a, a), "");
}

// Each case checked against diff -u of the same two files.
// A query written as one long line differs by its changed clause alone: the difference breaks
// it before each clause and after each comma of its level, never inside a quoted text.
TEST(DiferencaLayouts, PrintsALongQueryLineOneClausePerLine) {
    const std::string inicio = "SELECT 'X100' REG, TO_CHAR(SUM(I.VALOR), 'FM990D00') VL, "
                               "'A, B FROM C' TEXTO FROM KORVA_FIS.APURACAO_ICMS_ITEM I "
                               "LEFT JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID = I.ID ";
    const std::string antes = inicio + "WHERE I.ID = :id AND H.TIPO = 'D' ORDER BY 1",
                      depois = inicio + "WHERE I.ID = :id AND H.TIPO = 'C' ORDER BY 1";
    ASSERT_GT(antes.size(), 160u);
    const std::string d =
        DiferencaLayouts(umRegistro("010", antes.c_str()), umRegistro("009", depois.c_str()));
    EXPECT_NE(d.find("    @@ -4,5 +4,5 @@\n"
                     "         FROM KORVA_FIS.APURACAO_ICMS_ITEM I\n"
                     "         LEFT JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID = I.ID\n"
                     "         WHERE I.ID = :id\n"
                     "    -    AND H.TIPO = 'D'\n"
                     "    +    AND H.TIPO = 'C'\n"
                     "         ORDER BY 1\n"),
              std::string::npos)
        << d;
    EXPECT_EQ(d.find("'A, B\n"), std::string::npos) << d;
}

TEST(DiferencaUnificada, PrintsTheHunksAsDiffDoes) {
    struct Caso {
        const char *nome;
        std::string antes, depois, esperado;
    };
    const Caso casos[] = {
        {"the same lines", "a\nb\n", "a\nb", ""},
        {"one line of ten", linhas(10), linhas(10, {{5, "L5"}}),
         "@@ -2,7 +2,7 @@\n l2\n l3\n l4\n-l5\n+L5\n l6\n l7\n l8\n"},
        {"the first line", linhas(10), linhas(10, {{1, "L1"}}),
         "@@ -1,4 +1,4 @@\n-l1\n+L1\n l2\n l3\n l4\n"},
        {"into an empty text", "", "x\ny\n", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
        {"the last line removed", "a\nb\nc\n", "a\nb\n", "@@ -1,3 +1,2 @@\n a\n b\n-c\n"},
        {"a line added", linhas(5), "l1\nl2\nnew\nl3\nl4\nl5\n",
         "@@ -1,5 +1,6 @@\n l1\n l2\n+new\n l3\n l4\n l5\n"},
        {"six kept lines between two changes: one hunk", linhas(12),
         linhas(12, {{2, "L2"}, {9, "L9"}}),
         "@@ -1,12 +1,12 @@\n l1\n-l2\n+L2\n l3\n l4\n l5\n l6\n l7\n l8\n-l9\n+L9\n l10\n"
         " l11\n l12\n"},
        {"seven kept lines between two changes: two hunks", linhas(14),
         linhas(14, {{2, "L2"}, {10, "L10"}}),
         "@@ -1,5 +1,5 @@\n l1\n-l2\n+L2\n l3\n l4\n l5\n"
         "@@ -7,7 +7,7 @@\n l7\n l8\n l9\n-l10\n+L10\n l11\n l12\n l13\n"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DiferencaUnificada(c.antes, c.depois), c.esperado) << c.nome;
}

TEST(DescreveLayout, PrintsTheFieldsOfARecordWrittenFieldByField) {
    Layout a = Layout316();
    Layout b = Layout316();
    Registro *c100 = EncontraRegistro(b, "C100");
    c100->colunas = {{"REG"},
                     {"COD_PART", "codigo_participante"},
                     {"DT_DOC", {}, "COD_SIT", {"02", "05"}},
                     efd::Vazio("SUFRAMA")};
    EXPECT_NE(DescreveLayout(b).find(" registro C100 campos=4 colunas=REG,"
                                     "COD_PART=codigo_participante,DT_DOC?COD_SIT:02/05,"
                                     "SUFRAMA=- "),
              std::string::npos);
    EXPECT_EQ(DiferencaLayouts(a, b),
              "~ C/C100 campos colunas\n"
              "    -campos=29\n"
              "    +campos=4\n"
              "    -colunas=\n"
              "    +colunas=REG,COD_PART=codigo_participante,DT_DOC?COD_SIT:02/05,SUFRAMA=-\n");
}

TEST(DiferencaLayouts, Of017AgainstItsCheckedInList) {
    confereDiferenca("017");
}

TEST(DiferencaLayouts, Of016AgainstItsCheckedInList) {
    confereDiferenca("016");
}

TEST(DiferencaLayouts, Of010AgainstItsCheckedInList) {
    confereDiferenca("010");
}

TEST(DiferencaLayouts, Of011AgainstItsCheckedInList) {
    confereDiferenca("011");
}

TEST(DiferencaLayouts, Of015AgainstItsCheckedInList) {
    confereDiferenca("015");
}

TEST(DiferencaLayouts, Of014AgainstItsCheckedInList) {
    confereDiferenca("014");
}

TEST(DiferencaLayouts, Of009AgainstItsCheckedInList) {
    confereDiferenca("009");
}

TEST(DiferencaLayouts, Of008AgainstItsCheckedInList) {
    confereDiferenca("008");
}

TEST(DiferencaLayouts, Of005Over008AgainstItsCheckedInList) {
    confereDiferenca("005");
}

TEST(DiferencaLayouts, Of006Over005AgainstItsCheckedInList) {
    confereDiferenca("006");
}

TEST(DiferencaLayouts, Of007Over006AgainstItsCheckedInList) {
    confereDiferenca("007");
}

TEST(DescreveLayout, Of004DeclaredWholeAgainstItsCheckedInList) {
    confereDiferenca("004");
}

TEST(DiferencaLayouts, Of003AgainstItsCheckedInList) {
    confereDiferenca("003");
}

TEST(DiferencaLayouts, Of002Over003AgainstItsCheckedInList) {
    confereDiferenca("002");
}

TEST(DiferencaLayouts, Of012AgainstItsCheckedInList) {
    confereDiferenca("012");
}

TEST(DiferencaLayouts, Of013AgainstItsCheckedInList) {
    confereDiferenca("013");
}

// Every code against 018, the newest: what a file of that code writes differently from 2024's.
TEST(DiferencaLayouts, OfEachCodeAgainst018AgainstItsCheckedInList) {
    const Layout l018 = EncontraVersaoEfd("018")->declaracao();
    for (const VersaoEfd &v : VersoesEfd()) {
        if (v.codigo == "018")
            continue;
        SCOPED_TRACE(v.codigo);
        confereTexto("018/" + v.codigo, DiferencaLayouts(l018, v.declaracao()));
    }
}

TEST(EfdDeclaracao, PrintsTheDifferenceOfAnyTwoCodes) {
    const auto [saida, status] = executa("018 008");
    EXPECT_EQ(status, 0);
    confereTexto("018/008", saida);
    // The neighbour's difference is the pair's.
    EXPECT_EQ(executa("009 --diferenca"), executa("010 009"));
}

// The query of C190 as the engine runs it, whole: per document and merged over the month.
TEST(EfdDeclaracao, PrintsARecordsQueriesWhole) {
    struct Caso {
        const char *codigo;
        const char *vlRedBc; // the line that tells 016's query from 018's
    };
    const Caso casos[] = {
        {"018", "         THEN NVL(N.TOTAL_ITEM, 0) - NVL(N.BASE_CALCULO_ICMS, 0) ELSE 0 END) + "
                "SUM(NVL(N.BASE_DESONERACAO_ICMS, 0) * NVL(N.ALIQUOTA_DESONERACAO_ICMS, 0) / "
                "100), 0), 2), 'FM9999999999999990.00'), '.', ',') VL_RED_BC,\n"},
        {"016", "       REPLACE(TO_CHAR(ROUND(NVL(SUM(N.VALOR_REDUCAO_BASE_CALCULO), 0), 2), "
                "'FM9999999999999990.00'), '.', ',') VL_RED_BC,\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        const auto [saida, status] = executa(std::string(c.codigo) + " --sql C190");
        EXPECT_EQ(status, 0);
        const std::size_t proprio =
            saida.find("-- C/C100/C190 sql\n"
                       "-- vinculos ID_NOTA_FISCAL=pai:ID_NOTA_FISCAL:Float\n"
                       "SELECT /*PRG# 8819*/ * FROM (\n"
                       "SELECT 'C190' REG,\n"
                       "       N.CST_ICMS,\n");
        const std::size_t intercalada = saida.find(
            "\n-- C/C100/C190 intercalada\n"
            "-- vinculos codigo_empresa=execucao:codigo_empresa:Float,data_inicial=execucao:"
            "data_inicial:Date,data_final=execucao:data_final:Date\n"
            "-- chave ID_NOTA_FISCAL\n"
            "SELECT /*PRG# 8819*/ * FROM (\n");
        ASSERT_EQ(proprio, 0u) << saida;
        ASSERT_NE(intercalada, std::string::npos) << saida;
        const std::string a = saida.substr(0, intercalada), b = saida.substr(intercalada);
        for (const std::string &q : {a, b}) {
            EXPECT_NE(q.find(c.vlRedBc), std::string::npos) << q;
            EXPECT_NE(q.find("  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"), std::string::npos);
            EXPECT_NE(q.find("  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"), std::string::npos);
        }
        EXPECT_NE(a.find(" WHERE N.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n"), std::string::npos);
        EXPECT_NE(a.find("\n ORDER BY CST, CODIGO_CFOP, ALIQUOTA\n"), std::string::npos);
        // The texts the layout declares, each printed whole.
        const Layout l = EncontraVersaoEfd(c.codigo)->declaracao();
        const Registro *c190 = EncontraRegistro(l, "C190");
        EXPECT_NE(a.find(std::string("\n") + c190->sql + "\n"), std::string::npos);
        EXPECT_NE(b.find(std::string("\n") + c190->sqlIntercalada + "\n"), std::string::npos);
    }
}

// The leading comment of a code's source files (codes/NNN.cpp, then codes/NNN_*.cpp).
std::string cabecalho(const std::string &codigo) {
    const std::filesystem::path pasta =
        std::filesystem::path(KORVA_TESTS_DIR) / ".." / "src" / "efd" / "codes";
    std::vector<std::filesystem::path> fontes;
    for (const auto &f : std::filesystem::directory_iterator(pasta)) {
        const std::string nome = f.path().filename().string();
        if (nome.rfind(codigo, 0) == 0 && f.path().extension() == ".cpp")
            fontes.push_back(f.path());
    }
    std::sort(fontes.begin(), fontes.end());
    std::string texto;
    for (const auto &f : fontes) {
        std::ifstream in(f);
        for (std::string l; std::getline(in, l) && l.rfind("//", 0) == 0;)
            texto += l.substr(2) + "\n";
    }
    return texto;
}

// What a difference list changes, by name: each step's record (a record put into another's
// place, "1100_0150", by the first), named query and test; block openers and closers follow
// from their records.
std::vector<std::string> nomesDaDiferenca(const std::string &diferenca) {
    static const std::regex passo(R"(^[~+-] (\S+))");
    static const std::regex registro(R"(^[0-9A-Z]\d{3}(_[0-9A-Z]\d{3})?$)");
    std::vector<std::string> nomes;
    std::istringstream in(diferenca);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_search(l, m, passo))
            continue;
        const std::string caminho = m[1];
        const std::string ultimo = caminho.substr(caminho.rfind('/') + 1);
        std::string nome;
        if (ultimo.rfind("consulta:", 0) == 0)
            nome = ultimo.substr(9);
        else if (ultimo.rfind("teste:", 0) == 0)
            nome = ultimo.substr(6);
        else if (std::regex_match(ultimo, registro) && ultimo.compare(1, 3, "001") != 0 &&
                 ultimo.compare(1, 3, "990") != 0 && ultimo.compare(0, 4, "9900") != 0)
            nome = ultimo.substr(0, 4);
        if (!nome.empty() && std::find(nomes.begin(), nomes.end(), nome) == nomes.end())
            nomes.push_back(nome);
    }
    return nomes;
}

// The header names `nome` as a word, or a record within "X to Y" of its block.
bool nomeado(const std::string &cabecalho, const std::string &nome) {
    if (std::regex_search(cabecalho, std::regex("(^|[^\\w])" + nome + "($|[^\\w])")))
        return true;
    static const std::regex faixa(R"(\b([0-9A-Z]\d{3}) to ([0-9A-Z]\d{3})\b)");
    for (std::sregex_iterator i(cabecalho.begin(), cabecalho.end(), faixa), fim; i != fim; ++i) {
        const std::string de = (*i)[1], ate = (*i)[2];
        if (nome.size() == 4 && nome[0] == de[0] && nome[0] == ate[0] && de <= nome && nome <= ate)
            return true;
    }
    return false;
}

// The tool runs on a machine without a display: the engine it links opens no screen, so no
// library of screens is among the ones it needs.
TEST(EfdDeclaracao, LinksNoLibraryOfScreens) {
    std::ifstream in(EFD_DECLARACAO, std::ios::binary);
    const std::string binario((std::istreambuf_iterator<char>(in)), {});
    ASSERT_NE(binario.find("libkorva_db.so"), std::string::npos) << "the needed names are read";
    for (const char *tela : {"libkorva_ui.so", "libkorva_report.so", "libQt6Widgets.so",
                             "libQt6Gui.so", "libQt6PrintSupport.so", "libQt6Core.so"})
        EXPECT_EQ(binario.find(tela), std::string::npos) << tela;
    const auto [saida, status] = executa("018 008");
    EXPECT_EQ(status, 0) << saida;
}

// Each code declared over a neighbour opens with "What it changes:", a list that names every
// record, named query and test its checked-in difference changes.
TEST(CabecalhoDosCodigos, NamesEveryRecordItsDifferenceChanges) {
    for (const VersaoEfd &v : VersoesEfd()) {
        if (v.vizinho.empty())
            continue;
        SCOPED_TRACE(v.codigo);
        const std::string texto = cabecalho(v.codigo);
        EXPECT_EQ(texto.rfind(" Code " + v.codigo + " (", 0), 0u) << texto;
        EXPECT_NE(texto.find("What it changes:"), std::string::npos) << texto;
        std::ifstream in(std::filesystem::path(KORVA_TESTS_DIR) / "efd" / "diferencas" /
                         (v.codigo + ".txt"));
        const std::string diferenca((std::istreambuf_iterator<char>(in)), {});
        const std::vector<std::string> nomes = nomesDaDiferenca(diferenca);
        EXPECT_FALSE(nomes.empty());
        for (const std::string &n : nomes)
            EXPECT_TRUE(nomeado(texto, n)) << n << " is not in the header of " << v.codigo;
    }
}

// What the header check reads: a record left out of a header is caught, a range of its block
// names it, an opener or closer needs no word.
TEST(CabecalhoDosCodigos, CatchesARecordLeftOut) {
    const std::string diferenca = "~ C/C100/C130 sql intercalada\n"
                                  "    -   AND NS.MODELO <> '65'\n"
                                  "~ C/C400/C405/C420 sql\n"
                                  "- K@BlocoK/K230/K235\n"
                                  "~ 1/1001 principais\n"
                                  "~ 0/0200_0210 sql\n"
                                  "~ consulta:Q_Inventario sql\n"
                                  "~ teste:completo rotulo\n";
    EXPECT_EQ(nomesDaDiferenca(diferenca), (std::vector<std::string>{"C130", "C420", "K235", "0200",
                                                                     "Q_Inventario", "completo"}));
    const std::string com = " - C130, C195: of every model. C400 to C490: by series.\n";
    EXPECT_TRUE(nomeado(com, "C130"));
    EXPECT_TRUE(nomeado(com, "C420"));
    EXPECT_FALSE(nomeado(com, "C500"));
    EXPECT_FALSE(nomeado(com, "K235"));
    EXPECT_FALSE(nomeado(" - C1300: none.\n", "C130"));
    std::string sem = cabecalho("005");
    sem.replace(sem.find("C130"), 4, "C13X");
    EXPECT_FALSE(nomeado(sem, "C130"));
    EXPECT_TRUE(nomeado(cabecalho("005"), "C130"));
}

TEST(EfdDeclaracao, PrintsEachPlaceOfARecordAndRefusesWhatItDoesNotKnow) {
    const auto [k230, status] = executa("018 --sql K230");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(k230.rfind("-- K@BlocoK/K230 sql\n", 0), 0u) << k230;
    EXPECT_NE(k230.find("\n\n-- K/K230 sql\n"), std::string::npos) << k230;

    struct Caso {
        const char *argumentos;
        int status;
        const char *saida;
    };
    const std::string uso = "usage: efd_declaracao CODE [--diferenca | --sql RECORD]\n"
                            "       efd_declaracao CODE_A CODE_B\n";
    const Caso casos[] = {
        {"", 2, uso.c_str()},
        {"018 --sql", 2, uso.c_str()},
        {"018 --sqls C190", 2, uso.c_str()},
        {"018 --todas", 2, uso.c_str()},
        {"018 008 C190", 2, uso.c_str()},
        {"999", 1, "efd_declaracao: no layout code 999\n"},
        {"018 999", 1, "efd_declaracao: no layout code 999\n"},
        {"018 --sql X999", 1, "efd_declaracao: no query of X999 in 018\n"},
        {"018 --diferenca", 1, "efd_declaracao: 018 is declared whole\n"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(executa(c.argumentos), std::pair(std::string(c.saida), c.status)) << c.argumentos;
}
