#include "efd/v004/primeira_geracao_fixture.h"

#include <tuple>

namespace {

// Company 1 of profile "A" with a category per bill model (06 power in block C, 22 phone in
// block D), each in both directions, listing the bills, their lines, parties and texts.
class ContasSemItens : public PrimeiraGeracaoFixture {
protected:
    ContasSemItens() : PrimeiraGeracaoFixture(2009, efd::kVersao203) {}
    void SetUp() override {
        PrimeiraGeracaoFixture::SetUp();
        executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA = 1");
        erpdb::Builder b = builder();
        for (const auto &[id, modelo, bloco] :
             {std::tuple{906, "06", "C"}, std::tuple{922, "22", "D"}}) {
            b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", id}, {"CODIGO", modelo}});
            erpdb::Columns c = {
                {"DESCRICAO", "Conta"}, {"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", id}};
            for (const char *r : {"0150", "0450"})
                c[std::string("EFD_REGISTRO") + r] = 1;
            // 003 names no 0460 code in C590.
            c["EFD_REGISTRO0460"] = id == 922 ? 1 : 0;
            for (const char *r : {"500", "510", "590"})
                c[std::string("EFD_REGISTRO") + bloco + r] = 1;
            c["CATEGORIA"] = id;
            b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
            c.erase("CATEGORIA");
            c["SEQUENCIAL_CATEGORIA_ENTRADA"] = id;
            b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
        }
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1009},
                                        {"NOME", "Telefonia"},
                                        {"UNIDADE_MEDIDA", "UN"},
                                        {"TIPO_MATERIAL", "S"},
                                        {"CLASSE_COMUNICACAO", "0101"}});
        distribuidora = b.addEntity({.name = "Distribuidora",
                                     .cpfCnpj = "60.701.190/0001-04",
                                     .stateReg = "110.042.490.114",
                                     .uf = "SP",
                                     .municipality = 3550308,
                                     .supplier = true,
                                     .customer = true});
    }
    // A bill of `modelo` (its category's id) on the 4th of March of `ano`, numbered `numero`,
    // of `total`; received ones carry a complementary text.
    long conta(bool recebida, int modelo, int ano, long numero, double total,
               const std::vector<erpdb::ItemData> &itens = {}) {
        erpdb::NoteData n;
        n.entity = distribuidora;
        n.model = modelo == 906 ? "06" : "22";
        n.number = numero;
        n.issued = data(ano, 3, 4);
        n.category = modelo;
        n.extra = {{"VALOR_TOTAL", total}};
        if (recebida) {
            n.extra["INF_COMPLEMENTARES"] = "Conta " + std::to_string(numero);
            return builder().addIncoming(n, itens);
        }
        return builder().addOutgoing(n, itens);
    }
    // A tax row (tax type, taxation type, operation, base, tax, rate) of a note.
    void tributo(bool recebida, long nota, int imposto, int tributacao, double cfop, double base,
                 double valor, double aliquota) {
        erpdb::Columns c{{"CODIGO_TIPO_IMPOSTO", imposto},
                         {"CODIGO_TIPO_TRIBUTACAO", tributacao},
                         {"CODIGO_NATUREZA_OPERACAO", cfop},
                         {"BASE_CALCULO", base},
                         {"ALIQUOTA", aliquota}};
        if (recebida) {
            c["ID_TRIBUTACAO_ENTRADA"] = ++linha;
            c["SEQUENCIAL_NOTA_ENTRADA"] = nota;
            c["IMPOSTO_CREDITADO"] = valor;
            builder().insert("KORVA_MAT.TRIBUTACAO_ENTRADA", c);
        } else {
            c["ID_TRIBUTACAO_SAIDA"] = ++linha;
            c["SEQUENCIAL_NOTA_SAIDA"] = nota;
            c["IMPOSTO_DEBITADO"] = valor;
            builder().insert("KORVA_FIS.TRIBUTACAO_SAIDA", c);
        }
    }
    long distribuidora = 0, linha = 0;
};

