/*
 * Checks block D, the transport and communication documents, by storing notes and reading back the
 * lines the writer files for them. The rows around a note matter as much as the note: freight
 * records, CT-e records and book notes are added after it because they refer to its keys. blocoD()
 * then generates the file, and linha() and contagem() read other records of that same run. One
 * test stands apart and looks only at the declared layout, with no database.
 */
#include "efd/v018/bloco_c_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

namespace {

// The two keys differ only in their last ten digits, so a line shows whether its key came from the
// CT-e record or from the note.
const char *const kChaveCte = "50240311222333000181570010000340011000340017";
const char *const kChaveNota = "50240311222333000181570010000340019999999999";

// Transport documents of company 1 (Campo Grande/MS) in March 2024.
class BlocoDFixture : public BlocoCFixture {
protected:
    // Freight and CT-e records refer to a note by seq, book notes by id. Both are plain longs, so
    // the compiler will not catch a mix-up.
    struct Nota {
        long id, seq;
    };
    // A KORVA_FIN.CIDADE code with its IBGE code.
    void cidade(int codigo, int ibge) {
        // Lets a test use a local code such as 9001 and expect its IBGE code, 3550308, in the
        // file. A code such as 3304557 comes out unchanged in tests that add no city for it.
        insere("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", codigo},
                                    {"NOME", "Cidade " + std::to_string(codigo)},
                                    {"CODIGO_MUNICIPIO_IBGE", ibge}});
    }
    // Unlike participante(), this one lets the test choose the tax number, registration, city and
    // person type, which D160 and the city fields depend on. The state is fixed at SP whatever the
    // city.
    long entidade(const std::string &nome, const std::string &cnpj, const std::string &ie,
                  int municipio, const std::string &tipo = "J") {
        erpdb::EntityData e;
        e.name = nome;
        e.cpfCnpj = cnpj;
        e.stateReg = ie;
        e.uf = "SP";
        e.municipality = municipio;
        e.personType = tipo;
        return builder().addEntity(e);
    }
    // Does the work of saida() but keeps the sequence as well, since the freight and CT-e rows
    // need it.
    Nota emite(const erpdb::NoteData &n, const std::vector<erpdb::ItemData> &itens) {
        const long seq = builder().addOutgoing(n, itens);
        return {escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                        "SEQUENCIAL_NOTA_SAIDA = " +
                        std::to_string(seq))
                    .toInteger(),
                seq};
    }
    // The quantity is 1, so valor is the item's total. Material 2001 keeps freight apart from the
    // goods under 1001.
    static erpdb::ItemData frete(double valor, double aliquota = 12, const std::string &cst = "000",
                                 int cfop = 5353) {
        erpdb::ItemData i = item(1, valor, aliquota, cst, cfop);
        i.material = 2001;
        i.description = "Frete de carga";
        i.unit = "UN";
        return i;
    }
    // A freight record of the transport document carrying the note of goods `carga`.
    void registroFrete(long id, long transporte, long carga, long remetente, long destinatario) {
        // Both transporte and carga are sequences of outgoing notes, not their IDs. The amounts
        // all differ, so two swapped fields would show. The pickup city is a local code that needs
        // a cidade() row to be translated, while the delivery city is already in IBGE form. The
        // plate has eight characters, and the lines show the first seven, HRT4B21.
        insere("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", id},
                                        {"SEQUENCIAL_NOTA_SAIDA", transporte},
                                        {"CODIGO_MUNICIPIO_COLETA", 9001},
                                        {"CODIGO_MUNICIPIO_ENTREGA", 3304557},
                                        {"PLACA", "HRT4B21X"},
                                        {"UF_PLACA", "MS"},
                                        {"CODIGO_PAGADOR", 1},
                                        {"VALOR_FRETE_LIQUIDO", 800.10},
                                        {"VALOR_SEC_CAT", 20.20},
                                        {"VALOR_DESPESAS", 30.30},
                                        {"VALOR_PEDAGIO", 40.40},
                                        {"VALOR_OUTROS", 9.00},
                                        {"VALOR_FRETE", 900.00},
                                        {"ID_ENTIDADE_REMETENTE", remetente},
                                        {"ID_ENTIDADE_DESTINATARIO", destinatario},
                                        {"SEQUENCIAL_NOTA_CARGA", carga}});
    }
    // The second argument is the note's ID_NOTA_FISCAL, not its sequence.
    void observacao(long id, long nota, const std::string &texto) {
        insere("KORVA_FIS.OBSERVACAO_LIVRO",
               {{"ID_OBSERVACAO_LIVRO", id}, {"ID_NOTA_FISCAL", nota}, {"DESCRICAO", texto}});
    }
    // Block D's lines between its opener and its closer.
    std::vector<std::string> blocoD() {
        // Called for its side effect of generating the file. Its result holds block C alone, so
        // the lines are read again from the file.
        blocoC();
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|D", 0) == 0 && l.rfind("|D001|", 0) != 0 && l.rfind("|D990|", 0) != 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // Reduces lines to their record codes, the four characters after the first bar, for tests that
    // care about which records appear and in what order.
    static std::vector<std::string> codigos(const std::vector<std::string> &linhas) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            out.push_back(l.substr(1, 4));
        return out;
    }
};

