#include "fixture.h"

#include "common/rotinas_texto.h"
#include "ui/application.h"

#include <QTest>

using apuracao::TF_ApuracaoIcmsIPI;

namespace {

erpdb::HistoryData historico(const char *descricao, const char *tipo, bool estorno = false) {
    erpdb::HistoryData h;
    h.description = descricao;
    h.type = tipo;
    h.reversal = estorno;
    return h;
}

db::Value campo(TF_ApuracaoIcmsIPI &l, const char *nome) {
    return l.MainTable.fieldByName(nome).value();
}

} // namespace

// Codes 3 and 7 share one CNPJ (stored with blanks around it), 5 has its own.
class ListaEmpresas : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(3, " 11222333000181 ");
        empresa(7, "11222333000181");
        empresa(5, "44555666000105", "GO");
    }
};

TEST_F(ListaEmpresas, AUserSeesEachCnpjOnceUnderItsLowestCodeWhenAllowedOnThatCode) {
    struct Caso {
        std::vector<int> permitidas;
        std::vector<std::string> razoes;
    } casos[] = {
        {{3}, {"(CNPJ: 11.222.333/0001-81) Frigorífico Teste 3"}},
        {{7}, {}}, // the right is tested on the lowest code only
        {{7, 5}, {"(CNPJ: 44.555.666/0001-05) Frigorífico Teste 5"}},
        {{3, 5, 7},
         {"(CNPJ: 11.222.333/0001-81) Frigorífico Teste 3",
          "(CNPJ: 44.555.666/0001-05) Frigorífico Teste 5"}},
    };
    int n = 0;
    for (const Caso &c : casos) {
        const std::string usuario = "USUARIO" + std::to_string(++n);
        reconecta("KORVA");
        builder().addUser(usuario, false, false, false, c.permitidas);
        reconecta(usuario);
        TF_ApuracaoIcmsIPI &l = abreLista();
        std::vector<std::string> vistas;
        for (int i = 0; i < l.cmbEmpresa->count(); ++i)
            vistas.push_back(l.cmbEmpresa->itemText(i).toStdString());
        EXPECT_EQ(vistas, c.razoes) << usuario;
    }
    reconecta("KORVA");
    TF_ApuracaoIcmsIPI &l = abreLista();
    ASSERT_TRUE(l.QryEmpresa.locate("CODIGO_EMPRESA", db::Value(3)));
    EXPECT_EQ(l.QryEmpresa.fieldByName("QTDE_CGC").asInteger(), 2);
    EXPECT_EQ(l.QryEmpresa.fieldByName("LISTA_EMPRESA").asString(), "3,7");
    EXPECT_EQ(l.QryEmpresa.fieldByName("RAZAO").asString(), "(03) Frigorífico Teste 3");
}

TEST_F(ListaEmpresas, ChoosingACompanyShowsItsAssessmentsNewestFirstWithoutPartials) {
    const long jan = builder().addAssessment(3, 2024, 1);
    const long fev = builder().addAssessment(3, 2024, 2);
    builder().addPartial(fev, 3, data(2024, 2, 1), data(2024, 2, 15), "SP");
    const long outra = builder().addAssessment(5, 2024, 2);
    TF_ApuracaoIcmsIPI &l = abreLista();
    l.cmbEmpresa->chooseKey(db::Value(3));
    ASSERT_EQ(l.cxGrid1->rowCount(), 2);
    EXPECT_EQ(l.cxGrid1->cellText(0, 0), std::to_string(fev));
    EXPECT_EQ(l.cxGrid1->cellText(1, 0), std::to_string(jan));
    EXPECT_EQ(l.cxGrid1->cellText(0, 1), "018");
    EXPECT_EQ(l.cxGrid1->cellText(0, 2), "01/02/2024");
    l.cmbEmpresa->chooseKey(db::Value(5));
    ASSERT_EQ(l.cxGrid1->rowCount(), 1);
    EXPECT_EQ(l.cxGrid1->cellText(0, 0), std::to_string(outra));
}

class NovaApuracao : public AssessmentFixture {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Teste";
        c.cnpj = "11222333000181";
        c.extra = {{"GERA_BLOCO_1400", 1}};
        builder().addCompany(c);
        hoje = common::DataHoraServidor();
    }
    db::DateTime hoje{};
};

