#include "efd/engine/escritor_fixture.h"

#include "efd/codes/011.h"
#include "efd/engine/edicoes.h"

#include "common/rotinas_texto.h"

namespace {

// The writer of code 010 on the fixture's company.
class Layout218 : public EscritorFixture {
protected:
    // March (or the month) of 2016 through 010, of 2017 through 011.
    bool gera010(long id, int mes, const efd::VersaoEfd &versao = efd::kVersao218) {
        const int ano = versao.codigo == "010" ? 2016 : 2017;
        return geraVersao(id, data(ano, mes, 1), data(ano, mes, 28), versao);
    }
    // A DIFAL ("D") or FCP ("F") row of a state, each amount distinct.
    void difal(long apuracao, long id, const char *uf, const char *origem, double base) {
        builder().insert("KORVA_FIS.APURACAO_DIFAL",
                         {{"ID_APURACAO_DIFAL", id},
                          {"ID_APURACAO_ICMS", apuracao},
                          {"UF", uf},
                          {"ORIGEM", origem},
                          {"SALDO_CREDOR_PERIODO_ANTERIOR", base + 1},
                          {"VALOR_SAIDA_DIFAL", std::string(origem) == "D" ? base + 2 : 0.0},
                          {"VALOR_SAIDA_FCP", std::string(origem) == "F" ? base + 3 : 0.0},
                          {"VALOR_ENTRADA_DIFAL", std::string(origem) == "D" ? base + 4 : 0.0},
                          {"VALOR_ENTRADA_FCP", std::string(origem) == "F" ? base + 5 : 0.0},
                          {"ESTORNO_CREDITO", base + 6},
                          {"ESTORNO_DEBITO", base + 7},
                          {"SALDO_DEVEDOR", base + 8},
                          {"DEDUCAO", base + 9},
                          {"IMPOSTO_RECOLHER", base + 10},
                          {"SALDO_CREDOR_TRANSPORTAR", base + 11},
                          {"CODIGO_RECEITA_EFD", "100102"},
                          {"DATA_VENCIMENTO_RECOLHER", data(2016, 4, 9)}});
    }
};

TEST(Layout218Declaracao, DeclaresTheRecordsAndFieldCountsOf2018) {
    efd::Layout l = efd::Layout218();
    EXPECT_EQ(l.codigo, "010");
    struct Campos {
        const char *registro;
        int campos;
    };
    for (const Campos &c :
         {Campos{"0200", 12}, Campos{"0210", 4}, Campos{"C113", 9}, Campos{"C170", 37},
          Campos{"C197", 8}, Campos{"C500", 27}, Campos{"D100", 23}, Campos{"D197", 8},
          Campos{"E310", 14}, Campos{"G130", 8}, Campos{"G140", 3}, Campos{"K220", 5},
          Campos{"1010", 10}, Campos{"1600", 4}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
    const std::vector<std::string> passos = nomesDoBloco0(l);
    for (const char *ausente :
         {"0002", "0205", "0220", "C116", "C191", "C855", "C895", "E112", "E113", "E115", "E530",
          "K010", "K260", "K265", "K290", "K291", "K292", "K300", "K301", "K302", "1110", "1601"}) {
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
        for (const std::string &p : passos)
            EXPECT_EQ(p.find(ausente), std::string::npos) << p;
    }
    // The exported items of 1105 are still declared, without 1110's participants.
    ASSERT_NE(efd::EncontraPrePasso(l, "1105_0150"), nullptr);
    EXPECT_TRUE(efd::EncontraPrePasso(l, "1105_0150")->filhos.empty());
    std::vector<std::string> aberturas;
    for (const efd::Bloco &b : l.blocos)
        aberturas.push_back(b.abertura.codigo);
    EXPECT_EQ(aberturas, (std::vector<std::string>{"0001", "C001", "D001", "E001", "G001", "H001",
                                                   "K001", "1001"}));
    for (const efd::Bloco &b : l.blocos)
        if (b.abertura.codigo == "1001") {
            EXPECT_EQ(b.abertura.principais,
                      (std::vector<std::string>{"1100", "1400", "1600", "1700", "1010"}));
        }
}

TEST(Layout218Declaracao, Code011AddsItsRecordsTo010) {
    efd::Layout l = efd::Layout219();
    EXPECT_EQ(l.codigo, "011");
    struct Campos {
        const char *registro;
        int campos;
    };
    for (const Campos &c : {Campos{"0200", 13}, Campos{"0210", 4}, Campos{"0220", 3},
                            Campos{"C113", 10}, Campos{"C116", 6}, Campos{"C197", 8},
                            Campos{"D197", 8}, Campos{"E310", 22}, Campos{"1010", 10}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
    for (const char *ausente : {"0002", "0205", "C191", "E113", "K010", "K260", "1601"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
}

TEST_F(Layout218, WritesCode010WithoutTheLaterRecords) {
    empresa();
    const long marco = apuracao(2016, 3);
    ASSERT_TRUE(gera010(marco, 3));
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|010|");
    EXPECT_EQ(de("1010"), (std::vector<std::string>{"|1010|N|N|N|N|N|N|N|N|N|"}));
    for (const char *ausente : {"0002", "E116", "K010", "1601"})
        EXPECT_TRUE(de(ausente).empty()) << ausente;
    EXPECT_EQ(de("E001"), (std::vector<std::string>{"|E001|0|"}));
}

// One E300 per state: the DIFAL and FCP rows of a state summed into one E310 of 14 fields, the
// state's items and amounts to pay once; the company's state with a zero line without any row.
TEST_F(Layout218, OneE300PerStateItsRowsSummedFieldByField) {
    empresa();
    const long marco = apuracao(2016, 3);
    difal(marco, 11, "SP", "D", 100);
    difal(marco, 12, "SP", "F", 200);
    difal(marco, 13, "PR", "D", 300);
    erpdb::HistoryData h;
    h.description = "Outros débitos FCP";
    h.type = "D";
    const long debito = builder().addHistory(h);
    builder().insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 1},
                                                       {"ID_APURACAO_DIFAL", 12},
                                                       {"ID_HISTORICO_ICMS", debito},
                                                       {"CODIGO_AJUSTE", "SP020001"},
                                                       {"VALOR", 5.5}});
    ASSERT_TRUE(gera010(marco, 3));
    EXPECT_EQ(de("E300"), (std::vector<std::string>{"|E300|PR|01032016|31032016|",
                                                    "|E300|SP|01032016|31032016|"}));
    // PR its one row; SP 101 + 201, 102, 5,50 + 106 + 206, 203, 104, 205, 107 + 207, ...
    EXPECT_EQ(de("E310"),
              (std::vector<std::string>{
                  "|E310|1|301,00|302,00|306,00|0,00|304,00|0,00|307,00|308,00|309,00|310,00|"
                  "311,00|0|",
                  "|E310|1|302,00|102,00|317,50|203,00|104,00|205,00|314,00|316,00|318,00|320,00|"
                  "322,00|0|"}));
    EXPECT_EQ(de("E311"), (std::vector<std::string>{"|E311|SP020001|Outros débitos FCP|5,50|"}));
    EXPECT_EQ(de("E316"),
              (std::vector<std::string>{"|E316|003|310,00|09042016|100102|||||032016|",
                                        "|E316|003|320,00|09042016|100102|||||032016|"}));
}

TEST_F(Layout218, WithoutDifalRowsTheCompanysStateAndAZeroLine) {
    empresa();
    const long marco = apuracao(2016, 3);
    ASSERT_TRUE(gera010(marco, 3));
    EXPECT_EQ(de("E300"), (std::vector<std::string>{"|E300|MS|01032016|31032016|"}));
    EXPECT_EQ(de("E310"),
              (std::vector<std::string>{
                  "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0|"}));
    EXPECT_TRUE(de("E316").empty());
}

// 011 keeps the DIFAL and FCP figures of the state apart: 22 fields.
TEST_F(Layout218, Code011WritesTheStatesDifalAndFcpApart) {
    empresa();
    const long marco = apuracao(2017, 3);
    difal(marco, 11, "SP", "D", 100);
    difal(marco, 12, "SP", "F", 200);
    ASSERT_TRUE(gera010(marco, 3, efd::kVersao219));
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|011|");
    EXPECT_EQ(de("E300"), (std::vector<std::string>{"|E300|SP|01032017|31032017|"}));
    ASSERT_EQ(de("E310").size(), 1u);
    const std::string e310 = de("E310").at(0);
    EXPECT_EQ(std::count(e310.begin(), e310.end(), '|'), 23) << e310;
}

// The form by code: 010 puts the period's end back over a typed base date and locks the
// inventory of an assessment with block K, whatever the company's block K start; 011 keeps the
// date and locks from that start, whatever the assessment.
TEST_F(Layout218, TheFormsBaseDateAndInventoryLockByCode) {
    struct Caso {
        const efd::VersaoEfd &versao;
        int geraBlocoK;
        const char *digitada, *base;
        bool edita;
    };
    empresa();
    executa("UPDATE KORVA_FIS.EMPRESA SET DATA_VIGENCIA_BLOCO_K = TO_DATE('01/03/2016', "
            "'DD/MM/YYYY') WHERE CODIGO_EMPRESA = 1");
    const long a2016 = apuracao(2016, 3), a2016k = apuracao(2016, 4, {{"GERA_BLOCO_K", 1}});
    const long a2017k = apuracao(2017, 3, {{"GERA_BLOCO_K", 1}});
    for (const Caso &c : {Caso{efd::kVersao218, 0, "15/03/2016", "31/03/2016", true},
                          Caso{efd::kVersao218, 1, "15/04/2016", "30/04/2016", false},
                          Caso{efd::kVersao219, 1, "29/02/2016", "29/02/2016", true},
                          Caso{efd::kVersao219, 1, "01/03/2016", "01/03/2016", false}}) {
        SCOPED_TRACE(c.versao.codigo + " " + c.digitada);
        const bool e010 = c.versao.codigo == "010";
        const long id = e010 ? (c.geraBlocoK ? a2016k : a2016) : a2017k;
        const int ano = e010 ? 2016 : 2017, mes = e010 && c.geraBlocoK ? 4 : 3;
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(ano, mes, 1),
                                   data(ano, mes, mes == 4 ? 30 : 31), caminho, std::nullopt,
                                   c.versao);
        f.showModeless();
        f.CheckBox2->click();
        f.cxdDataBase->setValue(c.digitada);
        f.CheckBox2Click();
        EXPECT_EQ(f.cxdDataBase->value(), c.base);
        EXPECT_EQ(f.chkRegistroH010->isEnabled(), c.edita);
        EXPECT_EQ(f.b_AdicionaProduto->isVisible(), c.edita);
        // The grid of the saved lines, which carry no owner.
        std::vector<std::string> colunas;
        for (int i = 0; i < f.cxGrid1->columnCount(); ++i)
            colunas.push_back(f.cxGrid1->column(i).caption());
        EXPECT_EQ(colunas, (std::vector<std::string>{"Código", "Descrição Item", "Unid", "Qtde",
                                                     "Valor", "Total Item"}));
    }
}

} // namespace
