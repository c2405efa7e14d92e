// The stand-in tables and view columns the state declarations read.
#include "fixture.h"

#include "erpdb/builders_declaracoes.h"

namespace {

class Declaracoes : public ErpdbFixture {};

// The 28 rows are the 26 states, the Federal District and EX, which stands for abroad.
TEST_F(Declaracoes, everyStateHasItsGiaCodeAndAbroadHasNone) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_MAT.ESTADO").toInteger(), 28);
    EXPECT_EQ(scalar("SELECT CODIGO_UF_GIA FROM KORVA_MAT.ESTADO WHERE UF = 'SP'").toInteger(), 26);
    EXPECT_EQ(scalar("SELECT CODIGO_UF_GIA FROM KORVA_MAT.ESTADO WHERE UF = 'AM'").toInteger(), 4);
    EXPECT_TRUE(scalar("SELECT CODIGO_UF_GIA FROM KORVA_MAT.ESTADO WHERE UF = 'EX'").isNull());
    // MAX skips nulls, so a null result means that no row of the table has a region code.
    EXPECT_TRUE(scalar("SELECT MAX(CODIGO_REGIAO_UF) FROM KORVA_MAT.ESTADO").isNull());
}

// The view answers for the user the connection was opened as, so each pass closes the handle and
// opens another. The text compared is lowest code, highest code and count: KORVA sees 1, 2 and 3
// ("1-3-3"), while VENDAS sees just the 2 and 3 it is granted below ("2-3-2").
TEST_F(Declaracoes, permittedCompaniesAreThoseOfTheConnectedUser) {
    for (const char *user : {"KORVA", "VENDAS"}) {
        db::Session::defaultSession().closeHandle(handle);
        open(user);
        erpdb::Builder b(conn());
        for (int code : {1, 2, 3}) {
            erpdb::CompanyData c;
            c.code = code;
            // Thirteen fixed digits and the code make the fourteen of a CNPJ, a different one for
            // each company.
            c.cnpj = "1111111100019" + std::to_string(code);
            b.addCompany(c);
        }
        b.addUser("VENDAS", false, false, false, {2, 3});
        EXPECT_EQ(scalar("SELECT MIN(CODIGO_EMPRESA) || '-' || MAX(CODIGO_EMPRESA) || '-' || "
                         "COUNT(*) FROM KORVA.EMPRESAS_PERMITIDAS")
                      .toString(),
                  std::string(user) == "KORVA" ? "1-3-3" : "2-3-2")
            << user;
    }
}

TEST_F(Declaracoes, documentViewsCarryCompanyCityAndCategoryColumns) {
    erpdb::Builder b(conn());
    erpdb::CompanyData c;
    c.code = 4;
    // Written with punctuation and expected back as bare digits; the state registration below
    // keeps its dots.
    c.cnpj = "22.222.222/0001-22";
    c.stateReg = "111.222.333.444";
    c.uf = "SP";
    b.addCompany(c);
    // The 100 is this city's CODIGO_GIA and the 255 of Manaus its CODIGO_DOMICILIO_TRIBUTARIO;
    // each city lacks the other's code.
    erpdb::addCity(b, {3550308, "São Paulo", "SP", 100, std::nullopt, "01001-000"});
    erpdb::addCity(b, {1302603, "Manaus", "AM", std::nullopt, 255, ""});
    erpdb::EntityData e;
    e.name = "Cliente Manaus";
    e.cpfCnpj = "33333333000133";
    e.uf = "AM";
    e.municipality = 1302603;
    const long cliente = b.addEntity(e);
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 7}, {"ISENTA_VALOR_CONTABIL", 1}});
    erpdb::NoteData n;
    n.company = 4;
    n.entity = cliente;
    n.issued = date(2024, 3, 5);
    n.category = 7;
    n.extra = {{"ORIGEM", "FE"}};
    erpdb::ItemData i;
    i.cfop = 6109;
    i.unitPrice = 250;
    i.extra = {{"VALOR_ICMS_OUTRAS_GIA", 3.5}};
    b.addOutgoing(n, {i});
    n.number = 2;
    n.situation = "C";
    b.addOutgoing(n, {i});
    // The city comes from the customer, the UF and CNPJ from the company. Numbers joined into text
    // take a decimal comma, so 3.5 reads "3,5".
    EXPECT_EQ(scalar("SELECT UF_EMPRESA || '|' || CNPJ_EMPRESA || '|' || INSCRICAO_EMPRESA || '|' "
                     "|| NOME_MUNICIPIO || '|' || CODIGO_DOMICILIO_TRIBUTARIO || '|' || "
                     "ISENTA_VALOR_CONTABIL || '|' || ORIGEM || '|' || VALOR_TOTAL || '|' || "
                     "VALOR_ICMS_OUTRAS_GIA FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE DOCUMENTO = 1")
                  .toString(),
              "SP|22222222000122|111.222.333.444|Manaus|255|1|FE|250|3,5");
    // The second note has the same item as the first but is cancelled: its amounts count as zero,
    // the one given through the extra columns included.
    EXPECT_EQ(scalar("SELECT VALOR_TOTAL + VALOR_ICMS_OUTRAS_GIA FROM KORVA_FIS.V_NOTA_SAIDA_ICMS "
                     "WHERE DOCUMENTO = 2")
                  .toFloat(),
              0);
    // The city is found by its postal code, so this also checks that addCity linked the two
    // tables.
    EXPECT_EQ(scalar("SELECT CODIGO_GIA FROM KORVA_FIN.CIDADE C JOIN KORVA_FIN.CEP P ON "
                     "P.ID_CIDADE = C.ID_CIDADE WHERE P.CEP = '01001-000'")
                  .toInteger(),
              100);
}

} // namespace
