#pragma once

#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "declarations/exportacao_dma.h"

// Company 6 in Barreiras (Bahia, IBGE 2903201) with its exercise of 2024, Bahia inside its
// region and São Paulo outside, and its March 2024 assessment.
class DmaFixture : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        caminho = arquivo("ADMA.txt");
        auto b = builder();
        erpdb::CompanyData c;
        c.code = 6;
        c.name = "Frigorífico Oeste Baiano Ltda";
        c.cnpj = "71.829.304/0001-04";
        c.stateReg = "52.871.406";
        c.uf = "BA";
        c.municipality = 2903201;
        c.city = "Barreiras";
        c.cep = "47800-000";
        b.addCompany(c);
        erpdb::addCity(b, {2927408, "Salvador", "BA", 7, std::nullopt, "40020-000"});
        executa("UPDATE KORVA_MAT.ESTADO SET CODIGO_REGIAO_UF = CASE UF WHEN 'BA' THEN 'DE' "
                "ELSE 'FE' END WHERE UF IN ('BA', 'SP')");
        erpdb::addFiscalYear(b, {.id = 1,
                                 .company = 6,
                                 .start = db::dates::encode(2024, 1, 1),
                                 .end = db::dates::encode(2024, 12, 31),
                                 .accountant = "Rosângela Matos Figueiredo",
                                 .accountantCpf = "284.619.375-03",
                                 .accountantCrc = "BA-023456/O-8",
                                 .officeCep = "40020-000",
                                 .officeAddress = "Rua Chile",
                                 .officeNumber = "22",
                                 .officeDistrict = "Centro",
                                 .officePhone = "(71) 3321-4455"});
        idApuracao = b.addAssessment(6, 2024, 3);
        baiano = entidade("Atacado Baiano", "BA");
        paulista = entidade("Embalagens Paulistas", "SP");
        exterior = entidade("Pampas Genetics", "EX", "E");
    }

    long entidade(const std::string &nome, const std::string &uf, const std::string &tipo = "J") {
        erpdb::EntityData e;
        e.name = nome;
        e.uf = uf;
        e.personType = tipo;
        return builder().addEntity(e);
    }
    static db::DateTime dia(int d) { return db::dates::encode(2024, 3, d); }

    static erpdb::ItemData item(int cfop, double valor, double aliquota = 12) {
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = valor;
        i.icmsRate = aliquota;
        return i;
    }
    static erpdb::NoteData nota(long entidade, int d, int empresa = 6,
                                const std::string &origem = "NF") {
        static long numero = 0;
        erpdb::NoteData n;
        n.company = empresa;
        n.entity = entidade;
        n.number = ++numero;
        n.issued = dia(d);
        n.extra = {{"ORIGEM", origem}};
        return n;
    }
    long compra(long entidade, int cfop, double valor, int empresa = 6) {
        return builder().addIncoming(nota(entidade, 5, empresa), {item(cfop, valor)});
    }
    long venda(long entidade, int cfop, double valor, int empresa = 6) {
        return builder().addOutgoing(nota(entidade, 10, empresa), {item(cfop, valor)});
    }

    // Runs the writer as the DMA page does; true when it wrote the file.
    bool gera(int empresa = 6, long apuracao = 0) {
        declaracoes::TF_ExportacaoDMA f(nullptr, empresa,
                                        static_cast<int>(apuracao ? apuracao : idApuracao), dia(1),
                                        dia(31), " " + caminho + " ");
        ui::guarded([&] { f.GerarArquivo(); });
        teste_declaracoes::GuardaArtefato(caminho, "DMA_");
        if (f.ArquivoGerado()) {
            EXPECT_EQ(soma::Dma(linhas()), soma::Faltas{});
        }
        return f.ArquivoGerado();
    }
    std::vector<std::string> linhas() const {
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    }
    // The lines of one record type.
    std::vector<std::string> registros(const std::string &tipo) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.substr(0, 2) == tipo)
                out.push_back(l);
        return out;
    }

    std::string caminho;
    long idApuracao = 0, baiano = 0, paulista = 0, exterior = 0;
};
