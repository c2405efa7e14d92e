/*
 * Runs small hand-built layouts through the engine and compares the file, line by line, with text
 * that can be traced to the queries declared here. registro and bloco build the declarations, gera
 * writes them and chave2 shows the counts that were filed. The merge tests write one layout twice,
 * with merged children and with a query per parent row, and want the same result. Block 9 is
 * checked by arithmetic on the number of record types. The last tests run no layout: they search
 * and change declarations.
 */
#include "efd/engine/motor_fixture.h"

#include "efd/engine/edicoes.h"

#include "common/rotinas_banco.h"
#include "platform/db/error.h"

#include <algorithm>

using efd::Arquivamento;
using efd::Bloco;
using efd::Execucao;
using efd::Layout;
using efd::Registro;
using efd::Teste;

namespace {

// The query is kept as a pointer, so its text must outlive the run. campos is how many leading
// columns are written; the records here pass 0 when the line's end comes from a #FIM# column or
// from colunas.
Registro registro(std::string codigo, const char *sql, int campos) {
    Registro r;
    r.codigo = std::move(codigo);
    r.sql = sql;
    r.campos = campos;
    return r;
}

// Letter X gives the opener X001 and the closer X990. principais names the records whose lines
// decide whether the opener reports data; the closer has no query unless the caller sets one.
Bloco bloco(const std::string &letra, std::vector<std::string> principais,
            const char *sqlAbertura) {
    Bloco b;
    b.abertura.codigo = letra + "001";
    b.abertura.sql = sqlAbertura;
    b.abertura.principais = std::move(principais);
    b.fechamento.codigo = letra + "990";
    return b;
}

// tem_movimento 1 writes '0' and other values '1': block X, with two X100 lines, opens as
// |X001|0|, while Y, whose Y100 is not declared, opens as |Y001|1|.
const char *const kAbertura = "SELECT 'X001' REG, DECODE(:tem_movimento, 1, '0', '1') M FROM DUAL";

// Two parents; the children exercise each way a record can be declared.
Layout layoutDeTeste() {
    // With two fields the line ends after NOME; ID and UF are fetched for the children's binds and
    // conditions and never reach the file.
    Registro pai = registro("X100", R"(SELECT 'X100' REG, 'Primeiro' NOME, 1 ID, 'MS' UF FROM DUAL
UNION ALL SELECT 'X100', 'Segundo', 2, 'SP' FROM DUAL ORDER BY 3)",
                            2);
    // The line stops before the column holding #FIM#, so 'oculto' must not appear. Under parent 1
    // the two rows give a1 and b1.
    Registro linhas =
        registro("X110", R"(SELECT 'X110' REG, 'a' || :ID T, '#FIM#' F, 'oculto' E FROM DUAL
UNION ALL SELECT 'X110', 'b' || :ID, '#FIM#', 'oculto' FROM DUAL ORDER BY 2)",
                 0);
    linhas.vinculos = {efd::doPai("ID", "ID", db::DataType::Float)};

    Registro condicional = registro("X120", "SELECT 'X120' REG, :UF UF FROM DUAL", 2);
    condicional.vinculos = {efd::doPai("UF", "UF", db::DataType::Text)};
    // The condition is asked for each parent row: the MS parent skips X120 and the SP one writes
    // it.
    condicional.condicao = [](Execucao &e) {
        return e.pai()->fieldByName("UF").asString() != "MS";
    };

    // Under parent 1 the query returns 10 and 11, and primeiraLinha keeps just the 10. Under
    // parent 2 it returns no row, which X140 below relies on.
    Registro primeira = registro("X130", R"(SELECT 'X130' REG, 10 CHAVE FROM DUAL WHERE :ID = 1
UNION ALL SELECT 'X130', 11 FROM DUAL WHERE :ID = 1 ORDER BY 2)",
                                 2);
    primeira.vinculos = {efd::doPai("ID", "ID", db::DataType::Float)};
    primeira.primeiraLinha = true;

    // The bind takes CHAVE from the sibling X130, so X130 must stand earlier in filhos. Parent 1
    // gives 10; parent 2, where X130 has no row, gives the default 0.
    Registro irmao = registro("X140", "SELECT 'X140' REG, :CHAVE_TITULO CHAVE FROM DUAL", 2);
    irmao.vinculos = {efd::doIrmao("CHAVE_TITULO", "X130", "CHAVE", db::DataType::Float, 0)};

    Registro gancho = registro("X150", R"(SELECT 'X150' REG, 'fixo' V FROM DUAL
/*EXTRA(R) UNION ALL SELECT 'X150', 'extra' FROM DUAL EXTRA(R)*/)",
                               2);
    // The hook runs before the query opens and can still change its text: it uncomments the EXTRA
    // part for parent 2, which therefore gets two X150 lines and parent 1 one.
    gancho.antesDeAbrir = [](db::Query &q, Execucao &e) {
        common::AtivaBlocoSQL(q, {"EXTRA"}, e.pai()->fieldByName("ID").asInteger() == 2);
    };

    Registro vazio = registro("X160", "SELECT 'X160' REG, 'x' V FROM DUAL WHERE 1 = 0", 2);
    vazio.arquivamento = Arquivamento::QuandoEscrito;

    pai.filhos = {linhas, condicional, primeira, irmao, gancho, vazio};

    // The section returns no row, so its child X210 is not walked although its own query would
    // return one. Neither code is filed.
    Registro secao = registro("X200", "SELECT 'X200' REG, 1 ID FROM DUAL WHERE 1 = 0", 2);
    secao.arquivamento = Arquivamento::QuandoSecaoRodou;
    secao.filhos = {registro("X210", "SELECT 'X210' REG, 1 V FROM DUAL", 2)};

    // The query has a row to give, but test T is false, so the record is neither written nor
    // filed.
    Registro sobFalso = registro("X300", "SELECT 'X300' REG, 1 V FROM DUAL", 2);
    sobFalso.condicao = [](Execucao &e) { return e.teste("T"); };
    sobFalso.arquivamento = Arquivamento::SobTeste;
    sobFalso.teste = "T";
    // The reverse case: test U holds and the query is empty, so the code is filed with 0 and gets
    // no 9900 line.
    Registro sobVerdadeiro = registro("X310", "SELECT 'X310' REG, 1 V FROM DUAL WHERE 1 = 0", 2);
    sobVerdadeiro.arquivamento = Arquivamento::SobTeste;
    sobVerdadeiro.teste = "U";

    Layout l;
    l.codigo = "teste";
    Bloco x = bloco("X", {"X100"}, kAbertura);
    x.corpo = {pai, secao, sobFalso, sobVerdadeiro};
    // A main record not declared yet counts as no data; the closer comes from a query.
    Bloco y =
        bloco("Y", {"Y100"}, "SELECT 'Y001' REG, DECODE(:tem_movimento, 1, '0', '1') M FROM DUAL");
    // The count bound here includes the opener and the closer itself, hence |Y990|2| for a block
    // without body lines.
    y.fechamento.sql = "SELECT 'Y990' REG, :QTD_LIN_Y QTD FROM DUAL";
    y.fechamento.parametro = "QTD_LIN_Y";
    l.blocos = {x, y};
    l.testes = {{"T", Teste([](Execucao &) { return false; })},
                {"U", Teste([](Execucao &) { return true; })}};
    return l;
}

} // namespace

