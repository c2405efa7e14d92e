#include "erpdb/functions.h"

#include "fixture.h"

namespace {

class FunctionsTest : public ErpdbFixture {};

struct LayoutCase {
    int y, m, d;
    const char *code; // nullptr: no layout
};

// Every boundary of the public layout table: the last day of one code and the first of the next.
const LayoutCase kLayouts[] = {
    {2008, 12, 31, nullptr}, {2009, 1, 1, "002"}, {2009, 12, 31, "002"}, {2010, 1, 1, "003"},
    {2010, 12, 31, "003"},   {2011, 1, 1, "004"}, {2011, 12, 31, "004"}, {2012, 1, 1, "005"},
    {2012, 6, 30, "005"},    {2012, 7, 1, "006"}, {2012, 12, 31, "006"}, {2013, 1, 1, "007"},
    {2013, 12, 31, "007"},   {2014, 1, 1, "008"}, {2014, 12, 31, "008"}, {2015, 1, 1, "009"},
    {2015, 12, 31, "009"},   {2016, 1, 1, "010"}, {2016, 12, 31, "010"}, {2017, 1, 1, "011"},
    {2017, 12, 31, "011"},   {2018, 1, 1, "012"}, {2018, 12, 31, "012"}, {2019, 1, 1, "013"},
    {2019, 12, 31, "013"},   {2020, 1, 1, "014"}, {2020, 12, 31, "014"}, {2021, 1, 1, "015"},
    {2021, 12, 31, "015"},   {2022, 1, 1, "016"}, {2022, 12, 31, "016"}, {2023, 1, 1, "017"},
    {2023, 12, 31, "017"},   {2024, 1, 1, "018"}, {2024, 12, 31, "018"}, {2025, 1, 1, "019"},
    {2025, 12, 31, "019"},   {2026, 1, 1, "020"},
};

TEST_F(FunctionsTest, EfdLayoutCodeFollowsThePublicTableAtEveryBoundary) {
    for (const auto &c : kLayouts) {
        const db::Value v = scalar("SELECT SUBSTR(korva_fis.pkg_apuracao_icms.BuscaVersaoEFDFiscal("
                                   ":d), 1, 3) V FROM DUAL",
                                   {{"d", date(c.y, c.m, c.d), db::DataType::Date}});
        if (c.code)
            EXPECT_EQ(v.toString(), c.code) << c.d << "/" << c.m << "/" << c.y;
        else
            EXPECT_TRUE(v.isNull()) << c.y;
    }
}

TEST_F(FunctionsTest, PgvatIsExactlyZeroOneAndDiefFitsEightCharacters) {
    const db::Binds d{{"d", date(2024, 3, 1), db::DataType::Date}};
    EXPECT_EQ(
        scalar("SELECT korva_fis.pkg_apuracao_icms.BuscaVersaoPGVAT(:d) FROM DUAL", d).toString(),
        "01");
    EXPECT_EQ(scalar("SELECT korva_fis.pkg_apuracao_icms.BuscaVersaoDIEF(:d) FROM DUAL", d)
                  .toString()
                  .size(),
              8u);
}

TEST_F(FunctionsTest, FundeinfraFallsDueInTheFollowingMonth) {
    erpdb::Builder(conn()).insert("KORVA_FIS.PARAMETRO_LIVROS",
                                  {{"CODIGO_EMPRESA", 3}, {"DIA_VENCIMENTO_FUNDEINFRA", 31}});
    const char *sql =
        "SELECT korva_fis.pkg_apuracao_icms.calcula_vencimento_fundeinfra(:e, :d) FROM DUAL";
    // Company 3 pays on the 31st, cut to the month's last day; company 9, without
    // parameters, on the 10th. December falls due in January of the next year.
    const struct {
        int empresa;
        db::DateTime fim, vencimento;
    } casos[] = {
        {3, date(2024, 1, 31), date(2024, 2, 29)},   {3, date(2023, 1, 31), date(2023, 2, 28)},
        {3, date(2024, 3, 31), date(2024, 4, 30)},   {3, date(2024, 11, 30), date(2024, 12, 31)},
        {3, date(2024, 12, 31), date(2025, 1, 31)},  {9, date(2024, 12, 31), date(2025, 1, 10)},
        {9, date(2024, 11, 15), date(2024, 12, 10)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            scalar(sql, {{"e", c.empresa, db::DataType::Float}, {"d", c.fim, db::DataType::Date}})
                .toDateTime(),
            c.vencimento)
            << c.empresa << " " << db::dates::formatDate(c.fim);
}

TEST_F(FunctionsTest, TextFunctions) {
    struct Case {
        const char *sql, *expected;
    } cases[] = {
        {"SELECT korva.formata_cnpj('11222333000181') FROM DUAL", "11.222.333/0001-81"},
        {"SELECT korva.formata_cnpj('12345678909') FROM DUAL", "123.456.789-09"},
        {"SELECT korva.formata_cnpj('ISENTO') FROM DUAL", "ISENTO"},
        {"SELECT KORVA.SO_NUMERO('28.123.456-7 x') FROM DUAL", "281234567"},
        {"SELECT KORVA.TIRA_ACENTO('Ação São João ÇÉ') FROM DUAL", "Acao Sao Joao CE"},
        {"SELECT KORVA.SEM_ACENTO('pêssego') FROM DUAL", "pessego"},
        {"SELECT KORVA.RETIRA_ESPACOS('  Rua   das  Flores ') FROM DUAL", "Rua das Flores"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar(c.sql).toString(), c.expected) << c.sql;
    EXPECT_TRUE(scalar("SELECT KORVA.SO_NUMERO(NULL) FROM DUAL").isNull());
}

TEST(TaxpayerNumbers, CheckDigitsAgreeWithKnownNumbers) {
    EXPECT_EQ(erpdb::cnpjWithCheckDigits("112223330001"), "11222333000181");
    EXPECT_EQ(erpdb::cpfWithCheckDigits("123456789"), "12345678909");
    EXPECT_TRUE(erpdb::isValidCnpj("11.222.333/0001-81"));
    EXPECT_FALSE(erpdb::isValidCnpj("11.222.333/0001-82"));
    EXPECT_FALSE(erpdb::isValidCpf("11111111111"));
    // Published examples of each state's rule.
    EXPECT_TRUE(erpdb::isValidStateRegistration("SP", "110042490114"));
    EXPECT_EQ(erpdb::stateRegistrationWithCheckDigits("SP", "1100424911"), "110042490114");
    EXPECT_TRUE(erpdb::isValidStateRegistration("PR", "1234567850"));
    EXPECT_TRUE(erpdb::isValidStateRegistration("GO", "109876547"));
    EXPECT_TRUE(erpdb::isValidStateRegistration("MT", "00130000019"));
    EXPECT_TRUE(erpdb::isValidStateRegistration("MS", "283456787"));
    EXPECT_FALSE(erpdb::isValidStateRegistration("MS", "283456780"));
}

TEST_F(FunctionsTest, ErrorMessagesExplainKnownViolations) {
    erpdb::Builder b(conn());
    erpdb::CompanyData company;
    company.cnpj = "11222333000181";
    b.addCompany(company);
    std::string raw;
    try {
        b.addCompany(company);
    } catch (const std::exception &e) {
        raw = e.what();
    }
    ASSERT_FALSE(raw.empty());
    // The engine's own texts for a store the columns refuse.
    auto failure = [&](const char *sql) {
        try {
            conn().execute(sql, {});
        } catch (const std::exception &e) {
            return std::string(e.what());
        }
        return std::string("stored");
    };
    struct Case {
        std::string raw, expected;
    } cases[] = {
        {raw, "Registro já cadastrado: já existe um registro com esta chave. Verifique!"},
        {failure("UPDATE korva_fis.empresa SET uf = 'MSX'"),
         "O valor informado para o campo UF tem 3 caracteres; o máximo permitido é 2. Verifique!"},
        {failure("UPDATE korva_fis.empresa SET codigo_municipio = 12345678"),
         "O valor informado para o campo CODIGO_MUNICIPIO tem mais dígitos do que o permitido. "
         "Verifique!"},
        {"NOT NULL constraint failed: KORVA_FIS.EMPRESA.CODIGO_EMPRESA",
         "O campo CODIGO_EMPRESA é de preenchimento obrigatório. Verifique!"},
        {"ORA-00001: unique constraint (KORVA_FIS.PK_EMPRESA) violated",
         "Registro já cadastrado: já existe um registro com esta chave. Verifique!"},
        {"ORA-01400: cannot insert NULL into (\"KORVA_FIS\".\"EMPRESA\".\"CGC\")",
         "O campo CGC é de preenchimento obrigatório. Verifique!"},
        {"ORA-12899: value too large for column \"KORVA_FIS\".\"EMPRESA\".\"UF\" (actual: 3, "
         "maximum: 2)",
         "O valor informado para o campo UF tem 3 caracteres; o máximo permitido é 2. Verifique!"},
        {"ORA-01438: value larger than specified precision allowed for this column "
         "(\"KORVA_FIS\".\"APURACAO_ICMS\".\"VALOR_DEBITO\")",
         "O valor informado para o campo VALOR_DEBITO tem mais dígitos do que o permitido. "
         "Verifique!"},
        {"database is locked", "O banco de dados está em uso por outro usuário. Tente novamente."},
        {"database is locked (the transaction was rolled back)",
         "O banco de dados está em uso por outro usuário. Tente novamente."},
        {"attempt to write a readonly database",
         "O banco de dados foi aberto somente para leitura: não é possível gravar."},
        {"Record changed by another user",
         "O registro foi alterado por outro usuário. Reabra o registro e tente novamente."},
        {"database or disk is full (the transaction was rolled back)",
         "Não há espaço livre no disco do banco de dados: nada da operação foi gravado. Libere "
         "espaço e tente novamente."},
        {"disk I/O error (the transaction was rolled back)",
         "Erro de leitura ou gravação no disco do banco de dados: nada da operação foi gravado."},
        {"Cannot open database '/mnt/erp.db': unable to open database file",
         "Não foi possível abrir o banco de dados /mnt/erp.db. O arquivo não foi alterado."},
        {"Cannot open database '/mnt/erp.db': attempt to write a readonly database",
         "O banco de dados /mnt/erp.db é somente para leitura e não pôde ser aberto. O arquivo "
         "não foi alterado."},
        {"database disk image is malformed",
         "O banco de dados está danificado: nada da operação foi gravado. Restaure a cópia de "
         "segurança mais recente."},
        {"The database ended the transaction by itself (disk I/O error): nothing of it was "
         "saved; roll it back",
         "O banco de dados desfez a transação: nada dela foi gravado. Feche a tela e tente "
         "novamente."},
        {failure("INSERT INTO korva_fis.apuracao_icms (id_apuracao_icms, data_inicial) VALUES "
                 "(900, '31/04/2024')"),
         "A data informada não existe no mês indicado. Verifique!"},
        {"ORA-01858: a non-numeric character was found where a numeric was expected",
         "A data informada não é válida: há caracteres onde deveriam estar números. Verifique!"},
        {"ORA-01841: (full) year must be between -4713 and +9999, and not be 0",
         "O ano da data informada deve estar entre 1 e 9999. Verifique!"},
        {"ORA-01476: divisor is equal to zero (the work before the block's COMMIT was committed)",
         "Divisão por zero. O que foi feito antes do COMMIT do processo ficou gravado."},
        {"database is locked (the work before the block's COMMIT was committed)",
         "O banco de dados está em uso por outro usuário. O que foi feito antes do COMMIT do "
         "processo ficou gravado."},
        {"something else went wrong", "something else went wrong"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar("SELECT korva.pkg_erro.mensagem_erro(:1) mensagem FROM dual",
                         {{"1", c.raw, db::DataType::Text}})
                      .toString(),
                  c.expected)
            << c.raw;
}

} // namespace
