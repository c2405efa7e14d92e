#pragma once

// The queries of the Sintegra records, one per record, named after the writer's queries.
namespace declaracoes::sintegra {

extern const char *const kSqlCategoriaGrf;
extern const char *const kSqlRegistro10;
extern const char *const kSqlRegistro11;
extern const char *const kSqlRegistro50;
extern const char *const kSqlRegistro51;
extern const char *const kSqlRegistro53;
extern const char *const kSqlRegistro54;
extern const char *const kSqlRegistro61;
extern const char *const kSqlRegistro70;
extern const char *const kSqlRegistro71;
extern const char *const kSqlRegistro74;
extern const char *const kSqlRegistro75;
extern const char *const kSqlRegistro76;
extern const char *const kSqlRegistro77;
extern const char *const kSqlRegistro85;
extern const char *const kSqlRegistro86;
extern const char *const kSqlRegistro8801;
extern const char *const kSqlRegistro8802;
extern const char *const kSqlRegistro88ST;
extern const char *const kSqlExisteEntrada;
extern const char *const kSqlExisteSaida;
extern const char *const kSqlSME;
extern const char *const kSqlSMS;
extern const char *const kSqlRegistro88EC;
extern const char *const kSqlRegistro88SF;
extern const char *const kSqlRegistro88C_GRF;
extern const char *const kSqlRegistro88D_GRF;
extern const char *const kSqlRegistro88E_GRF;
extern const char *const kSqlRegistro88T_GRF;
extern const char *const kSqlRegistro88M_GRF;
extern const char *const kSqlRegistro90;

} // namespace declaracoes::sintegra
