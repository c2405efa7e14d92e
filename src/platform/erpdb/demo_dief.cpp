#include "demo_dief.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb {

namespace {

db::DateTime dia(int y, int m, int d) {
    return db::dates::encode(y, m, d);
}

long participante(Builder &b, const std::string &nome, const std::string &doc,
                  const std::string &uf, int cidade) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = doc;
    e.uf = uf;
    e.municipality = cidade;
    e.customer = true;
    e.supplier = true;
    return b.addEntity(e);
}

ItemData item(const std::string &descricao, int cfop, double quantidade, double preco,
              double aliquota, double st = 0) {
    ItemData i;
    i.material = 8001;
    i.description = descricao;
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    i.stValue = st;
    return i;
}

NoteData nota(long entidade, long numero, int d) {
    NoteData n;
    n.company = 8;
    n.entity = entidade;
    n.number = numero;
    n.issued = dia(2024, 2, d);
    return n;
}

} // namespace

void addDiefDemo(Builder &b) {
    CompanyData c;
    c.code = 8;
    c.name = "Frigorífico Paraense Ltda";
    c.cnpj = cnpjWithCheckDigits("738291650001");
    c.stateReg = "151234567";
    c.uf = "PA";
    c.municipality = 1501402;
    c.city = "Belém";
    c.cep = "66093-000";
    c.extra = {{"ENDERECO", "Avenida Almirante Barroso, 1500"},
               {"BAIRRO", "Marco"},
               {"FONE", "(91) 3222-1234"},
               {"E_MAIL", "fiscal@frigoparaense.example"},
               {"NOME_FANTASIA", "Frigopará"},
               {"CNAE", "1011201"}};
    b.addCompany(c);
    addCity(b, {1501402, "Belém", "PA", 427, std::nullopt, "66093-000"});
    addCity(b, {1500800, "Ananindeua", "PA", 33, std::nullopt, "67030-000"});
    addCity(b, {2111300, "São Luís", "MA", std::nullopt, std::nullopt, "65010-000"});

    FiscalYearData exercicio;
    exercicio.id = 8001;
    exercicio.company = 8;
    exercicio.start = dia(2024, 1, 1);
    exercicio.end = dia(2024, 12, 31);
    exercicio.accountant = "Raimundo Nonato Cardoso";
    exercicio.accountantCpf = cpfWithCheckDigits("456789123");
    exercicio.accountantCrc = "PA12345";
    exercicio.accountantPhone = "(91) 98765-4321";
    exercicio.accountantEmail = "contabil@cardoso.example";
    exercicio.accountantUf = "PA";
    addFiscalYear(b, exercicio);

    // The natures' DIEF ST operation codes: 1 internal ST, 2 ST from another state.
    b.connection().execute("UPDATE KORVA_MAT.NATUREZA_OPERACAO SET CODIGO_NATUREZA_OPERACAO = CFOP",
                           {});
    for (const auto &[cfop, texto, st] :
         {std::tuple{1403, "Compra para comercialização com ST", "1"},
          std::tuple{2403, "Compra para comercialização com ST", "2"},
          std::tuple{5403, "Venda de mercadoria com ST", "1"}}) {
        b.connection().execute("DELETE FROM KORVA_MAT.NATUREZA_OPERACAO WHERE CFOP = :c",
                               {{"c", cfop, db::DataType::Integer}});
        b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop},
                                                 {"CODIGO_NATUREZA_OPERACAO", cfop},
                                                 {"DESCRICAO", texto},
                                                 {"OPERACAO_ST_DIEF", st}});
    }

    const long atacado =
        participante(b, "Atacadão Belém Ltda", cnpjWithCheckDigits("112233440001"), "PA", 1501402);
    const long mercado = participante(b, "Mercado Ananindeua Ltda",
                                      cnpjWithCheckDigits("223344550001"), "PA", 1500800);
    const long maranhao = participante(b, "Distribuidora São Luís Ltda",
                                       cnpjWithCheckDigits("334455660001"), "MA", 2111300);
    const long criador = participante(b, "Fazenda Boa Esperança",
                                      cnpjWithCheckDigits("445566770001"), "PA", 1500800);

    b.addOutgoing(nota(mercado, 8101, 5), {item("Traseiro bovino resfriado", 5101, 1000, 25, 19)});
    b.addOutgoing(nota(atacado, 8102, 9), {item("Charque bovino", 5403, 200, 30, 19, 210.00)});
    b.addOutgoing(nota(maranhao, 8103, 14), {item("Dianteiro bovino", 6101, 500, 24, 12)});
    b.addIncoming(nota(atacado, 7101, 6),
                  {item("Temperos e embalagens", 1403, 100, 40, 19, 120.50)});
    b.addIncoming(nota(maranhao, 7102, 12), {item("Sal grosso", 2403, 150, 20, 12, 88.20)});
    b.addIncoming(nota(criador, 7103, 20), {item("Bovinos para abate", 1101, 20, 3000, 0)});

    const auto fechada = db::dates::encode(2024, 3, 8, 10, 0, 0);
    const long fevereiro = b.addAssessment(8, 2024, 2,
                                           {{"USUARIO_APURACAO", "GERENTE"},
                                            {"DATA_APURACAO", fechada},
                                            {"USUARIO_FECHAMENTO", "GERENTE"},
                                            {"DATA_FECHAMENTO", fechada},
                                            {"NOME_CONTADOR", "Raimundo Nonato Cardoso"},
                                            {"CRC_CONTADOR", "PA12345"},
                                            {"DEVOLUCAO_SAIDA_CREDITO_E110", 0},
                                            {"VALOR_SAIDA", 7330.00},
                                            {"VALOR_ENTRADA", 1120.00},
                                            {"ESTORNO_CREDITO", 0},
                                            {"ESTORNO_DEBITO", 0},
                                            {"TOTAL_DEBITO", 7330.00},
                                            {"TOTAL_CREDITO", 1120.00},
                                            {"SALDO_CREDOR_PERIODO_ANTERIOR", 0},
                                            {"SALDO_DEVEDOR", 6210.00},
                                            {"DEDUCAO", 0},
                                            {"IMPOSTO_RECOLHER", 6210.00},
                                            {"SALDO_CREDOR_TRANSPORTAR", 0}});

    // The revenue catalogue of the Anexo III and the month's row.
    const std::tuple<long, int, const char *> receitas[] = {
        {8001, 1113, "ICMS Substituição Tributária - Operações Internas"},
        {8002, 1120, "ICMS Antecipação Especial"},
        {8003, 1317, "ICMS Diferencial de Alíquota"}};
    for (const auto &[id, codigo, descricao] : receitas)
        b.insert("KORVA_FIS.DIEF_OUTRAS_OBRIGACOES",
                 {{"ID_DIEF_OUTRAS_OBRIGACOES", id}, {"CODIGO", codigo}, {"DESCRICAO", descricao}});
    b.insert("KORVA_FIS.DIEF_ANEXO_III",
             {{"ID_DIEF_ANEXO_III", b.nextval("KORVA_FIS.SQ_DIEF_ANEXO_III")},
              {"ID_APURACAO_ICMS", fevereiro},
              {"ID_DIEF_OUTRAS_OBRIGACOES", 8001},
              {"VALOR", 350.00},
              {"RESSARCIMENTO", 50.00},
              {"VALOR_TOTAL", 300.00}});

    // 2023's expense and stock accounts, mapped to the DIEF lists, with their balances at the
    // end of 2022 and the year's movement.
    struct Conta {
        const char *codigo, *descricao, *grupo, *classificacao;
        bool estoque;
        int codigoDief;
    };
    const Conta contas[] = {
        {"4.1.01", "Salários e encargos", "04", "D", false, 1},
        {"4.1.03", "Energia elétrica", "04", "D", false, 3},
        {"1.1.04.01", "Estoque de produtos", "01", "A", true, 1},
        {"1.1.04.09", "Mercadorias de terceiros", "01", "A", true, 3},
    };
    long id = 8000;
    for (const Conta &k : contas) {
        b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", k.codigo},
                                              {"CODIGO_EMPRESA", 8},
                                              {"CONTA", k.codigo},
                                              {"DESCRICAO", k.descricao},
                                              {"GRUPO", k.grupo},
                                              {"TIPO_CLASSIFICACAO", k.classificacao}});
        ++id;
        const std::string sufixo = k.estoque ? "ESTOQUE" : "DESPESAS";
        b.insert("KORVA_FIS.PARAMETROS_" + sufixo + "_DIEF",
                 {{"ID_PARAMETROS_" + sufixo + "_DIEF", id},
                  {k.estoque ? "CODIGO_ESTOQUE_DIEF" : "CODIGO_DESPESA_DIEF", k.codigoDief}});
        b.insert("KORVA_FIS." + sufixo + "_CONTAS_DIEF", {{"ID_" + sufixo + "_CONTAS_DIEF", id},
                                                          {"ID_PARAMETROS_" + sufixo + "_DIEF", id},
                                                          {"CODIGO_EMPRESA", 8},
                                                          {"CODIGO_CONTA_CONTABIL", k.codigo}});
    }
    const std::tuple<const char *, db::DateTime, double, double> saldos[] = {
        {"4.1.01", dia(2023, 3, 31), 48000.00, 0},
        {"4.1.03", dia(2023, 7, 31), 12500.50, 0},
        {"1.1.04.01", dia(2022, 12, 31), 150000.00, 0},
        {"1.1.04.01", dia(2023, 6, 30), 20000.00, 5000.00},
        {"1.1.04.09", dia(2022, 12, 31), 30000.00, 0},
        {"1.1.04.09", dia(2023, 12, 31), 0, 10000.00},
    };
    for (const auto &[conta, data, debito, credito] : saldos)
        b.insert("KORVA_FIS.SALDO_CONTA", {{"ID_SALDO_CONTA", ++id},
                                           {"CODIGO_EMPRESA", 8},
                                           {"CODIGO_CONTA_CONTABIL", conta},
                                           {"DATA", data},
                                           {"TOTAL_DEBITO", debito},
                                           {"TOTAL_CREDITO", credito}});
}

} // namespace erpdb
