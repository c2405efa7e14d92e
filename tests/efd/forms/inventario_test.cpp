#include "efd/v018/bloco_h_fixture.h"

#include "outra_sessao.h"

#include "common/rotinas_banco.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"
#include "ui/dbgrid.h"
#include "ui/menu.h"

#include <QRadioButton>

namespace {

// Company 1's saved inventory of March 2024 edited on the writer form, in a database file that
// a second connection reads: what it sees was committed.
class Inventario : public BlocoH {
protected:
    void SetUp() override {
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        servidor =
            ::testing::TempDir() + "inventario_" + nome + "_" + std::to_string(::getpid()) + ".db";
        std::remove(servidor.c_str());
        BlocoH::SetUp();
        framework::CriaPesquisasGlobais();
        insere("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1}, {"ATIVA_LOG_AUDITORIA", 0}});
        id = apuracao(2024, 3);
        // Another base date of the period, which no rebuild of 31/03 touches.
        salvo(1, "29/02/2024", "1001", 5, 10);
    }
    void TearDown() override {
        form.reset();
        outra.reset();
        framework::LiberaPesquisasGlobais();
        common::LogAuditoriaAtivo = false;
        BlocoH::TearDown();
    }
    OutraSessao &outraSessao() {
        if (!outra)
            outra = std::make_unique<OutraSessao>(servidor, erpdb::prepareConnection);
        return *outra;
    }
    // The rows another user sees, "base|item|qtd|unit|value|prop|part|warehouse", by base date
    // and item.
    std::vector<std::string> vistos() {
        auto cur = outraSessao().conn().query(
            "SELECT TO_CHAR(DATA_BASE, 'DD/MM/YYYY') || '|' || COD_ITEM || '|' || TO_CHAR(QTD) || "
            "'|' || TO_CHAR(VL_UNIT) || '|' || TO_CHAR(VL_ITEM) || '|' || TO_CHAR(IND_PROP) || "
            "'|' || COD_PART || '|' || CODIGO_ALMOXARIFADO FROM KORVA_FIS.INVENTARIO_EFD "
            "WHERE EMPRESA = '1' ORDER BY DATA_BASE, COD_ITEM, IND_PROP",
            {});
        std::vector<std::string> out;
        while (cur->next())
            out.push_back(cur->value(0).toString());
        return out;
    }
    void salvo(int empresa, const std::string &base, const std::string &item, double qtd,
               double unitario) {
        insere("KORVA_FIS.INVENTARIO_EFD",
               {{"ID_INVENTARIO_EFD", common::ProximoSequencial("KORVA_FIS.SQ_INVENTARIO_EFD")},
                {"EMPRESA", std::to_string(empresa)},
                {"DATA_INICIAL", data(2024, 3, 1)},
                {"DATA_FINAL", data(2024, 3, 31)},
                {"DATA_BASE", *db::dates::parse(base)},
                {"COD_ITEM", item},
                {"QTD", qtd},
                {"VL_UNIT", unitario},
                {"IND_PROP", 0}});
    }
    // The writer form of March with block H ticked, as the user ticks it.
    efd::TF_ExportacaoEFD316 &abre(const std::string &base = "31/03/2024") {
        form = std::make_unique<efd::TF_ExportacaoEFD316>(nullptr, 1, static_cast<int>(id), 1,
                                                          data(2024, 3, 1), data(2024, 3, 31),
                                                          caminho, std::nullopt);
        form->showModeless();
        form->CheckBox2->click();
        if (base != "31/03/2024") {
            form->cxdDataBase->setValue(base);
            form->cxdDataBaseExit();
        }
        return *form;
    }
    static void opcao(framework::GrupoOpcoes *g, int item) {
        g->findChild<QRadioButton *>(g->objectName() + "_" + QString::number(item))->click();
    }
    // "Opção de Inclusão" `item` processed, the confirmation answered `resposta`.
    void processa(int item, ui::ModalResult resposta = ui::ModalResult::Yes) {
        opcao(form->cxRadioGroup3, item);
        responde = [resposta](const ui::DialogRequest &r) {
            return r.buttons == ui::Buttons::YesNo ? resposta : ui::ModalResult::Ok;
        };
        ui::guarded([this] { form->SpeedButton1->click(); });
        responde = nullptr;
    }
    void vigenciaBlocoK(int ano, int mes, int dia) {
        executa("UPDATE KORVA_FIS.EMPRESA SET DATA_VIGENCIA_BLOCO_K = TO_DATE('" +
                std::to_string(dia) + "/" + std::to_string(mes) + "/" + std::to_string(ano) +
                "', 'DD/MM/YYYY') WHERE CODIGO_EMPRESA = 1");
    }
    // Types `texto` into the cell of `campo` on the grid's current row, as the user ends an edit.
    static bool digita(ui::DBGrid &g, const char *campo, const std::string &texto) {
        auto *m = g.tableView()->model();
        const int linha = std::max(0, g.tableView()->currentIndex().row());
        return m->setData(m->index(linha, g.columnByField(campo)->index()),
                          QString::fromStdString(texto), Qt::EditRole);
    }
    std::string auditoria() {
        return outraSessao().visto(
            "SELECT FORM || '/' || ACTION || '/' || OBSERVACAO FROM KORVA.LOG_KORVA");
    }

    long id = 0;
    std::unique_ptr<efd::TF_ExportacaoEFD316> form;
    std::unique_ptr<OutraSessao> outra;
};

const std::string kSistema0203 = "31/03/2024|1001|100,5|10,46|1051,23|0||";

TEST_F(Inventario, TheBlockKStartLocksEditingFromItsOwnDay) {
    struct Caso {
        const char *base;
        bool edita;
    };
    // A base date after the period is refused: the edges stand on the period's last days.
    vigenciaBlocoK(2024, 3, 30);
    for (const Caso &c :
         {Caso{"29/03/2024", true}, Caso{"30/03/2024", false}, Caso{"31/03/2024", false}}) {
        SCOPED_TRACE(c.base);
        efd::TF_ExportacaoEFD316 &f = abre(c.base);
        EXPECT_EQ(f.chkRegistroH010->isChecked(), c.edita);
        EXPECT_EQ(f.chkRegistroH010->isEnabled(), c.edita);
        EXPECT_EQ(f.cxGrid1->readOnly(), !c.edita);
        EXPECT_EQ(f.b_AdicionaProduto->isVisible(), c.edita);
        EXPECT_EQ(f.PopupMenu1->attachedTo(), c.edita ? f.cxGrid1 : nullptr);
        // The grid and "Opção de Inclusão" stay on show either way.
        EXPECT_TRUE(f.GroupBox1->isVisible());
        EXPECT_TRUE(f.cxRadioGroup3->isVisible());
        EXPECT_TRUE(f.SpeedButton1->isEnabled());
        EXPECT_EQ(f.height(), 657);
    }
    // Locked, the stock can still be saved for the base date.
    abre("31/03/2024");
    processa(0);
    EXPECT_EQ(vistos().size(), 4u);
}

TEST_F(Inventario, RebuildingFromTheStockReplacesOnlyItsBaseDateAndIsAudited) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    efd::TF_ExportacaoEFD316 &f = abre();
    EXPECT_FALSE(f.b_AdicionaProduto->isEnabled());
    processa(0);
    const std::string t = std::to_string(terceiro);
    EXPECT_EQ(vistos(), (std::vector<std::string>{"29/02/2024|1001|5|10||0||", kSistema0203,
                                                  "31/03/2024|1001|20|10,46|209,2|2|" + t + "|2",
                                                  "31/03/2024|M3001|12|3,333333|40|0||"}));
    EXPECT_EQ(mensagens.back(),
              "A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito "
              "para esta Empresa e Período, com os Valores do Sistema. Deseja Continuar?");
    EXPECT_EQ(auditoria(), "F_ExportacaoEFD/Insert/ Empresa: 0 Período: 01/03/2024 a 31/03/2024 "
                           "Data Base: 31/03/2024 Opção de Inclusão: Valores do Sistema");
    // The grid shows what was saved, with its totals, and items can be added.
    EXPECT_EQ(f.cxGrid1->rowCount(), 3);
    EXPECT_EQ(f.cxGrid1->cellText(1, 2), "Estoque de Terceiro");
    EXPECT_EQ(f.cxGrid1->footerText(7), "1300,43");
    EXPECT_TRUE(f.b_AdicionaProduto->isEnabled());
    EXPECT_TRUE(f.B_Imprime->isEnabled());
}

TEST_F(Inventario, ADeclinedConfirmationChangesNothing) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    const std::vector<std::string> antes = vistos();
    abre();
    for (int item : {0, 1, 2}) {
        processa(item, ui::ModalResult::No);
        EXPECT_EQ(vistos(), antes);
    }
    EXPECT_EQ(outraSessao().conta("KORVA.LOG_KORVA"), 0);
    EXPECT_EQ(mensagens.back(), "A Opção de Inclusão escolhida irá APAGAR os dados do Último "
                                "Processamento feito para esta Empresa e Período. Deseja "
                                "Continuar?");
}

