#pragma once

#include "fixture_declaracoes.h"

#include "declarations/exportacao_dime.h"
#include "efd/forms/exportacao.h"

#include <memory>
#include <optional>

// Company 7 "Frigorífico Catarinense" in Santa Catarina with its assessment of March 2024, and
// the DIME form as the DIME page creates it; the file is read back by record.
class DimeFixture : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        caminho = arquivo("DIME.txt");
        empresa(7, "Frigorífico Catarinense Ltda", "77.777.777/0001-91", "254.123.456");
        auto b = builder();
        erpdb::addCity(b,
                       {4205407, "Florianópolis", "SC", std::nullopt, std::nullopt, "88010-000"});
        erpdb::addCity(b, {4106902, "Curitiba", "PR", std::nullopt, std::nullopt, "80010-000"});
        idApuracao = builder().addAssessment(7, 2024, 3);
    }
    void TearDown() override {
        form.reset();
        DeclaracaoFixture::TearDown();
    }

    void empresa(int codigo, const std::string &nome, const std::string &cnpj,
                 const std::string &ie) {
        erpdb::CompanyData c;
        c.code = codigo;
        c.name = nome;
        c.cnpj = cnpj;
        c.stateReg = ie;
        c.uf = "SC";
        c.municipality = 4205407;
        c.city = "Florianópolis";
        c.cep = "88010-000";
        builder().addCompany(c);
    }
    long entidade(const std::string &nome, const std::string &uf, const std::string &pessoa = "J",
                  const std::string &ie = "255.987.654") {
        erpdb::EntityData e;
        e.name = nome;
        e.cpfCnpj = pessoa == "F" ? "12345678909" : "55555555000191";
        e.uf = uf;
        e.municipality = uf == "SC" ? 4205407 : 4106902;
        e.stateReg = ie;
        e.personType = pessoa;
        e.customer = e.supplier = true;
        return builder().addEntity(e);
    }
    static db::DateTime dia(int d, int mes = 3) { return db::dates::encode(2024, mes, d); }
    static erpdb::ItemData item(int cfop, double valor, double aliquota, double st = 0) {
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = valor;
        i.icmsRate = aliquota;
        i.stValue = st;
        return i;
    }
    long venda(long ent, int cfop, double valor, double aliquota, int empresa = 7,
               const erpdb::Columns &nota = {}) {
        erpdb::NoteData n;
        n.company = empresa;
        n.entity = ent;
        n.number = ++numero;
        n.issued = dia(10);
        n.extra = nota;
        return builder().addOutgoing(n, {item(cfop, valor, aliquota)});
    }
    long compra(long ent, int cfop, double valor, double aliquota, int empresa = 7, double st = 0,
                const erpdb::Columns &nota = {{"ORIGEM", "N"}}) {
        erpdb::NoteData n;
        n.company = empresa;
        n.entity = ent;
        n.number = ++numero;
        n.issued = dia(5);
        n.extra = nota;
        return builder().addIncoming(n, {item(cfop, valor, aliquota, st)});
    }
    // The assessment's book figures.
    void livro(const erpdb::Columns &valores, long id = 0) {
        std::vector<db::Bind> binds;
        std::string set;
        for (const auto &[coluna, v] : valores) {
            set += (set.empty() ? "" : ", ") + coluna + " = :" + coluna;
            binds.push_back({coluna, v, v.isNumber() ? db::DataType::Float : db::DataType::Text});
        }
        binds.push_back(
            {"id", db::Value(static_cast<long long>(id ? id : idApuracao)), db::DataType::Integer});
        conn().execute(
            "UPDATE KORVA_FIS.APURACAO_ICMS SET " + set + " WHERE ID_APURACAO_ICMS = :id", binds);
    }
    declaracoes::TF_ExportacaoDIME &abre() {
        form = std::make_unique<declaracoes::TF_ExportacaoDIME>(
            nullptr, 7, static_cast<int>(idApuracao), dia(1), dia(31), "  " + caminho + " ");
        return *form;
    }
    // A typed row of an editor, posted as the grid posts it.
    static void linha(db::Query &q, const std::vector<std::pair<const char *, db::Value>> &v) {
        q.append();
        for (const auto &[campo, valor] : v)
            q.fieldByName(campo).setValue(valor);
        q.post();
    }
    // "&Gerar Arquivo" as the user presses it; the lines written (empty when no file).
    std::vector<std::string> gera() {
        ui::guarded([&] { form->B_Visualiza->click(); });
        if (!std::filesystem::exists(caminho))
            return {};
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    }
    // The lines of one record type.
    static std::vector<std::string> registro(const std::vector<std::string> &linhas,
                                             const std::string &tipo) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind(tipo, 0) == 0)
                out.push_back(l);
        return out;
    }

    std::string caminho;
    long idApuracao = 0;
    long numero = 100;
    std::unique_ptr<declaracoes::TF_ExportacaoDIME> form;
};
