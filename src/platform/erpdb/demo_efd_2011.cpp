// Demonstration rows for the layout 004 writer: March 2011 of company 1, closed. The month's
// documents take categories of their own, flagged for the records they feed, so the categories
// of the later months keep their flags.
#include "demo_efd_2011.h"
#include "demo_efd_blocos_e1.h"
#include "demo_itens.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace erpdb {
namespace {

// Writes one closed month of fiscal documents into the database through a Builder, together with
// the assessments that total them. The small functions at the top look up a document model, flag a
// category and pick the next key; the add functions then insert notes and the rows that hang on
// the keys those notes return. addEfd2011Demo is the entry point and passes keys from one helper
// to the next. Some helpers find earlier rows by query instead, so the call order matters.
// Assessment totals are literals, not sums: changing a counted quantity, price or rate means
// changing them too.
db::DateTime dia(int d) {
    return db::dates::encode(2011, 3, d);
}

using demo::item;

// Resolves a model code to its key by query, so the row must be in the table before a category
// names it. The codes 02, 2D, 07 and 08 are inserted here just ahead of their categories; 55, 01,
// 06 and 22 are expected to exist already. The code is pasted into the SQL text, so it must stay a
// plain literal without quotes.
long modelo(Builder &b, const char *codigo) {
    return demoKey(b.connection(),
                   std::string("SELECT ID_MODELO_DOCUMENTO_EFD FROM KORVA_FIS.MODELO_DOCUMENTO_EFD "
                               "WHERE CODIGO = '") +
                       codigo + "'");
}

// A category with the flags of the records its documents feed.
Columns categoria(Builder &b, const char *descricao, const char *modeloEfd,
                  std::initializer_list<const char *> registros) {
    Columns c = {{"DESCRICAO", descricao},
                 {"LIVRO_FISCAL", 1},
                 {"ID_MODELO_DOCUMENTO_EFD", modelo(b, modeloEfd)}};
    // Each suffix completes a column name: "C100" sets EFD_REGISTROC100 to 1. Records that are not
    // listed get no column in the insert at all, rather than a 0. A misspelt suffix compiles and
    // surfaces only as an unknown column when the row is inserted.
    for (const char *r : registros)
        c[std::string("EFD_REGISTRO") + r] = 1;
    return c;
}

// Takes the columns by value, so adding the key leaves the caller's set unchanged. Handing the id
// back lets a caller pick a key, insert the category and keep the key in a single expression.
long entrada(Builder &b, long id, Columns c) {
    c["SEQUENCIAL_CATEGORIA_ENTRADA"] = id;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
    return id;
}

// The outgoing twin of entrada: another table, and its key column is CATEGORIA. The two tables
// number separately, which is why 2011 can be a key in both.
long saida(Builder &b, long id, Columns c) {
    c["CATEGORIA"] = id;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
    return id;
}

// Reads the highest key and adds one; NVL makes an empty table start at 1. Nothing is reserved:
// two calls without an insert between them return the same number. Callers therefore insert the
// row before asking for another key of the same table.
long proximo(Builder &b, const char *tabela, const char *coluna) {
    return demoKey(b.connection(),
                   std::string("SELECT NVL(MAX(") + coluna + "), 0) + 1 FROM " + tabela);
}

// A party abroad: its country and its street, number and district; a supplier or a customer.
long estrangeiro(Builder &b, const char *nome, int pais,
                 std::tuple<const char *, const char *, const char *> endereco, bool fornecedor) {
    EntityData e;
    e.name = nome;
    e.uf = "EX";
    e.personType = "E";
    // The one flag sets both roles as opposites, so a party made here is a supplier or a customer,
    // never both. The import passes true and the export false.
    e.supplier = fornecedor;
    e.customer = !fornecedor;
    const auto &[rua, numero, bairro] = endereco;
    e.extra = {{"CODIGO_PAIS", pais}, {"ENDERECO", rua}, {"NUMERO", numero}, {"BAIRRO", bairro}};
    return b.addEntity(e);
}

// The CIAP of March 2011: a cold store bought in December 2010 (its fourth installment) and a
// compressor bought in the month (its first), a component of the cold store; both from the
// equipment supplier in São Paulo, on notes of an asset category.
void addCiap2011(Builder &b) {
    db::Connection &conn = b.connection();
    // The supplier is found by its exact name, so the data that holds it must be loaded before
    // this month is added.
    const long fornecedor = demoKey(conn, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = "
                                          "'Ferrotela Proteção Industrial Ltda'");
    const long ativo =
        entrada(b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
                categoria(b, "Compra para o ativo imobilizado (2011)", "55",
                          {"0150", "0190", "0200", "0400", "C100", "C170", "C190"}));
    // The category of assets below refers to these two accounts by code, 1232 for the acquisition
    // and 3105 for the depreciation, so they are inserted first.
    for (const auto &[codigo, descricao, classificacao, natureza] :
         std::initializer_list<std::tuple<const char *, const char *, const char *, const char *>>{
             {"1232", "Câmaras e  equipamentos de frio", "1.2.3.02", "01"},
             {"3105", "Depreciação de equipamentos", "3.1.05", "04"}})
        b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", codigo},
                                              {"CODIGO_EMPRESA", 1},
                                              {"CONTA", codigo},
                                              {"CLASSIFICACAO", classificacao},
                                              {"DESCRICAO", descricao},
                                              {"TIPO", "A"},
                                              {"NATUREZA", natureza},
                                              {"ATIVA", 1},
                                              {"DATA_CADASTRO", db::dates::encode(2010, 1, 4)}});
    const long categoriaBem = proximo(b, "KORVA_FIS.CATEGORIA", "ID_CATEGORIA_BEM");
    b.insert("KORVA_FIS.CATEGORIA", {{"ID_CATEGORIA_BEM", categoriaBem},
                                     {"CATEGORIA_BEM", "Equipamentos de refrigeração"},
                                     {"CODIGO_CONTA_AQUISICAO", "1232"},
                                     {"CONTA_DEBITO_DEPRECIACAO", "3105"}});
    const long centro = proximo(b, "KORVA_GER.OBJETO_CUSTO", "ID_OBJETO_CUSTO");
    b.insert("KORVA_GER.OBJETO_CUSTO", {{"ID_OBJETO_CUSTO", centro},
                                        {"CODIGO", "CC-ESTOCAGEM"},
                                        {"DESCRICAO", "Estocagem frigorificada"},
                                        {"DATA_CADASTRO", db::dates::encode(2010, 6, 1)},
                                        {"ATIVO", 1}});

    // One asset with the purchase it came from: the note's date and number, the value, the whole
    // ICMS credit, the monthly installment and which installment falls in March 2011.
    struct Bem {
        int codigo, material;
        const char *descricao, *ncm;
        db::DateTime compra;
        long numero;
        double valor, credito, parcela;
        int numeroParcela;
    };
    // The credit is 12% of the value and the installment is a forty-eighth of the credit:
    // 120000,00 gives 14400,00 and 300,00; 36000,00 gives 4320,00 and 90,00. Counting December
    // 2010 as the first month makes March 2011 the fourth. A changed value has to be carried
    // through all three figures.
    const Bem bens[] = {
        {111, 2011, "Câmara frigorífica de estocagem", "84186999", db::dates::encode(2010, 12, 10),
         5120, 120000, 14400, 300, 4},
        {112, 2012, "Compressor do túnel de congelamento", "84143000", dia(14), 5388, 36000, 4320,
         90, 1},
    };
    // Keeps the asset keys in the order of the table above, because the row that joins the
    // compressor to the cold store is written only after both exist.
    long ids[2] = {};
    for (int k = 0; k < 2; ++k) {
        const Bem &x = bens[k];
        demo::materialDeAtivo(b, x.material, x.descricao, x.ncm);
        NoteData n;
        n.entity = fornecedor;
        n.number = x.numero;
        n.issued = x.compra;
        n.category = ativo;
        ItemData i = item(x.material, x.descricao, x.ncm, 2551, 1, x.valor, 0, "UN");
        i.extra = {{"CODIGO_PRODUTO", db::Value()}};
        i.cstIcms = "090";
        // The note itself carries no ICMS. The credit goes to the asset row instead and is taken
        // by installments, so neither 14400,00 nor 4320,00 is part of the month's credit total in
        // addEfd2011Demo.
        i.icmsBase = 0;
        i.icmsValue = 0;
        const long nota = b.addIncoming(n, {i});
        // The key is taken inside the loop, after the previous asset was inserted; taking both
        // before the loop would give them the same number. The note holds exactly one item, so the
        // subquery by note below finds a single item key.
        ids[k] = proximo(b, "KORVA_FIS.BEM", "ID_BEM");
        b.insert("KORVA_FIS.BEM",
                 {{"ID_BEM", ids[k]},
                  {"CODIGO_BEM", x.codigo},
                  {"CODIGO_EMPRESA", 1},
                  {"DESCRICAO", x.descricao},
                  {"ID_CATEGORIA_BEM", categoriaBem},
                  {"DATA_AQUISICAO", x.compra},
                  {"VALOR_ICMS", x.credito},
                  {"VALOR_ORIGINAL_CIAP", x.credito},
                  {"VALOR_BASE_CIAP", x.valor},
                  {"SEQUENCIAL_ITEM_ENTRADA",
                   demoKey(conn, "SELECT ID_ITEM_NOTA FROM KORVA_MAT.ITEM_ENTRADA WHERE "
                                 "SEQUENCIAL_NOTA_ENTRADA = " +
                                     std::to_string(nota))},
                  {"ID_OBJETO_CUSTO", centro},
                  {"LOCALIZACAO", "Câmara de estocagem 1"},
                  {"VIDA_UTIL", 10}});
        // This month's installment and the last, in a month of no demo file.
        const db::dates::Parts compra = db::dates::decode(x.compra);
        // Months are counted from year 0 with January as 0, so adding 47 to the month of purchase
        // gives the month of installment 48 across year ends. December 2010 is 24131; plus 47 is
        // 24178, which divides into 2014 and remainder 10, that is November 2014. The compressor
        // of March 2011 ends in February 2015. lastDay then moves the date to the end of that
        // month.
        const int ultimo = compra.year * 12 + compra.month - 1 + 47;
        for (const auto &[numero, referencia] :
             {std::pair{x.numeroParcela, dia(31)},
              std::pair{48,
                        db::dates::lastDay(db::dates::encode(ultimo / 12, ultimo % 12 + 1, 1))}})
            b.insert("KORVA_FIS.CONTA_CORRENTE_CIAP",
                     {{"ID_CONTA_CORRENTE_CIAP",
                       proximo(b, "KORVA_FIS.CONTA_CORRENTE_CIAP", "ID_CONTA_CORRENTE_CIAP")},
                      {"ID_BEM", ids[k]},
                      {"NUMERO_PARCELA", numero},
                      {"VALOR", x.parcela},
                      {"DATA_REFERENCIA", referencia},
                      {"ATIVO", 1}});
    }
    // ID_BEM is the cold store and ID_AGREGADO the compressor; swapping the two would make the
    // store a component of its own compressor.
    b.insert("KORVA_FIS.BEM_AGREGADO",
             {{"ID_BEM_AGREGADO", 1}, {"ID_BEM", ids[0]}, {"ID_AGREGADO", ids[1]}});
}