TEST_F(Inventario, AFailingRebuildKeepsTheSavedInventory) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    const std::vector<std::string> antes = vistos();
    abre();
    conn().executeNative(
        "DELETE FROM \"ORA$SEQUENCES\" WHERE NAME = 'KORVA_FIS.SQ_INVENTARIO_EFD'");
    std::vector<std::string> erros;
    ui::Application::instance().setExceptionHandler(
        [&](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
    processa(0);
    ui::Application::instance().setExceptionHandler(nullptr);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(vistos(), antes);
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(Inventario, LastProcessingKeepsSavedRowsAndFillsAnEmptyBaseDateFromTheStock) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    abre();
    processa(1);
    EXPECT_EQ(vistos(),
              (std::vector<std::string>{"29/02/2024|1001|5|10||0||", "31/03/2024|9999|1|1||0||"}));
    EXPECT_EQ(auditoria(), "F_ExportacaoEFD/Insert/ Empresa: 0 Período: 01/03/2024 a 31/03/2024 "
                           "Data Base: 31/03/2024 Opção de Inclusão: Último Processamento");

    executa("DELETE FROM KORVA_FIS.INVENTARIO_EFD WHERE COD_ITEM = '9999'");
    processa(1);
    ASSERT_EQ(vistos().size(), 4u);
    EXPECT_EQ(vistos()[1], kSistema0203);
}

TEST_F(Inventario, EmptyLeavesTheBaseDateWithoutRowsAndBlockHWithoutData) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    efd::TF_ExportacaoEFD316 &f = abre();
    processa(2);
    EXPECT_EQ(vistos(), (std::vector<std::string>{"29/02/2024|1001|5|10||0||"}));
    EXPECT_EQ(f.cxGrid1->rowCount(), 0);
    ui::guarded([&] { f.B_Imprime->click(); });
    ASSERT_TRUE(f.ArquivoGerado());
    EXPECT_EQ(linha("H001"), "|H001|1|");
}