// Block X has 15 lines and Y has 2. Eleven record types were written before the 9900 lines, and
// with those for 9900, 9990 and 9999 there are 14. Adding 9001, 9990 and 9999 makes 17 for block
// 9, and 15 + 2 + 17 = 34 for the file.
TEST_F(MotorFixture, RecordsAreWalkedDepthFirstWithTheirBindsConditionsAndHooks) {
    const std::vector<std::string> esperado = {
        "|X001|0|",      "|X100|Primeiro|", "|X110|a1|",      "|X110|b1|",     "|X130|10|",
        "|X140|10|",     "|X150|fixo|",     "|X100|Segundo|", "|X110|a2|",     "|X110|b2|",
        "|X120|SP|",     "|X140|0|",        "|X150|fixo|",    "|X150|extra|",  "|X990|15|",
        "|Y001|1|",      "|Y990|2|",        "|9001|0|",       "|9900|9001|1|", "|9900|X001|1|",
        "|9900|X100|2|", "|9900|X110|4|",   "|9900|X120|1|",  "|9900|X130|1|", "|9900|X140|2|",
        "|9900|X150|3|", "|9900|X990|1|",   "|9900|Y001|1|",  "|9900|Y990|1|", "|9900|9900|14|",
        "|9900|9990|1|", "|9900|9999|1|",   "|9990|17|",      "|9999|34|"};
    EXPECT_EQ(linhas(gera(layoutDeTeste())), esperado);
}

