#include "efd/codes/015.h"
#include "efd/codes/016.h"
#include "efd/codes/017.h"
#include "efd/engine/declaracao.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    EXPECT_EQ(DiferencaLayouts(a, b), "~ C/C100/C170 campos\n"
                                      "~ C/C100/C190 sql\n"
                                      "- C/C100/C190/C191\n"
                                      "+ C/C100/C195/C199 C 2 registro C199 campos=3 "
                                      "arquivamento=Sempre\n"
                                      "~ teste:completo rotulo\n");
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
    EXPECT_EQ(DiferencaLayouts(a, b), "~ C/C100 campos colunas\n");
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

// 015 reads the company where 016 reads the CNPJ group: the switch is a list of its own, and
// 015's list names only what 3.0.6 changes beyond it.
TEST(DiferencaLayouts, Of015AgainstTheCompanyScoped016AndTheScopeAgainst016) {
    Layout escopo = Layout308();
    EscopoEmpresa(escopo);
    confereLista("escopo", Layout308(), escopo);
    confereLista("015", escopo, Layout306());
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
