#pragma once

// The statements of the printed assessment book.
namespace apuracao {

extern const char *const kSqlQ_Relatorio;
// The adjustment lines of one kind (:ID_APURACAO_ICMS), ICMS and IPI.
extern const char *const kSqlQ_OutrosDebitosICMS;
// The ICMS entries paid outside the assessment (the state funds), one line per history.
extern const char *const kSqlQ_ExtraApuracaoICMS;
extern const char *const kSqlQ_EstornosCreditoICMS;
extern const char *const kSqlQ_OutrosCreditosICMS;
extern const char *const kSqlQ_EstornosDebitosICMS;
extern const char *const kSqlQ_OutrosDebitosIPI;
extern const char *const kSqlQ_EstornosCreditoIPI;
extern const char *const kSqlQ_OutrosCreditosIPI;
extern const char *const kSqlQ_EstornosDebitosIPI;
extern const char *const kSqlQ_ResumoCFOP;
extern const char *const kSqlQ_ResumoCFOPSaidas;
extern const char *const kSqlQ_ResumoCFOPIPI;
extern const char *const kSqlQ_ResumoCFOPIPISaida;
extern const char *const kSqlQ_RelatorioIcmsST;
extern const char *const kSqlQ_RelatorioDifal;
// The adjustment lines of one kind of a state row (:ID_APURACAO_ICMS_ST, :id_apuracao_difal).
extern const char *const kSqlQ_OutrosDebitosST;
extern const char *const kSqlQ_EstornosCreditoST;
extern const char *const kSqlQ_OutrosCreditosST;
extern const char *const kSqlQ_EstornosDebitosST;
extern const char *const kSqlQ_OutrosDebitosDifal;
extern const char *const kSqlQ_EstornosCreditoDifal;
extern const char *const kSqlQ_OutrosCreditosDifal;
extern const char *const kSqlQ_EstornosDebitosDifal;

} // namespace apuracao