// The rows are compared in filing order, so X310=0 must come between the body records and X990.
// Codes that are not filed must be absent, not present with 0.
TEST_F(MotorFixture, EachCountIsFiledByItsRecordsRule) {
    gera(layoutDeTeste());
    // X160 wrote nothing (only when written), X200's section did not run (nor X210 under it),
    // X300's test failed; X310's test held, so it is filed with 0.
    const std::vector<std::string> esperado = {"X001=1", "X100=2", "X110=4", "X120=1",
                                               "X130=1", "X140=2", "X150=3", "X310=0",
                                               "X990=1", "Y001=1", "Y990=1", "9001=1"};
    EXPECT_EQ(chave2(), esperado);
}

// Null and a single blank both become an empty field, and the blanks around x go. The source text
// is UTF-8 while the file has one byte per accented letter, so the two lines with their CR LF take
// 10 + 21 = 31 bytes.
TEST_F(MotorFixture, ALineTrimsItsValuesAndWritesNumbersWithAComma) {
    Layout l;
    Bloco b = bloco("L", {}, "SELECT 'L001' REG, '0' M FROM DUAL");
    b.corpo = {registro(
        "L100", "SELECT 'L100' REG, NULL A, ' ' B, 0.5 C, 'Ação' D, '  x  ' E FROM DUAL", 6)};
    l.blocos = {b};
    const std::string bytes = gera(l);
    EXPECT_EQ(bytes.substr(0, 31), "|L001|0|\r\n|L100|||0,5|A\xE7\xE3o|x|\r\n");
}

// With colunas set, fields follow the declared order and values are not trimmed, unlike the line
// of the test above.
TEST_F(MotorFixture, AFieldByFieldLineWritesEachColumnAsTheQueryGivesIt) {
    // Columns in another order than the fields, a Null, a kept single blank, a number, an
    // untrimmed text, a writer blank, and a field blanked by another column's text.
    const char *const sql = R"(SELECT 'X' SIT, '  x  ' E, ' ' CHV, NULL NADA, 0.5 NUM, 'L100' REG,
       'Ação' D
  FROM DUAL
UNION ALL
SELECT '02', 'y', ' ', 'n', 2, 'L100', 'z'
  FROM DUAL)";
    Registro r = registro("L100", sql, 0);
    // A field reads the column of its own name unless a second name is given, whatever its case:
    // TEXTO reads E. NADA is emptied when SIT is 02 or 03, so the second row's 'n' is dropped.
    // SUFRAMA has no column and is blank.
    r.colunas = {{"REG"},
                 {"NUM"},
                 {"TEXTO", "e"},
                 {"CHV_CTE", "chv"},
                 {"NADA", {}, "SIT", {"02", "03"}},
                 efd::Vazio("SUFRAMA"),
                 {"D"}};
    Layout l;
    Bloco b = bloco("L", {}, "SELECT 'L001' REG, '0' M FROM DUAL");
    b.corpo = {r};
    l.blocos = {b};
    // The number of fields comes from colunas even though campos is 0.
    EXPECT_EQ(efd::CamposDe(r), 7);
    const std::vector<std::string> esperado = {"|L001|0|", "|L100|0,5|  x  | |||A\xE7\xE3o|",
                                               "|L100|2|y| |||z|", "|L990|4|"};
    const std::vector<std::string> todas = linhas(gera(l));
    // Block 9 follows these four lines and is left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(todas.begin(), todas.begin() + 4), esperado);
}