// An export of March 2011: beef ribs to the Emirates, invoiced on the 24th and shipped on the
// 28th in one container (1100, 1105).
void addExportacao2011(Builder &b) {
    db::Connection &conn = b.connection();
    const long exportacao = saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
                                  categoria(b, "Venda para exportação (2011)", "55",
                                            {"0150", "0200", "C100", "C190", "1105"}));
    // The operation is set on the row just inserted, found by its new key, so this has to follow
    // the call to saida.
    conn.execute("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'exp' WHERE CATEGORIA = :c",
                 {{"c", exportacao, db::DataType::Float}});
    NoteData n;
    n.entity = estrangeiro(b, "Al Waha Foodstuff Trading LLC", 2445,
                           {"Al Quoz Industrial Area 3", "17", "Al Quoz"}, false);
    n.number = 4107;
    n.issued = dia(24);
    n.category = exportacao;
    // 2000 kg at 11,80 make 23600,00 with a rate of 0, so the export adds nothing to the month's
    // ICMS debit.
    ItemData costela = item(1005, "Costela bovina congelada", "02022090", 7101, 2000, 11.8, 0);
    costela.cstIcms = "041";
    // The export invoice is tied to the note by this key, so the note is written first. The three
    // dates after it are the 24th, the 28th and the 30th.
    const long nota = b.addOutgoing(n, {costela});
    addExportInvoice(conn, b, 110324, nota, dia(24), dia(28), dia(30), false, 0);
}