using Codigos = std::vector<std::string>;

TEST(Layout316, DeclaresBlockDAtThePublishedFieldCounts) {
    efd::Layout l = efd::Layout316();
    const std::pair<const char *, int> campos[] = {
        {"D100", 25}, {"D101", 4},  {"D110", 5}, {"D120", 5}, {"D130", 14},
        {"D160", 8},  {"D162", 10}, {"D190", 9}, {"D195", 3}, {"D197", 8},
        {"D500", 24}, {"D510", 20}, {"D590", 11}};
    for (const auto &[registro, n] : campos) {
        // The lookup gives a null pointer for a record the layout lacks, so the ASSERT below has
        // to come before the field count is read.
        const efd::Registro *r = efd::EncontraRegistro(l, registro);
        ASSERT_NE(r, nullptr) << registro;
        EXPECT_EQ(r->campos, n) << registro;
    }
}

struct CasoModelo {
    const char *modelo;
    // The record codes in file order, with children after their D100.
    Codigos registros;
};

void PrintTo(const CasoModelo &c, std::ostream *os) {
    *os << "modelo " << c.modelo;
}

class D100PorModelo : public BlocoDFixture, public ::testing::WithParamInterface<CasoModelo> {};

// Every model gets the same data: a note of goods, a freight item, a freight record and a book
// note. What the lines leave out is therefore decided by the model code and not by missing rows.
TEST_P(D100PorModelo, WritesTheChildrenItsModelCodeAsksFor) {
    const CasoModelo &c = GetParam();
    const long cliente = entidade("Cliente SP", "11444777000161", "ISENTO", 3550308);
    // A note of the default model 55, there to be carried; it is not a transport document, which
    // is why D100 counts 1 below.
    const Nota carga = emite(nota(cliente, 4), {item(10, 50)});
    erpdb::NoteData n = nota(cliente, 5, c.modelo);
    n.number = 34001;
    const Nota t = emite(n, {frete(900)});
    registroFrete(1, t.seq, carga.seq, cliente, cliente);
    observacao(7001, t.id, "Frete conforme contrato");
    const auto d = blocoD();
    EXPECT_EQ(codigos(d), c.registros);
    // The family ran, so its counts are filed.
    EXPECT_EQ(contagem("D100"), 1);
    EXPECT_EQ(contagem("D195"), 1);
}

// Model 63 files no D190 although the same taxed item is stored for it, and models 09 and 26
// differ from 08 and 8B by lacking D130.
INSTANTIATE_TEST_SUITE_P(
    Casos, D100PorModelo,
    ::testing::Values(CasoModelo{"07", {"D100", "D110", "D120", "D190", "D195"}},
                      // D110 and D120 select model "07" only.
                      CasoModelo{"57", {"D100", "D190", "D195"}},
                      CasoModelo{"08", {"D100", "D130", "D160", "D162", "D190", "D195"}},
                      CasoModelo{"8B", {"D100", "D130", "D160", "D162", "D190", "D195"}},
                      CasoModelo{"09", {"D100", "D160", "D162", "D190", "D195"}},
                      CasoModelo{"26", {"D100", "D160", "D162", "D190", "D195"}},
                      CasoModelo{"63", {"D100", "D195"}},
                      CasoModelo{"67", {"D100", "D190", "D195"}}),
    [](const auto &info) { return std::string(info.param.modelo); });

