// Demonstration rows for the layout 005, 006 and 007 writers: March 2012, September 2012 and
// March 2013 of company 1, each closed with the totals of its one sale.
#include "demo_efd_2012.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

constexpr int kPicanha = 1004;

// A sale on the 14th of 20 kg of picanha at 30,00 with 12% of ICMS (72,00), closed on the 6th
// of the month after with that debit to pay.
void mes(Builder &b, const Columns &contador, long cliente, int ano, int mes, long numero) {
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

    Columns c = contador;
    const auto em = db::dates::encode(ano, mes + 1, 6, 16, 0, 0);
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", 72.0},
             {"TOTAL_DEBITO", 72.0},
             {"VALOR_ENTRADA", 0.0},
             {"TOTAL_CREDITO", 0.0},
             {"SALDO_DEVEDOR", 72.0},
             {"IMPOSTO_RECOLHER", 72.0},
             {"SALDO_CREDOR_TRANSPORTAR", 0.0},
             {"DATA_VENCIMENTO_RECOLHER", db::dates::encode(ano, mes + 1, 10)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", em},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", em}})
        c[coluna] = valor;
    b.addAssessment(1, ano, mes, c);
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
    const long cliente = b.addEntity(e);

    mes(b, contador, cliente, 2012, 3, 12031);
    mes(b, contador, cliente, 2012, 9, 12091);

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
    mes(b, c2013, cliente, 2013, 3, 13031);
}

} // namespace erpdb
