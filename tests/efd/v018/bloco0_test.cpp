/*
 * Tests that generate block 0 of the fiscal file from rows in a test database and compare the
 * lines written with exact text. A test inserts its configuration, entities, materials and notes
 * first, then runs a whole month through the layout and picks out the records it cares about. The
 * database is the shared state: the generator reads its input there and leaves rows in
 * KORVA.CLAUSULA_IN, which the tests read afterwards and which outlast a run. A second run in the
 * same test therefore starts by clearing that table. The decision about state registrations is
 * also tested directly, with a table of cases and no file generated.
 */
#include "efd/engine/escritor_fixture.h"

#include "efd/v018/layout.h"
#include "efd/v018/participantes.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

namespace {

// Registrations as the check library answers them.
const char *const kMsValida = "28.123.456-6";
// Differs from the valid number used in `PeIgualAEntidade` in state, and from "286543215" in its
// last digit alone, so the pair separates a passing entity record from a failing one.
const char *const kMsValida2 = "286543214";
// The digits of `kMsValida` with the last one changed from 6 to 7, so that digit alone makes it
// fail.
const char *const kMsInvalida = "281234567";
const char *const kPeValida = "032141840";
const char *const kPeInvalida = "123456790";

// Block 0 of a month of company 1, run on the layout with `passos` put where block C puts its
// pre-pass (the codes a later block collects).
class Bloco0 : public EscritorFixture {
protected:
    // The base set-up has to run first; the company row is then present for every test, since
    // `roda` asks for company 1.
    void SetUp() override {
        EscritorFixture::SetUp();
        empresa();
    }
    // `validar` switches the checking of state registrations on (1) or off (0). The CEST start
    // date is fixed at 1 March 2024, which `CestIsWrittenFromItsStartDate` relies on by running
    // February and March.
    void configura(int validar) {
        builder().insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1},
                                                {"VALIDAR_INSCRICAO_ESTADUAL", validar},
                                                {"INICIO_VIGENCIA_CODIGO_CEST", data(2024, 3, 1)}});
    }
    // Returns the new entity's id, which is also its participant code in 0150. The municipality is
    // fixed, so 5002704 turns up in the expected 0150 lines; `extra` sets columns that have no
    // parameter of their own, such as the address.
    long entidade(const std::string &nome, const std::string &doc, const std::string &ie,
                  const std::string &uf, const std::string &tipo = "J",
                  const erpdb::Columns &extra = {}) {
        erpdb::EntityData e;
        e.name = nome;
        e.cpfCnpj = doc;
        e.stateReg = ie;
        e.uf = uf;
        e.municipality = 5002704;
        e.personType = tipo;
        e.customer = true;
        e.extra = extra;
        return builder().addEntity(e);
    }
    // Generates the file for one month and returns its lines as UTF-8. The assessment row is
    // inserted here, with `apuracaoExtra` on top, so notes and registers must already be in the
    // database when this is called.
    std::vector<std::string> roda(int ano, int mes, std::vector<efd::Passo> passos = {},
                                  const erpdb::Columns &apuracaoExtra = {}) {
        const long id = apuracao(ano, mes, apuracaoExtra);
        // A local copy of the layout, so the steps added below last for this run alone.
        efd::Layout l = efd::Layout316();
        for (efd::Passo &p : passos)
            l.blocos[2].noBloco0.push_back({efd::Encaixe::ParticipantesC160, std::move(p)});
        // Last day of the month, as the day before the first of the next one. For month 3, 3 / 12
        // is 0 and 3 % 12 + 1 is 4, giving 1 April less a day; for month 12 the year goes up by
        // one and the month becomes 1.
        const db::DateTime fim =
            db::DateTime{db::dates::encode(ano + mes / 12, mes % 12 + 1, 1).days - 1};
        const std::string b =
            MotorFixture::gera(l, {{"codigo_empresa", db::Value(1.0)},
                                   {"data_inicial", db::Value(data(ano, mes, 1))},
                                   {"data_final", db::Value(fim)},
                                   {"id_apuracao_icms", db::Value(static_cast<double>(id))},
                                   {"codigo_finalidade", db::Value(0)}});
        // The generator writes Windows-1252 while the expected strings here are UTF-8; without the
        // conversion, names such as "Banco Agência Centro" would not compare equal.
        std::vector<std::string> out;
        for (const std::string &l : MotorFixture::linhas(b))
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // Keeps the lines that begin with the given code between bars, in file order. The code may
    // span several fields: "9900|0015" selects the 9900 line that counts record 0015.
    static std::vector<std::string> de(const std::vector<std::string> &linhas,
                                       const std::string &codigo) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    // Entities reported for a registration that fails the check, in the order they were inserted.
    // Duplicates are kept, so comparing with a one-element vector also proves the entity was
    // reported once.
    std::vector<double> chave7() {
        db::Query q;
        q.setSql("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7 ORDER BY ROWID");
        q.open();
        std::vector<double> out;
        for (; !q.eof(); q.next())
            out.push_back(q.field(0).asFloat());
        return out;
    }
    // A step that puts a value under a key, as a later block's pre-pass does.
    static efd::Passo naChave(int chave, db::Value caracter, db::Value numero) {
        // Captures by value because the step runs later, inside `gera`, when the arguments of
        // `naChave` are gone. A null number stores the text alone; otherwise both columns are
        // written, with a null text passed on as its string form.
        return efd::Acao{"chave", [=](efd::Execucao &) {
                             if (numero.isNull())
                                 common::GravaClausulaIN(chave, caracter.toString());
                             else
                                 efd::IncluirClausulaIN(chave, caracter.toString(),
                                                        numero.toFloat());
                         }};
    }
    // Adds an outgoing note and returns the id the builder gives it. The date is always in March
    // 2024, so it shows up only in a run of that month. Model "01" is the default; tests that need
    // an electronic note pass "55".
    long saida(long entidade, int dia, std::vector<erpdb::ItemData> itens,
               const std::string &modelo = "01", const erpdb::Columns &extra = {}) {
        erpdb::NoteData n;
        n.entity = entidade;
        n.model = modelo;
        n.number = ++numero;
        n.issued = data(2024, 3, dia);
        n.extra = extra;
        return builder().addOutgoing(n, itens);
    }
    // Incoming counterpart of `saida`, drawing on the same note counter and also fixed to March
    // 2024. The model is left at the default of `NoteData`.
    long entrada(long entidade, int dia, std::vector<erpdb::ItemData> itens,
                 const erpdb::Columns &extra = {}) {
        erpdb::NoteData n;
        n.entity = entidade;
        n.number = ++numero;
        n.issued = data(2024, 3, dia);
        n.extra = extra;
        return builder().addIncoming(n, itens);
    }
    // The NCM given here is what 0200 shows when the material's own row has none, which is why
    // many expected lines carry 02013000 with genre 02. Pass an empty string to test an item with
    // no NCM at all.
    static erpdb::ItemData item(int material, const std::string &unidade = "KG",
                                const std::string &ncm = "02013000") {
        erpdb::ItemData i;
        i.material = material;
        i.description = "Item " + std::to_string(material);
        i.unit = unidade;
        i.ncm = ncm;
        i.quantity = 2;
        i.unitPrice = 10;
        return i;
    }
    // Columns in `extra` replace the defaults as well as adding to them, so a test can change the
    // stock unit from KG by passing UNIDADE_MEDIDA.
    void material(int codigo, const std::string &nome, const erpdb::Columns &extra = {}) {
        erpdb::Columns c{{"CODIGO_MATERIAL", codigo}, {"NOME", nome}, {"UNIDADE_MEDIDA", "KG"}};
        for (const auto &[k, v] : extra)
            c[k] = v;
        builder().insert("KORVA_MAT.MATERIAL", c);
    }
    // Shared by `saida` and `entrada` and raised before use, so the notes they add in one test are
    // numbered from 1 without repeats.
    long numero = 0;
};

