// Demonstration rows of March 2021 and March 2020 (the EFD layouts "015" and "014"). Every key
// lies above those of the other demo rows, and every stock balance is set back to nothing on
// 1 April 2021, so the later months read what they read before.
#include "demo_efd_306.h"

#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"

#include <tuple>

namespace erpdb {
namespace {

enum : int {
    Alcatra = 1003,
    Picanha = 1004,
    Costela = 1005,
    Sebo = 1007,
    Traseiro = 1015,
    Dianteiro = 1016,
    Hamburguer = 2101, // type "04", made by its technical sheet
    CarneMoida = 2102, // a component with its principal product
    Tempero = 2103,    // a component without product
    Acem = 2104,       // a material with two products: 2104 (principal) and 2105
    AcemExportacao = 2105,
};

void cadastros(Builder &b) {
    const std::tuple<int, const char *, const char *, const char *, const char *, const char *>
        materiais[] = {
            {Hamburguer, "Hambúrguer bovino congelado", "16025000", "CX", "04", "P"},
            {CarneMoida, "Carne bovina moída", "02023000", "KG", "04", "P"},
            {Tempero, "Tempero para hambúrguer", "21039021", "KG", "01", "M"},
            {Acem, "Acém bovino resfriado", "02013000", "KG", "04", "P"},
        };
    for (const auto &[codigo, nome, ncm, unidade, tipo, tipoMaterial] : materiais)
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                        {"NOME", nome},
                                        {"NCM", ncm},
                                        {"UNIDADE_MEDIDA", unidade},
                                        {"TIPO_ITEM", tipo},
                                        {"TIPO_MATERIAL", tipoMaterial},
                                        {"SITUACAO", "A"}});
    const std::tuple<int, int, const char *, int, double> produtos[] = {
        {Hamburguer, Hamburguer, "Hambúrguer bovino congelado", 1, 2.4},
        {CarneMoida, CarneMoida, "Carne bovina moída", 1, 0},
        {Acem, Acem, "Acém bovino resfriado", 1, 0},
        {AcemExportacao, Acem, "Acém bovino resfriado - exportação", 0, 0},
    };
    for (const auto &[codigo, material, nome, principal, pesoLiquido] : produtos)
        b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", codigo},
                                       {"CODIGO_MATERIAL", material},
                                       {"DESCRICAO", nome},
                                       {"PRINCIPAL", principal},
                                       {"PESO_LIQUIDO", pesoLiquido},
                                       {"SITUACAO", "A"}});
    // A box of 2,4 kg: 2,2 kg of ground beef and the seasoning sheet's 50 g a box.
    b.insert("KORVA_PCP.FICHA_TECNICA",
             {{"ID_FICHA_TECNICA", 2101}, {"CODIGO_PRODUTO", Hamburguer}, {"SITUACAO", "A"}});
    b.insert("KORVA_PCP.FICHA_TECNICA",
             {{"ID_FICHA_TECNICA", 2102}, {"CODIGO_PRODUTO", Tempero}, {"SITUACAO", "A"}});
    const std::tuple<int, int, db::Value, double, const char *, db::Value> linhas[] = {
        {2101, 2101, db::Value(CarneMoida), 2.2, "KG", db::Value()},
        {2102, 2101, db::Value(Tempero), 1, "CX", db::Value(2102)},
        {2103, 2102, db::Value(Tempero), 0.05, "CX", db::Value()},
    };
    for (const auto &[id, ficha, material, quantidade, unidade, componente] : linhas)
        b.insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", id},
                                                  {"ID_FICHA_TECNICA", ficha},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"QUANTIDADE", quantidade},
                                                  {"CODIGO_UNIDADE_MEDIDA", unidade},
                                                  {"TIPO", "C"},
                                                  {"ID_FICHA_TECNICA_COMPONENTE", componente}});
    // Company 2's cold store.
    b.insert("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2101},
                                        {"CODIGO_EMPRESA", 2},
                                        {"DESCRICAO", "Câmara fria da filial"},
                                        {"TERCEIROS", 0}});
}

ItemData item(int material, const char *descricao, const char *ncm, int cfop, double quantidade,
              const char *unidade, double preco, double aliquota) {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.ncm = ncm;
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unit = unidade;
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    return i;
}

