#include "efd/validacao/conclusao.h"

#include "efd/validacao/validador_efd.h"

#include "common/rotinas_banco.h"
#include "efd/sql/comum.h"
#include "ui/dialogs.h"

#include <fstream>
#include <iterator>

namespace efd::validacao {

namespace {

// The report's section of the rules: the rule's order and text (the text names its record and
// line), named as the report's columns for a query of this section alone.
std::string secaoRegras() {
    return "        SELECT 'Regras do Validador EFD não Atendidas' RELATORIO, 'Ordem' COLUNA_CODIGO,\n"
           "               'Regra' COLUNA_NOME, ' ' COLUNA_DETALHE, ' ' COLUNA_UF,\n"
           "               LPAD(TO_CHAR(C.NUMERO), 5, '0') CODIGO, C.CARACTER NOME,\n"
           "               ' ' RG_INSCRICAO, ' ' UF\n"
           "          FROM KORVA.CLAUSULA_IN C\n"
           "         WHERE C.CHAVE = " +
           std::to_string(kChaveRegras) + "\n";
}

// Where the report's union of sections ends (EFD_INSCRICAO_FIM).
const char *const kFimDasSecoes = ")\n GROUP BY RELATORIO,";

} // namespace

std::vector<std::string> RegrasDoArquivo(const std::string &caminho) {
    std::ifstream in(caminho, std::ios::binary);
    const std::string arquivo((std::istreambuf_iterator<char>(in)), {});
    return ValidaEfd(arquivo);
}

std::string MensagemFinal(size_t regras) {
    if (regras == 0)
        return "Processamento Concluído!";
    if (regras == 1)
        return "Arquivo gerado, mas 1 regra do validador não é atendida. Deseja visualizá-la ?";
    return "Arquivo gerado, mas " + std::to_string(regras) +
           " regras do validador não são atendidas. Deseja visualizá-las ?";
}

bool ConcluiComRegras(const std::vector<std::string> &regras) {
    common::LimpaClausulaIN(kChaveRegras);
    if (regras.empty()) {
        ui::messageBox(MensagemFinal(0), ui::MessageKind::Information);
        return false;
    }
    for (size_t i = 0; i < regras.size(); ++i)
        common::IncluirClausulaIN(kChaveRegras, regras[i], static_cast<double>(i + 1));
    return ui::messageBox(MensagemFinal(ContaRegras(regras)), ui::MessageKind::Information,
                          ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

std::string ComRegrasDoValidador(const std::string &sql) {
    const size_t fim = sql.rfind(kFimDasSecoes);
    if (fim == std::string::npos)
        return "SELECT /*PRG# 8819*/ RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, "
               "COLUNA_UF,\n       CODIGO, NOME, RG_INSCRICAO, UF, COUNT(*) CONTADOR\n  FROM (" +
               secaoRegras().substr(8) + EFD_INSCRICAO_FIM;
    return sql.substr(0, fim) + "        UNION ALL\n" + secaoRegras() + sql.substr(fim);
}

} // namespace efd::validacao
