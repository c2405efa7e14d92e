#pragma once

// The closing lines of the book's select list and its two levels of totals (debits and credit
// subtotals of B, credits with the balance brought of S), open to the level B of the sums.
// clang-format off
#define KORVA_RESUMO_TOTAIS \
    "       0 DEVOLUCAO_ICMS,\n" \
    "       0 DEVOLUCAO_IPI\n" \
    "  FROM (SELECT S.*,\n" \
    "               S.SUBTOTAL_ICMS + S.SALDO_CREDOR_ICMS TOTAL_CREDITO_IMPOSTO_ICMS,\n" \
    "               S.SUBTOTAL_IPI + S.SALDO_CREDOR_IPI TOTAL_CREDITO_IMPOSTO_IPI\n" \
    "          FROM (SELECT B.*,\n" \
    "                       B.VALOR_IMPOSTO_ICMS_DEBITO + B.OUTROS_DEBITOS_ICMS + B.ESTORNOS_CREDITO_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,\n" \
    "                       B.VALOR_IMPOSTO_IPI_DEBITO + B.OUTROS_DEBITOS_IPI + B.ESTORNOS_CREDITO_IPI TOTAL_DEBITO_IMPOSTO_IPI,\n" \
    "                       B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS SUBTOTAL_ICMS,\n" \
    "                       B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI SUBTOTAL_IPI\n" \
    "                  FROM (SELECT\n"
// clang-format on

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
