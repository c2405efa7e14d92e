/*
 * Runs the SQL texts of records 0210 and 1600 directly on rows inserted by the test and compares
 * what they return with literal record lines. The helpers fill the material, product and sheet
 * tables; `linhas` then binds the parameters, opens the query and joins the columns with bars. No
 * file is generated, so amounts appear as the query hands them over, such as 0 and 7 in 1600. The
 * order of the rows is part of each comparison.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/codes/015.h"

namespace {

class Registros306 : public EscritorFixture {
protected:
    // Reads the first `campos` columns by position, so a column beyond them would go unnoticed and
    // the query's column order must match the record's.
    std::vector<std::string> linhas(const char *sql,
                                    const std::vector<std::pair<std::string, db::Value>> &binds,
                                    int campos) {
        db::Query q;
        q.setSql(sql);
        for (const auto &[nome, valor] : binds)
            q.paramByName(nome).setValue(valor);
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next()) {
            std::string l;
            for (int i = 0; i < campos; ++i)
                l += "|" + q.field(i).asString();
            out.push_back(l + "|");
        }
        return out;
    }
    // A product gets the material's code plus 1000, so material 2 is also product 1002. That
    // decides the code 0210 shows: 1002 for the beef, M3 for the salt, which has no product.
    void material(int codigo, const char *unidade, const char *tipo, bool produto = false,
                  double pesoLiquido = 0) {
        builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                                {"NOME", "Material " + std::to_string(codigo)},
                                                {"UNIDADE_MEDIDA", unidade},
                                                {"TIPO_MATERIAL", tipo}});
        if (produto)
            builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", codigo + 1000},
                                                   {"CODIGO_MATERIAL", codigo},
                                                   {"PRINCIPAL", 1},
                                                   {"PESO_LIQUIDO", pesoLiquido}});
    }
    void linhaFicha(int id, int ficha, int material, double quantidade, const char *unidade,
                    const char *tipo = "C", std::optional<int> componente = std::nullopt) {
        erpdb::Columns c{{"ID_FICHA_TECNICA_ITEM", id},      {"ID_FICHA_TECNICA", ficha},
                         {"CODIGO_MATERIAL", material},      {"QUANTIDADE", quantidade},
                         {"CODIGO_UNIDADE_MEDIDA", unidade}, {"TIPO", tipo}};
        // Left out of the insert when absent, so the column stays unset rather than naming a sheet
        // 0.
        if (componente)
            c["ID_FICHA_TECNICA_COMPONENTE"] = *componente;
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", c);
    }
};

// Hamburger (product 1001, sold by the box of 2,5 kg) from beef and a seasoning sheet; a
// grouping row names no component.
TEST_F(Registros306, TheStructureSumsEachComponentAndTakesAComponentSheetsRowsInsteadOfItsOwn) {
    material(1, "CX", "P", true, 2.5); // the product
    material(2, "KG", "P", true);      // beef, by its principal product 1002
    material(3, "KG", "M");            // salt
    material(4, "KG", "M");            // pepper
    material(5, "KG", "M");            // the seasoning mix, named by the sheet row only
    builder().insert("KORVA_PCP.FICHA_TECNICA",
                     {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 1001}});
    // Belongs to another product, so its rows can reach the result only through the component row
    // of sheet 1.
    builder().insert("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 2}, {"CODIGO_PRODUTO", 9}});
    linhaFicha(1, 1, 2, 2.0, "KG");  // 2 kg of beef for a box: 0,8 a kilogram of product
    linhaFicha(2, 1, 2, 0.25, "CX"); // and a quarter box more, in the product's own unit
    // Material 5 itself must not appear. The rows of sheet 2 take its place with their own
    // quantities, 0,050000 and 0,012500, unchanged by the 1.0 KG here.
    linhaFicha(3, 1, 5, 1.0, "KG", "C", 2);
    // Pepper is also in sheet 2; if this row counted, M4 would show more than 0,012500.
    linhaFicha(4, 1, 4, 9.0, "KG", "G"); // a grouping row
    linhaFicha(5, 2, 3, 0.05, "CX");
    linhaFicha(6, 2, 4, 0.0125, "CX");
    EXPECT_EQ(linhas(efd::kSqlRegistro0210, {{"codigo_produto", db::Value("1001")}}, 7),
              (std::vector<std::string>{"|0210|1002|1,050000|0,0000|2|KG|P|",
                                        "|0210|M3|0,050000|0,0000|3|KG|M|",
                                        "|0210|M4|0,012500|0,0000|4|KG|M|"}));
    // Material 1 has a product, so its structure is found under 1001 and not under the material's
    // code.
    EXPECT_TRUE(linhas(efd::kSqlRegistro0210, {{"codigo_produto", db::Value("M1")}}, 4).empty());
}

// Per operator, the credit and the debit receipts of the company's coupons of the period; a
// cancelled contingency NFC-e, another month and the other company of the CNPJ count nowhere.
TEST_F(Registros306, CardReceiptsAreSummedPerOperatorAsCreditAndDebit) {
    empresa();
    // Shared by the calls of `cupom`, which keeps receipt ids unique across coupons.
    int recibo = 0;
    auto cupom = [&](int id, int empresa, db::DateTime dia, const char *status, int tipoNfce,
                     std::vector<std::tuple<int, const char *, double>> recebimentos) {
        builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", id},
                                             {"CODIGO_EMPRESA", empresa},
                                             {"DATA_EMISSAO", dia},
                                             {"STATUS", status},
                                             {"TIPO_NFCE", tipoNfce}});
        for (const auto &[operadora, tipo, valor] : recebimentos)
            builder().insert("KORVA_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", ++recibo},
                                                             {"ID_CUPOM", id},
                                                             {"ID_ENTIDADE_OPERADORA", operadora},
                                                             {"TIPO_CARTAO", tipo},
                                                             {"VALOR", valor}});
    };
    // Operator 31 reaches 100.5 + 1.25 = 101.75 in credit with the next coupon, and 20.25 in
    // debit. Operator 32 has debit alone and still gets a line, with 0 as credit.
    cupom(1, 1, db::dates::encode(2021, 3, 1, 9, 30, 0), "A", 0,
          {{31, "C", 100.5}, {31, "D", 20.25}, {32, "D", 7.0}});
    // Falls late on the last day, though the period's end is bound without a time. Status D does
    // not exclude it, as its type is 0; coupon 3 has the same status with type 1 and is left out.
    cupom(2, 1, db::dates::encode(2021, 3, 31, 23, 59, 0), "D", 0, {{31, "C", 1.25}});
    // The three coupons that must not count have amounts of 1000, 2000 and 3000, so a wrong total
    // shows which one slipped in.
    cupom(3, 1, data(2021, 3, 15), "D", 1, {{31, "C", 1000.0}});
    cupom(4, 1, data(2021, 4, 1), "A", 0, {{31, "C", 2000.0}});
    cupom(5, 2, data(2021, 3, 15), "A", 0, {{31, "D", 3000.0}});
    EXPECT_EQ(linhas(efd::kSqlRegistro1600,
                     {{"codigo_empresa", db::Value(1.0)},
                      {"data_inicial", db::Value(data(2021, 3, 1))},
                      {"data_final", db::Value(data(2021, 3, 31))}},
                     4),
              (std::vector<std::string>{"|1600|31|101,75|20,25|", "|1600|32|0|7|"}));
}

} // namespace
