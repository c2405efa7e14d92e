#include "primeira_geracao_fixture.h"

#include "common/texto_arquivo.h"

#include <filesystem>

namespace {

// Companies 1 and 2 listed together on the forms of codes 002 to 004 (exercises from 2009).
class PrimeiraGeracaoLista : public PrimeiraGeracaoFixture {
protected:
    PrimeiraGeracaoLista() : PrimeiraGeracaoFixture(2009, efd::kVersao203) {}
    void SetUp() override {
        PrimeiraGeracaoFixture::SetUp();
        erpdb::CompanyData c;
        c.code = 2;
        c.name = "Frigorifico Filial Ltda";
        c.cnpj = "60701190000104";
        c.stateReg = "28.345.679-9";
        builder().addCompany(c);
        builder().insert("KORVA.USUARIO_EMPRESA",
                         {{"USUARIO", conn().user()}, {"CODIGO_EMPRESA", 2}});
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 90},
                                                        {"DESCRICAO", "Venda ST"},
                                                        {"LIVRO_FISCAL", 1},
                                                        {"EFD_REGISTRO0150", 1},
                                                        {"EFD_REGISTROC100", 1},
                                                        {"EFD_REGISTROC190", 1}});
    }
    // March of `ano` through `versao` for the memo's companies; true when a file was written.
    bool rodaLista(int ano, const efd::VersaoEfd &versao, const std::string &memo) {
        const std::string a = std::to_string(ano);
        efd::TF_ExportacaoEFD203 f(nullptr, versao);
        f.showModeless();
        f.MemoEmpresa->setValue(memo);
        f.Edit_Data_Inicial->setValue("01/03/" + a);
        f.Edit_Data_Final->setValue("31/03/" + a);
        f.Edit1->setValue(caminho);
        ui::guarded([&] { f.B_Imprime->click(); });
        return f.ArquivoGerado();
    }
};

