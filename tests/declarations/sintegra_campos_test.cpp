#include "sintegra_fixture.h"

#include "declarations/sintegra_campos.h"

#include "platform/db/error.h"

namespace {

using declaracoes::sintegra::Campo;
using declaracoes::sintegra::Forma;

struct Caso {
    const char *valor; // an SQL expression
    Campo campo;
    const char *uf, *tipo;
    const char *esperado;
};

const Caso kCasos[] = {
    {"1234567", {"V", 6, Forma::Numero6}, "MS", "J", "234567"},
    {"'1234567'", {"V", 6, Forma::Numero6}, "MS", "J", "234567"},
    {"12", {"V", 6, Forma::Numero6}, "MS", "J", "000012"},
    {"900", {"V", 10, Forma::Numero6}, "MS", "J", "0000000900"},
    {"NULL", {"V", 3, Forma::Serie3}, "MS", "J", "1  "},
    {"'U'", {"V", 3, Forma::Serie3}, "MS", "J", "1  "},
    {"'2'", {"V", 3, Forma::Serie3}, "MS", "J", "2  "},
    {"'NFE'", {"V", 2, Forma::Modelo}, "MS", "J", "55"},
    {"'nfe'", {"V", 2, Forma::Modelo}, "MS", "J", "55"},
    {"'NF'", {"V", 2, Forma::Modelo}, "MS", "J", "01"},
    {"1234.56", {"V", 13, Forma::Montante}, "MS", "J", "0000000123456"},
    {"-1234.56", {"V", 13, Forma::Montante}, "MS", "J", "000000-123456"},
    {"-1234.56", {"V", 14, Forma::Montante}, "MS", "J", "0000000-123456"},
    {"0.005", {"V", 12, Forma::Montante}, "MS", "J", "000000000001"},
    {"12", {"V", 4, Forma::Decimais, 2}, "MS", "J", "1200"},
    {"-5.5", {"V", 12, Forma::Decimais, 2}, "MS", "J", "-00000000550"},
    {"150.5", {"V", 13, Forma::Decimais, 3}, "MS", "J", "0000000150500"},
    {"'22333444000181'", {"V", 14, Forma::Cnpj}, "EX", "E", "00000000000000"},
    {"NULL", {"V", 14, Forma::Cnpj}, "MS", "F", "00000000000000"},
    {"'12345678909'", {"V", 14, Forma::Cnpj}, "MS", "F", "00012345678909"},
    {"'123456789'", {"V", 14, Forma::Inscricao}, "EX", "J", "ISENTO        "},
    {"'123456789'", {"V", 14, Forma::Inscricao}, "MS", "F", "ISENTO        "},
    {"'123.456.789 SSP/MS'", {"V", 14, Forma::Inscricao}, "MS", "J", "123456789     "},
    {"'RG 12.345-6 SSP/SP'", {"V", 14, Forma::Inscricao}, "SP", "J", " 123456       "},
    {"'I S E N T O'", {"V", 14, Forma::Inscricao}, "MS", "J", "ISENTO        "},
    {"'28.345.678-9012345'", {"V", 14, Forma::Inscricao}, "MS", "J", "28345678901234"},
    {"NULL", {"V", 4, Forma::Cfop}, "MS", "J", "0000"},
    {"5101", {"V", 4, Forma::Cfop}, "MS", "J", "5101"},
    {"'C'", {"V", 1, Forma::Situacao}, "MS", "J", "S"},
    {"'G'", {"V", 1, Forma::Situacao}, "MS", "J", "S"},
    {"'A'", {"V", 1, Forma::Situacao}, "MS", "J", "N"},
    {"NULL", {"V", 8, Forma::Data}, "MS", "J", "        "},
    {"TO_DATE('05/03/2024')", {"V", 8, Forma::Data}, "MS", "J", "20240305"},
    {"TO_DATE('05/03/2024')", {"V", 6, Forma::AnoMes}, "MS", "J", "202403"},
    {"'U-1'", {"V", 1, Forma::Serie1}, "MS", "J", "U"},
    {"'U-1'", {"V", 2, Forma::Subserie}, "MS", "J", "1 "},
    {"'-'", {"V", 2, Forma::Serie1}, "MS", "J", "  "},
    {"NULL", {"V", 2, Forma::Subserie}, "MS", "J", "  "},
    {"'Carne' || CHR(10) || '  sem osso '", {"V", 12, Forma::Descricao}, "MS", "J", "Carne sem os"},
    {"'0012345-6'", {"V", 14, Forma::InscricaoEmpresa}, "RO", "J", "00000000123456"},
    {"'28.345.678-0'", {"V", 14, Forma::InscricaoEmpresa}, "MS", "J", "283456780     "},
    {"NULL", {"V", 14, Forma::InscricaoEmpresa}, "MS", "J", "              "},
    {"'Frigorífico'", {"V", 5, Forma::Texto}, "MS", "J", "Frigo"},
    {"'79100-000'", {"V", 8, Forma::Zeros}, "MS", "J", "79100000"},
};

} // namespace

// Every field form of the records on a value read from a query, as the writer reads it.
TEST_F(SintegraFixture, EachFieldFormWritesTheLayoutsCharacters) {
    for (const Caso &c : kCasos) {
        db::Query q;
        q.setSql(std::string("SELECT ") + c.valor + " V, '" + c.uf + "' UF, '" + c.tipo +
                 "' TIPO_ENTIDADE FROM DUAL");
        q.open();
        EXPECT_EQ(declaracoes::sintegra::Formata(q, c.campo, "50"), c.esperado)
            << c.valor << " in form " << static_cast<int>(c.campo.forma);
    }
}

// A registration with letters stops the run naming the record, and an amount too wide its field.
TEST_F(SintegraFixture, AValueThatIsNoFormOfItsFieldStopsTheRun) {
    db::Query q;
    q.setSql("SELECT '28A345' IE, 'MS' UF, 12345678901234.5 VALOR FROM DUAL");
    q.open();
    try {
        declaracoes::sintegra::Formata(q, {"IE", 14, Forma::InscricaoEmpresa}, "10");
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find("Registro 10"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("28A345"), std::string::npos) << e.what();
    }
    EXPECT_THROW(declaracoes::sintegra::Formata(q, {"VALOR", 13, Forma::Montante}, "50"),
                 std::exception);
}
