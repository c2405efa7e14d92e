#include "efd/v018/bloco_h_fixture.h"

#include "efd/codes/007.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

#include "common/rotinas_texto.h"

namespace {

// One month of company 1 written through code 005, 006 or 007, with block H ticked on 28
// February of the code's year (the inventory fixture's stock and costs moved there).
class Layout204B : public BlocoH {
protected:
    void noAno(int ano) {
        executa("UPDATE KORVA_MAT.ESTOQUE SET DATA_MOVIMENTO = TO_DATE('10/02/" +
                std::to_string(ano) + "', 'DD/MM/YYYY')");
        executa("UPDATE KORVA_PCP.CUSTO_PRODUTO SET DATA = TO_DATE('01/02/" + std::to_string(ano) +
                "', 'DD/MM/YYYY')");
        executa("UPDATE KORVA_VEN.PRECO_ITEM SET DATA_VIGENCIA = TO_DATE('01/01/" +
                std::to_string(ano) + "', 'DD/MM/YYYY')");
    }
    std::unique_ptr<efd::TF_ExportacaoEFD316> forma(const efd::VersaoEfd &versao, long id, int ano,
                                                    int mes) {
        auto f = std::make_unique<efd::TF_ExportacaoEFD316>(nullptr, 1, static_cast<int>(id), 0,
                                                            data(ano, mes, 1), fimDoMes(ano, mes),
                                                            caminho, std::nullopt, versao);
        f->showModeless();
        return f;
    }
    std::vector<std::string> escreve(efd::TF_ExportacaoEFD316 &f, int ano) {
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        f.cxdDataBase->setValue("28/02/" + std::to_string(ano));
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    db::DateTime fimDoMes(int ano, int mes) {
        return db::DateTime{data(mes == 12 ? ano + 1 : ano, mes == 12 ? 1 : mes + 1, 1).days - 1};
    }
};

const char *const kLembrete =
    "Atenção: após importar este arquivo no validador, \r"
    "preencher as informações referente ao Registro 1010 na Guia \r"
    "\"Escrituração/SPED - Escrituração Fiscal Digital/Informações Gerais/\r"
    "Obrigatoriedade de Registro do Bloco 1\". \r"
    "Depois disso este arquivo estará apto para ser validado!";

// The published field counts of each code's records, and 1010 only from 2.0.11.
TEST(Layout204BDeclaracao, FieldCountsOfTheLayoutTables) {
    struct Caso {
        efd::Layout (*declaracao)();
        const char *codigo, *classe;
        bool tem1010;
    };
    for (const Caso &c : {Caso{efd::Layout204B, "005", "TF_ExportacaoEFD204B", false},
                          Caso{efd::Layout209B, "006", "TF_ExportacaoEFD209B", false},
                          Caso{efd::Layout211, "007", "TF_ExportacaoEFD211", true}}) {
        SCOPED_TRACE(c.codigo);
        const efd::Layout l = c.declaracao();
        EXPECT_EQ(l.codigo, c.codigo);
        EXPECT_EQ(efd::EncontraVersaoEfd(c.codigo)->classe, c.classe);
        EXPECT_EQ(efd::EncontraRegistro(l, "H010")->campos, 10);
        EXPECT_EQ(efd::EncontraRegistro(l, "C500")->campos, 27);
        EXPECT_EQ(efd::CamposDe(*efd::EncontraRegistro(l, "C113")), 9);
        const efd::Registro *r1010 = efd::EncontraRegistro(l, "1010");
        ASSERT_EQ(r1010 != nullptr, c.tem1010);
        if (r1010) {
            EXPECT_EQ(efd::CamposDe(*r1010), 10);
        }
        EXPECT_EQ(efd::EncontraRegistro(l, "K200"), nullptr);
        EXPECT_EQ(efd::EncontraRegistro(l, "0210"), nullptr);
    }
}

// What each code writes of the same stock and assessment: the header's code, H005's fields,
// the products' unit value (production cost to six decimals in 005 and 006, the basis rounded
// to two in 007), COD_CTA "246", E116 with nothing due, 1010 only in 007, and the reminder of
// 1010 after a successful run of 006 alone.
TEST_F(Layout204B, WritesTheHeaderInventoryAndBlock1OfEachCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        const char *h005, *h010Produto;
        size_t linhas1010;
        bool lembrete;
    };
    for (const Caso &c : {Caso{efd::kVersao204B, 2012, 3, "|H005|31032012|1299,93|",
                               "|H010|1001|KG|120,500|10,456000|1259,94|0|||246|", 0, false},
                          Caso{efd::kVersao209B, 2012, 9, "|H005|30092012|1299,93|01|",
                               "|H010|1001|KG|120,500|10,456000|1259,94|0|||246|", 0, true},
                          Caso{efd::kVersao211, 2013, 3, "|H005|31032013|1300,42|01|",
                               "|H010|1001|KG|120,500|10,460000|1260,43|0|||246|", 1, false}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        mensagens.clear();
        noAno(c.ano);
        saida(nota(participante("MS"), 5, "55", c.mes, c.ano), {item(10, 15, 12)});
        const long id = apuracao(c.ano, c.mes);
        auto f = forma(c.versao, id, c.ano, c.mes);
        const std::vector<std::string> l = escreve(*f, c.ano);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(campo(l.at(0), 2), c.versao.codigo);
        EXPECT_EQ(de(l, "H005"), std::vector<std::string>{c.h005});
        const std::vector<std::string> h010 = de(l, "H010");
        ASSERT_EQ(h010.size(), 2u);
        EXPECT_EQ(h010.at(0), c.h010Produto);
        EXPECT_EQ(h010.at(1), "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|");
        EXPECT_EQ(de(l, "E116").size(), 1u);
        EXPECT_EQ(de(l, "1010").size(), c.linhas1010);
        const auto lembrete = std::find(mensagens.begin(), mensagens.end(), kLembrete);
        EXPECT_EQ(lembrete != mensagens.end(), c.lembrete);
        if (c.lembrete) {
            // The end message after it: the fixture's file breaks eight of the validator's
            // rules (addresses, E116's obligation, the sale's key and E110 against it).
            EXPECT_EQ(*std::next(lembrete), "Arquivo gerado, mas 8 regras do validador não são "
                                            "atendidas. Deseja visualizá-las ?");
        }
    }
}

// 2.0.4B and 2.0.9B show no unit-value basis, no account and no inactive items' option;
// 2.0.11 shows the basis, and its price table typed as "0" after table 40 keeps table 40.
// The three grids show the six columns of a saved line, description and unit read-only.
TEST_F(Layout204B, TheFormsShowTheirOwnInventoryOptions) {
    for (const efd::VersaoEfd *v : {&efd::kVersao204B, &efd::kVersao209B, &efd::kVersao211}) {
        SCOPED_TRACE(v->codigo);
        auto f = forma(*v, apuracao(2013, 3), 2013, 3);
        EXPECT_EQ(f->width(), 835);
        f->CheckBox2->click();
        const bool basis = v == &efd::kVersao211;
        EXPECT_EQ(f->cxRadioGroup2ValorUnitario->isVisible(), basis);
        EXPECT_FALSE(f->DBEdtConta->isVisible());
        EXPECT_FALSE(f->chkItensInativos->isVisible());
        // The grid of the saved lines, which carry no owner.
        std::vector<std::string> colunas;
        for (int i = 0; i < f->cxGrid1->columnCount(); ++i)
            colunas.push_back(f->cxGrid1->column(i).caption());
        EXPECT_EQ(colunas, (std::vector<std::string>{"Código", "Descrição Item", "Unid", "Qtde",
                                                     "Valor", "Total Item"}));
        EXPECT_TRUE(f->cxGrid1->column(1).readOnly());
        EXPECT_TRUE(f->cxGrid1->column(2).readOnly());
        EXPECT_FALSE(f->cxGrid1->column(3).readOnly());
    }

    noAno(2013);
    auto f = forma(efd::kVersao211, apuracao(2013, 3), 2013, 3);
    f->CheckBox2->click();
    f->cxRadioGroup2ValorUnitario->setItemIndex(2);
    f->Ed_TabelaPreco->setValue("40");
    f->Ed_TabelaPrecoExit();
    f->Ed_TabelaPreco->setValue("0");
    f->Ed_TabelaPrecoExit();
    EXPECT_EQ(f->nSeq_TabelaPreco, 5);
    const std::vector<std::string> l = escreve(*f, 2013);
    EXPECT_EQ(campo(de(l, "H010").at(0), 5), "12,500000");
}

// A failed run of 2.0.9B (no exercise to write 0100 from) shows no reminder.
TEST_F(Layout204B, ARunOf209BThatFailsShowsNoReminder) {
    const long id = apuracao(2012, 9);
    executa("DELETE FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    auto f = forma(efd::kVersao209B, id, 2012, 9);
    ui::guarded([&] { f->B_Imprime->click(); });
    EXPECT_FALSE(f->ArquivoGerado());
    EXPECT_EQ(std::find(mensagens.begin(), mensagens.end(), kLembrete), mensagens.end());
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "Erro ao tentar gerar o arquivo!"),
              mensagens.end());
}

// E111's code by the history's type and reversal after the company's state, deductions (type
// "E") with theirs in 2.0.4B as from 2.0.9B.
TEST_F(Layout204B, E111CodesByHistoryTypeAndReversal) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        std::vector<std::string> codigos;
    };
    for (const Caso &c :
         {Caso{efd::kVersao204B,
               2012,
               3,
               {"MS009999", "MS019999", "MS029999", "MS039999", "MS049999", "MS149999"}},
          Caso{efd::kVersao209B,
               2012,
               9,
               {"MS009999", "MS019999", "MS029999", "MS039999", "MS049999", "MS149999"}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        const long id = apuracao(c.ano, c.mes);
        int n = 0;
        for (const auto &[tipo, estorno] :
             {std::pair{"D", false}, std::pair{"C", true}, std::pair{"C", false},
              std::pair{"D", true}, std::pair{"E", false}, std::pair{"E", true}}) {
            erpdb::HistoryData h;
            h.description = std::string("Ajuste ") + tipo + (estorno ? " estornado" : "");
            h.type = tipo;
            h.reversal = estorno;
            const long historico = builder().addHistory(h);
            insere("KORVA_FIS.APURACAO_ICMS_ITEM", {{"ID_APURACAO_ICMS_ITEM", 4700 + ++n},
                                                    {"ID_APURACAO_ICMS", id},
                                                    {"ID_HISTORICO_ICMS", historico},
                                                    {"VALOR", 1.0 * n}});
        }
        auto f = forma(c.versao, id, c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> codigos;
        for (const std::string &l : de(linhas(), "E111"))
            codigos.push_back(campo(l, 2));
        EXPECT_EQ(codigos, c.codigos);
    }
}

// C100's and D100's IND_FRT of sales and CT-e with freight modes 0, 1, 2 and 9 (the first
// recorded as freight by a third party) and C100's IND_PGTO of payment forms 1, 2, 0, 1: the
// views' indicators in 2.0.4B, the freight modes translated and the payment forms as they stand
// from 2.0.9B.
TEST_F(Layout204B, FreightAndPaymentIndicatorsOfC100AndD100ByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        std::vector<std::string> frete, pagamento;
    };
    for (const Caso &c :
         {Caso{efd::kVersao204B, 2012, 3, {"0", "2", "0", "9"}, {"1", "9", "0", "1"}},
          Caso{efd::kVersao209B, 2012, 9, {"1", "2", "0", "9"}, {"1", "2", "0", "1"}},
          Caso{efd::kVersao211, 2013, 3, {"1", "2", "0", "9"}, {"1", "2", "0", "1"}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        const long cliente = participante("MS");
        int numero = 20;
        for (const auto &[modo, forma] :
             {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}, std::pair{9, 1}}) {
            for (const char *modelo : {"55", "57"}) {
                erpdb::NoteData n = nota(cliente, ++numero, modelo, c.mes, c.ano);
                n.extra = {{"MODALIDADE_FRETE", modo}, {"FORMA_PAGAMENTO", forma}};
                if (modo == 0)
                    n.extra["IDENTIFICADOR_FRETE"] = 0;
                saida(n, {item(10, 15, 12)});
            }
        }
        const long id = apuracao(c.ano, c.mes);
        auto f = forma(c.versao, id, c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> frete, pagamento, freteD100;
        for (const std::string &l : de(linhas(), "C100")) {
            frete.push_back(campo(l, 17));
            pagamento.push_back(campo(l, 13));
        }
        for (const std::string &l : de(linhas(), "D100"))
            freteD100.push_back(campo(l, 17));
        EXPECT_EQ(frete, c.frete);
        EXPECT_EQ(pagamento, c.pagamento);
        EXPECT_EQ(freteD100, c.frete);
    }
}

// An outgoing CT-e with its freight record (series 1, number 501) and the CT-e table's key,
// and voided CT-e numbers recorded by the materials module (90 and 91) and by the fiscal
// module (95): 2.0.4B composes the key from the freight record and lists the materials
// module's numbers, 2.0.11 takes the CT-e table's key and the fiscal module's numbers.
TEST_F(Layout204B, D100KeysOfAnOutgoingCteAndVoidedNumbersByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        std::vector<std::string> d100;
    };
    const std::string guardada = "50130311444777000161570010000005011000000072";
    for (const Caso &c :
         {Caso{efd::kVersao204B,
               2012,
               {"90 05 ", "91 05 ", "501 00 50120311222333000181570010000005011000000073"}},
          Caso{efd::kVersao211, 2013, {"95 05 ", "501 00 " + guardada}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        erpdb::NoteData cte = nota(participante("MS"), 15, "57", 3, c.ano);
        cte.number = 501;
        const long seq = builder().addOutgoing(cte, {item(1, 800)});
        insere("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 7},
                                        {"SEQUENCIAL_NOTA_SAIDA", seq},
                                        {"SERIE", "1"},
                                        {"NUMERO_CTRC", 501},
                                        {"DATA_EMISSAO", data(c.ano, 3, 15)}});
        insere("KORVA_FIS.CTE",
               {{"ID_CTE", 1}, {"SEQUENCIAL_NOTA_SAIDA", seq}, {"CHAVE_ACESSO", guardada}});
        insere("KORVA_MAT.INUTILIZACAO_CTE", {{"ID_INUTILIZACAO_CTE", 1},
                                              {"CODIGO_EMPRESA", 1},
                                              {"SERIE", "1"},
                                              {"NUMERO_INICIAL", 90},
                                              {"NUMERO_FINAL", 91},
                                              {"DATA_INUTILIZACAO", data(c.ano, 3, 9)}});
        insere("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                             {"SERIE", "1"},
                                             {"NUMERO", 95},
                                             {"DATA_CRIACAO", data(c.ano, 3, 9)}});
        auto f = forma(c.versao, apuracao(c.ano, 3), c.ano, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> d100;
        for (const std::string &l : de(linhas(), "D100"))
            d100.push_back(campo(l, 9) + " " + campo(l, 6) + " " + campo(l, 10));
        EXPECT_EQ(d100, c.d100);
    }
}

// The assets and the ST of 2.0.4B against 2.0.11: an asset written off before the period whose
// last installment falls in it keeps its 0300 line and its installment in 2.0.4B and loses both
// in 2.0.11 (its BA line stays);
// E210's other credits the credit entries and the debit reversals in both, the assessment's
// credit total (which already holds them) not added again; 2.0.11's other debits the debit
// entries alone.
TEST_F(Layout204B, AssetsWrittenOffBeforeAndTheOtherCreditsOfE210) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        std::vector<std::string> r0300, g125;
        const char *e210;
    };
    for (const Caso &c :
         {Caso{efd::kVersao204B,
               2012,
               {"101", "102"},
               {"101 SI", "101 BA", "102 SI"},
               "|E210|1|0,00|0,00|0,00|5,00|0,00|30,00|6,00|0,00|30,00|0,00|0,00|0,00|0,00|"},
          Caso{efd::kVersao211,
               2013,
               {"102"},
               {"101 BA", "102 SI"},
               "|E210|1|0,00|0,00|0,00|5,00|0,00|30,00|1,50|0,00|30,00|0,00|0,00|0,00|0,00|"}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        for (const auto &[id, baixa] :
             {std::pair{1, std::optional<int>{2}}, std::pair{2, std::optional<int>{}}}) {
            erpdb::Columns b{{"ID_BEM", id},
                             {"CODIGO_BEM", 100 + id},
                             {"CODIGO_EMPRESA", 1},
                             {"DESCRICAO", "Máquina " + std::to_string(id)},
                             {"DATA_AQUISICAO", data(c.ano - 2, 6, 15)},
                             {"VALOR_ORIGINAL_CIAP", 4800.0}};
            if (baixa)
                b["DATA_BAIXA"] = data(c.ano, *baixa, 10);
            insere("KORVA_FIS.BEM", b);
            insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", id},
                                                     {"ID_BEM", id},
                                                     {"NUMERO_PARCELA", id == 1 ? 48 : 7},
                                                     {"VALOR", 100.0},
                                                     {"DATA_REFERENCIA", data(c.ano, 3, 31)},
                                                     {"ATIVO", 1}});
        }
        const long id = apuracao(c.ano, 3);
        erpdb::HistoryData credito, debito;
        credito.description = "Crédito ST";
        credito.type = "C";
        debito.description = "Débito ST";
        const long hc = builder().addHistory(credito), hd = builder().addHistory(debito);
        insere("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 71},
                                              {"ID_APURACAO_ICMS", id},
                                              {"UF", "MS"},
                                              {"VALOR_SAIDA", 30.0},
                                              {"TOTAL_CREDITO", 5.0},
                                              {"ESTORNO_DEBITO", 3.0},
                                              {"ESTORNO_CREDITO", 4.5},
                                              {"SALDO_DEVEDOR", 30.0},
                                              {"IMPOSTO_RECOLHER", 0.0}});
        for (const auto &[item, historico, valor] :
             {std::tuple{1, hc, 2.0}, std::tuple{2, hd, 1.5}})
            insere("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", item},
                                                       {"ID_APURACAO_ICMS_ST", 71},
                                                       {"ID_HISTORICO_ICMS", historico},
                                                       {"VALOR", valor}});
        auto f = forma(c.versao, id, c.ano, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        const std::vector<std::string> l = linhas();
        std::vector<std::string> r0300, g125;
        for (const std::string &x : de(l, "0300"))
            r0300.push_back(campo(x, 2));
        for (const std::string &x : de(l, "G125"))
            g125.push_back(campo(x, 2) + " " + campo(x, 4));
        EXPECT_EQ(r0300, c.r0300);
        EXPECT_EQ(g125, c.g125);
        EXPECT_EQ(de(l, "E210"), std::vector<std::string>{c.e210});
    }
}

