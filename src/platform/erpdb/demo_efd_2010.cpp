// Demonstration rows for the layout 003 and 002 writers: March 2010 and March 2009 of company
// 1, closed. Their documents take categories of their own, flagged for the records they feed.
#include "demo_efd_2010.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace erpdb {
namespace {

db::DateTime dia(int d, int ano = 2010) {
    return db::dates::encode(ano, 3, d);
}

using demo::item;

// The flags of the records a category's documents feed.
Columns categoria(Builder &b, const char *descricao,
                  std::initializer_list<const char *> registros) {
    Columns c = {{"DESCRICAO", descricao},
                 {"LIVRO_FISCAL", 1},
                 {"ID_MODELO_DOCUMENTO_EFD",
                  demoKey(b.connection(), "SELECT ID_MODELO_DOCUMENTO_EFD FROM "
                                          "KORVA_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = '55'")}};
    for (const char *r : registros)
        c[std::string("EFD_REGISTRO") + r] = 1;
    return c;
}

// A closed March of company 1 with its ICMS figures.
void marcoFechado(Builder &b, const Columns &contador, int ano, double debitos, double creditos) {
    const auto fechado = db::dates::encode(ano, 4, 7, 9, 30, 0);
    const double saldo = std::round((debitos - creditos) * 100) / 100;
    Columns marco = contador;
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", debitos},
             {"TOTAL_DEBITO", debitos},
             {"VALOR_ENTRADA", creditos},
             {"TOTAL_CREDITO", creditos},
             {"SALDO_DEVEDOR", saldo},
             {"IMPOSTO_RECOLHER", saldo},
             {"SALDO_CREDOR_TRANSPORTAR", 0.0},
             {"DATA_VENCIMENTO_RECOLHER", db::dates::encode(ano, 4, 9)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", fechado},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", fechado}})
        marco[coluna] = valor;
    b.addAssessment(1, ano, 3, marco);
}

// The exercise of a year of company 1, kept by the same office.
void exercicio(Builder &b, int ano) {
    b.insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
             {{"ID_CONFIGURACAO_EXERCICIO", ano},
              {"CODIGO_EMPRESA", 1},
              {"DATA_INICIO", db::dates::encode(ano, 1, 1)},
              {"DATA_FINAL", db::dates::encode(ano, 12, 31)},
              {"CONTADOR_NOME", "Helena Prado"},
              {"CONTADOR_CPF", "529.982.247-25"},
              {"CONTADOR_CRC", "MS-008765/O-4"},
              {"CEP_ESCRITORIO_CONTABIL", "79002-000"},
              {"END_ESCRITORIO_CONTABIL", "Rua 14 de Julho"},
              {"NUM_ESCRITORIO_CONTABIL", "1020"},
              {"BAIRRO_ESCRITORIO_CONTABIL", "Centro"},
              {"FONE_ESCRITORIO_CONTABIL", "(67) 3321-4455"},
              {"CNPJ_ESCRITORIO_CONTABIL", cnpjWithCheckDigits("334455660001")},
              {"EMAIL_ESCRITORIO_CONTABIL", "contabil@prado.com.br"}});
}

// The year's purchase and sale categories, keyed by the year.
void comprasEVendas(Builder &b, int ano) {
    const std::string a = " (" + std::to_string(ano) + ")";
    Columns compras =
        categoria(b, ("Compra para industrialização" + a).c_str(),
                  {"0150", "0190", "0200", "0400", "0450", "C100", "C110", "C170", "C190"});
    compras["SEQUENCIAL_CATEGORIA_ENTRADA"] = ano;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", compras);
    Columns vendas = categoria(b, ("Venda de produção" + a).c_str(),
                               {"0150", "0190", "0200", "0400", "C100", "C170", "C190"});
    vendas["CATEGORIA"] = ano;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", vendas);
}

} // namespace