// The model 01 documents of March 2011: natural casings imported from Uruguay on their import
// declaration (C120), and a boning service for the Campo Grande market with its withholdings
// (C130) and two receivable titles (C140, C141); the coupon's sale delivered in Dourados (C115).
void addModelo1_2011(Builder &b, long mercado, long cupom) {
    db::Connection &conn = b.connection();
    Columns importacao =
        categoria(b, "Importação de insumos (2011)", "01",
                  {"0150", "0190", "0200", "0400", "C100", "C120", "C170", "C190"});
    // Set before entrada is called, since entrada inserts its own copy of the columns and a later
    // change here would not reach the row.
    importacao["IMPORTACAO"] = 1;
    const long importacoes =
        entrada(b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
                importacao);
    // The casings are a material, added before the note whose items use its code. The codes 2011,
    // 2012 and 2013 are material numbers here, not years; the first two belong to the assets of
    // addCiap2011.
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 2013},
                                    {"NOME", "Tripa bovina natural salgada"},
                                    {"NCM", "05040090"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_ITEM", "01"},
                                    {"TIPO_MATERIAL", "M"},
                                    {"SITUACAO", "A"}});
    NoteData importada;
    importada.entity =
        estrangeiro(b, "Tripas del Sur S.A.", 8451, {"Camino Carrasco", "5120", "Carrasco"}, true);
    importada.model = "01";
    importada.number = 2201;
    importada.issued = dia(14);
    importada.entered = dia(17);
    importada.category = importacoes;
    // ICMS deferred on the import; the PIS and COFINS of two lots.
    std::vector<ItemData> tripas;
    // Two items of the same material, 300 kg and 200 kg, each with its own contributions, so a
    // reader of the note has to add them: PIS 121,77 + 81,18 = 202,95 and COFINS 560,91 + 373,94 =
    // 934,85.
    for (const auto &[quilos, pis, cofins] :
         {std::tuple{300.0, 121.77, 560.91}, std::tuple{200.0, 81.18, 373.94}}) {
        ItemData i = item(2013, "Tripa bovina natural salgada", "05040090", 3101, quilos, 24.6, 0);
        i.cstIcms = "151";
        i.extra = {{"CODIGO_PRODUTO", db::Value()}, {"VALOR_PIS", pis}, {"VALOR_COFINS", cofins}};
        tripas.push_back(i);
    }
    // The import declaration points at the note through this key, so it can only be inserted
    // afterwards.
    const long seqImportacao = b.addIncoming(importada, tripas);
    b.insert("KORVA_MAT.DECLARACAO_IMPORTACAO", {{"ID_DECLARACAO_IMPORTACAO", 2011},
                                                 {"SEQUENCIAL_NOTA_ENTRADA", seqImportacao},
                                                 {"TIPO_DOCUMENTO_IMPORTACAO", 0},
                                                 {"NUMERO_DECLARACAO", "1103456789"},
                                                 {"NUMERO_ACDRAW", "20110012345"}});

    const long servicos = saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
                                categoria(b, "Prestação de serviço com nota modelo 1 (2011)", "01",
                                          {"0150", "C100", "C130", "C140", "C141", "C190"}));
    b.insert("KORVA_MAT.NATUREZA_OPERACAO",
             {{"CFOP", 5933}, {"DESCRICAO", "Prestação de serviço tributado pelo ISSQN"}});
    NoteData servico;
    servico.entity = mercado;
    servico.model = "01";
    servico.number = 312;
    servico.issued = dia(18);
    servico.category = servicos;
    ItemData desossa = item(1011, "Serviço de desossa", "00000000", 5933, 1, 1200, 0, "UN");
    desossa.cstIcms = "041";
    // The item list is empty and the boning goes in the third argument, the list of services; the
    // freight document 901 is written the same way.
    const long seqServico = b.addOutgoing(servico, {}, {desossa});
    // The three amounts withheld add up to 60,00 + 18,00 + 132,00 = 210,00. The titles below share
    // out what is left of the 1200,00: 490,00 + 500,00 = 990,00.
    for (const auto &[tipo, base, valor] :
         {std::tuple{11, 1200.0, 60.0}, std::tuple{5, 1200.0, 18.0}, std::tuple{6, 1200.0, 132.0}})
        b.insert("KORVA_MAT.NOTA_SAIDA_RETENCAO", {{"SEQUENCIAL_NOTA_SAIDA", seqServico},
                                                   {"TIPO_IMPOSTO", tipo},
                                                   {"BASE_CALCULO", base},
                                                   {"VALOR", valor}});
    // Titles refer to a note by ID_NOTA_FISCAL, while addOutgoing returns SEQUENCIAL_NOTA_SAIDA,
    // so the other key is read back from the row.
    const db::Value idServico =
        demoValue(conn, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                        "SEQUENCIAL_NOTA_SAIDA = " +
                            std::to_string(seqServico));
    // The later title has the lower key: C140 takes the first due.
    for (const auto &[chave, documento, vencimento, valor] :
         {std::tuple{110311L, "312-2", 25, 490.0}, std::tuple{110312L, "312-1", 10, 500.0}}) {
        b.insert("KORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave},
                                              {"ID_NOTA_FISCAL", idServico},
                                              {"TIPO_TITULO", "DUP"},
                                              {"DOCUMENTO", documento},
                                              {"VALOR", valor}});
        // The due date lives on the installment row, not on the title: 25 April for 312-2 and 10
        // April for 312-1. Each title has a single installment of its full value.
        b.insert("KORVA_FIN.PARCELA_TITULO_RECEBER",
                 {{"SEQUENCIAL_TITULO_RECEBER", chave},
                  {"PARCELA", 1},
                  {"DATA_VENCIMENTO", db::dates::encode(2011, 4, vencimento)},
                  {"VALOR", valor}});
    }

    addCity(b, {5003702, "Dourados", "MS"});
    // The coupon's note was written earlier without an order. The order and its place of delivery
    // are created first, and the update that follows links the note to them, so the delivery town
    // is reached through the order.
    b.insert("KORVA_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 110321}, {"CODIGO_EMPRESA", 1}});
    b.insert("KORVA_VEN.LOCAL_ENTREGA_PEDIDO",
             {{"SEQUENCIAL_PEDIDO", 110321}, {"CODIGO_MUNICIPIO_ENTREGA", 5003702}});
    conn.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 110321 WHERE "
                 "SEQUENCIAL_NOTA_SAIDA = :s",
                 {{"s", cupom, db::DataType::Float}});
}

// The shop's consumer notes (model 02, series D) of March 2011: three on the 22nd, the second
// cancelled, and one on the 23rd, summarized per day (C300 to C321); one on the 25th to a
// customer who gave his CPF, written alone (C350 to C390).
void addConsumidor2011(Builder &b) {
    // Has to precede the two categories below, because categoria looks the model up by its code.
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD",
               proximo(b, "KORVA_FIS.MODELO_DOCUMENTO_EFD", "ID_MODELO_DOCUMENTO_EFD")},
              {"CODIGO", "02"},
              {"DESCRICAO", "Nota Fiscal de Venda a Consumidor"},
              {"ELETRONICO", 0}});
    // The category alone decides how a note is written: the same model, series and customer serve
    // all five notes, and only the flags, C300 and its children or C350 and its children, separate
    // the daily summary from the single note. The first category is inserted before the key of the
    // second is asked for.
    const long resumidas = saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
                                 categoria(b, "Venda a consumidor, resumo diário (2011)", "02",
                                           {"0190", "0200", "C300", "C310", "C320", "C321"}));
    const long individuais = saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
                                   categoria(b, "Venda a consumidor identificado (2011)", "02",
                                             {"0190", "0200", "C350", "C370", "C390"}));
    EntityData consumidor;
    consumidor.name = "Marcos Antônio Ribeiro";
    consumidor.cpfCnpj = cpfWithCheckDigits("418273695");
    consumidor.uf = "MS";
    consumidor.municipality = 5002704;
    consumidor.stateReg = "ISENTO";
    consumidor.personType = "F";
    consumidor.customer = true;
    const long marcos = b.addEntity(consumidor);
    const ItemData picanha = item(1004, "Picanha bovina congelada", "02023000", 5101, 1, 32, 12);
    const ItemData costela = item(1005, "Costela bovina congelada", "02022090", 5101, 4, 12.5, 12);
    const ItemData alcatra = item(1003, "Alcatra bovina resfriada", "02013000", 5101, 3, 25, 12);
    // Works on a copy, so the three cuts above stay as they are and can be used again with another
    // weight.
    auto com = [](ItemData i, double quilos) {
        i.quantity = quilos;
        return i;
    };
    struct Nota {
        long numero;
        int dia;
        const char *situacao;
        long categoria;
        std::vector<ItemData> itens;
    };
    // On the 22nd the valid notes are 501, with 2,5 kg at 32,00 plus 4 kg at 12,50 = 130,00, and
    // 503, with 3 kg at 25,00 = 75,00, together 205,00. The 23rd has 48,00 and the 25th 50,00. At
    // 12% the 303,00 give 36,36 of the month's debit; the cancelled 502 is not in it.
    const Nota notas[] = {
        {501, 22, "N", resumidas, {com(picanha, 2.5), costela}},
        {502, 22, "C", resumidas, {picanha}},
        {503, 22, "N", resumidas, {alcatra}},
        {504, 23, "N", resumidas, {com(picanha, 1.5)}},
        {601, 25, "N", individuais, {com(alcatra, 2)}},
    };
    for (const Nota &x : notas) {
        NoteData n;
        n.entity = marcos;
        n.model = "02";
        n.series = "D";
        n.number = x.numero;
        n.issued = dia(x.dia);
        n.situation = x.situacao;
        n.category = x.categoria;
        b.addOutgoing(n, x.itens);
    }
}

// The freight of the company's own truck (document 901) carries the sale 4101 to the market
// (D130, D160, D162): the company sends, the market receives, both in Campo Grande.
void addFrete2011(Builder &b, long frete, long venda, long mercado) {
    // The sender is the company itself, entered as a party because the freight row needs an entity
    // key for it. It is marked neither supplier nor customer.
    EntityData frigorifico;
    frigorifico.name = "Frigorífico Boi Pantaneiro Ltda";
    frigorifico.cpfCnpj = cnpjWithCheckDigits("451234560001");
    frigorifico.uf = "MS";
    frigorifico.municipality = 5002704;
    frigorifico.stateReg = stateRegistrationWithCheckDigits("MS", "28345678");
    frigorifico.extra = {{"CEP", "79100-000"}};
    // Two notes meet in this row: SEQUENCIAL_NOTA_SAIDA is the freight document and
    // SEQUENCIAL_NOTA_CARGA the sale it carries. The parts add up to the total, 310,00 + 12,00 +
    // 15,00 + 8,40 + 4,60 = 350,00, which is also the price of the service on document 901. The
    // sender's entity is created while the columns are built, before the row is inserted.
    b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 2011},
                                      {"SEQUENCIAL_NOTA_SAIDA", frete},
                                      {"CODIGO_MUNICIPIO_COLETA", 5002704},
                                      {"CODIGO_MUNICIPIO_ENTREGA", 5002704},
                                      {"PLACA", "HQX1234 "},
                                      {"UF_PLACA", "MS"},
                                      {"CODIGO_PAGADOR", 1},
                                      {"VALOR_FRETE_LIQUIDO", 310.0},
                                      {"VALOR_SEC_CAT", 12.0},
                                      {"VALOR_DESPESAS", 15.0},
                                      {"VALOR_PEDAGIO", 8.4},
                                      {"VALOR_OUTROS", 4.6},
                                      {"VALOR_FRETE", 350.0},
                                      {"ID_ENTIDADE_REMETENTE", b.addEntity(frigorifico)},
                                      {"ID_ENTIDADE_DESTINATARIO", mercado},
                                      {"SEQUENCIAL_NOTA_CARGA", venda}});
}

