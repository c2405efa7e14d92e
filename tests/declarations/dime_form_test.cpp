// The DIME form: its answers and editors, and the checks that stop a run before the file.
#include "dime_fixture.h"

#include "platform/db/error.h"

#include <fstream>

using declaracoes::TF_ExportacaoDIME;

namespace {

class DimeForm : public DimeFixture {};

TEST_F(DimeForm, constructorKeepsCompanyPeriodKeyAndTrimmedPath) {
    TF_ExportacaoDIME &f = abre();
    EXPECT_EQ(f.v_CodigoEmpresa, 7);
    EXPECT_EQ(f.v_Ano, 2024);
    EXPECT_EQ(f.v_Mes, 3);
    EXPECT_EQ(f.v_idApuracaoIcms, idApuracao);
    EXPECT_EQ(f.v_caminhoArquivo, caminho);
    EXPECT_EQ(f.caption(), "Declaração de Informações do ICMS e Movimento Econômico");
    EXPECT_EQ(f.B_Visualiza->caption(), "&Gerar Arquivo");
    EXPECT_TRUE(f.B_Imprime->isHidden());
}

TEST_F(DimeForm, aNewFormShowsTheDefaultAnswersAndEmptyEditors) {
    TF_ExportacaoDIME &f = abre();
    const struct {
        const char *parametro;
        int valor;
    } esperado[] = {
        {"TIPO_DECLARACAO", 1},
        {"REGIME_APURACAO", 2},
        {"PORTE_EMPRESA", 3},
        {"APURACAO_CONSOLIDADA", 1},
        {"ESCRITA_CONTABIL", 1},
        {"MOVIMENTO", 3},
        {"CREDITOS_INCENTIVOS_FISCAIS", 3},
        {"CREDITOS_PRESUMIDOS", 2},
        {"SUBSTITUTO_TRIBUTARIO", 1},
        {"TRANSFERENCIA_CREDITO", 1},
    };
    for (const auto &e : esperado)
        EXPECT_EQ(f.Resposta(e.parametro), e.valor) << e.parametro;
    EXPECT_EQ(f.cxSpinEdit1->value(), 1);
    EXPECT_EQ(f.cxSpinEdit1->minimum(), 1);
    EXPECT_FALSE(f.GroupBox2->isEnabled());
    EXPECT_FALSE(f.GroupBox3->isEnabled());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_TRUE(f.CheckBox1->isHidden());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_EQ(f.CheckBox2->text().toStdString(), "Declaração Complementar Anual  ");
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
    for (db::Query *q : {&f.Q_Tipo33, &f.Q_Tipo46, &f.Q_Tipo47}) {
        EXPECT_TRUE(q->active());
        EXPECT_TRUE(q->isEmpty());
    }
    EXPECT_FALSE(f.Q_Tipo80.active());
}

TEST_F(DimeForm, uncheckingTheAnnualBoxDiscardsItsQuadros) {
    TF_ExportacaoDIME &f = abre();
    f.CheckBox2->setChecked(true);
    f.CheckBox2->onClick();
    EXPECT_TRUE(f.PageControl1->isTabVisible(1));
    for (int quadro = 80; quadro <= 84; ++quadro)
        linha(f.QuadroAnual(quadro), {{"ITEM", db::Value(10.0)}, {"CONTEUDO", db::Value(5.0)}});
    f.CheckBox2->setChecked(false);
    f.CheckBox2->onClick();
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
    f.CheckBox2->setChecked(true);
    f.CheckBox2->onClick();
    for (int quadro = 80; quadro <= 84; ++quadro)
        EXPECT_EQ(f.QuadroAnual(quadro).recordCount(), 0) << quadro;
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
}

TEST_F(DimeForm, eachAnnualTabListsItsItemsAndAnUnknownItemHasABlankDescription) {
    TF_ExportacaoDIME &f = abre();
    f.CheckBox2->setChecked(true);
    f.CheckBox2->onClick();
    const struct {
        int aba, primeiro, ultimo, linhas;
        std::vector<int> ordem;
    } abas[] = {{0, 10, 30, 3, {10, 20, 30}},
                {1, 110, 199, 14, {}},
                {2, 210, 299, 12, {}},
                {3, 310, 399, 20, {}},
                {4,
                 411,
                 499,
                 16,
                 {411, 412, 431, 421, 422, 423, 424, 432, 433, 441, 451, 442, 443, 461, 498, 499}}};
    for (const auto &a : abas) {
        f.PageControl3->setCurrentIndex(a.aba);
        f.PageControl3Change();
        ASSERT_EQ(f.Query1.recordCount(), a.linhas) << a.aba;
        std::vector<int> ids;
        for (int i = 0; i < f.Query1.recordCount(); ++i)
            ids.push_back(static_cast<int>(f.Query1.valueAt(i, 0).toFloat()));
        EXPECT_EQ(ids.front(), a.primeiro);
        EXPECT_EQ(ids.back(), a.ultimo);
        if (!a.ordem.empty()) {
            EXPECT_EQ(ids, a.ordem);
        }
        // The tab opened a blank row on its empty editor.
        EXPECT_EQ(f.QuadroAnual(80 + a.aba).state(), db::DataSetState::Insert);
    }
    EXPECT_EQ(TF_ExportacaoDIME::DescricaoItem(80, 20), "Estoque no fim do exercicio ");
    EXPECT_EQ(TF_ExportacaoDIME::DescricaoItem(83, 323),
              "(-) Custo da Mercadoria ou Produtos Vendida(os) ou dos Serviços Prestados");
    db::Query &q84 = f.QuadroAnual(84);
    q84.fieldByName("ITEM").setValue(db::Value(433.0));
    q84.post();
    linha(q84, {{"ITEM", db::Value(777.0)}, {"CONTEUDO", db::Value(1.0)}});
    EXPECT_EQ(q84.valueAt(0, 1).toString(), "(+) Energia Elétrica");
    EXPECT_TRUE(q84.valueAt(1, 1).isNull());
    EXPECT_EQ(q84.recordCount(), 2);
}

class DimeChecks : public DimeFixture {
protected:
    void SetUp() override {
        DimeFixture::SetUp();
        std::ofstream(caminho, std::ios::binary) << "DIME de fevereiro";
    }
    // The run stopped before the file: the older one untouched, no temporary beside it.
    void confereArquivoIntacto() {
        EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "DIME de fevereiro");
        EXPECT_EQ(arquivosNaPasta(), std::vector<std::string>{"DIME.txt"});
        EXPECT_FALSE(form->ArquivoGerado());
    }
};

