#include "fixture_apuracao.h"

#include "assessment/altera_credito_presumido.h"

#include "db/error.h"
#include "db/routines.h"
#include "framework/pesquisa_global_instancias.h"

#include <QTest>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;
using Lote = apuracao::TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;

namespace {

constexpr const char *kProcedimento = "KORVA_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO";

// Records the arguments of each batch call ("NAME=value ...") and the items under key 99, then
// runs the stand-in (or fails when `falha` is set).
class EspiaoLote {
public:
    EspiaoLote() : original_(*db::Routines::instance().procedure(kProcedimento)) {
        db::Routines::instance().addProcedure(kProcedimento, [this](db::ProcedureCall &c) {
            std::string s;
            for (const db::CallArg &a : c.args())
                s += (s.empty() ? "" : " ") + a.name + "=" + a.value.toString();
            chamadas.push_back(s);
            auto cur = c.connection().query(
                "SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99 ORDER BY NUMERO", {});
            itens.clear();
            while (cur->next())
                itens.push_back(cur->value(0).toInteger());
            original_(c);
            if (falha)
                throw db::Error("ORA-20001: falha no lote");
        });
    }
    ~EspiaoLote() { db::Routines::instance().addProcedure(kProcedimento, original_); }
    std::vector<std::string> chamadas;
    std::vector<long long> itens;
    bool falha = false;

private:
    db::Procedure original_;
};

} // namespace

// March 2024 of company 1: three outgoing items (Picanha and Alcatra to MS, Costela to SP) and
// one incoming; histories 7 (credit) and 8.
class LoteCreditoPresumido : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        erpdb::EntityData ms, sp;
        ms.name = "Cliente MS";
        ms.uf = "MS";
        sp.name = "Cliente SP";
        sp.uf = "SP";
        auto item = [](const char *descricao, double preco) {
            erpdb::ItemData i;
            i.description = descricao;
            i.unitPrice = preco;
            i.icmsRate = 12;
            return i;
        };
        erpdb::NoteData n1;
        n1.entity = b.addEntity(ms);
        n1.issued = data(2024, 3, 5);
        b.addOutgoing(n1, {item("Picanha", 100), item("Alcatra", 200)});
        erpdb::NoteData n2 = n1;
        n2.entity = b.addEntity(sp);
        n2.number = 2;
        b.addOutgoing(n2, {item("Costela", 300)});
        erpdb::NoteData e1 = n1;
        e1.number = 10;
        erpdb::ItemData boi = item("Boi", 1000);
        boi.cfop = 1101;
        b.addIncoming(e1, {boi});
        for (auto [id, nome] :
             {std::pair{7L, "Crédito presumido carnes"}, std::pair{8L, "Crédito outorgado"}}) {
            erpdb::HistoryData h;
            h.id = id;
            h.description = nome;
            h.type = "C";
            b.addHistory(h);
        }
        marco = b.addAssessment(1, 2024, 3);
    }
    long item(const std::string &descricao) {
        return static_cast<long>(
            scalar("SELECT ID_ITEM_NOTA FROM KORVA_NFE.ITEM_NOTA WHERE DESCRICAO = '" + descricao +
                   "'")
                .toInteger());
    }
    static void marca(TF_ApuracaoIcmsIPIDetalhe &d, db::Query &q, long id) {
        ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(id)));
        q.edit();
        q.fieldByName("SELECIONADO").setAsInteger(1);
        q.post();
        (void)d;
    }
    // Opens March, marks Picanha and Costela, hides Costela by the state filter, and clicks the
    // outgoing batch button; `preenche` fills the batch form (shown modally) and clicks Grava.
    void lote(const std::function<void(Lote &)> &preenche,
              const std::function<void(TF_ApuracaoIcmsIPIDetalhe &)> &depois = {}) {
        abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            d.PageControl1->setActivePage(d.TabSheet2);
            d.PageControl1Change();
            db::Query &q = d.Q_NotaSaidaICMS;
            marca(d, q, item("Picanha"));
            marca(d, q, item("Costela"));
            d.cxGrid1->columnByField("UF")->setFilterText("MS");
            ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(item("Alcatra"))));
            respostaDialogo = [&](const ui::DialogRequest &r) {
                if (r.type == ui::DialogRequest::Type::Form) {
                    Lote &l = *apuracao::F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
                    EXPECT_EQ(l.V_TipoNota, "S");
                    preenche(l);
                    return ui::ModalResult::None;
                }
                return resposta;
            };
            clica(d.SpdB_CreditoPresumido_Debito);
            EXPECT_EQ(apuracao::F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito, nullptr);
            if (depois)
                depois(d);
        });
    }
    static void grava(Lote &l) {
        ui::guarded([&] { l.B_Grava->click(); });
    }
    static void marcaCaixa(ui::CheckBox *c) { c->click(); }
    ui::ModalResult resposta = ui::ModalResult::Yes;
    long marco = 0;
};