// The power bill of March 2011 (model 06), its ICMS credited: C500 with its text in 0450 and
// its analytic line (C590).
void addEnergia2011(Builder &b) {
    const long energia =
        entrada(b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
                categoria(b, "Energia elétrica (2011)", "06", {"0150", "0450", "C500", "C590"}));
    EntityData distribuidora;
    distribuidora.name = "Companhia Energética do Pantanal S.A.";
    distribuidora.cpfCnpj = cnpjWithCheckDigits("154138270001");
    distribuidora.uf = "MS";
    distribuidora.municipality = 5002704;
    distribuidora.stateReg = stateRegistrationWithCheckDigits("MS", "28012345");
    distribuidora.supplier = true;
    NoteData conta;
    conta.entity = b.addEntity(distribuidora);
    conta.model = "06";
    conta.number = 4471203;
    conta.issued = dia(8);
    conta.entered = dia(12);
    conta.category = energia;
    conta.extra = {
        {"INF_COMPLEMENTARES", "Unidade consumidora 10/447120-3, leitura de 28/02 a 31/03."}};
    // 12800 kWh at 0,25 make 3200,00, and 17% of that is 544,00, which is counted in the month's
    // credit total.
    ItemData kwh = item(1009, "Energia elétrica", "27160000", 1252, 12800, 0.25, 17, "KWH");
    kwh.extra = {{"CODIGO_PRODUTO", db::Value()}};
    b.addIncoming(conta, {kwh});
}

// The phone bill of March 2011 (model 22), its ICMS not credited: D500 with its text in 0450 and
// its analytic line (D590).
void addTelefone2011(Builder &b) {
    const long telefone = entrada(
        b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
        categoria(b, "Serviço de comunicação (2011)", "22", {"0150", "0450", "D500", "D590"}));
    EntityData operadora;
    operadora.name = "Pantanal Telecomunicações S.A.";
    operadora.cpfCnpj = cnpjWithCheckDigits("402817360001");
    operadora.uf = "MS";
    operadora.municipality = 5002704;
    // Its registration's last digit is wrong: the run's report lists it.
    operadora.stateReg = stateRegistrationWithCheckDigits("MS", "28301456");
    // Moves the last digit on by one and wraps 9 to 0, so it always differs from the computed one.
    // The cast is needed because the arithmetic on characters yields an int.
    operadora.stateReg.back() = static_cast<char>('0' + (operadora.stateReg.back() - '0' + 1) % 10);
    operadora.supplier = true;
    NoteData conta;
    conta.entity = b.addEntity(operadora);
    conta.model = "22";
    conta.series = "U";
    conta.number = 5511203;
    conta.issued = dia(15);
    conta.entered = dia(18);
    conta.category = telefone;
    conta.extra = {{"INF_COMPLEMENTARES", "Linha (67) 3321-9000, período de 01/03 a 31/03."}};
    // The rate is 0, so this bill of 489,90 adds nothing to the month's credits, unlike the power
    // bill.
    ItemData servico = item(1009, "Serviço de telefonia fixa", "", 1303, 1, 489.9, 0, "UN");
    servico.cstIcms = "090";
    servico.extra = {{"CODIGO_PRODUTO", db::Value()}};
    b.addIncoming(conta, {servico});
}

// The shop's fiscal printer (register 003, series 911) on the 28th: its reduction Z over three
// coupons, a cut taxed at 17% (ICMS 17,00), a cancelled one and a cut under ST.
void addEcf2011(Builder &b) {
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD",
               proximo(b, "KORVA_FIS.MODELO_DOCUMENTO_EFD", "ID_MODELO_DOCUMENTO_EFD")},
              {"CODIGO", "2D"},
              {"DESCRICAO", "Cupom Fiscal emitido por ECF"},
              {"ELETRONICO", 0}});
    const long cupons =
        saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
              categoria(b, "Venda por cupom fiscal de ECF (2011)", "2D", {"0190", "0200", "C400"}));
    // Kept in a variable because the totalizer rows below need it; asking proximo again after the
    // insert would give the next reduction's number.
    const long z = proximo(b, "KORVA_FIS.REDUCAO_Z", "ID_REDUCAO_Z");
    // The printer is the PDV row 2011 that addEfd2011Demo inserts before calling this. The
    // reduction's own COO, 1213, follows the coupons 1210 to 1212.
    b.insert("KORVA_FIS.REDUCAO_Z", {{"ID_REDUCAO_Z", z},
                                     {"CODIGO_EMPRESA", 1},
                                     {"SEQUENCIAL_PDV", 2011},
                                     {"DATA_EMISSAO", db::dates::encode(2011, 3, 28, 19, 30, 0)},
                                     {"NUMERO_CRO", 1},
                                     {"NUMERO_CRZ", 57},
                                     {"NUMERO_COO", 1213},
                                     {"GRANDE_TOTAL", 15873.4},
                                     {"VALOR_VENDA_BRUTA", 167.5}});
    // Each totalizer matches one coupon below: 2,5 kg at 40,00 = 100,00 taxed, 3 kg at 12,50 =
    // 37,50 under ST and 2 kg at 15,00 = 30,00 cancelled. Together they make the gross sale of
    // 167,50 on the reduction, which therefore includes the cancelled coupon.
    for (const auto &[totalizador, valor] :
         {std::pair{"01T1700", 100.0}, std::pair{"F1", 37.5}, std::pair{"Can-T", 30.0}})
        b.insert(
            "KORVA_FIS.REDUCAO_Z_ITEM",
            {{"ID_REDUCAO_Z_ITEM", proximo(b, "KORVA_FIS.REDUCAO_Z_ITEM", "ID_REDUCAO_Z_ITEM")},
             {"ID_REDUCAO_Z", z},
             {"CODIGO_TOTALIZADOR", totalizador},
             {"VALOR", valor}});
    // Replaces the whole extra set of the copy, so any column put there earlier is lost. Fields
    // outside it survive, such as the CST 060 set on the ST cut below.
    auto comPis = [](ItemData i, double pis, double cofins) {
        i.extra = {
            {"CST_PIS", "01"}, {"VALOR_PIS", pis}, {"CST_COFINS", "01"}, {"VALOR_COFINS", cofins}};
        return i;
    };
    ItemData st = item(1005, "Costela bovina temperada", "02022090", 5405, 3, 12.5, 0);
    st.cstIcms = "060";
    struct Cupom {
        long numero;
        const char *situacao;
        ItemData item;
    };
    // The contributions are 0,65% and 3% of each coupon, rounded to cents: 37,50 gives 0,24 and
    // 1,13.
    const Cupom lista[] = {
        {1210, "N", comPis(item(1004, "Picanha bovina", "02023000", 5102, 2.5, 40, 17), 0.65, 3.0)},
        {1211, "C", comPis(item(1005, "Costela bovina", "02022090", 5102, 2, 15, 17), 0.2, 0.9)},
        {1212, "N", comPis(st, 0.24, 1.13)},
    };
    // These notes name no entity. The series 911 is the one on the PDV row, and the category ties
    // them to the C400 flag.
    for (const Cupom &c : lista) {
        NoteData n;
        n.model = "2D";
        n.series = "911";
        n.number = c.numero;
        n.issued = dia(28);
        n.situation = c.situacao;
        n.category = cupons;
        b.addOutgoing(n, {c.item});
    }
}

