/*
 * Runs the 2024 writer form against a prepared database and checks both the file and what the user
 * is told. The tests go from the smallest complete file, through the variants of 0000 and 0100, to
 * runs that fail, the handling of the temporary keys, and the inconsistency report. Since the
 * fixture's company has an incomplete address, most runs begin with the address warning and end
 * with a question about broken rules. Tests that need a run without them fill in the registrations
 * first.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"
#include "efd/validacao/conclusao.h"

#include "common/rotinas_banco.h"

namespace {

const char *const kFalhaGeracao = "Erro ao tentar gerar o arquivo!";
// Expected only when the file breaks no rule and there is nothing to report.
const char *const kConcluido = "Processamento Concluído!";
// The fixture's company has no street, number or district and its accountant no e-mail: the
// validator's three rules its files break (0005 END and BAIRRO, 0100 EMAIL).
// Said before the run of the fixture's company, which goes on.
const char *const kAvisoEndereco =
    "Atenção: o cadastro da empresa 1 - Frigorífico Teste Ltda não tem logradouro, número nem "
    "bairro. O registro 0005 sairá sem eles e o arquivo não será aceito; a geração continua.";
const char *const kTresRegras =
    "Arquivo gerado, mas 3 regras do validador não são atendidas. Deseja visualizá-las ?";

} // namespace

// A month without documents: the frame's records, every block opened "without data" but 0 and
// E (with its zero rows), and block 9 counting them.
TEST_F(EscritorFixture, AMonthWithoutDocumentsWritesTheFrameOfTheFile) {
    empresa();
    const long id = apuracao(2024, 2);
    EXPECT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_EQ(mensagens, (std::vector<std::string>{kAvisoEndereco, kTresRegras}));
    // The closing counts include their own lines. 0990 says 6 for 0000, 0001, 0002, 0005, 0100 and
    // itself. There are 33 lines of 9900, one for each record code, 9900, 9990 and 9999 included.
    // 9990 says 36: those 33 plus 9001, 9990 and 9999. The blocks then add up to 6 + 2 + 2 + 2 + 8
    // + 2 + 2 + 2 + 3 + 36 = 65, the figure in 9999.
    const std::vector<std::string> esperado = {
        "|0000|018|0|01022024|29022024|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
        "5002704|||A|0|",
        "|0001|0|",
        "|0002|00|",
        "|0005|Frigorífico Teste Ltda|79100000||||||||",
        "|0100|Luiz Fernando Prado|01234567890|MS012345O7||||||||||5002704|",
        "|0990|6|",
        "|B001|1|",
        "|B990|2|",
        "|C001|1|",
        "|C990|2|",
        "|D001|1|",
        "|D990|2|",
        "|E001|0|",
        "|E100|01022024|29022024|",
        "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E300|MS|01022024|29022024|",
        "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
        "0,00|0,00|0,00|0,00|0,00|",
        "|E500|0|01022024|29022024|",
        "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E990|8|",
        "|G001|1|",
        "|G990|2|",
        "|H001|1|",
        "|H990|2|",
        "|K001|1|",
        "|K990|2|",
        "|1001|0|",
        "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|",
        "|1990|3|",
        "|9001|0|",
        "|9900|0000|1|",
        "|9900|0001|1|",
        "|9900|0002|1|",
        "|9900|0005|1|",
        "|9900|0100|1|",
        "|9900|0990|1|",
        "|9900|1001|1|",
        "|9900|1010|1|",
        "|9900|1990|1|",
        "|9900|9001|1|",
        "|9900|B001|1|",
        "|9900|B990|1|",
        "|9900|C001|1|",
        "|9900|C990|1|",
        "|9900|D001|1|",
        "|9900|D990|1|",
        "|9900|E001|1|",
        "|9900|E100|1|",
        "|9900|E110|1|",
        "|9900|E300|1|",
        "|9900|E310|1|",
        "|9900|E500|1|",
        "|9900|E520|1|",
        "|9900|E990|1|",
        "|9900|G001|1|",
        "|9900|G990|1|",
        "|9900|H001|1|",
        "|9900|H990|1|",
        "|9900|K001|1|",
        "|9900|K990|1|",
        "|9900|9900|33|",
        "|9900|9990|1|",
        "|9900|9999|1|",
        "|9990|36|",
        "|9999|65|"};
    // The file is in Windows-1252 and the literals above are in UTF-8, so the lines are converted
    // before they are compared.
    std::vector<std::string> utf8;
    for (const std::string &l : linhas())
        utf8.push_back(common::Windows1252ParaUtf8(l));
    EXPECT_EQ(utf8, esperado);
    // One byte for "í", CR LF after every line.
    EXPECT_NE(bytes().find("Frigor\xED"
                           "fico"),
              std::string::npos);
    // 0xC3 is the first byte of "í" in UTF-8, so finding it here would mean the text was written
    // without conversion.
    EXPECT_EQ(bytes().find("Frigor\xC3"), std::string::npos);
    // The 9 characters of the last record and its CR LF make 11 bytes, and nothing may follow
    // them.
    EXPECT_EQ(bytes().substr(bytes().size() - 11), "|9999|65|\r\n");
}

TEST(Layout316, DeclaresTheFieldCountsOfThePublishedLayout) {
    // The count includes the record code itself: 0002 has 2 fields, as in the line |0002|00|.
    struct Campos {
        const char *registro;
        int campos;
    };
    efd::Layout l = efd::Layout316();
    for (const Campos &c :
         {Campos{"0000", 15}, Campos{"0002", 2},  Campos{"0005", 10}, Campos{"0015", 3},
          Campos{"0100", 14}, Campos{"0150", 13}, Campos{"0190", 3},  Campos{"0200", 13},
          Campos{"0205", 5},  Campos{"0220", 4},  Campos{"0400", 3},  Campos{"0450", 3},
          Campos{"0460", 3},  Campos{"0300", 7},  Campos{"0305", 4},  Campos{"0500", 7},
          Campos{"0600", 4},  Campos{"G125", 10}, Campos{"G130", 9},  Campos{"G140", 9},
          Campos{"H010", 11}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        // Fatal, because the pointer is used on the next line.
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
    // Openers and closers, in file order.
    std::vector<std::string> aberturas, fechamentos;
    // Block 9 does not appear in these lists although the file has one, so its records do not come
    // from the layout's blocks.
    for (const efd::Bloco &b : l.blocos) {
        aberturas.push_back(b.abertura.codigo);
        fechamentos.push_back(b.fechamento.codigo);
    }
    EXPECT_EQ(aberturas, (std::vector<std::string>{"0001", "B001", "C001", "D001", "E001", "G001",
                                                   "H001", "K001", "1001"}));
    EXPECT_EQ(fechamentos, (std::vector<std::string>{"0990", "B990", "C990", "D990", "E990", "G990",
                                                     "H990", "K990", "1990"}));
}

struct Caso0000 {
    int ano, mes, finalidade;
    const char *tipoPessoa;
    const char *esperado; // COD_VER to CPF
};

void PrintTo(const Caso0000 &c, std::ostream *os) {
    *os << c.mes << "/" << c.ano << " finalidade " << c.finalidade << " " << c.tipoPessoa;
}

// Joins the fixture with the parameter, so each case gets a database and an output folder of its
// own.
class Registro0000 : public EscritorFixture, public ::testing::WithParamInterface<Caso0000> {};

TEST_P(Registro0000, FollowsThePeriodThePurposeAndThePersonType) {
    const Caso0000 &c = GetParam();
    empresa(c.tipoPessoa);
    const long id = apuracao(c.ano, c.mes);
    const db::DateTime inicio = data(c.ano, c.mes, 1);
    // The run is asked to end on day 28, yet the cases expect the last day of the month, such as
    // 31122023, so the file's end date must not be the one passed in.
    ASSERT_TRUE(gera(id, inicio, data(c.ano, c.mes, 28), c.finalidade));
    const std::string l = common::Windows1252ParaUtf8(linha("0000"));
    // The cut falls on the bar before MS. With a legal person the CPF is empty and the text ends
    // in the bar after the CNPJ; with a natural person the CNPJ is empty and the text ends in the
    // number itself.
    EXPECT_EQ(l.substr(0, l.find("|MS|")), c.esperado);
}

// December 2023 and January 2024 stand on either side of the change from version 017 to 018. The
// other two cases change one thing each from January's: the purpose, then the person type.
INSTANTIATE_TEST_SUITE_P(
    Casos, Registro0000,
    ::testing::Values(
        Caso0000{2023, 12, 0, "J",
                 "|0000|017|0|01122023|31122023|Frigorífico Teste Ltda|11222333000181|"},
        Caso0000{2024, 1, 0, "J",
                 "|0000|018|0|01012024|31012024|Frigorífico Teste Ltda|11222333000181|"},
        Caso0000{2024, 1, 1, "J",
                 "|0000|018|1|01012024|31012024|Frigorífico Teste Ltda|11222333000181|"},
        Caso0000{2024, 1, 0, "F",
                 "|0000|018|0|01012024|31012024|Frigorífico Teste Ltda||11222333000181"}));

TEST_F(EscritorFixture, TheAccountantTakesTheOfficeAndTheEmailOfTheEntityWithItsCpf) {
    empresa();
    erpdb::Builder b = builder();
    erpdb::CompanyData cidade; // a second city for the office
    erpdb::EntityData escritorio;
    escritorio.name = "Escritório Contábil";
    escritorio.cpfCnpj = "11.444.777/0001-61";
    escritorio.uf = "MS";
    escritorio.municipality = 5003702;
    escritorio.extra = {{"CEP", "79800-000"},       {"ENDERECO", "Rua Um"},
                        {"NUMERO", "100"},          {"BAIRRO", "Centro"},
                        {"FONE", "(67) 3421-5566"}, {"E_MAIL", "escritorio@contabil.com.br"}};
    // The office lies in another city than the company, so 5003702 at the end of 0100 can only
    // come from the office and not from the company's 5002704.
    executa("INSERT INTO KORVA_FIN.CIDADE (CODIGO_MUNICIPIO, NOME, UF, CODIGO_MUNICIPIO_IBGE) "
            "VALUES (5003702, 'Dourados', 'MS', 5003702)");
    const long office = b.addEntity(escritorio);
    // This column links the assessment to the office, whose address, CNPJ, telephone and e-mail
    // then fill 0100.
    const long id = apuracao(2024, 2, {{"ID_ENTIDADE_ESCRITORIO", office}});
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_EQ(linha("0100"), "|0100|Luiz Fernando Prado|01234567890|MS012345O7|11444777000161|"
                             "79800000|Rua Um|100||Centro|6734215566||escritorio@contabil.com.br|"
                             "5003702|");

    erpdb::EntityData contador;
    contador.name = "Luiz Fernando Prado";
    // The punctuated CPF has to match the assessment's numeric 1234567890, leading zero included,
    // for this entity to be found.
    contador.cpfCnpj = "012.345.678-90";
    contador.personType = "F";
    contador.extra = {{"E_MAIL", "luiz@prado.com.br"}};
    b.addEntity(contador);
    // The second run uses the same assessment and path; the one difference is the new entity,
    // whose e-mail now takes the place of the office's while the office's city stays.
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_NE(linha("0100").find("|luiz@prado.com.br|5003702|"), std::string::npos);
}

// What stops a run before its file is complete: the messages, and the previous file as it was.
struct CasoFalha {
    const char *nome;
    const char *preparo; // SQL run before the run; "" for none
    // When true, the run gets an id that belongs to no assessment.
    bool semApuracao;
    const char *mensagem;
};

void PrintTo(const CasoFalha &c, std::ostream *os) {
    *os << c.nome;
}

// Each case changes or deletes registrations, so it needs a fresh fixture.
class FalhaDaExecucao : public EscritorFixture, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaDaExecucao, ShowsItsMessageAndKeepsThePreviousFile) {
    const CasoFalha &c = GetParam();
    empresa();
    const long id = apuracao(2024, 2);
    if (*c.preparo)
        executa(c.preparo);
    { std::ofstream(caminho) << "arquivo anterior"; }
    // This test creates a single assessment, so id + 100 matches no row.
    EXPECT_FALSE(gera(c.semApuracao ? id + 100 : id, data(2024, 2, 1), data(2024, 2, 29)));
    // The address warning comes first even in a run that fails, then the particular reason, then
    // the general failure message.
    EXPECT_EQ(mensagens, (std::vector<std::string>{kAvisoEndereco, c.mensagem, kFalhaGeracao}));
    std::ifstream anterior(caminho);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(anterior), {}), "arquivo anterior");
    // The temporary name next to the target must be gone as well, so a failed run leaves no
    // partial file behind.
    EXPECT_FALSE(std::filesystem::exists(caminho + ".tmp"));
}

// The last three cases each break one link of the chain from the company to its CEP and on to its
// city, and each has its own message. The function at the end names the cases by nome, so a
// failure shows "SemCep" and not an index.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDaExecucao,
    ::testing::Values(
        CasoFalha{"Exercicio", "", true,
                  "Não existe Configuração do Exercício cadastrada para o Ano relativo ao "
                  "período selecionado! "},
        CasoFalha{"SemCep", "DELETE FROM KORVA_FIN.CEP", false,
                  "Não foi possível gerar o registro 0000: o CEP 79100-000 da empresa 1 - "
                  "Frigorífico Teste Ltda não está cadastrado!"},
        CasoFalha{"CepVazio", "UPDATE KORVA_FIS.EMPRESA SET CEP = NULL", false,
                  "Não foi possível gerar o registro 0000: o CEP da empresa 1 - Frigorífico "
                  "Teste Ltda não está informado!"},
        CasoFalha{"SemCidade", "DELETE FROM KORVA_FIN.CIDADE", false,
                  "Não foi possível gerar o registro 0000: a cidade do CEP 79100-000 da empresa "
                  "1 - Frigorífico Teste Ltda não está cadastrada!"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(EscritorFixture, AnUnwritablePathFailsBeforeAnyKeyIsTouched) {
    empresa();
    const long id = apuracao(2024, 2);
    // A marker row under key 7. A run that went as far as emptying its keys would delete it, so
    // finding it afterwards shows the path was tried first.
    common::GravaClausulaIN(7, 55.0);
    // The parent folder is never created, so the file cannot be opened.
    caminho = (pasta / "nao-existe" / "EFD-02.txt").string();
    EXPECT_FALSE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    // Fatal, because the three messages are read by index below.
    ASSERT_EQ(mensagens.size(), 3u);
    EXPECT_EQ(mensagens[0], kAvisoEndereco);
    EXPECT_EQ(mensagens[1], kFalhaGeracao);
    // Here the general message comes before the detail, the reverse of the failures in the
    // registrations; the detail has to name the path.
    EXPECT_NE(mensagens[2].find("nao-existe"), std::string::npos) << mensagens[2];
    EXPECT_EQ(chaves("CHAVE = 7 AND NUMERO = 55"), 1);
}

TEST_F(EscritorFixture, ARunEmptiesItsKeysKey92Included) {
    empresa();
    const long id = apuracao(2024, 2);
    // Leftovers of an earlier run, marked with a text that no real record carries, so a single
    // count over all the keys finds any that survive.
    for (int chave : {2, 6, 12, 16, 77, 92})
        efd::IncluirClausulaIN(chave, "ANTERIOR", 1);
    common::GravaClausulaIN(3, 9.0);
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_EQ(chaves("CARACTER = 'ANTERIOR'"), 0);
    // Key 3 is emptied after block 0.
    EXPECT_EQ(chaves("CHAVE = 3"), 0);
    // A leftover taken for a written record would show up as a counter line of block 9, so none
    // may carry this name.
    EXPECT_EQ(linha("9900|ANTERIOR"), "");
}

TEST_F(EscritorFixture, AnEcfNoteWhoseSeriesHasNoEquipmentGoesUnderKey12) {
    empresa();
    erpdb::Builder b = builder();
    erpdb::NoteData ecf;
    ecf.model = "2D";
    ecf.series = "ECF";
    ecf.issued = data(2024, 2, 10);
    erpdb::ItemData item;
    item.unitPrice = 10;
    // Series ECF has no row in KORVA_FIN.PDV, so this is the note expected under key 12.
    const long semEquipamento = b.addOutgoing(ecf, {item});
    // The same structure is reused with a new series and number. CX1 gets its equipment in the
    // insert below, so this note must stay out of key 12.
    ecf.series = "CX1";
    ecf.number = 2;
    b.addOutgoing(ecf, {item});
    b.insert("KORVA_FIN.PDV",
             {{"SEQUENCIAL_PDV", 1}, {"CODIGO_EMPRESA", 1}, {"CODIGO_PDV", "CX1"}});
    const long id = apuracao(2024, 2);
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_EQ(chaves("CHAVE = 12"), 1);
    // With the count of 1 above, this shows that the single row is the note without equipment.
    EXPECT_EQ(chaves("CHAVE = 12 AND NUMERO = " + std::to_string(semEquipamento)), 1);
    // The report offers it; No shows nothing more.
    EXPECT_EQ(mensagens,
              (std::vector<std::string>{
                  kAvisoEndereco,
                  "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?",
                  // The three of the fixture and the ECF note's item, which no record names.
                  "Arquivo gerado, mas 4 regras do validador não são atendidas. Deseja "
                  "visualizá-las ?"}));
    // Both questions were answered No by default, so no preview may have opened.
    EXPECT_TRUE(formularios.empty());
}

TEST_F(EscritorFixture, TheReportListsAnEntityOncePerTitleWithItsCountAndEachTitleTogether) {
    empresa();
    erpdb::Builder b = builder();
    erpdb::EntityData e;
    e.name = "Produtor Rural";
    e.uf = "MS";
    // The entity is given no state registration, which fits the title it is listed under.
    const long entidade = b.addEntity(e);
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 700}, {"NOME", "Sal grosso"}});
    b.insert("KORVA_FIN.AGENCIA", {{"CODIGO_AGENCIA", 3}, {"NOME", "Agência Centro"}});
    b.insert("KORVA_FIN.HISTORICO_BANCARIO", {{"ID_HISTORICO_BANCARIO", 1}, {"GERA_EFD", 1}});
    b.insert("KORVA_FIN.MOVIMENTO_BANCARIO", {{"ID_MOVIMENTO_BANCARIO", 1},
                                              {"CODIGO_EMPRESA", 1},
                                              {"CODIGO_AGENCIA", 3},
                                              {"ID_HISTORICO_BANCARIO", 1},
                                              {"DATA_MOVIMENTO", data(2024, 2, 5)},
                                              {"TIPO", "C"},
                                              {"ORIGEM", "R"},
                                              {"VALOR", 10}});
    executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");

    // The form is neither shown nor run; it is created only for its report query, and the keys are
    // filled by hand below.
    efd::TF_ExportacaoEFD316 f(nullptr, 1, 1, 1, data(2024, 2, 1), data(2024, 2, 29), caminho,
                               std::nullopt);
    // The same entity goes in twice under key 7, so the report must give one row with the count 2
    // and not two rows.
    for (double n : {static_cast<double>(entidade), static_cast<double>(entidade)})
        common::GravaClausulaIN(7, n);
    // 700 is the code of the material inserted above, which the report has to resolve to its name.
    common::GravaClausulaIN(8, 700.0);
    db::Query &q = f.Q_Inscricao;
    q.paramByName("codigo_empresa").setAsFloat(1);
    q.paramByName("data_inicial").setAsDate(data(2024, 2, 1));
    q.paramByName("data_final").setAsDate(data(2024, 2, 29));
    q.open();
    std::vector<std::string> linhasRelatorio;
    for (; !q.eof(); q.next())
        linhasRelatorio.push_back(q.fieldByName("RELATORIO").asString() + "|" +
                                  q.fieldByName("COLUNA_CODIGO").asString() + "|" +
                                  q.fieldByName("NOME").asString() + "|" +
                                  q.fieldByName("CONTADOR").asString());
    // The agency has no key written for it: its row comes from the bank movement and the agency
    // without CNPJ. The rows are in order of title, and the first title ends in two blanks that
    // belong to the expected text.
    EXPECT_EQ(linhasRelatorio,
              (std::vector<std::string>{
                  "Agência do Intermediador sem Cadastro de CNPJ  |Código|Agência Centro|1",
                  "Inconsistências Inscrição Estadual|Código|Produtor Rural|2",
                  "Inconsistências NCM|Código|Sal grosso|1"}));
}

TEST_F(EscritorFixture, AYesToTheReportQuestionPreviewsIt) {
    empresa();
    erpdb::Builder b = builder();
    // The CNPJ is filled in, but 00 are not its check digits; for this number they are 61.
    b.insert("KORVA_FIN.AGENCIA",
             {{"CODIGO_AGENCIA", 3}, {"NOME", "Agência Centro"}, {"CNPJ", "11.444.777/0001-00"}});
    b.insert("KORVA_FIN.HISTORICO_BANCARIO", {{"ID_HISTORICO_BANCARIO", 1}, {"GERA_EFD", 1}});
    // The movement falls on the last day of the period, so the range must include its end date.
    b.insert("KORVA_FIN.MOVIMENTO_BANCARIO", {{"ID_MOVIMENTO_BANCARIO", 1},
                                              {"CODIGO_EMPRESA", 1},
                                              {"CODIGO_AGENCIA", 3},
                                              {"ID_HISTORICO_BANCARIO", 1},
                                              {"DATA_MOVIMENTO", data(2024, 2, 29)},
                                              {"TIPO", "C"},
                                              {"ORIGEM", "R"},
                                              {"VALOR", 10}});
    executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
    const long id = apuracao(2024, 2);
    // Yes goes to the questions alone; the previews and plain messages get Ok, so the run carries
    // on past each report.
    responde = [](const ui::DialogRequest &r) {
        return r.type == ui::DialogRequest::Type::Message && r.buttons == ui::Buttons::YesNo
                   ? ui::ModalResult::Yes
                   : ui::ModalResult::Ok;
    };
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    // The registrations' report, then the validator's rules in it.
    EXPECT_EQ(formularios, (std::vector<std::string>{"F_Preview", "F_Preview"}));
    // The question about the rules is the last message even after a Yes, so nothing more is said
    // once the report closes.
    EXPECT_EQ(mensagens.back(), kTresRegras);
}

// The end message: a file that breaks a rule says how many and Yes lists them in the report,
// one more section beside the registrations'; the file is written all the same. A clean file
// ends as before.
TEST_F(EscritorFixture, ABrokenRuleEndsTheRunWithItsCountAndItsSectionOfTheReport) {
    empresa();
    const long id = apuracao(2024, 2);
    responde = [](const ui::DialogRequest &r) {
        return r.type == ui::DialogRequest::Type::Message && r.buttons == ui::Buttons::YesNo
                   ? ui::ModalResult::Yes
                   : ui::ModalResult::Ok;
    };
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    EXPECT_EQ(mensagens, (std::vector<std::string>{kAvisoEndereco, kTresRegras}));
    // One preview and not two, since no registration is inconsistent here and only the rules have
    // something to show.
    EXPECT_EQ(formularios, std::vector<std::string>{"F_Preview"});
    EXPECT_FALSE(linhas().empty());

    // The report's rows: the section of the rules, each with its record and line.
    efd::TF_ExportacaoEFD316 f(nullptr, 1, 1, 1, data(2024, 2, 1), data(2024, 2, 29), caminho,
                               std::nullopt);
    db::Query &q = f.Q_Inscricao;
    // The section of the rules is added to the form's own query before it is opened. Its rows are
    // what the run above left behind, so that run has to come first.
    q.setSql(efd::validacao::ComRegrasDoValidador(q.sql().text()));
    q.paramByName("codigo_empresa").setAsFloat(1);
    q.paramByName("data_inicial").setAsDate(data(2024, 2, 1));
    q.paramByName("data_final").setAsDate(data(2024, 2, 29));
    q.open();
    std::vector<std::string> linhas;
    for (; !q.eof(); q.next())
        linhas.push_back(q.fieldByName("RELATORIO").asString() + "|" +
                         q.fieldByName("CODIGO").asString() + "|" +
                         q.fieldByName("NOME").asString());
    EXPECT_EQ(linhas,
              (std::vector<std::string>{
                  "Regras do Validador EFD não Atendidas|00001|linha 4 0005: campo 4 END "
                  "obrigatório não informado",
                  "Regras do Validador EFD não Atendidas|00002|linha 4 0005: campo 7 BAIRRO "
                  "obrigatório não informado",
                  "Regras do Validador EFD não Atendidas|00003|linha 5 0100: campo 13 EMAIL "
                  "obrigatório não informado"}));
    // Of 002, which has no report of its own, the section alone.
    EXPECT_EQ(efd::validacao::ComRegrasDoValidador("").find("SELECT /*PRG# 8819*/ RELATORIO"), 0u);

    // With the address and the e-mail the file keeps every rule: the run ends as before.
    executa("UPDATE KORVA_FIS.EMPRESA SET ENDERECO = 'Rua Um', NUMERO = '10', BAIRRO = 'Centro'");
    // An office with an e-mail is enough to satisfy the rule on 0100; its other details may stay
    // empty.
    erpdb::EntityData escritorio;
    escritorio.name = "Escritório Contábil";
    escritorio.uf = "MS";
    escritorio.extra = {{"E_MAIL", "contador@teste.com.br"}};
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = " +
            std::to_string(builder().addEntity(escritorio)));
    // The lists still hold the first run's dialogs, and the checks below are about the second run
    // alone.
    mensagens.clear();
    formularios.clear();
    ASSERT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    // The exact list also shows that the address warning is gone once street, number and district
    // are filled in.
    EXPECT_EQ(mensagens, std::vector<std::string>{kConcluido});
    EXPECT_TRUE(formularios.empty());
    // The rules listed after the first run must not outlive a run that breaks none.
    EXPECT_EQ(chaves("CHAVE = 18"), 0);
    // One rule takes the singular throughout, from "regra" and "é atendida" to "visualizá-la".
    EXPECT_EQ(efd::validacao::MensagemFinal(1),
              "Arquivo gerado, mas 1 regra do validador não é atendida. Deseja visualizá-la ?");
}

// 0005's address without a part the authority requires: said before the run, naming the part,
// and the file is written all the same.
TEST_F(EscritorFixture, AnAddressWithoutItsDistrictIsSaidBeforeTheRunWhichGoesOn) {
    empresa();
    // Street and number are set and the district is left out, so the warning must name that part
    // alone and speak of "ele" in the singular.
    executa("UPDATE KORVA_FIS.EMPRESA SET ENDERECO = 'Rua Um', NUMERO = '10'");
    const long id = apuracao(2024, 2);
    EXPECT_TRUE(gera(id, data(2024, 2, 1), data(2024, 2, 29)));
    // Fatal, because front() may not be called on an empty vector.
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.front(),
              "Atenção: o cadastro da empresa 1 - Frigorífico Teste Ltda não tem bairro. O "
              "registro 0005 sairá sem ele e o arquivo não será aceito; a geração continua.");
    // 49 counts bytes and not characters: the text has 48 characters, and "í" takes two bytes in
    // UTF-8. The cut ends after the number's bar, just before the fields left empty.
    EXPECT_EQ(common::Windows1252ParaUtf8(linha("0005")).substr(0, 49),
              "|0005|Frigorífico Teste Ltda|79100000|Rua Um|10|");
}
