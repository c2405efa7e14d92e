// The DIEF file: record order and widths, the header's fields, the amounts, the previous year,
// the Anexo II lines, the ST code check, and the file stored in the assessment row.
#include "dief_fixture.h"

#include "declarations/dief_registros.h"

namespace {

using teste_declaracoes::DiefFixture;

// Failure tests check that the message starts with this text, since what follows depends on the
// cause.
const char *const kFalhaPrefixo = "Houve uma falha na geração do Arquivo DIEF: ";

// Reduces each line to its four-character record code, so a test can compare the order of records
// without their contents. A line shorter than four characters yields what it has.
std::vector<std::string> Codigos(const std::vector<std::string> &linhas) {
    std::vector<std::string> out;
    for (const std::string &l : linhas)
        out.push_back(l.substr(0, 4));
    return out;
}

// Tests first put their notes, natures and adjustments in the database, then call `abre()` and
// `gera()`, and finally read the file, the messages and the assessment row.
class DiefArquivo : public DiefFixture {
protected:
    // A participant, a nature with its DIEF code (empty: none) and one note of it.
    long participante(const std::string &nome, const std::string &doc, const std::string &uf,
                      int cidade, const std::string &pessoa = "J") {
        erpdb::EntityData e;
        e.name = nome;
        e.cpfCnpj = doc;
        e.uf = uf;
        e.municipality = cidade;
        e.personType = pessoa;
        return builder().addEntity(e);
    }
    // An empty `codigo` is stored as null, which stands for a nature whose ST code was not filled
    // in. The CFOP also serves as the nature's own code.
    void natureza(int cfop, const std::string &codigo) {
        builder().insert("KORVA_MAT.NATUREZA_OPERACAO",
                         {{"CFOP", cfop},
                          {"CODIGO_NATUREZA_OPERACAO", cfop},
                          {"DESCRICAO", "Natureza " + std::to_string(cfop)},
                          {"OPERACAO_ST_DIEF", codigo.empty() ? db::Value() : db::Value(codigo)}});
    }
    // Each note has one item at 19% and is dated 10 February 2024, inside the fixture's assessment
    // month, for company 8. `entrada` chooses between the incoming and outgoing tables.
    void nota(bool entrada, long entidade, int cfop, double valor, double st, long numero) {
        erpdb::NoteData n;
        n.company = 8;
        n.entity = entidade;
        n.number = numero;
        n.issued = db::dates::encode(2024, 2, 10);
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = valor;
        i.icmsRate = 19;
        i.stValue = st;
        if (entrada)
            builder().addIncoming(n, {i});
        else
            builder().addOutgoing(n, {i});
    }
    // Call it after `abre()`, because it writes to the form's query. Editing starts only if it has
    // not begun, and the values stay pending in the record until `gera()` presses the button.
    void preenche(const erpdb::Columns &campos) {
        db::Query &q = form->Q_Dief;
        if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
            q.edit();
        for (const auto &[campo, valor] : campos)
            q.fieldByName(campo).setValue(valor);
    }
};

// The incoming note is added last on purpose: its 1101 line must still come before 5101 and 6101.
// With no ST values and no Anexo III rows, neither 8823 nor 8821 appears.
TEST_F(DiefArquivo, registrosEmOrdemComSuasLargurasSemAnoAnterior) {
    const long cliente = participante("Mercado Belém", "11.222.333/0001-81", "PA", 1501402);
    nota(false, cliente, 5101, 1000, 0, 1);
    nota(false, cliente, 6101, 500, 0, 2);
    nota(true, cliente, 1101, 300, 0, 3);
    abre();
    gera();
    const auto l = linhas();
    EXPECT_EQ(Codigos(l), (std::vector<std::string>{"8810", "8811", "8811", "8811", "8812", "8813",
                                                    "8814", "8815", "8818", "8819", "8820"}));
    // Incoming CFOPs first, then the outgoing ones.
    EXPECT_EQ(l[1].substr(4, 4), "1101");
    EXPECT_EQ(l[2].substr(4, 4), "5101");
    EXPECT_EQ(l[3].substr(4, 4), "6101");
    // A set of sizes per code shows any line that differs from others of its kind: three 8811
    // lines of 78 bytes leave one element, a stray width would add a second.
    std::map<std::string, std::set<size_t>> larguras;
    for (const std::string &x :
         teste_declaracoes::LinhasBrutas(teste_declaracoes::LeBytes(arquivo("DIEF.txt"))))
        larguras[x.substr(0, 4)].insert(x.size());
    EXPECT_EQ(larguras, (std::map<std::string, std::set<size_t>>{{"8810", {687}},
                                                                 {"8811", {78}},
                                                                 {"8812", {46}},
                                                                 {"8813", {158}},
                                                                 {"8814", {60}},
                                                                 {"8815", {60}},
                                                                 {"8818", {144}},
                                                                 {"8819", {242}},
                                                                 {"8820", {130}}}));
    // With no earlier year in the data the record is still written, its 154 positions filled with
    // zeros.
    EXPECT_EQ(l[5], "8813" + std::string(154, '0'));
    EXPECT_EQ(l[4], "8812" + std::string(42, '0'));
    // The sale of 1000.00 gives 100000 twice, then 1000 x 19% = 190.00 as 19000, then two zero
    // amounts: five fields of 14 digits after the CFOP.
    EXPECT_EQ(l[2].substr(8), "00000000100000"
                              "00000000100000"
                              "00000000019000"
                              "00000000000000"
                              "00000000000000");
}

TEST_F(DiefArquivo, cabecalhoComFoneDividoCpfDoContadorEAnexoIII) {
    abre();
    preenche({{"TELEFONE_CONTADOR_DIEF", "(91) 98765-4321"},
              {"CPF_CONTADOR_DIEF", "45678912300"},
              {"CRC_CONTADOR_DIEF", "PA12345"},
              {"UF_CONTADOR_DIEF", "PA"}});
    gera();
    // The raw line: positions count the file's bytes, one a character.
    const std::string l =
        teste_declaracoes::LinhasBrutas(teste_declaracoes::LeBytes(arquivo("DIEF.txt"))).at(0);
    // An assertion, because `substr` throws when its start lies beyond the end of a short line.
    ASSERT_EQ(l.size(), 687u);
    EXPECT_EQ(l.substr(0, 14), "88101022024010");
    // The registration 15.123.456-7 and the CNPJ that follows lose their punctuation and keep
    // their digits.
    EXPECT_EQ(l.substr(14, 9), "151234567");
    EXPECT_EQ(l.substr(23, 14), "73829165000144");
    // In Windows-1252 the "á" takes one byte, so the name and its space fill ten positions. In
    // UTF-8 the same text would take eleven and shift the fields after it.
    EXPECT_EQ(l.substr(167, 10), common::Utf8ParaWindows1252("Frigopará "));
    // The single address text "Avenida Almirante Barroso, 1500" is split here into the abbreviated
    // type, the street name and, further on, the number, each padded with blanks on the right.
    EXPECT_EQ(l.substr(297, 5), "AV   ");
    EXPECT_EQ(l.substr(302, 20), "Almirante Barroso   ");
    EXPECT_EQ(l.substr(362, 8), "1500    ");
    EXPECT_EQ(l.substr(370, 30), std::string(30, ' '));
    // The city's code 427, given to `addCity` by the fixture, is padded to six digits; the state
    // and the CEP without its hyphen follow.
    EXPECT_EQ(l.substr(430, 6), "000427");
    EXPECT_EQ(l.substr(436, 10), "PA66093000");
    // The area code and number are split from "(91) 3222-1234" and aligned to the right in 5 and
    // 10 positions. The accountant's phone below uses the same widths but is aligned to the left.
    EXPECT_EQ(l.substr(446, 15), "   91  32221234");
    EXPECT_EQ(l.substr(521, 5), "01011"); // taxation, form, taxpayer, Anexo III (none), Anexo I
    EXPECT_EQ(l.substr(526, 9), "PA12345PA");
    EXPECT_EQ(l.substr(595, 15), "91   987654321 ");
    // An 11-digit CPF takes 14 positions, so three blanks come before it.
    EXPECT_EQ(l.substr(670, 17), "   45678912300011");
}

struct CasoValor {
    db::Value valor;
    const char *esperado;
};

void PrintTo(const CasoValor &c, std::ostream *os) {
    *os << "valor " << c.esperado;
}

class ValorDief : public ::testing::TestWithParam<CasoValor> {};

// The amount is written in cents, padded to 14 characters. Null counts as zero, half a cent rounds
// up to 1, and a minus sign stays next to the digits: -5.0 becomes ten zeros and then -500.
TEST_P(ValorDief, catorzeDigitosComDuasDecimaisImplicitas) {
    EXPECT_EQ(declaracoes::dief::Valor(GetParam().valor), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Valores, ValorDief,
                         ::testing::Values(CasoValor{db::Value(1234.56), "00000000123456"},
                                           CasoValor{db::Value(0), "00000000000000"},
                                           CasoValor{db::Value(), "00000000000000"},
                                           CasoValor{db::Value(-5.0), "0000000000-500"},
                                           CasoValor{db::Value(0.005), "00000000000001"}));

TEST_F(DiefArquivo, debitosCreditosEApuracaoDaVisaoDaApuracao) {
    auto b = builder();
    const long debito = b.addHistory({.description = "Outros débitos", .type = "D"});
    const long credito = b.addHistory({.description = "Outros créditos", .type = "C"});
    // A reversal entry must stay out of the credits: its 7.00 shows in none of the expected
    // amounts, while the 60.80 of the ordinary credit does.
    const long estorno = b.addHistory({.description = "Estorno", .type = "C", .reversal = true});
    b.addAdjustment(id, debito, 100);
    b.addAdjustment(id, credito, 60.80);
    b.addAdjustment(id, estorno, 7.00);
    // The totals are raised to agree with the new adjustments: 7340.40 + 100.00 = 7440.40 of debit
    // and 1171.10 + 60.80 = 1231.90 of credit. The balance is then 6208.50, and 6167.90 after the
    // 40.60 deduction.
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 7440.40, TOTAL_CREDITO = 1231.90,"
            " SALDO_DEVEDOR = 6208.50, IMPOSTO_RECOLHER = 6167.90");
    abre();
    gera();
    const auto l = linhas();
    // Without notes there are no 8811 lines, which leaves eight records; the fixed indexes below
    // depend on that count.
    ASSERT_EQ(l.size(), 8u);
    // The debits add up: 7330.10 of outgoing value, 100.00 of adjustments and 10.30 of reversed
    // credit make 7440.40. The 100.00 and the 10.30 each appear a second time as a subtotal.
    EXPECT_EQ(l[5], "8818"
                    "00000000733010"
                    "00000000010000"
                    "00000000000000"
                    "00000000000000"
                    "00000000010000"
                    "00000000001030"
                    "00000000000000"
                    "00000000001030"
                    "00000000000000"
                    "00000000744040");
    // The credits add up likewise: 1120.20 + 20.40 + 60.80 + 30.50 = 1231.90. Eleven zero amounts
    // lie between the adjustment and its subtotal.
    EXPECT_EQ(l[6], "8819"
                    "00000000112020"
                    "00000000002040"
                    "00000000006080" +
                        std::string(11 * 14, '0') +
                        "00000000006080"
                        "00000000003050"
                        "00000000123190");
    EXPECT_EQ(l[7], "8820"
                    "00000000620850"
                    "00000000004060"
                    "00000000000000"
                    "00000000000000"
                    "00000000000000"
                    "00000000616790"
                    "00000000000000"
                    "00000000616790"
                    "00000000000000");
}

TEST_F(DiefArquivo, anexoIIIComSuasLinhasEMarcaNoCabecalho) {
    auto b = builder();
    b.insert("KORVA_FIS.DIEF_OUTRAS_OBRIGACOES",
             {{"ID_DIEF_OUTRAS_OBRIGACOES", 1}, {"CODIGO", 113}, {"DESCRICAO", "ICMS ST"}});
    b.insert("KORVA_FIS.DIEF_ANEXO_III", {{"ID_DIEF_ANEXO_III", 5},
                                          {"ID_APURACAO_ICMS", id},
                                          {"ID_DIEF_OUTRAS_OBRIGACOES", 1},
                                          {"VALOR", 350.25},
                                          {"VALOR_TOTAL", 350.25}});
    abre();
    gera();
    const auto l = teste_declaracoes::LinhasBrutas(teste_declaracoes::LeBytes(arquivo("DIEF.txt")));
    // The mark is 0 when the annex has rows; the header test, which has none, finds 1 at this same
    // position.
    EXPECT_EQ(l.at(0).substr(524, 1), "0");
    // The annex comes after 8820, at the end of the file. Code 113 is padded to four digits, and
    // the refund left out of the insert is written as zeros.
    EXPECT_EQ(l.back(), "8821"
                        "022024"
                        "0113"
                        "00000000035025"
                        "00000000000000"
                        "00000000035025");
}

TEST_F(DiefArquivo, anexoIIPorNaturezaComMunicipioEStContado) {
    // `addCity` needs a named or dereferenced builder; the temporary one lives until the end of
    // this statement, long enough for the call.
    erpdb::addCity(*std::make_unique<erpdb::Builder>(conn()),
                   {1500800, "Ananindeua", "PA", 33, std::nullopt, "67030-000"});
    natureza(1403, "1");
    natureza(1404, "3");
    natureza(2403, "2");
    natureza(5403, "1");
    const long paraense = participante("Atacado Ananindeua", "22.333.444/0001-90", "PA", 1500800);
    // City 0 means no municipality is known; on the outgoing line this participant then gets
    // 000427, the code of the company's own city.
    const long maranhense = participante("Distribuidora MA", "33.444.555/0001-01", "MA", 0);
    // The lower-case "pa" must come out as "PA", and the CPF is padded with three blanks to the
    // CNPJ's 14 positions.
    const long pessoa = participante("José da Silva", "123.456.789-09", "pa", 1500800, "F");
    nota(true, paraense, 1403, 1000, 120.50, 1);
    nota(true, paraense, 1404, 200, 15.00, 2);
    nota(true, maranhense, 2403, 300, 88.20, 3);
    nota(false, paraense, 5403, 2000, 210.00, 4);
    nota(false, maranhense, 5403, 400, 30.00, 5);
    nota(false, pessoa, 5403, 100, 5.00, 6);
    abre();
    gera();
    std::vector<std::string> l23;
    for (const std::string &l : linhas())
        if (l.substr(0, 4) == "8823")
            l23.push_back(l);
    const std::string cnpjPa = "22333444000190", cnpjMa = "33444555000101";
    // The first amount includes the ST: 1000 + 120.50 = 1120.50. Under code 3 the total still
    // includes it, 200 + 15 = 215.00, but the separate ST amount is zero. Incoming lines carry
    // city 000000. The lines follow the order of their text, so the blank-padded CPF leads the
    // outgoing ones although its note was added last.
    EXPECT_EQ(l23, (std::vector<std::string>{
                       "882311"
                       "1" +
                           cnpjPa +
                           "PA"
                           "00000000112050"
                           "00000000012050"
                           "000000",
                       "882311"
                       "3" +
                           cnpjPa +
                           "PA"
                           "00000000021500"
                           "00000000000000"
                           "000000",
                       "882312"
                       "2" +
                           cnpjMa +
                           "MA"
                           "00000000038820"
                           "00000000008820"
                           "000000",
                       "882321"
                       "1"
                       "   12345678909"
                       "PA"
                       "00000000010500"
                       "00000000000500"
                       "000033",
                       "882321"
                       "1" +
                           cnpjPa +
                           "PA"
                           "00000000221000"
                           "00000000021000"
                           "000033",
                       "882321"
                       "1" +
                           cnpjMa +
                           "MA"
                           "00000000043000"
                           "00000000003000"
                           "000427",
                   }));
}

// A nature with a null code (5405) and CFOPs for which the test adds no nature end up in the same
// box. They are added as 5405, 1401, 1101 and must be listed in ascending order. CFOP 1101 is
// listed even though its own note has no ST.
TEST_F(DiefArquivo, cfopsSemCodigoStRecusadosNumaCaixaOrdenada) {
    natureza(5405, "");
    const long cliente = participante("Mercado Belém", "11.222.333/0001-81", "PA", 1501402);
    nota(false, cliente, 5405, 100, 12.00, 1);
    nota(true, cliente, 1401, 100, 8.00, 2);
    nota(true, cliente, 1101, 100, 0, 3);
    abre();
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              "Atenção! Encontramos CFOPs no registros do tipo 88 - Subtipo 23 - Anexo II com o "
              "campo \"Operação ST DIEF\" sem preenchimento! Por favor, verifique os códigos "
              "(1101,1401,5405)");
    EXPECT_FALSE(std::filesystem::exists(arquivo("DIEF.txt")));
    // The parameters are saved; the generation columns stay empty.
    EXPECT_EQ(escalar("SELECT TIPO_DECLARACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").toString(), "01");
    EXPECT_TRUE(escalar("SELECT USUARIO_GERACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").isNull());
    EXPECT_TRUE(escalar("SELECT ARQUIVO_DIEF FROM KORVA_FIS.APURACAO_ICMS").isNull());
}