// Record 1400 of March 2011: two steers bought from an exempt rancher of Sinop (MT), and the
// company's own truck (a model 07 note without items, D110 "SERVICO TRANSPORTE") collecting a
// load in Rondonópolis (MT) for the market.
void addValorAgregado2011(Builder &b, long mercado) {
    db::Connection &conn = b.connection();
    // Each town is inserted only when its code is absent, so other data may already hold it. The
    // named binds are used several times in the statement, the code also serving as the IBGE code
    // and as ID_CIDADE.
    for (const auto &[codigo, nome] : {std::pair{5107909, "Sinop"}, {5107602, "Rondonópolis"}})
        conn.execute("INSERT INTO KORVA_FIN.CIDADE (CODIGO_MUNICIPIO, NOME, UF, "
                     "CODIGO_MUNICIPIO_IBGE, ID_CIDADE) SELECT :m, :n, 'MT', :m, :m FROM DUAL "
                     "WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN.CIDADE C WHERE "
                     "C.CODIGO_MUNICIPIO = :m)",
                     {{"m", codigo, db::DataType::Integer}, {"n", nome, db::DataType::Text}});
    // Read back instead of assumed: if the town was already there, its ID_CIDADE need not equal
    // its municipality code.
    const long rondonopolis =
        demoKey(conn, "SELECT ID_CIDADE FROM KORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO = 5107602");
    const long gado =
        entrada(b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
                categoria(b, "Compra de gado de produtor (2011)", "01", {"0200", "1400"}));
    EntityData produtor;
    produtor.name = "José Aparecido Nunes";
    produtor.cpfCnpj = cpfWithCheckDigits("318452967");
    produtor.uf = "MT";
    produtor.municipality = 5107909;
    produtor.stateReg = "ISENTO";
    produtor.personType = "F";
    produtor.supplier = true;
    NoteData compra;
    compra.entity = b.addEntity(produtor);
    compra.model = "01";
    compra.number = 2211;
    compra.issued = dia(17);
    compra.entered = dia(18);
    compra.category = gado;
    compra.extra = {{"ORIGEM", "FE"}};
    // Two head at 2150,00 make 4300,00 for Sinop, the rancher's town. The rate is 0, so the
    // purchase leaves the credit total alone.
    ItemData boi = item(1001, "Boi gordo para abate", "01022990", 2101, 2, 2150.0, 0, "CB");
    boi.cstIcms = "041";
    boi.extra = {{"CODIGO_PRODUTO", db::Value()}};
    b.addIncoming(compra, {boi});

    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD",
               proximo(b, "KORVA_FIS.MODELO_DOCUMENTO_EFD", "ID_MODELO_DOCUMENTO_EFD")},
              {"CODIGO", "07"},
              {"DESCRICAO", "Nota Fiscal de Serviço de Transporte"},
              {"ELETRONICO", 0}});
    const long transporte =
        saida(b, proximo(b, "KORVA_VEN.CATEGORIA_PEDIDO", "CATEGORIA"),
              categoria(b, "Nota de serviço de transporte (2011)", "07",
                        {"0150", "0190", "0200", "D100", "D110", "D120", "1400"}));
    NoteData frete;
    frete.entity = mercado;
    frete.model = "07";
    frete.number = 951;
    frete.issued = dia(24);
    frete.category = transporte;
    // Without items there is nothing on the note to add up, so its total is given outright and
    // repeated as VALOR_FRETE on the freight row.
    frete.extra = {{"VALOR_TOTAL", 640.0}};
    const long seq = b.addOutgoing(frete, {});
    // Both note columns hold the same key: this note is at once the outgoing document and the
    // freight one. The value arises where the load is collected, Rondonópolis, and the delivery is
    // in Campo Grande.
    b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 2012},
                                      {"SEQUENCIAL_NOTA_SAIDA", seq},
                                      {"SEQUENCIAL_NOTA_SAIDA_FRETE", seq},
                                      {"CODIGO_MUNICIPIO_COLETA", 5107602},
                                      {"ID_CIDADE_COLETA", rondonopolis},
                                      {"CODIGO_MUNICIPIO_ENTREGA", 5002704},
                                      {"PLACA", "HQX1234"},
                                      {"UF_PLACA", "MS"},
                                      {"VALOR_FRETE", 640.0}});
}

// The stock of 31/03/2011 in the cold store, at its production cost, for block H: picanha and
// alcatra, gone the next day so no later month counts them.
void addEstoque2011(Builder &b) {
    const std::tuple<int, double, double> estoque[] = {{1004, 412.5, 22.40}, {1003, 268.75, 15.10}};
    for (const auto &[produto, quantidade, custo] : estoque) {
        // Two movements per product: the quantity on 31 March and 0 on 1 April. A reader taking
        // the latest movement up to a date finds 412,5 kg of picanha at the end of March and none
        // from the next day on.
        for (const auto &[data, q] :
             {std::pair{dia(31), quantidade}, std::pair{db::dates::encode(2011, 4, 1), 0.0}})
            b.insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", 10},
                                           {"CODIGO_MATERIAL", produto},
                                           {"DATA_MOVIMENTO", data},
                                           {"QUANTIDADE", q}});
        // The cost is dated the 1st, so it is already in force on the day of the count: 412,5 kg
        // at 22,40 are worth 9240,00.
        b.insert("KORVA_PCP.CUSTO_PRODUTO",
                 {{"CODIGO_PRODUTO", produto}, {"DATA", dia(1)}, {"CUSTO", custo}});
    }
}

// A sale of ribs at the state's list price on the 29th: 250 kg at 12,00, listed at 14,00, the
// base of 3500,00 reduced by 20% (C190 with CST 020 and VL_RED_BC 700,00).
void addPauta2011(Builder &b, long vendas, long mercado) {
    NoteData n;
    n.entity = mercado;
    n.number = 4108;
    n.issued = dia(29);
    n.category = vendas;
    ItemData costela = item(1005, "Costela bovina congelada", "02022090", 5101, 250, 12.0, 12);
    costela.cstIcms = "020";
    // Given explicitly because it does not follow from the price: 250 kg at the listed 14,00 are
    // 3500,00, less 20% is 2800,00, while the goods are sold for 3000,00. The ICMS at 12% is
    // 336,00.
    costela.icmsBase = 2800.0;
    costela.extra = {{"VALOR_UNITARIO_PAUTA", 14.0}, {"REDUCAO_BASE_ICMS", 20.0}};
    b.addOutgoing(n, {costela});
}

