#include "efd/v004/primeira_geracao_fixture.h"
#include "outra_sessao.h"

#include "common/rotinas_banco.h"
#include "common/texto_arquivo.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>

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
        // Each assessment's ST to pay, without an obligation table: their sum is E210's. The
        // adjustment codes are of ICMS ST (third character "1"); MES_REF from 2011.
        const std::string mes = c.ano >= 2011 ? "|03" + std::to_string(c.ano) + "|" : "|";
        EXPECT_EQ(e, (std::vector<std::string>{
                         "|E200|MS" + periodo,
                         "|E210|1|2,70|0,00|0,00|4,40|0,00|25,80|1,60|0,00|15,30|2,00|13,35|"
                         "0,00|0,00|",
                         "|E220|MS129999|Credito ST|3,75|", "|E220|MS129999|Credito ST|0,65|",
                         "|E220|MS109999|Debito ST|1,6|", "|E250||11,00||||||" + mes,
                         "|E250||2,20||||||" + mes, "|E250||0,15||||||" + mes,
                         "|E520|1,12|220,00|33,00|8,03|13,53|0,41|180,25|"}));
    }
}

// Company 3 is a second code of company 1's CNPJ. Through each code, the detail form's start
// lists both, so the file has the sales of both; a list without company 3 is refused, naming
// it, and writes nothing.
TEST_F(PrimeiraGeracaoLista, TheListOfACnpjHasEveryCodeOfIt) {
    erpdb::CompanyData c;
    c.code = 3;
    c.name = "Frigorifico Teste Filial";
    c.cnpj = "11222333000181";
    c.stateReg = "28.345.680-1";
    builder().addCompany(c);
    builder().insert("KORVA.USUARIO_EMPRESA", {{"USUARIO", conn().user()}, {"CODIGO_EMPRESA", 3}});
    const long cliente = builder().addEntity(
        {.name = "Mercado", .cpfCnpj = "66223344000178", .uf = "MS", .customer = true});
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao203, 2011}, std::pair{&efd::kVersao003, 2010},
          std::pair{&efd::kVersao002, 2009}}) {
        SCOPED_TRACE(versao->codigo);
        for (int empresa : {1, 3}) {
            erpdb::NoteData n;
            n.entity = cliente;
            n.company = empresa;
            n.number = ano * 10 + empresa;
            n.issued = data(ano, 3, 10);
            n.category = 90;
            erpdb::ItemData i;
            i.material = 1;
            i.cfop = 5101;
            i.quantity = 1;
            i.unitPrice = 100 * empresa;
            builder().addOutgoing(n, {i});
        }
        mensagens.clear();
        EXPECT_FALSE(rodaLista(ano, *versao, "1"));
        EXPECT_EQ(mensagens, std::vector<std::string>{
                                 "A empresa (3) tem o CNPJ da empresa (1) e não está na lista: o "
                                 "arquivo de um CNPJ leva as notas de todas as suas empresas."});
        EXPECT_FALSE(std::filesystem::exists(caminho));

        efd::TF_ExportacaoEFD203 f(nullptr, *versao);
        f.GerenciarExportacaoEFD(1, data(ano, 3, 1), data(ano, 3, 31), caminho);
        f.showModeless();
        EXPECT_EQ(f.MemoEmpresa->value(), "1\n3");
        ui::guarded([&] { f.B_Imprime->click(); });
        ASSERT_TRUE(f.ArquivoGerado()) << ::testing::PrintToString(mensagens);
        // VL_DOC, C100's field 12.
        std::vector<std::string> totais;
        for (const std::string &l : de("C100")) {
            size_t p = 0;
            for (int i = 0; i < 12; ++i)
                p = l.find('|', p) + 1;
            totais.push_back(l.substr(p, l.find('|', p) - p));
        }
        EXPECT_EQ(totais, (std::vector<std::string>{"100,00", "300,00"}));
        std::filesystem::remove(caminho);
    }
}