TEST_F(BlocoDFixture, TheFreightRecordsFillTheRouteTheValuesAndTheCarriedNote) {
    cidade(9001, 3550308);
    // The tax number and the state registration are stored with punctuation, and D160 files only
    // their digits.
    const long remetente = entidade("Remetente", "11.444.777/0001-61", "110.042.490.114", 9001);
    // A natural person, whose eleven digits fill the same kind of field as a company's fourteen.
    // "ISENTO" is not filed as a registration: that field of D160 stays empty.
    const long pessoa = entidade("Destinatária", "123.456.789-09", "ISENTO", 3304557, "F");
    erpdb::NoteData g = nota(remetente, 4);
    g.number = 5501;
    // The decimals are chosen to tell cutting from rounding: 12.7 volumes are filed as 12 and a
    // gross weight of 1500.456 as 1500,45, where rounding would give 13 and 1500,46.
    g.extra = {{"QUANTIDADE_VOLUMES", 12.7}, {"PESO_BRUTO", 1500.456}, {"PESO_LIQUIDO", 1450.2}};
    const Nota carga = emite(g, {item(100, 14.5)});
    erpdb::NoteData n = nota(remetente, 5, "08");
    const Nota t = emite(n, {frete(900)});
    // The sender differs from the addressee here, so D160 shows which entity fills which half of
    // the line.
    registroFrete(1, t.seq, carga.seq, remetente, pessoa);
    const auto d = blocoD();
    EXPECT_EQ(
        de(d, "D130"),
        Codigos{"|D130|||2|3550308|3304557|HRT4B21|800,10|20,20|30,30|40,40|9,00|900,00|MS|"});
    EXPECT_EQ(de(d, "D160"),
              Codigos{"|D160||11444777000161|110042490114|3550308|12345678909||3304557|"});
    // The goods are worth 100 x 14.5 = 1450,00, and the model, number and date are those of the
    // carried note, not of the transport document.
    EXPECT_EQ(de(d, "D162"),
              Codigos{"|D162|55|1|5501|04032024|1450,00|1450,00|12|1500,45|1450,20|"});
}

TEST_F(BlocoDFixture, AModel07DocumentListsItsItemsAndItsRoute) {
    cidade(9001, 3550308);
    const long cliente = entidade("Cliente SP", "11444777000161", "ISENTO", 3550308);
    const Nota t = emite(nota(cliente, 5, "07"), {frete(600), frete(300.55)});
    // The document is named as its own cargo, which spares a second note; D110 and D120 show
    // nothing of the cargo.
    registroFrete(1, t.seq, t.seq, cliente, cliente);
    const auto d = blocoD();
    // Material 2001 has no product: its code is the one block 0 lists.
    EXPECT_EQ(de(d, "D110"), (Codigos{"|D110|1|M2001|600,00|0|", "|D110|2|M2001|300,55|0|"}));
    // The first 27 characters end at the bar after the name, so the remaining fields of 0200 are
    // left unchecked.
    EXPECT_EQ(linha("0200").substr(0, 27), "|0200|M2001|Frete de carga|");
    EXPECT_EQ(de(d, "D120"), Codigos{"|D120|3550308|3304557|HRT4B21|MS|"});
}

// The letter contradicts the mode on purpose: D100 reads only the numeric mode.
struct CasoFrete {
    const char *nome;
    int modalidade; // -1: none
    // Stored in TIPO_FRETE, next to the numeric mode.
    const char *tipoFrete;
    // The value expected in field 17 of D100.
    const char *indFrt;
};

