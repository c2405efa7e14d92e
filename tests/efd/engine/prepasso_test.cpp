#include "efd/engine/motor_fixture.h"

#include "platform/db/error.h"

using efd::Acao;
using efd::Bloco;
using efd::Encaixe;
using efd::Execucao;
using efd::Layout;
using efd::PontoEncaixe;
using efd::PrePasso;
using efd::Registro;

namespace {

Bloco bloco(const std::string &letra, const char *sqlAbertura) {
    Bloco b;
    b.abertura.codigo = letra + "001";
    b.abertura.sql = sqlAbertura;
    b.fechamento.codigo = letra + "990";
    return b;
}

Acao marca(std::vector<std::string> &ordem, std::string nome) {
    return Acao{nome, [&ordem, nome](Execucao &) { ordem.push_back(nome); }};
}

// Rows of one key as "CARACTER/NUMERO", in insertion order.
std::vector<std::string> chave(int n) {
    db::Query q;
    q.setSql("SELECT CARACTER, NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = :C ORDER BY ROWID");
    q.paramByName("C").setAsInteger(n);
    q.open();
    std::vector<std::string> out;
    for (; !q.eof(); q.next())
        out.push_back(q.field(0).asString() + "/" + q.field(1).asString());
    return out;
}

// Items and participants as the later blocks' sources give them.
const char *const kSqlItens = R"(SELECT 1 N, 'M' TIPO_MATERIAL, 501 CODIGO_MATERIAL, 'K1' COD_ITEM,
       ' 17' COD_PART, 'KG' UNID FROM DUAL
UNION ALL SELECT 2, 'P', 502, '3001', NULL, NULL FROM DUAL
UNION ALL SELECT 3, 'M', 501, 'K1', '   ', ' ' FROM DUAL
UNION ALL SELECT 4, 'P', 503, '3002', '0', 'CX' FROM DUAL
ORDER BY 1)";

} // namespace

TEST_F(MotorFixture, BlockZeroRunsTheStepsLaterBlocksPutAtEachPointInBlockOrder) {
    std::vector<std::string> ordem;
    Layout l;
    Bloco zero = bloco("0", "SELECT '0001' REG, '0' M FROM DUAL");
    zero.antes = {PontoEncaixe{Encaixe::Inventario, [](Execucao &) { return false; }},
                  marca(ordem, "0000"), PontoEncaixe{Encaixe::Unidades1400, {}}};
    zero.corpo = {marca(ordem, "0100"), PontoEncaixe{Encaixe::BlocoK, {}},
                  PontoEncaixe{Encaixe::ParticipantesC160, {}}, marca(ordem, "0150")};
    Bloco c = bloco("C", "SELECT 'C001' REG, '0' M FROM DUAL");
    c.noBloco0 = {{Encaixe::ParticipantesC160, marca(ordem, "C160")},
                  {Encaixe::Inventario, marca(ordem, "nunca")}};
    Bloco h = bloco("H", "SELECT 'H001' REG, '0' M FROM DUAL");
    h.noBloco0 = {{Encaixe::Inventario, marca(ordem, "H010")}};
    Bloco um = bloco("1", "SELECT '1001' REG, '0' M FROM DUAL");
    um.noBloco0 = {{Encaixe::ParticipantesC160, marca(ordem, "1110")},
                   {Encaixe::Unidades1400, marca(ordem, "1400")}};
    Bloco k = bloco("K", "SELECT 'K001' REG, '0' M FROM DUAL");
    k.noBloco0 = {{Encaixe::BlocoK, marca(ordem, "K200")}};
    l.blocos = {zero, c, h, k, um};
    gera(l);
    const std::vector<std::string> esperado = {"0000", "1400", "0100", "K200",
                                               "C160", "1110", "0150"};
    EXPECT_EQ(ordem, esperado);
}

