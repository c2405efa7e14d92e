#pragma once

// The DMA's queries, one per record (and the checks before the file). They take
// :codigo_empresa, the reference month as :data_inicial and :data_final, and records 14 and 15
// :id_apuracao_icms; amounts come raw, the writer formats them.
namespace declaracoes {

extern const char *const kSqlDmaDeclarantes;
extern const char *const kSqlDmaTipo00;
extern const char *const kSqlDmaTipo01;
extern const char *const kSqlDmaTipo08;
extern const char *const kSqlDmaTipo09;
extern const char *const kSqlDmaTipo10;
extern const char *const kSqlDmaTipo11;
extern const char *const kSqlDmaTipo13Saidas;
extern const char *const kSqlDmaTipo13Entradas;
extern const char *const kSqlDmaTipo14;
extern const char *const kSqlDmaTipo15;
extern const char *const kSqlDmaTipo16;
extern const char *const kSqlDmaTipo17;
extern const char *const kSqlDmaTipo21;

} // namespace declaracoes
