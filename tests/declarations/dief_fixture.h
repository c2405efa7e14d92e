/*
 * Prepares one closed assessment with known figures and opens the export form over it, so each
 * test adds just its own data. `SetUp` creates the company, its city and the assessment; `abre`
 * builds the query, data source and form in that order; `gera` fills in the accountant and presses
 * the button. A test must call `abre` before `gera`, since the form does not exist until then.
 * Whenever `gera` sees a newly written file, it also checks that file's sums.
 */
#pragma once

#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "declarations/exportacao_dief.h"
#include "erpdb/functions.h"

#include <memory>

namespace teste_declaracoes {

// Company 8 of Pará alone under its CNPJ, its February 2024 closed with distinct figures, and the
// DIEF form over a query of that row (as the list's MainTable hands it).
class DiefFixture : public DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        erpdb::CompanyData c;
        c.code = 8;
        c.name = "Frigorífico Paraense Ltda";
        c.cnpj = "73.829.165/0001-44";
        c.stateReg = "15.123.456-7";
        c.uf = "PA";
        c.municipality = 1501402;
        c.city = "Belém";
        c.cep = "66093-000";
        c.extra = {{"ENDERECO", "Avenida Almirante Barroso, 1500"},
                   {"BAIRRO", "Marco"},
                   {"FONE", "(91) 3222-1234"},
                   {"NOME_FANTASIA", "Frigopará"}};
        auto b = builder();
        b.addCompany(c);
        erpdb::addCity(b, {1501402, "Belém", "PA", 427, std::nullopt, "66093-000"});
        // The figures agree with each other: 7330.10 + 10.30 = 7340.40 of debit, 1120.20 + 20.40 +
        // 30.50 = 1171.10 of credit, a balance of 6169.30, and 6128.70 after the deduction. Change
        // one and the totals that depend on it must change too.
        id = b.addAssessment(8, 2024, 2,
                             {{"DATA_FECHAMENTO", db::dates::encode(2024, 3, 8)},
                              {"VALOR_SAIDA", 7330.10},
                              {"VALOR_ENTRADA", 1120.20},
                              {"ESTORNO_CREDITO", 10.30},
                              {"ESTORNO_DEBITO", 20.40},
                              {"TOTAL_DEBITO", 7340.40},
                              {"TOTAL_CREDITO", 1171.10},
                              {"SALDO_CREDOR_PERIODO_ANTERIOR", 30.50},
                              {"SALDO_DEVEDOR", 6169.30},
                              {"DEDUCAO", 40.60},
                              {"IMPOSTO_RECOLHER", 6128.70},
                              {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
    }
    // The form goes first because it holds pointers to the other two, and the data source goes
    // before the query it was built on.
    void TearDown() override {
        form.reset();
        fonte.reset();
        origem.reset();
        DeclaracaoFixture::TearDown();
    }

    // The form over the assessment `apuracao`, shown as the detail form shows it.
    declaracoes::TF_ExportacaoDIEF &abre(long apuracao = 0, const std::string &nome = "DIEF.txt") {
        // Lets a test open the form again: the old form and source must be gone before the
        // assignment below destroys their query.
        form.reset();
        fonte.reset();
        origem = std::make_unique<db::Query>();
        origem->setSql("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.MES, A.DATA_INICIAL, "
                       "A.DATA_FINAL, A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF, 'DIEF2024' "
                       "VERSAO_DIEF FROM KORVA_FIS.APURACAO_ICMS A WHERE ID_APURACAO_ICMS = :id");
        // Zero, the default, selects the assessment created in `SetUp`.
        origem->paramByName("id").setValue(db::Value(apuracao ? apuracao : id));
        origem->setCachedUpdates(true);
        origem->open();
        fonte = std::make_unique<db::DataSource>(origem.get());
        // The path is handed over with a blank at each end, while the tests look for the file at
        // the clean path, so the form has to trim it.
        form = std::make_unique<declaracoes::TF_ExportacaoDIEF>(
            nullptr, declaracoes::OrigemDief{origem.get(), fonte.get(),
                                             origem->fieldByName("CODIGO_EMPRESA").value(),
                                             " " + arquivo(nome) + " "});
        form->showModeless();
        caminho = arquivo(nome);
        return *form;
    }
    // The accountant typed in the form, and "&Gerar Arquivo".
    void gera(const std::string &contador = "Raimundo Nonato Cardoso") {
        if (!contador.empty()) {
            // A record already in edit is left so, which keeps what a test filled in before
            // calling this.
            db::Query &q = form->Q_Dief;
            if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
                q.edit();
            q.fieldByName("NOME_CONTADOR_DIEF").setAsString(contador);
        }
        // The time before the click tells a new file from one that was already there; a missing
        // file counts as the earliest time.
        const auto antes = std::filesystem::exists(caminho)
                               ? std::filesystem::last_write_time(caminho)
                               : std::filesystem::file_time_type::min();
        ui::guarded([&] { form->B_Visualiza->click(); });
        // Every file the suite writes adds up.
        if (std::filesystem::exists(caminho) &&
            std::filesystem::last_write_time(caminho) != antes) {
            EXPECT_EQ(soma::Dief(Linhas(LeBytes(caminho))), soma::Faltas{});
        }
    }
    std::vector<std::string> linhas(const std::string &nome = "DIEF.txt") {
        return Linhas(LeBytes(arquivo(nome)));
    }

    long id = 0;
    std::string caminho;
    // Declared so that default destruction, which runs in reverse, also releases the form before
    // the source and the query.
    std::unique_ptr<db::Query> origem;
    std::unique_ptr<db::DataSource> fonte;
    std::unique_ptr<declaracoes::TF_ExportacaoDIEF> form;
};

} // namespace teste_declaracoes