// 0200's COD_NCM of a product without NCM (type 04, material 1001) and of a material with the
// NCM 2011000: the NCM as given in 2.0.4B, 2.0.13 and 2.0.14, left-padded as text in 2.0.9B,
// its digits to 8 in 2.0.11; the item without NCM empty in each, its material for the
// inconsistency report.
TEST_F(Layout204B, Cod_NcmOfTheItemsByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        const char *ncm;
    };
    for (const Caso &c :
         {Caso{efd::kVersao204B, 2012, 3, "2011000"}, Caso{efd::kVersao209B, 2012, 9, "02011000"},
          Caso{efd::kVersao211, 2013, 3, "02011000"}, Caso{efd::kVersao213, 2014, 3, "2011000"},
          Caso{efd::kVersao214, 2015, 3, "2011000"}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        erpdb::ItemData semNcm = item(2, 10), comNcm = item(3, 5);
        semNcm.ncm = "";
        comNcm.material = 3001;
        comNcm.description = "Faca de desossa";
        comNcm.ncm = "2011000";
        entrada(nota(terceiro, 5, "55", c.mes, c.ano), {semNcm, comNcm});
        const long id = apuracao(c.ano, c.mes);
        auto f = forma(c.versao, id, c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::map<std::string, std::string> ncm;
        for (const std::string &l : de(linhas(), "0200"))
            ncm[campo(l, 2)] = campo(l, 8);
        EXPECT_EQ(ncm.count("1001"), 1u);
        EXPECT_EQ(ncm["1001"], "");
        EXPECT_EQ(ncm["M3001"], c.ncm);
        EXPECT_EQ(chaves("CHAVE = 8 AND NUMERO = 1001"), 1);
    }
}

// A month with ECF receipts under two Z reductions of one day and no note: C001 "0", C400's
// family, and each receipt under one reduction only, in each code.
TEST_F(Layout204B, ReceiptsOfTwoReductionsOfADayOnceEachWithoutNotes) {
    for (const auto &[versao, ano, mes] :
         {std::tuple{&efd::kVersao204B, 2012, 3}, std::tuple{&efd::kVersao209B, 2012, 9},
          std::tuple{&efd::kVersao211, 2013, 3}}) {
        SCOPED_TRACE(versao->codigo);
        TearDown();
        SetUp();
        insere("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 1},
                                 {"CODIGO_EMPRESA", 1},
                                 {"CODIGO_PDV", "E01"},
                                 {"MODELO_ECF", "ECF-IF"},
                                 {"NUMERO_SERIE", "BE0917101000112398741234"},
                                 {"SERIE", "E01"},
                                 {"NUMERO_CAIXA", "0012"}});
        for (const auto &[id, hora, coo] : {std::tuple{1, 9, 100}, std::tuple{2, 18, 200}})
            insere("KORVA_FIS.REDUCAO_Z",
                   {{"ID_REDUCAO_Z", id},
                    {"CODIGO_EMPRESA", 1},
                    {"SEQUENCIAL_PDV", 1},
                    {"DATA_EMISSAO", db::dates::encode(ano, mes, 27, hora, 0, 0)},
                    {"NUMERO_CRO", 1},
                    {"NUMERO_CRZ", 40 + id},
                    {"NUMERO_COO", coo},
                    {"GRANDE_TOTAL", 5000.0 + id},
                    {"VALOR_VENDA_BRUTA", 100.0 * id}});
        for (long coo : {50, 150}) {
            erpdb::NoteData n = nota(0, 27, "2D", mes, ano);
            n.series = "E01";
            n.number = coo;
            saida(n, {item(2, 10, 0, "060", 5405)});
        }
        auto f = forma(*versao, apuracao(ano, mes), ano, mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::string obtido;
        for (const std::string &l : linhas()) {
            if (l.rfind("|C405|", 0) == 0)
                obtido += (obtido.empty() ? "" : " ") + campo(l, 5) + ":";
            else if (l.rfind("|C460|", 0) == 0)
                obtido += " " + campo(l, 4);
        }
        EXPECT_EQ(obtido, "100: 50 200: 150");
        EXPECT_EQ(linha("C001"), "|C001|0|");
        EXPECT_TRUE(de(linhas(), "C100").empty());
        EXPECT_EQ(contagem("C470"), 2);
    }
}

// C100 of each code: an outgoing note with a discount and one without (both with IPI), a third
// party's NF-e bought in the month and a voided number. The merchandise of an outgoing note is
// the items' total only with a discount in 2.0.4B and 2.0.9B, always in 2.0.11; the incoming
// merchandise is the document total (an origin other than "FE", "ES", "DS"); a third party's
// key only from a period starting on 01/04/2012; the voided number as an outgoing "55".
TEST_F(Layout204B, C100MerchandiseKeysAndVoidedNumbersByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        std::vector<std::string> notas;
    };
    const std::string chave = "50120311444777000161550010000010231000010239";
    for (const Caso &c :
         {Caso{efd::kVersao204B, 2012, 3, {"1021 145,00 ", "1022 165,00 ", "1023 22,00 "}},
          Caso{efd::kVersao209B, 2012, 9, {"1021 145,00 ", "1022 165,00 ", "1023 22,00 " + chave}},
          Caso{
              efd::kVersao211, 2013, 3, {"1021 145,00 ", "1022 150,00 ", "1023 22,00 " + chave}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        const long cliente = participante("MS");
        erpdb::ItemData comDesconto = item(10, 15, 12), semDesconto = item(10, 15, 12);
        comDesconto.discount = 5;
        comDesconto.ipiRate = semDesconto.ipiRate = 10;
        saida(nota(cliente, 21, "55", c.mes, c.ano), {comDesconto});
        saida(nota(cliente, 22, "55", c.mes, c.ano), {semDesconto});
        erpdb::NoteData compra = nota(terceiro, 23, "55", c.mes, c.ano);
        compra.extra = {{"CHAVE_ACESSO", chave}};
        erpdb::ItemData comprado = item(2, 10, 12);
        comprado.ipiRate = 10;
        entrada(compra, {comprado});
        insere("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 1},
                                              {"CODIGO_EMPRESA", 1},
                                              {"SERIE", "1"},
                                              {"NUMERO_INICIAL", 300},
                                              {"NUMERO_FINAL", 300},
                                              {"DATA_INUTILIZACAO", data(c.ano, c.mes, 9)}});
        auto f = forma(c.versao, apuracao(c.ano, c.mes), c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        const std::vector<std::string> c100 = de(linhas(), "C100");
        ASSERT_EQ(c100.size(), 4u);
        std::vector<std::string> notas;
        for (size_t i = 0; i < 3; ++i)
            notas.push_back(campo(c100[i], 8) + " " + campo(c100[i], 16) + " " + campo(c100[i], 9));
        EXPECT_EQ(notas, c.notas);
        EXPECT_EQ(c100[3], "|C100|1|0||55|05|1|300|" + std::string(21, '|'));
    }
}

// 0150 of each code: a foreign customer (country 2445, municipality 9999999) and the supplier
// of an asset whose last installment was in the month before the period. 2.0.4B: Brazil's
// country, no municipality; 2.0.9B: the entity's country and municipality; 2.0.11: no
// municipality. The supplier only in 2.0.4B and 2.0.9B.
TEST_F(Layout204B, ForeignParticipantAndAssetSupplierByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        const char *estrangeiro;
        bool fornecedor;
    };
    for (const Caso &c : {Caso{efd::kVersao204B, 2012, 3, "01058 ", true},
                          Caso{efd::kVersao209B, 2012, 9, "02445 9999999", true},
                          Caso{efd::kVersao211, 2013, 3, "02445 ", false}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        erpdb::EntityData e;
        e.name = "Importador Dubai";
        e.uf = "EX";
        e.personType = "E";
        e.municipality = 9999999;
        e.customer = true;
        e.extra = {{"CODIGO_PAIS", 2445}};
        const long estrangeiro = builder().addEntity(e);
        saida(nota(estrangeiro, 12, "55", c.mes, c.ano), {item(10, 15, 0, "041", 7101)});

        const long fornecedor = participante("PR", "22333444000181");
        const long compra = entrada(nota(fornecedor, 5, "55", 6, c.ano - 2), {item(1, 900)});
        insere("KORVA_FIS.BEM",
               {{"ID_BEM", 1},
                {"CODIGO_BEM", 101},
                {"CODIGO_EMPRESA", 1},
                {"DESCRICAO", "Serra de carcaça"},
                {"DATA_AQUISICAO", data(c.ano - 2, 6, 5)},
                {"VALOR_ORIGINAL_CIAP", 108.0},
                {"SEQUENCIAL_ITEM_ENTRADA",
                 escalar("SELECT MIN(ID_ITEM_NOTA) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE "
                         "ID_NOTA_FISCAL = " +
                         std::to_string(compra))}});
        insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", 1},
                                                 {"ID_BEM", 1},
                                                 {"NUMERO_PARCELA", 48},
                                                 {"VALOR", 2.25},
                                                 {"DATA_REFERENCIA", fimDoMes(c.ano, c.mes - 1)},
                                                 {"ATIVO", 1}});
        auto f = forma(c.versao, apuracao(c.ano, c.mes), c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::map<std::string, std::string> participantes;
        for (const std::string &l : de(linhas(), "0150"))
            participantes[campo(l, 2)] = campo(l, 4) + " " + campo(l, 8);
        EXPECT_EQ(participantes[std::to_string(estrangeiro)], c.estrangeiro);
        EXPECT_EQ(participantes.count(std::to_string(fornecedor)), c.fornecedor ? 1u : 0u);
    }
}

// G130 and G140 of an asset that came with another asset on one entry document: one G130 for
// the document with both items under it in 2.0.4B; one G130 per item, each with its own item
// alone, in 2.0.11.
TEST_F(Layout204B, G130AndG140OfAnEntryDocumentWithTwoAssets) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        std::vector<std::string> bloco;
    };
    for (const Caso &c : {Caso{efd::kVersao204B,
                               2012,
                               {"G125 101", "G130 1005", "G140 1 1001", "G140 2 M3001", "G125 102",
                                "G130 1005", "G140 1 1001", "G140 2 M3001"}},
                          Caso{efd::kVersao211,
                               2013,
                               {"G125 101", "G130 1005", "G140 1 1001", "G125 102", "G130 1005",
                                "G140 1 M3001"}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        erpdb::ItemData serra = item(1, 900), faca = item(1, 400);
        faca.material = 3001;
        faca.description = "Faca de desossa";
        const long compra = entrada(nota(terceiro, 5, "55", 6, c.ano - 2), {serra, faca});
        for (int id : {1, 2}) {
            insere("KORVA_FIS.BEM",
                   {{"ID_BEM", id},
                    {"CODIGO_BEM", 100 + id},
                    {"CODIGO_EMPRESA", 1},
                    {"DESCRICAO", "Bem " + std::to_string(id)},
                    {"DATA_AQUISICAO", data(c.ano - 2, 6, 5)},
                    {"VALOR_ORIGINAL_CIAP", 48.0 * id},
                    {"SEQUENCIAL_ITEM_ENTRADA",
                     escalar("SELECT " + std::string(id == 1 ? "MIN" : "MAX") +
                             "(ID_ITEM_NOTA) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE "
                             "ID_NOTA_FISCAL = " +
                             std::to_string(compra))}});
            insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", id},
                                                     {"ID_BEM", id},
                                                     {"NUMERO_PARCELA", 22},
                                                     {"VALOR", 1.0 * id},
                                                     {"DATA_REFERENCIA", data(c.ano, 3, 31)},
                                                     {"ATIVO", 1}});
        }
        saida(nota(participante("MS"), 7, "55", 3, c.ano), {item(10, 15, 12)});
        auto f = forma(c.versao, apuracao(c.ano, 3), c.ano, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> bloco;
        for (const std::string &l : linhas()) {
            if (l.rfind("|G125|", 0) == 0)
                bloco.push_back("G125 " + campo(l, 2));
            else if (l.rfind("|G130|", 0) == 0)
                bloco.push_back("G130 " + campo(l, 6));
            else if (l.rfind("|G140|", 0) == 0)
                bloco.push_back("G140 " + campo(l, 2) + " " + campo(l, 3));
        }
        EXPECT_EQ(bloco, c.bloco);
    }
}

