#pragma once

#include "efd/v018/bloco_c_fixture.h"

#include <functional>
#include <optional>

// Company 1's stock on 31/03/2024: product 1001 (100,5 kg in its own warehouse, 20 kg of a
// customer's in warehouse 2) and material 3001 (12 units), with each cost the writer can use.
class BlocoH : public BlocoCFixture {
protected:
    void SetUp() override {
        BlocoCFixture::SetUp();
        terceiro = participante("SP");
        insere("KORVA_MAT.FAMILIA", {{"CODIGO_FAMILIA", 1}, {"IMPRIME_INVENTARIO", 1}});
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1001},
                                      {"NOME", "Alcatra"},
                                      {"UNIDADE_MEDIDA", "KG"},
                                      {"TIPO_MATERIAL", "P"},
                                      {"CODIGO_FAMILIA", 1},
                                      {"SITUACAO", "A"}});
        insere("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 1001},
                                     {"CODIGO_MATERIAL", 1001},
                                     {"SEQUENCIAL_PRODUTO", 77},
                                     {"DESCRICAO", "Alcatra bovina"},
                                     {"PRINCIPAL", 1}});
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3001},
                                      {"NOME", "Faca de desossa"},
                                      {"UNIDADE_MEDIDA", "UN"},
                                      {"TIPO_MATERIAL", "M"},
                                      {"CODIGO_FAMILIA", 1},
                                      {"CUSTO_MERCADO", 3.3333333},
                                      {"SITUACAO", "A"}});
        insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
        insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2},
                                          {"CODIGO_EMPRESA", 1},
                                          {"TERCEIROS", 2},
                                          {"ID_ENTIDADE_RELACIONADA", terceiro}});
        estoque(1, 1001, 100.5);
        estoque(2, 1001, 20);
        estoque(1, 3001, 12);
        insere("KORVA_PCP.CUSTO_PRODUTO",
               {{"CODIGO_PRODUTO", 1001}, {"DATA", data(2024, 3, 1)}, {"CUSTO", 10.456}});
        insere("KORVA_MAT.CUSTO_MEDIO_MATERIAL", {{"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_MATERIAL", 1001},
                                                  {"DATA", data(2024, 3, 1)},
                                                  {"CUSTO_MEDIO", 9.1}});
        insere("KORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 5},
                                          {"NUMERO_TABELA", 40},
                                          {"DESCRICAO", "Estoque"},
                                          {"CANCELADO", 0}});
        insere("KORVA_VEN.PRECO_ITEM", {{"TABELA_PRECO", 5},
                                        {"SEQUENCIAL_PRODUTO", 77},
                                        {"DATA_VIGENCIA", data(2024, 1, 1)},
                                        {"PRECO", 12.5}});
        erpdb::ItemData compra = item(1, 8.75);
        entrada(nota(terceiro, 4), {compra});
    }
    void estoque(int almoxarifado, int material, double quantidade) {
        insere("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", almoxarifado},
                                     {"CODIGO_MATERIAL", material},
                                     {"DATA_MOVIMENTO", data(2024, 3, 10)},
                                     {"QUANTIDADE", quantidade}});
    }
    // March 2024 written with block H ticked and the options `opcoes` sets; block H's lines.
    // With `versao`, through that layout's writer.
    std::vector<std::string> blocoH(const std::function<void(efd::TF_ExportacaoEFD316 &)> &opcoes,
                                    const std::optional<std::string> &conta = std::nullopt,
                                    const efd::VersaoEfd &versao = efd::kVersao316) {
        const long id = apuracao(2024, 3);
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2024, 3, 1),
                                   data(2024, 3, 31), caminho, conta, versao);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        if (opcoes)
            opcoes(f);
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|H", 0) == 0)
                out.push_back(l);
        return out;
    }
    long terceiro = 0;
};