void PrintTo(const CasoFrete &c, std::ostream *os) {
    *os << c.nome;
}

class D100IndFrt : public BlocoDFixture, public ::testing::WithParamInterface<CasoFrete> {};

TEST_P(D100IndFrt, MapsTheFreightModeOfTheDocument) {
    const CasoFrete &c = GetParam();
    erpdb::NoteData n = nota(participante("MS"), 5, "57");
    // A negative mode becomes a default Value, so the column is named but carries no number.
    n.extra = {{"TIPO_FRETE", c.tipoFrete},
               {"MODALIDADE_FRETE", c.modalidade < 0 ? db::Value() : db::Value(c.modalidade)}};
    emite(n, {frete(900)});
    const auto d100 = de(blocoD(), "D100");
    ASSERT_EQ(d100.size(), 1u);
    EXPECT_EQ(campo(d100[0], 17), c.indFrt);
}

// The stored mode is translated, not copied: 0 becomes 1, 1 becomes 2 and 2 becomes 0, while 3 and
// 9 stay. A document without a mode is filed as 9, like one without freight.
INSTANTIATE_TEST_SUITE_P(
    Casos, D100IndFrt,
    ::testing::Values(CasoFrete{"Emitente", 0, "F", "1"}, CasoFrete{"Destinatario", 1, "C", "2"},
                      CasoFrete{"Terceiros", 2, "C", "0"}, CasoFrete{"Proprio", 3, "F", "3"},
                      CasoFrete{"SemFrete", 9, "C", "9"}, CasoFrete{"NaoInformado", -1, "C", "9"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(BlocoDFixture, AnOwnCteTakesTheKeyAndTheCitiesOfItsCteRecord) {
    cidade(9001, 3550308);
    cidade(9002, 3304557);
    // City 4106902 belongs to the addressee and must show only in the second document, which has
    // no CT-e record to supply the cities.
    const long cliente = entidade("Cliente SP", "11444777000161", "ISENTO", 4106902);
    erpdb::NoteData n = nota(cliente, 5, "57");
    n.number = 34001;
    // The note has a key of its own that disagrees with the CT-e record's, so the expected line
    // proves which one wins.
    n.extra = {{"CHAVE_ACESSO", kChaveNota}, {"MODALIDADE_FRETE", 0}};
    erpdb::ItemData i = frete(1000);
    i.extra = {{"COD_CTA_ITEM", "3.1.02.001"}};
    // This item is exempt at rate 0, so the total of 1234,56 splits into a base of 1000,00 with
    // ICMS of 120,00 and 234,56 untaxed. Its account differs from the first item's, and the line
    // shows the first, 3.1.02.001.
    erpdb::ItemData j = frete(234.56, 0, "040");
    j.extra = {{"COD_CTA_ITEM", "3.1.02.009"}};
    const Nota comCte = emite(n, {i, j});
    // The record is tied to the note by sequence. Its two local city codes come out as 3550308 and
    // 3304557.
    insere("KORVA_FIS.CTE", {{"ID_CTE", 1},
                             {"SEQUENCIAL_NOTA_SAIDA", comCte.seq},
                             {"CHAVE_ACESSO", kChaveCte},
                             {"CODIGO_MUNICIPIO_INICIO", 9001},
                             {"CODIGO_MUNICIPIO_FIM", 9002}});
    // Without its CT-e record: the note's own key, the company's and the addressee's cities.
    n.number = 34002;
    // Replaces the whole set of extra columns, so the freight mode is gone too and field 17 turns
    // from 1 to 9.
    n.extra = {{"CHAVE_ACESSO", kChaveNota}};
    emite(n, {frete(500)});
    const auto d100 = de(blocoD(), "D100");
    EXPECT_EQ(d100,
              (Codigos{"|D100|1|0|" + std::to_string(cliente) + "|57|00|1||34001|" + kChaveCte +
                           "|05032024|05032024|0||1234,56|0,00|1|1234,56|1000,00|"
                           "120,00|234,56||3.1.02.009|3550308|3304557|",
                       "|D100|1|0|" + std::to_string(cliente) + "|57|00|1||34002|" + kChaveNota +
                           "|05032024|05032024|0||500,00|0,00|9|500,00|500,00|"
                           "60,00|0,00|||5002704|4106902|"}));
}

TEST_F(BlocoDFixture, AnIncomingCteTakesItsKeyAndItsFreightCities) {
    cidade(9001, 3550308);
    const long transportadora = participante("SP");
    // Issued on 28 February and entered on 2 March: the entry date is what brings the document
    // into the March file, and both dates are filed.
    erpdb::NoteData n = nota(transportadora, 28, "57", 2);
    n.number = 7001;
    n.entered = data(2024, 3, 2);
    n.extra = {{"CHAVE_ACESSO", kChaveCte},
               {"CODIGO_MUNICIPIO_ORIGEM", 9001},
               {"CODIGO_MUNICIPIO_DESTINO", 5002704}};
    entrada(n, {frete(700, 12, "000", 1353)});
    // Another model takes no key and no cities.
    n.model = "09";
    // The extra columns are kept from the first note, so the blank key and cities in the second
    // line come from the model and not from missing data.
    n.number = 7002;
    entrada(n, {frete(100, 12, "000", 1353)});
    EXPECT_EQ(
        de(blocoD(), "D100"),
        (Codigos{"|D100|0|1|" + std::to_string(transportadora) + "|57|00|1||7001|" + kChaveCte +
                     "|28022024|02032024|0||700,00|0,00|9|700,00|700,00|84,00|0|||"
                     "3550308|5002704|",
                 "|D100|0|1|" + std::to_string(transportadora) +
                     "|09|00|1||7002||28022024|02032024|||100,00|0,00|9|100,00|100,00|12,00|"
                     "0|||||"}));
}

// The full list is compared, so the book note and the item stored here must leave no D195 and no
// D190. The participant, dates and amounts are blank as well, while the number 1005 stays.
TEST_F(BlocoDFixture, ACancelledDocumentKeepsOnlyItsIdentificationAndKey) {
    erpdb::NoteData n = nota(participante("MS"), 5, "57");
    n.situation = "C";
    n.extra = {{"CHAVE_ACESSO", kChaveNota}};
    const Nota t = emite(n, {frete(900)});
    observacao(7001, t.id, "Cancelado a pedido do tomador");
    // The first literal is wrapped in std::string because + cannot join two character pointers.
    EXPECT_EQ(blocoD(),
              Codigos{std::string("|D100|1|0||57|02|1||1005|") + kChaveNota + "|||0|||||||||||||"});
}

// The first two items share CST, CFOP and rate and merge into one line: 1000 + 200.25 = 1200,25,
// with ICMS of 120,00 + 24,03 = 144,03.
TEST_F(BlocoDFixture, D190GroupsByCstCfopAndRateWithoutBaseInCst040And090) {
    erpdb::ItemData a = frete(1000, 12, "000");
    erpdb::ItemData b = frete(200.25, 12, "000");
    erpdb::ItemData c = frete(300, 0, "090");
    // The base is set on the item, so the 0,00 filed for CST 090 comes from the rule for that CST
    // and not from an absent base.
    c.icmsBase = 300;
    // CST 141 is filed as 041, its first digit replaced by 0. The ICMS of 50.50 at 7% is 3.535,
    // filed as 3,54.
    erpdb::ItemData e = frete(50.5, 7, "141");
    erpdb::ItemData f = frete(10, 0, "");
    emite(nota(participante("MS"), 5, "57"), {a, b, c, e, f});
    EXPECT_EQ(de(blocoD(), "D190"), (Codigos{
                                        "|D190|000|5353|12,00|1200,25|1200,25|144,03|0,00||",
                                        "|D190|040|5353|0,00|10,00|0,00|0,00|0,00||",
                                        "|D190|041|5353|7,00|50,50|50,50|3,54|0,00||",
                                        "|D190|090|5353|0,00|300,00|0,00|0,00|0,00||",
                                    }));
}

struct CasoD101 {
    const char *nome;
    bool entrada;
    // The state is the other party's; the company itself is in MS.
    const char *modelo, *uf;
    const char *esperado; // "" for no line
};

void PrintTo(const CasoD101 &c, std::ostream *os) {
    *os << c.nome;
}

class D101Partilha : public BlocoDFixture, public ::testing::WithParamInterface<CasoD101> {};

TEST_P(D101Partilha, SharesTheDifferentialOfModels07And57WithAnotherState) {
    const CasoD101 &c = GetParam();
    // The interstate CFOP is kept even in the case where both parties are in MS, so the absence of
    // D101 there follows from the participant's state.
    erpdb::ItemData i = frete(1000, 12, "000", c.entrada ? 2353 : 6353);
    // The three amounts differ, so the swap between outgoing and incoming documents can be seen.
    i.extra = {{"ALIQ_ICMS_INTERNA_UF_DESTINO", 18.0},
               {"VALOR_ICMS_INTER_UF_DESTINO", 30.30},
               {"VALOR_ICMS_INTER_UF_REM", 5.05},
               {"VALOR_COMBATE_POBREZA", 10.10}};
    const erpdb::NoteData n = nota(participante(c.uf), 5, c.modelo);
    if (c.entrada)
        entrada(n, {i});
    else
        emite(n, {i});
    EXPECT_EQ(de(blocoD(), "D101"), *c.esperado ? Codigos{c.esperado} : Codigos{});
}

// An outgoing document files the destination's 30,30 before the sender's 5,05; an incoming one
// files them the other way round. The FCP of 10,10 stays first in both. Model 08 gets no line even
// with another state.
INSTANTIATE_TEST_SUITE_P(
    Casos, D101Partilha,
    ::testing::Values(CasoD101{"Saida", false, "57", "SP", "|D101|10,10|30,30|5,05|"},
                      CasoD101{"EntradaTrocada", true, "57", "SP", "|D101|10,10|5,05|30,30|"},
                      CasoD101{"Modelo07", false, "07", "SP", "|D101|10,10|30,30|5,05|"},
                      CasoD101{"MesmoEstado", false, "57", "MS", ""},
                      CasoD101{"Modelo08", false, "08", "SP", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

class D197Fixture : public BlocoDFixture {
protected:
    // An incoming CT-e of gloves' freight with a rate differential on each item.
    long cteComDifal(const std::string &consolidacao) {
        // Switches on the company's D197 lines and sets the letter that decides which column takes
        // the differential: with "I" the 50,00 goes to field 7, with "O" to field 8. It has to run
        // before the file is generated.
        executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_D197 = 1, "
                "CONS_DIF_ALIQUOTA_D197 = '" +
                consolidacao + "' WHERE CODIGO_EMPRESA = 1");
        insere("KORVA_MAT.MATERIAL",
               {{"CODIGO_MATERIAL", 2001}, {"NOME", "Frete de insumos"}, {"UNIDADE_MEDIDA", "SV"}});
        // The description has an accent on purpose, so that the character set of the 0190 line is
        // tested as well.
        insere("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", "SV"}, {"DESCRICAO", "Serviço"}});
        // With this product row the item is filed as 2001; without one the code would carry the
        // prefix, as in M2001.
        insere("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 2001},
                                     {"CODIGO_MATERIAL", 2001},
                                     {"DESCRICAO", "Frete de insumos"},
                                     {"PRINCIPAL", 1}});
        erpdb::ItemData i = frete(500, 7, "000", 2353);
        // The differential is stored on the item: 10% of 500 is 50,00.
        i.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                   {"VALOR_ICMS_DIFERENCIAL", 50.0},
                   {"COD_AJUSTE_DIFAL", "MS40000001"}};
        erpdb::NoteData n = nota(participante("SP"), 12, "57");
        // The same item twice yields two identical adjustments, which the tests expect as a single
        // line. The result is the ID_NOTA_FISCAL that observacao() takes.
        return entrada(n, {i, i});
    }
};

TEST_F(D197Fixture, FollowsTheFirstBookNoteOnlyAndWritesEqualLinesOnce) {
    const long cte = cteComDifal("I");
    observacao(7001, cte, "Dif. Aliquota no vr de 100,00");
    // The line break has to disappear, since each record takes one line: carriage return and line
    // feed each become a space, hence the two spaces expected in D195.
    observacao(7002, cte, "Frete de luvas\r\npara uso");
    // D197 stands between the two D195 lines, under the first. Each call to blocoC() or blocoD()
    // generates the file again from the same data.
    EXPECT_EQ(codigos(blocoD()), (Codigos{"D100", "D190", "D195", "D197", "D195"}));
    EXPECT_EQ(de(blocoD(), "D197"), Codigos{"|D197|MS40000001||2001|500,00|10,00|50,00|0,00|"});
    // at() throws if the second line is missing, which fails the test instead of reading past the
    // end. The ID 7002 is padded to six digits.
    EXPECT_EQ(de(blocoD(), "D195").at(1), "|D195|007002|Frete de luvas  para uso|");
    EXPECT_EQ(contagem("D195"), 2);
    EXPECT_EQ(contagem("D197"), 1);
    // Block 0 lists the item and its unit: incoming documents are no source of 0200.
    EXPECT_EQ(linha("0200").substr(0, 28), "|0200|2001|Frete de insumos|");
    // linha() gives the text in the file's Windows-1252, so it is converted before being compared
    // with a UTF-8 literal.
    EXPECT_EQ(common::Windows1252ParaUtf8(linha("0190|SV")), "|0190|SV|Serviço|");
}

TEST_F(D197Fixture, PutsTheDifferentialInOtherValuesWhenTheCompanyChoosesIt) {
    const long cte = cteComDifal("O");
    observacao(7001, cte, "Dif. Aliquota no vr de 100,00");
    EXPECT_EQ(de(blocoD(), "D197"), Codigos{"|D197|MS40000001||2001|500,00|10,00|0,00|50,00|"});
}

TEST_F(BlocoDFixture, D197CarriesTheFundersulOfAnOwnDocumentUnderTheStatesCode) {
    // The material is stored without a product, so both D197 and 0200 use the code M2001.
    insere("KORVA_MAT.MATERIAL",
           {{"CODIGO_MATERIAL", 2001}, {"NOME", "Frete de carga"}, {"UNIDADE_MEDIDA", "UN"}});
    erpdb::ItemData i = frete(1000);
    i.extra = {{"VALOR_FUNDERSUL", 15.0}};
    const Nota t = emite(nota(participante("MS"), 5, "57"), {i});
    observacao(7001, t.id, "Recolhimento da contribuição destinada ao FUNDERSUL");
    // The fund's 15,00 goes to field 7 with base and rate at zero, unlike a rate differential,
    // which files both.
    EXPECT_EQ(de(blocoD(), "D197"), Codigos{"|D197|MS70000002||M2001|0,00|0,00|15,00|0,00|"});
    // Without the company's D197 flag (the fund's lines need none) block 0 lists the item.
    EXPECT_EQ(escalar("SELECT NVL(GERAR_REGISTRO_D197, 0) FROM KORVA_FIS.EMPRESA WHERE "
                      "CODIGO_EMPRESA = 1")
                  .toInteger(),
              0);
    EXPECT_EQ(linha("0200").substr(0, 27), "|0200|M2001|Frete de carga|");
}

// Model 22 bills are filed under D500. With no transport document in the month the D100 family has
// no 9900 lines at all, so contagem() gives -1 and not 0.
TEST_F(BlocoDFixture, OnlyCommunicationBillsLeaveTheD100FamilyUnfiled) {
    erpdb::NoteData n = nota(participante("MS"), 10, "22");
    n.series = "U";
    n.number = 4410233;
    n.entered = data(2024, 3, 11);
    entrada(n, {frete(1290, 25, "000", 1303)});
    // The same note is reused for the second bill, with a new number and the cancelled situation;
    // series and dates carry over.
    n.number = 4410234;
    n.situation = "C";
    entrada(n, {frete(50, 25, "000", 1303)});
    const auto d = blocoD();
    EXPECT_EQ(linha("D001"), "|D001|0|");
    // The participant's code was not kept when the note was built, so the highest entity ID, that
    // of the entity just added, is read back.
    const std::string cod = std::to_string(escalar("SELECT MAX(ID_ENTIDADE) FROM "
                                                   "KORVA_VEN.ENTIDADE")
                                               .toInteger());
    // The first bill has ICMS of 322,50, 25% of 1290,00. The cancelled one keeps its model, series
    // and number but loses the participant, dates and amounts, and has no D590.
    EXPECT_EQ(d, (Codigos{"|D500|0|1|" + cod +
                              "|22|00|U||4410233|10032024|11032024|1290,00|0,00|1290,00|0|0|0|"
                              "1290,00|322,50||0,00|0,00||1|",
                          "|D590|000|1303|25,00|1290,00|1290,00|322,50|0,00|0,00|0,00||",
                          "|D500|0|1||22|02|U||4410234||||||||||||||||"}));
    // The closer counts itself and the opener: D001, two D500, one D590 and D990 make 5.
    EXPECT_EQ(linha("D990"), "|D990|5|");
    EXPECT_EQ(contagem("D100"), -1);
    EXPECT_EQ(contagem("D195"), -1);
    EXPECT_EQ(contagem("D500"), 2);
    EXPECT_EQ(contagem("D590"), 1);
}

// A bill the company issues lists its items; a cancelled one, and bills it receives, do not.
TEST_F(BlocoDFixture, AnOwnCommunicationBillListsItsPrincipalItemsInD510) {
    executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA = 1");
    // The class 0199 is stored on the material, and D510 takes it from there.
    insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 2001},
                                  {"NOME", "Frete de carga"},
                                  {"UNIDADE_MEDIDA", "UN"},
                                  {"CLASSE_COMUNICACAO", "0199"}});
    insere("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 2001},
                                 {"CODIGO_MATERIAL", 2001},
                                 {"DESCRICAO", "Frete de carga"},
                                 {"PRINCIPAL", 1}});
    erpdb::NoteData n = nota(participante("MS"), 10, "22");
    n.series = "U";
    n.number = 7001;
    erpdb::ItemData primeiro = frete(100.10, 25, "000", 5303);
    erpdb::ItemData segundo = frete(40.20, 25, "000", 5303);
    // The quantity multiplies the price, so this item is worth 2.5 x 40.20 = 100,50.
    segundo.quantity = 2.5;
    saida(n, {primeiro, segundo});
    n.number = 7002;
    // From here on the stored bills must add nothing to D510; this one is cancelled.
    n.situation = "C";
    saida(n, {frete(30, 25, "000", 5303)});
    n.number = 7003;
    n.situation = "";
    // An incoming bill of the same model, whose item must not be listed either.
    entrada(n, {frete(50, 25, "000", 1303)});
    std::vector<std::string> d510;
    for (const std::string &l : blocoD())
        if (l.rfind("|D510|", 0) == 0)
            d510.push_back(l);
    // The items' ICMS as stored, rounded at the half cent: 25,025 and 25,125.
    EXPECT_EQ(d510, (Codigos{"|D510|1|2001|0199|1,000|UN|100,10|0,00|000|5303|100,10|25,00|25,03|"
                             "0,00|0,00|0||0,00|0,00||",
                             "|D510|2|2001|0199|2,500|UN|100,50|0,00|000|5303|100,50|25,00|25,13|"
                             "0,00|0,00|0||0,00|0,00||"}));
    // Block 9 has to agree with the two lines found, both from the first bill.
    EXPECT_EQ(contagem("D510"), 2);
}

TEST_F(BlocoDFixture, NoTransportDocumentGivesAnEmptyBlock) {
    // The result is ignored; the call is needed to generate the file that linha() reads.
    blocoD();
    // The opener files 1 for a block without data, where the communication bills above gave 0.
    EXPECT_EQ(linha("D001"), "|D001|1|");
    // Opener and closer are the only two lines of the block.
    EXPECT_EQ(linha("D990"), "|D990|2|");
}

} // namespace
