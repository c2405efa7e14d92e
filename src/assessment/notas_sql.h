#pragma once

// The statements of the document review grids and of the presumed-credit batch.
namespace apuracao {

// The rows of a window of keys (/*KEYS*/), the keys of the period in the grid's order and the
// period's totals.
extern const char *const kSqlQ_NotaSaidaICMS;
extern const char *const kSqlQ_NotaSaidaICMSChaves;
extern const char *const kSqlQ_NotaSaidaICMSTotais;
extern const char *const kSqlQ_NotaEntradaICMS;
extern const char *const kSqlQ_NotaEntradaICMSChaves;
extern const char *const kSqlQ_NotaEntradaICMSTotais;
// The modify statement of Upd_NotasSaida and Upd_NotasEntrada.
extern const char *const kSqlUpd_Notas;
extern const char *const kSqlQ_CFOP_SAIDA;
extern const char *const kSqlQ_UF_SAIDA;
extern const char *const kSqlQ_CFOP_ENTRADA;
extern const char *const kSqlQ_UF_ENTRADA;
extern const char *const kSqlBuscaDadosAlterados;
// One history of KORVA_FIS.HISTORICO_ICMS by its code (:id_historico_icms).
extern const char *const kSqlHistoricoIcms;
// Every history, for the search dialog.
extern const char *const kSqlPesquisaHistoricoIcms;
extern const char *const kSqlAlteraCredPresumidoOutorgado;

} // namespace apuracao

namespace apuracao {

// The write-backs of an item's codes, one statement per item table.
extern const char *const kSqlCreditoPresumidoItemEntrada;
extern const char *const kSqlCreditoPresumidoItemSaidaProduto;
extern const char *const kSqlCreditoPresumidoItemNotaServico;
extern const char *const kSqlAjusteDesoneradoItemEntrada;
extern const char *const kSqlAjusteDesoneradoItemSaidaProduto;
extern const char *const kSqlAjusteDesoneradoItemNotaServico;

} // namespace apuracao
