#pragma once

#include "efd/engine/escritor_fixture.h"

#include "efd/forms/exportacao_004.h"
#include "efd/versoes.h"

// Company 1 with one exercise from January of `primeiroAno` to 2011, written through the forms
// of codes 002 to 004 as a user starts them (the writer of `padrao` unless told).
class PrimeiraGeracaoFixture : public EscritorFixture {
protected:
    PrimeiraGeracaoFixture(int primeiroAno, const efd::VersaoEfd &padrao)
        : primeiroAno_(primeiroAno), padrao_(padrao) {}
    void SetUp() override {
        EscritorFixture::SetUp();
        empresa();
        builder().addUser(conn().user(), false, false, false, {1});
        builder().insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
                         {{"ID_CONFIGURACAO_EXERCICIO", 1},
                          {"CODIGO_EMPRESA", 1},
                          {"DATA_INICIO", data(primeiroAno_, 1, 1)},
                          {"DATA_FINAL", data(2011, 12, 31)},
                          {"CONTADOR_NOME", "Luiz Prado"}});
    }
    // One run of the form over the period; true when it reports a written file.
    bool roda(const std::string &inicio, const std::string &fim,
              const efd::VersaoEfd *versao = nullptr) {
        const efd::VersaoEfd &v = versao ? *versao : padrao_;
        efd::TF_ExportacaoEFD203 f(nullptr, v);
        f.showModeless();
        EXPECT_EQ(f.caption(), v.caption);
        f.MemoEmpresa->setValue("1");
        f.Edit_Data_Inicial->setValue(inicio);
        f.Edit_Data_Final->setValue(fim);
        f.Edit1->setValue(caminho);
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato(v.codigo);
        return f.ArquivoGerado();
    }
    // March of `ano` through `versao`.
    bool rodaMarco(int ano, const efd::VersaoEfd &versao) {
        const std::string a = std::to_string(ano);
        return roda("01/03/" + a, "31/03/" + a, &versao);
    }
    // A sale on the 10th of March of `ano`, numbered by its year.
    void venda(long entidade, int ano, long categoria, const erpdb::ItemData &item,
               const std::string &modelo = "55") {
        erpdb::NoteData n;
        n.entity = entidade;
        n.model = modelo;
        n.number = ano;
        n.issued = data(ano, 3, 10);
        n.category = categoria;
        builder().addOutgoing(n, {item});
    }

private:
    int primeiroAno_;
    const efd::VersaoEfd &padrao_;
};
