#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace efd::validacao {

// The key of the run's key sets (KORVA.CLAUSULA_IN) that holds the broken rules for the
// inconsistency report: CARACTER the rule, NUMERO its order.
constexpr int kChaveRegras = 18;

// The validator's rules the written file at `caminho` breaks (ValidaEfd, every rule).
std::vector<std::string> RegrasDoArquivo(const std::string &caminho);

// The end message of a run whose file breaks `regras` rules: "Processamento Concluído!" when
// none; otherwise "Arquivo gerado, mas N regras do validador não são atendidas. Deseja
// visualizá-las ?" (a question: Yes shows them).
std::string MensagemFinal(size_t regras);

// Files `regras` under key kChaveRegras in their order, the key emptied first (none for a
// clean file).
void GravaRegras(const std::vector<std::string> &regras);

// The inconsistency report's query `sql` (empty for a code without one) with one more section,
// the validator's rules of key kChaveRegras, in the report's columns.
std::string ComRegrasDoValidador(const std::string &sql);

} // namespace efd::validacao