TEST_F(NovaApuracao, TakesItsKeyFromTheSequenceAndTheDefaultsOfANewRecord) {
    const long anterior = builder().addAssessment(1, 2020, 1,
                                                  {{"NOME_CONTADOR", "Maria Contadora"},
                                                   {"CRC_CONTADOR", "MS-012345/O"},
                                                   {"CPF_CONTADOR", 12345678909LL},
                                                   {"ID_ENTIDADE_ESCRITORIO", 0},
                                                   {"ATIVIDADE_PREPONDERANTE", 2},
                                                   {"SAIDA_REGISTRO_E111", 1},
                                                   {"GERA_BLOCO_1400", 0}});
    TF_ApuracaoIcmsIPI &l = abreLista();
    l.MainTable.insert();
    EXPECT_EQ(campo(l, "ID_APURACAO_ICMS").toInteger(), anterior + 1);
    EXPECT_EQ(campo(l, "CODIGO_EMPRESA").toInteger(), 1);
    EXPECT_EQ(campo(l, "TIPO").toString(), "P");
    EXPECT_EQ(campo(l, "DATA_INICIAL").toDateTime(), common::PrimeiroDiaMes(hoje));
    EXPECT_EQ(campo(l, "DATA_FINAL").toDateTime(), common::UltimoDiaMes(hoje));
    for (const char *zero : {"IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "TOTAL_DEBITO",
                             "GERA_BLOCO_K", "BLOCO_K_COMPLETO", "CONSIDERA_NOTA_CANCELADA_1100"})
        EXPECT_EQ(campo(l, zero).toString(), "0") << zero;
    for (const char *um : {"GERA_REGISTRO_C197", "DEVOLUCAO_SAIDA_DEBITO_E110",
                           "DEVOLUCAO_SAIDA_CREDITO_E110", "DEVOLUCAO_SAIDA_E111"})
        EXPECT_EQ(campo(l, um).toString(), "1") << um;
    // Copied from the newest assessment, except an empty office and the company's 1400 flag.
    EXPECT_EQ(campo(l, "NOME_CONTADOR").toString(), "Maria Contadora");
    EXPECT_EQ(campo(l, "CRC_CONTADOR").toString(), "MS-012345/O");
    EXPECT_EQ(campo(l, "ATIVIDADE_PREPONDERANTE").toString(), "2");
    EXPECT_EQ(campo(l, "SAIDA_REGISTRO_E111").toString(), "1");
    EXPECT_TRUE(campo(l, "ID_ENTIDADE_ESCRITORIO").isNull());
    EXPECT_EQ(campo(l, "GERA_BLOCO_1400").toString(), "1");
    l.MainTable.cancel();
}

TEST_F(NovaApuracao, ProposesTheServerMonthWhenFreeElseTheMonthAfterTheNewest) {
    const db::DateTime mes = common::PrimeiroDiaMes(hoje);
    const db::DateTime seguinte = db::dates::addMonths(mes, 1);
    struct Caso {
        const char *nome;
        std::function<void(erpdb::Builder &)> monta;
        db::DateTime esperado;
    } casos[] = {
        {"sem apuração", [](erpdb::Builder &) {}, mes},
        {"mês ocupado",
         [&](erpdb::Builder &b) {
             const auto p = db::dates::decode(mes);
             b.addAssessment(1, p.year, p.month);
         },
         seguinte},
        {"parcial do dia 16",
         [&](erpdb::Builder &b) {
             const auto p = db::dates::decode(mes);
             const long m = b.addAssessment(1, p.year, p.month);
             b.addPartial(m, 1, db::DateTime{mes.days + 15}, common::UltimoDiaMes(mes));
         },
         seguinte},
    };
    for (const Caso &c : casos) {
        conn().executeNative("DELETE FROM \"KORVA_FIS.APURACAO_ICMS\"");
        conn().executeNative("DELETE FROM \"KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS\"");
        erpdb::Builder b = builder();
        c.monta(b);
        TF_ApuracaoIcmsIPI &l = abreLista();
        l.MainTable.insert();
        EXPECT_EQ(campo(l, "DATA_INICIAL").toDateTime(), c.esperado) << c.nome;
        EXPECT_EQ(campo(l, "DATA_FINAL").toDateTime(), common::UltimoDiaMes(c.esperado)) << c.nome;
        l.MainTable.cancel();
    }
}

// A new assessment of 2020 (layout 014) typed in the detail form and saved with "&Grava".
class GravacaoApuracao : public NovaApuracao {
protected:
    void grava(const std::function<void(db::Query &)> &preenche) {
        TF_ApuracaoIcmsIPI &l = abreLista();
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                db::Query &m = l.MainTable;
                m.fieldByName("DATA_INICIAL").setValue(db::Value(data(2020, 5, 1)));
                m.fieldByName("DATA_FINAL").setValue(db::Value(data(2020, 5, 31)));
                m.fieldByName("CRC_CONTADOR").setValue(db::Value("MS-1"));
                m.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(db::Value(2));
                m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(db::Value(0));
                preenche(m);
                ui::guarded([&] { l.Detalhe().B_Grava->click(); });
                return ui::ModalResult::Cancel;
            }
            return ui::ModalResult::No;
        };
        l.B_Novo->click();
    }
    long long salvas() { return conta("KORVA_FIS.APURACAO_ICMS", "DATA_INICIAL >= 43952"); }
};

