// The demonstration database: a fictional meat-processing group. Companies 1 and 2 share one
// CNPJ in Mato Grosso do Sul (assessed together under 1); company 3 has its own CNPJ in Goiás.
// March 2024 (layout 018) holds the documents; its assessments are created and still open.
// February of company 1 has a few documents and is closed with the credit they leave.
#include "demo.h"
#include "demo_dief.h"
#include "demo_dime.h"
#include "demo_dma_pgvat.h"
#include "demo_gia.h"
#include "demo_gia_msmt.h"
#include "demo_lancamentos.h"
#include "demo_parcial.h"

#include "builders.h"
#include "completion.h"
#include "demo_blococ.h"
#include "demo_efd_2010.h"
#include "demo_efd_2011.h"
#include "demo_efd_2012.h"
#include "demo_efd_2015.h"
#include "demo_efd_2016.h"
#include "demo_efd_2018.h"
#include "demo_efd_306.h"
#include "demo_efd_blocod.h"
#include "demo_efd_blocok.h"
#include "demo_efd_blocos_e1.h"
#include "demo_sintegra.h"
#include "functions.h"
#include "schema.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"
#include "db/sqlite/backend.h"

#include <tuple>
#include <vector>

namespace erpdb {
namespace {

constexpr int kYear = 2024, kMonth = 3;

db::DateTime day(int d, int month = kMonth) {
    return db::dates::encode(kYear, month, d);
}

struct Materials {
    enum : int {
        Boi = 1001,
        Carcaca = 1002,
        Alcatra = 1003,
        Picanha = 1004,
        Costela = 1005,
        Couro = 1006,
        Sebo = 1007,
        Embalagem = 1008,
        Energia = 1009,
        Frete = 1010,
        Desossa = 1011,
        Luva = 1012,
    };
};

void addReferenceData(Builder &b) {
    b.insert("KORVA.CONFIG_KORVA",
             {{"ID_CONFIG", 1},
              {"ATIVA_LOG_AUDITORIA", 0},
              {"VALIDAR_INSCRICAO_ESTADUAL", 1},
              {"PERMITE_ALT_PERIODO_APURACAO", 0},
              {"NUMERO_PAGINA_LIVRO_ENTRADA", 500},
              {"PAGINA_INICIAL_LIVRO_ENTRADA", 2},
              {"NUMERO_PAGINA_LIVRO_SAIDA", 1},
              {"PAGINA_INICIAL_LIVRO_SAIDA", 1},
              {"INICIO_VIGENCIA_CODIGO_CEST", db::dates::encode(2016, 1, 1)}});
    // The public obligation codes of the EFD (table 5.4).
    const std::pair<const char *, const char *> obligations[] = {
        {"000", "ICMS a recolher"},
        {"001", "ICMS da substituição tributária pelas entradas"},
        {"002", "ICMS da substituição tributária pelas saídas para o Estado"},
        {"003", "Antecipação do diferencial de alíquotas do ICMS"},
        {"004", "Antecipação do ICMS da importação"},
        {"005", "Antecipação tributária"},
        {"006", "ICMS resultante da alíquota adicional dos itens incluídos no Fundo de Combate "
                "à Pobreza"},
        {"090", "Outras obrigações do ICMS"},
        {"999", "ICMS da substituição tributária pelas saídas para outro Estado"},
    };
    int id = 0;
    for (const auto &[code, text] : obligations)
        b.insert(
            "KORVA_FIS.TABELA_OBRIGACAO_ICMS",
            {{"ID_TABELA_OBRIGACAO_ICMS", ++id}, {"CODIGO_OBRIGACAO", code}, {"DESCRICAO", text}});
    const std::tuple<const char *, const char *, int> models[] = {
        {"01", "Nota Fiscal", 0},
        {"1B", "Nota Fiscal Avulsa", 0},
        {"04", "Nota Fiscal de Produtor", 0},
        {"06", "Nota Fiscal/Conta de Energia Elétrica", 0},
        {"21", "Nota Fiscal de Serviço de Comunicação", 0},
        {"22", "Nota Fiscal de Serviço de Telecomunicação", 0},
        {"55", "Nota Fiscal Eletrônica", 1},
        {"57", "Conhecimento de Transporte Eletrônico", 1},
        {"65", "Nota Fiscal de Consumidor Eletrônica", 1},
        {"66", "Nota Fiscal de Energia Elétrica Eletrônica", 1},
        {"67", "Conhecimento de Transporte Eletrônico para Outros Serviços", 1},
    };
    id = 0;
    for (const auto &[code, text, electronic] : models)
        b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD", {{"ID_MODELO_DOCUMENTO_EFD", ++id},
                                                    {"CODIGO", code},
                                                    {"DESCRICAO", text},
                                                    {"ELETRONICO", electronic}});
    const std::pair<const char *, const char *> classes[] = {
        {"00", "Industrial - Transformação"},
        {"01", "Industrial - Beneficiamento"},
        {"02", "Industrial - Montagem"},
        {"03", "Industrial - Acondicionamento ou Reacondicionamento"},
        {"04", "Industrial - Renovação ou Recondicionamento"},
        {"05", "Equiparado a industrial - Por opção"},
        {"06", "Equiparado a industrial - Importação Direta"},
        {"07", "Equiparado a industrial - Por lei específica"},
        {"08", "Equiparado a industrial - Não enquadrado nos códigos 05, 06 ou 07"},
        {"09", "Outros"},
    };
    for (const auto &[code, text] : classes)
        b.insert("KORVA_FIS.EFD_CLAS_ESTABELECIMENTO", {{"CODIGO", code}, {"DESCRICAO", text}});

