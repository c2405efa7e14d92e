// Demonstration rows for the layout 005, 006 and 007 writers: March 2012, September 2012 and
// March 2013 of company 1, each with a sale, an export sale to a foreign customer and two
// receipts of one ECF under two Z reductions of one day, closed with the sale's totals and a
// deduction adjustment.
#include "demo_efd_2012.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

#include <string>
#include <tuple>

namespace erpdb {
namespace {

constexpr int kPicanha = 1004;

struct Clientes {
    long cliente, estrangeiro, ecf;
};

long proximo(Builder &b, const char *tabela, const char *chave) {
    return demoKey(b.connection(),
                   std::string("SELECT NVL(MAX(") + chave + "), 0) + 1 FROM " + tabela);
}

// Two Z reductions of the ECF on the 20th (COO 100 at noon, 200 in the evening) and a receipt
// before each: 2 kg of picanha at 18,00 under ICMS ST (CST 060), on the ST totalizer.
void reducoes(Builder &b, long ecf, int ano, int mes) {
    for (const auto &[hora, coo, cupom] : {std::tuple{12, 100L, 60L}, std::tuple{18, 200L, 150L}}) {
        const long id = proximo(b, "KORVA_FIS.REDUCAO_Z", "ID_REDUCAO_Z");
        b.insert("KORVA_FIS.REDUCAO_Z", {{"ID_REDUCAO_Z", id},
                                         {"CODIGO_EMPRESA", 1},
                                         {"SEQUENCIAL_PDV", ecf},
                                         {"DATA_EMISSAO", db::dates::encode(ano, mes, 20, hora)},
                                         {"NUMERO_CRO", 1},
                                         {"NUMERO_CRZ", coo / 100},
                                         {"NUMERO_COO", coo},
                                         {"GRANDE_TOTAL", 36.0 * (coo / 100)},
                                         {"VALOR_VENDA_BRUTA", 36.0}});
        b.insert(
            "KORVA_FIS.REDUCAO_Z_ITEM",
            {{"ID_REDUCAO_Z_ITEM", proximo(b, "KORVA_FIS.REDUCAO_Z_ITEM", "ID_REDUCAO_Z_ITEM")},
             {"ID_REDUCAO_Z", id},
             {"CODIGO_TOTALIZADOR", "F1"},
             {"VALOR", 36.0}});
        NoteData n;
        n.company = 1;
        n.model = "2D";
        n.series = "E12";
        n.number = cupom;
        n.issued = db::dates::encode(ano, mes, 20, hora - 1);
        ItemData i = demo::item(kPicanha, "Picanha bovina congelada", "02023000", 5405, 2, 18, 0);
        i.cstIcms = "060";
        b.addOutgoing(n, {i});
    }
}

// A sale on the 14th of 20 kg of picanha at 30,00 with 12% of ICMS (72,00), an export of
// 10 kg at 30,00 on the 16th and the ECF's day, closed on the 6th of the month after with the
// sale's debit, less a deduction of 5,00, to pay.
void mes(Builder &b, const Columns &contador, const Clientes &clientes, int ano, int mes,
         long numero) {
    const long cliente = clientes.cliente;
    NoteData n;
    n.company = 1;
    n.entity = cliente;
    n.model = "55";
    n.number = numero;
    n.issued = db::dates::encode(ano, mes, 14);
    // Freight by the sender (mode 0): 2.0.4B writes the mode, 2.0.9B on its indicator "1".
    n.extra = {{"MODALIDADE_FRETE", 0}};
    b.addOutgoing(n,
                  {demo::item(kPicanha, "Picanha bovina congelada", "02023000", 5102, 20, 30, 12)});
    NoteData x = n;
    x.entity = clientes.estrangeiro;
    x.number = numero + 1;
    x.issued = db::dates::encode(ano, mes, 16);
    ItemData exportado =
        demo::item(kPicanha, "Picanha bovina congelada", "02023000", 7101, 10, 30, 0);
    exportado.cstIcms = "041";
    b.addOutgoing(x, {exportado});
    reducoes(b, clientes.ecf, ano, mes);

    Columns c = contador;
    const auto em = db::dates::encode(ano, mes + 1, 6, 16, 0, 0);
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", 72.0},
             {"TOTAL_DEBITO", 72.0},
             {"VALOR_ENTRADA", 0.0},
             {"TOTAL_CREDITO", 0.0},
             {"SALDO_DEVEDOR", 72.0},
             {"DEDUCAO", 5.0},
             {"IMPOSTO_RECOLHER", 67.0},
             {"SALDO_CREDOR_TRANSPORTAR", 0.0},
             {"DATA_VENCIMENTO_RECOLHER", db::dates::encode(ano, mes + 1, 10)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", em},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", em}})
        c[coluna] = valor;
    const long apuracao = b.addAssessment(1, ano, mes, c);
    HistoryData h;
    h.description = "Dedução do fundo estadual de desenvolvimento";
    h.type = "E";
    b.addAdjustment(apuracao, b.addHistory(h), 5.0);
}

} // namespace

void addEfd2012Demo(Builder &b, const Columns &contador) {
    EntityData e;
    e.name = "Casa de Carnes Bom Corte Ltda";
    e.cpfCnpj = cnpjWithCheckDigits("456123780001");
    e.uf = "MS";
    e.municipality = 5002704;
    e.stateReg = stateRegistrationWithCheckDigits("MS", "28445566");
    e.personType = "J";
    e.customer = true;
    Clientes clientes{b.addEntity(e), 0, 0};

    EntityData x;
    x.name = "Al Noor Meat Trading LLC";
    x.uf = "EX";
    x.municipality = 9999999;
    x.personType = "E";
    x.customer = true;
    x.extra = {{"CODIGO_PAIS", 2445}};
    clientes.estrangeiro = b.addEntity(x);

    clientes.ecf = proximo(b, "KORVA_FIN.PDV", "SEQUENCIAL_PDV");
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", clientes.ecf},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_PDV", "E12"},
                               {"MODELO_ECF", "MP-2100 TH FI"},
                               {"NUMERO_SERIE", "BE051210100011234567"},
                               {"SERIE", "E12"},
                               {"MODELO_EFD", "2D"},
                               {"NUMERO_CAIXA", "002"}});

    mes(b, contador, clientes, 2012, 3, 12031);
    mes(b, contador, clientes, 2012, 9, 12091);

    // 2.0.11 asks for the accounting office's e-mail: 2013's office has one.
    EntityData o;
    o.name = "Prado Assessoria Contábil Ltda";
    o.cpfCnpj = cnpjWithCheckDigits("778899000001");
    o.uf = "MS";
    o.municipality = 5002704;
    o.stateReg = "ISENTO";
    o.personType = "J";
    o.supplier = true;
    o.extra = {{"E_MAIL", "escritorio@pradocontabil.com.br"}};
    Columns c2013 = contador;
    c2013["ID_ENTIDADE_ESCRITORIO"] = b.addEntity(o);
    mes(b, c2013, clientes, 2013, 3, 13031);
}

} // namespace erpdb