TEST_F(GravacaoApuracao, ASaveThatFailsItsChecksShowsTheMessageAndSavesNothing) {
    erpdb::EntityData inativo;
    inativo.name = "Escritório Inativo";
    inativo.supplier = true;
    const long escritorio = builder().addEntity(inativo);
    conn().executeNative("UPDATE \"KORVA_MAT.FORNECEDOR\" SET SITUACAO = 'I'");
    const long credito = builder().addHistory(historico("Crédito Outros", "C"));
    const long hEstorno = builder().addHistory(historico("Estorno Débito", "D", true));

    struct Caso {
        std::string mensagem;
        std::function<void(db::Query &)> preenche;
    } casos[] = {
        {"É obrigatório informar o crc do contador! Verifique!",
         [](db::Query &m) { m.fieldByName("CRC_CONTADOR").clear(); }},
        {"Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!",
         [&](db::Query &m) {
             m.fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(db::Value(escritorio));
         }},
        {"Existem apurações no período informado, Verifique!", [](db::Query &) {}},
        {"A Classificação Estabecimento não foi informada. Por favor verifique!",
         [](db::Query &m) {
             m.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(db::Value(0));
             m.fieldByName("VERSAO_EFD").setValue(db::Value("014"));
         }},
        {"O Histórico da Devoluções de Saída deve ser informado.",
         [](db::Query &m) { m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(db::Value(1)); }},
        {"Código Histórico 999 inválido ou não cadastrado.",
         [](db::Query &m) {
             m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(db::Value(1));
             m.fieldByName("ID_HISTORICO_ICMS").setValue(db::Value(999));
         }},
        {"Atenção! O Histórico \"Crédito Outros\" Não é do tipo \"Débito\".",
         [&](db::Query &m) {
             m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(db::Value(1));
             m.fieldByName("ID_HISTORICO_ICMS").setValue(db::Value(credito));
         }},
        {"Atenção! O Histórico \"Estorno Débito\" Não pode ser do tipo \"Estorno\".",
         [&](db::Query &m) {
             m.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(db::Value(1));
             m.fieldByName("ID_HISTORICO_ICMS").setValue(db::Value(hEstorno));
         }},
    };
    for (const Caso &c : casos) {
        const bool sobreposta = c.mensagem.rfind("Existem", 0) == 0;
        conn().executeNative("DELETE FROM \"KORVA_FIS.APURACAO_ICMS\" WHERE ANO = 2020");
        if (sobreposta)
            builder().addAssessment(1, 2020, 5);
        mensagens.clear();
        grava(c.preenche);
        ASSERT_FALSE(mensagens.empty()) << c.mensagem;
        EXPECT_EQ(mensagens.front(), c.mensagem);
        EXPECT_EQ(salvas(), sobreposta ? 1 : 0) << c.mensagem;
    }
}

TEST_F(GravacaoApuracao, AValidNewAssessmentIsSavedWithItsYearAndMonth) {
    grava([](db::Query &m) {
        // A non-industrial activity drops the classification instead of refusing.
        m.fieldByName("EFD_CLAS_ESTAB_IND").setValue(db::Value("01"));
    });
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    ASSERT_EQ(salvas(), 1);
    EXPECT_EQ(scalar("SELECT ANO || '/' || MES || ' ' || NVL(EFD_CLAS_ESTAB_IND, '-') FROM "
                     "\"KORVA_FIS.APURACAO_ICMS\"")
                  .toString(),
              "2020/5 -");
}