TEST_F(LoteCreditoPresumido, OnlyTheShownMarkedItemsGoToKey99AndComeBackUnmarked) {
    EspiaoLote espiao;
    lote(
        [&](Lote &l) {
            marcaCaixa(l.ckbCodAjusteDocFiscal);
            l.Edt_CodigoAjuste->setValue("MS10000001");
            marcaCaixa(l.ckbAliquota);
            l.Edt_Aliquota->setText("3,5");
            grava(l);
        },
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            db::Query &q = d.Q_NotaSaidaICMS;
            // The row current before the batch is current again.
            EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Alcatra");
            ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(item("Picanha"))));
            EXPECT_EQ(q.fieldByName("SELECIONADO").asInteger(), 0);
            EXPECT_EQ(q.fieldByName("COD_AJUSTE_CREDITO_PRESUMIDO").asString(), "MS10000001");
            EXPECT_EQ(q.fieldByName("ALIQUOTA_CREDITO_PRESUMIDO").asFloat(), 3.5);
            EXPECT_EQ(q.fieldByName("VALOR_CREDITO_PRESUMIDO").asFloat(), 3.5); // 3,5% of 100
            ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(item("Costela"))));
            EXPECT_EQ(q.fieldByName("SELECIONADO").asInteger(), 1); // hidden: not in the batch
            EXPECT_FALSE(d.AtualizaCreditoPresumidoManual());
        });
    EXPECT_EQ(espiao.itens, std::vector<long long>{item("Picanha")});
    EXPECT_EQ(visto("SELECT COD_AJUSTE_CREDITO_PRESUMIDO || ' ' || VALOR_CREDITO_PRESUMIDO FROM "
                    "KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE DESCRICAO = 'Picanha'"),
              "MS10000001 3,5");
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE "
                    "COD_AJUSTE_CREDITO_PRESUMIDO IS NOT NULL"),
              "1");
}