// One row of the decision table. `tipo`, `origem`, `uf` and `inscricao` are what the caller passes
// from the document, the two `Entidade` fields go into the entity's record, and the last two are
// the registration expected back and whether the entity must be reported under key 7.
struct CasoDecisao {
    const char *nome;
    int validar;
    const char *tipo, *origem, *uf, *inscricao;
    const char *inscricaoEntidade, *ufEntidade;
    const char *esperada;
    bool chave7;
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// `CasoDecisao`. A failure then prints the case name instead of the raw bytes of the struct.
void PrintTo(const CasoDecisao &c, std::ostream *os) {
    *os << c.nome;
}

// Joins the database fixture to the case table, since the decision looks the entity up by id.
class DecisaoInscricao : public Bloco0, public ::testing::WithParamInterface<CasoDecisao> {};

// The entity must be inserted before the decision is asked for. Key 7 is compared as a whole, so a
// case with `chave7` false fails if anything at all was reported.
TEST_P(DecisaoInscricao, ChoosesTheRegistrationAndReportsTheEntityOnlyWhenItsOwnFails) {
    const CasoDecisao &c = GetParam();
    configura(c.validar);
    const long id = entidade("Cliente", "12345678000195", c.inscricaoEntidade, c.ufEntidade);
    EXPECT_EQ(efd::DecideInscricaoEstadual(
                  {c.tipo, c.origem, c.uf, c.inscricao, db::Value(static_cast<double>(id))}),
              c.esperada);
    EXPECT_EQ(chave7(),
              c.chave7 ? std::vector<double>{static_cast<double>(id)} : std::vector<double>{});
}

// A natural person, origin "FE" or checking switched off returns the document's number untouched,
// even 281234567, and reports nothing. Otherwise a failing document number gives way to the
// entity's: 286543214 passes and is not reported, 286543215 is returned but reported. In PE a
// valid 032141840 still loses to a differing entity record, here 123456790, which fails and is
// reported. "ISENTO" is returned as it stands. The names become test name suffixes, so they must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Casos, DecisaoInscricao,
    ::testing::Values(CasoDecisao{"PessoaFisica", 1, "F", "NF", "MS", kMsInvalida, kMsInvalida,
                                  "MS", kMsInvalida, false},
                      CasoDecisao{"OrigemFE", 1, "J", "FE", "MS", kMsInvalida, kMsInvalida, "MS",
                                  kMsInvalida, false},
                      CasoDecisao{"SemConferencia", 0, "J", "NF", "MS", kMsInvalida, kMsInvalida,
                                  "MS", kMsInvalida, false},
                      CasoDecisao{"DocumentoInvalidoEntidadeValida", 1, "J", "NF", "MS",
                                  kMsInvalida, kMsValida2, "MS", kMsValida2, false},
                      CasoDecisao{"AmbasInvalidas", 1, "J", "NF", "MS", kMsInvalida, "286543215",
                                  "MS", "286543215", true},
                      CasoDecisao{"PeIgualAEntidade", 1, "J", "NF", "PE", kPeValida, kPeValida,
                                  "PE", kPeValida, false},
                      CasoDecisao{"PeDiferenteEntidadeInvalida", 1, "J", "NF", "PE", kPeValida,
                                  kPeInvalida, "PE", kPeInvalida, true},
                      CasoDecisao{"Isento", 1, "J", "NF", "MS", "ISENTO", kMsInvalida, "MS",
                                  "ISENTO", false}),
    [](const ::testing::TestParamInfo<CasoDecisao> &i) { return std::string(i.param.nome); });