class ExclusaoApuracao : public NovaApuracao {
protected:
    // An assessment with a row in every dependent table; returns its id.
    long apuracaoCompleta(int mes) {
        erpdb::Builder b = builder();
        const long id = b.addAssessment(1, 2024, mes);
        b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", id}, {"CODIGO_EMPRESA", 1}});
        b.insert("KORVA_FIS.APURACAO_IPI_ITEM",
                 {{"ID_APURACAO_IPI_ITEM", id * 10}, {"ID_APURACAO_IPI", id}, {"VALOR", 1}});
        b.insert("KORVA_FIS.APURACAO_ICMS_ST",
                 {{"ID_APURACAO_ICMS_ST", id * 10}, {"ID_APURACAO_ICMS", id}, {"UF", "SP"}});
        b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM",
                 {{"ID_APURACAO_ICMS_ST_ITEM", id * 10}, {"ID_APURACAO_ICMS_ST", id * 10}});
        b.insert("KORVA_FIS.APURACAO_DIFAL",
                 {{"ID_APURACAO_DIFAL", id * 10}, {"ID_APURACAO_ICMS", id}, {"ORIGEM", "D"}});
        b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM",
                 {{"ID_APURACAO_DIFAL_ITEM", id * 10}, {"ID_APURACAO_DIFAL", id * 10}});
        const long h = b.addHistory(historico("Outros débitos", "D"));
        const long item = b.addAdjustment(id, h, 10);
        b.insert("KORVA_FIS.RESSARCIMENTO",
                 {{"ID_RESSARCIMENTO", id * 10}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                 {{"ID_HIST_ICMS_ADICIONAIS", id * 10}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC",
                 {{"ID_HISTORICO_ICMS_DOC", id * 10}, {"ID_APURACAO_ICMS_ITEM", item}});
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                 {{"ID_DOC_ITEM", id * 10}, {"ID_HISTORICO_ICMS_DOC", id * 10}});
        return id;
    }
    // Rows of every dependent table that belong to the assessment.
    long long dependentes(long id) {
        const std::string i = std::to_string(id), k = std::to_string(id * 10);
        return conta("KORVA_FIS.APURACAO_IPI", "ID_APURACAO_IPI = " + i) +
               conta("KORVA_FIS.APURACAO_IPI_ITEM", "ID_APURACAO_IPI = " + i) +
               conta("KORVA_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS = " + i) +
               conta("KORVA_FIS.APURACAO_ICMS_ST_ITEM", "ID_APURACAO_ICMS_ST = " + k) +
               conta("KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_ICMS = " + i) +
               conta("KORVA_FIS.APURACAO_DIFAL_ITEM", "ID_APURACAO_DIFAL = " + k) +
               conta("KORVA_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS = " + i) +
               conta("KORVA_FIS.RESSARCIMENTO", "ID_RESSARCIMENTO = " + k) +
               conta("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS", "ID_HIST_ICMS_ADICIONAIS = " + k) +
               conta("KORVA_FIS.HISTORICO_ICMS_DOC", "ID_HISTORICO_ICMS_DOC = " + k) +
               conta("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", "ID_DOC_ITEM = " + k);
    }
};

TEST_F(ExclusaoApuracao, DeletingRemovesTheDependentRowsAndNothingElse) {
    const long fica = apuracaoCompleta(1);
    const long sai = apuracaoCompleta(2);
    const long parcial = builder().addPartial(sai, 1, data(2024, 2, 1), data(2024, 2, 10));
    ASSERT_EQ(dependentes(sai), 11);
    TF_ApuracaoIcmsIPI &l = abreLista();
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(sai)));
    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Yes; };
    l.B_Exclui->click();
    EXPECT_EQ(mensagens, std::vector<std::string>{"Deseja excluir registro?"});
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS", "ID_APURACAO_ICMS = " + std::to_string(sai)), 0);
    EXPECT_EQ(dependentes(sai), 0);
    EXPECT_EQ(dependentes(fica), 11);
    // Its partial goes with it, link included, so nothing keeps the month taken.
    EXPECT_EQ(conta("KORVA_FIS.APURACAO_ICMS", "ID_APURACAO_ICMS = " + std::to_string(parcial)), 0);
    EXPECT_EQ(conta("KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS"), 0);
    EXPECT_TRUE(l.VerificaSeDataDisponivel(1, data(2024, 2, 5)));
}

TEST_F(ExclusaoApuracao, AClosedAssessmentOrANoIsLeftUntouched) {
    const long fechada = apuracaoCompleta(1);
    conn().executeNative("UPDATE \"KORVA_FIS.APURACAO_ICMS\" SET DATA_FECHAMENTO = 45350");
    const long aberta = apuracaoCompleta(2);
    TF_ApuracaoIcmsIPI &l = abreLista();

    responde = [](const ui::DialogRequest &) { return ui::ModalResult::No; };
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(aberta)));
    l.B_Exclui->click();
    EXPECT_EQ(dependentes(aberta), 11);

    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Yes; };
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_ICMS", db::Value(fechada)));
    try {
        l.B_Exclui->click();
        FAIL() << "a closed assessment was deleted";
    } catch (const std::exception &e) {
        EXPECT_EQ(std::string(e.what()),
                  "Operação não permitida! \r O Regsitro de Apuração está fechado.");
    }
    EXPECT_EQ(dependentes(fechada), 11);
    EXPECT_EQ(l.MainTable.recordCount(), 2);
}