// Bills without items through 004, 003 and 002: one analytic line of the note's ICMS rows (the
// first row's type, the highest operation, the rate, base and tax of taxed rows; no IPI row),
// their base and tax also on the bill; a bill with items keeps its items' line. COD_OBS of
// 003's D590 and 002's C590 and D590 name a received bill's 0460 code. 002's profile "B"
// lists no bill issued.
TEST_F(ContasSemItens, OneAnalyticLineOfTheTaxRowsInTheThreeCodes) {
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {&efd::kVersao203,
         2011,
         {"|C500|0|1|1|06|00|1|||31|04032011|04032011|350,00||350,00|0|0||300,00|51,00|0|0|"
          "000001|||||",
          "|C590|040|1253|17,00|350,00|300,00|51,00|0|0|0||",
          "|C500|1|0|1|06|00|1|||32|04032011|04032011|120,00||120,00|0|0||100,00|25,00|0|0||||||",
          "|C590|090|5307|25,00|120,00|100,00|25,00|0|0|0||",
          "|D500|0|1|1|22|00|1||41|04032011|04032011|80,00||80,00|0|0|0|60,00|15,00|000003||||1|",
          "|D590|000|1303|25,00|80,00|60,00|15,00|0|0|0||",
          "|D500|0|1|1|22|00|1||43|04032011|04032011|50,55|0,00|50,55|0|0|0|50,55|12,64|000005||||"
          "1|",
          "|D590|000|1303|25,00|50,55|50,55|12,64|0,00|0,00|0,00||",
          "|D500|1|0|1|22|00|1||42|04032011|04032011|90,00||90,00|0|0|0|70,00|8,40|||||1|",
          "|D590|040|5307|12,00|90,00|70,00|8,40|0|0|0||"}},
        {&efd::kVersao003,
         2010,
         {"|C500|0|1|1|06|00|1|||31|04032010|04032010|350,00||350,00|0|0||300,00|51,00|0|0||||||",
          "|C590|040|1253|17,00|350,00|300,00|51,00|0|0|0||",
          "|C500|1|0|1|06|00|1|||32|04032010|04032010|120,00||120,00|0|0||100,00|25,00|0|0||||||",
          "|C590|090|5307|25,00|120,00|100,00|25,00|0|0|0||",
          "|D500|0|1|1|22|00|1||41|04032010|04032010|80,00||80,00|0|0|0|60,00|15,00|||||1|",
          "|D590|000|1303|25,00|80,00|60,00|15,00|0|0|0|000008|",
          "|D500|0|1|1|22|00|1||43|04032010|04032010|50,55|0,00|50,55|0|0|0|50,55|12,64|||||1|",
          "|D590|000|1303|25,00|50,55|50,55|12,64|0,00|0,00|0,00|000010|",
          "|D500|1|0|1|22|00|1||42|04032010|04032010|90,00||90,00|0|0|0|70,00|8,40|||||1|",
          "|D590|040|5307|12,00|90,00|70,00|8,40|0|0|0||"}},
        {&efd::kVersao002,
         2009,
         {"|C500|0|1|1|06|00|1|||31|04032009|04032009|350,00||350,00|0|0||300,00|51,00|0|0||||",
          "|C590|040|1253|17,00|350,00|300,00|51,00|0|0|0|000011|",
          "|D500|0|1|1|22|00|1||41|04032009|04032009|80,00||80,00|0|0|0|60,00|15,00|||||",
          "|D590|000|1303|25,00|80,00|60,00|15,00|0|0|0|000013|",
          "|D500|0|1|1|22|00|1||43|04032009|04032009|50,55|0,00|50,55|0|0|0|50,55|12,64|||||",
          "|D590|000|1303|25,00|50,55|50,55|12,64|0,00|0,00|0,00|000015|"}},
    };
    for (const Caso &x : casos) {
        SCOPED_TRACE(x.versao->codigo);
        // 002's C590 names the received bill's 0460 code.
        if (x.versao == &efd::kVersao002)
            executa("UPDATE KORVA_MAT.CATEGORIA_NOTA_ENTRADA SET EFD_REGISTRO0460 = 1 WHERE "
                    "SEQUENCIAL_CATEGORIA_ENTRADA = 906");
        erpdb::ItemData servico;
        servico.material = 1009;
        servico.unit = "UN";
        servico.cfop = 1303;
        servico.unitPrice = 50.55;
        servico.icmsRate = 25;
        // A power bill received: an exempt row first, then the taxed one; an IPI row of a
        // higher operation.
        long n = conta(true, 906, x.ano, 31, 350.00);
        tributo(true, n, 1, 2, 1252, 50.00, 0, 0);
        tributo(true, n, 1, 1, 1253, 300.00, 51.00, 17);
        tributo(true, n, 2, 1, 1999, 35.00, 3.50, 10);
        // A power bill issued: another type first, a taxed row of a lower operation.
        n = conta(false, 906, x.ano, 32, 120.00);
        tributo(false, n, 1, 3, 5307, 20.00, 0, 0);
        tributo(false, n, 1, 1, 5303, 100.00, 25.00, 25);
        tributo(false, n, 2, 1, 5999, 12.00, 1.20, 10);
        // Phone bills: one received, one issued, and one received with its service item
        // (whose tax rows give no line).
        n = conta(true, 922, x.ano, 41, 80.00);
        tributo(true, n, 1, 1, 1303, 60.00, 15.00, 25);
        tributo(true, n, 2, 1, 1999, 7.00, 0.70, 10);
        n = conta(false, 922, x.ano, 42, 90.00);
        tributo(false, n, 1, 2, 5307, 20.00, 0, 0);
        tributo(false, n, 1, 1, 5301, 70.00, 8.40, 12);
        n = conta(true, 922, x.ano, 43, 50.55, {servico});
        tributo(true, n, 1, 1, 1303, 44.00, 11.00, 25);
        ASSERT_TRUE(rodaMarco(x.ano, *x.versao)) << ::testing::PrintToString(mensagens);
        std::vector<std::string> d;
        for (const std::string &l : linhas())
            if (l.rfind("|C5", 0) == 0 || l.rfind("|D5", 0) == 0)
                d.push_back(l);
        EXPECT_EQ(d, x.linhas);
        ExpectValidaEfd(bytes());
    }
}

} // namespace