TEST_F(MotorFixture, APrePassPutsItemsParticipantsAndUnitsUnderTheirKeys) {
    PrePasso p;
    p.nome = "ITENS";
    p.sql = kSqlItens;
    p.regras = {efd::RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM"),
                efd::RegraParticipante("COD_PART"), efd::NaChave(11, "UNID", true, true)};
    p.fecha = true;
    Layout l;
    Bloco zero = bloco("0", "SELECT '0001' REG, '0' M FROM DUAL");
    zero.corpo = {p};
    l.blocos = {zero};
    gera(l);
    // Duplicates go in as they come; NULL, blank and 0 participants and blank units are left out.
    EXPECT_EQ(chave(6), (std::vector<std::string>{"501/501", "501/501"}));
    EXPECT_EQ(chave(10), (std::vector<std::string>{"3001/", "3002/"}));
    EXPECT_EQ(chave(13), (std::vector<std::string>{"/17"}));
    EXPECT_EQ(chave(11), (std::vector<std::string>{"KG/", "CX/"}));
}

TEST_F(MotorFixture, AParticipantCodeThatIsNotANumberEndsTheRun) {
    PrePasso p;
    p.nome = "PART";
    p.sql = "SELECT '12A' COD_PART FROM DUAL";
    p.regras = {efd::RegraParticipante("COD_PART", false)};
    Layout l;
    Bloco zero = bloco("0", "SELECT '0001' REG, '0' M FROM DUAL");
    zero.corpo = {p};
    l.blocos = {zero};
    try {
        gera(l);
        FAIL() << "the run went on";
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(), "Código de participante inválido: '12A'!");
    }
}

TEST_F(MotorFixture, APrePassOpensItsChildrenUnderEachRowAndALaterBlockWalksItAgain) {
    PrePasso ordens;
    ordens.nome = "K230";
    ordens.sql = "SELECT 'K230' REG, 7 COD_DOC_OP FROM DUAL UNION ALL SELECT 'K230', 8 FROM DUAL";
    ordens.regras = {efd::NaChave(14, "COD_DOC_OP", false)};
    PrePasso consumo;
    consumo.nome = "K235";
    consumo.sql = "SELECT :OP * 10 COD_ITEM FROM DUAL";
    consumo.vinculos = {efd::doPai("OP", "COD_DOC_OP", db::DataType::Float)};
    consumo.regras = {efd::NaChave(15, "COD_ITEM")};
    ordens.filhos = {consumo};

    // Worth nothing: not walked, and so no key.
    PrePasso semValor;
    semValor.nome = "H010";
    semValor.sql = "SELECT 0 VALOR_TOTAL, 'X' COD_ITEM FROM DUAL";
    semValor.regras = {efd::NaChave(10, "COD_ITEM")};
    semValor.percorreSe = [](db::Query &q, Execucao &) {
        return q.fieldByName("VALOR_TOTAL").asFloat() > 0;
    };

    Layout l;
    Bloco zero = bloco("0", "SELECT '0001' REG, '0' M FROM DUAL");
    zero.corpo = {PontoEncaixe{Encaixe::BlocoK, {}}};
    Bloco k = bloco("K", "SELECT 'K001' REG, '0' M FROM DUAL");
    k.noBloco0 = {{Encaixe::BlocoK, ordens}, {Encaixe::BlocoK, semValor}};
    Registro k230;
    k230.codigo = "K230";
    k230.sql = "SELECT 'K230' REG, 99 COD_DOC_OP FROM DUAL";
    k230.campos = 2;
    k.corpo = {k230};
    l.blocos = {zero, k};
    const std::vector<std::string> todas = linhas(gera(l));
    EXPECT_EQ(chave(14), (std::vector<std::string>{"/7", "/8"}));
    EXPECT_EQ(chave(15), (std::vector<std::string>{"70/", "80/"}));
    EXPECT_TRUE(chave(10).empty());
    // Block K writes the pre-pass rows again from the first, not its own query's.
    EXPECT_EQ(std::vector<std::string>(todas.begin() + 2, todas.begin() + 5),
              (std::vector<std::string>{"|K001|0|", "|K230|7|", "|K230|8|"}));
}