// The layout can be declared with a wrong column name; the error comes when the record is written,
// as db::Error out of gera.
TEST_F(MotorFixture, AFieldNamingNoColumnEndsTheRunWithoutItsLine) {
    Registro r = registro("L100", "SELECT 'L100' REG FROM DUAL", 0);
    r.colunas = {{"REG"}, {"FALTA"}};
    Layout l;
    Bloco b = bloco("L", {}, "SELECT 'L001' REG, '0' M FROM DUAL");
    b.corpo = {r};
    l.blocos = {b};
    EXPECT_THROW(gera(l), db::Error);
}

// The query over EMPRESA is still open while each child row inserts and commits. All three
// companies must still come, each once and in order, giving 1 + 3 × 2 + 1 = 8 lines in block W.
TEST_F(MotorFixture, AForwardOnlyWalkSurvivesInsertsAndCommitsOnItsConnection) {
    erpdb::Builder b(conn());
    for (int codigo : {1, 2, 3}) {
        erpdb::CompanyData c;
        c.code = codigo;
        c.name = "Empresa " + std::to_string(codigo);
        c.cnpj = "1122233300018" + std::to_string(codigo);
        b.addCompany(c);
    }
    Layout l;
    Bloco bl = bloco("W", {}, "SELECT 'W001' REG, '0' M FROM DUAL");
    Registro empresas =
        registro("W100", "SELECT 'W100' REG, CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA ORDER BY 2", 2);
    Registro grava = registro("W110", "SELECT 'W110' REG, :C C FROM DUAL", 2);
    grava.vinculos = {efd::doPai("C", "CODIGO_EMPRESA", db::DataType::Float)};
    // The hook reads C from the child's query, so it depends on the binds being filled in before
    // it is called.
    grava.antesDeAbrir = [](db::Query &q, Execucao &) {
        db::Query insere;
        insere.setSql("BEGIN INSERT INTO KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150 (ID_ENTIDADE_DEST) "
                      "VALUES (:ID); COMMIT; END;");
        insere.paramByName("ID").setValue(q.paramByName("C").value());
        insere.execSql();
    };
    empresas.filhos = {grava};
    bl.corpo = {empresas};
    l.blocos = {bl};
    const std::vector<std::string> todas = linhas(gera(l));
    const std::vector<std::string> esperado = {"|W001|0|", "|W100|1|", "|W110|1|", "|W100|2|",
                                               "|W110|2|", "|W100|3|", "|W110|3|", "|W990|8|"};
    EXPECT_EQ(std::vector<std::string>(todas.begin(), todas.begin() + 8), esperado);
}

// Documents 1 to 4 with their items (none under 2 and 4; key 0 and 5 belong to no walked
// document), a first-line-only child and a child of the items (under items 12 and 31).
Layout layoutIntercalado() {
    Registro pai = registro("X100", R"(SELECT 'X100' REG, 1 ID FROM DUAL
UNION ALL SELECT 'X100', 2 FROM DUAL
UNION ALL SELECT 'X100', 3 FROM DUAL
UNION ALL SELECT 'X100', 4 FROM DUAL ORDER BY 2)",
                            2);
    // The row-by-row form: under parent 3 it finds p and q, and primeiraLinha keeps p. The 'r' row
    // has key 0, which no parent has.
    Registro volumes = registro("X160", R"(SELECT * FROM (
SELECT 'X160' REG, 'p' V, 3 ID FROM DUAL
UNION ALL SELECT 'X160', 'q', 3 FROM DUAL
UNION ALL SELECT 'X160', 'r', 0 FROM DUAL) WHERE ID = :ID ORDER BY V)",
                                2);
    volumes.vinculos = {efd::doPai("ID", "ID", db::DataType::Float)};
    volumes.primeiraLinha = true;
    // The merged form drops the :ID filter and sorts by the key first, matching the parents'
    // ascending ID, then by V, so the first row of a key is the same as in the query above.
    volumes.sqlIntercalada = R"(SELECT * FROM (
