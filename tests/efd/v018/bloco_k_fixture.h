#pragma once

#include "efd/engine/escritor_fixture.h"

#include "common/rotinas_texto.h"

// A meat plant of company 1 in March 2024: its products, production lines, orders, lots,
// slaughter, weighings, requisitions and stock, and the block K lines of its file.
class BlocoKFixture : public EscritorFixture {
protected:
    // The lines of block K, as UTF-8.
    std::vector<std::string> blocoK(long id) {
        const db::DateTime inicio = data(2024, 3, 1);
        EXPECT_TRUE(gera(id, inicio, db::dates::lastDay(inicio)));
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|K", 0) == 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    std::vector<std::string> deRegistro(const std::vector<std::string> &linhas,
                                        const std::string &registro) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + registro + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    long apuracaoK(int completo, int tipoDoc) {
        return apuracao(
            2024, 3,
            {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", completo}, {"TIPO_DOC_BLOCO_K", tipoDoc}});
    }

    void material(int codigo, const std::string &nome, const std::string &unidade,
                  const std::string &tipo = "04") {
        unidade_(unidade);
        builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                                {"NOME", nome},
                                                {"UNIDADE_MEDIDA", unidade},
                                                {"NCM", "02013000"},
                                                {"TIPO_ITEM", tipo},
                                                {"SITUACAO", "A"}});
    }
    void unidade_(const std::string &u) {
        if (escalar("SELECT COUNT(*) FROM KORVA_MAT.UNIDADE_MEDIDA WHERE UNIDADE_MEDIDA = '" + u +
                    "'")
                .toInteger() == 0)
            builder().insert(
                "KORVA_MAT.UNIDADE_MEDIDA",
                {{"UNIDADE_MEDIDA", u}, {"DESCRICAO", u == "KG" ? "Quilo" : "Unidade"}});
    }
    // A product over a material of its own, numbered 100 below it.
    void produto(int codigo, const std::string &nome, const std::string &unidade,
                 std::optional<int> grupoMateriaPrima = std::nullopt) {
        material(codigo - 100, nome, unidade);
        erpdb::Columns c{{"CODIGO_PRODUTO", codigo},
                         {"CODIGO_MATERIAL", codigo - 100},
                         {"DESCRICAO", nome},
                         {"SITUACAO", "A"},
                         {"PRINCIPAL", 1}};
        if (grupoMateriaPrima)
            c["GRUPO_MATERIA_PRIMA"] = *grupoMateriaPrima;
        builder().insert("KORVA_VEN.PRODUTO", c);
    }
    void linhaProducao(int id, const std::string &tipo, int empresa = 1) {
        builder().insert("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", id},
                                                      {"CODIGO_EMPRESA", empresa},
                                                      {"DESCRICAO", "Linha " + std::to_string(id)},
                                                      {"TIPO_PROCESSO", tipo}});
    }
    void familia(int id, const std::string &ordemCusto, bool miudos = false) {
        builder().insert("KORVA_PCP.FAMILIA", {{"ID_FAMILIA", id},
                                               {"DESCRICAO", ordemCusto},
                                               {"ORDEM_CUSTO", ordemCusto},
                                               {"MIUDOS", miudos ? 1 : 0}});
    }
    struct Ordem {
        int id, linha, familia;
        db::DateTime inicio;
        std::optional<db::DateTime> fim;
        std::string operacao = "P";
        bool conjunta = false;
    };
    void ordem(const Ordem &o) {
        erpdb::Columns c{{"ID_TABELA_PCP", o.id},   {"ID_LINHA_PRODUCAO", o.linha},
                         {"ID_FAMILIA", o.familia}, {"DATA_PROGRAMACAO", o.inicio},
                         {"OPERACAO", o.operacao},  {"PRODUCAO_CONJUNTA", o.conjunta ? 1 : 0},
                         {"SITUACAO", "E"}};
        if (o.fim) {
            c["DATA_ENCERRAMENTO"] = *o.fim;
            c["DATA_FECHAMENTO"] = *o.fim;
        }
        builder().insert("KORVA_PCP.TABELA_PCP", c);
    }
    void lote(int id, int ordem, int produto, double peso, double pecas, db::DateTime dia,
              bool sobra = false, const std::string &especie = "PRD") {
        erpdb::Columns c{
            {"ID_LOTE_ENTRADA", id},        {"ID_TABELA_PCP", ordem}, {"CODIGO_PRODUTO", produto},
            {"ESPECIE_MOVIMENTO", especie}, {"PESO", peso},           {"QUANTIDADE", pecas},
            {"DATA_PRODUCAO", dia}};
        if (sobra) {
            builder().insert("KORVA_PCP.PARAMETRO_LOTE",
                             {{"ID_PARAMETRO_LOTE", id}, {"SOBRA_PRODUCAO", 1}});
            c["ID_PARAMETRO_LOTE"] = id;
        }
        builder().insert("KORVA_PCP.LOTE_ENTRADA", c);
    }
    void especie(int id, int produtoCarcaca, int produtoRecebimento) {
        builder().insert("KORVA_PEC.ESPECIE", {{"ID_ESPECIE", id},
                                               {"DESCRICAO", "Bovino"},
                                               {"CODIGO_PRODUTO", produtoCarcaca},
                                               {"CODIGO_PRODUTO_RECEBIMENTO", produtoRecebimento}});
    }
    void abate(int id, int linha, int cabecas, db::DateTime dia, int empresa = 1) {
        builder().insert("KORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", id},
                                                  {"CODIGO_EMPRESA", empresa},
                                                  {"ID_LINHA_PRODUCAO", linha},
                                                  {"ID_ESPECIE", 1},
                                                  {"DATA_ABATE", dia},
                                                  {"QUANTIDADE_CABECAS", cabecas}});
    }
    void carcaca(int id, int abate, double peso, db::DateTime dia) {
        builder().insert("KORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", id},
                                                       {"ID_LOTE_ABATE", abate},
                                                       {"DATA_PESAGEM", dia},
                                                       {"PESO", peso}});
    }
    void quarteio(int id, int carcaca, int lote, double peso) {
        builder().insert("KORVA_PCP.QUARTEIO", {{"ID_QUARTEIO", id},
                                                {"ID_CARCACA_PESAGEM", carcaca},
                                                {"ID_LOTE_ENTRADA", lote},
                                                {"PESO", peso}});
    }
    void desossa(int id, int ordem, int produto, int grupo, double peso, db::DateTime dia,
                 std::optional<int> lote = std::nullopt) {
        erpdb::Columns c{{"ID_PESAGEM_DESOSSA", id},  {"ID_TABELA_PCP", ordem},
                         {"CODIGO_PRODUTO", produto}, {"GRUPO_MATERIA_PRIMA", grupo},
                         {"DATA_PESAGEM", dia},       {"PESO", peso}};
        if (lote)
            c["ID_LOTE_ENTRADA"] = *lote;
        builder().insert("KORVA_PEC.PESAGEM_DESOSSA", c);
    }
    void requisicao(int id, int ordem, int produto, db::DateTime dia,
                    const std::vector<std::pair<int, double>> &itens) {
        builder().insert("KORVA_MAT.REQUISICAO", {{"ID_REQUISICAO", id},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"ID_TABELA_PCP", ordem},
                                                  {"CODIGO_PRODUTO", produto},
                                                  {"DATA_REQUISICAO", dia}});
        int n = 0;
        for (const auto &[m, q] : itens)
            builder().insert("KORVA_MAT.ITEM_REQUISICAO", {{"ID_ITEM_REQUISICAO", id * 10 + ++n},
                                                           {"ID_REQUISICAO", id},
                                                           {"CODIGO_MATERIAL", m},
                                                           {"QUANTIDADE", q}});
    }
    void almoxarifado(int codigo, int terceiros, std::optional<long> entidade = std::nullopt,
                      int empresa = 1) {
        erpdb::Columns c{{"CODIGO_ALMOXARIFADO", codigo},
                         {"CODIGO_EMPRESA", empresa},
                         {"DESCRICAO", "Almoxarifado " + std::to_string(codigo)},
                         {"TERCEIROS", terceiros}};
        if (entidade)
            c["ID_ENTIDADE"] = *entidade;
        builder().insert("KORVA_MAT.ALMOXARIFADO", c);
    }
    void saldo(int almoxarifado, int material, db::DateTime dia, double pecas, double peso,
               int empresa = 1) {
        builder().insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", empresa},
                                                          {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                          {"CODIGO_MATERIAL", material},
                                                          {"DATA", dia},
                                                          {"QUANTIDADE", pecas},
                                                          {"PESO", peso}});
    }
    // Some own stock, so that K001 has data.
    void estoqueMinimo() {
        material(960, "Sal grosso", "KG", "01");
        almoxarifado(1, 0);
        saldo(1, 960, data(2024, 3, 1), 0, 12.5);
    }

    // Company 2 keeps another CNPJ; its production must stay out of company 1's file.
    void outraEmpresa() {
        erpdb::CompanyData c;
        c.code = 2;
        c.name = "Outro Frigorífico Ltda";
        c.cnpj = "99888777000155";
        c.stateReg = "28.111.222-3";
        builder().addCompany(c);
    }

    // The slaughter of 5 March: 10 heads, two carcasses (250,5 and 249,5 kg), one of them
    // quartered into a hind quarter lot (120 kg); deboning of 5-6 March makes picanha (30 kg and
    // a leftover of 8 kg) and alcatra (60 kg) from 100 kg of carcass and 200 kg of hind quarter;
    // offal of 5 March: liver 45 kg and heart 15 kg; trays withdrawn for the picanha.
    void abate() {
        produto(1001, "Boi gordo", "UN");
        produto(1002, "Carcaça bovina", "KG");
        produto(1003, "Traseiro bovino", "KG");
        produto(2001, "Picanha", "KG", 1);
        produto(2002, "Alcatra", "KG", 1);
        produto(3001, "Fígado", "KG");
        produto(3002, "Coração", "KG");
        especie(1, 1002, 1001);
        linhaProducao(1, "A");
        linhaProducao(2, "D");
        linhaProducao(3, "D");
        familia(1, "AB");
        familia(2, "DS");
        familia(3, "MI", true);
        ordem({10, 1, 1, data(2024, 3, 5), data(2024, 3, 5)});
        ordem({20, 2, 2, data(2024, 3, 5), data(2024, 3, 6)});
        ordem({30, 3, 3, data(2024, 3, 5), data(2024, 3, 5)});
        abate(1, 1, 10, data(2024, 3, 5));
        carcaca(501, 1, 250.5, data(2024, 3, 5));
        carcaca(502, 1, 249.5, data(2024, 3, 5));
        lote(204, 10, 1003, 120, 1, data(2024, 3, 5));
        quarteio(1, 501, 204, 120);
        lote(201, 20, 2001, 30, 12, data(2024, 3, 6));
        lote(202, 20, 2001, 8, 3, data(2024, 3, 6), true);
        lote(203, 20, 2002, 60, 20, data(2024, 3, 6));
        desossa(1, 20, 1002, 1, 100, data(2024, 3, 5));
        desossa(2, 20, 1003, 1, 150, data(2024, 3, 5));
        desossa(3, 20, 1003, 1, 50, data(2024, 3, 6));
        // The picanha leftover weighed back: not an input of the alcatra.
        desossa(4, 20, 2001, 1, 8, data(2024, 3, 6), 202);
        lote(301, 30, 3001, 45, 10, data(2024, 3, 5));
        lote(302, 30, 3002, 15, 10, data(2024, 3, 5));
        material(950, "Bandeja", "UN", "07");
        material(951, "Filme", "UN", "07");
        requisicao(1, 20, 2001, data(2024, 3, 6), {{950, 40}});
        // Returned in full: withdrawn nothing.
        requisicao(2, 20, 2001, data(2024, 3, 6), {{951, 5}, {951, -5}});
    }
};