void addEfd2010Demo(Builder &b, const Columns &contador) {
    // 935,88 of debits on the sales, 840,00 of credits on the purchase.
    marcoFechado(b, contador, 2010, 935.88, 840.0);
    exercicio(b, 2010);

    comprasEVendas(b, 2010);

    EntityData fornecedor;
    fornecedor.name = "Frigorífico Serra Azul Ltda";
    fornecedor.cpfCnpj = cnpjWithCheckDigits("781234560001");
    fornecedor.uf = "MS";
    fornecedor.municipality = 5002704;
    fornecedor.stateReg = stateRegistrationWithCheckDigits("MS", "28447788");
    fornecedor.supplier = true;
    fornecedor.extra = {{"ENDERECO", "Rodovia BR-060, km 4"}, {"BAIRRO", "Zona Rural"}};
    const long serraAzul = b.addEntity(fornecedor);
    EntityData cliente;
    cliente.name = "Casa de Carnes Pantanal Ltda";
    cliente.cpfCnpj = cnpjWithCheckDigits("672233440001");
    cliente.uf = "MS";
    cliente.municipality = 5002704;
    cliente.stateReg = stateRegistrationWithCheckDigits("MS", "28559900");
    cliente.customer = true;
    cliente.extra = {
        {"ENDERECO", "Rua Barão do Rio Branco"}, {"NUMERO", "210"}, {"BAIRRO", "Centro"}};
    const long pantanal = b.addEntity(cliente);

    // 500 kg of rump bought on the 4th, entered on the 5th, with the inspection's texts.
    NoteData compra;
    compra.entity = serraAzul;
    compra.number = 2210;
    compra.issued = dia(4);
    compra.entered = dia(5);
    compra.category = 2010;
    compra.extra = {{"CHAVE_ACESSO", "50100378123456000136550010000022101000022101"},
                    {"INF_COMPLEMENTARES", "Carga inspecionada pelo SIF 4321."},
                    {"INFORMACOES_ADICIONAIS_FISCO", "Inspeção federal: SIF 4321."}};
    b.addIncoming(compra, {item(1003, "Alcatra bovina resfriada", "02013000", 1101, 500, 14, 12)});

    // 300 kg of picanha sold on the 18th.
    NoteData venda;
    venda.entity = pantanal;
    venda.number = 3101;
    venda.issued = dia(18);
    venda.category = 2010;
    venda.extra = {{"CHAVE_ACESSO", "50100311222333000181550010000031011000031018"}};
    b.addOutgoing(venda, {item(1004, "Picanha bovina congelada", "02023000", 5101, 300, 25, 12)});

    // 10 kg sold on a fiscal coupon on the 26th, with a text: of the company's own issue, so
    // 2010 writes neither C110 nor 0450 for it.
    Columns cupons = categoria(b, "Venda acobertada por cupom fiscal (2010)",
                               {"0150", "0450", "C100", "C110", "C114", "C190"});
    cupons["CATEGORIA"] = 2101;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", cupons);
    NoteData cupom = venda;
    cupom.number = 3102;
    cupom.issued = dia(26);
    cupom.category = 2101;
    cupom.extra = {{"CHAVE_ACESSO", "50100311222333000181550010000031021000031023"},
                   {"INF_COMPLEMENTARES", "Nota referente ao cupom fiscal 004410."}};
    b.addOutgoing(cupom, {item(1004, "Picanha bovina congelada", "02023000", 5929, 10, 29.9, 12)});

    // 4 kg of ribs sold to a consumer on a model 02 note on the 29th, exempt, with a text:
    // its day's summary (C300 to C321) names it in 0460.
    Columns consumidor =
        categoria(b, "Venda a consumidor (2010)", {"0190", "0200", "0460", "C300", "C320", "C321"});
    consumidor["CATEGORIA"] = 2102;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", consumidor);
    NoteData balcao;
    balcao.model = "02";
    balcao.series = "D";
    balcao.number = 501;
    balcao.issued = dia(29);
    balcao.category = 2102;
    balcao.extra = {{"INF_COMPLEMENTARES", "Venda de balcão ao consumidor final."}};
    ItemData costela = item(1005, "Costela bovina congelada", "02022090", 5102, 4, 9.5, 0);
    costela.cstIcms = "040";
    b.addOutgoing(balcao, {costela});
}

void addEfd2009Demo(Builder &b, const Columns &contador) {
    // 954,00 of debits on the two sales, 720,00 of credits on the purchase.
    marcoFechado(b, contador, 2009, 954.0, 720.0);
    exercicio(b, 2009);

    comprasEVendas(b, 2009);

    // The participants of 2010, a year before.
    const auto entidade = [&](const char *nome) {
        return demoKey(b.connection(), std::string("SELECT MIN(ID_ENTIDADE) FROM "
                                                   "KORVA_VEN.ENTIDADE WHERE NOME = '") +
                                           nome + "'");
    };
    // 400 kg of rump bought on the 2nd, entered on the 3rd, with the inspection's text.
    NoteData compra;
    compra.entity = entidade("Frigorífico Serra Azul Ltda");
    compra.number = 1904;
    compra.issued = dia(2, 2009);
    compra.entered = dia(3, 2009);
    compra.category = 2009;
    compra.extra = {{"CHAVE_ACESSO", "50090378123456000136550010000019041000019049"},
                    {"INF_COMPLEMENTARES", "Carga inspecionada pelo SIF 4321."},
                    {"INFORMACOES_ADICIONAIS_FISCO", "Inspeção federal: SIF 4321."}};
    b.addIncoming(compra, {item(1003, "Alcatra bovina resfriada", "02013000", 1101, 400, 15, 12)});

    // 200 kg of picanha sold on the 12th and 100 kg on the 24th.
    NoteData venda;
    venda.entity = entidade("Casa de Carnes Pantanal Ltda");
    venda.number = 2901;
    venda.issued = dia(12, 2009);
    venda.category = 2009;
    venda.extra = {{"CHAVE_ACESSO", "50090311222333000181550010000029011000029014"}};
    b.addOutgoing(venda, {item(1004, "Picanha bovina congelada", "02023000", 5101, 200, 26, 12)});
    venda.number = 2902;
    venda.issued = dia(24, 2009);
    venda.extra = {{"CHAVE_ACESSO", "50090311222333000181550010000029021000029020"}};
    b.addOutgoing(venda, {item(1004, "Picanha bovina congelada", "02023000", 5101, 100, 27.5, 12)});
}

} // namespace erpdb