TEST_F(Inventario, ATypedItemIsStoredAtOnceWithItsRoundedValueAndWrittenAsBlockH) {
    efd::TF_ExportacaoEFD316 &f = abre();
    processa(2);
    f.b_AdicionaProduto->click();
    EXPECT_EQ(f.Q_InventarioEFD.state(), db::DataSetState::Insert);
    ASSERT_TRUE(digita(*f.cxGrid1, "COD_ITEM", "M3001"));
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), "Faca de desossa");
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), "UN");
    ASSERT_TRUE(digita(*f.cxGrid1, "QTD", "10,5"));
    ASSERT_TRUE(digita(*f.cxGrid1, "VL_UNIT", "2,333"));
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("VL_ITEM").asFloat(), 24.5);
    f.Q_InventarioEFD.post();
    EXPECT_EQ(vistos(), (std::vector<std::string>{"29/02/2024|1001|5|10||0||",
                                                  "31/03/2024|M3001|10,5|2,333|24,5|||"}));

    // An unknown code clears the description and the unit, without a word.
    const size_t avisos = mensagens.size();
    ASSERT_TRUE(digita(*f.cxGrid1, "COD_ITEM", "X1"));
    EXPECT_TRUE(f.Q_InventarioEFD.fieldByName("DESCRICAO").isNull());
    EXPECT_TRUE(f.Q_InventarioEFD.fieldByName("UNID").isNull());
    EXPECT_EQ(mensagens.size(), avisos);
    f.Q_InventarioEFD.cancel();

    // "Último Processamento" writes the saved rows; H005 is the sum of its H010 lines.
    opcao(f.cxRadioGroup3, 1);
    ui::guarded([&] { f.B_Imprime->click(); });
    ASSERT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
    EXPECT_EQ(linha("H005"), "|H005|31032024|24,50|01|");
    EXPECT_EQ(linha("H010"), "|H010|M3001|UN|10,500|2,333000|24,50|0|||246|24,50|");
    EXPECT_FALSE(linha("0200|M3001").empty());
}