// Each code's E200 to E220 and E520 for the two companies: the 'S' assessments of MS and the
// one without a state are one E210 line with the adjustments of all three in E220; an IPI
// assessment without a debit reversal keeps its adjustment items.
TEST_F(PrimeiraGeracaoLista, TheListedCompaniesAssessmentsOfAStateAreOneLineWithAllTheirItems) {
    erpdb::Builder b = builder();
    const long credito = b.addHistory({.description = "Credito ST", .type = "C"});
    const long debito = b.addHistory({.description = "Debito ST", .type = "D"});
    for (const auto &[id, tipo, estorno] :
         {std::tuple{1, "D", 0}, std::tuple{2, "C", 0}, std::tuple{3, "C", 1}})
        b.insert(
            "KORVA_FIS.HISTORICO_IPI",
            {{"ID_HISTORICO_IPI", id}, {"DESCRICAO", "IPI"}, {"TIPO", tipo}, {"ESTORNO", estorno}});
    erpdb::EntityData e;
    e.name = "Mercado MS";
    e.cpfCnpj = "66223344000178";
    e.stateReg = "ISENTO";
    e.uf = "MS";
    e.customer = true;
    const long cliente = b.addEntity(e);
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
    };
    long item = 0;
    for (const Caso &c : {Caso{&efd::kVersao203, 2011}, Caso{&efd::kVersao003, 2010},
                          Caso{&efd::kVersao002, 2009}}) {
        SCOPED_TRACE(c.versao->codigo);
        erpdb::ItemData st;
        st.material = 1;
        st.cfop = 5401;
        st.quantity = 1;
        st.unitPrice = 100;
        st.stValue = 18;
        st.extra = {{"ALIQUOTA_ICMS_ST", 18.0}, {"BASE_CALCULO_ICMS_ST", 100.0}};
        venda(cliente, c.ano, 90, st, "01");
        struct Figuras {
            int empresa;
            db::Value uf;
            double anterior, saida, devedor, deducao, recolher;
            long historico;
            double ajuste;
        };
        for (const Figuras &x : {Figuras{1, "MS", 2.25, 18.0, 12.0, 1.0, 11.0, credito, 3.75},
                                 Figuras{2, "MS", 0.4, 7.5, 3.1, 0.9, 2.2, debito, 1.6},
                                 Figuras{2, {}, 0.05, 0.3, 0.2, 0.1, 0.15, credito, 0.65}}) {
            const long id = b.addAssessment(x.empresa, c.ano, 3,
                                            {{"TIPO", "S"},
                                             {"UF", x.uf},
                                             {"SALDO_CREDOR_PERIODO_ANTERIOR", x.anterior},
                                             {"VALOR_SAIDA", x.saida},
                                             {"SALDO_DEVEDOR", x.devedor},
                                             {"DEDUCAO", x.deducao},
                                             {"IMPOSTO_RECOLHER", x.recolher}});
            b.insert("KORVA_FIS.APURACAO_ICMS_ITEM", {{"ID_APURACAO_ICMS_ITEM", ++item},
                                                      {"ID_APURACAO_ICMS", id},
                                                      {"ID_HISTORICO_ICMS", x.historico},
                                                      {"VALOR", x.ajuste}});
        }
        // Company 1's IPI with no debit reversal (Null), company 2's with every figure.
        const db::DateTime inicio = data(c.ano, 3, 1), fim = data(c.ano, 3, 31);
        const long ipi1 = 100 + c.ano % 10 * 10, ipi2 = ipi1 + 1;
        b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", ipi1},
                                            {"CODIGO_EMPRESA", 1},
                                            {"DATA_INICIAL", inicio},
                                            {"DATA_FINAL", fim},
                                            {"SALDO_CREDOR_PERIODO_ANTERIOR", 1.1},
                                            {"VALOR_SAIDA", 200.0},
                                            {"VALOR_ENTRADA", 30.0},
                                            {"ESTORNO_DEBITO", db::Value()},
                                            {"ESTORNO_CREDITO", 5.0},
                                            {"SALDO_CREDOR_TRANSPORTAR", 0.4},
                                            {"IMPOSTO_RECOLHER", 163.75}});
        b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", ipi2},
                                            {"CODIGO_EMPRESA", 2},
                                            {"DATA_INICIAL", inicio},
                                            {"DATA_FINAL", fim},
                                            {"SALDO_CREDOR_PERIODO_ANTERIOR", 0.02},
                                            {"VALOR_SAIDA", 20.0},
                                            {"VALOR_ENTRADA", 3.0},
                                            {"ESTORNO_DEBITO", 0.7},
                                            {"ESTORNO_CREDITO", 0.03},
                                            {"SALDO_CREDOR_TRANSPORTAR", 0.01},
                                            {"IMPOSTO_RECOLHER", 16.5}});
        for (const auto &[apuracao, historico, valor] :
             {std::tuple{ipi1, 1, 7.25}, std::tuple{ipi1, 2, 8.5}, std::tuple{ipi1, 3, 9.0},
              std::tuple{ipi2, 1, 0.08}})
            b.insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", ++item},
                                                     {"ID_APURACAO_IPI", apuracao},
                                                     {"ID_HISTORICO_IPI", historico},
                                                     {"VALOR", valor}});
        ASSERT_TRUE(rodaLista(c.ano, *c.versao, "1\n2")) << ::testing::PrintToString(mensagens);
        std::vector<std::string> e;
        for (const std::string &l : linhas())
            if (l.rfind("|E2", 0) == 0 || l.rfind("|E520|", 0) == 0)
                e.push_back(l);
        const std::string periodo =
            "|0103" + std::to_string(c.ano) + "|3103" + std::to_string(c.ano) + "|";
        EXPECT_EQ(e, (std::vector<std::string>{
                         "|E200|MS" + periodo,
                         "|E210|1|2,70|0,00|0,00|4,40|0,00|25,80|1,60|0,00|15,30|2,00|13,35|"
                         "0,00|0,00|",
                         "|E220|MS029999|Credito ST|3,75|", "|E220|MS029999|Credito ST|0,65|",
                         "|E220|MS009999|Debito ST|1,6|",
                         "|E520|1,12|220,00|33,00|8,03|13,53|0,41|180,25|"}));
    }
}

// A memo line the database cannot read as a company code ends the run with the database's
// error, on the error form alone: nothing is reported as done and no file is left.
TEST_F(PrimeiraGeracaoLista, AMemoLineThatIsNoCodeEndsTheRunWithTheDatabasesError) {
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao203, 2011}, std::pair{&efd::kVersao002, 2009}}) {
        SCOPED_TRACE(versao->codigo);
        mensagens.clear();
        EXPECT_FALSE(rodaLista(ano, *versao, "1\nx"));
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].find("Processamento"), std::string::npos) << mensagens[0];
        EXPECT_FALSE(existe());
        EXPECT_FALSE(std::filesystem::exists(caminho + ".tmp"));
    }
}

} // namespace
