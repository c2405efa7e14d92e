/*
 * Seeds a database for tests of the SINTEGRA export, runs the export form on March 2024 and reads
 * the written file back. A test first calls `empresas` alone, or `movimento`, which calls it and
 * adds the documents; then `gera` clicks through the form and leaves the file at `caminho`. The
 * readers `bytes`, `linhas`, `registro` and `total90` go back to that file on each call, so they
 * show the latest run and not an earlier one. Files sent to the desktop opener are collected in
 * `abertos` instead of being opened.
 */
#pragma once

#include "declarations/exportacao_sintegra.h"
#include "declarations/sintegra_registros.h"

#include "fixture_declaracoes.h"
#include "soma_arquivos.h"

#include "common/texto_arquivo.h"
#include "efd/forms/exportacao.h"
#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "framework/exporta_relatorio.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Company 1 in Campo Grande/MS (branch 2 shares its CNPJ), the categories of each record, and
// the writer form run as a user runs it; the desktop's opener answered through its seam.
class SintegraFixture : public teste_declaracoes::DeclaracaoFixture {
public:
    // Public, unlike the other helpers, so that free functions outside the fixture, such as the
    // log reader of the logs test, can call it.
    static std::string le(const std::string &arquivo) {
        return teste_declaracoes::LeBytes(arquivo);
    }

protected:
    void SetUp() override {
        DeclaracaoFixture::SetUp();
        caminho = arquivo("Sintegra-03.txt");
        // The responder captures `this`, so it must not outlive the fixture; `TearDown` swaps in
        // an empty one. Returning true answers each request as opened.
        framework::AbridorArquivo::setResponder([this](const QUrl &u) {
            abertos.push_back(u.toLocalFile().toStdString());
            return true;
        });
    }
    void TearDown() override {
        // Cleared before the base class tears down, so no later request can reach a fixture that
        // is gone.
        framework::AbridorArquivo::setResponder({});
        DeclaracaoFixture::TearDown();
    }

