#pragma once

#include "fixture_apuracao.h"

#include "assessment/apuracao_parcial.h"

// March 2024 of company 1 in MS, computed on 01/04/2024, with a partial from the 1st to the
// 15th whose ICMS payment data is filled in. In the partial's days, sales to São Paulo:
// - on the 1st at 00:00:00: goods 1.000,00, ICMS 12% 120,00, IPI 5% 50,00;
// - on the 15th at 23:59:59: goods 100,00, IPI 7% 7,00;
// and, on the 16th at 00:00:00 (outside it), goods 200,00 with IPI 3% 6,00.
class CalculoParcial : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        b.insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS", {{"ID_TABELA_OBRIGACAO_ICMS", 7},
                                                     {"CODIGO_OBRIGACAO", "000"},
                                                     {"DESCRICAO", "ICMS a recolher"}});
        erpdb::EntityData cliente;
        cliente.name = "Cliente SP";
        cliente.uf = "SP";
        entidade = b.addEntity(cliente);
        auto venda = [&](long numero, db::DateTime quando, double preco, double icms, double ipi) {
            erpdb::NoteData n;
            n.entity = entidade;
            n.number = numero;
            n.issued = quando;
            erpdb::ItemData i;
            i.cfop = 6101;
            i.unitPrice = preco;
            i.icmsRate = icms;
            i.ipiRate = ipi;
            b.addOutgoing(n, {i});
        };
        venda(1, db::dates::encode(2024, 3, 1, 0, 0, 0), 1000, 12, 5);
        venda(2, db::dates::encode(2024, 3, 15, 23, 59, 59), 100, 0, 7);
        venda(3, db::dates::encode(2024, 3, 16, 0, 0, 0), 200, 0, 3);
        const erpdb::Columns comuns{{"CRC_CONTADOR", "MS-1"}, {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}};
        erpdb::Columns mar = comuns;
        mar.insert({{"DATA_APURACAO", data(2024, 4, 1)}, {"USUARIO_APURACAO", "ANA"}});
        marco = b.addAssessment(1, 2024, 3, mar);
        parcial = b.addPartial(marco, 1, data(2024, 3, 1), data(2024, 3, 15));
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET CRC_CONTADOR = 'MS-1', "
                       "ID_TABELA_OBRIGACAO_ICMS = 7, CODIGO_RECEITA_EFD = '046-2', "
                       "DATA_VENCIMENTO_RECOLHER = TO_DATE('09/04/2024', 'DD/MM/YYYY') "
                       "WHERE ID_APURACAO_ICMS = " +
                           std::to_string(parcial),
                       {});
        b.insert(
            "KORVA_FIS.HISTORICO_IPI",
            {{"ID_HISTORICO_IPI", 1}, {"DESCRICAO", "Dedução"}, {"TIPO", "E"}, {"ESTORNO", 0}});
    }
    // Opens the detail form on March and the partial form on the partial, runs `olha` while
    // it is shown, and closes both.
    void abreParcial(
        const std::function<void(apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial &)> &olha) {
        abreDetalhe(1, marco, [&](apuracao::TF_ApuracaoIcmsIPIDetalhe &d) {
            ASSERT_TRUE(d.Q_ApuracaoParcial.locate("ID_APURACAO_ICMS", db::Value(parcial)));
            bool mostrado = false;
            respostaDialogo = [&](const ui::DialogRequest &r) {
                if (r.type == ui::DialogRequest::Type::Form && !mostrado) {
                    mostrado = true;
                    olha(d.ApuracaoParcial());
                    return ui::ModalResult::Cancel;
                }
                // A copy runs: a handler may put another in its place while it runs.
                if (auto h = noParcial)
                    return h(r);
                return ui::ModalResult::No;
            };
            clica(d.B_ModificaApuracaoParcial);
            respostaDialogo = nullptr;
            EXPECT_TRUE(mostrado);
        });
    }
    std::string daParcial(const std::string &coluna, const char *tabela = "APURACAO_ICMS") {
        const std::string t = tabela;
        return visto("SELECT " + coluna + " FROM KORVA_FIS." + t + " WHERE ID_" + t + " = " +
                     std::to_string(parcial));
    }
    std::string livro(apuracao::TF_ApuracaoIcmsIPIDetalheApuracaoParcial &f,
                      const std::string &nome) {
        return ui::require<ui::DBText>(f, nome).text().toStdString();
    }
    // Forms and questions that come while the partial form is shown (default No).
    std::function<ui::ModalResult(const ui::DialogRequest &)> noParcial;
    long entidade = 0, marco = 0, parcial = 0;
};