// The accountant is checked before anything is saved, so even the declaration type stays null,
// unlike the refusal over CFOPs, which comes after the parameters are stored.
TEST_F(DiefArquivo, semResponsavelNadaSalvo) {
    abre();
    gera("");
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "É necessário informar o responsável. Por favor, verifique!"});
    EXPECT_TRUE(escalar("SELECT TIPO_DECLARACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").isNull());
    EXPECT_FALSE(std::filesystem::exists(arquivo("DIEF.txt")));
}

TEST_F(DiefArquivo, arquivoGuardadoNaApuracaoECarimbado) {
    abre();
    gera();
    EXPECT_EQ(mensagens, std::vector<std::string>{"Arquivo DIEF gerado com sucesso!"});
    const std::string bytes = teste_declaracoes::LeBytes(arquivo("DIEF.txt"));
    ASSERT_FALSE(bytes.empty());
    const db::Value guardado = escalar("SELECT ARQUIVO_DIEF FROM KORVA_FIS.APURACAO_ICMS");
    ASSERT_TRUE(guardado.isBlob());
    // The stored copy must match the file byte for byte, so the text cannot be encoded differently
    // on its way to the database.
    EXPECT_EQ(std::string(guardado.blob().begin(), guardado.blob().end()), bytes);
    EXPECT_EQ(escalar("SELECT USUARIO_GERACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").toString(),
              "TESTE");
    // The detail form's record is stamped and left in edit for its own save.
    EXPECT_EQ(origem->state(), db::DataSetState::Edit);
    EXPECT_EQ(origem->fieldByName("USUARIO_GERACAO_DIEF").asString(), "TESTE");
    EXPECT_FALSE(origem->fieldByName("DATA_GERACAO_DIEF").isNull());
    EXPECT_TRUE(form->ArquivoGerado());
    teste_declaracoes::GuardaArtefato(arquivo("DIEF.txt"), "DIEF_");
}

