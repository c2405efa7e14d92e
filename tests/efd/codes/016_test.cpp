/*
 * Exports the same database rows through the EFD form under two layout versions, kVersao312 for
 * code 017 and kVersao308 for code 016, and compares the lines of a chosen record with literal
 * ones. The differences stand in a table whose entries hold the period's columns, a function that
 * adds rows, a record code and the lines expected from either layout. The loop after the table
 * resets the fixture for an entry, creates company and period, runs that function and then exports
 * twice, so both files come from the same rows. Two smaller tests look at the text that lists the
 * layout differences and at two form methods called without an export.
 */
#include "efd/v018/bloco_k_fixture.h"

#include "efd/codes/016.h"
#include "efd/codes/017.h"
#include "efd/engine/declaracao.h"
#include "efd/v018/layout.h"

#include "common/rotinas_texto.h"

namespace {

// The 017 and 016 writers on the same data: what 016 writes differently from 017.
class Layout308 : public BlocoKFixture {
protected:
    // Runs one export from start to end: builds the form for the given version and March 2022,
    // clicks its button, checks that it reports a file, then returns the file's lines as UTF-8.
    // The expectations inside do not stop the run, so after a failure the caller still gets a
    // vector to compare, possibly an empty one.
    std::vector<std::string> gera(const efd::VersaoEfd &versao, long id) {
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2022, 3, 1),
                                   data(2022, 3, 31), caminho, std::nullopt, versao);
        EXPECT_EQ(f.caption(), versao.caption);
        // The form is shown modeless so that control comes back here and the test can click the
        // button itself.
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        // On failure the output names the layout code and the last message collected, which is the
        // likeliest reason for the lack of a file. The empty check must stay, as back() on an
        // empty container is undefined.
        EXPECT_TRUE(f.ArquivoGerado())
            << versao.codigo << (mensagens.empty() ? "" : mensagens.back());
        guardaArtefato();
        std::vector<std::string> out;
        // The exported text is in Windows-1252 while the literals of this source are UTF-8.
        // Without the conversion an accented name could not match: the í of "Frigorífico" is one
        // byte in the first encoding and two in the second.
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // Keeps the lines whose first field is the given code, in file order. rfind with position 0
    // can match at the start alone, so a code in a later field does not count, and the closing bar
    // keeps a shorter code from matching a longer one. When no line matches the result is empty,
    // which is how a case states that a record must be absent.
    static std::vector<std::string> de(const std::vector<std::string> &linhas,
                                       const std::string &codigo) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    // A customer that also returns goods, and a line of goods of material 1001.
    long clienteMs() {
        return builder().addEntity({.name = "Cliente MS",
                                    .cpfCnpj = "11444777000161",
                                    .stateReg = "ISENTO",
                                    .uf = "MS",
                                    .supplier = true,
                                    .customer = true});
    }
    // The default CFOP suits a sale; the incoming notes pass their own, such as 1202 for a return.
    // The line's total follows from quantity and unit price: 10 at 100.01 shows up as 1000,10 in
    // the C190 case.
    static erpdb::ItemData mercadoria(double quantidade, double preco, int cfop = 5101) {
        erpdb::ItemData i;
        i.material = 1001;
        i.quantity = quantidade;
        i.unitPrice = preco;
        i.cfop = cfop;
        return i;
    }
    // The builder hands back the sequence number of an outgoing note, but the tables that point at
    // notes use ID_NOTA_FISCAL, so the cases translate one into the other here.
    db::Value idSaida(long seq) {
        return escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = " +
                       std::to_string(seq));
    }
    // The same translation for incoming notes, whose sequence numbers belong to another table. A
    // sequence from addIncoming must come here and not to idSaida, which would look it up among
    // the outgoing notes.
    db::Value idEntrada(long seq) {
        return escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = " +
                       std::to_string(seq));
    }
    // Adds the municipality that the producers and the freight notes refer to by 5003207, the code
    // that also appears in the 1400 lines.
    void corumba() {
        builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003207},
                                              {"NOME", "Corumbá"},
                                              {"UF", "MS"},
                                              {"CODIGO_MUNICIPIO_IBGE", 5003207},
                                              {"CODIGO_GIA", "26"}});
    }
    // A producer's note of cattle of the given origin.
    void compraProdutor(long numero, const char *cpf, const char *origem, double valor) {
        // Every call adds a producer of its own, which is why the caller passes a different CPF
        // each time. Personal type F and TIPO_PRODUTOR P are what mark this entity out from the
        // other suppliers.
        const long produtor = builder().addEntity({.name = "Fazenda",
                                                   .cpfCnpj = cpf,
                                                   .uf = "MS",
                                                   .municipality = 5003207,
                                                   .personType = "F",
                                                   .supplier = true,
                                                   .extra = {{"TIPO_PRODUTOR", "P"}}});
        // A single head at the full price, so the note's total is valor itself and the 1400 sums
        // can be checked by hand.
        erpdb::ItemData boi;
        boi.material = 7;
        boi.cfop = 1101;
        boi.quantity = 1;
        boi.unit = "CB";
        boi.unitPrice = valor;
        // The origin goes on the note and not on the item. It is what separates the two purchases
        // of the 1400 case, which are otherwise alike but for producer, number and price.
        builder().addIncoming({.company = 1,
                               .entity = produtor,
                               .number = numero,
                               .issued = data(2022, 3, 3),
                               .extra = {{"ORIGEM", origem}}},
                              {boi});
    }
    // Freight collected in Corumbá, one item per unit.
    void freteDuasUnidades() {
        corumba();
        // Both pairs must deduce to the same type, here a C string and a double, or the braced
        // list would not compile. The values add up to 150.2 + 249.7 = 399.9, the single amount
        // expected in 1400.
        for (const auto &[unidade, valor] : {std::pair{"UN", 150.2}, std::pair{"TON", 249.7}}) {
            erpdb::ItemData f;
            f.material = 9;
            f.cfop = 5352;
            f.unit = unidade;
            f.unitPrice = valor;
            // The number is derived from the value so that the two notes differ: 150.2 gives note
            // 17 and 249.7 gives note 18. The starting municipality is a column of the note, and
            // no entity is named.
            builder().addOutgoing({.company = 1,
                                   .model = "57",
                                   .number = valor > 200 ? 18 : 17,
                                   .issued = data(2022, 3, 10),
                                   .extra = {{"CODIGO_MUNICIPIO_INICIO_CTE", 5003207}}},
                                  {f});
        }
    }
    // Some stock for K200 and the picanha of deboning order 20 (5 to 6 March): 30 kg.
    void producao() {
        // The rows are added from the referenced to the referring: material before its balance,
        // product, line and family before the order, and the order before its lot.
        material(960, "Sal grosso", "KG", "01");
        almoxarifado(1, 0);
        saldo(1, 960, data(2022, 3, 1), 0, 12.5);
        produto(2001, "Picanha", "KG");
        linhaProducao(2, "D");
        familia(2, "DS");
        // The order's two dates come back as the start and end of the K230 line, 05032022 and
        // 06032022.
        ordem({20, 2, 2, data(2022, 3, 5), data(2022, 3, 6)});
        // Lot 201 belongs to order 20 and holds 30 kg of product 2001, written as 30,000 in K230.
        // The line's document code DS-202203 joins the family's DS with the year and month.
        lote(201, 20, 2001, 30, 12, data(2022, 3, 6));
    }
};

