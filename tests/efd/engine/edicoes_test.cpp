/*
 * Checks the functions that rewrite SQL inside a layout, working on a small two-block layout that
 * is built afresh by each test that needs one. C100's text sits in three places, the record, a
 * pre-pass and a named query, so one edit can be seen to reach them together. The other tests
 * cover the plain text helpers, the edits that must throw and leave the layout as it was, and the
 * lookup and removal of blocks, records and steps.
 */
#include "efd/engine/edicoes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace efd;

namespace {

const char *const kNotasC100 = "SELECT 'C100' REG FROM NOTA N WHERE N.A = 1";
const char *const kItensC170 = "SELECT 'C170' REG FROM ITEM N WHERE N.A = 1 AND N.ID = :ID";
const char *const kItensC170DoMes = "SELECT 'C170' REG FROM ITEM N WHERE N.A = 1 ORDER BY N.ID";

// Block 0 with a pre-pass over C100's query, block C with C100, its merged C170 and a named query
// of C100's text.
Layout layoutComPrePasso() {
    Registro c170;
    c170.codigo = "C170";
    c170.sql = kItensC170;
    c170.sqlIntercalada = kItensC170DoMes;
    Registro c100;
    c100.codigo = "C100";
    c100.sql = kNotasC100;
    c100.filhos = {c170};
    PrePasso participantes;
    participantes.nome = "participantes de C100";
    participantes.sql = kNotasC100;
    Bloco b0;
    b0.abertura = {"0001", "SELECT '0001' REG, '0' IND_MOV FROM DUAL WHERE 1 = 1"};
    Bloco bc;
    // The null query gives an edit over the whole layout nothing to change here, which is why this
    // opener is not among the 6 texts counted further down.
    bc.abertura = {"C001", nullptr, {"C100"}};
    bc.corpo = {c100};
    // The step is stored with block C although it is meant for block 0, so its removal is later
    // checked on C001 and not on 0001.
    bc.noBloco0 = {{Encaixe::ParticipantesC160, participantes}};
    Layout l;
    l.codigo = "099";
    l.blocos = {b0, bc};
    l.consultas["Q_Notas"] = kNotasC100;
    return l;
}

} // namespace

TEST(Edicoes, ARecordsQueryIsEditedWhereverTheLayoutReadsItAndItsMergeWalkOnlyWhenAsked) {
    Layout l = layoutComPrePasso();
    EditaSqlRegistro(l, "C100", "N.A = 1", "N.A = 2");
    EXPECT_STREQ(RegistroDe(l, "C100").sql, "SELECT 'C100' REG FROM NOTA N WHERE N.A = 2");
    EXPECT_STREQ(EncontraPrePasso(l, "participantes de C100")->sql, RegistroDe(l, "C100").sql);
    EXPECT_STREQ(l.consultas.at("Q_Notas"), RegistroDe(l, "C100").sql);

    EditaSqlRegistro(l, "C170", "N.A = 1", "N.A = 3");
    EXPECT_STREQ(RegistroDe(l, "C170").sql,
                 "SELECT 'C170' REG FROM ITEM N WHERE N.A = 3 AND N.ID = :ID");
    // EditaSqlRegistro leaves the merge walk at N.A = 1, so the two queries of C170 now differ;
    // EditaRegistro is the call that changes both.
    EXPECT_STREQ(RegistroDe(l, "C170").sqlIntercalada, kItensC170DoMes);

    // A new layout is needed because C170's own query in l already reads N.A = 3.
    Layout m = layoutComPrePasso();
    EditaRegistro(m, "C170", "N.A = 1", "N.A = 3");
    EXPECT_STREQ(RegistroDe(m, "C170").sqlIntercalada,
                 "SELECT 'C170' REG FROM ITEM N WHERE N.A = 3 ORDER BY N.ID");
    // Every occurrence, however many.
    EditaRegistro(m, "C170", "N.", "X.");
    EXPECT_STREQ(RegistroDe(m, "C170").sql,
                 "SELECT 'C170' REG FROM ITEM N WHERE X.A = 3 AND X.ID = :ID");
}

