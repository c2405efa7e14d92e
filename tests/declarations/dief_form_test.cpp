// The DIEF form: its pages by month, the parameter template and its defaults, the accountant of
// the exercise, and the previous year's balances.
#include "dief_fixture.h"

namespace {

using teste_declaracoes::DiefFixture;

class DiefForm : public DiefFixture {
protected:
    std::string campo(const char *nome) { return form->Q_Dief.fieldByName(nome).asString(); }
    // Another company's assessment with the five parameters filled and no DIEF written.
    void empresaOutra() {
        erpdb::CompanyData c;
        c.code = 9;
        c.cnpj = "55.666.777/0001-81";
        c.uf = "PA";
        builder().addCompany(c);
        builder().addAssessment(9, 2024, 1,
                                {{"TIPO_DECLARACAO_DIEF", "02"},
                                 {"TIPO_TRIBUTACAO_IMPOSTO_DIEF", "1"},
                                 {"FORMA_TRIBUTACAO_IMPOSTO_DIEF", "2"},
                                 {"TIPO_CONTRIBUINTE_DIEF", "0"},
                                 {"NOME_CONTADOR_DIEF", "Fulano de Tal"}});
    }
    bool anoAnteriorVisivel() {
        return form->pgcImpostos->isTabVisible(form->tbsAnoAnterior->pageIndex());
    }
};

TEST_F(DiefForm, anoAnteriorSoEmFevereiro) {
    const long marco = builder().addAssessment(8, 2024, 3);
    abre();
    EXPECT_TRUE(anoAnteriorVisivel());
    EXPECT_FALSE(form->cbxGeraDados->isChecked());
    EXPECT_EQ(form->pgcImpostos->activePage(), form->tbsApuracaoICMS);
    abre(marco);
    EXPECT_FALSE(anoAnteriorVisivel());
}

TEST_F(DiefForm, semParametrosEmNenhumaApuracaoAbreComOsPadroes) {
    abre();
    EXPECT_EQ(form->Q_Dief.state(), db::DataSetState::Insert);
    EXPECT_EQ(form->cbxTipoDeclaracao->currentText().toStdString(), "01 - Normal");
    EXPECT_EQ(form->cbxTributacaoImposto->currentText().toStdString(), "0 - Imune");
    EXPECT_EQ(form->cbxFormaTributacao->currentText().toStdString(), "1 - Caixa");
    EXPECT_EQ(form->cbxTipoContribuinte->currentText().toStdString(), "0 - Contribuinte Norma");
    EXPECT_FALSE(form->cbxTrocaMunicipio->isChecked());
    EXPECT_EQ(campo("GERA_DADOS_ANO_ANTERIOR"), "0");
}

TEST_F(DiefForm, parametrosDeOutraEmpresaDispensamOsPadroes) {
    empresaOutra();
    abre();
    EXPECT_EQ(form->Q_Dief.state(), db::DataSetState::Insert);
    EXPECT_TRUE(form->Q_Dief.fieldByName("TIPO_DECLARACAO_DIEF").isNull());
    EXPECT_EQ(form->cbxTipoDeclaracao->currentIndex(), -1);
}

TEST_F(DiefForm, modeloDaUltimaDiefGerada) {
    const long marco =
        builder().addAssessment(8, 2024, 3, {{"DATA_FECHAMENTO", db::dates::encode(2024, 4, 8)}});
    abre();
    form->Q_Dief.fieldByName("TIPO_DECLARACAO_DIEF").setAsString("02");
    form->Q_Dief.fieldByName("TIPO_TRIBUTACAO_IMPOSTO_DIEF").setAsString("3");
    gera("Maria do Socorro Lima");
    ASSERT_EQ(mensagens, std::vector<std::string>{"Arquivo DIEF gerado com sucesso!"});
    // March opens with February's parameters, February's row untouched by the form.
    abre(marco);
    EXPECT_EQ(form->Q_Dief.fieldByName("ID_APURACAO_ICMS").asInteger(), id);
    EXPECT_EQ(form->cbxTipoDeclaracao->currentText().toStdString(), "02 - Substutiva");
    EXPECT_EQ(form->cbxTributacaoImposto->currentText().toStdString(), "3 - Lucro Real");
    EXPECT_EQ(form->dbeContador->value(), "Maria do Socorro Lima");
    // An assessment with parameters saved but no DIEF written is no template.
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET TIPO_DECLARACAO_DIEF = '03', "
            "NOME_CONTADOR_DIEF = 'Outro' WHERE ID_APURACAO_ICMS = " +
            std::to_string(marco));
    abre(marco);
    EXPECT_EQ(campo("TIPO_DECLARACAO_DIEF"), "02");
}

