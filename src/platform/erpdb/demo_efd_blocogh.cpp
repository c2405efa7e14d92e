// Demo rows of EFD blocks G and H. The CIAP of company 1: a carcass saw bought in March 2024, a
// cold room bought in June 2022 and a truck scale of September 2021 written off on 20 March,
// each with its March installment, category account and cost centre; the export category
// marked as such for the CIAP ratio. The saw's note carries no ICMS of its own (the credit
// runs through the CIAP), so the month's assessment stays as it was.
#include "demo.h"

#include "builders.h"
#include "demo_itens.h"

#include "db/datetime.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace erpdb::detail {

namespace {

// Adds two sets of rows to a demo database that already holds its base data: fixed assets whose
// ICMS credit is taken in installments, and a month-end stock with its unit costs. The entry point
// makes one Builder and passes it first to the asset part and then to the stock part; neither
// reads what the other wrote. An asset goes from material to purchase note, from the note's item
// to the asset row, and from there to its March installment. The supplier, the butcher's shop and
// materials 1003 to 1005 and 1008 are looked up or updated, not inserted, so they must exist
// beforehand.
db::DateTime dia(int a, int m, int d) {
    return db::dates::encode(a, m, d);
}

// Reads the item's key back from the note's sequential number, because addIncoming() hands back
// the note and the asset row needs the item. The query has no order and the first row wins, which
// is unambiguous while addCiap() gives each note a single item. With no row the result is 0.
long itemDaNota(db::Connection &conn, long nota) {
    auto cur = conn.query("SELECT ID_ITEM_NOTA FROM KORVA_MAT.ITEM_ENTRADA WHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = :n",
                          {{"n", db::Value(static_cast<double>(nota)), db::DataType::Float}});
    return cur->next() ? static_cast<long>(cur->value(0).toInteger()) : 0;
}

// Prepares what the assets refer to (CFOP, accounts, category, cost centres) and then runs through
// the asset table. Within the loop the order matters: the note needs the material, and the asset
// row needs the key of the note's item.
void addCiap(db::Connection &conn, Builder &b) {
    // The equipment comes from the supplier of the cutting gloves, in São Paulo.
    long fornecedor = 0;
    // Digits of the supplier's CNPJ, punctuation dropped. They fill 14 places of the access keys
    // built below, so the keys reach full length only when the supplier is found with a complete
    // CNPJ.
    std::string cnpj;
    {
        auto cur = conn.query("SELECT ID_ENTIDADE, CPF_CNPJ FROM KORVA_VEN.ENTIDADE WHERE NOME = "
                              "'Ferrotela Proteção Industrial Ltda'",
                              {});
        if (cur->next()) {
            fornecedor = static_cast<long>(cur->value(0).toInteger());
            for (char ch : cur->value(1).toString())
                if (ch >= '0' && ch <= '9')
                    cnpj += ch;
        }
    }
    // The insert is conditional so that a CFOP 2551 row already present is left alone and not
    // duplicated. The three purchase notes use this CFOP.
    conn.execute("INSERT INTO KORVA_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO) SELECT 2551, "
                 "'Compra de bem para o ativo imobilizado' FROM DUAL WHERE NOT EXISTS (SELECT 1 "
                 "FROM KORVA_MAT.NATUREZA_OPERACAO WHERE CFOP = 2551)",
                 {});
    // Parent of the account inserted next: classification 1.2.3 is the prefix of 1.2.3.01. The
    // asset category points to the lower account, 1231, not to this one.
    b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "123"},
                                          {"CODIGO_EMPRESA", 1},
                                          {"CONTA", "123"},
                                          {"CLASSIFICACAO", "1.2.3"},
                                          {"DESCRICAO", "Imobilizado"},
                                          {"TIPO", "S"},
                                          {"NATUREZA", "01"},
                                          {"ATIVA", 1},
                                          {"DATA_CADASTRO", dia(2015, 1, 2)}});
    b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "1231"},
                                          {"CODIGO_EMPRESA", 1},
                                          {"CONTA", "1231"},
                                          {"CLASSIFICACAO", "1.2.3.01"},
                                          {"DESCRICAO", "Máquinas e  equipamentos"},
                                          {"TIPO", "A"},
                                          {"NATUREZA", "01"},
                                          {"ATIVA", 1},
                                          {"DATA_CADASTRO", dia(2015, 1, 2)}});
    b.insert("KORVA_FIS.CATEGORIA", {{"ID_CATEGORIA_BEM", 1},
                                     {"CATEGORIA_BEM", "Máquinas e equipamentos industriais"},
                                     {"CODIGO_CONTA_AQUISICAO", "1231"}});
    // Keys 1 and 2 of the cost centres are what the centro field of the asset table refers to;
    // renumbering one means changing both places.
    b.insert("KORVA_GER.OBJETO_CUSTO", {{"ID_OBJETO_CUSTO", 1},
                                        {"CODIGO", "CC-ABATE"},
                                        {"DESCRICAO", "Abate e desossa"},
                                        {"DATA_CADASTRO", dia(2016, 5, 2)},
                                        {"ATIVO", 1}});
    b.insert("KORVA_GER.OBJETO_CUSTO", {{"ID_OBJETO_CUSTO", 2},
                                        {"CODIGO", "CC-FRIO"},
                                        {"DESCRICAO", "Câmaras frias"},
                                        {"DATA_CADASTRO", dia(2016, 5, 2)},
                                        {"ATIVO", 1}});

    // One asset, its purchase and its March 2024 installment. The credit is 12% of the value and
    // the installment is a 48th of the credit: 96000 gives 11520, then 240. The installment number
    // counts months with the purchase month as 1, so June 2022 to March 2024 gives 22. A null
    // local or an empty baixa means the column is left out of the insert.
    struct Bem {
        int id, codigo, material;
        const char *descricao, *ncm;
        db::DateTime compra;
        long numero;
        double valor, credito, parcela;
        int numeroParcela, ativo, centro;
        const char *local;
        std::optional<db::DateTime> baixa;
    };
    // The amounts and installment numbers are typed in, not computed, so a new value or purchase
    // date needs credit, installment and number worked out again. The scale, bought in September
    // 2021, stands at installment 31 and has ativo 0 because it is written off within the month.
    const Bem bens[] = {
        {1, 101, 2001, "Serra elétrica para carcaças", "84388090", dia(2024, 3, 8), 7701, 96000,
         11520, 240, 1, 1, 1, "Sala de desossa - linha 2", std::nullopt},
        {2, 102, 2002, "Câmara frigorífica modular", "84186999", dia(2022, 6, 15), 3310, 62500,
         7500, 156.25, 22, 1, 2, "Câmara fria 3", std::nullopt},
        {3, 103, 2003, "Balança rodoviária 80 t", "84238200", dia(2021, 9, 20), 2105, 45000, 5400,
         112.5, 31, 0, 1, nullptr, dia(2024, 3, 20)},
    };
    for (const Bem &x : bens) {
        demo::materialDeAtivo(b, x.material, x.descricao, x.ncm);
        NoteData n;
        n.company = 1;
        n.entity = fornecedor;
        n.number = x.numero;
        n.issued = x.compra;
        const std::string numero = std::to_string(x.numero);
        const db::dates::Parts d = db::dates::decode(x.compra);
        // The key takes the year as two digits and the month with a leading zero: 15 June 2022
        // gives 22 and 06. The year is not padded, so a purchase before 2010 would shorten the
        // key.
        const int ano = d.year % 100, mes = d.month;
        // The parts add up to 44 digits: state 2, year and month 4, CNPJ 14, model and series 5,
        // number 9 and a fixed ending of 10. Note 7701 becomes 000007701. A number of more than
        // nine digits would make the padding length wrap around, so numero must stay within nine.
        n.extra = {{"CHAVE_ACESSO", "35" + std::to_string(ano) + (mes < 10 ? "0" : "") +
                                        std::to_string(mes) + cnpj + "55001" +
                                        std::string(9 - numero.size(), '0') + numero +
                                        "1000077010"}};
        ItemData i;
        i.material = x.material;
        i.description = x.descricao;
        i.ncm = x.ncm;
        i.cfop = 2551;
        // A material without product: its code is "M" + the material's in every block.
        i.extra = {{"CODIGO_PRODUTO", db::Value()}};
        i.unit = "UN";
        i.unitPrice = x.valor;
        i.cstIcms = "090";
        i.icmsBase = 0;
        i.icmsValue = 0;
        const long nota = b.addIncoming(n, {i});
        // Held in a variable, not passed directly, so that the two optional columns can be added
        // below. VALOR_ICMS and VALOR_ORIGINAL_CIAP both take the full credit, not the
        // installment.
        Columns bem{{"ID_BEM", x.id},
                    {"CODIGO_BEM", x.codigo},
                    {"CODIGO_EMPRESA", 1},
                    {"DESCRICAO", x.descricao},
                    {"ID_CATEGORIA_BEM", 1},
                    {"DATA_AQUISICAO", x.compra},
                    {"VALOR_ICMS", x.credito},
                    {"VALOR_ORIGINAL_CIAP", x.credito},
                    {"VALOR_BASE_CIAP", x.valor},
                    {"SEQUENCIAL_ITEM_ENTRADA", itemDaNota(conn, nota)},
                    {"ID_OBJETO_CUSTO", x.centro},
                    {"VIDA_UTIL", 10}};
        if (x.local)
            bem["LOCALIZACAO"] = x.local;
        if (x.baixa)
            bem["DATA_BAIXA"] = *x.baixa;
        b.insert("KORVA_FIS.BEM", bem);
        // One installment row per asset, which is why the asset's id can serve as this row's key
        // too. A second month would need keys of its own.
        b.insert("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", x.id},
                                                   {"ID_BEM", x.id},
                                                   {"NUMERO_PARCELA", x.numeroParcela},
                                                   {"VALOR", x.parcela},
                                                   {"DATA_REFERENCIA", dia(2024, 3, 31)},
                                                   {"ATIVO", x.ativo}});
    }
    conn.execute("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'exp' WHERE CATEGORIA = 2",
                 {});
}

