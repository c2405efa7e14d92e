#pragma once

// The summaries of the closing page of the detail form.
namespace apuracao {

// ICMS and IPI book of the period: :DATA_INICIAL, :DATA_FINAL, :CODIGO_EMPRESA, :ID_APURACAO.
extern const char *const kSqlQryResumo;
// Per state: :p_id_apuracao_icms.
extern const char *const kSqlQ_ResumoIcmsST;
extern const char *const kSqlQ_ResumoDIFAL;
extern const char *const kSqlQ_ResumoFCP;
// :id_apuracao_icms.
extern const char *const kSqlQ_ResumoFundersul;
extern const char *const kSqlUpd_ResumoFundersul;
// :id_apuracao_icms, :codigo_empresa, :data_inicial, :data_final.
extern const char *const kSqlQ_ResumoFundeinfra;
extern const char *const kSqlQ_TabelaObrigacaoIcms;

} // namespace apuracao