    // Company 1 (head office) and 2 (its branch) of one CNPJ, and a company 3 of another.
    void empresas(const std::string &uf = "MS") {
        // One object serves all three companies, so a field not reassigned carries over: company 3
        // still has the branch's name, state registration and address.
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Teste Ltda";
        // Stored with punctuation, while tests expect bare digits in the file: 11222333000181 here
        // and 283456780 for the state registration.
        c.cnpj = "11.222.333/0001-81";
        c.stateReg = "28.345.678-0";
        c.uf = uf;
        c.extra = {{"ENDERECO", "Rua das Flores"},
                   {"NUMERO", "100"},
                   {"BAIRRO", "Centro"},
                   {"FONE", "(67) 3321-4567"},
                   {"FAX", "(67) 3321-4568"}};
        builder().addCompany(c);
        c.code = 2;
        c.name = "Frigorífico Teste Filial";
        builder().addCompany(c);
        // Sharing a CNPJ is not the only tie between the two; this row records company 2 as a
        // branch of company 1.
        builder().insert("KORVA_FIS.FILIAL", {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_FILIAL", 2}});
        c.code = 3;
        c.cnpj = "99888777000100";
        builder().addCompany(c);
        // An MS run needs these settings for record 88SF: with the CPF set to null it stops with a
        // message and leaves an existing file as it was. A GO run completes without it.
        builder().insert("KORVA.CONFIG_KORVA",
                         {{"ID_CONFIG", 1},
                          {"SINTEGRA_DESENVOLVEDOR_NOME", "Sistemas Exemplo Ltda"},
                          {"SINTEGRA_DESENVOLVEDOR_CNPJ", "12345678000195"},
                          {"SINTEGRA_DESENVOLVEDOR_CPF", "12345678909"},
                          {"SINTEGRA_DESENVOLVEDOR_FONE", "67999990000"},
                          {"SINTEGRA_DESENVOLVEDOR_EMAIL", "suporte@exemplo.test"}});
    }
    // An entry and an order category with the given flags.
    long categoriaEntrada(long id, const erpdb::Columns &flags) {
        erpdb::Columns c{
            {"SEQUENCIAL_CATEGORIA_ENTRADA", id}, {"DESCRICAO", "Compra"}, {"LIVRO_FISCAL", 1}};
        // Flags are assigned by key after the defaults, so a caller can replace one: passing
        // `LIVRO_FISCAL` as 0 stores 0, not 1.
        for (const auto &[k, v] : flags)
            c[k] = v;
        builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
        return id;
    }
    // Merges flags over defaults as `categoriaEntrada` does, but for outgoing notes. The returned
    // id is the one passed in, to be used as a note's `category`.
    long categoriaPedido(long id, const erpdb::Columns &flags) {
        erpdb::Columns c{{"CATEGORIA", id}, {"DESCRICAO", "Venda"}, {"LIVRO_FISCAL", 1}};
        for (const auto &[k, v] : flags)
            c[k] = v;
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
        return id;
    }
    // The name comes from the state alone, so two participants in MS are both "Cliente MS"; tell
    // them apart by document or by the returned key. Each is customer and supplier at once, which
    // lets `movimento` use the same one on outgoing and incoming notes.
    long cliente(const std::string &uf = "SP", const std::string &tipo = "J",
                 const std::string &doc = "22333444000181",
                 const std::string &ie = "123.456.789.110") {
        erpdb::EntityData e;
        e.name = "Cliente " + uf;
        e.cpfCnpj = doc;
        e.stateReg = ie;
        e.uf = uf;
        e.personType = tipo;
        e.customer = true;
        e.supplier = true;
        return builder().addEntity(e);
    }

    // One document for each record of company 1's March, on categories flagged for them.
    void movimento() {
        // The companies must come first, as the rows below refer to company 1. Do not call
        // `empresas` again in the same test, or its fixed codes are inserted twice.
        empresas();
        using C = erpdb::Columns;
        categoriaPedido(10, {{"REGISTRO_50", 1},
                             {"REGISTRO_51", 1},
                             {"REGISTRO_53", 1},
                             {"REGISTRO_54", 1},
                             {"REGISTRO_75", 1},
                             {"REGISTRO_88", 1},
                             {"INCIDE_IPI", 1},
                             {"TIPO_REGISTRO_54", "I"},
                             {"TIPO_REGISTRO_75", "I"},
                             {"TIPO_REGISTRO_88", "I"}});
        categoriaPedido(11, {{"REGISTRO_61", 1}, {"OPERACAO_CATEGORIA", "V"}});
        categoriaPedido(12, {{"REGISTRO_70", 1}, {"REGISTRO_71", 1}});
        categoriaPedido(13, {{"REGISTRO_76", 1},
                             {"REGISTRO_77", 1},
                             {"TIPO_REGISTRO_76", 1},
                             {"TIPO_REGISTRO_77", 1}});
        categoriaPedido(14, {{"REGISTRO_85", 1}, {"REGISTRO_86", 1}});
        categoriaEntrada(20, {{"REGISTRO_50", 1},
                              {"REGISTRO_54", 1},
                              {"REGISTRO_75", 1},
                              {"REGISTRO_88", 1},
                              {"TIPO_REGISTRO_54", "I"},
                              {"TIPO_REGISTRO_75", "I"},
                              {"TIPO_REGISTRO_88", "I"}});
        // No `REGISTRO_54` flag here, so the cattle entry counts towards record 50 but not towards
        // the item lines.
        categoriaEntrada(21, {{"REGISTRO_50", 1}, {"REGISTRO_88ST", 1}});
        const long sp = cliente("SP");
        const long ms = cliente("MS", "J", "33444555000181", "28.111.222-3");
        const long produtor = cliente("MS", "F", "12345678909", "28.999.888-7");
        const long exterior = cliente("EX", "E", "", "");

        erpdb::NoteData n;
        n.entity = sp;
        // Seven digits, one more than the file's number field holds. The GRF tests use the same
        // number and expect its last six, 234567.
        n.number = 1234567;
        n.issued = data(2024, 3, 4);
        n.category = 10;
        erpdb::ItemData carne;
        carne.material = 1001;
        carne.description = "Carne bovina desossada";
        carne.cfop = 6101;
        carne.quantity = 100;
        carne.unitPrice = 25;
        carne.icmsRate = 12;
        carne.ipiRate = 10;
        // Tests count five lines of record 54 for this data, though the notes flagged for it hold
        // only three items. Changing items or extra amounts such as this one can shift that total.
        carne.extra = C{{"DESPESAS_ACESSORIAS", 15.5}};
        erpdb::ItemData couro = carne;
        couro.material = 1002;
        couro.description = "Couro salgado";
        // A second CFOP in the same note: record 50 has a line per CFOP and rate, so this single
        // sale gives the two output lines the tests count.
        couro.cfop = 6102;
        couro.quantity = 3;
        couro.unitPrice = 40;
        couro.stValue = 12.3;
        // Replaces the whole map copied from `carne`, so the 15.5 of accessory expenses stays on
        // the first item only.
        couro.extra = C{{"BASE_CALCULO_ICMS_ST", 150.0}};
        const long venda = builder().addOutgoing(n, {carne, couro});

        // The same `n` is changed step by step for all outgoing notes below. Whatever is not
        // reassigned stays, such as the issue date of 4 March until the second freight document.
        n.model = "02";
        n.series = "D1";
        n.category = 11;
        n.entity = 0;
        erpdb::ItemData balcao = carne;
        balcao.cfop = 5102;
        balcao.quantity = 2;
        balcao.ipiRate = 0;
        balcao.icmsRate = 17;
        // Drops the expenses copied from `carne`; `frete` and `servico` are copied from this item
        // in turn and inherit the empty map.
        balcao.extra = {};
        // Two consecutive numbers with the same day, series and rate, as record 61 sums up a range
        // of notes instead of listing each one.
        for (long numero : {10, 11}) {
            n.number = numero;
            builder().addOutgoing(n, {balcao});
        }

        n.model = "57";
        n.series = "1";
        n.category = 12;
        n.entity = ms;
        erpdb::ItemData frete = balcao;
        frete.cfop = 5353;
        frete.quantity = 1;
        frete.unitPrice = 800;
        frete.icmsRate = 12;
        n.number = 55;
        const long cte = builder().addOutgoing(n, {frete});
        builder().insert("KORVA_FIS.CTE",
                         {{"ID_CTE", 1}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_NOTA_SAIDA", cte}});
        // Ties freight document 55 to the meat sale, the note whose goods it carries; record 71
        // needs this link.
        builder().insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 1},
                                                  {"SEQUENCIAL_NOTA_SAIDA", cte},
                                                  {"SEQUENCIAL_NOTA_CARGA", venda}});
        // Number 56 gets no link to a carried note. It still has its line in record 71, and the
        // log of that record names it as 000056.
        n.number = 56;
        n.issued = data(2024, 3, 6);
        builder().addOutgoing(n, {frete});
        // A voided number has no note behind it. Its line in record 70 appears whatever direction
        // is chosen, so an entries-only file still has one line of that record.
        builder().insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                                       {"SERIE", "1"},
                                                       {"NUMERO", 1234567},
                                                       {"DATA_CRIACAO", data(2024, 3, 10)}});