SELECT 'X160' REG, 'p' V, 3 ID FROM DUAL
UNION ALL SELECT 'X160', 'q', 3 FROM DUAL
UNION ALL SELECT 'X160', 'r', 0 FROM DUAL) ORDER BY ID, V)";
    volumes.chave = "ID";

    Registro itens = registro("X170", R"(SELECT * FROM (
SELECT 'X170' REG, 'a' ITEM, 1 ID, 11 ID_ITEM FROM DUAL
UNION ALL SELECT 'X170', 'b', 1, 12 FROM DUAL
UNION ALL SELECT 'X170', 'c', 3, 31 FROM DUAL
UNION ALL SELECT 'X170', 'y', 0, 1 FROM DUAL
UNION ALL SELECT 'X170', 'w', 5, 51 FROM DUAL) WHERE ID = :ID ORDER BY ID_ITEM)",
                              2);
    itens.vinculos = {efd::doPai("ID", "ID", db::DataType::Float)};
    // Items y and w have keys 0 and 5, before the first parent and after the last. The walk must
    // pass over y to reach document 1 and leave w unwritten.
    itens.sqlIntercalada = R"(SELECT * FROM (
SELECT 'X170' REG, 'a' ITEM, 1 ID, 11 ID_ITEM FROM DUAL
UNION ALL SELECT 'X170', 'b', 1, 12 FROM DUAL
UNION ALL SELECT 'X170', 'c', 3, 31 FROM DUAL
UNION ALL SELECT 'X170', 'y', 0, 1 FROM DUAL
UNION ALL SELECT 'X170', 'w', 5, 51 FROM DUAL) WHERE ID >= :MINIMO ORDER BY ID, ID_ITEM)";
    // MINIMO comes from the value the test defines as "minimo". With 0 the query still returns y,
    // so skipping it is left to the walk and not to the filter.
    itens.vinculosIntercalada = {efd::daExecucao("MINIMO", db::DataType::Float, "minimo")};
    itens.chave = "ID";
    // Records which own query the merged one stands for. Once a layout changes sql the two differ,
    // and the record is walked by its own query.
    itens.sqlDaIntercalada = itens.sql;
    // A child of a merged child: its bind must follow the item row being written. Item 11 gives no
    // line, while 12 and 31 give z12 and z31.
    Registro doItem = registro(
        "X172", "SELECT 'X172' REG, 'z' || :ID_ITEM V FROM DUAL WHERE :ID_ITEM IN (12, 31)", 2);
    doItem.vinculos = {efd::doPai("ID_ITEM", "ID_ITEM", db::DataType::Float)};
    itens.filhos = {doItem};
    pai.filhos = {volumes, itens};

    Layout l;
    Bloco x = bloco("X", {"X100"}, kAbertura);
    x.corpo = {pai};
    l.blocos = {x};
    return l;
}