// Through each code: three sales without a payment form, the second with a receivable title,
// the third recorded as on credit, give IND_PGTO 9, 1 and 1; the ICMS to pay of each listed
// company's assessment is an E116 line with its obligation, due date and revenue code, their
// sum E110's VL_ICMS_RECOLHER; the ST to pay an E250 line of its own.
TEST_F(PrimeiraGeracaoLista, EachNoteHasItsPaymentAndEachAssessmentItsObligation) {
    for (const auto &[id, codigo] : {std::pair{3, "000"}, std::pair{4, "002"}})
        builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                         {{"ID_TABELA_OBRIGACAO_ICMS", id}, {"CODIGO_OBRIGACAO", codigo}});
    const long cliente = builder().addEntity(
        {.name = "Mercado", .cpfCnpj = "66223344000178", .uf = "MS", .customer = true});
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao203, 2011}, std::pair{&efd::kVersao003, 2010},
          std::pair{&efd::kVersao002, 2009}}) {
        SCOPED_TRACE(versao->codigo);
        for (int n = 1; n <= 3; ++n) {
            erpdb::NoteData nota;
            nota.entity = cliente;
            nota.number = ano * 10 + n;
            nota.issued = data(ano, 3, 10 + n);
            nota.category = 90;
            if (n == 3)
                nota.extra = {{"FORMA_PAGAMENTO", 1}};
            erpdb::ItemData i;
            i.material = 1;
            i.cfop = 5101;
            i.quantity = 1;
            i.unitPrice = 10 * n;
            // The third with ST to MS, so that block E has the state's E200.
            if (n == 3) {
                i.cfop = 5401;
                i.stValue = 5.4;
                i.extra = {{"ALIQUOTA_ICMS_ST", 18.0}, {"BASE_CALCULO_ICMS_ST", 30.0}};
            }
            builder().addOutgoing(nota, {i});
        }
        builder().insert(
            "KORVA_FIN.TITULO_RECEBER",
            {{"SEQUENCIAL_TITULO_RECEBER", ano},
             {"ID_NOTA_FISCAL", escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                                        "DOCUMENTO = " +
                                        std::to_string(ano * 10 + 2))},
             {"TIPO_TITULO", "DUP"},
             {"VALOR", 20.0}});
        for (const auto &[empresa, valor, dia, receita] :
             {std::tuple{1, 1500.75, 10, "310"}, std::tuple{2, 200.5, 12, "311"}})
            builder().addAssessment(empresa, ano, 3,
                                    {{"TIPO", "P"},
                                     {"IMPOSTO_RECOLHER", valor},
                                     {"ID_TABELA_OBRIGACAO_ICMS", 3},
                                     {"DATA_VENCIMENTO_RECOLHER", data(ano, 4, dia)},
                                     {"CODIGO_RECEITA_EFD", receita}});
        // Company 2's ST of MS to pay, with its own obligation.
        builder().addAssessment(2, ano, 3,
                                {{"TIPO", "S"},
                                 {"UF", "MS"},
                                 {"SALDO_DEVEDOR", 44.6},
                                 {"IMPOSTO_RECOLHER", 44.6},
                                 {"ID_TABELA_OBRIGACAO_ICMS", 4},
                                 {"DATA_VENCIMENTO_RECOLHER", data(ano, 4, 9)},
                                 {"CODIGO_RECEITA_EFD", "315"}});
        ASSERT_TRUE(rodaLista(ano, *versao, "1\n2")) << ::testing::PrintToString(mensagens);
        std::vector<std::string> pagamentos;
        for (const std::string &l : de("C100")) {
            size_t p = 0;
            for (int i = 0; i < 13; ++i)
                p = l.find('|', p) + 1;
            pagamentos.push_back(l.substr(p, l.find('|', p) - p));
        }
        EXPECT_EQ(pagamentos, (std::vector<std::string>{"9", "1", "1"}));
        const std::string a = std::to_string(ano);
        // MES_REF (field 10) from January 2011.
        const std::string mes = ano >= 2011 ? "03" + a + "|" : "";
        EXPECT_EQ(de("E116"),
                  (std::vector<std::string>{"|E116|000|1500,75|1004" + a + "|310|||||" + mes,
                                            "|E116|000|200,50|1204" + a + "|311|||||" + mes}));
        ASSERT_EQ(de("E110").size(), 1u);
        EXPECT_NE(de("E110").at(0).find("|1701,25|"), std::string::npos) << de("E110").at(0);
        EXPECT_EQ(de("E250"),
                  std::vector<std::string>{"|E250|002|44,60|0904" + a + "|315|||||" + mes});
        conn().execute("DELETE FROM KORVA_FIS.APURACAO_ICMS", {});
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
        EXPECT_NE(mensagens[0].find("ORA-01722: invalid number"), std::string::npos)
            << mensagens[0];
        EXPECT_FALSE(existe());
        EXPECT_FALSE(std::filesystem::exists(caminho + ".tmp"));
    }
}