TEST_F(DimeChecks, annualBoxTickedWithAllQuadrosEmptyStops) {
    TF_ExportacaoDIME &f = abre();
    f.CheckBox2->setChecked(true);
    f.CheckBox2->onClick();
    gera();
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Por favor Preencher a Declaração Complementar Anual"});
    confereArquivoIntacto();
}

TEST_F(DimeChecks, annualBoxUntickedWithRowsStops) {
    TF_ExportacaoDIME &f = abre();
    f.Q_Tipo82.open();
    linha(f.Q_Tipo82, {{"ITEM", db::Value(211.0)}, {"CONTEUDO", db::Value(9.0)}});
    gera();
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Por favor selecionar a Declaração Complementar Anual e Excluir "
                             "os Lançamentos \rRealizados Caso Não Queira Entregar a "
                             "Declaração Anual."});
    confereArquivoIntacto();
}

TEST_F(DimeChecks, aBlankAnnualRowLeftUntouchedIsNotKept) {
    TF_ExportacaoDIME &f = abre();
    f.CheckBox2->setChecked(true);
    f.CheckBox2->onClick();
    f.PageControl3Change(); // the blank row of quadro 80
    ASSERT_EQ(f.Q_Tipo80.state(), db::DataSetState::Insert);
    gera();
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Por favor Preencher a Declaração Complementar Anual"});
    EXPECT_EQ(f.Q_Tipo80.recordCount(), 0);
}

TEST_F(DimeChecks, typedValuesTheFileCannotHoldStopBeforeIt) {
    const struct {
        const char *caso;
        int quadro;
        std::vector<std::pair<const char *, db::Value>> valores;
        std::string mensagem;
    } casos[] = {
        {"data incompleta",
         12,
         {{"ORIGEM", db::Value(1.0)}, {"DATA", db::Value("10/04/20__")}},
         "Por favor verifique a data de vencimento informada nos registros do quadro 12!"},
        {"data em branco",
         12,
         {{"ORIGEM", db::Value(1.0)}},
         "Por favor verifique a data de vencimento informada nos registros do quadro 12!"},
        {"origem zero",
         12,
         {{"ORIGEM", db::Value(0.0)}, {"DATA", db::Value("10/04/2024")}},
         "Quadro 12, linha 1, coluna \"Origem\": informe a origem, um número maior que zero."},
        {"valor negativo",
         12,
         {{"ORIGEM", db::Value(1.0)},
          {"DATA", db::Value("10/04/2024")},
          {"VALOR", db::Value(-5.0)}},
         "Quadro 12, linha 1, coluna \"Valor\": o valor não pode ser negativo."},
        {"receita de cinco dígitos",
         12,
         {{"ORIGEM", db::Value(1.0)},
          {"DATA", db::Value("10/04/2024")},
          {"CODIGO_RECEITA", db::Value(10000.0)}},
         "Quadro 12, linha 1, coluna \"Receita\": o valor não cabe em 4 dígitos."},
        {"valor de 16 dígitos inteiros",
         46,
         {{"VALOR", db::Value(1e15)}},
         "Quadro 46, linha 1, coluna \"Valor\": o valor não cabe em 17 dígitos."},
        {"compra negativa",
         47,
         {{"COD_MUNICIPIO", db::Value(8001.0)}, {"VALOR_COMPRA", db::Value(-0.5)}},
         "Quadro 47, linha 1, coluna \"Valor Compra\": o valor não pode ser negativo."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        TF_ExportacaoDIME &f = abre();
        db::Query &q = c.quadro == 12 ? f.Q_Tipo33 : c.quadro == 46 ? f.Q_Tipo46 : f.Q_Tipo47;
        linha(q, c.valores);
        gera();
        EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
        confereArquivoIntacto();
    }
}

TEST_F(DimeChecks, aQueryFailingAfterTheFileWasOpenedKeepsThePreviousFile) {
    executa("DROP TABLE KORVA_MAT.TRIBUTACAO_ENTRADA");
    TF_ExportacaoDIME &f = abre();
    gera();
    EXPECT_EQ(mensagens, std::vector<std::string>{"Erro no Processo! O arquivo " + caminho +
                                                  " não foi gerado.\nno such table: "
                                                  "KORVA_MAT.TRIBUTACAO_ENTRADA"});
    confereArquivoIntacto();
    EXPECT_FALSE(f.ArquivoGerado());
    // Key 1 keeps the company after the run, whatever its outcome.
    EXPECT_EQ(escalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1").toFloat(), 7.0);
}

} // namespace
