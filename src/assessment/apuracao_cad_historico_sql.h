#pragma once

namespace apuracao {

// The list's SELECT and its update object's statements for one kind of entry.
struct SqlLancamentos {
    const char *select, *insert, *modify, *remove;
};

extern const SqlLancamentos kSqlLancamentosICMS;
extern const SqlLancamentos kSqlLancamentosFEEF;
extern const SqlLancamentos kSqlLancamentosIPI;
extern const SqlLancamentos kSqlLancamentosST;
extern const SqlLancamentos kSqlLancamentosDIFAL;

extern const char *const kSqlExcluiDetalhesLancamento;
extern const char *const kSqlApuracaoFechada;
extern const char *const kSqlApuracaoDaLinhaST;
extern const char *const kSqlApuracaoDaLinhaDIFAL;
extern const char *const kSqlLinhaIPI;
extern const char *const kSqlHistoricoRepetidoParcial;

} // namespace apuracao