// The ECF receipts by series in 2.0.4B: an ECF (series E01) with a Z reduction on the 27th, its
// receipt 50 and receipt 60 of another series linked to it, and an ECF (E02) without reduction
// with receipt 70. 2.0.4B lists the first ECF with receipt 50; 2.0.11 finds the linked receipt
// too and lists the second ECF for its receipt.
TEST_F(Layout204B, EcfReceiptsBySeriesIn204BAndByLinkIn211) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        const char *obtido;
    };
    for (const Caso &c : {Caso{efd::kVersao204B, 2012, "E01: 50"},
                          Caso{efd::kVersao211, 2013, "E01: 50 60 E02:"}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        for (int pdv : {1, 2})
            insere("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", pdv},
                                     {"CODIGO_EMPRESA", 1},
                                     {"CODIGO_PDV", "E0" + std::to_string(pdv)},
                                     {"MODELO_ECF", "ECF-IF"},
                                     {"NUMERO_SERIE", "BE09171010001123987" + std::to_string(pdv)},
                                     {"SERIE", "E0" + std::to_string(pdv)},
                                     {"NUMERO_CAIXA", "E0" + std::to_string(pdv)}});
        insere("KORVA_FIS.REDUCAO_Z", {{"ID_REDUCAO_Z", 1},
                                       {"CODIGO_EMPRESA", 1},
                                       {"SEQUENCIAL_PDV", 1},
                                       {"DATA_EMISSAO", db::dates::encode(c.ano, 3, 27, 18, 0, 0)},
                                       {"NUMERO_CRO", 1},
                                       {"NUMERO_CRZ", 41},
                                       {"NUMERO_COO", 100},
                                       {"GRANDE_TOTAL", 5000.0},
                                       {"VALOR_VENDA_BRUTA", 100.0}});
        for (const auto &[numero, serie, pdv] :
             {std::tuple{50L, "E01", 0}, std::tuple{60L, "X9", 1}, std::tuple{70L, "E02", 0}}) {
            erpdb::NoteData n = nota(0, 27, "2D", 3, c.ano);
            n.series = serie;
            n.number = numero;
            if (pdv)
                n.extra = {{"SEQUENCIAL_PDV", pdv}};
            saida(n, {item(2, 10, 0, "060", 5405)});
        }
        auto f = forma(c.versao, apuracao(c.ano, 3), c.ano, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::string obtido;
        for (const std::string &l : linhas()) {
            if (l.rfind("|C400|", 0) == 0)
                obtido += (obtido.empty() ? "" : " ") + campo(l, 5) + ":";
            else if (l.rfind("|C460|", 0) == 0)
                obtido += " " + campo(l, 4);
        }
        EXPECT_EQ(obtido, c.obtido);
    }
}