TEST_F(DiefForm, contadorDoExercicioDaMatrizNoAnoDaApuracao) {
    auto b = builder();
    erpdb::FiscalYearData anterior;
    anterior.id = 1;
    anterior.company = 8;
    anterior.start = db::dates::encode(2023, 1, 1);
    anterior.end = db::dates::encode(2023, 12, 31);
    anterior.accountant = "Contador de 2023";
    erpdb::addFiscalYear(b, anterior);
    erpdb::FiscalYearData atual = anterior;
    atual.id = 2;
    atual.start = db::dates::encode(2024, 1, 1);
    atual.end = db::dates::encode(2024, 12, 31);
    atual.accountant = "Raimundo Nonato Cardoso";
    atual.accountantCpf = "45678912300";
    atual.accountantCrc = "PA12345";
    atual.accountantEmail = "contabil@cardoso.example";
    atual.accountantPhone = "(91) 98765-4321";
    atual.accountantUf = "PA";
    erpdb::addFiscalYear(b, atual);
    abre();
    EXPECT_EQ(form->dbeContador->value(), "Raimundo Nonato Cardoso");
    EXPECT_EQ(form->dbeCpf->value(), "45678912300");
    EXPECT_EQ(form->dbeCRC->value(), "PA12345");
    EXPECT_EQ(form->dbeEmail->value(), "contabil@cardoso.example");
    EXPECT_EQ(form->dbeTelefone->value(), "(91) 98765-4321");
    EXPECT_EQ(form->dbeUF->value(), "PA");
}

// The exercise keeps the accountant's CPF formatted; the form and the file take its digits.
TEST_F(DiefForm, cpfFormatadoDoExercicioGeraADief) {
    auto b = builder();
    erpdb::FiscalYearData exercicio;
    exercicio.id = 1;
    exercicio.company = 8;
    exercicio.start = db::dates::encode(2024, 1, 1);
    exercicio.end = db::dates::encode(2024, 12, 31);
    exercicio.accountant = "Raimundo Nonato Cardoso";
    exercicio.accountantCpf = "529.982.247-25";
    erpdb::addFiscalYear(b, exercicio);
    abre();
    EXPECT_EQ(form->dbeCpf->value(), "52998224725");
    gera("");
    ASSERT_EQ(mensagens, std::vector<std::string>{"Arquivo DIEF gerado com sucesso!"});
    EXPECT_EQ(escalar("SELECT CPF_CONTADOR_DIEF FROM KORVA_FIS.APURACAO_ICMS WHERE "
                      "ID_APURACAO_ICMS = " +
                      std::to_string(id))
                  .toString(),
              "52998224725");
    const auto l = linhas();
    ASSERT_FALSE(l.empty());
    // The accountant's document, then the three last fields.
    ASSERT_GT(l[0].size(), 17u);
    EXPECT_EQ(l[0].substr(l[0].size() - 17), "   52998224725"
                                             "011");
}