TEST_F(DiefArquivo, falhaNoRegistro19NaoDeixaArquivoNemCarimbo) {
    // 1000000000000 needs 15 digits once written in cents, one more than the 14-digit field holds,
    // so record 19 fails. The old user and the old bytes are planted so that an untouched row can
    // be told from a cleared one.
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_ENTRADA = 1000000000000, "
            "USUARIO_GERACAO_DIEF = 'ANTIGO'");
    builder().connection().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET ARQUIVO_DIEF = :a",
                                   {{"a", db::Value(db::Blob{'x', 'y'}), db::DataType::Blob}});
    abre();
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].rfind(kFalhaPrefixo, 0), 0u) << mensagens[0];
    EXPECT_NE(mensagens[0].find("Registro 19"), std::string::npos) << mensagens[0];
    // The folder must be empty: a failure halfway may leave neither a partial file nor a temporary
    // one.
    EXPECT_TRUE(arquivosNaPasta().empty());
    const db::Value guardado = escalar("SELECT ARQUIVO_DIEF FROM KORVA_FIS.APURACAO_ICMS");
    EXPECT_EQ(guardado.blob(), (db::Blob{'x', 'y'}));
    EXPECT_EQ(escalar("SELECT USUARIO_GERACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").toString(),
              "ANTIGO");
    EXPECT_NE(origem->state(), db::DataSetState::Edit);
    EXPECT_FALSE(form->ArquivoGerado());
}