// Writes a layout with its merge walks and again with every merged child opened per parent row.
class MotorIntercalado : public MotorFixture {
protected:
    // The lines (the first ones `esperado`) and key 2's counts are the same both ways.
    void confereComPorLinha(const Layout &l,
                            const std::vector<std::pair<std::string, db::Value>> &valores,
                            const std::vector<std::string> &esperado) {
        // The change is made on a copy, because AbrePorLinha alters the layout it is given and the
        // merged form is still needed.
        Layout porLinha = l;
        efd::AbrePorLinha(porLinha);
        const std::vector<std::string> unidos = linhas(gera(l, valores));
        // Guards the range below, which would run past the end if fewer lines came.
        ASSERT_GE(unidos.size(), esperado.size());
        EXPECT_EQ(std::vector<std::string>(unidos.begin(),
                                           unidos.begin() + static_cast<long>(esperado.size())),
                  esperado);
        const std::vector<std::string> contagens = chave2();
        // The first run's counts would otherwise mix with those of the second. They are read
        // above, before this delete.
        conn().execute("DELETE FROM KORVA.CLAUSULA_IN", {});
        // The whole file is compared here, block 9 included, while the hand-written lines stop at
        // the block's closer.
        EXPECT_EQ(linhas(gera(porLinha, valores)), unidos);
        EXPECT_EQ(chave2(), contagens);
    }
};

TEST_F(MotorIntercalado, AMergedChildWritesWhatItsQueryPerParentRowWrites) {
    Layout porLinha = layoutIntercalado();
    efd::AbrePorLinha(porLinha);
    // Shows that the second way really has no merged query; without this, both runs could take the
    // same path and agree for nothing.
    EXPECT_EQ(efd::EncontraRegistro(porLinha, "X170")->sqlIntercalada, nullptr);
    confereComPorLinha(layoutIntercalado(), {{"minimo", db::Value(0.0)}},
                       {"|X001|0|", "|X100|1|", "|X170|a|", "|X170|b|", "|X172|z12|", "|X100|2|",
                        "|X100|3|", "|X160|p|", "|X170|c|", "|X172|z31|", "|X100|4|", "|X990|12|"});
}

// Item codes 1 to 5 by code, their materials out of order, shared (7) and missing (Null); the
// units of materials 3, 7 and 8 (8 under no code), read at once as a snapshot and sought by each
// code's material, with a child of the units (under "UN").
Layout layoutBuscado() {
    // The materials come as 7, 3, Null, 7, 9, so a single forward pass in key order could not
    // serve them: 3 is asked for after 7, and 7 twice.
    Registro pai = registro("X200", R"(SELECT 'X200' REG, 'c1' COD, 7 MAT FROM DUAL
UNION ALL SELECT 'X200', 'c2', 3 FROM DUAL
UNION ALL SELECT 'X200', 'c3', NULL FROM DUAL
UNION ALL SELECT 'X200', 'c4', 7 FROM DUAL
UNION ALL SELECT 'X200', 'c5', 9 FROM DUAL ORDER BY 2)",
                            2);
    Registro unidades = registro("X220", R"(SELECT * FROM (
SELECT 'X220' REG, 'KG' U, 3 MAT FROM DUAL
UNION ALL SELECT 'X220', 'UN', 7 FROM DUAL
UNION ALL SELECT 'X220', 'CX', 7 FROM DUAL
UNION ALL SELECT 'X220', 'PC', 8 FROM DUAL) WHERE MAT = :MAT ORDER BY U)",
                                 2);
    unidades.vinculos = {efd::doPai("MAT", "MAT", db::DataType::Float)};
    // Sorted by MAT for the search, then by U, so material 7 gives CX before UN as the filtered
    // query does. PC, of material 8, must never be written.
    unidades.sqlIntercalada = R"(SELECT * FROM (
SELECT 'X220' REG, 'KG' U, 3 MAT FROM DUAL
UNION ALL SELECT 'X220', 'UN', 7 FROM DUAL
UNION ALL SELECT 'X220', 'CX', 7 FROM DUAL
UNION ALL SELECT 'X220', 'PC', 8 FROM DUAL) ORDER BY MAT, U)";
    unidades.chave = "MAT";
    // Lets the rows be sought by key again, so c4 gets the same units as c1.
    unidades.instantaneo = true;
    // U is read from the unit row now being written, so X221 must appear after UN under both c1
    // and c4.
    Registro daUnidade = registro("X221", "SELECT 'X221' REG, :U U FROM DUAL WHERE :U = 'UN'", 2);
    daUnidade.vinculos = {efd::doPai("U", "U", db::DataType::Text)};
    unidades.filhos = {daUnidade};
    pai.filhos = {unidades};

    Layout l;
    Bloco x = bloco("X", {"X200"}, kAbertura);
    x.corpo = {pai};
    l.blocos = {x};
    return l;
}