    // EFD item types: 01 raw material, 02 packaging, 04 finished product, 05 by-product,
    // 07 use and consumption, 09 service, 10 other inputs.
    const std::tuple<int, const char *, const char *, const char *, const char *> materials[] = {
        {Materials::Boi, "Boi gordo para abate", "01022990", "CB", "01"},
        {Materials::Carcaca, "Carcaça bovina resfriada", "02012010", "KG", "04"},
        {Materials::Alcatra, "Alcatra bovina resfriada", "02013000", "KG", "04"},
        {Materials::Picanha, "Picanha bovina congelada", "02023000", "KG", "04"},
        {Materials::Costela, "Costela bovina congelada", "02022090", "KG", "04"},
        {Materials::Couro, "Couro bovino salgado", "41015000", "UN", "05"},
        {Materials::Sebo, "Sebo bovino industrial", "15021011", "KG", "05"},
        {Materials::Embalagem, "Embalagem plástica a vácuo", "39232190", "UN", "02"},
        {Materials::Energia, "Energia elétrica", "27160000", "KWH", "10"},
        {Materials::Frete, "Serviço de transporte de carga", "00000000", "UN", "09"},
        {Materials::Desossa, "Serviço de desossa", "00000000", "UN", "09"},
        {Materials::Luva, "Luva de malha de aço inox", "73262000", "UN", "07"},
    };
    for (const auto &[code, name, ncm, unit, type] : materials) {
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", code},
                                        {"NOME", name},
                                        {"NCM", ncm},
                                        {"UNIDADE_MEDIDA", unit},
                                        {"TIPO_ITEM", type},
                                        {"SITUACAO", "A"}});
        b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", code},
                                       {"CODIGO_MATERIAL", code},
                                       {"DESCRICAO", name},
                                       {"SITUACAO", "A"}});
    }
    for (const auto &[unit, text] : std::initializer_list<std::pair<const char *, const char *>>{
             {"KG", "Quilograma"}, {"UN", "Unidade"}, {"CB", "Cabeça"}, {"KWH", "Quilowatt-hora"}})
        b.insert("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", unit}, {"DESCRICAO", text}});
    const std::pair<int, const char *> cfops[] = {
        {1101, "Compra para industrialização"},
        {1201, "Devolução de venda de produção do estabelecimento"},
        {1252, "Compra de energia elétrica por estabelecimento industrial"},
        {1352, "Aquisição de serviço de transporte por estabelecimento industrial"},
        {1556, "Compra de material para uso ou consumo"},
        {2101, "Compra para industrialização"},
        {2201, "Devolução de venda de produção do estabelecimento"},
        {2556, "Compra de material para uso ou consumo"},
        {5101, "Venda de produção do estabelecimento"},
        {5201, "Devolução de compra para industrialização"},
        {6101, "Venda de produção do estabelecimento"},
        {6107, "Venda de produção do estabelecimento, destinada a não contribuinte"},
        {6201, "Devolução de compra para industrialização"},
        {6401, "Venda de produção do estabelecimento em operação com produto sujeito ao regime "
               "de substituição tributária"},
        {7101, "Venda de produção do estabelecimento"},
    };
    for (const auto &[cfop, text] : cfops)
        b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop}, {"DESCRICAO", text}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1},
                                                  {"DESCRICAO", "Compra de gado"},
                                                  {"EFD_REGISTRO0200", 1},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"DEVOLUCAO", 0}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 2},
                                                  {"DESCRICAO", "Uso e consumo"},
                                                  {"CODIGO_AJUSTE_DIF_ALIQUOTA", "MS70000001"},
                                                  {"EFD_REGISTRO0200", 1},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"DEVOLUCAO", 0}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 3},
                                                  {"DESCRICAO", "Devolução de venda"},
                                                  {"EFD_REGISTRO0200", 1},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"DEVOLUCAO", 1}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 4},
                                                  {"DESCRICAO", "Compra de insumos"},
                                                  {"EFD_REGISTRO0200", 1},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"DEVOLUCAO", 0}});
    const std::tuple<int, const char *, int, int> orderCategories[] = {
        {1, "Venda mercado interno", 0, 0},
        {2, "Venda exportação", 0, 1},
        {3, "Devolução de compra", 1, 0},
    };
    for (const auto &[cat, text, ret, exp] : orderCategories)
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", cat},
                                                {"DESCRICAO", text},
                                                {"REGISTRO_54", 1},
                                                {"LIVRO_FISCAL", 1},
                                                {"DEVOLUCAO", ret},
                                                {"EXPORTACAO", exp}});
}

struct Histories {
    long outrosCreditos, estornoCredito, creditoPresumido, feef, fundersul, fundeinfra, devolucao,
        deducao;
};

Histories addHistories(Builder &b) {
    Histories h{};
    h.outrosCreditos = b.addHistory({.description = "Outros créditos - transferência de saldo",
                                     .type = "C",
                                     .subitem = "002.99",
                                     .adjustmentCode = "MS020099"});
    h.estornoCredito = b.addHistory({.description = "Estorno de crédito - perecimento",
                                     .type = "C",
                                     .reversal = true,
                                     .subitem = "003.01",
                                     .adjustmentCode = "MS010001"});
    h.creditoPresumido = b.addHistory({.description = "Crédito presumido - carne bovina",
                                       .type = "C",
                                       .subitem = "002.01",
                                       .adjustmentCode = "MS020001"});
    h.feef = b.addHistory({.description = "FEEF - Fundo Estadual de Equilíbrio Fiscal",
                           .type = "D",
                           .extraAssessment = true,
                           .subitem = "001.50",
                           .adjustmentCode = "MS050001"});
    h.fundersul = b.addHistory({.description = "FUNDERSUL - contribuição sobre bovinos",
                                .type = "D",
                                .extraAssessment = true,
                                .subitem = "001.60",
                                .adjustmentCode = "MS050002"});
    h.fundeinfra = b.addHistory({.description = "FUNDEINFRA - contribuição",
                                 .type = "D",
                                 .extraAssessment = true,
                                 .subitem = "001.70",
                                 .adjustmentCode = "GO050001"});
    h.devolucao = b.addHistory({.description = "Devolução de vendas - ajuste de débito",
                                .type = "D",
                                .subitem = "001.02",
                                .adjustmentCode = "MS000002"});
    // The documents' own adjustment codes (C197/D197): the rate differential of goods for own
    // use and the presumed credit of a purchase.
    b.addHistory({.description = "Diferencial de alíquota - uso e consumo",
                  .type = "D",
                  .subitem = "001.03",
                  .adjustmentCode = "MS40000001"});
    b.addHistory({.description = "Crédito presumido - aquisições",
                  .type = "C",
                  .subitem = "002.02",
                  .adjustmentCode = "MS10000001"});
    h.deducao = b.addHistory({.description = "Dedução - incentivo estadual",
                              .type = "E",
                              .subitem = "004.01",
                              .adjustmentCode = "MS040001"});
    const std::tuple<int, const char *, const char *, int> ipi[] = {
        {1, "Outros débitos de IPI", "D", 0},
        {2, "Outros créditos de IPI", "C", 0},
        {3, "Estorno de crédito de IPI", "C", 1},
    };
    for (const auto &[id, text, type, rev] : ipi)
        b.insert("KORVA_FIS.HISTORICO_IPI",
                 {{"ID_HISTORICO_IPI", id}, {"DESCRICAO", text}, {"TIPO", type}, {"ESTORNO", rev}});
    return h;
}

