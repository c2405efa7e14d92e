#pragma once

#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "declarations/exportacao_nova_gia.h"
#include "framework/num_edit.h"

#include <functional>
#include <memory>

// A company of MS or MT with its March 2024 assessment, and its GIA form run as the GIA page
// runs it for those states: shown, its options set, "Gerar Arquivo" pressed.
class GiaEstadoFixture : public teste_declaracoes::DeclaracaoFixture {
protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        caminho = arquivo("GIA-03.txt");
    }
    // The company as `c` gives it, seen by the test's user, with its March.
    void empresa(const erpdb::CompanyData &c) {
        codigo = c.code;
        auto b = builder();
        b.addCompany(c);
        b.addUser("TESTE", false, false, false, {c.code});
        idApuracao = b.addAssessment(c.code, 2024, 3);
    }
    long entidade(const std::string &nome, const std::string &uf) {
        erpdb::EntityData e;
        e.name = nome;
        e.uf = uf;
        return builder().addEntity(e);
    }
    erpdb::NoteData nota(long entidade, int dia, int mes = 3) {
        erpdb::NoteData n;
        n.company = codigo;
        n.entity = entidade;
        n.number = ++numero;
        n.issued = db::dates::encode(2024, mes, dia);
        return n;
    }
    // An item of `valor` at `aliquota`; a fractional CFOP (6107.5) goes into the column as is.
    static erpdb::ItemData item(double cfop, double valor, double aliquota,
                                const erpdb::Columns &extra = {}, int material = 1) {
        erpdb::ItemData i;
        i.material = material;
        i.cfop = static_cast<int>(cfop);
        i.unitPrice = valor;
        i.icmsRate = aliquota;
        i.extra = extra;
        if (cfop != static_cast<int>(cfop))
            i.extra["CFOP"] = cfop;
        return i;
    }

    bool gera(const std::function<void(declaracoes::TF_ExportacaoNovaGIA &)> &opcoes = {},
              bool v0210 = false) {
        versaoGia(codigo, v0210);
        std::unique_ptr<declaracoes::TF_ExportacaoNovaGIA> f;
        if (v0210) {
            auto g = std::make_unique<declaracoes::TF_ExportacaoNovaGIA0210>(nullptr);
            g->v_id_apuracao = static_cast<int>(idApuracao);
            f = std::move(g);
        } else {
            f = std::make_unique<declaracoes::TF_ExportacaoNovaGIA>(nullptr);
        }
        f->v_empresa = codigo;
        f->v_data_inicial = db::dates::encode(2024, 3, 1);
        f->v_data_final = db::dates::encode(2024, 3, 31);
        f->v_arquivo = caminho;
        f->showModeless();
        if (opcoes)
            opcoes(*f);
        ui::guarded([&] { f->B_Imprime->click(); });
        teste_declaracoes::GuardaArtefato(caminho, "GIA_estado_");
        // Every file the suite writes adds up: MS's record 02, MT's assessment block.
        if (f->ArquivoGerado()) {
            const bool ms = escalar("SELECT UF FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = " +
                                    std::to_string(codigo))
                                .toString() == "MS";
            EXPECT_EQ(ms ? soma::GiaMS(linhas()) : soma::GiaMT(linhas()), soma::Faltas{});
        }
        return f->ArquivoGerado();
    }
    std::vector<std::string> linhas() const {
        return teste_declaracoes::Linhas(teste_declaracoes::LeBytes(caminho));
    }

    std::string caminho;
    int codigo = 0;
    long idApuracao = 0, numero = 0;
};