// Three notes with substitution tax for PR must collapse into one 0015 line, carrying the
// company's registration in that state with its punctuation removed. The 9900 count is checked
// too, so a repeated line cannot hide behind the filter.
TEST_F(Bloco0, ThreeStDocumentsForOneStateGiveOne0015Line) {
    builder().insert(
        "KORVA_FIS.SUBSTITUTO_TRIBUTARIO",
        {{"CODIGO_EMPRESA", 1}, {"UF", "PR"}, {"INSCRICAO_ESTADUAL", "90.123.456-78"}});
    const long cliente = entidade("Atacado Paraná", "12345678000195", "9012345678", "PR");
    erpdb::ItemData st = item(7);
    st.extra = {{"ALIQUOTA_ICMS_ST", 12.0}, {"UF_ST", "PR"}};
    for (int dia : {4, 11, 18})
        saida(cliente, dia, {st}, "55");
    const std::vector<std::string> l = roda(2024, 3);
    EXPECT_EQ(de(l, "0015"), std::vector<std::string>{"|0015|PR|9012345678|"});
    EXPECT_EQ(de(l, "9900|0015"), std::vector<std::string>{"|9900|0015|1|"});
}

// Gathers participants from three sources: notes, numbers left under key 13 and bank agencies. The
// supplier comes in through an incoming note, an outgoing note and key 13, yet gets one line.
TEST_F(Bloco0, ParticipantsComeFromTheDocumentsKey13AndTheAgenciesOneLineEach) {
    configura(1);
    const std::string longo(69, 'x');
    const long fornecedor =
        entidade("Fornecedor " + longo, "12.345.678/0001-95", "28.123.456-6", "MS", "J",
                 {{"ENDERECO", "  Rua das Flores  "}, {"NUMERO", "123"}, {"BAIRRO", "Centro"}});
    // No registration of its own: the one expected in 0150, 286543214, comes from the rural
    // property row linked to this person.
    const long pessoa = entidade("Produtor Rural", "123.456.789-09", "", "MS", "F");
    builder().insert("KORVA_VEN.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 1},
                                                     {"ID_ENTIDADE", pessoa},
                                                     {"CPF_CNPJ_PRODUTOR", "12345678909"},
                                                     {"INSCRICAO_PRODUTOR", "28.654.321-4"}});
    // Invalid on its documents and on its own record: reported.
    const long invalido = entidade("Cliente Invalido", "98765432000110", kMsInvalida, "MS");
    // Named by no note, so only key 13 can bring it into 0150. Its "ISENTO" is written as an empty
    // registration.
    const long k13 = entidade("Transportadora", "55666777000188", "ISENTO", "MS");
    builder().insert("KORVA_FIN.AGENCIA", {{"CODIGO_AGENCIA", 3301},
                                           {"SEQUENCIAL_AGENCIA", 9},
                                           {"NOME", "Banco Agência Centro"},
                                           {"CNPJ", "00.360.305/0001-04"},
                                           {"UF", "MS"},
                                           {"CODIGO_MUNICIPIO", 5002704},
                                           {"CODIGO_PAIS", 1058}});
    entrada(fornecedor, 5, {item(1)});
    saida(fornecedor, 6, {item(1)});
    saida(pessoa, 7, {item(1)});
    saida(invalido, 8, {item(1)});
    // A cancelled note names no participant.
    saida(entidade("Cancelado", "11111111000191", "", "MS"), 9, {item(1)}, "01",
          {{"SITUACAO", "C"}});
    // The third number is the agency's CNPJ read as a number, so 00.360.305/0001-04 loses its
    // leading zeros and becomes 360305000104.
    const std::vector<std::string> l =
        roda(2024, 3,
             {naChave(13, db::Value(), db::Value(static_cast<double>(k13))),
              naChave(13, db::Value(), db::Value(static_cast<double>(fornecedor))),
              naChave(13, db::Value(), db::Value(360305000104.0))});
    const std::string f = std::to_string(fornecedor), p = std::to_string(pessoa),
                      i = std::to_string(invalido), k = std::to_string(k13);
    // Ordered by the code as text: the agency's code after "3".
    ASSERT_EQ(std::vector<long>({fornecedor, pessoa, invalido, k13}),
              std::vector<long>({1, 2, 3, 4}));
    // The supplier's name has 11 + 69 = 80 characters and is cut to 60, hence 49 of the x's. A CPF
    // goes in the field after the CNPJ. The agency's code stays without leading zeros while its
    // CNPJ field is padded back to 14 digits. The invalid registration is still written; it is
    // only reported as well. The cancelled note's entity has no line.
    const std::vector<std::string> esperado = {
        "|0150|" + f + "|Fornecedor " + std::string(49, 'x') +
            "|01058|12345678000195||281234566|5002704||Rua das Flores|123||Centro|",
        "|0150|" + p + "|Produtor Rural|01058||12345678909|286543214|5002704||||||",
        "|0150|" + i + "|Cliente Invalido|01058|98765432000110||" + kMsInvalida + "|5002704||||||",
        "|0150|360305000104|Banco Agência Centro|01058|00360305000104|||5002704||||||",
        "|0150|" + k + "|Transportadora|01058|55666777000188|||5002704||||||"};
    EXPECT_EQ(de(l, "0150"), esperado);
    EXPECT_EQ(chave7(), std::vector<double>{static_cast<double>(invalido)});
}