        n.model = "22";
        n.category = 13;
        n.number = 900;
        erpdb::ItemData servico = frete;
        servico.cfop = 5307;
        servico.unitPrice = 99.9;
        servico.material = 3001;
        servico.description = "Serviço de comunicação";
        // The goods list is empty and the item goes in as a service, the third argument.
        builder().addOutgoing(n, {}, {servico});

        n.model = "55";
        n.category = 14;
        n.entity = exterior;
        n.number = 1500;
        // Order 500 is the start of the export chain: the container row below has the same order
        // and leads to invoice 1, then sales order 1, then country 249. Break one link and the
        // note loses its export data.
        n.extra = C{{"SEQUENCIAL_PEDIDO", 500}};
        erpdb::ItemData exporta = carne;
        exporta.cfop = 7101;
        exporta.icmsRate = 0;
        exporta.ipiRate = 0;
        exporta.extra = {};
        builder().addOutgoing(n, {exporta});
        // The table's own code, 249, differs from the central bank code, 2496, so a test can tell
        // which of them was written.
        builder().insert(
            "KORVA_FIS.PAIS",
            {{"CODIGO_PAIS", 249}, {"NOME", "Estados Unidos"}, {"CODIGO_BACEN", 2496}});
        builder().insert("KORVA_VEN.ORDEM_VENDA",
                         {{"ID_ORDEM_VENDA", 1}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 249}});
        // The dates all differ (7, 8, 12 and 20 March), so two swapped fields would show up in the
        // file.
        builder().insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", 1},
                                               {"ID_ORDEM_VENDA", 1},
                                               {"NUMERO_SD", "2241234567-8"},
                                               {"DATA_SD", data(2024, 3, 7)},
                                               {"NUMERO_RE", "24/0123456-001"},
                                               {"DATA_APROVACAO_DOCUMENTO", data(2024, 3, 8)},
                                               {"NUMERO_BL", "BL-778899"},
                                               {"DATA_BL", data(2024, 3, 12)},
                                               {"DATA_AVERBACAO_SD", data(2024, 3, 20)}});
        builder().insert("KORVA_VEN.CONTAINER",
                         {{"ID_CONTAINER", 1}, {"SEQUENCIAL_PEDIDO", 500}, {"ID_INVOICE", 1}});

        erpdb::NoteData e;
        e.entity = ms;
        e.number = 4321;
        e.issued = data(2024, 3, 9);
        // Entered two days after issue, which keeps the two dates distinguishable. The cattle note
        // below reuses `e` and so has both dates too.
        e.entered = data(2024, 3, 11);
        e.category = 20;
        erpdb::ItemData sal;
        sal.material = 2001;
        sal.description = "Sal grosso";
        sal.cfop = 1102;
        sal.quantity = 500;
        sal.unitPrice = 1.2;
        sal.icmsRate = 17;
        sal.extra = C{{"VALOR_FRETE", 30.0}};
        builder().addIncoming(e, {sal});

        e.entity = produtor;
        e.number = 77;
        e.model = "01";
        e.category = 21;
        // These ids lead to the purchase order and the farm. The weight is reached from the order
        // through receipt and weighing: 9800 for 20 head, or 490 each.
        e.extra = C{{"ORIGEM", "F"}, {"ID_ORDEM_COMPRA_GADO", 1}, {"ID_PROPRIEDADE_RURAL", 1}};
        erpdb::ItemData boi;
        boi.material = 4001;
        boi.description = "Boi gordo";
        boi.cfop = 1101;
        boi.quantity = 20;
        boi.unit = "CB";
        boi.unitPrice = 3500;
        boi.icmsRate = 0;
        builder().addIncoming(e, {boi});
        builder().insert("KORVA_PEC.ORDEM_COMPRA_GADO",
                         {{"ID_ORDEM_COMPRA_GADO", 1}, {"CODIGO_EMPRESA", 1}});
        builder().insert("KORVA_PEC.RECEBIMENTO_GADO",
                         {{"ID_RECEBIMENTO_GADO", 1}, {"ID_ORDEM_COMPRA_GADO", 1}});
        builder().insert("KORVA_PEC.PESAGEM_GADO",
                         {{"ID_PESAGEM_GADO", 1}, {"ID_RECEBIMENTO_GADO", 1}, {"PESO", 9800.0}});
        builder().insert("KORVA_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 1},
                                                         {"NOME", "Fazenda Boa Vista"},
                                                         {"INSCRICAO_PRODUTOR", "283001234"}});
        // Record 88ST depends on this row: once a test deletes it, the cattle entry no longer
        // gives a line.
        builder().insert("KORVA_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 1},
                                                            {"ID_ORDEM_COMPRA_GADO", 1},
                                                            {"ID_PROPRIEDADE_RURAL", 1},
                                                            {"NUMERO_NOTA_FISCAL_PRODUTOR", 4455}});

        builder().insert(
            "KORVA_MAT.MATERIAL",
            {{"CODIGO_MATERIAL", 1001}, {"NOME", "Carne bovina"}, {"TIPO_MATERIAL", "P"}});
        // The billing description contains a line break. Written out as it is, it would cut a
        // record in two and upset every reader that works by lines.
        builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 1001},
                                               {"CODIGO_MATERIAL", 1001},
                                               {"SEQUENCIAL_PRODUTO", 1001},
                                               {"DESCRICAO", "Carne bovina"},
                                               {"DESCRICAO_FATURAMENTO", "Carne bovina\nsem osso"},
                                               {"CODIGO_UNIDADE_MEDIDA", "KG"}});
        builder().insert("KORVA_VEN.PARAMETROS",
                         {{"CODIGO_EMPRESA", 1}, {"TABELA_PRECO_ESTOQUE", 7}});
        // Company 1's stock price table is 7, so this price applies to its inventory: 150.5 units
        // at 20.5 make 3085.25.
        builder().insert("KORVA_VEN.PRECO_ITEM", {{"TABELA_PRECO", 7},
                                                  {"SEQUENCIAL_PRODUTO", 1001},
                                                  {"DATA_VIGENCIA", data(2024, 1, 1)},
                                                  {"PRECO", 20.5}});
        // The balance is dated 30 March. A base date of 31 March falls after it, while with 29
        // March there is no stock yet and tests expect no record 74.
        builder().insert("KORVA_MAT.SALDO_ESTOQUE", {{"CODIGO_EMPRESA", 1},
                                                     {"CODIGO_MATERIAL", 1001},
                                                     {"DATA", data(2024, 3, 30)},
                                                     {"QUANTIDADE", 150.5}});
        // The period must cover March. No id links this row to the accountant's entity added
        // below; they share only the name, so change both together.
        builder().insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
                         {{"ID_CONFIGURACAO_EXERCICIO", 1},
                          {"CODIGO_EMPRESA", 1},
                          {"DATA_INICIO", data(2024, 1, 1)},
                          {"DATA_FINAL", data(2024, 12, 31)},
                          {"CONTADOR_NOME", "Luiz Fernando Prado"},
                          {"CONTADOR_CRC", "MS012345O7"}});
        erpdb::EntityData contador;
        contador.name = "Luiz Fernando Prado";
        contador.cpfCnpj = "01234567890";
        contador.uf = "MS";
        contador.personType = "F";
        contador.extra = C{{"FONE", "(67) 99123-4567"}, {"E_MAIL", "luiz@contabil.test"}};
        builder().addEntity(contador);
    }
    // Has the signature `gera` expects, so it can be passed directly. The clicks toggle, so call
    // it once on a fresh form; a second call would untick both boxes. The date comes after
    // `CheckBox2`, as its field is hidden while that box is off.
    static void todasAsOpcoes(declaracoes::TF_ExportacaoSintegra &f) {
        f.CheckBox1->click();
        f.CheckBox2->click();
        f.Edit_Data_Base->setValue("31/03/2024");
    }

    // Runs the writer once; `ajusta` sets the options as a user would.
    void gera(const std::function<void(declaracoes::TF_ExportacaoSintegra &)> &ajusta = {},
              const std::string &uf = "MS", int empresa = 1) {
        // A new form for each run, so options ticked in one call do not leak into the next.
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = empresa;
        f.v_data_inicial = data(2024, 3, 1);
        f.v_data_final = data(2024, 3, 31);
        f.v_arquivo = caminho;
        // Set apart from the state stored by `empresas`. It is this value that decides on the MS
        // subtypes: with "GO" the file has no record 88 even though the company's row says MS.
        f.v_uf_empresa = uf;
        f.showModeless();
        if (ajusta)
            ajusta(f);
        ui::guarded([&] { f.B_Visualiza->click(); });
        // Must be read here, because the form is destroyed when the method returns.
        inconsistenciaVisivel = f.b_Inconsistencia->isVisible();
        teste_declaracoes::GuardaArtefato(caminho, "Sintegra_");
        // Every file the suite writes adds up and links its records.
        if (f.ArquivoGerado()) {
            // Skipped for a refused run, where `caminho` may still hold older content that is no
            // valid export. A mismatch is reported without ending the test.
            EXPECT_EQ(soma::Sintegra(linhas()), soma::Faltas{});
        }
    }
    // Raw Windows-1252 bytes. In the UTF-8 text from `linhas` an accented letter takes two bytes,
    // so column offsets are reliable only up to the first accent; convert back to measure a line's
    // width.
    std::string bytes() const { return teste_declaracoes::LeBytes(caminho); }
    // The file's lines in UTF-8; the last one has no line end.
    std::vector<std::string> linhas() const { return teste_declaracoes::Linhas(bytes()); }
    // Matches by prefix and keeps file order: "88" returns all subtypes, "88SM" both 88SME and
    // 88SMS.
    std::vector<std::string> registro(const std::string &tipo) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind(tipo, 0) == 0)
                out.push_back(l);
        return out;
    }
    // Record 90's total of a type ("50", ..., "99").
    int total90(const std::string &tipo) const {
        // Type, CNPJ and state registration fill the first 2 + 14 + 14 = 30 characters; groups of
        // ten follow, two for the type and eight for the count. So "5000000004" gives 4 for "50".
        // The totals may run over several lines, hence the outer loop. A result of -1 means the
        // type is not listed, unlike a listed total of 0.
        const auto l90 = registro("90");
        for (const std::string &l : l90)
            for (size_t p = 30; p + 10 <= l.size(); p += 10)
                if (l.substr(p, 2) == tipo)
                    return std::stoi(l.substr(p + 2, 8));
        return -1;
    }
    // Takes year, month, day: `data(2024, 3, 4)` is 4 March.
    static db::DateTime data(int a, int m, int d) { return db::dates::encode(a, m, d); }

    // Paths in the order they were requested, collected over the whole test; `gera` does not clear
    // them.
    std::vector<std::string> abertos;
    std::string caminho;
    // Holds the state after the latest `gera` only.
    bool inconsistenciaVisivel = false;
};