// Finds an entity by its exact name, accents included, and gives 0 when there is none.
long entidade(db::Connection &conn, const char *nome) {
    auto cur = conn.query("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = :n",
                          {{"n", db::Value(nome), db::DataType::Text}});
    return cur->next() ? static_cast<long>(cur->value(0).toInteger()) : 0;
}

// The stock of 31/03/2024: company 1's cold store, a room of it holding a customer's cuts, and
// company 3's store; the cuts at their production cost, the packaging at its average cost.
void addEstoque(db::Connection &conn, Builder &b) {
    b.insert("KORVA_MAT.FAMILIA",
             {{"CODIGO_FAMILIA", 1}, {"DESCRICAO", "Cortes e insumos"}, {"IMPRIME_INVENTARIO", 1}});
    // Product and material codes are equal for these three cuts, so one number drives both
    // updates. NVL keeps a SEQUENCIAL_PRODUTO that is already set and falls back to the product
    // code where it is null.
    for (int m : {1003, 1004, 1005}) {
        conn.execute("UPDATE KORVA_MAT.MATERIAL SET TIPO_MATERIAL = 'P', CODIGO_FAMILIA = 1 "
                     "WHERE CODIGO_MATERIAL = :m",
                     {{"m", db::Value(m), db::DataType::Integer}});
        conn.execute("UPDATE KORVA_VEN.PRODUTO SET PRINCIPAL = 1, SEQUENCIAL_PRODUTO = "
                     "NVL(SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) WHERE CODIGO_PRODUTO = :m",
                     {{"m", db::Value(m), db::DataType::Integer}});
    }
    conn.execute("UPDATE KORVA_MAT.MATERIAL SET TIPO_MATERIAL = 'M', CODIGO_FAMILIA = 1 WHERE "
                 "CODIGO_MATERIAL = 1008",
                 {});
    b.insert("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 10},
                                        {"CODIGO_EMPRESA", 1},
                                        {"DESCRICAO", "Câmara fria de expedição"}});
    // Codes 10, 11 and 30 keep clear of 1 to 3, which the block K rows insert into the same table.
    // TERCEIROS 2 and the related entity set this room apart from the company's own store.
    b.insert("KORVA_MAT.ALMOXARIFADO",
             {{"CODIGO_ALMOXARIFADO", 11},
              {"CODIGO_EMPRESA", 1},
              {"DESCRICAO", "Câmara de terceiros"},
              {"TERCEIROS", 2},
              {"ID_ENTIDADE_RELACIONADA", entidade(conn, "Açougue Ipê Roxo Ltda")}});
    b.insert(
        "KORVA_MAT.ALMOXARIFADO",
        {{"CODIGO_ALMOXARIFADO", 30}, {"CODIGO_EMPRESA", 3}, {"DESCRICAO", "Câmara fria Goiânia"}});
    // Warehouse, material, quantity. Material 1005 lies in both rooms of company 1, 2400.25 of its
    // own and 600 in the customer's room, so the two must be kept apart by warehouse.
    const std::tuple<int, int, double> estoque[] = {
        {10, 1003, 1250.4}, {10, 1004, 830}, {10, 1005, 2400.25}, {10, 1008, 5000},
        {11, 1005, 600},    {30, 1003, 980}, {30, 1005, 1500},    {30, 1008, 1200}};
    for (const auto &[almoxarifado, material, quantidade] : estoque)
        b.insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", almoxarifado},
                                       {"CODIGO_MATERIAL", material},
                                       {"DATA_MOVIMENTO", dia(2024, 3, 31)},
                                       {"QUANTIDADE", quantidade}});
    // Costs per unit, dated the first of the month and so before the stock they value. They carry
    // no company, so one row serves companies 1 and 3. In warehouse 10, 1250.4 of material 1003 at
    // 31.85 is worth 39,825.24.
    const std::pair<int, double> custos[] = {{1003, 31.85}, {1004, 48.2}, {1005, 19.734}};
    for (const auto &[produto, custo] : custos)
        b.insert("KORVA_PCP.CUSTO_PRODUTO",
                 {{"CODIGO_PRODUTO", produto}, {"DATA", dia(2024, 3, 1)}, {"CUSTO", custo}});
    // Unlike the cuts' costs, the average cost is kept per company, so each company holding
    // material 1008 needs its own row. At 0.8512, the 5000 units of company 1 are worth 4,256.00.
    for (int empresa : {1, 3})
        b.insert("KORVA_MAT.CUSTO_MEDIO_MATERIAL", {{"CODIGO_EMPRESA", empresa},
                                                    {"CODIGO_MATERIAL", 1008},
                                                    {"DATA", dia(2024, 3, 1)},
                                                    {"CUSTO_MEDIO", 0.8512}});
    b.insert("KORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 1},
                                        {"NUMERO_TABELA", 1},
                                        {"DESCRICAO", "Tabela de estoque"},
                                        {"CANCELADO", 0}});
}

} // namespace

void addEfdBlocosGHDemo(db::Connection &conn) {
    Builder b(conn);
    addCiap(conn, b);
    addEstoque(conn, b);
}

} // namespace erpdb::detail
