#include "efd/validacao/endereco.h"

#include "platform/db/query.h"

#include <vector>

namespace efd::validacao {

std::string AvisoDoEndereco(int empresa) {
    db::Query q;
    q.setSql("SELECT RAZAO_SOCIAL, TRIM(ENDERECO) ENDERECO, TRIM(NUMERO) NUMERO, TRIM(BAIRRO) "
             "BAIRRO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa");
    q.paramByName("codigo_empresa").setAsFloat(empresa);
    q.open();
    if (q.eof())
        return {};
    std::vector<std::string> faltas;
    for (const auto &[coluna, parte] :
         {std::pair{"ENDERECO", "logradouro"}, std::pair{"NUMERO", "número"},
          std::pair{"BAIRRO", "bairro"}})
        if (q.fieldByName(coluna).isNull())
            faltas.push_back(parte);
    if (faltas.empty())
        return {};
    std::string lista = faltas.front();
    for (size_t i = 1; i < faltas.size(); ++i)
        lista += (i + 1 == faltas.size() ? " nem " : ", ") + faltas[i];
    return "Atenção: o cadastro da empresa " + std::to_string(empresa) + " - " +
           q.fieldByName("RAZAO_SOCIAL").asString() + " não tem " + lista +
           ". O registro 0005 sairá sem " + (faltas.size() == 1 ? "ele" : "eles") +
           " e o arquivo não será aceito; a geração continua.";
}

} // namespace efd::validacao