// The market returns 20 kg of the alcatra of the ST sale 4103 on the 30th (CFOP 1410): its own
// ICMS and the ST of 35,28 credited; the ST one counts in E210 as VL_DEVOL_ST.
void addDevolucaoSt2011(Builder &b, long mercado) {
    db::Connection &conn = b.connection();
    // Added only when the CFOP is missing, so data that already has 1410 does not cause a
    // duplicate.
    conn.execute("INSERT INTO KORVA_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO) SELECT 1410, "
                 "'Devolução de venda de produção do estabelecimento, com ST' FROM DUAL WHERE NOT "
                 "EXISTS (SELECT 1 FROM KORVA_MAT.NATUREZA_OPERACAO WHERE CFOP = 1410)",
                 {});
    const long devolucoes =
        entrada(b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
                categoria(b, "Devolução de venda com ST (2011)", "55",
                          {"0150", "0190", "0200", "0400", "C100", "C170", "C190"}));
    NoteData n;
    n.entity = mercado;
    n.number = 733;
    n.issued = dia(30);
    n.category = devolucoes;
    n.extra = {{"CODIGO_NATUREZA_OPERACAO", 1410}, {"DATA_LIVRO", dia(30)}};
    ItemData alcatra = item(1003, "Alcatra bovina resfriada", "02013000", 1410, 20, 21.0, 12);
    // 20 kg at 21,00 are 420,00, with own ICMS of 50,40 at 12%. The ST base is 504,00; 17% of it
    // is 85,68, and less the 50,40 this leaves 35,28.
    alcatra.stValue = 35.28;
    alcatra.extra = {{"BASE_CALCULO_ICMS_ST", 504.0}, {"ALIQUOTA_ICMS_ST", 17.0}};
    const long seq = b.addIncoming(n, {alcatra});
    // One tax row for each credit, both with the same CODIGO_TIPO_IMPOSTO and told apart by
    // CODIGO_TIPO_TRIBUTACAO. The first amount goes into the ICMS assessment and the second into
    // the ST one. The key is asked for again on each pass, after the previous row is in.
    for (const auto &[tributacao, base, creditado] :
         {std::tuple{1, 420.0, 50.4}, std::tuple{5, 504.0, 35.28}})
        b.insert("KORVA_MAT.TRIBUTACAO_ENTRADA",
                 {{"ID_TRIBUTACAO_ENTRADA",
                   proximo(b, "KORVA_MAT.TRIBUTACAO_ENTRADA", "ID_TRIBUTACAO_ENTRADA")},
                  {"SEQUENCIAL_NOTA_ENTRADA", seq},
                  {"CODIGO_TIPO_IMPOSTO", 1},
                  {"CODIGO_TIPO_TRIBUTACAO", tributacao},
                  {"BASE_CALCULO", base},
                  {"IMPOSTO_CREDITADO", creditado}});
}

// The bills of March 2011 received without items, their ICMS not credited: the administration's
// power (model 06, C500) and the plant's second phone line (model 22, D500), from the suppliers
// of the bills above; each tax row of its purchase, an ICMS row of other operations (CST 090),
// gives its one analytic line (C590, D590).
void addContasSemItens2011(Builder &b) {
    // The supplier of its CNPJ's base (another demo has a namesake).
    const auto fornecedor = [&](const char *base) {
        // Finds the suppliers that addEnergia2011 and addTelefone2011 inserted, so those must have
        // run. The stored number is compared through SO_NUMERO, and MIN yields one key even if
        // several parties share the number.
        return demoKey(b.connection(), "SELECT MIN(ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE WHERE "
                                       "KORVA.SO_NUMERO(CPF_CNPJ) = '" +
                                           cnpjWithCheckDigits(base) + "'");
    };
    // The members named categoria and entrada hide the functions of those names only inside the
    // struct; the calls in the loop below still reach the functions.
    const struct {
        const char *categoria, *modelo, *registro, *analitico, *cnpj, *serie;
        long numero;
        int emissao, entrada;
        double total, cfop;
    } contas[] = {
        {"Energia elétrica da administração (2011)", "06", "C500", "C590", "154138270001", "1",
         4471991, 25, 29, 1236.80, 1253},
        {"Segunda linha telefônica (2011)", "22", "D500", "D590", "402817360001", "U", 5511377, 26,
         30, 214.35, 1303},
    };
    for (const auto &c : contas) {
        NoteData conta;
        conta.entity = fornecedor(c.cnpj);
        conta.model = c.modelo;
        conta.series = c.serie;
        conta.number = c.numero;
        conta.issued = dia(c.emissao);
        conta.entered = dia(c.entrada);
        // Each bill has a category of its own, flagged with its document record and its analytic
        // one, since the two belong to different blocks. The key is asked for after the previous
        // bill's category was inserted.
        conta.category = entrada(
            b, proximo(b, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA"),
            categoria(b, c.categoria, c.modelo, {"0150", c.registro, c.analitico}));
        conta.extra = {{"VALOR_TOTAL", c.total}};
        const long nota = b.addIncoming(conta, {});
        // With no items, this row is the only source of the CFOP, base and rate of the bill. The
        // base equals the bill's total and the credit is 0, so the month's credits do not change.
        b.insert("KORVA_MAT.TRIBUTACAO_ENTRADA",
                 {{"ID_TRIBUTACAO_ENTRADA",
                   proximo(b, "KORVA_MAT.TRIBUTACAO_ENTRADA", "ID_TRIBUTACAO_ENTRADA")},
                  {"SEQUENCIAL_NOTA_ENTRADA", nota},
                  {"CODIGO_TIPO_IMPOSTO", 1},
                  {"CODIGO_TIPO_TRIBUTACAO", 3},
                  {"CODIGO_NATUREZA_OPERACAO", c.cfop},
                  {"BASE_CALCULO", c.total},
                  {"IMPOSTO_CREDITADO", 0.0},
                  {"ALIQUOTA", 0.0}});
    }
}

// A second trip of the own truck within the state (model 07 note 952, no items): its ICMS tax
// rows, exempt and other, give D190 a line per CFOP and rate, neither with a base.
void addTransporteSemItens2011(Builder &b, long mercado) {
    db::Connection &conn = b.connection();
    NoteData frete;
    frete.entity = mercado;
    frete.model = "07";
    frete.number = 952;
    frete.issued = dia(28);
    // Reuses the category made by addValorAgregado2011 and finds it by description, so that helper
    // must run first and the two texts must stay identical.
    frete.category = demoKey(conn, "SELECT CATEGORIA FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE "
                                   "DESCRICAO = 'Nota de serviço de transporte (2011)'");
    frete.extra = {{"VALOR_TOTAL", 720.0}};
    const long seq = b.addOutgoing(frete, {});
    // The trip goes from Campo Grande to Dourados, the town addModelo1_2011 adds.
    b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 2013},
                                      {"SEQUENCIAL_NOTA_SAIDA", seq},
                                      {"SEQUENCIAL_NOTA_SAIDA_FRETE", seq},
                                      {"CODIGO_MUNICIPIO_COLETA", 5002704},
                                      {"CODIGO_MUNICIPIO_ENTREGA", 5003702},
                                      {"PLACA", "HQX1234"},
                                      {"UF_PLACA", "MS"},
                                      {"VALOR_FRETE", 720.0}});
    // Read once and then counted up in the loop, where other helpers query before each row. This
    // works because nothing else inserts into the table between the two rows.
    long id = proximo(b, "KORVA_FIS.TRIBUTACAO_SAIDA", "ID_TRIBUTACAO_SAIDA");
    // The two amounts split the note's total, 270,00 + 450,00 = 720,00. Both rows debit 0, so the
    // trip stays out of the ICMS debit.
    for (const auto &[tipo, base, cfop, correspondente] :
         {std::tuple{2, 270.0, 5352, 0.0}, std::tuple{3, 450.0, 5353, 12.0}})
        b.insert("KORVA_FIS.TRIBUTACAO_SAIDA", {{"ID_TRIBUTACAO_SAIDA", id++},
                                                {"SEQUENCIAL_NOTA_SAIDA", seq},
                                                {"CODIGO_TIPO_IMPOSTO", 1},
                                                {"CODIGO_TIPO_TRIBUTACAO", tipo},
                                                {"BASE_CALCULO", base},
                                                {"IMPOSTO_DEBITADO", 0.0},
                                                {"CODIGO_NATUREZA_OPERACAO", cfop},
                                                {"ALIQUOTA", 0.0},
                                                {"ALIQUOTA_ICMS_CORRESP", correspondente}});
}

} // namespace

