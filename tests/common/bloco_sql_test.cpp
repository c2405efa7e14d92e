#include "common/rotinas_banco.h"

#include "platform/db/error.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <string>

using namespace common;

namespace {

const std::string kLigado = "SELECT X.ID\n"
                            "/*CRITERIO-A(I)*/,TO_CHAR(MIN(X.DT_INI_OP), 'ddmmyyyy') DT_INI_OP"
                            "/*CRITERIO-A(F)*/\n"
                            "FROM T X WHERE X.EMPRESA = :EMPRESA\n"
                            "/*CRITERIO-A(I)*/AND X.DATA >= :DATA_INI/*CRITERIO-A(F)*/\n"
                            "/*CRITERIO-B(I)*/AND X.TIPO = :TIPO/*CRITERIO-B(F)*/";

const std::string kADesligado = "SELECT X.ID\n"
                                "/*CRITERIO-A(R),TO_CHAR(MIN(X.DT_INI_OP), 'ddmmyyyy') DT_INI_OP"
                                "CRITERIO-A(R)*/\n"
                                "FROM T X WHERE X.EMPRESA = :EMPRESA\n"
                                "/*CRITERIO-A(R)AND X.DATA >= ::DATA_INICRITERIO-A(R)*/\n"
                                "/*CRITERIO-B(I)*/AND X.TIPO = :TIPO/*CRITERIO-B(F)*/";

std::string sqlDepois(const std::string &sql, const std::vector<std::string> &blocos, bool ativa) {
    db::Query q;
    q.setSql(sql);
    AtivaBlocoSQL(q, blocos, ativa);
    return q.sql().text();
}

std::vector<std::string> parametros(const std::string &sql) {
    db::Query q;
    q.setSql(sql);
    std::vector<std::string> nomes;
    for (const db::Param &p : q.params())
        nomes.push_back(p.name());
    return nomes;
}

TEST(AtivaBlocoSQL, desligarEsconde_eDobraOsDoisPontosSoNoBloco) {
    EXPECT_EQ(sqlDepois(kLigado, {"CRITERIO-A"}, false), kADesligado);
    EXPECT_EQ(parametros(kADesligado), (std::vector<std::string>{"EMPRESA", "TIPO"}));
}

TEST(AtivaBlocoSQL, idaEVoltaRestauraOTexto) {
    EXPECT_EQ(sqlDepois(kADesligado, {"CRITERIO-A"}, true), kLigado);
    EXPECT_EQ(parametros(kLigado), (std::vector<std::string>{"EMPRESA", "DATA_INI", "TIPO"}));
}

TEST(AtivaBlocoSQL, duasVezesNoMesmoSentidoNaoMuda) {
    EXPECT_EQ(sqlDepois(kLigado, {"CRITERIO-A"}, true), kLigado);
    EXPECT_EQ(sqlDepois(kADesligado, {"CRITERIO-A"}, false), kADesligado);
    EXPECT_EQ(sqlDepois(sqlDepois(kLigado, {"CRITERIO-A"}, false), {"CRITERIO-A"}, false),
              kADesligado);
}

TEST(AtivaBlocoSQL, variosBlocosEmOrdem) {
    const std::string tudo = sqlDepois(kLigado, {"CRITERIO-A", "CRITERIO-B", "CRITERIO-C"}, false);
    EXPECT_EQ(parametros(tudo), (std::vector<std::string>{"EMPRESA"}));
    EXPECT_EQ(sqlDepois(tudo, {"CRITERIO-B", "CRITERIO-A"}, true), kLigado);
}

TEST(AtivaBlocoSQL, recusaDesligarBlocoComFimDeComentario) {
    db::Query q;
    q.setSql("SELECT 1 /*K(I)*/, 2 /*PRG# 1*/ X/*K(F)*/ FROM DUAL");
    EXPECT_THROW(AtivaBlocoSQL(q, {"K"}, false), db::Error);
    EXPECT_EQ(q.sql().text(), "SELECT 1 /*K(I)*/, 2 /*PRG# 1*/ X/*K(F)*/ FROM DUAL");
}

TEST(SubstituiTexto, naoProcuraDeNovoNoQueSubstituiu) {
    struct {
        const char *texto, *antigo, *novo, *esperado;
    } casos[] = {
        {"aaa", "aa", "a", "aa"}, {"abab", "ab", "abab", "abababab"}, {"xyz", "", "q", "xyz"},
        {"Aa", "a", "b", "Ab"},   {"1.234.5", ".", "", "12345"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto;
}

TEST(JuntaLinhas, umaLinhaVaziaDeixaDoisBrancos) {
    EXPECT_EQ(JuntaLinhas("a\r\n\r\nb"), "a  b");
    EXPECT_EQ(JuntaLinhas("  a \t\n b\r\n"), "a b");
    EXPECT_EQ(JuntaLinhas("a\rb\nc"), "a b c");
    EXPECT_EQ(JuntaLinhas(""), "");
}

TEST(EscolheValor, converteACondicaoComoVariant) {
    const db::Value s("S"), n("N");
    EXPECT_EQ(EscolheValor(1, s, n), s);
    EXPECT_EQ(EscolheValor(0, s, n), n);
    EXPECT_EQ(EscolheValor(true, s, n), s);
    EXPECT_EQ(EscolheValor("True", s, n), s);
    EXPECT_EQ(EscolheValor("false", s, n), n);
    EXPECT_EQ(EscolheValor("False", s, n), n);
    EXPECT_EQ(EscolheValor("0", s, n), n);
    EXPECT_THROW(EscolheValor(db::Value(), s, n), db::Error);
    EXPECT_THROW(EscolheValor("talvez", s, n), db::Error);
}

} // namespace