// The outgoing notes under a CT-e that starts in MT: one from Cuiabá of material 3001 in "FR"
// (CT-e 1, 800,00), one of material 3002 in "VG" whose CT-e was cancelled (CT-e 2, 500,00), and
// one of material 3003 in "TN" whose own starting city is Cuiabá too (CT-e 3, 300,00). 2.0.9B
// declares none of their items and counts the third in 1400 by its starting city; 2.0.11
// declares the first and third and counts each once in 1400.
TEST_F(Layout204B, TheNotesUnderACteFromMTInBlock0And1400) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano, mes;
        std::vector<std::string> itens, unidades, r1400;
    };
    for (const Caso &c : {Caso{efd::kVersao209B, 2012, 9, {}, {}, {"|1400|3003|5103403|300,00|"}},
                          Caso{efd::kVersao211,
                               2013,
                               3,
                               {"M3001", "M3003"},
                               {"FR", "TN"},
                               {"|1400|3001|5103403|800,00|", "|1400|3003|5103403|300,00|"}}}) {
        SCOPED_TRACE(c.versao.codigo);
        TearDown();
        SetUp();
        builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5103403},
                                              {"NOME", "Cuiabá"},
                                              {"UF", "MT"},
                                              {"CODIGO_MUNICIPIO_IBGE", 5103403}});
        for (const auto &[id, material, unidade, situacao, valor] :
             {std::tuple{1, 3001, "FR", "", 800.0}, std::tuple{2, 3002, "VG", "C", 500.0},
              std::tuple{3, 3003, "TN", "", 300.0}}) {
            erpdb::ItemData frete = item(1, valor);
            frete.material = material;
            frete.unit = unidade;
            erpdb::NoteData cte = nota(participante("MT"), 10 + id, "57", c.mes, c.ano);
            cte.number = 600 + id;
            if (id == 3)
                cte.extra = {{"CODIGO_MUNICIPIO_INICIO_CTE", 5103403}};
            const long seq = builder().addOutgoing(cte, {frete});
            insere("KORVA_FIS.CTE", {{"ID_CTE", id},
                                     {"SEQUENCIAL_NOTA_SAIDA", seq},
                                     {"CODIGO_MUNICIPIO_INICIO", 5103403},
                                     {"SITUACAO", situacao}});
        }
        auto f = forma(c.versao, apuracao(c.ano, c.mes), c.ano, c.mes);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> itens, unidades;
        for (const std::string &l : de(linhas(), "0200"))
            if (campo(l, 2).rfind("M300", 0) == 0)
                itens.push_back(campo(l, 2));
        for (const std::string &l : de(linhas(), "0190"))
            if (campo(l, 2) == "FR" || campo(l, 2) == "VG" || campo(l, 2) == "TN")
                unidades.push_back(campo(l, 2));
        EXPECT_EQ(itens, c.itens);
        EXPECT_EQ(unidades, c.unidades);
        EXPECT_EQ(de(linhas(), "1400"), c.r1400);
    }
}

