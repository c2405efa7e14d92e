#pragma once

// The record queries of the DIME, one per record, named after the form's queries (Q_Tipo20 …).
// They select raw values under the record's field names; the writer formats them.
// Parameters: MES, ANO, CODIGO_EMPRESA, ID_APURACAO_ICMS, DCIP and record 21's answers.
namespace declaracoes::dime {

extern const char *const kSqlQ_Tipo20;
extern const char *const kSqlQ_Tipo21;
extern const char *const kSqlQ_Tipo22;
extern const char *const kSqlQ_Tipo23;
extern const char *const kSqlQ_Tipo24;
extern const char *const kSqlQ_Tipo25;
extern const char *const kSqlQ_Tipo26;
extern const char *const kSqlQ_Tipo30;
extern const char *const kSqlQ_Tipo32;
extern const char *const kSqlQ_Tipo49;
extern const char *const kSqlQ_Tipo50;
extern const char *const kSqlQ_Tipo51;

} // namespace declaracoes::dime