TEST_F(Inventario, ExcludingAnItemAsksAndDeletesItAtOnce) {
    salvo(1, "31/03/2024", "9999", 1, 1);
    efd::TF_ExportacaoEFD316 &f = abre();
    processa(1);
    for (auto [resposta, restam] :
         {std::pair{ui::ModalResult::No, size_t{2}}, std::pair{ui::ModalResult::Yes, size_t{1}}}) {
        responde = [resposta](const ui::DialogRequest &) { return resposta; };
        f.b_ExcluiProduto->click();
        responde = nullptr;
        EXPECT_EQ(mensagens.back(), "Deseja excluir registro?");
        EXPECT_EQ(vistos().size(), restam);
    }
}

TEST_F(Inventario, ThePriceTableAndTheAccountAreCheckedAsTheyAreLeft) {
    insere("KORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 6},
                                      {"NUMERO_TABELA", 41},
                                      {"DESCRICAO", "Antiga"},
                                      {"CANCELADO", 1}});
    insere("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "1141"},
                                        {"CODIGO_EMPRESA", 1},
                                        {"CONTA", "11.4.1"},
                                        {"DESCRICAO", "Estoques"},
                                        {"ATIVA", 1}});
    insere("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "1142"},
                                        {"CODIGO_EMPRESA", 1},
                                        {"CONTA", "11.4.2"},
                                        {"DESCRICAO", "Inativa"},
                                        {"ATIVA", 0}});
    efd::TF_ExportacaoEFD316 &f = abre();
    opcao(f.cxRadioGroup2ValorUnitario, 2);
    EXPECT_TRUE(f.Ed_TabelaPreco->isVisible());
    struct Caso {
        const char *digitado, *descricao, *edit;
        double sequencial;
        bool recusa;
    };
    for (const Caso &c :
         {Caso{"0", "<Nenhuma>", "0", 0, false}, Caso{"", "<Nenhuma>", "0", 0, false},
          Caso{"40", "Estoque", "40", 5, false}, Caso{"41", "Estoque", "", 0, true}}) {
        SCOPED_TRACE(c.digitado);
        f.Ed_TabelaPreco->setValue(c.digitado);
        const size_t avisos = mensagens.size();
        ui::guarded([&] { f.Ed_TabelaPrecoExit(); });
        EXPECT_EQ(f.L_DescricaoTabela->text().toStdString(), c.descricao);
        EXPECT_EQ(f.Ed_TabelaPreco->value(), c.edit);
        EXPECT_EQ(f.nSeq_TabelaPreco, c.sequencial);
        EXPECT_EQ(mensagens.size(), avisos + (c.recusa ? 1 : 0));
        if (c.recusa) {
            EXPECT_EQ(mensagens.back(), "Tabela de Preço não cadastrada ou está cancelada!");
        }
    }

    for (const char *conta : {"11.4.1", "11.4.2", "99"}) {
        SCOPED_TRACE(conta);
        f.DBEdtConta->setValue(conta);
        ui::guarded([&] { f.DBEdtContaExit(); });
        const bool aceita = std::string(conta) == "11.4.1";
        EXPECT_EQ(f.vconta_contabil, aceita ? std::optional<std::string>("1141") : std::nullopt);
        EXPECT_EQ(f.DBEdtConta->value(), aceita ? conta : "");
        EXPECT_EQ(f.lblContaContabil->text().toStdString(), aceita ? "Estoques" : "");
        if (!aceita) {
            EXPECT_EQ(mensagens.back(), "Conta Contábil inexistente, inativa ou não pertence à "
                                        "empresa selecionada! Por favor, verifique!");
        }
    }
}