// c3 has a Null material, which equals no key in SQL, and c5 has one without units; both write
// their own line and no X220. The block comes to 14 lines.
TEST_F(MotorIntercalado, ASnapshotMergedChildIsSoughtByParentsInAnyOrder) {
    confereComPorLinha(layoutBuscado(), {},
                       {"|X001|0|", "|X200|c1|", "|X220|CX|", "|X220|UN|", "|X221|UN|", "|X200|c2|",
                        "|X220|KG|", "|X200|c3|", "|X200|c4|", "|X220|CX|", "|X220|UN|",
                        "|X221|UN|", "|X200|c5|", "|X990|14|"});
}

// A layout that changes a merged child's own query and not its merged one walks it per row.
TEST_F(MotorFixture, AMergedChildWhoseOwnQueryChangedIsWalkedByIt) {
    Layout editado = layoutIntercalado();
    Registro *itens = efd::EncontraRegistro(editado, "X170");
    // The merged query would still return item b. If it were used, b and its child z12 would be in
    // the file and the block would have 12 lines instead of 10.
    itens->sql = efd::EditaSql(itens->sql, "WHERE ID = :ID", "WHERE ID = :ID AND ITEM <> 'b'");
    const std::vector<std::string> esperado = {"|X001|0|", "|X100|1|", "|X170|a|", "|X100|2|",
                                               "|X100|3|", "|X160|p|", "|X170|c|", "|X172|z31|",
                                               "|X100|4|", "|X990|10|"};
    const std::vector<std::string> escritas = linhas(gera(editado, {{"minimo", db::Value(0.0)}}));
    EXPECT_EQ(std::vector<std::string>(escritas.begin(), escritas.begin() + 10), esperado);
}

// Block 9 over n record types counted above 0: 9001, n lines 9900, three by hand, 9990, 9999.
struct CasoBloco9 {
    // The list also holds the codes of the openers and the closer, since 9001, A001 and A990 are
    // counted like body records.
    std::vector<std::string> codigos; // one row each; "E…" codes return none
    std::vector<std::string> ordem;   // the 9900 lines' record codes as the file must show them
};

// GoogleTest finds this function through the argument's type; without it a failing case would be
// shown as raw bytes.
void PrintTo(const CasoBloco9 &c, std::ostream *os) {
    *os << (c.codigos.empty() ? "sem registros"
                              : c.codigos.front() + (c.codigos.size() > 1 ? " e outros" : ""));
}

class Bloco9 : public MotorFixture, public ::testing::WithParamInterface<CasoBloco9> {};

