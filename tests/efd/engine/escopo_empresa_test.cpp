/*
 * Verifies that EscopoEmpresa turns the queries that read a whole CNPJ group into queries of one
 * company and leaves the rest alone. The texts of an untouched layout and a switched one are
 * flattened in the same walk order and compared index by index. A database test then runs the 1601
 * query before and after the switch on two companies that share a CNPJ.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/codes/014.h"
#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"

namespace {

// Every query text of a layout in walk order: records with their merge queries and children,
// pre-passes with theirs, the steps put into block 0, openers and closers.
void textos(const efd::Registro &r, std::vector<const char *> &out) {
    // Null texts are kept in the list, so that the same index means the same query in both
    // layouts.
    out.push_back(r.sql);
    out.push_back(r.sqlIntercalada);
    for (const efd::Registro &f : r.filhos)
        textos(f, out);
}
void textos(const efd::PrePasso &p, std::vector<const char *> &out) {
    out.push_back(p.sql);
    for (const efd::PrePasso &f : p.filhos)
        textos(f, out);
}
void textos(const efd::Passo &p, std::vector<const char *> &out) {
    // A step that is neither a record nor a pre-pass adds nothing to the list.
    if (const auto *r = std::get_if<efd::Registro>(&p))
        textos(*r, out);
    else if (const auto *pp = std::get_if<efd::PrePasso>(&p))
        textos(*pp, out);
}
std::vector<const char *> textos(const efd::Layout &l) {
    std::vector<const char *> out;
    for (const efd::Bloco &b : l.blocos) {
        for (const auto *passos : {&b.antes, &b.corpo})
            for (const efd::Passo &p : *passos)
                textos(p, out);
        for (const efd::PassoEncaixado &p : b.noBloco0)
            textos(p.passo, out);
        out.push_back(b.abertura.sql);
        out.push_back(b.fechamento.sql);
    }
    for (const auto &[nome, sql] : l.consultas)
        out.push_back(sql);
    return out;
}

// A null text contains nothing, which lets callers pass the list's entries without checking them.
bool contem(const char *sql, const char *texto) {
    return sql && std::string(sql).find(texto) != std::string::npos;
}

// The start of the subquery that selects companies by CNPJ; finding it in a text is how the tests
// recognise a query of the group.
const char *const kGrupo = "WHERE TRIM(E.CGC) = (SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X";

TEST(EscopoEmpresa, EveryQueryOfTheCnpjGroupReadsTheCompanyAndNoOtherQueryChanges) {
    const efd::Layout grupo = efd::Layout312();
    efd::Layout empresa = efd::Layout312();
    efd::EscopoEmpresa(empresa);
    const std::vector<const char *> antes = textos(grupo), depois = textos(empresa);
    // Fatal on purpose, since the loop below uses one index for both lists.
    ASSERT_EQ(antes.size(), depois.size());
    int trocadas = 0;
    for (std::size_t i = 0; i < antes.size(); ++i) {
        EXPECT_FALSE(contem(depois[i], kGrupo)) << depois[i];
        if (contem(antes[i], kGrupo)) {
            ++trocadas;
            // A switched query may bind the company as a parameter or take it from an outer row
            // under the alias A.
            EXPECT_TRUE(contem(depois[i], "CODIGO_EMPRESA = :codigo_empresa") ||
                        contem(depois[i], "CODIGO_EMPRESA = A.CODIGO_EMPRESA"))
                << depois[i];
        } else {
            // These are char pointers, so the check asks for the very same pointer and not merely
            // equal characters: an untouched query must not even be copied.
            EXPECT_EQ(antes[i], depois[i]) << (antes[i] ? antes[i] : "");
        }
    }
    // C100, block K, the inventory, block 1's exports and card payments, the report among them.
    EXPECT_GT(trocadas, 30);
    // Named one by one, so that a failure tells which record is affected and the lower bound above
    // cannot hide the loss of one of them.
    for (const char *codigo : {"C100", "K200", "K220", "1105", "1601"}) {
        SCOPED_TRACE(codigo);
        EXPECT_TRUE(contem(efd::EncontraRegistro(grupo, codigo)->sql, kGrupo));
        EXPECT_FALSE(contem(efd::EncontraRegistro(empresa, codigo)->sql, kGrupo));
    }
    EXPECT_TRUE(contem(grupo.consultas.at("Q_Inscricao"), kGrupo));
    EXPECT_FALSE(contem(empresa.consultas.at("Q_Inscricao"), kGrupo));
}

TEST(EscopoEmpresa, NoQueryOfThe2021And2020LayoutsReadsTheCnpjGroup) {
    for (const efd::Layout &l : {efd::Layout306(), efd::Layout303()})
        for (const char *sql : textos(l))
            EXPECT_FALSE(contem(sql, kGrupo)) << l.codigo << ": " << sql;
}

class EscopoEmpresaDados : public EscritorFixture {
protected:
    // Runs the layout's own 1601 text for company 1 in March 2024 and gives each row as
    // participant, blank and total, with the decimal comma of asString.
    std::vector<std::string> linhas1601(const efd::Layout &l) {
        db::Query q;
        q.setSql(efd::EncontraRegistro(l, "1601")->sql);
        q.paramByName("codigo_empresa").setAsFloat(1);
        q.paramByName("data_inicial").setAsDateTime(data(2024, 3, 1));
        q.paramByName("data_final").setAsDateTime(data(2024, 3, 31));
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next())
            out.push_back(q.fieldByName("COD_PART").asString() + " " +
                          q.fieldByName("TOT_VS").asString());
        return out;
    }
};

// Company 2 shares company 1's CNPJ: the group's query sums both coupons, the company's only
// its own.
TEST_F(EscopoEmpresaDados, TheSwitchedQueryLeavesOutTheOtherCompanyOfTheCnpj) {
    empresa();
    erpdb::CompanyData c2;
    c2.code = 2;
    c2.name = "Frigorífico Teste Ltda - Filial";
    c2.cnpj = "11222333000181";
    c2.stateReg = "28.345.678-0";
    c2.cep = "79100-000";
    builder().addCompany(c2);
    // Without a WHERE clause this switches 1601 on for both companies, so the flag cannot be what
    // leaves company 2 out.
    executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
    for (int empresa : {1, 2})
        builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", empresa},
                                             {"CODIGO_EMPRESA", empresa},
                                             {"DATA_EMISSAO", data(2024, 3, 8)},
                                             {"STATUS", "A"},
                                             {"ID_TARIFA_CARTAO", 3},
                                             {"VALOR_TOTAL", empresa == 1 ? 150.25 : 40.5},
                                             {"ID_ENTIDADE_OPERADORA", 31}});
    efd::Layout l = efd::Layout312();
    // 150.25 of company 1 plus 40.5 of company 2 makes 190,75.
    EXPECT_EQ(linhas1601(l), std::vector<std::string>{"31 190,75"});
    // The layout is edited in place, so the second call below reads the switched text from the
    // same object.
    efd::EscopoEmpresa(l);
    EXPECT_EQ(linhas1601(l), std::vector<std::string>{"31 150,25"});
}

} // namespace
