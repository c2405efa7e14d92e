// Demonstration rows for the layout 003 writer: March 2010 of company 1, closed. Its documents
// take categories of their own, flagged for the records they feed.
#include "demo_efd_2010.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

#include <initializer_list>
#include <string>

namespace erpdb {
namespace {

db::DateTime dia(int d) {
    return db::dates::encode(2010, 3, d);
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

} // namespace

void addEfd2010Demo(Builder &b, const Columns &contador) {
    // 935,88 of debits on the sales, 840,00 of credits on the purchase.
    const auto fechado = db::dates::encode(2010, 4, 7, 9, 30, 0);
    Columns marco = contador;
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", 935.88},
             {"TOTAL_DEBITO", 935.88},
             {"VALOR_ENTRADA", 840.0},
             {"TOTAL_CREDITO", 840.0},
             {"SALDO_DEVEDOR", 95.88},
             {"IMPOSTO_RECOLHER", 95.88},
             {"SALDO_CREDOR_TRANSPORTAR", 0.0},
             {"DATA_VENCIMENTO_RECOLHER", db::dates::encode(2010, 4, 9)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", fechado},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", fechado}})
        marco[coluna] = valor;
    b.addAssessment(1, 2010, 3, marco);
    b.insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
             {{"ID_CONFIGURACAO_EXERCICIO", 2010},
              {"CODIGO_EMPRESA", 1},
              {"DATA_INICIO", db::dates::encode(2010, 1, 1)},
              {"DATA_FINAL", db::dates::encode(2010, 12, 31)},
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

    Columns compras =
        categoria(b, "Compra para industrialização (2010)",
                  {"0150", "0190", "0200", "0400", "0450", "C100", "C110", "C170", "C190"});
    compras["SEQUENCIAL_CATEGORIA_ENTRADA"] = 2010;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", compras);
    Columns vendas = categoria(b, "Venda de produção (2010)",
                               {"0150", "0190", "0200", "0400", "C100", "C170", "C190"});
    vendas["CATEGORIA"] = 2010;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", vendas);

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

    // 500 kg of rump bought on the 4th, entered on the 5th.
    NoteData compra;
    compra.entity = serraAzul;
    compra.number = 2210;
    compra.issued = dia(4);
    compra.entered = dia(5);
    compra.category = 2010;
    compra.extra = {{"CHAVE_ACESSO", "50100378123456000136550010000022101000022101"},
                    {"INF_COMPLEMENTARES", "Carga inspecionada pelo SIF 4321."}};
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
}

} // namespace erpdb
