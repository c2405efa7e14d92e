#include "efd/forms/itens_inventario_003.h"

#include "common/rotinas_banco.h"

namespace efd {

const char *const kSqlPesquisaItem003 =
    R"(SELECT 'P' || TO_CHAR(P.CODIGO_PRODUTO) "Código", P.DESCRICAO "Descrição"
  FROM KORVA_VEN.PRODUTO P
UNION ALL
SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.NOME
  FROM KORVA_MAT.MATERIAL M)";

DescricaoItem DescricaoItem003(const std::string &codigo) {
    if (!codigo.empty() && codigo[0] == 'P') {
        const std::string chave = "'P' || TO_CHAR(P.CODIGO_PRODUTO)";
        return {common::BuscaValor("KORVA_VEN.PRODUTO P", "P.DESCRICAO", chave, "", codigo),
                common::BuscaValor("KORVA_VEN.PRODUTO P JOIN KORVA_MAT.MATERIAL M ON "
                                   "M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                                   "M.UNIDADE_MEDIDA", chave, "", codigo)};
    }
    const std::string chave = "'M' || TO_CHAR(CODIGO_MATERIAL)";
    return {common::BuscaValor("KORVA_MAT.MATERIAL", "NOME", chave, "", codigo),
            common::BuscaValor("KORVA_MAT.MATERIAL", "UNIDADE_MEDIDA", chave, "", codigo)};
}

} // namespace efd