ItemData item(int material, const char *description, const char *ncm, int cfop, double qty,
              const char *unit, double price, double icmsRate, const char *cst = "000") {
    ItemData i;
    i.material = material;
    i.description = description;
    i.ncm = ncm;
    i.cfop = cfop;
    i.quantity = qty;
    i.unit = unit;
    i.unitPrice = price;
    i.icmsRate = icmsRate;
    i.cstIcms = cst;
    return i;
}

NoteData note(int company, long entity, const char *model, long number, int issued,
              std::optional<long> category = std::nullopt) {
    NoteData n;
    n.company = company;
    n.entity = entity;
    n.model = model;
    n.number = number;
    n.issued = day(issued);
    n.category = category;
    return n;
}

} // namespace

void buildDemoDatabase(db::Connection &conn) {
    // The role the module enables when it opens a connection of its own, with the module's
    // default setting as its password (stored as a salted digest).
    if (auto *sqlite = dynamic_cast<db::sqlite::SqliteConnection *>(&conn))
        sqlite->setRolePassword("KORVA_USER", "korva_user");
    createSchema(conn);
    auto cur = conn.query("SELECT COUNT(*) FROM KORVA_FIS.EMPRESA", {});
    if (cur->next() && cur->value(0).toInteger() > 0)
        throw db::Error("The database already holds companies; the demo needs an empty one");
    cur.reset();

    runInTransaction(conn, [&] {
        Builder b(conn);
        addReferenceData(b);
        const Histories h = addHistories(b);

        // Companies: 1 and 2 share a CNPJ (head office and its cold store's second code).
        const std::string cnpjMs = cnpjWithCheckDigits("451234560001");
        const std::string ieMs = stateRegistrationWithCheckDigits("MS", "28345678");
        for (int code : {1, 2}) {
            CompanyData c;
            c.code = code;
            c.name = code == 1 ? "Frigorífico Boi Pantaneiro Ltda"
                               : "Frigorífico Boi Pantaneiro Ltda - Câmara Fria";
            c.cnpj = cnpjMs;
            c.stateReg = ieMs;
            c.uf = "MS";
            c.municipality = 5002704;
            c.city = "Campo Grande";
            c.cep = "79100-000";
            c.extra = {{"ENDERECO", "Rodovia BR-163, km 12"},
                       {"BAIRRO", "Distrito Industrial"},
                       {"CNAE", "1011201"},
                       {"DATA_VIGENCIA_BLOCO_K", db::dates::encode(2017, 1, 1)}};
            b.addCompany(c);
        }
        CompanyData go;
        go.code = 3;
        go.name = "Frigorífico Cerrado Goiano S.A.";
        go.cnpj = cnpjWithCheckDigits("339876540001");
        go.stateReg = stateRegistrationWithCheckDigits("GO", "10456789");
        go.uf = "GO";
        go.municipality = 5208707;
        go.city = "Goiânia";
        go.cep = "74000-000";
        go.extra = {{"ENDERECO", "Avenida Anhanguera, 5000"},
                    {"BAIRRO", "Setor Campinas"},
                    {"CNAE", "1011201"}};
        b.addCompany(go);
        b.insert("KORVA_FIS.FILIAL", {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_FILIAL", 2}});
        for (int code : {1, 3})
            b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", code},
                                                    {"CODIGO_RECEITA_DIFAL", "100102"},
                                                    {"ID_TABELA_OBRIGACAO_DIFAL", 4},
                                                    {"CODIGO_RECEITA_FCP", "100129"},
                                                    {"ID_TABELA_OBRIGACAO_FCP", 7},
                                                    {"ID_TABELA_OBRIGACAO_FUNDERSUL", 8},
                                                    {"CODIGO_RECEITA_FUNDERSUL", "9100"},
                                                    {"ID_HISTORICO_FEEF", h.feef},
                                                    {"PERCENTUAL_FEEF", 10.0},
                                                    {"ID_HISTORICO_FUNDERSUL", h.fundersul},
                                                    {"PERCENTUAL_FUNDERSUL", 1.5},
                                                    {"ID_HISTORICO_FUNDEINFRA", h.fundeinfra},
                                                    {"PERCENTUAL_FUNDEINFRA", 1.65},
                                                    {"DIA_VENCIMENTO_FUNDEINFRA", 10}});
        b.insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 3},
                                          {"GERAR_CONTRIBUICAO_FUNDEINFRA", 1},
                                          {"RECOLHIMENTO_FUNDEINFRA", "A"}});
        b.insert("KORVA_VEN.CATEGORIA_AJUSTES_EFD", {{"ID_CATEGORIA_AJUSTES_EFD", 1},
                                                     {"CATEGORIA", 1},
                                                     {"UF", "GO"},
                                                     {"FINALIDADE", "FI"},
                                                     {"ID_HISTORICO_ICMS", h.fundeinfra},
                                                     {"CODIGO_AJUSTE_DOC_FISCAL", "GO050001"}});

        // Users: GERENTE may do everything; ASSISTENTE may not delete.
        b.addUser("GERENTE", false, false, false, {}, true);
        b.addUser("ASSISTENTE", false, false, true, {1, 2});

        // Participants.
        auto entity = [&](const char *name, std::string doc, const char *uf, int city,
                          std::string ie, const char *type, bool supplier, bool customer) {
            EntityData e;
            e.name = name;
            e.cpfCnpj = std::move(doc);
            e.uf = uf;
            e.municipality = city;
            e.stateReg = std::move(ie);
            e.personType = type;
            e.supplier = supplier;
            e.customer = customer;
            return b.addEntity(e);
        };
        const long escritorio =
            entity("Escritório Contábil Baía Negra S/S", cnpjWithCheckDigits("223344550001"), "MS",
                   5002704, "ISENTO", "J", true, false);
        const long pecuarista1 = entity(
            "João Batista Ferreira - Fazenda Santa Rita", cpfWithCheckDigits("458912367"), "MS",
            5003207, stateRegistrationWithCheckDigits("MS", "28711223"), "F", true, false);
        const long pecuarista2 = entity(
            "Maria Aparecida Nogueira - Fazenda Boa Vista", cpfWithCheckDigits("671203458"), "MS",
            5002951, stateRegistrationWithCheckDigits("MS", "28733441"), "F", true, false);
        const long pecuaristaGo = entity(
            "Antônio Carlos Rezende - Fazenda Ribeirão", cpfWithCheckDigits("390145672"), "GO",
            5201405, stateRegistrationWithCheckDigits("GO", "10998877"), "F", true, false);
        const long energia = entity(
            "Tuiuiú Distribuidora de Energia S.A.", cnpjWithCheckDigits("155143210001"), "MS",
            5002704, stateRegistrationWithCheckDigits("MS", "28300111"), "J", true, false);
        const long transportadora = entity(
            "Transportes Boiadeira do Taboco Ltda", cnpjWithCheckDigits("087654320001"), "MS",
            5002704, stateRegistrationWithCheckDigits("MS", "28456123"), "J", true, false);
        const long embalagens =
            entity("Vacumbra Embalagens Plásticas Ltda", cnpjWithCheckDigits("612345670001"), "SP",
                   3550308, stateRegistrationWithCheckDigits("SP", "1234567801"), "J", true, false);
        const long protecao =
            entity("Ferrotela Proteção Industrial Ltda", cnpjWithCheckDigits("583920170001"), "SP",
                   3548708, stateRegistrationWithCheckDigits("SP", "6352418903"), "J", true, false);
        const long atacadoSp = entity(
            "Distribuidora de Carnes Tietê Paulista Ltda", cnpjWithCheckDigits("734561230001"),
            "SP", 3550308, stateRegistrationWithCheckDigits("SP", "4567891202"), "J", false, true);
        const long mercadoPr =
            entity("Supermercados Pinhão Dourado Ltda", cnpjWithCheckDigits("809876540001"), "PR",
                   4106902, stateRegistrationWithCheckDigits("PR", "90123456"), "J", false, true);
        const long casaMt = entity(
            "Casa de Carnes Chapada Cuiabana Ltda", cnpjWithCheckDigits("271234560001"), "MT",
            5103403, stateRegistrationWithCheckDigits("MT", "0013456789"), "J", false, true);
        const long acougueMs =
            entity("Açougue Ipê Roxo Ltda", cnpjWithCheckDigits("194567890001"), "MS", 5002704,
                   stateRegistrationWithCheckDigits("MS", "28567890"), "J", false, true);
        const long consumidorSp = entity("Ricardo Almeida Santos", cpfWithCheckDigits("214365879"),
                                         "SP", 3550308, "", "F", false, true);
        const long importador =
            entity("Qamar Valley Provisions LLC", "", "EX", 9999999, "", "E", false, true);
        const long atacadoGo =
            entity("Atacadista Pequi Dourado Ltda", cnpjWithCheckDigits("367891230001"), "GO",
                   5208707, stateRegistrationWithCheckDigits("GO", "10765432"), "J", false, true);

        // Incoming documents of company 1 (MS).
        long number = 5000;
        auto cattle = [&](int company, long producer, int d, double heads, double price) {
            // Cattle from a producer: the company's own entry note, ICMS deferred.
            NoteData n = note(company, producer, "55", ++number, d, 1);
            n.ownIssue = true;
            ItemData i = item(Materials::Boi, "Boi gordo para abate", "01022990", 1101, heads, "CB",
                              price, 0, "051");
            b.addIncoming(n, {i});
        };
        cattle(1, pecuarista1, 4, 120, 4850.00);
        cattle(1, pecuarista2, 11, 85, 4790.00);
        cattle(1, pecuarista1, 18, 140, 4820.00);
        cattle(1, pecuarista2, 25, 96, 4805.00);

        {
            NoteData n = note(1, energia, "06", 778812, 5, 4);
            ItemData i = item(Materials::Energia, "Energia elétrica - fev/2024", "27160000", 1252,
                              412000, "KWH", 0.62, 17);
            b.addIncoming(n, {i});
        }
        {
            NoteData n = note(1, transportadora, "57", 33120, 12);
            ItemData i = item(Materials::Frete, "Frete de gado - Fazenda Santa Rita", "00000000",
                              1352, 1, "UN", 18600, 12);
            b.addIncoming(n, {i});
        }
        {
            // Packaging bought in São Paulo for the production: the interstate rate's credit.
            NoteData n = note(1, embalagens, "55", 91877, 7, 4);
            n.entered = day(8);
            b.addIncoming(n, {item(Materials::Embalagem, "Embalagem plástica a vácuo", "39232190",
                                   2101, 20000, "UN", 0.85, 7)});
        }
        {
            // Cutting gloves bought in São Paulo for own use: no credit of the 7% charged
            // (kept among the other amounts), and the rate differential to 17% is due.
            NoteData n = note(1, protecao, "55", 40219, 11, 2);
            n.entered = day(13);
            ItemData i = item(Materials::Luva, "Luva de malha de aço inox", "73262000", 2556, 60,
                              "UN", 185.00, 0);
            i.extra = {{"VALOR_ICMS_ISENTAS", 0.0},
                       {"VALOR_ICMS_OUTRAS", 11100.00},
                       {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                       {"VALOR_DIFAL", round2(11100 * 0.10)},
                       {"VALOR_ICMS_DIFERENCIAL", round2(11100 * 0.10)}};
            b.addIncoming(n, {i});
        }
        {
            // A customer returns part of a sale.
            NoteData n = note(1, acougueMs, "55", 1201, 20, 3);
            ItemData i = item(Materials::Costela, "Costela bovina congelada", "02022090", 1201, 350,
                              "KG", 24.90, 12);
            b.addIncoming(n, {i});
        }

        // Outgoing documents of company 1.
        long sale = 12000;
        auto out = [&](int company, long customer, int d, std::vector<ItemData> items,
                       long category = 1, std::string situation = "N") {
            NoteData n = note(company, customer, "55", ++sale, d, category);
            n.situation = situation;
            return b.addOutgoing(n, items);
        };
        out(1, acougueMs, 5,
            {item(Materials::Alcatra, "Alcatra bovina resfriada", "02013000", 5101, 1200, "KG",
                  39.90, 12),
             item(Materials::Costela, "Costela bovina congelada", "02022090", 5101, 2500, "KG",
                  24.90, 12)});
        out(1, acougueMs, 19,
            {item(Materials::Picanha, "Picanha bovina congelada", "02023000", 5101, 800, "KG",
                  69.90, 12)});
        {
            // Interstate sale to São Paulo with ICMS ST retained for the destination: 18% of
            // the goods with a 40% margin (232.400,00) less the 12% of the sale (19.920,00).
            ItemData i = item(Materials::Alcatra, "Alcatra bovina resfriada", "02013000", 6401,
                              4000, "KG", 41.50, 12, "010");
            i.stValue = round2(232400.00 * 0.18 - 19920.00);
            i.extra = {
                {"BASE_CALCULO_ICMS_ST", 232400.00}, {"ALIQUOTA_ICMS_ST", 18.0}, {"UF_ST", "SP"}};
            out(1, atacadoSp, 8, {i});
        }
        out(1, mercadoPr, 13,
            {item(Materials::Carcaca, "Carcaça bovina resfriada", "02012010", 6101, 18500, "KG",
                  21.40, 12),
             item(Materials::Costela, "Costela bovina congelada", "02022090", 6101, 3000, "KG",
                  24.50, 12)});
        out(1, casaMt, 21,
            {item(Materials::Picanha, "Picanha bovina congelada", "02023000", 6101, 650, "KG",
                  71.00, 12)});
        {
            // Sale to a consumer in another state: DIFAL and FCP belong to São Paulo.
            ItemData i = item(Materials::Picanha, "Picanha bovina congelada", "02023000", 6107, 20,
                              "KG", 79.90, 12);
            const double base = 1598.00;
            i.extra = {{"BASE_CALCULO_ICMS_UF_DESTINO", base},
                       {"ALIQUOTA_ICMS_INTER", 12.0},
                       {"ALIQ_ICMS_INTERNA_UF_DESTINO", 18.0},
                       {"ALIQUOTA_FCP_UF_DESTINO", 2.0},
                       {"VALOR_ICMS_INTER_UF_DESTINO", round2(base * 0.06)},
                       {"VALOR_ICMS_INTER_UF_REM", 0.0},
                       {"VALOR_COMBATE_POBREZA", round2(base * 0.02)}};
            NoteData n = note(1, consumidorSp, "55", ++sale, 22, 1);
            n.extra = {{"CONSUMIDOR_FINAL", 1}};
            b.addOutgoing(n, {i});
        }
        out(1, importador, 15,
            {item(Materials::Costela, "Frozen boneless beef ribs", "02022090", 7101, 24000, "KG",
                  27.30, 0, "041"),
             item(Materials::Couro, "Couro bovino salgado", "41015000", 7101, 1800, "UN", 165.00, 0,
                  "041")},
            2);
        {
            // Return of damaged packaging to the supplier.
            ItemData i = item(Materials::Embalagem, "Embalagem plástica a vácuo", "39232190", 6201,
                              1500, "UN", 0.85, 7);
            i.cfop = 6201;
            out(1, embalagens, 14, {i}, 3);
        }
        // A cancelled sale: it stays in the books without tax.
        out(1, acougueMs, 26,
            {item(Materials::Alcatra, "Alcatra bovina resfriada", "02013000", 5101, 500, "KG",
                  39.90, 12)},
            1, "C");
        // A coupon note of a series no ECF equipment carries: the EFD's report lists it.
        {
            NoteData n = note(1, acougueMs, "2D", 1, 27, 1);
            n.series = "ECF";
            b.addOutgoing(n, {item(Materials::Alcatra, "Alcatra bovina resfriada", "02013000", 5102,
                                   10, "KG", 39.90, 0, "040")});
        }
        // Company 2 (same CNPJ): cold-store sales and a service note.
        {
            NoteData n = note(2, acougueMs, "55", 300, 12, 1);
            ItemData servico = item(Materials::Desossa, "Serviço de desossa", "00000000", 5101, 1,
                                    "UN", 4200, 0, "041");
            b.addOutgoing(n,
                          {item(Materials::Sebo, "Sebo bovino industrial", "15021011", 5101, 9000,
                                "KG", 4.10, 12)},
                          {servico});
        }

        // Company 3 (GO).
        cattle(3, pecuaristaGo, 6, 110, 4700.00);
        out(3, atacadoGo, 9,
            {item(Materials::Carcaca, "Carcaça bovina resfriada", "02012010", 5101, 22000, "KG",
                  20.90, 12)});
        out(3, atacadoSp, 16,
            {item(Materials::Alcatra, "Alcatra bovina resfriada", "02013000", 6101, 3500, "KG",
                  41.00, 12)});

        // February of company 1: an electricity bill, a sale to Paraná and an export. The
        // credit of 44.268,00 (17% of 260.400,00) exceeds the debit of 25.835,83 (12% of
        // 215.298,57): 18.432,17 is carried into March.
        {
            NoteData n = note(1, energia, "06", 771904, 5, 4);
            n.issued = day(5, 2);
            b.addIncoming(n, {item(Materials::Energia, "Energia elétrica - jan/2024", "27160000",
                                   1252, 420000, "KWH", 0.62, 17)});
            NoteData venda = note(1, mercadoPr, "55", 11987, 14, 1);
            venda.issued = day(14, 2);
            b.addOutgoing(venda, {item(Materials::Carcaca, "Carcaça bovina resfriada", "02012010",
                                       6101, 10060.681, "KG", 21.40, 12)});
            NoteData exportacao = note(1, importador, "55", 11988, 20, 2);
            exportacao.issued = day(20, 2);
            b.addOutgoing(exportacao, {item(Materials::Costela, "Frozen boneless beef ribs",
                                            "02022090", 7101, 22000, "KG", 27.10, 0, "041")});
        }

        // February closed: the totals its closing copied from the book, and its IPI row.
        const auto closed = db::dates::encode(2024, 3, 6, 17, 45, 0);
        const Columns accountant{
            {"NOME_CONTADOR", "Luiz Fernando Prado"},
            {"CPF_CONTADOR", db::numbers::readPoint(cpfWithCheckDigits("518273649")).value()},
            {"CRC_CONTADOR", "MS-012345/O-7"},
            {"ID_ENTIDADE_ESCRITORIO", escritorio},
            {"ID_TABELA_OBRIGACAO_ICMS", 1},
            {"CODIGO_RECEITA_EFD", "110"},
            {"ID_HISTORICO_ICMS", h.devolucao}};
        const Columns book{{"VALOR_SAIDA", 25835.83},
                           {"TOTAL_DEBITO", 25835.83},
                           {"VALOR_ENTRADA", 44268.00},
                           {"TOTAL_CREDITO", 44268.00},
                           {"SALDO_DEVEDOR", 0.0},
                           {"IMPOSTO_RECOLHER", 0.0},
                           {"SALDO_CREDOR_TRANSPORTAR", 18432.17}};
        const Columns stamps{{"USUARIO_APURACAO", "GERENTE"},
                             {"DATA_APURACAO", closed},
                             {"USUARIO_FECHAMENTO", "GERENTE"},
                             {"DATA_FECHAMENTO", closed}};
        Columns february = accountant;
        february.insert(book.begin(), book.end());
        february.insert(stamps.begin(), stamps.end());
        const long februaryId = b.addAssessment(1, 2024, 2, february);
        Columns ipi{{"ID_APURACAO_IPI", februaryId},
                    {"CODIGO_EMPRESA", 1},
                    {"ANO", 2024},
                    {"MES", 2},
                    {"DATA_INICIAL", db::dates::encode(2024, 2, 1)},
                    {"DATA_FINAL", db::dates::encode(2024, 2, 29)},
                    {"TIPO_ESCRITURACAO", 0},
                    {"ATIVIDADE_PREPONDERANTE", 0},
                    {"DATA_APURACAO", db::dates::encode(2024, 3, 6)}};
        for (const char *amount :
             {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO",
              "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA",
              "SALDO_DEVEDOR", "TOTAL_DEBITO", "TOTAL_CREDITO"})
            ipi[amount] = 0.0;
        for (const char *column :
             {"NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO"})
            ipi[column] = accountant.at(column);
        for (const char *column : {"USUARIO_APURACAO", "USUARIO_FECHAMENTO", "DATA_FECHAMENTO"})
            ipi[column] = stamps.at(column);
        b.insert("KORVA_FIS.APURACAO_IPI", ipi);
        detail::demoRevisaoNotas(b, h.creditoPresumido);
        // March, created and still open, for both CNPJs.
        b.addAssessment(1, kYear, kMonth, accountant);
        b.addAssessment(3, kYear, kMonth, accountant);
        addBlocoCDemo(b, conn);
        addEfdBlocosE1Demo(conn, b,
                           {accountant, h.outrosCreditos, acougueMs, importador, Materials::Costela,
                            Materials::Alcatra});
        detail::addEfdBloco0Demo(conn);
        detail::addEfdBlocosGHDemo(conn);
        detail::addEfdInventarioDemo(conn);
        addEfdBlocoKDemo(conn, b, acougueMs);
        addGiaDemo(b);
        // It flags the categories and companies the others made; the DIME's company, after it,
        // carries its own.
        detail::addSintegraDemo(conn, b);
        detail::addEfdBlocoDDemo(conn, b);
        // After all: the participants of the others keep their numbers.
        addGiaMsMtDemo(b);
        addDimeDemo(b);
        // After the others' rows, whose ids the EFD's expected files name.
        addDmaPgvatDemo(b);
        // After the others: its participants take the next keys, the others' stay as they were.
        addDiefDemo(b);
        // Last: its keys move no other demo row's.
        addParcialDemo(b);
        // After the partial: its histories and state rows take the next keys.
        addLancamentosDemo(b, accountant);
        addBlocoCCamposDemo(b, conn);
        // After the 2024 months: their rows keep their keys.
        addEfd2016Demo(b, accountant);
        // The natures of the CFOPs the later parts use.
        const std::pair<int, const char *> natures[] = {
            {1202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros"},
            {1253, "Compra de energia elétrica por estabelecimento comercial"},
            {1303, "Aquisição de serviço de comunicação por estabelecimento comercial"},
            {1353, "Aquisição de serviço de transporte por estabelecimento comercial"},
            {1501, "Entrada de mercadoria recebida com fim específico de exportação"},
            {2102, "Compra para comercialização"},
            {2352, "Aquisição de serviço de transporte por estabelecimento industrial"},
            {3101, "Compra para industrialização"},
            {3102, "Compra para comercialização"},
            {5102, "Venda de mercadoria adquirida ou recebida de terceiros"},
            {5251, "Venda de energia elétrica para distribuição ou comercialização"},
            {5353, "Prestação de serviço de transporte a estabelecimento comercial"},
            {5401, "Venda de produção do estabelecimento em operação com produto sujeito ao regime "
                   "de substituição tributária, na condição de contribuinte substituto"},
            {5405, "Venda de mercadoria adquirida ou recebida de terceiros em operação com "
                   "mercadoria sujeita ao regime de substituição tributária, na condição de "
                   "contribuinte substituído"},
            {5929,
             "Lançamento efetuado em decorrência de emissão de documento fiscal relativo a "
             "operação ou prestação também registrada em equipamento Emissor de Cupom Fiscal"},
            {6109,
             "Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou Áreas "
             "de Livre Comércio"},
            {7501, "Exportação de mercadorias recebidas com fim específico de exportação"}};
        for (const auto &[cfop, text] : natures)
            conn.execute("UPDATE KORVA_MAT.NATUREZA_OPERACAO SET DESCRICAO = :d WHERE CFOP = :c "
                         "AND TRIM(DESCRICAO) IS NULL",
                         {{"d", std::string(text)}, {"c", cfop, db::DataType::Float}});
        for (const auto &[cfop, text] : natures)
            conn.execute("INSERT INTO KORVA_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO) SELECT :c, :d "
                         "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KORVA_MAT.NATUREZA_OPERACAO "
                         "WHERE CFOP = :c)",
                         {{"d", std::string(text)}, {"c", cfop, db::DataType::Float}});
        // March 2022 of company 1 (layout code 016), after every other row: the 2024 files keep
        // their ids. Open, as March 2016 to 2021, with the block 1400 and C197 settings. A sale,
        // a cancelled and a denied sale, a return that only references the sale, a model 67 CT-e,
        // a rancher's purchases of origins "FE" and "ES", voided NF-e and CT-e numbers, a sale of
        // two equal items with presumed credit, an interstate CT-e of three items, a phone bill
        // of two accounts, a card receipt through an intermediary, an exempt sale of company 2
        // (same CNPJ) and freight collected in Campo Grande in two units, none with ICMS of its
        // own.
        {
            Columns marco2022 = accountant;
            marco2022["GERA_BLOCO_1400"] = 1;
            marco2022["GERA_REGISTRO_C197"] = 1;
            b.addAssessment(1, 2022, 3, marco2022);
            auto dia2022 = [](int d) { return db::dates::encode(2022, 3, d); };
            NoteData venda = note(1, acougueMs, "55", 22001, 1);
            venda.issued = dia2022(4);
            const long seqVenda =
                b.addOutgoing(venda, {item(Materials::Picanha, "Picanha bovina congelada",
                                           "02023000", 5101, 120, "KG", 52.5, 12)});
            NoteData cancelada = venda;
            cancelada.number = 22002;
            cancelada.situation = "C";
            b.addOutgoing(cancelada, {item(Materials::Picanha, "Picanha bovina congelada",
                                           "02023000", 5101, 10, "KG", 52.5, 12)});
            NoteData devolucao = note(1, acougueMs, "55", 9101, 1);
            devolucao.issued = dia2022(18);
            const long seqDevolucao =
                b.addIncoming(devolucao, {item(Materials::Picanha, "Picanha bovina congelada",
                                               "02023000", 1202, 20, "KG", 52.5, 12)});
            auto idNota = [&](const char *tabela, const char *chave, long seq) {
                auto c = conn.query(std::string("SELECT ID_NOTA_FISCAL FROM ") + tabela +
                                        " WHERE " + chave + " = :s",
                                    {{"s", static_cast<double>(seq), db::DataType::Float}});
                c->next();
                return c->value(0);
            };
            b.insert("KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS",
                     {{"SEQUENCIAL_NOTA_ENTRADA", seqDevolucao},
                      {"ID_NOTA_FISCAL_REFERENCIADA",
                       idNota("KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", seqVenda)}});
            NoteData cte = note(1, acougueMs, "67", 22011, 1);
            cte.issued = dia2022(9);
            cte.extra = {{"CHAVE_ACESSO", "50220311222333000181670010000220111000220117"}};
            b.addOutgoing(cte,
                          {item(Materials::Frete, "Frete", "", 5353, 1, "UN", 480.35, 0, "090")});
            const long fazenda =
                entity("Fazenda Sete Lagoas", cpfWithCheckDigits("385274619"), "MS", 5002704,
                       stateRegistrationWithCheckDigits("MS", "28334455"), "F", true, false);
            long numero = 7101;
            for (const auto &[origem, preco] : {std::pair{"FE", 2850.4}, std::pair{"ES", 2790.1}}) {
                NoteData compra = note(1, fazenda, "55", numero++, 1);
                compra.issued = dia2022(15);
                compra.extra = {{"ORIGEM", origem}};
                b.addIncoming(compra, {item(Materials::Boi, "Boi gordo", "01022990", 1101, 1, "CB",
                                            preco, 0, "090")});
            }
            NoteData negada = venda;
            negada.number = 22003;
            negada.situation = "G";
            b.addOutgoing(negada, {item(Materials::Picanha, "Picanha bovina congelada", "02023000",
                                        5101, 8, "KG", 52.5, 12)});
            b.insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 2201},
                                                    {"CODIGO_EMPRESA", 1},
                                                    {"SERIE", "1"},
                                                    {"NUMERO_INICIAL", 22004},
                                                    {"NUMERO_FINAL", 22005},
                                                    {"DATA_INUTILIZACAO", dia2022(21)}});
            b.insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                                   {"SERIE", "1"},
                                                   {"NUMERO", 22012},
                                                   {"DATA_CRIACAO", dia2022(21)}});
            const long telefonia = entity(
                "Pantanal Telecomunicações S.A.", cnpjWithCheckDigits("026581570001"), "MS",
                5002704, stateRegistrationWithCheckDigits("MS", "28399001"), "J", true, false);
            NoteData fatura = note(1, telefonia, "22", 22301, 1);
            fatura.issued = dia2022(10);
            fatura.extra = {{"OBSERVACAO", "Fatura de março/2022: linhas fixas e dados"}};
            ItemData voz =
                item(Materials::Frete, "Telefonia fixa", "", 1303, 1, "UN", 184.3, 0, "090");
            voz.extra = {{"COD_CTA_ITEM", "3.1.04.002"}};
            ItemData dados =
                item(Materials::Frete, "Internet dedicada", "", 1303, 1, "UN", 219.9, 0, "090");
            dados.extra = {{"COD_CTA_ITEM", "3.1.04.001"}};
            b.addIncoming(fatura, {voz, dados});
            // A card receipt through the shop's intermediary, as in March 2024.
            auto entidade = [&](const char *nome) {
                return demoKey(conn, std::string("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE "
                                                 "WHERE NOME = '") +
                                         nome + "'");
            };
            b.insert("KORVA_PDV.CUPOM",
                     {{"ID_CUPOM", 22001},
                      {"CODIGO_EMPRESA", 1},
                      {"DATA_EMISSAO", dia2022(26)},
                      {"STATUS", "A"},
                      {"ID_TARIFA_CARTAO", 1},
                      {"VALOR_TOTAL", 212.40},
                      {"ID_ENTIDADE_OPERADORA", entidade("Rede Cartões Pantanal S.A.")},
                      {"ID_ENTIDADE_INTERMEDIADOR", entidade("Pagamentos Guavira Ltda")}});
            // A sale of two equal items, each with its presumed credit (an other-credits code and
            // the credit's history, which the computation asks), and the book note its C197 line
            // follows.
            NoteData presumido = note(1, acougueMs, "55", 22006, 1);
            presumido.issued = dia2022(25);
            ItemData igual = item(Materials::Picanha, "Picanha bovina congelada", "02023000", 5101,
                                  10, "KG", 52.5, 0, "090");
            igual.extra = {{"ID_HISTORICO_CRED_PRESUMIDO", h.creditoPresumido},
                           {"COD_AJUSTE_CREDITO_PRESUMIDO", "MS10000001"},
                           {"BASE_CREDITO_PRESUMIDO", 525.0},
                           {"ALIQUOTA_CREDITO_PRESUMIDO", 3.0},
                           {"VALOR_CREDITO_PRESUMIDO", 15.75}};
            const long seqPresumido = b.addOutgoing(presumido, {igual, igual});
            b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
                     {{"ID_OBSERVACAO_LIVRO", 22001},
                      {"ID_NOTA_FISCAL",
                       idNota("KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", seqPresumido)},
                      {"DESCRICAO", "Crédito presumido das saídas de carne bovina"}});
            // An interstate CT-e of three items sharing the destination state's ICMS (one D101
            // for the document).
            const long transportadoraSp = entity(
                "Expresso Paulista de Cargas Ltda", cnpjWithCheckDigits("478512360001"), "SP",
                3550308, stateRegistrationWithCheckDigits("SP", "5566778801"), "J", true, false);
            NoteData cteSp = note(1, transportadoraSp, "57", 22401, 1);
            cteSp.issued = dia2022(12);
            cteSp.extra = {{"CODIGO_MUNICIPIO_ORIGEM", 3550308},
                           {"CODIGO_MUNICIPIO_DESTINO", 5002704},
                           {"CHAVE_ACESSO", "35220347851236000103570010000224011000224018"}};
            std::vector<ItemData> trechos;
            for (const auto &[preco, destino, remetente, fcp] :
                 {std::tuple{310.0, 15.5, 3.1, 6.2}, std::tuple{220.0, 11.0, 2.2, 4.4},
                  std::tuple{150.0, 7.5, 1.5, 3.0}}) {
                ItemData t = item(Materials::Frete, "Frete de embalagens", "", 2352, 1, "UN", preco,
                                  0, "090");
                t.extra = {{"ALIQ_ICMS_INTERNA_UF_DESTINO", 17.0},
                           {"VALOR_ICMS_INTER_UF_DESTINO", destino},
                           {"VALOR_ICMS_INTER_UF_REM", remetente},
                           {"VALOR_COMBATE_POBREZA", fcp}};
                trechos.push_back(t);
            }
            b.addIncoming(cteSp, trechos);
            NoteData isenta = note(2, acougueMs, "55", 22101, 1);
            isenta.issued = dia2022(24);
            b.addOutgoing(isenta, {item(Materials::Picanha, "Picanha bovina congelada", "02023000",
                                        5101, 15, "KG", 52.5, 0, "040")});
            // Freight collected in Campo Grande, charged per piece and per kilo: one 1400 line.
            NoteData coleta = note(1, acougueMs, "57", 22013, 1);
            coleta.issued = dia2022(28);
            coleta.extra = {{"CODIGO_MUNICIPIO_COLETA", 5002704},
                            {"CHAVE_ACESSO", "50220311222333000181570010000220131000220136"}};
            ItemData pecas =
                item(Materials::Frete, "Frete de caixas", "", 5353, 1, "UN", 150.2, 0, "090");
            ItemData quilos =
                item(Materials::Frete, "Frete de carcaças", "", 5353, 1, "KG", 249.7, 0, "090");
            b.addOutgoing(coleta, {pecas, quilos});
        }
        // March 2015 and 2014 of company 1 (layout codes 009 and 008), after every other month:
        // the other files keep their ids.
        addEfd2015Demo(conn, b, accountant);
        // March 2021 and 2020 (layout codes 015 and 014), after every other month: its keys and
        // stock balances move none of theirs.
        addEfd306Demo(conn, b, accountant, acougueMs);
        // March 2011 of company 1 (layout code 004), after every other row: the other files
        // keep their ids.
        addEfd2011Demo(b, accountant);
        // March 2018 and 2019 after every other month: their files keep their keys.
        addEfd2018Demo(b, conn, accountant);
        // March 2010 of company 1 (layout code 003), after every other month.
        addEfd2010Demo(b, accountant);
        // March and September 2012 and March 2013 (layout codes 005 to 007) after every other
        // month: their files keep their keys.
        addEfd2012Demo(b, accountant);
        // March 2009 of company 1 (layout code 002), after every other month.
        addEfd2009Demo(b, accountant);
        // Last: what every registration of a real ERP holds.
        completeRegistrations(conn);
    });
}

} // namespace erpdb
