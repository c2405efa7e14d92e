// Demonstration rows for the layout 010 and 011 writers: March 2016 of company 1, created and
// still open, with a seasoning bought without NCM and two sales to consumers of other states,
// one with DIFAL and FCP (São Paulo), one with DIFAL alone (Paraná); March 2017, open too, with
// ribs bought in boxes and a sale to a consumer of São Paulo.
#include "demo_efd_2016.h"

#include "functions.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

constexpr int kTempero = 2016;

db::DateTime dia(int d, int ano = 2016) {
    return db::dates::encode(ano, 3, d);
}

long pessoa(Builder &b, const char *nome, const std::string &cpf, const char *uf, int cidade) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = cpf;
    e.uf = uf;
    e.municipality = cidade;
    e.stateReg = "ISENTO";
    e.personType = "F";
    e.customer = true;
    return b.addEntity(e);
}

ItemData item(int material, const char *descricao, const char *ncm, int cfop, double quantidade,
              double preco, double aliquota) {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.ncm = ncm;
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    return i;
}

// A sale of picanha to a consumer of another state: the destination state takes `destino` of
// the rate difference (40% in 2016, 60% in 2017), the company's own the rest; `fcp` is the
// destination's poverty-fund rate.
void vendaAConsumidor(Builder &b, long consumidor, long numero, db::DateTime emissao,
                      double quantidade, double interna, double fcp, double destino = 0.40) {
    ItemData i = item(1004, "Picanha bovina congelada", "02023000", 6107, quantidade, 62.50, 12);
    const double base = quantidade * 62.50;
    const double diferenca = base * (interna - 12) / 100;
    i.extra = {{"BASE_CALCULO_ICMS_UF_DESTINO", base},
               {"ALIQUOTA_ICMS_INTER", 12.0},
               {"ALIQ_ICMS_INTERNA_UF_DESTINO", interna},
               {"ALIQUOTA_FCP_UF_DESTINO", fcp},
               {"VALOR_ICMS_INTER_UF_DESTINO", round2(diferenca * destino)},
               {"VALOR_ICMS_INTER_UF_REM", round2(diferenca * (1 - destino))},
               {"VALOR_COMBATE_POBREZA", round2(base * fcp / 100)}};
    NoteData n;
    n.company = 1;
    n.entity = consumidor;
    n.number = numero;
    n.issued = emissao;
    n.extra = {{"CONSUMIDOR_FINAL", 1}};
    b.addOutgoing(n, {i});
}

} // namespace

void addEfd2016Demo(Builder &b, const Columns &contador) {
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", kTempero},
                                    {"NOME", "Tempero para carne bovina"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_ITEM", "01"},
                                    {"SITUACAO", "A"}});
    EntityData f;
    f.name = "Condimentos Pantanal Ltda";
    f.cpfCnpj = cnpjWithCheckDigits("551234870001");
    f.uf = "MS";
    f.municipality = 5002704;
    f.stateReg = stateRegistrationWithCheckDigits("MS", "28345671");
    f.supplier = true;
    const long fornecedor = b.addEntity(f);
    const long sp =
        pessoa(b, "Marina Costa Ribeiro", cpfWithCheckDigits("318274659"), "SP", 3550308);
    const long pr =
        pessoa(b, "Paulo Henrique Kowalski", cpfWithCheckDigits("417263598"), "PR", 4106902);

    NoteData compra;
    compra.company = 1;
    compra.entity = fornecedor;
    compra.number = 1607;
    compra.issued = dia(3);
    b.addIncoming(compra, {item(kTempero, "Tempero para carne bovina", "", 1101, 80, 18.75, 17)});
    vendaAConsumidor(b, sp, 16031, dia(10), 30, 18, 2);
    vendaAConsumidor(b, pr, 16032, dia(17), 24, 18, 0);
    b.addAssessment(1, 2016, 3, contador);

    // 2017: 25 boxes of 20 kg of ribs (the material's conversion to "CX"), a sale to São Paulo.
    NoteData caixas;
    caixas.company = 1;
    caixas.entity = fornecedor;
    caixas.number = 1702;
    caixas.issued = dia(2, 2017);
    ItemData costela = item(1005, "Costela bovina congelada", "02022090", 1101, 25, 480.00, 17);
    costela.unit = "CX";
    b.addIncoming(caixas, {costela});
    vendaAConsumidor(b, sp, 17031, dia(14, 2017), 40, 18, 2, 0.60);
    b.addAssessment(1, 2017, 3, contador);
}

} // namespace erpdb