// Each material differs in one source of its 0200 fields: product or material name, own or
// document NCM, internal or document rate. A material without a product is coded as M and its
// number; one with a product takes the product's code.
TEST_F(Bloco0, ItemsCarryTheirCodeDescriptionUnitTypeNcmCestAndRate) {
    configura(0);
    material(
        1, "Carne Bovina",
        {{"TIPO_ITEM", "04"}, {"ALIQUOTA_ICMS_INTERNA", 17.256}, {"CODIGO_CEST", "17.084.00"}});
    material(2, "Embalagem", {{"UNIDADE_MEDIDA", "UN"}});
    material(3, "Insumo sem NCM", {{"TIPO_ITEM", "01"}});
    material(4, "Inventariado", {{"TIPO_ITEM", "01"}, {"NCM", "0206.10.00"}});
    material(5, "Produto principal", {{"NCM", "99999999"}});
    builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 1},
                                           {"CODIGO_MATERIAL", 1},
                                           {"DESCRICAO", "Picanha Maturação"},
                                           {"CODIGO_BARRA", " 7891234567895 "}});
    builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 500},
                                           {"CODIGO_MATERIAL", 5},
                                           {"DESCRICAO", "Costela"},
                                           {"PRINCIPAL", 1}});
    builder().insert("KORVA_MAT.UNIDADE_MEDIDA",
                     {{"UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilograma"}});
    builder().insert("KORVA_MAT.UNIDADE_MEDIDA",
                     {{"UNIDADE_MEDIDA", "UN"}, {"DESCRICAO", "Unidade"}});
    builder().insert("KORVA_MAT.UNIDADE_MEDIDA",
                     {{"UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
    const long cliente = entidade("Cliente", "12345678000195", "", "MS");
    // The empty NCM is deliberate: the default of `item` would fill the gap and nothing would go
    // under key 8. The description differs from the material's name to show that 0200 uses the
    // material's.
    erpdb::ItemData semNcm = item(3, "KG", "");
    semNcm.description = "Sal grosso";
    entrada(cliente, 5, {item(1), item(2, "UN", "4819.10.00"), semNcm});
    const std::vector<std::string> l = roda(
        2024, 3,
        {naChave(6, db::Value("4"), db::Value(4.0)), naChave(10, db::Value("500"), db::Value())});
    // 500 is a principal product of key 10 whose NCM is "99999999"; M4 a material of key 6; M3
    // has no NCM and goes under key 8. The document rate stands in for a missing internal one.
    const std::vector<std::string> esperado = {
        "|0200|1|Picanha Maturacao|7891234567895||KG|04|02013000||02||17,25|1708400|",
        "|0200|500|Costela|||KG|04|||||||", "|0200|M2|Embalagem|||UN|07|48191000||48||0||",
        "|0200|M3|Insumo sem NCM|||KG|01|||||0||",
        "|0200|M4|Inventariado|||KG|01|02061000||02||||"};
    // The rate 17.256 is cut to 17,25, not rounded to 17,26. The CEST and NCM lose their dots and
    // the barcode its spaces. M2 has no item type and is written as 07, while product 500 gets 04.
    // M4 comes from key 6 without a document, so its rate is empty, whereas M2 and M3 show the 0
    // of their item lines.
    EXPECT_EQ(de(l, "0200"), esperado);
    EXPECT_EQ(chaves("CHAVE = 8 AND CARACTER = 'I' AND NUMERO = 3"), 1);
    // One row over both keys, the one just checked: the "99999999" of product 500 is written as an
    // empty NCM but not reported.
    EXPECT_EQ(chaves("CHAVE IN (8, 9)"), 1);
    // CX is registered but no record names it, so it must not appear.
    EXPECT_EQ(de(l, "0190"),
              (std::vector<std::string>{"|0190|KG|Quilograma|", "|0190|UN|Unidade|"}));
}

// The same item is generated for February and for March 2024, either side of the start date set by
// `configura`. The notes are built by hand because `entrada` dates everything in March.
TEST_F(Bloco0, CestIsWrittenFromItsStartDate) {
    configura(0);
    material(1, "Carne", {{"CODIGO_CEST", "1708400"}});
    const long cliente = entidade("Cliente", "12345678000195", "", "MS");
    for (int mes : {2, 3}) {
        erpdb::NoteData n;
        n.entity = cliente;
        n.number = mes;
        n.issued = data(2024, mes, 10);
        builder().addIncoming(n, {item(1)});
    }
    EXPECT_EQ(de(roda(2024, 2), "0200"),
              std::vector<std::string>{"|0200|M1|Carne|||KG|07|02013000||02||0||"});
    // The February run's keys are still in the table and would otherwise feed the March run.
    executa("DELETE FROM KORVA.CLAUSULA_IN");
    EXPECT_EQ(de(roda(2024, 3), "0200"),
              std::vector<std::string>{"|0200|M1|Carne|||KG|07|02013000||02||0|1708400|"});
}

// Covers two records that hang from an item: 0205 for a changed description and 0220 for units
// other than the stock unit KG.
TEST_F(Bloco0, AnItemGetsItsEarliestDescriptionChangeAndItsOtherUnits) {
    configura(0);
    material(1, "Carne", {{"PADRAO_CODIGO_BARRA", "EA"}});
    builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 10},
                                           {"CODIGO_MATERIAL", 1},
                                           {"DESCRICAO", "Alcatra"},
                                           {"CODIGO_BARRA", "7890000000017"},
                                           {"DATA_CADASTRO", data(2023, 5, 2)}});
    builder().insert("KORVA_MAT.CONVERSAO_UNIDADE",
                     {{"CODIGO_MATERIAL", 1}, {"UNIDADE_MEDIDA", "CX"}, {"FATOR_CONVERSAO", 18.5}});
    auto muda = [&](int id, const char *de, const char *para, int dia) {
        builder().insert("KORVA.PARAMETRO_LOG", {{"ID_PARAMETRO_LOG", id},
                                                 {"TABELA", "KORVA_VEN.PRODUTO"},
                                                 {"CAMPO", "DESCRICAO"},
                                                 {"CHAVE", "10"},
                                                 {"VALOR_ANTERIOR", de},
                                                 {"VALOR_NOVO", para},
                                                 {"DATA_ALTERACAO", data(2024, 3, dia)}});
    };
    // The later change is inserted first, so taking the first row inserted would give the wrong
    // description.
    muda(2, "Alcatra Nova", "Alcatra", 20);
    muda(1, "Alcatra Antiga", "Alcatra Nova", 12);
    const long cliente = entidade("Cliente", "12345678000195", "", "MS");
    // Two units on the same note: CX has a conversion row and PC has none. Both lines name product
    // 10, whose barcode is expected in 0220.
    erpdb::ItemData caixa = item(1, "CX"), peca = item(1, "PC");
    caixa.extra = peca.extra = {{"CODIGO_PRODUTO", 10}};
    entrada(cliente, 5, {caixa, peca});
    const std::vector<std::string> l = roda(2024, 3);
    // The old text of the 12 March change is valid from the product's registration on 2 May 2023
    // up to the date of that change. The change of 20 March gives no second line.
    EXPECT_EQ(de(l, "0205"), std::vector<std::string>{"|0205|Alcatra Antiga|02052023|12032024||"});
    // CX takes its factor 18.5, written with a comma, and PC falls back to 1.
    EXPECT_EQ(de(l, "0220"), (std::vector<std::string>{"|0220|CX|18,5|7890000000017|",
                                                       "|0220|PC|1|7890000000017|"}));
}