// Company 1's stock of knives and its saved inventory of each March, in a database file a
// second connection reads: what it sees was committed.
class PrimeiraGeracaoEstoque : public PrimeiraGeracaoFixture {
protected:
    PrimeiraGeracaoEstoque() : PrimeiraGeracaoFixture(2010, efd::kVersao203) {}
    void SetUp() override {
        servidor = ::testing::TempDir() + "estoque203_" + std::to_string(::getpid()) + ".db";
        std::remove(servidor.c_str());
        PrimeiraGeracaoFixture::SetUp();
        erpdb::Builder b = builder();
        b.insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1}, {"ATIVA_LOG_AUDITORIA", 0}});
        b.insert("KORVA_MAT.FAMILIA", {{"CODIGO_FAMILIA", 1}, {"IMPRIME_INVENTARIO", 1}});
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3001},
                                        {"NOME", "Faca de desossa"},
                                        {"UNIDADE_MEDIDA", "UN"},
                                        {"TIPO_MATERIAL", "M"},
                                        {"CODIGO_FAMILIA", 1},
                                        {"CUSTO_MERCADO", 3.5},
                                        {"SITUACAO", "A"}});
        b.insert("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
        b.insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", 1},
                                       {"CODIGO_MATERIAL", 3001},
                                       {"DATA_MOVIMENTO", data(2010, 1, 10)},
                                       {"QUANTIDADE", 12.0}});
        for (int ano : {2010, 2011})
            b.insert("KORVA_FIS.INVENTARIO_EFD", {{"ID_INVENTARIO_EFD", ano},
                                                  {"EMPRESA", "1"},
                                                  {"DATA_INICIAL", data(ano, 3, 1)},
                                                  {"DATA_FINAL", data(ano, 3, 31)},
                                                  {"DATA_BASE", data(ano, 3, 31)},
                                                  {"COD_ITEM", "M3001"},
                                                  {"DESCRICAO", "Faca de desossa"},
                                                  {"UNID", "UN"},
                                                  {"QTD", 2.0},
                                                  {"VL_UNIT", 1.5},
                                                  {"VL_ITEM", 3.0}});
    }
    void TearDown() override {
        outra.reset();
        common::LogAuditoriaAtivo = false;
        PrimeiraGeracaoFixture::TearDown();
    }
    OutraSessao &outraSessao() {
        if (!outra)
            outra = std::make_unique<OutraSessao>(servidor, erpdb::prepareConnection);
        return *outra;
    }
    std::unique_ptr<OutraSessao> outra;
};

