#include "fixture.h"

#include "db/numtext.h"

namespace {

class TributosNotaTest : public ErpdbFixture {
protected:
    // A tax row of an outgoing (`saida`) or incoming note.
    struct Linha {
        bool saida;
        long nota;
        int imposto, tributacao;
        double cfop, base, valor, aliquota;
        db::Value correspondente;
    };

    void SetUp() override {
        ErpdbFixture::SetUp();
        erpdb::Builder b(conn());
        b.addCompany({});
        erpdb::CompanyData outra;
        outra.code = 2;
        b.addCompany(outra);
        const db::DateTime dia = date(2011, 3, 14);
        saida = b.addOutgoing({.company = 1, .number = 10, .issued = dia}, {});
        outraSaida = b.addOutgoing({.company = 1, .number = 11, .issued = dia}, {});
        semLinhas = b.addOutgoing({.company = 1, .number = 12, .issued = dia}, {});
        isenta = b.addOutgoing({.company = 1, .number = 13, .issued = dia}, {});
        isentaEntrada = b.addIncoming({.company = 1, .number = 22, .issued = dia}, {});
        semLinhasEntrada = b.addIncoming({.company = 1, .number = 23, .issued = dia}, {});
        entrada = b.addIncoming({.company = 1, .number = 20, .issued = dia}, {});
        outraEntrada = b.addIncoming({.company = 1, .number = 21, .issued = dia}, {});
        const Linha linhas[] = {
            // The note: two taxed rows of two operations, an exempt and a substitution row
            // of the first operation, an IPI row.
            {true, saida, 1, 1, 5102, 100.00, 12.00, 12, {}},
            {true, saida, 1, 1, 5405.0, 30.00, 5.10, 17, {}},
            {true, saida, 1, 2, 5102, 40.00, 0, 0, 12.0},
            {true, saida, 1, 4, 5102, 70.00, 9.00, 12, 12.0},
            {true, saida, 2, 1, 5102, 55.00, 6.00, 10, {}},
            {true, outraSaida, 1, 1, 5102, 900.00, 108.00, 12, {}},
            // Notes of exempt ICMS alone.
            {true, isenta, 1, 2, 5102, 45.00, 0, 0, 12.0},
            {false, isentaEntrada, 1, 2, 1253, 65.00, 0, 0, {}},
            {false, entrada, 1, 1, 1253, 200.00, 34.00, 17, {}},
            {false, entrada, 1, 1, 1253, 25.00, 1.75, 7, {}},
            {false, entrada, 1, 3, 1253, 8.00, 0, 0, {}},
            {false, entrada, 2, 1, 1253, 60.00, 3.00, 5, {}},
            {false, outraEntrada, 1, 1, 1253, 800.00, 96.00, 12, {}},
        };
        long id = 0;
        for (const Linha &l : linhas) {
            erpdb::Columns c{{"CODIGO_TIPO_IMPOSTO", l.imposto},
                             {"CODIGO_TIPO_TRIBUTACAO", l.tributacao},
                             {"CODIGO_NATUREZA_OPERACAO", l.cfop},
                             {"BASE_CALCULO", l.base},
                             {"ALIQUOTA", l.aliquota}};
            if (l.saida) {
                c["ID_TRIBUTACAO_SAIDA"] = ++id;
                c["SEQUENCIAL_NOTA_SAIDA"] = l.nota;
                c["IMPOSTO_DEBITADO"] = l.valor;
                c["ALIQUOTA_ICMS_CORRESP"] = l.correspondente;
                b.insert("KORVA_FIS.TRIBUTACAO_SAIDA", c);
            } else {
                c["ID_TRIBUTACAO_ENTRADA"] = ++id;
                c["SEQUENCIAL_NOTA_ENTRADA"] = l.nota;
                c["IMPOSTO_CREDITADO"] = l.valor;
                b.insert("KORVA_MAT.TRIBUTACAO_ENTRADA", c);
            }
        }
    }