TEST_F(Layout308, EachDifferenceAsEachCodeWritesIt) {
    // One difference between the layouts. An empty list of expected lines means that the layout
    // must not write the record at all, so a stray line fails the case as much as a missing one.
    struct Caso {
        const char *nome;
        // Columns handed to apuracao() for the period's row. Switches kept on the company are not
        // set here but by an UPDATE inside prepara.
        erpdb::Columns apuracao;
        // Adds the rows of the case. It runs after the company and the period exist, so it may
        // update the one and look up the other.
        std::function<void()> prepara;
        const char *registro;
        // Compared as whole vectors, so the order of the lines counts as well as their text.
        std::vector<std::string> de017, de016;
    };
    // Building the table runs none of the functions. They capture this and are called later from
    // the loop, when the fixture has been reset for their own case.
    const Caso casos[] = {
        {"0000 names its code",
         {},
         [] {},
         "0000",
         {"|0000|017|0|01032022|31032022|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"},
         {"|0000|016|0|01032022|31032022|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"}},
        {"a producer's purchase of origin ES is no 1400 value",
         {{"GERA_BLOCO_1400", 1}},
         [this] {
             // The municipality goes in first because the producers that follow refer to it.
             corumba();
             compraProdutor(1, "52998224725", "FE", 1000.25);
             // The origin makes the difference: 017 adds both purchases, 1000.25 + 300.50 =
             // 1300,75, whereas 016 leaves the ES one out and keeps 1000,25.
             compraProdutor(2, "11144477735", "ES", 300.5);
         },
         "1400",
         {"|1400|7|5003207|1300,75|"},
         {"|1400|7|5003207|1000,25|"}},
        {"card receipts in 1601 whatever the company's flag, their total also in the sixth field",
         {},
         [this] {
             // With the flag at 0, 017 writes no 1601 for the receipt below, while 016 writes it
             // regardless. A flag of 1 would hide that difference.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 0");
             // Operator 31 and intermediary 32 come out unchanged as the participants of the 1601
             // line. The value 150.4 fills both the total and the field after 0,00.
             builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"DATA_EMISSAO", data(2022, 3, 8)},
                                                  {"STATUS", "A"},
                                                  {"ID_TARIFA_CARTAO", 3},
                                                  {"VALOR_TOTAL", 150.4},
                                                  {"ID_ENTIDADE_OPERADORA", 31},
                                                  {"ID_ENTIDADE_INTERMEDIADOR", 32}});
         },
         "1601",
         {},
         {"|1601|31|32|150,40|0,00|150,40|"}},
        {"a natural person only a card receipt names: no registration in 0150",
         {},
         [this] {
             // The flag is on because 017 ignores card receipts without it, as the previous case
             // shows, and then its 0150 would have no reason to list these two.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
             // The company is added before the person, and 0150 numbers them 1 and 2 in that
             // order.
             const long j = builder().addEntity({.name = "Cartoes MS",
                                                 .cpfCnpj = "11444777000161",
                                                 .stateReg = "283456780",
                                                 .uf = "MS",
                                                 .supplier = true});
             // The person gets no state registration of his own, so one in 0150 can come from the
             // rural property below and from nowhere else in this case.
             const long f = builder().addEntity({.name = "Jose",
                                                 .cpfCnpj = "52998224725",
                                                 .uf = "MS",
                                                 .personType = "F",
                                                 .supplier = true});
             // This receipt is the sole link between the two entities and the period: no note
             // names them, yet both layouts list them in 0150.
             builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"DATA_EMISSAO", data(2022, 3, 8)},
                                                  {"STATUS", "A"},
                                                  {"ID_TARIFA_CARTAO", 3},
                                                  {"VALOR_TOTAL", 80.2},
                                                  {"ID_ENTIDADE_OPERADORA", f},
                                                  {"ID_ENTIDADE_INTERMEDIADOR", j}});
             // 017 takes the producer's registration from here and keeps its digits, turning
             // 28.345.679-9 into 283456799. 016 leaves the field blank.
             builder().insert("KORVA_VEN.PROPRIEDADE_RURAL",
                              {{"ID_PROPRIEDADE_RURAL", 1},
                               {"ID_ENTIDADE", f},
                               {"INSCRICAO_PRODUTOR", "28.345.679-9"}});
         },
         "0150",
         {"|0150|1|Cartoes MS|01058|11444777000161||283456780|||||||",
          "|0150|2|Jose|01058||52998224725|283456799|||||||"},
         {"|0150|1|Cartoes MS|01058|11444777000161||283456780|||||||",
          "|0150|2|Jose|01058||52998224725||||||||"}},
        {"a bank receipt is no 1601 value",
         {},
         [this] {
             // With the flag on, the missing 1601 line in 016 cannot be put down to the company's
             // setting.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1");
             const long banco = builder().addEntity({.name = "Banco Pantanal",
                                                     .cpfCnpj = "11444777000161",
                                                     .stateReg = "ISENTO",
                                                     .uf = "MS",
                                                     .supplier = true});
             // The bank movement names an agency and not an entity. The agency's ID_ENTIDADE is
             // the path to the bank that stands as participant 1 in the 1601 line.
             builder().insert(
                 "KORVA_FIN.AGENCIA",
                 {{"CODIGO_AGENCIA", 7}, {"NOME", "Agência Centro"}, {"ID_ENTIDADE", banco}});
             // Registers history 3 for the company; the movement below carries the same history
             // and the same company.
             builder().insert("KORVA_FIS.EMPRESA_HISTORICO_BANCARIO_EFD",
                              {{"CODIGO_EMPRESA", 1}, {"ID_HISTORICO_BANCARIO", 3}});
             builder().insert("KORVA_FIN.MOVIMENTO_BANCARIO",
                              {{"ID_MOVIMENTO_BANCARIO", 1},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_AGENCIA", 7},
                               {"ID_HISTORICO_BANCARIO", 3},
                               {"DATA_MOVIMENTO", data(2022, 3, 11)},
                               {"VALOR", 640.35}});
         },
         "1601",
         {"|1601|1||640,35|0,00|0,00|"},
         {}},
        {"no relieved ICMS in C197",
         {{"GERA_REGISTRO_C197", 1}},
         [this] {
             // The company's own C197 switch is set besides the period's column, so 016's silence
             // comes from the layout and not from a switch left off.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1");
             // The amounts agree with one another: 100 at 10 make a base of 1000, and 12% of it is
             // the relieved 120.
             erpdb::ItemData i = mercadoria(100, 10);
             i.extra = {{"COD_AJUSTE_ICMS_DESONERADO", "MS20000009"},
                        {"ALIQUOTA_DESONERACAO_ICMS", 12.0},
                        {"BASE_DESONERACAO_ICMS", 1000.0},
                        {"VALOR_DESONERACAO_ICMS", 120.0}};
             const long cliente = builder().addEntity({.name = "Cliente MS",
                                                       .cpfCnpj = "11444777000161",
                                                       .stateReg = "ISENTO",
                                                       .uf = "MS",
                                                       .customer = true});
             const long seq = builder().addOutgoing(
                 {.company = 1, .entity = cliente, .number = 5, .issued = data(2022, 3, 5)}, {i});
             // In the EFD layout C197 is a child of C195, the note's observation, so the note is
             // given one.
             builder().insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 1},
                                                             {"ID_NOTA_FISCAL", idSaida(seq)},
                                                             {"DESCRICAO", "Desoneração"}});
         },
         "C197",
         {"|C197|MS20000009|ICMS DESONERADO||1000,00|12,00|120,00|0,00|"},
         {}},
        {"two equal presumed-credit items: one line of their summed amounts",
         {{"GERA_REGISTRO_C197", 1}},
         [this] {
             // Each item carries a base of 10 × 52.5 = 525 and a credit of 3%, 15.75. The sums
             // expected in the one line are 1050,00 and 31,50.
             erpdb::ItemData i = mercadoria(10, 52.5);
             i.cstIcms = "090";
             i.extra = {{"COD_AJUSTE_CREDITO_PRESUMIDO", "MS90000001"},
                        {"BASE_CREDITO_PRESUMIDO", 525.0},
                        {"ALIQUOTA_CREDITO_PRESUMIDO", 3.0},
                        {"VALOR_CREDITO_PRESUMIDO", 15.75}};
             // The same item twice, so code and rate are equal and the two can be merged. Both
             // layouts must do so, which makes this a case of agreement and not of difference.
             const long seq = builder().addOutgoing(
                 {.company = 1, .number = 6, .issued = data(2022, 3, 25)}, {i, i});
             builder().insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 2},
                                                             {"ID_NOTA_FISCAL", idSaida(seq)},
                                                             {"DESCRICAO", "Crédito presumido"}});
         },
         "C197",
         {"|C197|MS90000001|CRÉDITO PRESUMIDO||1050,00|3,00|31,50|0,00|"},
         {"|C197|MS90000001|CRÉDITO PRESUMIDO||1050,00|3,00|31,50|0,00|"}},
        {"a note that only references another has no C110",
         {},
         [this] {
             // One entity serves both notes, as customer of the sale and as sender of the return,
             // hence the helper that sets both roles.
             const long cliente = clienteMs();
             const long venda = builder().addOutgoing(
                 {.company = 1, .entity = cliente, .number = 5, .issued = data(2022, 3, 5)},
                 {mercadoria(10, 10)});
             const long devolucao = builder().addIncoming(
                 {.company = 1, .entity = cliente, .number = 9, .issued = data(2022, 3, 20)},
                 {mercadoria(10, 10, 1202)});
             // The link is this row alone: the return has no text of its own. 017 writes C110 with
             // a fixed wording for it and 016 writes none.
             builder().insert("KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS",
                              {{"SEQUENCIAL_NOTA_ENTRADA", devolucao},
                               {"ID_NOTA_FISCAL_REFERENCIADA", idSaida(venda)}});
         },
         "C110",
         {"|C110|000002|NOTA SUPRIMENTOS REFERENCIADA|"},
         {}},
        {"C113 of a return: the returned sales of its own company, no incoming-screen link",
         {},
         [this] {
             const long cliente = clienteMs();
             // Adds a sale for the given company and returns its ID_NOTA_FISCAL, the key that both
             // link tables below expect.
             const auto saida = [&](int empresa, long numero) {
                 return idSaida(builder().addOutgoing({.company = empresa,
                                                       .entity = cliente,
                                                       .number = numero,
                                                       .issued = data(2022, 3, 5)},
                                                      {mercadoria(10, 10)}));
             };
             // Declarators are evaluated from left to right, so the sales are added as notes 5, 6
             // and 7. They differ in company or in the table that will link them to the return,
             // which is how a C113 line can be traced back to its source.
             const db::Value propria = saida(1, 5), outra = saida(2, 6), tela = saida(1, 7);
             // C113 is a child of C110 in the EFD layout, and the previous case shows that in 016
             // a mere reference brings no C110. This return therefore has a text of its own.
             const long devolucao = builder().addIncoming({.company = 1,
                                                           .entity = cliente,
                                                           .number = 9,
                                                           .issued = data(2022, 3, 20),
                                                           .extra = {{"OBSERVACOES", "Devolução"}}},
                                                          {mercadoria(10, 10, 1202)});
             // Both sales are linked as returned, but note 6 belongs to company 2. 017 lists it
             // all the same; 016 keeps to note 5 of the exporting company.
             for (const db::Value &devolvida : {propria, outra})
                 builder().insert("KORVA_NFE.NOTA_FISCAL_DEVOLUCAO",
                                  {{"ID_NOTA_FISCAL", idEntrada(devolucao)},
                                   {"ID_NOTA_FISCAL_DEVOLVIDA", devolvida}});
             // Note 7 is linked through the documents of the incoming note, a source that 017
             // follows and 016 does not.
             builder().insert(
                 "KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS",
                 {{"SEQUENCIAL_NOTA_ENTRADA", devolucao}, {"ID_NOTA_FISCAL_REFERENCIADA", tela}});
         },
         "C113",
         {"|C113|1|0|1|55|1||5|05032022||", "|C113|1|0|1|55|1||6|05032022||",
          "|C113|1|0|1|55|1||7|05032022||"},
         {"|C113|1|0|1|55|1||5|05032022||"}},
        {"no CHV_CTE for a model 67 CT-e",
         {},
         [this] {
             erpdb::ItemData frete;
             frete.material = 9;
             frete.cfop = 5352;
             frete.unitPrice = 300.25;
             // The note does have an access key, so the blank field in 016 is the layout's doing
             // and not a lack of data. The remaining fields are equal in both lines.
             builder().addOutgoing(
                 {.company = 1,
                  .model = "67",
                  .number = 11,
                  .issued = data(2022, 3, 6),
                  .extra = {{"CHAVE_ACESSO", "50220311222333000181670010000000111000000114"}}},
                 {frete});
         },
         "D100",
         {"|D100|1|0||67|00|1||11|50220311222333000181670010000000111000000114|06032022|"
          "06032022|0||300,25|0,00|9|300,25|0,00|0,00|300,25|||5002704||"},
         {"|D100|1|0||67|00|1||11||06032022|06032022|0||300,25|0,00|9|300,25|0,00|0,00|300,25|||"
          "5002704||"}},
        {"voided NF-e and NFC-e numbers and a denied NF-e in C100, their direction by series",
         {},
         [this] {
             // Tells the series apart by use. Of the voided numbers below, the one in series 2,
             // that of SERIE_MATERIA_PRIMA, is written with direction 0 and those in series 1 and
             // 4 with direction 1.
             builder().insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1},
                                                       {"SERIE", "1"},
                                                       {"SERIE_MATERIA_PRIMA", "2"},
                                                       {"SERIE_DEVOLUCAO_SAIDA", "4"}});
             // A range of voided numbers in KORVA_MAT.INUTILIZACAO_NFE, or of NFC-e numbers.
             const auto inutiliza = [this](const std::string &tabela, long id, const char *serie,
                                           long de, long ate, db::DateTime dia,
                                           erpdb::Columns c = {}) {
                 // The key column is named after the table, from the text behind the dot:
                 // KORVA_MAT.INUTILIZACAO_NFE gives ID_INUTILIZACAO_NFE. A table without a schema
                 // would work too, since npos + 1 wraps to 0 and the whole name is taken. The
                 // common columns join whatever the caller passed in c.
                 c.insert({{"ID_" + tabela.substr(tabela.find('.') + 1), id},
                           {"CODIGO_EMPRESA", 1},
                           {"SERIE", serie},
                           {"NUMERO_INICIAL", de},
                           {"NUMERO_FINAL", ate},
                           {"DATA_INUTILIZACAO", dia}});
                 builder().insert(tabela, c);
             };
             const std::string nfe = "KORVA_MAT.INUTILIZACAO_NFE";
             // A range is written number by number, so 20 to 21 gives two C100 lines.
             inutiliza(nfe, 1, "1", 20, 21, data(2022, 3, 10));
             // Dated on the last day of the period, which still counts.
             inutiliza(nfe, 2, "2", 30, 30, data(2022, 3, 31));
             // Dated on the first day, the other edge that counts. INDICADOR_OPERACAO is 1 here,
             // and the line is written with direction 1.
             inutiliza(nfe, 3, "4", 9, 9, data(2022, 3, 1), {{"INDICADOR_OPERACAO", 1}});
             // One day past the period: number 50 must appear in neither file.
             inutiliza(nfe, 4, "1", 50, 50, data(2022, 4, 1));
             // The NFC-e table yields model 65 where the other yields 55.
             inutiliza("KORVA_PDV.INUTILIZACAO_NFCE", 1, "3", 7, 7, data(2022, 3, 2));
             const erpdb::ItemData i = mercadoria(10, 10);
             // Situation G becomes code 04, and the line keeps number and key but no date or
             // amount. It comes ahead of the voided numbers. 017 writes no C100 for it.
             builder().addOutgoing({.company = 1,
                                    .number = 12,
                                    .issued = data(2022, 3, 5),
                                    .situation = "G",
                                    .extra = {{"CHAVE_ACESSO", "50220311222333000181550010000000121"
                                                               "000000120"}}},
                                   {i});
         },
         "C100",
         {},
         {"|C100|1|0||55|04|1|12|50220311222333000181550010000000121000000120||||||||||||||||||||"
          "|",
          "|C100|1|0||55|05|1|20||||||||||||||||||||||",
          "|C100|1|0||55|05|1|21||||||||||||||||||||||",
          "|C100|0|0||55|05|2|30||||||||||||||||||||||",
          "|C100|1|0||55|05|4|9||||||||||||||||||||||",
          "|C100|1|0||65|05|3|7||||||||||||||||||||||"}},
        {"a voided CT-e number in D100",
         {},
         [this] {
             builder().insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                                            {"SERIE", "1"},
                                                            {"NUMERO", 55},
                                                            {"DATA_CRIACAO", data(2022, 3, 15)}});
             // Number 56 falls a day after the period and must stay out, so 016 has a single line,
             // for number 55.
             builder().insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                                            {"SERIE", "1"},
                                                            {"NUMERO", 56},
                                                            {"DATA_CRIACAO", data(2022, 4, 1)}});
         },
         "D100",
         {},
         {"|D100|1|0||57|05|1||55|||||||||||||||||"}},
        {"C190's reduced base as recorded: rounded, 0,00 without a reduction",
         {},
         [this] {
             // The reduction expected is the difference between value and base, 1000.10 - 666.67 =
             // 333,43. Applying the 33.3333% to the value would give 333,37, so the two ways can
             // be told apart.
             erpdb::ItemData reduzido = mercadoria(10, 100.01);
             reduzido.cstIcms = "020";
             reduzido.icmsRate = 12;
             reduzido.icmsBase = 666.67;
             reduzido.icmsValue = 80.0;
             reduzido.extra = {{"REDUCAO_BASE_ICMS", 33.3333}};
             // Base and tax are left unset, yet the line shows the full 101,00 and 12% of it,
             // 12,12. With no reduction given, that field must read 0,00 and not be left blank.
             erpdb::ItemData cheio = mercadoria(2, 50.5);
             cheio.icmsRate = 12;
             builder().addOutgoing(
                 {.company = 1, .model = "01", .number = 14, .issued = data(2022, 3, 7)},
                 {reduzido, cheio});
         },
         "C190",
         {"|C190|000|5101|12,00|101,00|101,00|12,12|0,00|0,00|0,00|0,00||",
          "|C190|020|5101|12,00|1000,10|666,67|80,00|0,00|0,00|333,43|0,00||"},
         {"|C190|000|5101|12,00|101,00|101,00|12,12|0,00|0,00|0,00|0,00||",
          "|C190|020|5101|12,00|1000,10|666,67|80,00|0,00|0,00|333,43|0,00||"}},
        {"a utility bill of every situation, its note's code, no consumption class",
         {},
         [this] {
             const long energia = builder().addEntity({.name = "Energia MS",
                                                       .cpfCnpj = "15413826000150",
                                                       .stateReg = "283456780",
                                                       .uf = "MS",
                                                       .supplier = true});
             // The regular and the cancelled bill share this item, so whatever differs between
             // their lines comes from the notes themselves.
             const erpdb::ItemData luz = mercadoria(1, 480.9, 1253);
             // Text and consumption class are both filled in so that each layout has something to
             // drop: 017 writes class 01 but no observation code, 016 writes 000001 for the text
             // but no class.
             builder().addIncoming(
                 {.company = 1,
                  .entity = energia,
                  .model = "06",
                  .number = 31,
                  .issued = data(2022, 3, 4),
                  .extra = {{"OBSERVACOES", "Leitura 4471"}, {"CLASSE_CONSUMO", "01"}}},
                 {luz});
             // Situation C becomes code 02. Both layouts write the line without amounts, but 016
             // still fills in the first date where 017 leaves it blank.
             builder().addIncoming({.company = 1,
                                    .entity = energia,
                                    .model = "06",
                                    .number = 32,
                                    .issued = data(2022, 3, 4),
                                    .situation = "C"},
                                   {luz});
         },
         "C500",
         {"|C500|0|1|1|06|00|1||01|31|04032022|04032022|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00||0,00|0,00||||||||||||||||",
          "|C500|0|1||06|02|1|||32|||||||||||||||||||||||||||||||"},
         {"|C500|0|1|1|06|00|1|||31|04032022|04032022|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00|000001|0,00|0,00||||||||||||||||",
          "|C500|0|1||06|02|1|||32|04032022||||||||||||||||||||||||||||||"}},
        {"0460 of C100 and D100 notes only: a SAT coupon's note has no code",
         {},
         [this] {
             executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A'");
             const long cupom = builder().addOutgoing(
                 {.company = 1, .model = "59", .number = 16, .issued = data(2022, 3, 8)},
                 {mercadoria(1, 30.1)});
             // The observation's id 3 becomes code 000003 in 017. 016 has no 0460 for it, as the
             // note is a model 59 coupon and neither a C100 nor a D100 document.
             builder().insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 3},
                                                             {"ID_NOTA_FISCAL", idSaida(cupom)},
                                                             {"DESCRICAO", "Venda ao consumidor"}});
         },
         "0460",
         {"|0460|000003|Venda ao consumidor|"},
         {}},
        {"a denied SAT coupon in C800, its amounts blank",
         {},
         [this] {
             executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A'");
             // The item has a price, so the blank amounts in 016's line result from situation G,
             // written as 04, and not from missing data. 017 leaves the coupon out.
             builder().addOutgoing({.company = 1,
                                    .model = "59",
                                    .number = 15,
                                    .issued = data(2022, 3, 8),
                                    .situation = "G"},
                                   {mercadoria(1, 30.1)});
         },
         "C800",
         {},
         {"|C800|59|04|15||||||||||||||"}},
        {"a phone bill of two accounts: one D500 with the greatest account and its note's code",
         {},
         [this] {
             const long telefonia = builder().addEntity({.name = "Telefonia MS",
                                                         .cpfCnpj = "02558157000162",
                                                         .stateReg = "283456781",
                                                         .uf = "MS",
                                                         .supplier = true});
             // The greater account sits on the first item and the lesser on the second, so taking
             // the last item's account would give the wrong 3.1.02.
             erpdb::ItemData voz = mercadoria(1, 120.4, 1303);
             voz.extra = {{"COD_CTA_ITEM", "3.1.02"}};
             // Copied from the first item to keep material and CFOP equal; price and account are
             // then replaced. The document total is 120.40 + 80.35 = 200,75.
             erpdb::ItemData dados = voz;
             dados.unitPrice = 80.35;
             dados.extra = {{"COD_CTA_ITEM", "3.1.01"}};
             builder().addIncoming({.company = 1,
                                    .entity = telefonia,
                                    .model = "22",
                                    .number = 41,
                                    .issued = data(2022, 3, 9),
                                    .extra = {{"OBSERVACAO", "Fatura de março"}}},
                                   {voz, dados});
         },
         "D500",
         {"|D500|0|1|1|22|00|1||41|09032022|09032022|200,75|0,00|200,75|0|0|0|0,00|0,00||0,00|"
          "0,00||1|"},
         {"|D500|0|1|1|22|00|1||41|09032022|09032022|200,75|0,00|200,75|0|0|0|0,00|0,00|000001|"
          "0,00|0,00|3.1.02|1|"}},
        {"E111 of the manual entries of origin I, an automatic one by the switches alone",
         {{"SAIDA_REGISTRO_E111", 1}},
         [this] {
             // The loop holds the period's id but prepara takes no argument, so it is read back.
             // The loop creates the period just before this call, and the highest id is taken as
             // that one.
             const long id =
                 escalar("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS").toInteger();
             const long credito =
                 builder().addHistory({.description = "Outros créditos", .type = "C"});
             const long debito = builder().addHistory({.description = "Outros débitos"});
             // A manual entry of origin I: written by 016 and left out by 017.
             builder().addAdjustment(id, credito, 11.11,
                                     {{"CODIGO_AJUSTE", "MS010005"}, {"ORIGEM", "I"}});
             // An automatic entry with TIPO_AJUSTE DI, the reverse of the one above: 017 writes it
             // and 016 does not.
             builder().addAdjustment(
                 id, debito, 22.22,
                 {{"CODIGO_AJUSTE", "MS010006"}, {"AUTOMATICO", 1}, {"TIPO_AJUSTE", "DI"}});
             // Automatic as well but without a TIPO_AJUSTE, and both layouts write it. The three
             // amounts differ so that a line shows at once which entry it came from.
             builder().addAdjustment(id, credito, 33.33,
                                     {{"CODIGO_AJUSTE", "MS010007"}, {"AUTOMATICO", 1}});
         },
         "E111",
         {"|E111|MS010006|Outros débitos|22,22|", "|E111|MS010007|Outros créditos|33,33|"},
         {"|E111|MS010005|Outros créditos|11,11|", "|E111|MS010007|Outros créditos|33,33|"}},
        {"E110: the documents' DIFAL an adjustment whatever the company's E110 switch",
         {},
         [this] {
             // With these columns set, 017 still leaves the last field of E110 at 0,00, while 016
             // puts the document's DIFAL of 44,44 there.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, "
                     "CONS_DIF_ALIQUOTA_C197 = 'I', GERA_AJUSTE_DIFAL_E110 = 1");
             const long fornecedor = fornecedorSp();
             builder().addIncoming(
                 {.company = 1, .entity = fornecedor, .number = 8, .issued = data(2022, 3, 2)},
                 {luvasComDifal(44.44, 3)});
         },
         "E110",
         {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
         {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|44,44|"}},
        {"E116's DIFAL obligation without the company's E116 flag",
         {},
         [this] {
             // The E116 flag is explicitly 0, which silences 017. 016 writes the obligation with
             // the note's 100,12 in spite of it.
             executa("UPDATE KORVA_FIS.EMPRESA SET GERA_REGISTRO_E116_DIFAL = 0, "
                     "GERAR_REGISTRO_C197 = 1");
             const long fornecedor = fornecedorSp();
             const erpdb::ItemData luvas = luvasComDifal(100.12, 10);
             builder().addIncoming(
                 {.company = 1, .entity = fornecedor, .number = 7, .issued = data(2022, 3, 2)},
                 {luvas});
         },
         "E116",
         {},
         {"|E116|090|100,12|10042022|1141||||Diferencial de Aliquota|032022|"}},
        {"block K of a Null BLOCO_K_COMPLETO: 016's complete layout, 017's balances only",
         {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", db::Value()}},
         [this] { producao(); },
         "K230",
         {},
         {"|K230|05032022|06032022|DS-202203|2001|30,000|"}},
        {"a group whose leftover is of another day: K230 whole, less the leftover",
         {{"GERA_BLOCO_K", 1}},
         [this] {
             // Brings order 20 with lot 201 of 30 kg, the first part of the group that the next
             // rows extend.
             producao();
             // The second order ends on 7 March, which moves the end of the K230 line from
             // 06032022 to 07032022.
             ordem({21, 2, 2, data(2022, 3, 7), data(2022, 3, 7)});
             lote(202, 21, 2001, 10.5, 4, data(2022, 3, 7));
             // The leftover of 2.25 kg must not be counted: 30 + 10.5 gives the expected 40,500,
             // whereas including it would give 42,750.
             lote(203, 21, 2001, 2.25, 1, data(2022, 3, 7), true);
             desossa(1, 21, 2001, 1, 2.25, data(2022, 3, 7), 203);
         },
         "K230",
         {"|K230|05032022|07032022|DS-202203|2001|40,500|"},
         {"|K230|05032022|07032022|DS-202203|2001|40,500|"}},
        {"freight of one municipality in two units: one 1400 line",
         {{"GERA_BLOCO_1400", 1}},
         [this] { freteDuasUnidades(); },
         "1400",
         {"|1400|9|5003207|399,90|"},
         {"|1400|9|5003207|399,90|"}},
        {"the units of 1400's documents alone are no 0190",
         {{"GERA_BLOCO_1400", 1}},
         [this] { freteDuasUnidades(); },
         "0190",
         {},
         {}},
        {"a denied receipt of a Z reduction in C460, its date kept, nothing of value",
         {},
         [this] {
             ecf();
             // The reduction has a time of day, 22:00, while the receipts below carry the bare
             // date of the same day. The match must therefore be made on the day.
             builder().insert("KORVA_FIS.REDUCAO_Z",
                              {{"ID_REDUCAO_Z", 1},
                               {"CODIGO_EMPRESA", 1},
                               {"SEQUENCIAL_PDV", 1},
                               {"DATA_EMISSAO", db::dates::encode(2022, 3, 27, 22, 0, 0)},
                               {"NUMERO_CRO", 1},
                               {"NUMERO_CRZ", 41},
                               {"NUMERO_COO", 100},
                               {"GRANDE_TOTAL", 5001.0},
                               {"VALOR_VENDA_BRUTA", 100.0}});
             // The pairs must share one type for the list to deduce, hence the L on both numbers.
             // Receipt 90 is regular and 95 denied.
             for (const auto &[coo, situacao] : {std::pair{90L, "N"}, std::pair{95L, "G"}}) {
                 // Both receipts are worth 2 × 10.15 = 20,30, yet 016 writes 95 with code 04 and
                 // 0,00 in its amounts. 017 skips that receipt.
                 erpdb::ItemData i = mercadoria(2, 10.15, 5405);
                 i.cstIcms = "060";
                 builder().addOutgoing({.company = 1,
                                        .model = "2D",
                                        .series = "E01",
                                        .number = coo,
                                        .issued = data(2022, 3, 27),
                                        .situation = situacao},
                                       {i});
             }
         },
         "C460",
         {"|C460|2D|00|90|27032022|20,30|0,00|0,00|||"},
         {"|C460|2D|00|90|27032022|20,30|0,00|0,00|||",
          "|C460|2D|04|95|27032022|0,00|0,00|0,00|||"}},
    };
    for (const Caso &c : casos) {
        // The comparisons below are shared by the whole table, so a failure could not be told from
        // its line. The trace adds the name of the case.
        SCOPED_TRACE(c.nome);
        // GoogleTest has already called SetUp once for the test, so the first pass undoes that
        // state and builds it anew; the last SetUp is matched by the framework's own TearDown.
        // Without the reset, rows would pile up from case to case, and several cases insert the
        // same ids, such as ID_CUPOM 1.
        TearDown();
        SetUp();
        empresa();
        // The period must exist before prepara runs, since the E111 case looks up its id, just as
        // the company must exist for the UPDATE statements to find a row.
        const long id = apuracao(2022, 3, c.apuracao);
        c.prepara();
        // prepara is not run again between the two exports, so a difference in their lines comes
        // from the layout. EXPECT lets the second comparison and the remaining cases go on after a
        // mismatch.
        EXPECT_EQ(de(gera(efd::kVersao312, id), c.registro), c.de017);
        EXPECT_EQ(de(gera(efd::kVersao308, id), c.registro), c.de016);
    }
}

// Searches the difference text for five entries and leaves the full comparison to the other test.
// The order of the arguments matters: 312 is the starting point and 308 the layout compared with
// it.
TEST(Layout308Declaracao, DiffersFrom017AsItsCheckedInList) {
    // tests/efd/declaracao_test.cpp holds the comparison; here what the list must name.
    const std::string d = efd::DiferencaLayouts(efd::Layout312(), efd::Layout308());
    // The line break at the end of the entries is part of the search, so that K/K010 cannot be
    // satisfied by a longer path that merely begins the same way.
    for (const char *passo : {"- K/K010\n", "- C/C800/C855\n", "- C/C860/C895\n",
                              "~ teste:completo rotulo\n", "~ consulta:Q_Inscricao sql\n"})
        EXPECT_NE(d.find(passo), std::string::npos) << passo << d;
}

// The form's two public services nothing calls: the account, and block K's production tables
// (a procedure of the database that has nothing to fill here).
TEST_F(Layout308, TheFormGivesItsAccountAndRunsTheProductionTablesProcedure) {
    empresa();
    const long id = apuracao(2022, 3);
    // The optional argument before the version is the account, and getContaContabil must give it
    // back unchanged. Neither form of this test is shown or clicked, so both methods have to work
    // straight after construction.
    efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2022, 3, 1),
                               data(2022, 3, 31), caminho, std::string("7"), efd::kVersao308);
    EXPECT_EQ(f.getContaContabil(), std::optional<std::string>("7"));
    EXPECT_NO_THROW(f.gera_filhos_blocoK());
    // The same with no account and the other version: the result must be an empty optional, not an
    // empty string.
    efd::TF_ExportacaoEFD316 g(nullptr, 1, static_cast<int>(id), 1, data(2022, 3, 1),
                               data(2022, 3, 31), caminho, std::nullopt, efd::kVersao312);
    EXPECT_EQ(g.getContaContabil(), std::nullopt);
    EXPECT_NO_THROW(g.gera_filhos_blocoK());
}

} // namespace