// "Valores do Sistema" whose rebuild fails half way (no id sequence): the audit line of the
// load stays, the saved rows stay as they were and no transaction is left open.
TEST_F(PrimeiraGeracaoEstoque, AFailedRebuildKeepsTheSavedRowsAndTheLoadsAuditLine) {
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    conn().executeNative(
        "DELETE FROM \"ORA$SEQUENCES\" WHERE NAME = 'KORVA_FIS.SQ_INVENTARIO_EFD'");
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao203, 2011}, std::pair{&efd::kVersao003, 2010}}) {
        SCOPED_TRACE(versao->codigo);
        executa("DELETE FROM KORVA.LOG_KORVA");
        const std::string a = std::to_string(ano);
        efd::TF_ExportacaoEFD203 f(nullptr, *versao);
        f.GerenciarExportacaoEFD(1, data(ano, 3, 1), data(ano, 3, 31), caminho);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        f.CheckBox1->setChecked(true);
        f.CheckBox1Click();
        f.cxRadioGroup3->setItemIndex(0);
        f.cxRadioGroup3Click();
        std::vector<std::string> erros;
        ui::Application::instance().setExceptionHandler(
            [&](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
        ui::guarded([&] { f.SpeedButton1->click(); });
        ui::Application::instance().setExceptionHandler(nullptr);
        EXPECT_EQ(erros.size(), 1u);
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(outraSessao().visto("SELECT COUNT(*) || ' ' || MAX(COD_ITEM) || ' ' || "
                                      "MAX(QTD) || ' ' || MAX(VL_ITEM) FROM "
                                      "KORVA_FIS.INVENTARIO_EFD WHERE DATA_BASE = TO_DATE('31/03/" +
                                      a + "', 'DD/MM/YYYY')"),
                  "1 M3001 2 3");
        EXPECT_EQ(outraSessao().visto("SELECT FORM || '/' || ACTION || '/' || OBSERVACAO FROM "
                                      "KORVA.LOG_KORVA"),
                  "F_ExportacaoEFD/Insert/ Empresa: 1 Período: 01/03/" + a + " a 31/03/" + a +
                      " Data Base: 31/03/" + a + " Opção de Inclusão: Valores do Sistema");
    }
}

// Each code's form as it opens and once its entry method filled it: its size, F3 in the memo
// and in the path (the company search and the save dialog proposing the month's file in the
// home folder) while their buttons are enabled, and whether ticking the inventory editing
// frees the list and the period again.
TEST_F(PrimeiraGeracaoLista, EachCodesFormOpensAtItsSizeAndKeepsWhatItsEntryMethodLocked) {
    framework::CriaPesquisasGlobais();
    std::vector<std::string> pedidos;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form && r.formName == "SaveDialog1")
            pedidos.push_back("SaveDialog1 " + ui::require<QFileDialog>(*r.form, "Dialogo")
                                                   .selectedFiles()
                                                   .value(0)
                                                   .toStdString());
        else if (r.type == ui::DialogRequest::Type::Form)
            pedidos.push_back(r.formName);
        return ui::ModalResult::Cancel;
    };
    const auto f3 = [](QWidget *w) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tecla);
    };
    struct Caso {
        const efd::VersaoEfd *versao;
        int largura;
        bool comF3, editaLibera;
    };
    const std::string proposto = (QDir::homePath() + "/EFD-2011-03.txt").toStdString();
    for (const Caso &c :
         {Caso{&efd::kVersao203, 835, true, true}, Caso{&efd::kVersao003, 835, false, true},
          Caso{&efd::kVersao002, 681, false, false}}) {
        SCOPED_TRACE(c.versao->codigo);
        {
            efd::TF_ExportacaoEFD203 f(nullptr, *c.versao);
            f.showModeless();
            EXPECT_EQ(f.width(), c.largura);
            EXPECT_EQ(f.height(), 350);
            f.Edit_Data_Inicial->setValue("01/03/2011");
            pedidos.clear();
            f3(f.MemoEmpresa);
            f3(f.Edit1);
            EXPECT_EQ(pedidos.size(), c.comF3 ? 2u : 0u);
            if (c.comF3 && pedidos.size() == 2) {
                EXPECT_EQ(pedidos[0], framework::F_PesquisaGlobal5->objectName().toStdString());
                EXPECT_EQ(pedidos[1], "SaveDialog1 " + proposto);
            }
        }
        efd::TF_ExportacaoEFD203 f(nullptr, *c.versao);
        f.GerenciarExportacaoEFD(1, data(2010, 3, 1), data(2010, 3, 31), caminho);
        f.showModeless();
        EXPECT_EQ(f.MemoEmpresa->value(), "1");
        EXPECT_EQ(f.Edit_Data_Inicial->value(), "01/03/2010");
        EXPECT_EQ(f.Edit_Data_Final->value(), "31/03/2010");
        EXPECT_EQ(f.Edit1->value(), caminho);
        EXPECT_TRUE(f.MemoEmpresa->isReadOnly());
        EXPECT_TRUE(f.Edit1->isReadOnly());
        for (QWidget *w : std::initializer_list<QWidget *>{f.b_empresa, f.Edit_Data_Inicial,
                                                           f.Edit_Data_Final, f.SpeedButton2})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        pedidos.clear();
        f3(f.MemoEmpresa);
        f3(f.Edit1);
        EXPECT_TRUE(pedidos.empty());
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        f.CheckBox1->setChecked(true);
        f.CheckBox1Click();
        EXPECT_EQ(f.width(), c.largura);
        EXPECT_EQ(f.height(), c.largura == 835 ? 621 : 596);
        EXPECT_EQ(f.Edit_Data_Inicial->isEnabled(), c.editaLibera);
        EXPECT_EQ(f.Edit_Data_Final->isEnabled(), c.editaLibera);
        EXPECT_FALSE(f.B_Imprime->isEnabled());
        f.CheckBox1->setChecked(false);
        f.CheckBox1Click();
        EXPECT_EQ(f.height(), 350);
    }
    framework::LiberaPesquisasGlobais();
}

