/*
 * Each test fills an ERP test database with the few rows its rule needs, runs the generator for an
 * assessment, and compares the block 1 lines it writes with literal expected lines. Data goes in
 * through the builder and the fixture's own helpers, and comes back through bloco1, or through
 * linhasDaVersao where several versions are compared. The company and the assessment are created
 * first, because generation is asked for by the assessment's id. Export rows are tied together by
 * numbers derived from the invoice number, so a test can attach more notes or containers to an
 * export without querying for its keys. The last test reads only the layout table and needs no
 * database.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"
#include "efd/versoes.h"

#include "common/rotinas_texto.h"

namespace {

// Holds the rows shared by the export tests. The helpers insert and return keys but generate
// nothing, so a test can keep adding rows until it calls bloco1.
class Bloco1 : public EscritorFixture {
protected:
    // The lines of block 1, as UTF-8.
    std::vector<std::string> bloco1(long id, int ano = 2024, int mes = 3) {
        // The period runs from the first to the last day of the given month, so with the defaults
        // it is 1 to 31 March 2024. It has to match the month of the assessment passed in id,
        // which the tests create for March 2024 too.
        const db::DateTime inicio = data(ano, mes, 1);
        // A failed generation is recorded without stopping the test, so the comparison that
        // follows still shows which lines were written.
        EXPECT_TRUE(gera(id, inicio, db::dates::lastDay(inicio)));
        std::vector<std::string> out;
        // The prefix "|1" keeps every register whose code starts with 1, from the opener 1001 to
        // the closer 1990. The lines come in Windows-1252 and are converted because the expected
        // literals are compared as UTF-8.
        for (const std::string &l : linhas())
            if (l.rfind("|1", 0) == 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // A foreign customer: state EX and no tax number. The note helpers call this once for each
    // note.
    long cliente() {
        return builder().addEntity({.name = "Meat Importers Ltd",
                                    .cpfCnpj = "",
                                    .stateReg = "",
                                    .uf = "EX",
                                    .personType = "E",
                                    .customer = true});
    }
    long fornecedor() {
        // The returned id matters to the callers: it is the second field of the 1110 line and the
        // number looked up among the keys for block 0.
        return builder().addEntity({.name = "Trading Pantanal Ltda",
                                    .cpfCnpj = "60701190000104",
                                    .stateReg = "283456780",
                                    .uf = "MS",
                                    .municipality = 5002704,
                                    .supplier = true});
    }
    // An invoice of a shipped order invoiced by note `numero`, with one container.
    void exportacao(long invoice, long numero, db::DateTime embarque, db::DateTime averbacao,
                    bool indireta, const std::string &situacaoNota = "N") {
        // The keys derive from the invoice number: the order is invoice * 10 and the container
        // invoice * 100. Invoice 1 therefore has order 10 and container 100, and the tests use
        // those two numbers literally. Changing a factor breaks canceladaDoPedido and the rows
        // that link bought notes to container 100.
        builder().insert(
            "KORVA_VEN.PEDIDO",
            {{"SEQUENCIAL_PEDIDO", invoice * 10}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
        // The destination 1600 is the country inserted by pais(), which a test has to call as well
        // for 1100 to end in its code.
        builder().insert(
            "KORVA_VEN.ORDEM_VENDA",
            {{"ID_ORDEM_VENDA", invoice}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 1600}});
        // These values reappear in k1100. NUMERO_RE is written with its digits alone,
        // 24/0123456-001 becoming 240123456001, and the shipping date in DATA_BL fills the dates
        // on both sides of BL-77.
        builder().insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", invoice},
                                               {"ID_ORDEM_VENDA", invoice},
                                               {"TIPO_DECLARACAO_EXP", 0},
                                               {"NUMERO_DECLARACAO_EXP", "2401234567"},
                                               {"DATA_DECLARACAO_EXP", data(2024, 3, 5)},
                                               {"NUMERO_RE", "24/0123456-001"},
                                               {"NUMERO_BL", "BL-77"},
                                               {"DATA_BL", embarque},
                                               {"DATA_AVERBACAO_SD", averbacao}});
        // The container joins the order to the invoice and carries the direct or indirect flag,
        // which reaches the fifth field of 1100 as 0 or 1.
        builder().insert("KORVA_VEN.CONTAINER", {{"ID_CONTAINER", invoice * 100},
                                                 {"SEQUENCIAL_PEDIDO", invoice * 10},
                                                 {"ID_INVOICE", invoice},
                                                 {"EXPORTACAO_INDIRETA", indireta ? 1 : 0}});
        erpdb::ItemData carne = carneExportada();
        carne.cfop = indireta ? 7501 : 7101;
        carne.quantity = 1000;
        carne.unitPrice = 20;
        // The note has no column naming the invoice; it is linked through the order number alone.
        // That is why a second note of the same order also belongs to the export. The access key
        // is the same literal for each note created here.
        builder().addOutgoing({.company = 1,
                               .entity = cliente(),
                               .number = numero,
                               .issued = data(2024, 3, 4),
                               .situation = situacaoNota,
                               .extra = {{"SEQUENCIAL_PEDIDO", invoice * 10},
                                         {"CHAVE_ACESSO", "5024031122233300018155001"}}},
                              {carne});
    }
    // Note 502 of order 10, cancelled, with the item.
    void canceladaDoPedido(const erpdb::ItemData &item) {
        // Order 10 is the order of invoice 1, so exportacao must have been called with invoice 1
        // for this note to belong to an export. No access key is given, which leaves that field
        // empty in the line: "|1105|55|1|502||04032024|M41|".
        builder().addOutgoing({.company = 1,
                               .entity = cliente(),
                               .number = 502,
                               .issued = data(2024, 3, 4),
                               .situation = "C",
                               .extra = {{"SEQUENCIAL_PEDIDO", 10}}},
                              {item});
    }
    // The exported meat, a registered material without product.
    erpdb::ItemData carneExportada() {
        // The material is inserted only when absent, because a test reaches this method more than
        // once: through each exportacao and again when it builds the item of the cancelled note.
        // Inserting code 41 twice would repeat the key.
        if (escalar("SELECT COUNT(*) FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 41")
                .toInteger() == 0)
            builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 41},
                                                    {"NOME", "Carne bovina"},
                                                    {"UNIDADE_MEDIDA", "KG"},
                                                    {"NCM", "02023000"}});
        erpdb::ItemData carne;
        carne.material = 41;
        return carne;
    }
    void pais() {
        // 1100 takes its country from CODIGO_SISCOMEX, hence the final 160 in the expected line
        // and not 1600 or 01600.
        builder().insert("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 1600},
                                            {"NOME", "China"},
                                            {"CODIGO_SISCOMEX", "160"},
                                            {"CODIGO_BACEN", "01600"}});
    }
};

// The dates are fixed, so this line fits only an export shipped on 10 March and registered on 2
// April 2024. The one variable part is the fifth field.
const char *const k1100 = "|1100|0|2401234567|05032024|%s|240123456001|10032024|BL-77|10032024|"
                          "02042024|10|160|";

std::string r1100(const char *natExp) {
    // snprintf cuts the text at 199 characters without failing; with a one-character natExp the
    // line takes 83, so there is room to spare.
    char b[200];
    std::snprintf(b, sizeof b, k1100, natExp);
    return b;
}

TEST_F(Bloco1, AnEmptyPeriodWritesTheOpenerTheIndicatorsAndTheCloser) {
    empresa();
    const long id = apuracao(2024, 3);
    // 1010 is written even when nothing happened, so the opener says 0 and the closer counts three
    // lines: 1001, 1010 and itself.
    EXPECT_EQ(bloco1(id), (std::vector<std::string>{"|1001|0|", "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|",
                                                    "|1990|3|"}));
}

TEST_F(Bloco1, ADirectExportWritesItsNoteItemsAndNoIndirectNotes) {
    empresa();
    pais();
    const long id = apuracao(2024, 3);
    exportacao(1, 501, data(2024, 3, 10), data(2024, 4, 2), false);
    // Only the first indicator of 1010 turns to S. Material 41 comes out as M41, and the closer
    // counts the export's two lines as well as the three of an empty period, which makes 5.
    EXPECT_EQ(bloco1(id),
              (std::vector<std::string>{"|1001|0|", "|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|", r1100("0"),
                                        "|1105|55|1|501|5024031122233300018155001|04032024|M41|",
                                        "|1990|5|"}));
    // The exported item, named by 1105 alone (an own NF-e has no item lines), is in 0200.
    EXPECT_EQ(linha("0200").substr(0, 10), "|0200|M41|");
}

// Under each 1105 line of an indirect export come the notes bought for that container and
// item, the item matched by its code as text.
TEST_F(Bloco1, AnIndirectExportWritesTheNotesBoughtForEachContainerAndItem) {
    empresa();
    pais();
    const long id = apuracao(2024, 3);
    exportacao(1, 501, data(2024, 3, 10), data(2024, 4, 2), true);
    const long trading = fornecedor();
    // Two lines of material 41 and one of material 42, each of 600 KG. Only the first two match
    // the exported item, so 1110 must add them to 1200 and leave the third out. The sum is not
    // limited to the 1000 sold on the export note.
    erpdb::ItemData carne;
    carne.material = 41;
    carne.cfop = 1501;
    carne.quantity = 600;
    carne.unit = "KG";
    carne.unitPrice = 18;
    erpdb::ItemData outra = carne;
    outra.material = 42;
    // The note is dated in February, before the period. It is found through its link to the
    // container, so its own date must not exclude it.
    const long nota = builder().addIncoming(
        {.company = 1, .entity = trading, .number = 9001, .issued = data(2024, 2, 20)},
        {carne, carne, outra});
    // A container of an invoice that is not in the database, with no bought note linked to it. It
    // must add no line.
    builder().insert("KORVA_VEN.CONTAINER", {{"ID_CONTAINER", 999}, {"ID_INVOICE", 77}});
    // The link ties the bought note to container 100, the one exportacao derived from invoice 1.
    builder().insert("KORVA_VEN.CONTAINER_EXPORT_INDIRETA", {{"ID_CONTAINER_EXPORT_INDIRETA", 1},
                                                             {"ID_CONTAINER", 100},
                                                             {"SEQUENCIAL_NOTA_ENTRADA", nota}});
    const std::vector<std::string> b = bloco1(id);
    const std::vector<std::string> esperado = {
        "|1001|0|",
        "|1010|S|N|N|N|N|N|N|N|N|N|N|N|N|",
        r1100("1"),
        "|1105|55|1|501|5024031122233300018155001|04032024|M41|",
        "|1110|" + std::to_string(trading) + "|55|1|9001|20022024|||1200|KG|",
        "|1990|6|"};
    EXPECT_EQ(b, esperado);
    // Block 0 gets the supplier and the unit, of the exported item and of the bought notes.
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = " + std::to_string(trading)), 1);
    EXPECT_EQ(chaves("CHAVE = 11 AND CARACTER = 'KG'"), 2);
}

TEST_F(Bloco1, TheRegistrationDateChoosesTheInvoicesWhenTheAssessmentSaysSo) {
    struct Caso {
        int averbacao;
        std::vector<long> notas;
    };
    // With the flag at 0 the shipping date decides and only note 501 falls in March; with 1 the
    // registration date decides and only 502 does. Both notes are issued on 4 March, so the issue
    // date cannot explain the result.
    for (const Caso &c : {Caso{0, {501}}, Caso{1, {502}}}) {
        SCOPED_TRACE(c.averbacao);
        // Each case starts from a new fixture, since it inserts the same keys again. TearDown
        // comes first because the framework has already run SetUp for this test and will run
        // TearDown after it, so the calls stay paired.
        TearDown();
        SetUp();
        empresa();
        pais();
        const long id = apuracao(2024, 3, {{"UTILIZA_DATA_AVERBACAO_1100", c.averbacao}});
        // Shipped in March, registered in April; shipped in February, registered in March.
        exportacao(1, 501, data(2024, 3, 10), data(2024, 4, 2), false);
        // Registration on 1 March also checks that the first day of the period counts as inside.
        exportacao(2, 502, data(2024, 2, 28), data(2024, 3, 1), false);
        std::vector<long> notas;
        // In "|1105|55|1|501|..." the note number starts at position 11. The fixed cut holds only
        // for a two-digit model, a one-digit series and a three-digit number.
        for (const std::string &l : bloco1(id))
            if (l.rfind("|1105|", 0) == 0)
                notas.push_back(std::stol(l.substr(11, 3)));
        EXPECT_EQ(notas, c.notas);
    }
}

TEST_F(Bloco1, CancelledNotesStayInTheExportOnlyWhenTheAssessmentKeepsThem) {
    for (int considera : {0, 1}) {
        SCOPED_TRACE(considera);
        TearDown();
        SetUp();
        empresa();
        pais();
        const long id = apuracao(2024, 3, {{"CONSIDERA_NOTA_CANCELADA_1100", considera}});
        exportacao(1, 501, data(2024, 3, 10), data(2024, 4, 2), false);
        // A second note of the same order, cancelled.
        erpdb::ItemData carne = carneExportada();
        // The cancelled note sells the same material under the same CFOP as the valid one, so its
        // cancellation is what decides whether it gets a line.
        carne.cfop = 7101;
        carne.unitPrice = 5;
        canceladaDoPedido(carne);
        int linhas1105 = 0;
        // The comparison is evaluated before the addition, so each 1105 line adds 1 and the others
        // 0.
        for (const std::string &l : bloco1(id))
            linhas1105 += l.rfind("|1105|", 0) == 0;
        EXPECT_EQ(linhas1105, considera ? 2 : 1);
    }
}

// 014 keeps a cancelled note of the order (1105) and a cancelled bought note (1110) whatever
// the assessment says; 016 and 015 only when it keeps them.
TEST_F(Bloco1, CancelledNotesOf014StayInTheExportWhateverTheAssessmentSays) {
    // The bought note appears under both sales notes because both belong to order 10 and sell the
    // same item. TRADING holds the place of the supplier's id, which is known only after it is
    // inserted in each pass.
    const std::vector<std::string> mantidas = {
        "|1105|55|1|501|5024031122233300018155001|04032024|M41|",
        "|1110|TRADING|55|1|9001|20022024|||1200|KG|", "|1105|55|1|502||04032024|M41|",
        "|1110|TRADING|55|1|9001|20022024|||1200|KG|"};
    for (int considera : {0, 1}) {
        SCOPED_TRACE(considera);
        TearDown();
        SetUp();
        empresa();
        pais();
        const long id = apuracao(2024, 3, {{"CONSIDERA_NOTA_CANCELADA_1100", considera}});
        exportacao(1, 501, data(2024, 3, 10), data(2024, 4, 2), true);
        erpdb::ItemData carne = carneExportada();
        carne.cfop = 7501;
        carne.quantity = 1000;
        carne.unitPrice = 5;
        canceladaDoPedido(carne);
        // The same item is turned into the purchase only after the cancelled sale has been
        // inserted with 7501 and 1000. The single purchase line of 1200 gives the quantity
        // expected in 1110.
        carne.cfop = 1501;
        carne.quantity = 1200;
        carne.unit = "KG";
        carne.unitPrice = 18;
        const long trading = fornecedor();
        const long nota = builder().addIncoming({.company = 1,
                                                 .entity = trading,
                                                 .number = 9001,
                                                 .issued = data(2024, 2, 20),
                                                 .situation = "C"},
                                                {carne});
        builder().insert("KORVA_VEN.CONTAINER_EXPORT_INDIRETA",
                         {{"ID_CONTAINER_EXPORT_INDIRETA", 1},
                          {"ID_CONTAINER", 100},
                          {"SEQUENCIAL_NOTA_ENTRADA", nota}});
        std::vector<std::string> esperado = mantidas;
        for (std::string &l : esperado)
            if (const auto p = l.find("TRADING"); p != std::string::npos)
                l.replace(p, 7, std::to_string(trading));
        // Generates the same assessment in the version given and keeps only the note lines, in the
        // order written, so that differences elsewhere in the block do not matter. These lines
        // hold plain ASCII and need no conversion.
        const auto exportadas = [&](const efd::VersaoEfd &versao) {
            std::vector<std::string> out;
            for (const std::string &l :
                 linhasDaVersao(versao, id, data(2024, 3, 1), data(2024, 3, 31)))
                if (l.rfind("|1105|", 0) == 0 || l.rfind("|1110|", 0) == 0)
                    out.push_back(l);
            return out;
        };
        // When cancelled notes are not kept, one line is left: note 501. The cancelled sale
        // disappears with its 1110, and so does the cancelled purchase under the valid sale.
        const std::vector<std::string> conforme =
            considera ? esperado : std::vector<std::string>{esperado[0]};
        EXPECT_EQ(exportadas(efd::kVersao308), conforme);
        EXPECT_EQ(exportadas(efd::kVersao306), conforme);
        EXPECT_EQ(exportadas(efd::kVersao303), esperado);
    }
}

// Each source of block 1 turns its own indicator of 1010 to "S".
TEST_F(Bloco1, EachSourceSetsItsIndicator) {
    // Each case pairs the rows of one source with the whole 1010 line, so it also proves that the
    // other indicators stay N.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        const char *r1010;
    };
    const Caso casos[] = {
        {"1400",
         [this] {
             // The city carries the same municipality code as the producer below. This source sets
             // the fifth indicator.
             builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003207},
                                                   {"NOME", "Corumbá"},
                                                   {"UF", "MS"},
                                                   {"CODIGO_MUNICIPIO_IBGE", 5003207},
                                                   {"CODIGO_GIA", "26"}});
             const long produtor = builder().addEntity({.name = "Fazenda Boa Vista",
                                                        .cpfCnpj = "52998224725",
                                                        .uf = "MS",
                                                        .municipality = 5003207,
                                                        .personType = "F",
                                                        .supplier = true});
             erpdb::ItemData boi;
             boi.material = 7;
             boi.cfop = 1101;
             boi.quantity = 10;
             boi.unit = "CB";
             boi.unitPrice = 3000.009;
             builder().addIncoming({.company = 1,
                                    .entity = produtor,
                                    .issued = data(2024, 3, 3),
                                    .extra = {{"ORIGEM", "FE"}}},
                                   {boi});
         },
         "|1010|N|N|N|N|S|N|N|N|N|N|N|N|N|"},
        {"1601",
         [this] {
             // The UPDATE acts on rows that already exist, so the company must have been inserted
             // before prepara runs. This source sets the seventh indicator.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
             builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"DATA_EMISSAO", data(2024, 3, 8)},
                                                  {"STATUS", "A"},
                                                  {"ID_TARIFA_CARTAO", 3},
                                                  {"VALOR_TOTAL", 150.0},
                                                  {"ID_ENTIDADE_OPERADORA", 31},
                                                  {"ID_ENTIDADE_INTERMEDIADOR", 32}});
         },
         "|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
        {"1700",
         [this] {
             // Emission form 5 alone is enough to set the eighth indicator; no contingency
             // sequence is inserted.
             erpdb::ItemData carne;
             carne.unitPrice = 10;
             builder().addOutgoing({.company = 1,
                                    .number = 700,
                                    .issued = data(2024, 3, 8),
                                    .extra = {{"FORMA_EMISSAO", "5"}}},
                                   {carne});
         },
         "|1010|N|N|N|N|N|N|N|S|N|N|N|N|N|"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        empresa();
        // The 1400 option is on in all three cases, yet its indicator stays N in the other two:
        // the option without producers' notes does not set it.
        const long id = apuracao(2024, 3, {{"GERA_BLOCO_1400", 1}});
        c.prepara();
        const std::vector<std::string> b = bloco1(id);
        // The second line is read by index, so the test stops here if the block is shorter.
        ASSERT_GE(b.size(), 2u);
        EXPECT_EQ(b[1], c.r1010);
    }
}

TEST_F(Bloco1, TheValuesOfProducersNotesGoToTheirMunicipality) {
    empresa();
    const long id = apuracao(2024, 3, {{"GERA_BLOCO_1400", 1}});
    builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003207},
                                          {"NOME", "Corumbá"},
                                          {"UF", "MS"},
                                          {"CODIGO_MUNICIPIO_IBGE", 5003207},
                                          {"CODIGO_GIA", "26"}});
    // The producers differ only in tax number and TIPO_PRODUTOR and share one municipality, so
    // their values can meet in a single line.
    auto produtor = [&](const char *cpf, const char *tipo) {
        return builder().addEntity({.name = "Fazenda",
                                    .cpfCnpj = cpf,
                                    .uf = "MS",
                                    .municipality = 5003207,
                                    .personType = "F",
                                    .supplier = true,
                                    .extra = {{"TIPO_PRODUTOR", tipo}}});
    };
    erpdb::ItemData boi;
    boi.material = 7;
    boi.cfop = 1101;
    boi.quantity = 1;
    boi.unit = "CB";
    boi.unitPrice = 1000.25;
    long n = 0;
    // The third note differs from the first in producer type, A instead of P, and the fourth in
    // origin, NF instead of FE. Each is worth 1000.25, so the total tells how many were counted.
    for (const auto &[entidade, origem] : {std::pair{produtor("52998224725", "P"), "FE"},
                                           std::pair{produtor("11144477735", "P"), "ES"},
                                           std::pair{produtor("39053344705", "A"), "FE"},
                                           std::pair{produtor("15350946056", "P"), "NF"}})
        builder().addIncoming({.company = 1,
                               .entity = entidade,
                               .number = ++n,
                               .issued = data(2024, 3, 3),
                               .extra = {{"ORIGEM", origem}}},
                              {boi});
    std::vector<std::string> r1400;
    for (const std::string &l : bloco1(id))
        if (l.rfind("|1400|", 0) == 0)
            r1400.push_back(l);
    // 2000,50 is two of the four notes, 2 * 1000.25, added into one line because item and
    // municipality are the same. The amount is written with a decimal comma.
    EXPECT_EQ(r1400, std::vector<std::string>{"|1400|7|5003207|2000,50|"});
    // Block 0's unit step grouped by unit too: the unit reached key 11.
    EXPECT_EQ(chaves("CHAVE = 11 AND CARACTER = 'CB'"), 1);
}

// Form 2 is "02", form 5 "01"; the run's last number comes from its contingency sequence and
// the cancelled notes and voided numbers inside it become 1710 lines.
TEST_F(Bloco1, ContingencyNotesWriteTheirRunsAndTheNumbersVoidedInside) {
    empresa();
    const long id = apuracao(2024, 3);
    erpdb::ItemData carne;
    carne.unitPrice = 10;
    // Notes 101 to 103 form the run of form 2, with 102 cancelled inside it, and 301 is a run by
    // itself. Note 400 has form 1 and must not appear.
    for (const auto &[numero, forma, situacao] :
         {std::tuple{101L, "2", "N"}, std::tuple{102L, "2", "C"}, std::tuple{103L, "2", "N"},
          std::tuple{301L, "5", "N"}, std::tuple{400L, "1", "N"}})
        builder().addOutgoing({.company = 1,
                               .number = numero,
                               .issued = data(2024, 3, 8),
                               .situation = situacao,
                               .extra = {{"FORMA_EMISSAO", forma}}},
                              {carne});
    // The sequence covers 101 to 110, so the run ends at 110 although its last note is 103, and
    // AUT-9 closes its line. The run of 301 has no sequence: it ends at its own number and has 0
    // in that place.
    builder().insert("KORVA_NFE.SEQUENCIA_CONTINGENCIA", {{"ID_SEQUENCIA_CONTINGENCIA", 1},
                                                          {"CODIGO_EMPRESA", 1},
                                                          {"SERIE", "1"},
                                                          {"DATA", data(2024, 3, 8)},
                                                          {"NUMERO_INICIAL", 101},
                                                          {"NUMERO_FINAL", 110},
                                                          {"AUTORIZACAO", "AUT-9"}});
    // The voided 105 to 107 lie beyond note 103 but within the sequence, so they count as inside
    // the run only because it extends to 110.
    builder().insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 1},
                                                    {"CODIGO_EMPRESA", 1},
                                                    {"SERIE", "1"},
                                                    {"NUMERO_INICIAL", 105},
                                                    {"NUMERO_FINAL", 107},
                                                    {"DATA_INUTILIZACAO", data(2024, 3, 9)}});
    builder().insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 2},
                                                    {"CODIGO_EMPRESA", 1},
                                                    {"SERIE", "1"},
                                                    {"NUMERO_INICIAL", 200},
                                                    {"NUMERO_FINAL", 201},
                                                    {"DATA_INUTILIZACAO", data(2024, 3, 9)}});
    std::vector<std::string> r17;
    // The prefix "|17" takes 1700 and 1710 together, which lets the comparison check that the 1710
    // lines follow the run they belong to. The runs come in order of their code, so 01 with note
    // 301 precedes 02 with note 101.
    for (const std::string &l : bloco1(id))
        if (l.rfind("|17", 0) == 0)
            r17.push_back(l);
    // The voided 200 to 201 lie outside both runs.
    EXPECT_EQ(
        r17, (std::vector<std::string>{"|1700|01|55|1||301|301|0|", "|1700|02|55|1||101|110|AUT-9|",
                                       "|1710|102|102|", "|1710|105|107|"}));
}

TEST(Layout316Bloco1, DeclaresTheFieldCountsOfThePublishedLayout) {
    efd::Layout l = efd::Layout316();
    // The counts include the register code itself: 1010 is the code and 13 indicators, and 1710 is
    // the code with a first and a last number.
    for (const auto &[registro, campos] :
         {std::pair{"1010", 14}, std::pair{"1100", 12}, std::pair{"1105", 7}, std::pair{"1110", 10},
          std::pair{"1400", 4}, std::pair{"1601", 6}, std::pair{"1700", 8}, std::pair{"1710", 3}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, registro);
        // A register missing from the layout ends the test here, before the null pointer would be
        // read; a wrong count does not, so the remaining registers are still checked.
        ASSERT_NE(r, nullptr) << registro;
        EXPECT_EQ(r->campos, campos) << registro;
    }
}

} // namespace
