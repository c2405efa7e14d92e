// A refund of ST on the ST row of the first participant's state, placed by index.
#include "generator_cases.h"

#include "db/datetime.h"

namespace erpdb {

void addStRefundCase(Builder &b, const GeneratorOptions &o,
                     const std::vector<std::pair<long, std::string>> &parties) {
    const auto &[entity, uf] = parties.front();
    const int cfop = uf != o.state ? 2603 : 1603;
    insertOnce(b, "KORVA_MAT.NATUREZA_OPERACAO", "CFOP",
               {{"CFOP", cfop},
                {"DESCRICAO", "Ressarcimento de ICMS retido por substituição tributária"}});
    NoteData d;
    d.company = o.companyCode;
    d.entity = entity;
    d.number = 850001;
    d.issued = db::dates::encode(o.year, o.month, 6);
    if (o.bookCategories)
        d.category = kBookCategory;
    d.extra = {{"ORIGEM", "NF"}};
    ItemData i;
    i.material = 2004;
    i.description = "Costela bovina congelada";
    i.cfop = cfop;
    i.quantity = 1;
    i.unitPrice = 130.28;
    i.icmsRate = 0;
    i.cstIcms = "090";
    i.stValue = 23.45;
    i.extra = {{"BASE_CALCULO_ICMS_ST", 130.28}, {"ALIQUOTA_ICMS_ST", 18.0}, {"UF_ST", uf}};
    b.addIncoming(d, {i});
}

} // namespace erpdb
