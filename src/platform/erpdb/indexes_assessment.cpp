// The indexes of the assessment's own tables. They grow by a few rows every month for years;
// the procedures and the closing page find a month's rows by its key, its partials through
// their relation and the previous month by company and start date.
#include "schema.h"

namespace erpdb::detail {

std::vector<std::string> assessmentIndexes() {
    struct Index {
        const char *name, *table, *columns;
    };
    constexpr Index kIndexes[] = {
        {"KORVA_FIS.IX_RELACIONAMENTO_APURACAO_PRINCIPAL", "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS",
         "ID_APURACAO_ICMS_PRINCIPAL"},
        {"KORVA_FIS.IX_RELACIONAMENTO_APURACAO_PARCIAL", "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS",
         "ID_APURACAO_ICMS_PARCIAL"},
        {"KORVA_FIS.IX_APURACAO_ICMS_ST_APURACAO", "KORVA_FIS.APURACAO_ICMS_ST",
         "ID_APURACAO_ICMS"},
        {"KORVA_FIS.IX_APURACAO_DIFAL_APURACAO", "KORVA_FIS.APURACAO_DIFAL", "ID_APURACAO_ICMS"},
        {"KORVA_FIS.IX_APURACAO_DIFAL_ITEM_DIFAL", "KORVA_FIS.APURACAO_DIFAL_ITEM",
         "ID_APURACAO_DIFAL"},
        {"KORVA_FIS.IX_APURACAO_IPI_EMPRESA", "KORVA_FIS.APURACAO_IPI",
         "CODIGO_EMPRESA, DATA_INICIAL"},
        {"KORVA_FIS.IX_APURACAO_IPI_ITEM_APURACAO", "KORVA_FIS.APURACAO_IPI_ITEM",
         "ID_APURACAO_IPI"},
        {"KORVA_FIS.IX_RESSARCIMENTO_ITEM", "KORVA_FIS.RESSARCIMENTO", "ID_APURACAO_ICMS_ITEM"},
        {"KORVA_FIS.IX_HISTORICO_ICMS_INF_ADICIONAIS_ITEM",
         "KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS", "ID_APURACAO_ICMS_ITEM"},
        {"KORVA_FIS.IX_HISTORICO_ICMS_DOC_ITEM", "KORVA_FIS.HISTORICO_ICMS_DOC",
         "ID_APURACAO_ICMS_ITEM"},
        {"KORVA_FIS.IX_HISTORICO_ICMS_DOC_ITENS_DOC", "KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
         "ID_HISTORICO_ICMS_DOC"},
    };
    std::vector<std::string> out;
    for (const Index &ix : kIndexes)
        out.push_back(std::string("CREATE INDEX IF NOT EXISTS \"") + ix.name + "\" ON \"" +
                      ix.table + "\" (" + ix.columns + ")");
    return out;
}

} // namespace erpdb::detail
