#pragma once

#include <string>

// The queries of the DIEF of Pará: the form's parameter template, accountant, Anexo III and
// previous-year balances, the ICMS summary, and the records of the file. The record queries
// select raw values; the field tables of dief_registros.cpp make the bytes.
namespace declaracoes::dief {

extern const char *const kSqlDief;
extern const char *const kSqlVerificaParametros;
extern const char *const kSqlContador;
extern const char *const kSqlAtualizaDief;
extern const char *const kSqlAnexoIII;
extern const char *const kSqlAnexoIIIModifica;
extern const char *const kSqlAnexoIIIInsere;
extern const char *const kSqlAnexoIIIExclui;
extern const char *const kSqlReceitas;
extern const char *const kSqlReceitaPorCodigo;
extern const char *const kSqlReceitaJaInformada;
extern const char *const kSqlFiliais;
extern const char *const kSqlDespesas;
extern const char *const kSqlEstoque;
extern const char *const kSqlSomaEstoque;
extern const char *const kSqlRegistro10;
extern const char *const kSqlRegistro11;
extern const char *const kSqlApuracaoDief; // records 18, 19 and 20
extern const char *const kSqlRegistro23;
extern const char *const kSqlValidaRegistro88A2;
extern const char *const kSqlGravaArquivo;
// The ICMS summary page's three grids.
extern const std::string kSql88Subtipo18B;
extern const std::string kSql88Subtipo19B;
extern const std::string kSql88Subtipo20B;

} // namespace declaracoes::dief