// A participant's registration that fails its check: 003 and 004 list it and ask their own
// question before the closing message (answered no); 002 checks nothing and asks nothing.
TEST_F(PrimeiraGeracaoLista, EachCodeAsksItsOwnQuestionAboutTheWrongRegistrations) {
    builder().insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1}, {"VALIDAR_INSCRICAO_ESTADUAL", 1}});
    erpdb::EntityData e;
    e.name = "Cliente";
    e.cpfCnpj = "60701190000104";
    e.stateReg = "281234567";
    e.uf = "MS";
    e.customer = true;
    const long cliente = builder().addEntity(e);
    // The fixture's file breaks six of the validator's rules (the company's street and
    // district, the accountant's CPF and CRC, the participant's street, the sale's key): the end
    // message says so.
    const std::string concluido =
        "Arquivo gerado, mas 6 regras do validador não são atendidas. Deseja visualizá-las ?";
    const std::tuple<const efd::VersaoEfd *, int, std::vector<std::string>> casos[] = {
        {&efd::kVersao203,
         2011,
         {"O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?", concluido}},
        {&efd::kVersao003,
         2010,
         {"O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM "
          "nulos! deseja visualizá-las ?",
          concluido}},
        {&efd::kVersao002, 2009, {concluido}}};
    for (const auto &[versao, ano, esperadas] : casos) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 2;
        i.unitPrice = 10;
        venda(cliente, ano, 90, i);
        mensagens.clear();
        ASSERT_TRUE(rodaLista(ano, *versao, "1"));
        EXPECT_EQ(mensagens, esperadas);
    }
}

// A day's consumer notes of series D without a reduced item (10,00 + 20,00 at 12%): each code's
// C320 has a reduction of 0, not an empty field, and C300 the day's numbers.
TEST_F(PrimeiraGeracaoLista, AConsumerSummaryWithoutAReducedItemHasAZeroReduction) {
    erpdb::Columns consumidor = {
        {"CATEGORIA", 902}, {"DESCRICAO", "Consumidor"}, {"LIVRO_FISCAL", 1}};
    for (const char *r : {"C300", "C320"})
        consumidor[std::string("EFD_REGISTRO") + r] = 1;
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", consumidor);
    const std::tuple<const efd::VersaoEfd *, int, const char *> casos[] = {
        {&efd::kVersao203, 2011, "|C320|000|5101|12,00|30,00|30,00|3,60|0||"},
        {&efd::kVersao003, 2010, "|C320|000|5101|12,00|30,00|30,00|3,60|0||"},
        {&efd::kVersao002, 2009, "|C320|000|5101|12,00|30,00|30,00|3,60|0||"}};
    for (const auto &[versao, ano, c320] : casos) {
        SCOPED_TRACE(versao->codigo);
        for (int n = 1; n <= 2; ++n) {
            erpdb::NoteData nota;
            nota.model = "02";
            nota.series = "D";
            nota.number = ano * 10 + n;
            nota.issued = data(ano, 3, 5);
            nota.category = 902;
            erpdb::ItemData i;
            i.material = 1;
            i.cfop = 5101;
            i.quantity = 1;
            i.unitPrice = 10 * n;
            i.icmsRate = 12;
            builder().addOutgoing(nota, {i});
        }
        ASSERT_TRUE(rodaLista(ano, *versao, "1")) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("C320"), std::vector<std::string>{c320});
        std::filesystem::remove(caminho);
    }
}