TEST_F(Inventario, ATypedBaseDateSurvivesLeavingIt) {
    efd::TF_ExportacaoEFD316 &f = abre("29/02/2024");
    EXPECT_EQ(f.cxdDataBase->value(), "29/02/2024");
    EXPECT_EQ(f.Q_InventarioEFD.recordCount(), 1);
    // Unticked, the options go back to their closed state.
    f.CheckBox2->click();
    EXPECT_EQ(f.cxdDataBase->value(), "");
    EXPECT_FALSE(f.GroupBox1->isVisible());
    EXPECT_EQ(f.height(), 335);
}

TEST_F(Inventario, TheItemSearchByButtonOrF3PutsTheChosenCodeWithItsDescriptionAndUnit) {
    efd::TF_ExportacaoEFD316 &f = abre();
    processa(2);
    std::string escolhido;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form) {
            framework::TF_PesquisaGlobal5 &p = *framework::F_PesquisaGlobal5;
            EXPECT_TRUE(p.Query.locate("Código", db::Value(escolhido)));
            p.B_OK->click();
        }
        return ui::ModalResult::Cancel;
    };
    const std::function<void()> formas[] = {
        [&] { f.cxGrid1->columnByField("COD_ITEM")->clickButton(); },
        [&] {
            f.cxGrid1->setSelectedColumn(0);
            int tecla = Qt::Key_F3;
            f.cxGrid1->onKeyDown(tecla, Qt::NoModifier);
            EXPECT_EQ(tecla, 0);
        }};
    const std::pair<const char *, const char *> itens[] = {{"1001", "Alcatra bovina"},
                                                           {"M3001", "Faca de desossa"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        f.b_AdicionaProduto->click();
        escolhido = itens[i].first;
        formas[i]();
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("COD_ITEM").asString(), itens[i].first);
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), itens[i].second);
        f.Q_InventarioEFD.post();
    }
    responde = nullptr;
    EXPECT_EQ(vistos(),
              (std::vector<std::string>{"29/02/2024|1001|5|10||0||", "31/03/2024|1001||||||",
                                        "31/03/2024|M3001||||||"}));
}

TEST_F(Inventario, TheAccountSearchOffersTheCompanysActiveAccounts) {
    for (auto [codigo, empresa, conta, ativa] :
         {std::tuple{"1141", 1, "11.4.1", 1}, std::tuple{"1142", 1, "11.4.2", 0},
          std::tuple{"2141", 2, "21.4.1", 1}, std::tuple{"3141", 3, "31.4.1", 1}}) {
        insere("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", codigo},
                                            {"CODIGO_EMPRESA", empresa},
                                            {"CONTA", conta},
                                            {"DESCRICAO", std::string("Conta ") + conta},
                                            {"ATIVA", ativa}});
    }
    // Company 1 is a branch of company 2, which keeps accounts for it.
    insere("KORVA_FIS.FILIAL", {{"CODIGO_EMPRESA", 2}, {"CODIGO_EMPRESA_FILIAL", 1}});
    efd::TF_ExportacaoEFD316 &f = abre();
    std::vector<std::string> oferecidas;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form) {
            framework::TF_PesquisaGlobal5 &p = *framework::F_PesquisaGlobal5;
            for (p.Query.first(); !p.Query.eof(); p.Query.next())
                oferecidas.push_back(p.Query.field(0).asString());
            EXPECT_TRUE(p.Query.locate("Conta Contábil", db::Value("11.4.1")));
            p.B_OK->click();
        }
        return ui::ModalResult::Cancel;
    };
    f.b_conta_contabil->click();
    responde = nullptr;
    EXPECT_EQ(oferecidas, (std::vector<std::string>{"11.4.1", "21.4.1"}));
    EXPECT_EQ(f.DBEdtConta->value(), "11.4.1");
    EXPECT_EQ(f.lblContaContabil->text().toStdString(), "Conta 11.4.1");
    EXPECT_EQ(f.vconta_contabil, std::optional<std::string>("1141"));
}