// C160 of a sale on model "01" carried by another company: its COD_PART is the carrier, and
// block 0 lists it, unless the company is itself a carrier ("TRAN"); in 2.0.4B, 2.0.13 and
// 2.0.14 alike.
TEST_F(Layout204B, C160NamesNoCarrierForACarrierCompany) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int ano;
        const char *ramo;
        bool transportadoraNomeada;
    };
    for (const Caso &c :
         {Caso{efd::kVersao204B, 2012, "FRIG", true}, Caso{efd::kVersao204B, 2012, "TRAN", false},
          Caso{efd::kVersao213, 2014, "FRIG", true}, Caso{efd::kVersao213, 2014, "TRAN", false},
          Caso{efd::kVersao214, 2015, "FRIG", true}, Caso{efd::kVersao214, 2015, "TRAN", false}}) {
        SCOPED_TRACE(c.versao.codigo + " " + c.ramo);
        TearDown();
        SetUp();
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET RAMO_ATIVIDADE = '") + c.ramo +
                "' WHERE CODIGO_EMPRESA = 1");
        const long transportadora = participante("PR", "08765432000102");
        erpdb::NoteData n = nota(participante("MS"), 5, "01", 3, c.ano);
        n.extra = {{"ID_ENTIDADE_TRANSPORTADORA", transportadora},
                   {"PLACA_VEICULO", "ABC1D23"},
                   {"QUANTIDADE_VOLUMES", 4.0}};
        saida(n, {item(100, 10)});
        auto f = forma(c.versao, apuracao(c.ano, 3), c.ano, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        const std::string codigo = c.transportadoraNomeada ? std::to_string(transportadora) : "";
        EXPECT_EQ(de(linhas(), "C160"),
                  std::vector<std::string>{"|C160|" + codigo + "|ABC1D23|4|0,00|0,00||"});
        size_t listada = 0;
        for (const std::string &l : de(linhas(), "0150"))
            listada += campo(l, 2) == std::to_string(transportadora);
        EXPECT_EQ(listada, c.transportadoraNomeada ? 1u : 0u);
    }
}