// Two runs with different assessment columns: the first must leave out 0002, the second must write
// it, with class "3" padded to 03.
TEST_F(Bloco0, The0002LineNeedsAnIndustrialActivityAndThe0005PhoneItsDigits) {
    executa("UPDATE KORVA_FIS.EMPRESA SET FONE = '(67) 3321-1234', FANTASIA = 'Frigo  Teste', "
            "ENDERECO = 'Av. Brasil', NUMERO = '100', BAIRRO = 'Centro', "
            "E_MAIL = 'fiscal@frigo.com.br'");
    std::vector<std::string> l = roda(2024, 3, {}, {{"ATIVIDADE_PREPONDERANTE", 1}});
    EXPECT_TRUE(de(l, "0002").empty());
    EXPECT_EQ(chaves("CHAVE = 2 AND CARACTER = '0002'"), 0);
    // The phone keeps its digits only, and the double space in the trade name becomes a single
    // one.
    EXPECT_EQ(
        de(l, "0005"),
        std::vector<std::string>{
            "|0005|Frigo Teste|79100000|Av. Brasil|100||Centro|6733211234||fiscal@frigo.com.br|"});
    // Clears what the March run left before April is generated.
    executa("DELETE FROM KORVA.CLAUSULA_IN");
    l = roda(2024, 4, {}, {{"EFD_CLAS_ESTAB_IND", "3"}});
    EXPECT_EQ(de(l, "0002"), std::vector<std::string>{"|0002|03|"});
}

