/*
 * Holds the record queries to one rule: they select by the CNPJ of the company asked for, so rows
 * of another company with that CNPJ count too. The first test looks for the group filter in the
 * query texts of the layouts 010 to 016. The second stores a coupon under each of two companies
 * and runs the card record's query of two layouts for company 1 alone. Both must return one line
 * with the same sum.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/codes/014.h"
#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

namespace {

bool contem(const char *sql, const char *texto) {
    // A null query gives false here, before std::string is built from it, which would be
    // undefined.
    return sql && std::string(sql).find(texto) != std::string::npos;
}

// The text is matched byte for byte, spacing and the aliases E and X included. It stops at the
// subquery's alias, so what follows is not checked.
const char *const kGrupo = "WHERE TRIM(E.CGC) = (SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X";

// Every layout from 2016 on files one CNPJ: its records read every company code of the group.
TEST(GrupoCnpj, TheLayoutsOf2016To2022ReadTheCnpjGroup) {
    for (const char *codigo : {"010", "011", "012", "013", "014", "015", "016"}) {
        SCOPED_TRACE(codigo);
        const efd::VersaoEfd *v = efd::EncontraVersaoEfd(codigo);
        // ASSERT ends the whole test at the first code not found, because the next line
        // dereferences v; the EXPECTs below let the remaining records be tried.
        ASSERT_TRUE(v && v->declaracao);
        const efd::Layout l = v->declaracao();
        for (const char *registro : {"C100", "D100", "K200", "1105"}) {
            const efd::Registro *r = efd::EncontraRegistro(l, registro);
            EXPECT_TRUE(r && contem(r->sql, kGrupo)) << registro;
        }
        EXPECT_TRUE(contem(l.consultas.at("Q_Inscricao"), kGrupo));
    }
}

class GrupoCnpjDados : public EscritorFixture {
protected:
    // The card lines of record `codigo`: operator and the total of column `total`.
    std::vector<std::string> linhas(const efd::Layout &l, const char *codigo, const char *total) {
        const efd::Registro *r = efd::EncontraRegistro(l, codigo);
        // A record not found gives an empty list, so the caller's comparison fails instead of a
        // null being dereferenced.
        if (!r)
            return {};
        db::Query q;
        q.setSql(r->sql);
        // Company 1 is the one code bound, so a coupon of company 2 can enter the total only
        // through the shared CNPJ.
        q.paramByName("codigo_empresa").setAsFloat(1);
        q.paramByName("data_inicial").setAsDateTime(data(2024, 3, 1));
        q.paramByName("data_final").setAsDateTime(data(2024, 3, 31));
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next())
            out.push_back(q.fieldByName("COD_PART").asString() + " " +
                          q.fieldByName(total).asString());
        return out;
    }
};

// Company 2 shares company 1's CNPJ: 2016's card record sums both coupons, as 2022's does.
TEST_F(GrupoCnpjDados, The2016CardRecordSumsTheOtherCompanyOfTheCnpj) {
    empresa();
    erpdb::CompanyData c2;
    c2.code = 2;
    c2.name = "Frigorífico Teste Ltda - Filial";
    c2.cnpj = "11222333000181";
    c2.stateReg = "28.345.678-0";
    c2.cep = "79100-000";
    builder().addCompany(c2);
    // Without a WHERE the flag is set on both companies.
    executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
    for (int empresa : {1, 2})
        builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", empresa},
                                             {"CODIGO_EMPRESA", empresa},
                                             {"DATA_EMISSAO", data(2024, 3, 8)},
                                             {"STATUS", "A"},
                                             {"ID_TARIFA_CARTAO", 3},
                                             {"VALOR_TOTAL", empresa == 1 ? 150.25 : 40.5},
                                             {"ID_ENTIDADE_OPERADORA", 31}});
    // 150.25 + 40.5 = 190.75, read back with a decimal comma; two lines for operator 31 would mean
    // the companies were not summed together.
    EXPECT_EQ(linhas(efd::Layout312(), "1601", "TOT_VS"), std::vector<std::string>{"31 190,75"});
    EXPECT_EQ(linhas(efd::EncontraVersaoEfd("010")->declaracao(), "1600", "TOT_CREDITO"),
              std::vector<std::string>{"31 190,75"});
}

} // namespace
