#include "efd/v004/primeira_geracao_fixture.h"

#include "efd/codes/003.h"

namespace {

// Company 1 with the exercises of 2009 and 2010: the observations of 0460 in 003 and 002.
class Observacoes003 : public PrimeiraGeracaoFixture {
protected:
    Observacoes003() : PrimeiraGeracaoFixture(2009, efd::kVersao003) {}
    // An outgoing category of `registros` (0460 among them or not), keyed `codigo`.
    void categoriaSaida(long codigo, std::initializer_list<const char *> registros) {
        erpdb::Columns c = {
            {"CATEGORIA", codigo}, {"DESCRICAO", "Consumidor"}, {"LIVRO_FISCAL", 1}};
        for (const char *r : registros)
            c[std::string("EFD_REGISTRO") + r] = 1;
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
    }
};

// In March of each year: a consumer note of a C300 summary (41) and one written alone in C350
// (42), both in 0460 categories with a text; the summary of the next day of a category without
// 0460 (43); a cancelled note of a 0460 category (44); a purchase of a 0460 category with a text
// (45) and one without text (46). 0460 lists the summary's note and the purchase, and in 003
// the C350 note too (002 reads key 3 from the summaries alone). The notes' ids follow their
// order: 2010's sale is 1, its note 41 is 2; 2009's sale is 8. (Which record names each code
// is C320's, C390's and C190's concern.)
TEST_F(Observacoes003, ListsTheNotesItsConsumerLinesNameAndThePurchases) {
    builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    categoriaSaida(90, {"0150", "C100", "C190"});
    executa("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET ID_MODELO_DOCUMENTO_EFD = 901 WHERE "
            "CATEGORIA = 90");
    categoriaSaida(91, {"C300", "C320", "0460"});
    categoriaSaida(92, {"C350", "C390", "0460"});
    categoriaSaida(93, {"C300", "C320"});
    builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 94},
                                                          {"DESCRICAO", "Compra"},
                                                          {"LIVRO_FISCAL", 1},
                                                          {"EFD_REGISTRO0460", 1}});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    erpdb::ItemData item;
    item.material = 1;
    item.cfop = 5102;
    item.quantity = 2;
    item.unitPrice = 10;
    item.icmsRate = 12;
    const std::vector<std::string> de2010 = {"|0460|000002|Cupom 41|", "|0460|000003|Cupom 42|",
                                             "|0460|000006|Compra45|"};
    const std::vector<std::string> de2009 = {"|0460|000009|Cupom 41|", "|0460|000013|Compra45|"};
    for (const auto &[versao, ano, esperado] : {std::tuple{&efd::kVersao003, 2010, &de2010},
                                                std::tuple{&efd::kVersao002, 2009, &de2009}}) {
        SCOPED_TRACE(versao->codigo);
        venda(cliente, ano, 90, item, "01");
        struct Nota {
            long numero;
            int dia;
            long categoria;
            const char *situacao;
            const char *texto;
        };
        for (const Nota &x : {Nota{41, 5, 91, "N", "Cupom 41"}, Nota{42, 5, 92, "N", "Cupom 42"},
                              Nota{43, 6, 93, "N", "Cupom 43"}, Nota{44, 5, 91, "C", "Cupom 44"}}) {
            erpdb::NoteData n;
            n.model = "02";
            n.series = "D";
            n.number = x.numero + ano * 100;
            n.issued = data(ano, 3, x.dia);
            n.situation = x.situacao;
            n.category = x.categoria;
            n.extra = {{"INF_COMPLEMENTARES", x.texto}};
            builder().addOutgoing(n, {item});
        }
        erpdb::ItemData compra = item;
        compra.cfop = 1102;
        for (const auto &[numero, texto] :
             {std::pair{45L, db::Value("Compra\r\n45")}, std::pair{46L, db::Value()}}) {
            erpdb::NoteData n;
            n.entity = cliente;
            n.number = numero + ano * 100;
            n.issued = data(ano, 3, 6);
            n.category = 94;
            n.extra = {{"INF_COMPLEMENTARES", texto}};
            builder().addIncoming(n, {compra});
        }
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("0460"), *esperado);
        EXPECT_EQ(linha("9900|0460"), "|9900|0460|" + std::to_string(esperado->size()) + "|");
    }
}

} // namespace