// 007's unit of an item: the document's, else its product's, else its material's, in 0200 and
// declared in 0190; a note under a CT-e from MT also declares its product's unit. The
// material's own unit (KG) is declared only when 0200 names it.
TEST_F(Layout204B, UnitOfAnItemWithoutADocumentUnitIn211) {
    struct Caso {
        int material;
        const char *unidade;
        bool cteDeMT;
        const char *item, *unidadeDoItem;
        std::vector<std::string> unidades;
    };
    for (const Caso &c :
         {Caso{1001, "", false, "1001", "CX", {"CX"}}, Caso{3001, "", false, "M3001", "UN", {"UN"}},
          Caso{1001, "PC", false, "1001", "PC", {"PC"}},
          Caso{1001, "FR", true, "1001", "FR", {"CX", "FR"}}}) {
        SCOPED_TRACE(std::to_string(c.material) + c.unidade);
        TearDown();
        SetUp();
        executa("UPDATE KORVA_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'CX' "
                "WHERE CODIGO_PRODUTO = 1001");
        erpdb::ItemData i = item(2, 10);
        i.material = c.material;
        i.unit = c.unidade;
        if (c.cteDeMT) {
            builder().insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5103403},
                                                  {"NOME", "Cuiabá"},
                                                  {"UF", "MT"},
                                                  {"CODIGO_MUNICIPIO_IBGE", 5103403}});
            const long seq =
                builder().addOutgoing(nota(participante("MT"), 11, "57", 3, 2013), {i});
            insere("KORVA_FIS.CTE", {{"ID_CTE", 1},
                                     {"SEQUENCIAL_NOTA_SAIDA", seq},
                                     {"CODIGO_MUNICIPIO_INICIO", 5103403},
                                     {"SITUACAO", ""}});
        } else {
            entrada(nota(terceiro, 5, "55", 3, 2013), {i});
        }
        auto f = forma(efd::kVersao211, apuracao(2013, 3), 2013, 3);
        ui::guarded([&] { f->B_Imprime->click(); });
        ASSERT_TRUE(f->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::map<std::string, std::string> unidadeDoItem;
        for (const std::string &l : de(linhas(), "0200"))
            unidadeDoItem[campo(l, 2)] = campo(l, 6);
        EXPECT_EQ(unidadeDoItem, (std::map<std::string, std::string>{{c.item, c.unidadeDoItem}}));
        std::vector<std::string> unidades;
        for (const std::string &l : de(linhas(), "0190"))
            unidades.push_back(campo(l, 2));
        EXPECT_EQ(unidades, c.unidades);
    }
}

} // namespace