void mes(Builder &b, int ano, const Columns &contador, long cliente, long cooperativa,
         long operadora) {
    auto dia = [ano](int d, int h = 0) { return db::dates::encode(ano, 3, d, h, 0, 0); };
    const int k = (ano - 2000) * 100; // 2100 in 2021, 2000 in 2020: the month's keys

    Columns apuracao = contador;
    apuracao["GERA_BLOCO_K"] = 1;
    apuracao["TIPO_DOC_BLOCO_K"] = 0;
    apuracao["BLOCO_K_COMPLETO"] = 0;
    // The industrial establishment's class, which the assessment of 2020 asks for.
    apuracao["EFD_CLAS_ESTAB_IND"] = "00";
    b.addAssessment(1, ano, 3, apuracao);

    // Packaging bought from the cooperative (whose name is too long for a supplier's
    // registration), sales of company 1 and of company 2.
    NoteData compra;
    compra.entity = cooperativa;
    compra.number = k + 11;
    compra.issued = dia(3);
    compra.entered = dia(4);
    compra.category = 4;
    b.addIncoming(
        compra, {item(1008, "Embalagem plástica a vácuo", "39232190", 1101, 5000, "UN", 0.80, 12)});
    NoteData venda;
    venda.entity = cooperativa;
    venda.number = k + 21;
    venda.issued = dia(10);
    venda.category = 1;
    b.addOutgoing(
        venda,
        {item(Hamburguer, "Hambúrguer bovino congelado", "16025000", 5101, 120, "CX", 52.80, 12),
         item(Picanha, "Picanha bovina congelada", "02023000", 5101, 300, "KG", 64.90, 12)});
    NoteData filial = venda;
    filial.company = 2;
    filial.entity = cliente;
    filial.number = k + 31;
    filial.issued = dia(12);
    b.addOutgoing(filial,
                  {item(Sebo, "Sebo bovino industrial", "15021011", 5101, 4000, "KG", 3.60, 12)});

    // A coupon paid partly by credit and partly by debit card.
    b.insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", k + 41},
                                 {"CODIGO_EMPRESA", 1},
                                 {"DATA_EMISSAO", dia(26, 11)},
                                 {"STATUS", "A"},
                                 {"ID_TARIFA_CARTAO", 1},
                                 {"VALOR_TOTAL", 245.30},
                                 {"ID_ENTIDADE_OPERADORA", operadora}});
    const std::tuple<int, const char *, double> recebimentos[] = {{1, "C", 180.20},
                                                                  {2, "D", 65.10}};
    for (const auto &[n, tipo, valor] : recebimentos)
        b.insert("KORVA_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", k + 40 + n},
                                                 {"ID_CUPOM", k + 41},
                                                 {"ID_ENTIDADE_OPERADORA", operadora},
                                                 {"TIPO_CARTAO", tipo},
                                                 {"VALOR", valor}});

    // Joint production of the deboning line, closed on its day: hind quarters into alcatra and
    // picanha; in 2021 also fore quarters into ribs.
    struct Lote {
        int produto;
        double peso, pecas;
    };
    struct Ordem {
        int familia, produtoConsumido;
        double pesoConsumido;
        std::vector<Lote> lotes;
    };
    std::vector<Ordem> ordens = {{12, Traseiro, 190, {{Alcatra, 98, 40}, {Picanha, 32, 26}}}};
    if (ano == 2021)
        ordens.push_back({13, Dianteiro, 210, {{Costela, 155, 16}}});
    int ordem = k + 50, lote = k + 60;
    for (const Ordem &o : ordens) {
        ++ordem;
        b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", ordem},
                                          {"ID_LINHA_PRODUCAO", 12},
                                          {"ID_FAMILIA", o.familia},
                                          {"DATA_PROGRAMACAO", dia(16)},
                                          {"DATA_ENCERRAMENTO", dia(16)},
                                          {"DATA_FECHAMENTO", dia(16)},
                                          {"SITUACAO", "E"},
                                          {"OPERACAO", "P"},
                                          {"PRODUCAO_CONJUNTA", 1}});
        for (const Lote &l : o.lotes)
            b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", ++lote},
                                                {"ID_TABELA_PCP", ordem},
                                                {"CODIGO_PRODUTO", l.produto},
                                                {"ESPECIE_MOVIMENTO", "PRD"},
                                                {"PESO", l.peso},
                                                {"QUANTIDADE", l.pecas},
                                                {"DATA_PRODUCAO", dia(16)}});
        b.insert("KORVA_PEC.PESAGEM_DESOSSA",
                 {{"ID_PESAGEM_DESOSSA", ordem},
                  {"ID_TABELA_PCP", ordem},
                  {"CODIGO_PRODUTO", o.produtoConsumido},
                  {"GRUPO_MATERIA_PRIMA", o.produtoConsumido == Traseiro ? 1 : 2},
                  {"DATA_PESAGEM", dia(16)},
                  {"PESO", o.pesoConsumido}});
    }

    // Stock on the month's last day: picanha in the own cold store and, as the company's own,
    // in the general warehouse of a third party; acém (one line for its two products);
    // hamburgers; tallow in company 2's cold store.
    const std::tuple<int, int, int, double, double> saldos[] = {
        {1, 1, Picanha, 20, 24.5},  {1, 2, Picanha, 8, 9.75}, {1, 1, Acem, 30, 61.2},
        {1, 1, Hamburguer, 40, 40}, {2, 2101, Sebo, 2, 850},
    };
    for (const auto &[empresa, almoxarifado, material, pecas, peso] : saldos)
        b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", empresa},
                                                  {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"DATA", dia(31)},
                                                  {"QUANTIDADE", pecas + (ano - 2020)},
                                                  {"PESO", peso + (ano - 2020) * 1.5}});
    if (ano == 2021)
        for (const auto &[empresa, almoxarifado, material, pecas, peso] : saldos)
            b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", empresa},
                                                      {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                      {"CODIGO_MATERIAL", material},
                                                      {"DATA", db::dates::encode(2021, 4, 1)},
                                                      {"QUANTIDADE", 0.0},
                                                      {"PESO", 0.0}});
}

} // namespace

void addEfd306Demo(db::Connection &c, Builder &b, const Columns &contador, long cliente) {
    cadastros(b);
    EntityData e;
    e.name = "Cooperativa Agroindustrial dos Produtores de Gado do Pantanal Sul Ltda";
    e.cpfCnpj = cnpjWithCheckDigits("463571820001");
    e.stateReg = stateRegistrationWithCheckDigits("MS", "28901234");
    e.uf = "MS";
    e.municipality = 5002704;
    e.customer = true;
    const long cooperativa = b.addEntity(e);
    auto q = c.query("SELECT ID_ENTIDADE_OPERADORA FROM KORVA_PDV.CUPOM WHERE ID_CUPOM = 9001", {});
    if (!q->next() || q->value(0).isNull())
        throw db::Error("demo: no card operator for 2021");
    const long operadora = static_cast<long>(q->value(0).toInteger());
    q.reset();
    mes(b, 2020, contador, cliente, cooperativa, operadora);
    mes(b, 2021, contador, cliente, cooperativa, operadora);
}

} // namespace erpdb