// Notes of the period that no category names are in no record: the run still writes the file
// of the other sale, and the inconsistency report names them, each code asking before its end
// message (002 too, which has no other section). The purchase entered on the 1st of April and
// company 3's sale (not listed) are no notes of the run.
TEST_F(PrimeiraGeracaoLista, TheNotesWithoutACategoryAreNamedAndTheFileStillWritten) {
    const long cliente = builder().addEntity(
        {.name = "Mercado", .cpfCnpj = "66223344000178", .uf = "MS", .customer = true});
    const std::string pergunta =
        "O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?";
    const std::tuple<const efd::VersaoEfd *, int, std::string> casos[] = {
        {&efd::kVersao203, 2011, pergunta},
        {&efd::kVersao003, 2010,
         "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM "
         "nulos! deseja visualizá-las ?"},
        {&efd::kVersao002, 2009, pergunta}};
    for (const auto &[versao, ano, esperada] : casos) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 2;
        i.unitPrice = 10;
        venda(cliente, ano, 90, i);
        const auto semCategoria = [&](int empresa, int numero, db::DateTime dia, bool entrada) {
            erpdb::NoteData n;
            n.entity = cliente;
            n.company = empresa;
            n.number = numero;
            n.series = "2";
            n.issued = dia;
            if (entrada) {
                n.entered = dia;
                builder().addIncoming(n, {i});
            } else {
                builder().addOutgoing(n, {i});
            }
        };
        semCategoria(2, ano + 1, data(ano, 3, 31), false);
        semCategoria(1, ano + 2, data(ano, 3, 1), true);
        semCategoria(1, ano + 3, data(ano, 4, 1), true);
        semCategoria(3, ano + 4, data(ano, 3, 15), false);
        mensagens.clear();
        efd::TF_ExportacaoEFD203 f(nullptr, *versao);
        f.showModeless();
        f.MemoEmpresa->setValue("1\n2");
        f.Edit_Data_Inicial->setValue("01/03/" + std::to_string(ano));
        f.Edit_Data_Final->setValue("31/03/" + std::to_string(ano));
        f.Edit1->setValue(caminho);
        ui::guarded([&] { f.B_Imprime->click(); });
        ASSERT_TRUE(f.ArquivoGerado()) << ::testing::PrintToString(mensagens);
        ASSERT_FALSE(mensagens.empty());
        EXPECT_EQ(mensagens.front(), esperada);
        EXPECT_EQ(de("C100").size(), 1u);
        f.Q_Inscricao.paramByName("data_inicial").setAsDate(data(ano, 3, 1));
        f.Q_Inscricao.paramByName("data_final").setAsDate(data(ano, 3, 31));
        f.Q_Inscricao.open();
        std::vector<std::string> notas;
        for (; !f.Q_Inscricao.eof(); f.Q_Inscricao.next())
            if (f.Q_Inscricao.fieldByName("RELATORIO").asString() ==
                "Notas sem Categoria (fora do arquivo)")
                notas.push_back(f.Q_Inscricao.fieldByName("CODIGO").asString() + " " +
                                f.Q_Inscricao.fieldByName("NOME").asString() + " " +
                                f.Q_Inscricao.fieldByName("RG_INSCRICAO").asString() + " " +
                                f.Q_Inscricao.fieldByName("UF").asString());
        f.Q_Inscricao.close();
        EXPECT_EQ(notas, (std::vector<std::string>{std::to_string(ano + 1) + " 2 Saída 2",
                                                   std::to_string(ano + 2) + " 2 Entrada 1"}));
        std::filesystem::remove(caminho);
    }
}