// 2.0.14 and 2.0.13 rebuild their own base date alone too, and their audit line names the
// writer's company where the others name the session's (0 here).
TEST_F(Inventario, TheOlderCodesRebuildTheirBaseDateAloneAndNameTheWritersCompany) {
    for (const auto &[versao, empresa] :
         {std::pair{&efd::kVersao214, "1"}, std::pair{&efd::kVersao213, "1"},
          std::pair{&efd::kVersao316, "0"}}) {
        SCOPED_TRACE(versao->codigo);
        executa("DELETE FROM KORVA.LOG_KORVA");
        executa("DELETE FROM KORVA_FIS.INVENTARIO_EFD WHERE DATA_BASE = TO_DATE('31/03/2024', "
                "'DD/MM/YYYY')");
        form = std::make_unique<efd::TF_ExportacaoEFD316>(nullptr, 1, static_cast<int>(id), 1,
                                                          data(2024, 3, 1), data(2024, 3, 31),
                                                          caminho, std::nullopt, *versao);
        form->showModeless();
        form->CheckBox2->click();
        if (!form->chkRegistroH010->isChecked())
            form->chkRegistroH010->click();
        processa(0);
        const std::vector<std::string> v = vistos();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v.front(), "29/02/2024|1001|5|10||0||");
        EXPECT_EQ(auditoria(), std::string("F_ExportacaoEFD/Insert/ Empresa: ") + empresa +
                                   " Período: 01/03/2024 a 31/03/2024 Data Base: 31/03/2024 "
                                   "Opção de Inclusão: Valores do Sistema");
        form.reset();
    }
}

// 3.0.1 saves an item's stock per warehouse, with its ownership and participant, and writes
// an H010 line for the own stock and one for the third party's from them; 2.0.21 saves the item
// once, its quantities summed, and writes it once.
TEST_F(Inventario, ThirteenSavesAnItemPerWarehouseAndTwelveOnce) {
    const std::string t = std::to_string(terceiro);
    struct Caso {
        const efd::VersaoEfd *versao;
        std::vector<std::string> salvos, h010;
    };
    for (const Caso &c :
         {Caso{&efd::kVersao301,
               {"31/03/2024|1001|100,5|10,46|1051,23|0||1",
                "31/03/2024|1001|20|10,46|209,2|2|" + t + "|2",
                "31/03/2024|M3001|12|3,333333|40|0||1"},
               {"|H010|1001|KG|100,500|10,460000|1051,23|0|||246|1051,23|",
                "|H010|1001|KG|20,000|10,460000|209,20|2|" + t + "||246|209,20|",
                "|H010|M3001|UN|12,000|3,333333|40,00|0|||246|40,00|"}},
          Caso{&efd::kVersao221,
               {"31/03/2024|1001|120,5|10,46|1260,43|||", "31/03/2024|M3001|12|3,333333|40|||"},
               {"|H010|1001|KG|120,500|10,460000|1260,43|0|||246|1260,43|",
                "|H010|M3001|UN|12,000|3,333333|40,00|0|||246|40,00|"}}}) {
        SCOPED_TRACE(c.versao->codigo);
        executa("DELETE FROM KORVA_FIS.INVENTARIO_EFD WHERE DATA_BASE = TO_DATE('31/03/2024', "
                "'DD/MM/YYYY')");
        executa("DELETE FROM KORVA_FIS.INVENTARIO_EFD WHERE DATA_BASE = TO_DATE('29/02/2024', "
                "'DD/MM/YYYY')");
        form = std::make_unique<efd::TF_ExportacaoEFD316>(nullptr, 1, static_cast<int>(id), 1,
                                                          data(2024, 3, 1), data(2024, 3, 31),
                                                          caminho, std::nullopt, *c.versao);
        form->showModeless();
        form->CheckBox2->click();
        if (!form->chkRegistroH010->isChecked())
            form->chkRegistroH010->click();
        processa(0);
        EXPECT_EQ(vistos(), c.salvos);
        opcao(form->cxRadioGroup3, 1);
        ui::guarded([this] { form->B_Imprime->click(); });
        ASSERT_TRUE(form->ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        EXPECT_EQ(de(linhas(), "H010"), c.h010);
        EXPECT_FALSE(linha("0150|" + t).empty());
        form.reset();
    }
}

} // namespace