// Follows one incoming note into the three records that declare texts and codes used elsewhere:
// the CFOP in 0400, the note's own text in 0450 and the book observation in 0460.
TEST_F(Bloco0, NaturesObservationsAndBookNotesOfTheDocuments) {
    configura(0);
    builder().insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", 1101}, {"DESCRICAO", "Compra"}});
    const long cliente = entidade("Cliente", "12345678000195", "", "MS");
    erpdb::ItemData compra = item(1);
    compra.cfop = 1101;
    const long nota = entrada(cliente, 5, {compra}, {{"OBSERVACOES", "  Pedido 77  "}});
    // The observation row and the 0450 code use ID_NOTA_FISCAL, not the sequence number returned
    // by the builder, so it is looked up here.
    const std::string id = escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                                   "SEQUENCIAL_NOTA_ENTRADA = " +
                                   std::to_string(nota))
                               .toString();
    builder().insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 1234567},
                                                    {"ID_NOTA_FISCAL", std::stol(id)},
                                                    {"DESCRICAO", "Linha um\r\nLinha dois"}});
    const std::vector<std::string> l = roda(2024, 3);
    EXPECT_EQ(de(l, "0400"), std::vector<std::string>{"|0400|1101|Compra|"});
    // 0450 declares the note's text C110 names, 0460 the book observation C195 names.
    EXPECT_EQ(de(l, "0450"), std::vector<std::string>{"|0450|" + std::string(6 - id.size(), '0') +
                                                      id + "|Pedido 77|"});
    // The code keeps the last six digits, so 1234567 becomes 234567. Carriage return and line feed
    // each turn into a space, which leaves two between the lines.
    EXPECT_EQ(de(l, "0460"), std::vector<std::string>{"|0460|234567|Linha um  Linha dois|"});
}

} // namespace

