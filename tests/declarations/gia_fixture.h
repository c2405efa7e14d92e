#pragma once

#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "declarations/exportacao_nova_gia.h"

#include <memory>

// Company 4 "Frigorífico Paulista" in São Paulo (GIA code 100), its clients in Manaus (a free
// trade area) and Campinas, and its assessment of March 2024; the writer runs as the GIA page
// runs it for a company outside MS and MT.
class GiaFixture : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        caminho = arquivo("NOVAGIA-03.txt");
        auto b = builder();
        erpdb::CompanyData c;
        c.code = 4;
        c.name = "Frigorífico Paulista Ltda";
        c.cnpj = "44.444.444/0001-91";
        c.stateReg = "110.042.490.114";
        c.uf = "SP";
        c.municipality = 3550308;
        c.city = "São Paulo";
        c.cep = "01001-000";
        b.addCompany(c);
        erpdb::addCity(b, {3550308, "São Paulo", "SP", 100, std::nullopt, "01001-000"});
        erpdb::addCity(b, {3509502, "Campinas", "SP", 2437, std::nullopt, "13010-000"});
        erpdb::addCity(b, {1302603, "Manaus", "AM", std::nullopt, 255, "69000-000"});
        erpdb::addCity(b,
                       {3543402, "Ribeirão Preto", "SP", std::nullopt, std::nullopt, "14010-000"});
        manaus = entidade("Atacado Manaus", "55555555000191", "AM", 1302603);
        campinas = entidade("Açougue Campinas", "66666666000191", "SP", 3509502);
        idApuracao = b.addAssessment(4, 2024, 3);
    }

    long entidade(const std::string &nome, const std::string &cnpj, const std::string &uf,
                  int municipio) {
        erpdb::EntityData e;
        e.name = nome;
        e.cpfCnpj = cnpj;
        e.uf = uf;
        e.municipality = municipio;
        return builder().addEntity(e);
    }
    static db::DateTime dia(int d) { return db::dates::encode(2024, 3, d); }

    long venda(long entidade, long numero, int cfop, double valor, double aliquota = 12,
               const erpdb::Columns &item = {}, const erpdb::Columns &nota = {}) {
        erpdb::NoteData n;
        n.company = 4;
        n.entity = entidade;
        n.number = numero;
        n.issued = dia(10);
        n.extra = nota;
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = valor;
        i.icmsRate = aliquota;
        i.extra = item;
        return builder().addOutgoing(n, {i});
    }
    long compra(long entidade, long numero, int cfop, double valor, double aliquota = 12,
                const erpdb::Columns &item = {}, const erpdb::Columns &nota = {}) {
        erpdb::NoteData n;
        n.company = 4;
        n.entity = entidade;
        n.number = numero;
        n.issued = dia(5);
        n.extra = nota;
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = valor;
        i.icmsRate = aliquota;
        i.extra = item;
        return builder().addIncoming(n, {i});
    }
    // An adjustment entry of the assessment with a history of the given sub-item.
    long ajuste(const std::string &subitem, double valor, long assessment = 0,
                const std::string &descricao = "Outros débitos") {
        auto b = builder();
        const long h = b.addHistory({.description = descricao, .type = "D", .subitem = subitem});
        return b.addAdjustment(assessment ? assessment : idApuracao, h, valor);
    }
    void ressarcimento(long item, const std::string &tabela, const std::string &ie, long nota,
                       double valor, const std::string &autorizacao = {}) {
        static long id = 0;
        builder().insert(
            "KORVA_FIS.RESSARCIMENTO",
            {{"ID_RESSARCIMENTO", ++id},
             {"ID_APURACAO_ICMS_ITEM", item},
             {"TIPO_TABELA", tabela},
             {"IE", ie.empty() ? db::Value() : db::Value(ie)},
             {"NOTA_FISCAL", nota ? db::Value(nota) : db::Value()},
             {"CODIGO_AUTORIZACAO", autorizacao.empty() ? db::Value() : db::Value(autorizacao)},
             {"VALOR", valor}});
    }

    // Runs the writer as the page does for São Paulo; true when it wrote the file.
    bool gera(bool v0210 = true) {
        versaoGia(4, v0210);
        std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f;
        if (v0210) {
            auto g = std::make_unique<declaracoes::TF_ExportacaoNovaGIA0210>(nullptr);
            g->v_id_apuracao = static_cast<int>(idApuracao);
            f = std::move(g);
        } else {
            f = std::make_unique<declaracoes::TF_ExportacaoNovaGIA>(nullptr);
        }
        f->v_empresa = 4;
        f->v_data_inicial = dia(1);
        f->v_data_final = dia(31);
        f->v_arquivo = caminho;
        ui::guarded([&] { f->B_VisualizaClick(); });
        teste_declaracoes::GuardaArtefato(caminho, v0210 ? "GIA0210_" : "GIA_");
        // Every file the suite writes adds up by the layout's rules.
        if (f->ArquivoGerado()) {
            EXPECT_EQ(soma::GiaSP(linhas()), soma::Faltas{}) << (v0210 ? "0210" : "0208");
        }
        return f->ArquivoGerado();
    }
    std::vector<std::string> linhas() const {
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    }
    // The lines of one record code.
    std::vector<std::string> registros(const std::string &codigo) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.substr(0, 2) == codigo)
                out.push_back(l);
        return out;
    }
    bool existe() const { return std::filesystem::exists(caminho); }

    std::string caminho;
    long manaus = 0, campinas = 0, idApuracao = 0;
};