// Branches 81 (active, own), 82 (inactive) and 83 (associated); accounts of expense codes 1 and
// 3 and of stock codes 1 and 3, one of them mapped twice.
class DiefAnoAnterior : public DiefForm {
protected:
    void SetUp() override {
        DiefForm::SetUp();
        auto b = builder();
        for (int filial : {81, 82, 83}) {
            erpdb::CompanyData c;
            c.code = filial;
            c.cnpj = "99.888.777/0001-" + std::to_string(filial);
            b.addCompany(c);
            b.insert("KORVA_FIS.FILIAL", {{"CODIGO_EMPRESA", 8},
                                          {"CODIGO_EMPRESA_FILIAL", filial},
                                          {"ID_FILIAL", filial},
                                          {"CODIGO_FILIAL", filial},
                                          {"ATIVO", filial == 82 ? 0 : 1},
                                          {"COLIGADA", filial == 83 ? 1 : 0}});
        }
        struct Conta {
            const char *codigo, *grupo, *classificacao;
            bool estoque;
            int codigoDief;
        };
        long id = 0;
        for (const Conta &k :
             {Conta{"4.1.01", "04", "D", false, 1}, Conta{"4.1.01", "04", "D", false, 1},
              Conta{"4.1.03", "04", "C", false, 3}, Conta{"4.9.99", "03", "D", false, 2},
              Conta{"1.1.04.01", "01", "A", true, 1}, Conta{"1.1.04.09", "01", "A", true, 3}}) {
            ++id;
            if (executaConta(k.codigo))
                b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", k.codigo},
                                                      {"CODIGO_EMPRESA", 8},
                                                      {"GRUPO", k.grupo},
                                                      {"TIPO_CLASSIFICACAO", k.classificacao}});
            const std::string s = k.estoque ? "ESTOQUE" : "DESPESAS";
            b.insert("KORVA_FIS.PARAMETROS_" + s + "_DIEF",
                     {{"ID_PARAMETROS_" + s + "_DIEF", id},
                      {k.estoque ? "CODIGO_ESTOQUE_DIEF" : "CODIGO_DESPESA_DIEF", k.codigoDief}});
            b.insert("KORVA_FIS." + s + "_CONTAS_DIEF", {{"ID_" + s + "_CONTAS_DIEF", id},
                                                         {"ID_PARAMETROS_" + s + "_DIEF", id},
                                                         {"CODIGO_EMPRESA", 8},
                                                         {"CODIGO_CONTA_CONTABIL", k.codigo}});
        }
        // Account, date, branch (0: head office), debit, credit.
        const std::tuple<const char *, db::DateTime, int, double, double> saldos[] = {
            {"4.1.01", dia(2023, 3, 31), 0, 48000.00, 0},
            {"4.1.01", dia(2023, 4, 30), 81, 1000.00, 0},
            {"4.1.01", dia(2023, 5, 31), 82, 700.00, 0},
            {"4.1.01", dia(2023, 5, 31), 83, 300.00, 0},
            {"4.1.01", dia(2024, 1, 5), 0, 900.00, 0},
            {"4.1.03", dia(2023, 7, 31), 0, 12600.50, 100.00},
            {"4.9.99", dia(2023, 7, 31), 0, 555.00, 0},
            {"1.1.04.01", dia(2022, 12, 31), 0, 150000.00, 0},
            {"1.1.04.01", dia(2022, 11, 30), 81, 7000.00, 0},
            {"1.1.04.01", dia(2023, 6, 30), 0, 20000.00, 5000.00},
            {"1.1.04.09", dia(2022, 12, 31), 0, 30000.00, 0},
            {"1.1.04.09", dia(2023, 12, 31), 0, 0, 10000.00},
        };
        long n = 0;
        for (const auto &[conta, data, filial, debito, credito] : saldos)
            b.insert("KORVA_FIS.SALDO_CONTA",
                     {{"ID_SALDO_CONTA", ++n},
                      {"CODIGO_EMPRESA", 8},
                      {"CODIGO_CONTA_CONTABIL", conta},
                      {"DATA", data},
                      {"ID_FILIAL", filial ? db::Value(filial) : db::Value()},
                      {"TOTAL_DEBITO", debito},
                      {"TOTAL_CREDITO", credito}});
    }
    static db::DateTime dia(int a, int m, int d) { return db::dates::encode(a, m, d); }
    bool executaConta(const char *codigo) {
        return escalar(std::string("SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL WHERE "
                                   "CODIGO_CONTA_CONTABIL = '") +
                       codigo + "'")
                   .toInteger() == 0;
    }
    std::vector<std::string> coluna(db::Query &q, const char *nome) {
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName(nome).asString());
        return out;
    }
};

TEST_F(DiefAnoAnterior, saldosDasContasDoAnoAnteriorNasFiliaisDaChave55) {
    abre();
    form->cbxGeraDados->click();
    ASSERT_TRUE(form->Q_Despesas.active());
    EXPECT_EQ(
        coluna(form->Q_Despesas, "SALDO_ATUAL"),
        (std::vector<std::string>{"49000", "0", "12500,5", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(coluna(form->Q_Estoque, "SALDO_ANTERIOR"),
              (std::vector<std::string>{"157000", "0", "30000"}));
    EXPECT_EQ(coluna(form->Q_Estoque, "SALDO_ATUAL"),
              (std::vector<std::string>{"172000", "0", "20000"}));
    EXPECT_EQ(form->grdDespesas->footerText(1), "61.500,50");
    db::Query k;
    k.setSql("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 55 ORDER BY NUMERO");
    k.open();
    EXPECT_EQ(coluna(k, "NUMERO"), (std::vector<std::string>{"0", "81"}));
    form->cbxGeraDados->click();
    EXPECT_FALSE(form->Q_Despesas.active());
}

TEST_F(DiefAnoAnterior, registros13a15ComOsTotaisSemOCodigo3DoEstoque) {
    abre();
    form->cbxGeraDados->click();
    gera();
    const auto l = linhas();
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[2], "8813"
                    "00000004900000"
                    "00000000000000"
                    "00000001250050" +
                        std::string(7 * 14, '0') + "00000006150050");
    EXPECT_EQ(l[3], "8814"
                    "00000015700000"
                    "00000000000000"
                    "00000003000000"
                    "00000015700000");
    EXPECT_EQ(l[4], "8815"
                    "00000017200000"
                    "00000000000000"
                    "00000002000000"
                    "00000017200000");
    EXPECT_EQ(escalar("SELECT GERA_DADOS_ANO_ANTERIOR FROM KORVA_FIS.APURACAO_ICMS WHERE "
                      "ID_APURACAO_ICMS = " +
                      std::to_string(id))
                  .toInteger(),
              1);
}

} // namespace