TEST_F(LoteCreditoPresumido, TheTenParametersFollowTheTickedBoxes) {
    struct Caso {
        const char *nome;
        std::function<void(Lote &)> preenche;
        const char *chamada;
    };
    const Caso casos[] = {
        {"only the base box", [](Lote &l) { marcaCaixa(l.ckbAtualizaBaseCalculo); },
         "P_ATUALIZA_COD_AJUSTE_DOC=0 P_COD_AJUSTE_DOC= P_ATUALIZA_COD_AJUSTE_APURA=0 "
         "P_COD_AJUSTE_APURACAO= P_ATUALIZA_HISTORICO=0 P_CODIGO_HISTORICO=0 "
         "P_ATUALIZA_ALIQUOTA=0 P_ALIQUOTA=0 P_ATUALIZA_BASE_VALOR=1 TIPO=S"},
        {"a history typed but not ticked",
         [](Lote &l) {
             marcaCaixa(l.ckbCodAjusteApuracaoICMS);
             l.Edt_CodigoAjusteApuracao->setValue("MS020002");
             marcaCaixa(l.ckbHistorico);
             l.Edt_Historico->setText("8");
             marcaCaixa(l.ckbHistorico);
         },
         "P_ATUALIZA_COD_AJUSTE_DOC=0 P_COD_AJUSTE_DOC= P_ATUALIZA_COD_AJUSTE_APURA=1 "
         "P_COD_AJUSTE_APURACAO=MS020002 P_ATUALIZA_HISTORICO=0 P_CODIGO_HISTORICO=8 "
         "P_ATUALIZA_ALIQUOTA=0 P_ALIQUOTA=0 P_ATUALIZA_BASE_VALOR=0 TIPO=S"},
        {"the rate ticks the base box",
         [](Lote &l) {
             marcaCaixa(l.ckbAliquota);
             EXPECT_TRUE(l.ckbAtualizaBaseCalculo->isChecked());
             EXPECT_FALSE(l.ckbAtualizaBaseCalculo->isEnabled());
             l.Edt_Aliquota->setText("2,25");
         },
         "P_ATUALIZA_COD_AJUSTE_DOC=0 P_COD_AJUSTE_DOC= P_ATUALIZA_COD_AJUSTE_APURA=0 "
         "P_COD_AJUSTE_APURACAO= P_ATUALIZA_HISTORICO=0 P_CODIGO_HISTORICO=0 "
         "P_ATUALIZA_ALIQUOTA=1 P_ALIQUOTA=2,25 P_ATUALIZA_BASE_VALOR=1 TIPO=S"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EspiaoLote espiao;
        lote([&](Lote &l) {
            c.preenche(l);
            grava(l);
        });
        ASSERT_EQ(espiao.chamadas.size(), 1u);
        EXPECT_EQ(espiao.chamadas[0], c.chamada);
        lista.reset();
    }
}

TEST_F(LoteCreditoPresumido, ClearingQuestionsAskForEmptyInputsAndARateOfExactly0) {
    struct Caso {
        const char *nome;
        std::function<void(Lote &)> preenche;
        std::vector<std::string> perguntas;
    };
    auto pergunta = [](const std::string &campo) {
        return "Deseja mesmo limpar o campo \"" + campo +
               "\" do Credito Presumido ou Outorgado para as linhas selecionadas?";
    };
    const Caso casos[] = {
        {"empty code and history",
         [](Lote &l) {
             marcaCaixa(l.ckbCodAjusteDocFiscal);
             marcaCaixa(l.ckbHistorico);
         },
         {pergunta("Código Ajuste Doc. Fiscal"), pergunta("Histórico")}},
        {"rate 0",
         [](Lote &l) {
             marcaCaixa(l.ckbAliquota);
             l.Edt_Aliquota->setText("0");
         },
         {pergunta("Alíquota")}},
        {"rate 0,00",
         [](Lote &l) {
             marcaCaixa(l.ckbAliquota);
             l.Edt_Aliquota->setText("0,00");
         },
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EspiaoLote espiao;
        mensagens.clear();
        lote([&](Lote &l) {
            c.preenche(l);
            grava(l);
        });
        EXPECT_EQ(mensagens, c.perguntas);
        EXPECT_EQ(espiao.chamadas.size(), 1u);
        lista.reset();
    }
}

TEST_F(LoteCreditoPresumido, ARefusedQuestionNoOptionOrAFailedBatchChangesNothing) {
    EspiaoLote espiao;
    resposta = ui::ModalResult::No;
    lote(
        [&](Lote &l) {
            marcaCaixa(l.ckbCodAjusteDocFiscal);
            grava(l);
            EXPECT_TRUE(l.isVisible());
            marcaCaixa(l.ckbCodAjusteDocFiscal);
            mensagens.clear();
            grava(l);
            EXPECT_EQ(mensagens, std::vector<std::string>{
                                     "Atenção! Nenhuma opção foi marcada. Por favor verifique!"});
            EXPECT_TRUE(espiao.chamadas.empty());
            marcaCaixa(l.ckbHistorico);
            l.Edt_Historico->setText("99");
            mensagens.clear();
            grava(l);
            EXPECT_EQ(mensagens,
                      std::vector<std::string>{"Código Histórico 99 inválido ou não cadastrado."});
            EXPECT_TRUE(espiao.chamadas.empty());

            l.Edt_Historico->setText("7");
            espiao.falha = true;
            grava(l);
            EXPECT_EQ(espiao.chamadas.size(), 1u);
            EXPECT_TRUE(l.isVisible());
        },
        [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            db::Query &q = d.Q_NotaSaidaICMS;
            ASSERT_TRUE(q.locate("ID_ITEM_NOTA", db::Value(item("Picanha"))));
            EXPECT_EQ(q.fieldByName("SELECIONADO").asInteger(), 1);
            EXPECT_TRUE(q.fieldByName("ID_HISTORICO_CRED_PRESUMIDO").isNull());
        });
    EXPECT_EQ(visto("SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE "
                    "ID_HISTORICO_CRED_PRESUMIDO IS NOT NULL"),
              "0");
}

TEST_F(LoteCreditoPresumido, NoMarkedRowWarnsAndOpensNothing) {
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet3);
        d.PageControl1Change();
        mensagens.clear();
        clica(d.SpdB_CreditoPresumido_Credito);
        EXPECT_EQ(mensagens, std::vector<std::string>{"Não foi selecionado Notas Entradas."});
    });
}

TEST_F(LoteCreditoPresumido, F3OnTheEmptyHistoryOpensItsSearchWithoutCheckingTheBox) {
    framework::CriaPesquisasGlobais();
    struct Libera {
        ~Libera() { framework::LiberaPesquisasGlobais(); }
    } libera;
    std::vector<std::string> avisos, formularios;
    abreDetalhe(1, marco, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        d.PageControl1->setActivePage(d.TabSheet2);
        d.PageControl1Change();
        marca(d, d.Q_NotaSaidaICMS, item("Picanha"));
        respostaDialogo = [&](const ui::DialogRequest &r) {
            if (r.type != ui::DialogRequest::Type::Form) {
                avisos.push_back(r.text);
                return ui::ModalResult::Ok;
            }
            formularios.push_back(r.formName);
            if (formularios.size() == 1) {
                Lote &l = *apuracao::F_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito;
                marcaCaixa(l.ckbHistorico);
                QApplication::setActiveWindow(&l);
                l.Edt_Historico->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                QTest::keyClick(l.windowHandle(), Qt::Key_F3);
                QApplication::processEvents();
                return ui::ModalResult::Cancel;
            }
            // The search takes the focus from the history box while it is on show.
            QApplication::setActiveWindow(r.form);
            QApplication::processEvents();
            return ui::ModalResult::Cancel;
        };
        clica(d.SpdB_CreditoPresumido_Debito);
        respostaDialogo = nullptr;
    });
    ASSERT_EQ(formularios.size(), 2u);
    EXPECT_EQ(formularios[1], "F_PesquisaGlobal5");
    EXPECT_EQ(avisos, std::vector<std::string>{});
}