namespace {

// 0200 lists the items a later record names, and 0190 the units 0200, 0220 and the item lines
// name: the item of an own electronic note (no item lines) is in none of them.
TEST_F(Bloco0, ItemsAndUnitsAreThoseTheRecordsName) {
    configura(0);
    material(1, "Boi", {{"UNIDADE_MEDIDA", "KG"}});
    material(2, "Sebo", {{"UNIDADE_MEDIDA", "UN"}});
    // All four units are registered, so one absent from 0190 is absent because no record names it,
    // not for lack of a row.
    for (const char *u : {"KG", "CB", "UN", "TON"})
        builder().insert("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", u}, {"DESCRICAO", u}});
    const long cliente = entidade("Cliente", "12345678000195", "", "MS");
    // The own electronic note: neither material 2 nor its units TON and UN may show up below.
    saida(cliente, 5, {item(2, "TON")}, "55");
    entrada(cliente, 6, {item(1, "CB")});
    const std::vector<std::string> l = roda(2024, 3);
    EXPECT_EQ(de(l, "0200"), std::vector<std::string>{"|0200|M1|Boi|||KG|07|02013000||02||0||"});
    // CB has no conversion row and the material no product, hence factor 1 and an empty barcode.
    EXPECT_EQ(de(l, "0220"), std::vector<std::string>{"|0220|CB|1||"});
    EXPECT_EQ(de(l, "0190"), (std::vector<std::string>{"|0190|CB|CB|", "|0190|KG|KG|"}));
}

} // namespace