TEST(Edicoes, AnEditWhoseTextIsGoneThrowsAndChangesNothing) {
    Layout l = layoutComPrePasso();
    EXPECT_THROW(EditaSqlRegistro(l, "C100", "N.B = 1", "N.B = 2"), std::logic_error);
    EXPECT_THROW(EditaRegistro(l, "C170", "N.B = 1", "N.B = 2"), std::logic_error);
    EXPECT_THROW(EditaSqlRegistro(l, "C190", "N.A = 1", "N.A = 2"), std::logic_error);
    EXPECT_THROW(TrocaEmTodas(l, "N.B = 1", "N.B = 2"), std::logic_error);
    EXPECT_THROW(EditaTodasSql(kNotasC100, "N.B", "N.C"), std::logic_error);
    EXPECT_THROW(EditaTodasSql(kNotasC100, "", "N.C"), std::logic_error);
    EXPECT_THROW(Trecho(kNotasC100, "FROM", "ORDER BY"), std::logic_error);
    EXPECT_THROW(SemTrechoEntre(kItensC170, "N.", "ORDER BY"), std::logic_error); // "N." twice
    EXPECT_THROW(SemTrechoEntre(kNotasC100, "FROM", "ORDER BY"), std::logic_error);
    // The failed edits above ran on this same layout, so unchanged texts here show that none of
    // them stopped halfway.
    EXPECT_STREQ(RegistroDe(l, "C100").sql, kNotasC100);
    EXPECT_STREQ(RegistroDe(l, "C170").sqlIntercalada, kItensC170DoMes);
    // The one edit that finds nothing without an error.
    EXPECT_EQ(TrocaTodasSql(kNotasC100, "N.B", "N.C"), kNotasC100);
}

TEST(Edicoes, TheTextEditsKeepAndCutWhatTheirNamesSay) {
    EXPECT_STREQ(EditaTodasSql(kItensC170, "N.", "X."),
                 "SELECT 'C170' REG FROM ITEM N WHERE X.A = 1 AND X.ID = :ID");
    // Trecho returns both markers along with the text between them.
    EXPECT_EQ(Trecho(kItensC170, "WHERE", "AND"), "WHERE N.A = 1 AND");
    // Both markers stay and what lies between goes: " N.A = 1" is dropped, leaving WHERE followed
    // directly by " AND".
    EXPECT_STREQ(SemTrechoEntre(kItensC170, "WHERE", " AND"),
                 "SELECT 'C170' REG FROM ITEM N WHERE AND N.ID = :ID");
    // Here the first marker is cut too and the second stays, so " AND N.ID = " disappears and "1"
    // meets ":ID".
    EXPECT_STREQ(SemTrecho(kItensC170, " AND", ":ID"),
                 "SELECT 'C170' REG FROM ITEM N WHERE N.A = 1:ID");
    // The line break and the space before ORDER BY go with it, leaving no trailing blank.
    EXPECT_EQ(SemOrdem("SELECT A FROM T\n ORDER BY A"), "SELECT A FROM T");
    // The branch runs from its own UNION ALL up to the next one, so the blank before that next one
    // is kept.
    EXPECT_EQ(RamoUnionAll("SELECT 1 FROM A UNION ALL SELECT 2 FROM B UNION ALL SELECT 3 FROM C",
                           "FROM B"),
              "UNION ALL SELECT 2 FROM B ");
}

TEST(Edicoes, EveryQueryOfTheLayoutIncludesOpenersAndNamedQueries) {
    Layout l = layoutComPrePasso();
    // C100 (with its pre-pass and named query), C170 and its merge walk, and 0001's opener.
    EXPECT_EQ(TrocaEmTodas(l, "1", "7"), 6);
    // The 6 counts texts, not replacements: this opener alone changes in three places, in '0001'
    // and on both sides of 1 = 1.
    EXPECT_STREQ(BlocoDe(l, "0001").abertura.sql,
                 "SELECT '0007' REG, '0' IND_MOV FROM DUAL WHERE 7 = 7");
    EXPECT_STREQ(l.consultas.at("Q_Notas"), "SELECT 'C700' REG FROM NOTA N WHERE N.A = 7");
}

TEST(Edicoes, FindingAndRemovingStepsThrowsWhenNoneIsThere) {
    Layout l = layoutComPrePasso();
    EXPECT_EQ(FilhoDe(RegistroDe(l, "C100"), "C170").sql, kItensC170);
    EXPECT_THROW(FilhoDe(RegistroDe(l, "C100"), "C190"), std::logic_error);
    EXPECT_THROW(BlocoDe(l, "D001"), std::logic_error);
    // EncontraRegistro answers an unknown code with null, where FilhoDe and BlocoDe throw.
    EXPECT_EQ(EncontraRegistro(l, "C190"), nullptr);

    RemovePassoDoBloco0(l, "participantes de C100");
    EXPECT_TRUE(BlocoDe(l, "C001").noBloco0.empty());
    EXPECT_THROW(RemovePassoDoBloco0(l, "participantes de C100"), std::logic_error);
}