// 002 failing in block D (a model 08 transport document whose freight table is gone): the
// database's error on the error form alone, no closing message, no file.
TEST_F(PrimeiraGeracaoLista, A2009RunFailingInBlockDReportsOnlyTheError) {
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 908}, {"CODIGO", "08"}});
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 908},
                                            {"DESCRICAO", "Frete"},
                                            {"LIVRO_FISCAL", 1},
                                            {"ID_MODELO_DOCUMENTO_EFD", 908},
                                            {"EFD_REGISTROD100", 1},
                                            {"EFD_REGISTROD130", 1}});
    erpdb::NoteData n;
    n.entity = fornecedorSp();
    n.model = "08";
    n.number = 80;
    n.issued = data(2009, 3, 9);
    n.category = 908;
    n.extra = {{"VALOR_TOTAL", 200.0}};
    b.addOutgoing(n, {});
    conn().executeNative("DROP TABLE \"KORVA_PEC.FRETE_CTRC\"");
    std::vector<std::string> erros;
    ui::Application::instance().setExceptionHandler(
        [&](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
    EXPECT_FALSE(rodaLista(2009, efd::kVersao002, "1"));
    ui::Application::instance().setExceptionHandler(nullptr);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("KORVA_PEC.FRETE_CTRC"), std::string::npos) << erros[0];
    EXPECT_TRUE(mensagens.empty()) << ::testing::PrintToString(mensagens);
    EXPECT_FALSE(existe());
    EXPECT_FALSE(std::filesystem::exists(caminho + ".tmp"));
}

// Two finished export orders shipped on company 1's notes, one of company 1 and one of company
// 2: 004 and 003 list both invoices (the notes' company is listed) with the country's SISCOMEX
// code; 002 lists the listed company's order alone, with the same three digits.
TEST_F(PrimeiraGeracaoLista, Each1100IsAnExportOfTheListedCompanyWithItsCodesCountry) {
    erpdb::Builder b = builder();
    b.insert("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 1600}, {"CODIGO_SISCOMEX", "160"}});
    const long importador =
        b.addEntity({.name = "Importer", .uf = "EX", .personType = "E", .customer = true});
    const std::tuple<const efd::VersaoEfd *, int, std::vector<std::string>> casos[] = {
        {&efd::kVersao203,
         2011,
         {"|1100|0|20111|09032011|0|100123456001|09032011|BL-1|09032011||10|160|",
          "|1100|0|20112|10032011|0|100123456002|10032011|BL-2|10032011||10|160|"}},
        {&efd::kVersao003,
         2010,
         {"|1100|0|20101|09032010|0|100123456001|09032010|BL-1|09032010||10|160|",
          "|1100|0|20102|10032010|0|100123456002|10032010|BL-2|10032010||10|160|"}},
        {&efd::kVersao002,
         2009,
         {"|1100|0|20091|09032009|0|100123456001|09032009|BL-1|09032009||10|160|"}}};
    for (const auto &[versao, ano, esperadas] : casos) {
        SCOPED_TRACE(versao->codigo);
        for (int empresa : {1, 2}) {
            const long pedido = ano * 10 + empresa;
            b.insert(
                "KORVA_VEN.PEDIDO",
                {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", empresa}, {"SITUACAO", "F"}});
            b.insert(
                "KORVA_VEN.ORDEM_VENDA",
                {{"ID_ORDEM_VENDA", pedido}, {"CODIGO_EMPRESA", empresa}, {"PAIS_DESTINO", 1600}});
            b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", pedido},
                                           {"ID_ORDEM_VENDA", pedido},
                                           {"NUMERO_RE", "10/0123456-00" + std::to_string(empresa)},
                                           {"NUMERO_BL", "BL-" + std::to_string(empresa)},
                                           {"DATA_BL", data(ano, 3, 8 + empresa)}});
            b.insert(
                "KORVA_VEN.CONTAINER",
                {{"ID_CONTAINER", pedido}, {"SEQUENCIAL_PEDIDO", pedido}, {"ID_INVOICE", pedido}});
            erpdb::NoteData n;
            n.entity = importador;
            n.number = pedido;
            n.issued = data(ano, 3, 6);
            n.category = 90;
            n.extra = {{"SEQUENCIAL_PEDIDO", pedido}};
            erpdb::ItemData i;
            i.material = 1;
            i.cfop = 7101;
            i.unitPrice = 50;
            b.addOutgoing(n, {i});
        }
        ASSERT_TRUE(rodaLista(ano, *versao, "1")) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("1100"), esperadas);
    }
}

} // namespace