// The file is the last step: when it cannot take its place (a folder holds its name), the
// stored copy and the stamp written just before it are undone and no transaction stays open.
TEST_F(DiefArquivo, arquivoQueNaoSeGravaDesfazACopiaGuardada) {
    builder().connection().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET ARQUIVO_DIEF = :a, "
                                   "USUARIO_GERACAO_DIEF = 'ANTIGO'",
                                   {{"a", db::Value(db::Blob{'x', 'y'}), db::DataType::Blob}});
    // The folder named DIEF.txt is given content so that it cannot be removed or replaced like an
    // empty one.
    std::filesystem::create_directories(std::filesystem::path(arquivo("DIEF.txt")) / "ocupado");
    abre();
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].rfind(kFalhaPrefixo, 0), 0u) << mensagens[0];
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(escalar("SELECT ARQUIVO_DIEF FROM KORVA_FIS.APURACAO_ICMS").blob(),
              (db::Blob{'x', 'y'}));
    EXPECT_EQ(escalar("SELECT USUARIO_GERACAO_DIEF FROM KORVA_FIS.APURACAO_ICMS").toString(),
              "ANTIGO");
    // The one name left is the blocking folder itself, so no temporary file remains beside it.
    EXPECT_EQ(arquivosNaPasta(), std::vector<std::string>{"DIEF.txt"});
    EXPECT_FALSE(form->ArquivoGerado());
}

} // namespace