// Runs in order of dependence: assessments and models, categories, parties, the main notes, then
// the helpers that need their keys. It expects the general demonstration data to be loaded
// already, since models and the equipment supplier are looked up. It inserts fixed keys, so a
// second run on the same database would meet its own rows.
void addEfd2011Demo(Builder &b, const Columns &contador) {
    db::Connection &conn = b.connection();
    // One closing time for both the ICMS and the ST assessment, after the end of the month they
    // cover.
    const auto fechado = db::dates::encode(2011, 4, 6, 10, 0, 0);
    // Starts from the accountant's columns and adds the month's. The credits are 1392,00 + 666,00
    // from note 3150, 222,00 from note 877, 544,00 from the power bill and 50,40 from the return,
    // in all 2874,40.
    Columns marco = contador;
    // The debits are 1380,00 for sale 4101, 504,00 for 4103 and 4104, 43,06 for the coupon's note
    // 4105, 336,00 for 4108, 42,00 for freight 901, 36,36 for the consumer notes and 17,00 for the
    // printer: 2358,42. Credits less debits leave 515,98 to carry, so nothing is due. A column
    // already in the accountant's set is replaced.
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", 2358.42},
             {"TOTAL_DEBITO", 2358.42},
             {"VALOR_ENTRADA", 2874.4},
             {"TOTAL_CREDITO", 2874.4},
             {"SALDO_DEVEDOR", 0.0},
             {"IMPOSTO_RECOLHER", 0.0},
             {"SALDO_CREDOR_TRANSPORTAR", 515.98},
             {"DATA_VENCIMENTO_RECOLHER", db::dates::encode(2011, 4, 10)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", fechado},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", fechado}})
        marco[coluna] = valor;
    const long apuracao = b.addAssessment(1, 2011, 3, marco);
    // Shares the key of the ICMS assessment just added. The 210,00 are the IPI of the sales 4103
    // and 4104, 5% of 2100,00 each.
    b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", apuracao},
                                        {"CODIGO_EMPRESA", 1},
                                        {"ANO", 2011},
                                        {"MES", 3},
                                        {"DATA_INICIAL", dia(1)},
                                        {"DATA_FINAL", dia(31)},
                                        {"VALOR_SAIDA", 210.0},
                                        {"VALOR_ENTRADA", 0.0},
                                        {"IMPOSTO_RECOLHER", 210.0},
                                        {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
    b.insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
             {{"ID_CONFIGURACAO_EXERCICIO", 2011},
              {"CODIGO_EMPRESA", 1},
              {"DATA_INICIO", db::dates::encode(2011, 1, 1)},
              {"DATA_FINAL", db::dates::encode(2011, 12, 31)},
              {"CONTADOR_NOME", "Helena  Prado"},
              {"CONTADOR_CPF", "529.982.247-25"},
              {"CONTADOR_CRC", "MS-008765/O-4"},
              {"CEP_ESCRITORIO_CONTABIL", "79002-000"},
              {"END_ESCRITORIO_CONTABIL", "Rua 14 de Julho"},
              {"NUM_ESCRITORIO_CONTABIL", "1020"},
              {"BAIRRO_ESCRITORIO_CONTABIL", "Centro"},
              {"FONE_ESCRITORIO_CONTABIL", "(67) 3321-4455"},
              {"CNPJ_ESCRITORIO_CONTABIL", cnpjWithCheckDigits("334455660001")},
              {"EMAIL_ESCRITORIO_CONTABIL", "contabil@prado.com.br"}});

    // The road freight bill of the time.
    b.insert(
        "KORVA_FIS.MODELO_DOCUMENTO_EFD",
        {{"ID_MODELO_DOCUMENTO_EFD", demoKey(conn, "SELECT MAX(ID_MODELO_DOCUMENTO_EFD) + 1 FROM "
                                                   "KORVA_FIS.MODELO_DOCUMENTO_EFD")},
         {"CODIGO", "08"},
         {"DESCRICAO", "Conhecimento de Transporte Rodoviário de Cargas"},
         {"ELETRONICO", 0}});
    // The main categories have fixed keys, and they are inserted before any helper calls proximo,
    // which then numbers from above them.
    const long compras = entrada(
        b, 2011,
        categoria(b, "Compra para industrialização (2011)", "55",
                  {"0150", "0190", "0200", "0400", "0450", "C100", "C110", "C170", "C190"}));
    const long vendas =
        saida(b, 2011,
              categoria(b, "Venda de produção (2011)", "55",
                        {"0015", "0150", "0190", "0200", "0400", "C100", "C160", "C170", "C190"}));
    const long cupons = saida(b, 2012,
                              categoria(b, "Venda acobertada por cupom fiscal (2011)", "55",
                                        {"0150", "0450", "C100", "C110", "C114", "C115", "C190"}));
    const long fretes = saida(b, 2013,
                              categoria(b, "Conhecimento de transporte (2011)", "08",
                                        {"0150", "D100", "D130", "D160", "D162", "D190"}));

    EntityData fornecedor;
    fornecedor.name = "Frigorífico Boi Verde Ltda";
    fornecedor.cpfCnpj = cnpjWithCheckDigits("771234560001");
    fornecedor.uf = "MS";
    fornecedor.municipality = 5003702;
    fornecedor.stateReg = stateRegistrationWithCheckDigits("MS", "28445566");
    fornecedor.supplier = true;
    fornecedor.extra = {{"ENDERECO", "Rodovia BR-163, km 12"}, {"BAIRRO", "Zona Rural"}};
    const long boiVerde = b.addEntity(fornecedor);
    EntityData cliente;
    cliente.name = "Mercado Central de Carnes Ltda";
    cliente.cpfCnpj = cnpjWithCheckDigits("662233440001");
    cliente.uf = "MS";
    cliente.municipality = 5002704;
    cliente.stateReg = stateRegistrationWithCheckDigits("MS", "28556677");
    cliente.customer = true;
    cliente.extra = {{"ENDERECO", "Avenida Afonso Pena"},
                     {"NUMERO", "455"},
                     {"BAIRRO", "Centro"},
                     {"CEP", "79100-000"}};
    const long mercado = b.addEntity(cliente);

    // The purchase of another's issue lists its items (C170) and its text (C110, 0450).
    NoteData compra;
    compra.entity = boiVerde;
    compra.number = 3150;
    compra.issued = dia(2);
    compra.entered = dia(3);
    compra.category = compras;
    compra.extra = {{"INF_COMPLEMENTARES", "Carga inspecionada pelo SIF 1234.\r\nLote 77."},
                    {"CHAVE_ACESSO", "50110377123456000110550010000031501000031502"}};
    b.addIncoming(compra,
                  {item(1003, "Alcatra bovina resfriada", "02013000", 1101, 800, 14.5, 12),
                   item(1005, "Costela bovina congelada", "02022090", 1101, 600, 9.25, 12)});

    // A purchase on a model 01 note paid in two installments (C140 and the first's C141).
    const long compras01 = entrada(
        b, 2014,
        categoria(b, "Compra com nota modelo 1 (2011)", "01",
                  {"0150", "0190", "0200", "0400", "C100", "C140", "C141", "C170", "C190"}));
    NoteData compra01;
    compra01.entity = boiVerde;
    compra01.model = "01";
    compra01.number = 877;
    compra01.issued = dia(7);
    compra01.category = compras01;
    const long seq01 = b.addIncoming(
        compra01, {item(1005, "Costela bovina congelada", "02022090", 1101, 200, 9.25, 12)});
    // As with the receivables, the title needs ID_NOTA_FISCAL, while addIncoming returned the
    // other key.
    const db::Value id01 =
        demoValue(conn, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                        "SEQUENCIAL_NOTA_ENTRADA = " +
                            std::to_string(seq01));
    // Two halves of the note: 200 kg at 9,25 are 1850,00, so 925,00 each. The installment number
    // also completes the key (110301, 110302) and the document (877-1, 877-2).
    for (const auto &[parcela, vencimento] : {std::pair{1, 6}, std::pair{2, 21}})
        b.insert("KORVA_FIN.TITULO_PAGAR",
                 {{"SEQUENCIAL_TITULO_PAGAR", 110300 + parcela},
                  {"CODIGO_EMPRESA", 1},
                  {"ID_ENTIDADE", boiVerde},
                  {"DOCUMENTO", "877-" + std::to_string(parcela)},
                  {"DATA_EMISSAO", dia(7)},
                  {"DATA_VENCIMENTO", db::dates::encode(2011, 4, vencimento)},
                  {"VALOR", 925.0},
                  {"ID_NOTA_FISCAL", id01},
                  {"TIPO_TITULO", "DUP"}});

    NoteData venda;
    venda.entity = mercado;
    venda.number = 4101;
    venda.issued = dia(10);
    venda.category = vendas;
    venda.extra = {{"CHAVE_ACESSO", "50110311222333000181550010000041011000041010"},
                   {"PLACA_VEICULO", "HQX1234"},
                   {"UF_VEICULO", "MS"},
                   {"QUANTIDADE_VOLUMES", 40},
                   {"PESO_BRUTO", 1012.5},
                   {"PESO_LIQUIDO", 1000.0},
                   {"TOTAL_PRODUTOS", 11500.0}};
    // 400 kg at 28,75 are 11500,00, the same figure as TOTAL_PRODUTOS above; the two have to
    // change together.
    ItemData picanha = item(1004, "Picanha bovina congelada", "02023000", 5101, 400, 28.75, 12);
    picanha.ipiRate = 0;
    const long seqVenda = b.addOutgoing(venda, {picanha});

    // Copies the party and category of sale 4101. Assigning a new extra set drops the truck,
    // volumes and weights, which belong to that sale alone. The cancelled note is not in the
    // month's debit.
    NoteData cancelada = venda;
    cancelada.number = 4102;
    cancelada.issued = dia(11);
    cancelada.situation = "C";
    cancelada.extra = {{"CHAVE_ACESSO", "50110311222333000181550010000041021000041025"}};
    b.addOutgoing(cancelada,
                  {item(1004, "Picanha bovina congelada", "02023000", 5101, 20, 28.75, 12)});

    // A sale with IPI and ICMS ST of the same total as another: E510 counts each document.
    for (long numero : {4103L, 4104L}) {
        NoteData st = venda;
        st.number = numero;
        st.issued = dia(numero == 4103 ? 15 : 16);
        st.extra = {{"CHAVE_ACESSO",
                     "501103112223330001815500100000" + std::to_string(numero) + "1000041030"}};
        // Each sale is 2100,00 with 252,00 of own ICMS and 105,00 of IPI. The ST is 17% of
        // 2520,00, or 428,40, less the 252,00: 176,40. Twice that is the 352,80 of the ST
        // assessment at the end.
        ItemData i = item(1003, "Alcatra bovina resfriada", "02013000", 5401, 100, 21.0, 12);
        i.ipiRate = 5;
        i.stValue = 176.4;
        i.extra["CST_IPI"] = "50";
        i.extra["BASE_CALCULO_ICMS_ST"] = 2520.0;
        i.extra["ALIQUOTA_ICMS_ST"] = 17.0;
        b.addOutgoing(st, {i});
    }

    // A sale on a fiscal coupon (situation 08) refers to its coupon (C114).
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 2011},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_PDV", "003"},
                               {"MODELO_ECF", "IF ST2000"},
                               {"NUMERO_SERIE", "BE091110100011203456"},
                               {"SERIE", "911"},
                               {"MODELO_EFD", "2D"}});
    // Another copy of sale 4101 with its own category and extra set. SEQUENCIAL_PDV points at the
    // printer row inserted just above.
    NoteData cupom = venda;
    cupom.number = 4105;
    cupom.issued = dia(21);
    cupom.category = cupons;
    cupom.extra = {{"CHAVE_ACESSO", "50110311222333000181550010000041051000041058"},
                   {"SEQUENCIAL_PDV", 2011},
                   {"COO_CUPOM_FISCAL", 8812},
                   {"DATA_CUPOM_FISCAL", dia(20)},
                   {"INF_COMPLEMENTARES", "Nota referente ao cupom fiscal 008812."}};
    // The key is kept for addModelo1_2011, which links this note to an order delivered in another
    // town.
    const long seqCupom = b.addOutgoing(
        cupom, {item(1004, "Picanha bovina congelada", "02023000", 5929, 12, 29.9, 12)});

    // The ST sale of the 16th and the coupon's note went out in contingency (FS-DA), in the run
    // 4104 to 4106 whose last number was voided.
    conn.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET FORMA_EMISSAO = '2' WHERE CODIGO_EMPRESA = 1 AND "
                 "DOCUMENTO IN (4104, 4105) AND DATA_EMISSAO >= TO_DATE('01/03/2011') AND "
                 "DATA_EMISSAO < TO_DATE('01/04/2011')",
                 {});
    // The range covers three numbers: 4104 and 4105 are the notes updated above, and 4106 has no
    // note, only the voided entry below.
    b.insert("KORVA_NFE.SEQUENCIA_CONTINGENCIA", {{"ID_SEQUENCIA_CONTINGENCIA", 2011},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"SERIE", "1"},
                                                  {"DATA", dia(16)},
                                                  {"NUMERO_INICIAL", 4104},
                                                  {"NUMERO_FINAL", 4106},
                                                  {"PARAMETRO_CONTINGENCIA", "FS-DA"},
                                                  {"AUTORIZACAO", "2011000417"}});
    // A voided NF-e number.
    b.insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 2011},
                                            {"CODIGO_EMPRESA", 1},
                                            {"SERIE", "1"},
                                            {"NUMERO_INICIAL", 4106},
                                            {"NUMERO_FINAL", 4106},
                                            {"DATA_INUTILIZACAO", dia(25)}});

    // The company's own freight document (model 08).
    NoteData frete;
    frete.entity = mercado;
    frete.model = "08";
    frete.number = 901;
    frete.issued = dia(10);
    frete.category = fretes;
    ItemData servico = item(1010, "Frete", "", 5353, 1, 350.0, 12);
    servico.unit = "UN";
    servico.cstIcms = "000";
    // Kept for addFrete2011, whose row joins this document to sale 4101.
    const long seqFrete = b.addOutgoing(frete, {}, {servico});

    // These calls leave rows that later ones look up: addEnergia2011 and addTelefone2011 the
    // suppliers for addContasSemItens2011, and addValorAgregado2011 the category for
    // addTransporteSemItens2011. Keep each provider ahead of its reader.
    addCiap2011(b);
    addExportacao2011(b);
    addModelo1_2011(b, mercado, seqCupom);
    addConsumidor2011(b);
    addFrete2011(b, seqFrete, seqVenda, mercado);
    addEnergia2011(b);
    addTelefone2011(b);
    addEcf2011(b);
    addValorAgregado2011(b, mercado);
    addEstoque2011(b);

    // A voided CT-e number (D100 of situation 05).
    b.insert("KORVA_MAT.INUTILIZACAO_CTE", {{"ID_INUTILIZACAO_CTE", 2011},
                                            {"CODIGO_EMPRESA", 1},
                                            {"SERIE", "1"},
                                            {"NUMERO_INICIAL", 902},
                                            {"NUMERO_FINAL", 902},
                                            {"DATA_INUTILIZACAO", dia(26)}});

    addPauta2011(b, vendas, mercado);
    addDevolucaoSt2011(b, mercado);
    // The ST assessment of MS, closed: the ST of 4103 and 4104 (352,80) less February's credit
    // (412,50) and the return's (35,28) carries 94,98.
    Columns st = contador;
    // Built from the accountant's columns again, not from the ICMS set, so no own-ICMS total slips
    // in. February's credit has its own column and is not part of TOTAL_CREDITO, which holds just
    // the return's 35,28.
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"TIPO", "S"},
             {"UF", "MS"},
             {"SALDO_CREDOR_PERIODO_ANTERIOR", 412.5},
             {"VALOR_SAIDA", 352.8},
             {"TOTAL_DEBITO", 352.8},
             {"VALOR_ENTRADA", 35.28},
             {"TOTAL_CREDITO", 35.28},
             {"SALDO_DEVEDOR", 0.0},
             {"IMPOSTO_RECOLHER", 0.0},
             {"SALDO_CREDOR_TRANSPORTAR", 94.98},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", fechado},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", fechado}})
        st[coluna] = valor;
    // The second assessment for the same company, year and month; TIPO and UF set it apart from
    // the first.
    b.addAssessment(1, 2011, 3, st);
    // These last two add documents but neither credit nor debit, so they may follow the
    // assessments without altering their totals.
    addContasSemItens2011(b);
    addTransporteSemItens2011(b, mercado);
}

} // namespace erpdb