TEST_P(Bloco9, CountsItsOwnLinesAndListsTheRecordsInCharacterCodeOrder) {
    // The texts are gathered before a pointer into them is taken, since a growing vector may move
    // its strings. The vector also outlives the run that reads them.
    std::vector<std::string> sqls;
    for (const std::string &c : GetParam().codigos)
        sqls.push_back("SELECT '" + c + "' REG FROM DUAL" + (c[0] == 'E' ? " WHERE 1 = 0" : ""));
    Layout l;
    Bloco b = bloco("A", {}, "SELECT 'A001' REG, '0' M FROM DUAL");
    for (size_t i = 0; i < sqls.size(); ++i)
        b.corpo.push_back(registro(GetParam().codigos[i], sqls[i].c_str(), 1));
    l.blocos = {b};
    const std::vector<std::string> todas = linhas(gera(l));

    const int n = static_cast<int>(GetParam().ordem.size());
    // Block 9 is located by its opener, as the number of lines before it changes with the case.
    const auto inicio = std::find(todas.begin(), todas.end(), "|9001|0|");
    ASSERT_NE(inicio, todas.end());
    const std::vector<std::string> bloco9(inicio, todas.end());
    // The 6 are 9001, the lines for 9900, 9990 and 9999, and the closers 9990 and 9999. With n = 3
    // the block has 9 lines, 9900 counts 6, and the file with A001 and A990 has 11.
    ASSERT_EQ(static_cast<int>(bloco9.size()), n + 6);
    // Eleven characters cover "|9900|", a four-character code and its bar, so the order is checked
    // here and not the count.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(bloco9[1 + i].substr(0, 11), "|9900|" + GetParam().ordem[i] + "|");
    EXPECT_EQ(bloco9[n + 1], "|9900|9900|" + std::to_string(n + 3) + "|");
    EXPECT_EQ(bloco9[n + 2], "|9900|9990|1|");
    EXPECT_EQ(bloco9[n + 3], "|9900|9999|1|");
    EXPECT_EQ(bloco9[n + 4], "|9990|" + std::to_string(n + 6) + "|");
    EXPECT_EQ(bloco9[n + 5], "|9999|" + std::to_string(todas.size()) + "|");
}

// E100 without rows must give the same list as no record at all. The other cases declare codes out
// of order: digits sort before letters, and 9001 takes its place among them, after 1200 and before
// 9500.
INSTANTIATE_TEST_SUITE_P(
    Tipos, Bloco9,
    ::testing::Values(
        CasoBloco9{{}, {"9001", "A001", "A990"}}, CasoBloco9{{"E100"}, {"9001", "A001", "A990"}},
        CasoBloco9{{"A100", "0500", "E200", "1200"},
                   {"0500", "1200", "9001", "A001", "A100", "A990"}},
        CasoBloco9{{"Z900", "K200", "C100", "0000", "E300", "B100", "9500"},
                   {"0000", "9001", "9500", "A001", "A990", "B100", "C100", "K200", "Z900"}}));

// The search returns a reference into the layout: the column set through it is seen by the next
// lookup. A missing field and a missing record both throw.
TEST(Declaracao, AFieldIsFoundByNameOrTheSearchThrows) {
    Layout l;
    Bloco b = bloco("L", {}, "SELECT 'L001' REG, '0' M FROM DUAL");
    Registro r = registro("L100", "SELECT 'L100' REG FROM DUAL", 0);
    r.colunas = {{"REG"}, {"COD_PART"}};
    b.corpo = {r};
    l.blocos = {b};
    efd::EncontraCampo(l, "L100", "COD_PART").coluna = "codigo";
    EXPECT_EQ(efd::EncontraRegistro(l, "L100")->colunas[1].coluna, "codigo");
    EXPECT_THROW(efd::EncontraCampo(l, "L100", "COD_ITEM"), std::logic_error);
    EXPECT_THROW(efd::EncontraCampo(l, "L200", "REG"), std::logic_error);
}

// The search goes below the top level: X140 and X210 are children. Removing X200 takes X210 with
// it, and removing a code that is not there returns false.
TEST(Declaracao, ARecordIsFoundAndRemovedWhereverItIsDeclared) {
    Layout l = layoutDeTeste();
    ASSERT_NE(efd::EncontraRegistro(l, "X140"), nullptr);
    EXPECT_EQ(efd::EncontraRegistro(l, "X140")->vinculos.front().irmao, "X130");
    EXPECT_EQ(efd::EncontraRegistro(l, "X210")->campos, 2);
    EXPECT_TRUE(efd::RemoveRegistro(l, "X140"));
    EXPECT_EQ(efd::EncontraRegistro(l, "X140"), nullptr);
    EXPECT_TRUE(efd::RemoveRegistro(l, "X200"));
    EXPECT_EQ(efd::EncontraRegistro(l, "X210"), nullptr);
    EXPECT_FALSE(efd::RemoveRegistro(l, "Q999"));
}
