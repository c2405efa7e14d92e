#pragma once

// The PGVAT file's queries, one per register, and the participant work queries. Most take the
// company (:codigo_empresa, for its CNPJ group) and the period (:data_inicial, :data_final);
// their text forms are those of the file (amounts cut to two decimals with a comma, DDMMYYYY).
namespace declaracoes {

extern const char *const kSqlPgvatRegistro0000;
extern const char *const kSqlPgvatRegistro0001;
extern const char *const kSqlPgvatInscricao0150;
extern const char *const kSqlPgvatDeleteTable0150;
extern const char *const kSqlPgvatIncluirInscricao0150;
extern const char *const kSqlPgvatRegistro0150;
extern const char *const kSqlPgvatRegistro0300;
extern const char *const kSqlPgvatRegistro5001;
extern const char *const kSqlPgvatRegistro5200;
extern const char *const kSqlPgvatRegistro5220;
extern const char *const kSqlPgvatRegistro5400;
extern const char *const kSqlPgvatRegistro5440;
extern const char *const kSqlPgvatRegistro5800;
extern const char *const kSqlPgvatRegistro9001;
extern const char *const kSqlPgvatRegistro9900;
extern const char *const kSqlPgvatInscricao;

} // namespace declaracoes