    // The value as digits with a comma, "null" for Null.
    static std::string texto(const db::Value &v) {
        if (v.isNull())
            return "null";
        std::string t = db::numbers::pointFixed(v.toFloat(), 2);
        t.replace(t.find('.'), 1, ",");
        return t;
    }
    std::string texto(const std::string &funcao, const db::Value &nota) {
        return texto(
            scalar("SELECT " + funcao + "(:n) FROM DUAL", {{"n", nota, db::DataType::Float}}));
    }

    long saida = 0, outraSaida = 0, semLinhas = 0, isenta = 0, entrada = 0, outraEntrada = 0,
         isentaEntrada = 0, semLinhasEntrada = 0;
};

// Taxed ICMS rows alone count; a note of exempt rows has 0, one without ICMS rows Null.
TEST_F(TributosNotaTest, NoteFunctionsSumTheNotesTaxedIcmsRowsAlone) {
    const struct {
        const char *funcao;
        bool saida;
        const char *valor, *outra;
    } casos[] = {
        {"KORVA_FIS.BASE_ICMS", true, "130,00", "900,00"},
        {"KORVA_FIS.VALOR_ICMS", true, "17,10", "108,00"},
        {"KORVA_FIS.ALIQUOTA_ICMS", true, "17,00", "12,00"},
        {"KORVA_MAT.F_BASE_ICMS", false, "225,00", "800,00"},
        {"KORVA_MAT.F_VALOR_ICMS", false, "35,75", "96,00"},
        {"KORVA_MAT.F_ALIQUOTA_ICMS", false, "17,00", "12,00"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(texto(c.funcao, c.saida ? saida : entrada), c.valor) << c.funcao;
        EXPECT_EQ(texto(c.funcao, c.saida ? outraSaida : outraEntrada), c.outra) << c.funcao;
        EXPECT_EQ(texto(c.funcao, c.saida ? isenta : isentaEntrada), "0,00") << c.funcao;
        EXPECT_EQ(texto(c.funcao, c.saida ? semLinhas : semLinhasEntrada), "null") << c.funcao;
        EXPECT_EQ(texto(c.funcao, db::Value()), "null") << c.funcao;
    }
}

TEST_F(TributosNotaTest, AccountingValueTakesOneOperationAndRateOfTheCompanysNoteInThePeriod) {
    const struct {
        int empresa;
        db::DateTime inicio, fim;
        double cfop, aliquota;
        const char *valor;
    } casos[] = {
        // Taxed 100 and exempt 40 at the corresponding 12 %; not the substitution row.
        {1, date(2011, 3, 1), date(2011, 3, 31), 5102, 12, "140,00"},
        {1, date(2011, 3, 1), date(2011, 3, 31), 5405, 17, "30,00"},
        {1, date(2011, 3, 14), date(2011, 3, 14), 5102, 12, "140,00"},
        {1, date(2011, 3, 1), date(2011, 3, 31), 5102, 17, "null"},
        {1, date(2011, 3, 15), date(2011, 4, 14), 5102, 12, "null"},
        {1, date(2011, 2, 1), date(2011, 3, 13), 5102, 12, "null"},
        {2, date(2011, 3, 1), date(2011, 3, 31), 5102, 12, "null"},
    };
    for (const auto &c : casos) {
        const db::Value v = scalar(
            "SELECT KORVA_MAT.PKG_NOTA_SAIDA.VALOR_CONTABIL_CFOP_ALIQUOTA(:i, :f, :e, :c, :n, :a) "
            "FROM DUAL",
            {{"i", c.inicio, db::DataType::Date},
             {"f", c.fim, db::DataType::Date},
             {"e", c.empresa, db::DataType::Float},
             {"c", c.cfop, db::DataType::Float},
             {"n", saida, db::DataType::Float},
             {"a", c.aliquota, db::DataType::Float}});
        EXPECT_EQ(texto(v), c.valor) << c.cfop << " " << c.aliquota;
    }
}

} // namespace
