#include "assessment/notas_sql.h"

namespace apuracao {

// Every company code of the assessed company's CNPJ.
#define KORVA_EMPRESAS_CNPJ(param)                                                                 \
    "(SELECT E2.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E2 JOIN KORVA_FIS.EMPRESA E1 "               \
    "ON TRIM(E2.CGC) = TRIM(E1.CGC) WHERE E1.CODIGO_EMPRESA = :" param ")"

// The columns both directions share: the document, the participant, the item and its taxes.
#define KORVA_COLUNAS_NOTA                                                                           \
    "       0 SELECIONADO,\n"                                                                        \
    "       CASE WHEN NVL(N.CONFERIDO_ICMS, 0) = 0 THEN 0 ELSE 1 END CONFERIDO_ICMS,\n"              \
    "       N.MODELO, N.CODIGO_EMPRESA, N.COD_SIT, N.REGISTRO_EFD, N.ESPECIE, N.SERIE,\n"            \
    "       N.DOCUMENTO, N.DATA_EMISSAO, N.CATEGORIA, N.SITUACAO, N.FORMA_EMISSAO,\n"                \
    "       N.CPF_CNPJ, N.RG_INSCRICAO, N.RAZAO_SOCIAL, N.CODIGO_MUNICIPIO, N.UF,\n"                 \
    "       N.TIPO_PESSOA, N.SUFRAMA, N.DATA_VALIDADE_SUFRAMA,\n"                                    \
    "       CASE WHEN NVL(N.SIMPLES_NACIONAL, 0) = 1 THEN 'Sim' ELSE 'Não' END SIMPLES_NACIONAL,\n" \
    "       N.CONSUMIDOR_FINAL, N.DESCRICAO_CONSUMIDOR_FINAL,\n"                                     \
    "       N.NCM, N.CODIGO_PRODUTO, N.DESCRICAO, N.QUANTIDADE, N.UNIDADE_MEDIDA,\n"                 \
    "       N.VALOR_UNITARIO, N.VALOR_DESCONTO, N.TOTAL_ITEM, N.VALOR_CONTABIL, N.CFOP,\n"           \
    "       N.DESPESAS_ACESSORIAS, N.ID_ITEM_NOTA,\n"                                                \
    "       N.CST_ICMS, N.BASE_CALCULO_ICMS, N.ALIQUOTA_ICMS, N.REDUCAO_BASE_ICMS, N.VALOR_ICMS,\n"  \
    "       N.VALOR_ICMS_ISENTAS, N.VALOR_ICMS_OUTRAS,\n"                                            \
    "       N.CST_IPI, N.BASE_CALCULO_IPI, N.ALIQUOTA_IPI, N.VLR_IPI_ITEM, N.VALOR_IPI_ISENTAS,\n"   \
    "       N.VALOR_IPI_OUTRAS,\n"                                                                   \
    "       N.BASE_CALCULO_ICMS_ST, N.ALIQUOTA_ICMS_ST, N.VALOR_ICMS_ST,\n"                          \
    "       NVL(N.BASE_CREDITO_PRESUMIDO, 0) BASE_CREDITO_PRESUMIDO,\n"                              \
    "       NVL(N.ALIQUOTA_CREDITO_PRESUMIDO, 0) ALIQUOTA_CREDITO_PRESUMIDO,\n"                      \
    "       NVL(N.VALOR_CREDITO_PRESUMIDO, 0) VALOR_CREDITO_PRESUMIDO,\n"                            \
    "       N.COD_AJUSTE_CREDITO_PRESUMIDO, N.ID_HISTORICO_CRED_PRESUMIDO,\n"                        \
    "       N.DESCRICAO_HIST_CRED_PRESUMIDO, N.COD_AJUSTE_PRESUMIDO_APURACAO,\n"                     \
    "       N.ALIQ_DESONERACAO_REDUCAO_ICMS, N.MOTIVO_DESONERACAO_ICMS,\n"                           \
    "       N.COD_AJUSTE_ICMS_DESONERADO, N.BASE_DESONERACAO_ICMS, N.VALOR_DESONERACAO_ICMS,\n"

// The grids read their rows a window of keys at a time (/*KEYS*/): the key statements give the
// items of the period in the grid's order, with the totals every row carries (their window
// function also has the view read through only the columns named: without it the plain keys
// statement works out every column of the view); the totals statements, over the same items,
// the footers' totals.
const char *const kSqlQ_NotaSaidaICMSChaves =
    R"(SELECT N.ID_ITEM_NOTA,
       SUM(NVL(N.GERA_ESTORNO_DEBITO_INDEVIDO, 0)) OVER () QTDE_ESTORNO_DEBITO_INDEVIDO
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.CODIGO_EMPRESA IN )" KORVA_EMPRESAS_CNPJ("CodigoEmpresa") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :DataInicial AND :DataFinal
/* Clausula ORDER BY */
 ORDER BY N.DATA_EMISSAO, N.DOCUMENTO, N.ID_ITEM_NOTA)";

// The totals of the columns both directions sum in their footers.
#define KORVA_TOTAIS_NOTA                                                                          \
    "       SUM(N.VALOR_DESCONTO) VALOR_DESCONTO, SUM(N.TOTAL_ITEM) TOTAL_ITEM,\n"                 \
    "       SUM(N.VALOR_CONTABIL) VALOR_CONTABIL,\n"                                               \
    "       SUM(N.DESPESAS_ACESSORIAS) DESPESAS_ACESSORIAS,\n"                                     \
    "       SUM(N.BASE_CALCULO_ICMS) BASE_CALCULO_ICMS, SUM(N.VALOR_ICMS) VALOR_ICMS,\n"           \
    "       SUM(N.VALOR_ICMS_ISENTAS) VALOR_ICMS_ISENTAS,\n"                                       \
    "       SUM(N.VALOR_ICMS_OUTRAS) VALOR_ICMS_OUTRAS,\n"                                         \
    "       SUM(N.BASE_DESONERACAO_ICMS) BASE_DESONERACAO_ICMS,\n"                                 \
    "       SUM(N.VALOR_DESONERACAO_ICMS) VALOR_DESONERACAO_ICMS,\n"                               \
    "       SUM(N.BASE_CALCULO_IPI) BASE_CALCULO_IPI, SUM(N.VLR_IPI_ITEM) VLR_IPI_ITEM,\n"         \
    "       SUM(N.VALOR_IPI_ISENTAS) VALOR_IPI_ISENTAS,\n"                                         \
    "       SUM(N.VALOR_IPI_OUTRAS) VALOR_IPI_OUTRAS,\n"                                           \
    "       SUM(N.BASE_CALCULO_ICMS_ST) BASE_CALCULO_ICMS_ST,\n"                                   \
    "       SUM(N.VALOR_ICMS_ST) VALOR_ICMS_ST,\n"                                                 \
    "       SUM(NVL(N.BASE_CREDITO_PRESUMIDO, 0)) BASE_CREDITO_PRESUMIDO,\n"                       \
    "       SUM(NVL(N.VALOR_CREDITO_PRESUMIDO, 0)) VALOR_CREDITO_PRESUMIDO,\n"

const char *const kSqlQ_NotaSaidaICMSTotais =
    R"(SELECT)" KORVA_TOTAIS_NOTA
    R"(       SUM(N.BASE_CALCULO_ICMS_UF_DESTINO) BASE_CALCULO_ICMS_UF_DESTINO,
       SUM(N.VR_ICMS_INTER_UF_REM_TOT) VR_ICMS_INTER_UF_REM_TOT,
       SUM(N.VLR_ICMS_INTER_UF_DESTINO_TOT) VLR_ICMS_INTER_UF_DESTINO_TOT,
       SUM(N.VLR_COMBATE_POBREZA_TOT) VLR_COMBATE_POBREZA_TOT,
       SUM(NVL(N.VALOR_ESTORNO_DEBITO_INDEVIDO, 0)) VALOR_ESTORNO_DEBITO_INDEVIDO
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.CODIGO_EMPRESA IN )" KORVA_EMPRESAS_CNPJ("CodigoEmpresa") R"(
   AND TRUNC(N.DATA_EMISSAO) BETWEEN :DataInicial AND :DataFinal)";

const char *const kSqlQ_NotaSaidaICMS =
    R"(SELECT)" KORVA_COLUNAS_NOTA R"(       N.BASE_CALCULO_ICMS_UF_DESTINO, N.ALIQUOTA_ICMS_INTER,
       N.ALIQ_ICMS_INTERNA_UF_DESTINO, N.ALIQ_INT_REDUCAO_DEST_DIFAL,
       N.VR_ICMS_INTER_UF_REM_TOT, N.VLR_ICMS_INTER_UF_DESTINO_TOT, N.VLR_COMBATE_POBREZA_TOT,
       N.ALIQUOTA_DESONERACAO_ICMS,
       NVL(N.GERA_ESTORNO_DEBITO_INDEVIDO, 0) GERA_ESTORNO_DEBITO_INDEVIDO,
       NVL(N.VALOR_ESTORNO_DEBITO_INDEVIDO, 0) VALOR_ESTORNO_DEBITO_INDEVIDO,
       (SELECT MAX(C.CONTA) FROM KORVA_FIS.CONTA_CONTABIL C
         WHERE C.CLASSIFICACAO = N.COD_CTA_ITEM
           AND (C.CODIGO_EMPRESA = N.CODIGO_EMPRESA OR C.CODIGO_EMPRESA IN
                (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F
                  WHERE F.CODIGO_EMPRESA_FILIAL = N.CODIGO_EMPRESA))) CONTA_CONTABIL,
       CASE WHEN N.SEQUENCIAL_PDV IS NOT NULL THEN
              (SELECT P.CODIGO_PDV FROM KORVA_FIN.PDV P
                WHERE P.SEQUENCIAL_PDV = N.SEQUENCIAL_PDV)
            WHEN N.MODELO = '2D' THEN
              (SELECT MAX(P.CODIGO_PDV) FROM KORVA_FIS.REDUCAO_Z Z
                 JOIN KORVA_FIN.PDV P ON P.SEQUENCIAL_PDV = Z.SEQUENCIAL_PDV
                WHERE Z.CODIGO_EMPRESA = N.CODIGO_EMPRESA
                  AND TRUNC(Z.DATA_EMISSAO) = TRUNC(N.DATA_EMISSAO))
       END ECF
  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
 WHERE N.ID_ITEM_NOTA IN (/*KEYS*/))";

const char *const kSqlQ_NotaEntradaICMSChaves =
    R"(SELECT N.ID_ITEM_NOTA,
       (SELECT SUM(ROUND(D.VALOR, 2)) FROM
          (SELECT SUM(NVL(X.VALOR_DIFAL, 0)) VALOR FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS X
            WHERE X.CODIGO_EMPRESA IN )" KORVA_EMPRESAS_CNPJ("CodigoEmpresa") R"(
              AND TRUNC(X.DATA_SAIDA_ENTRADA) BETWEEN :DataInicial AND :DataFinal
            GROUP BY X.ID_NOTA_FISCAL) D) TOTAL_VALOR_DIFAL,
       SUM(NVL(N.VALOR_DESONERACAO_ICMS, 0)) OVER () QTDE_VALOR_DESONERACAO_ICMS
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE N.CODIGO_EMPRESA IN )" KORVA_EMPRESAS_CNPJ("CodigoEmpresa") R"(
   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :DataInicial AND :DataFinal
/* Clausula ORDER BY */
 ORDER BY N.DATA_SAIDA_ENTRADA, N.DOCUMENTO, N.ID_ITEM_NOTA)";

const char *const kSqlQ_NotaEntradaICMSTotais =
    R"(SELECT)" KORVA_TOTAIS_NOTA R"(       SUM(N.DESONERACAO_VALOR_ICMS) DESONERACAO_VALOR_ICMS,
       SUM(N.VALOR_DIFAL) VALOR_DIFAL
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE N.CODIGO_EMPRESA IN )" KORVA_EMPRESAS_CNPJ("CodigoEmpresa") R"(
   AND TRUNC(N.DATA_SAIDA_ENTRADA) BETWEEN :DataInicial AND :DataFinal)";

const char *const kSqlQ_NotaEntradaICMS =
    R"(SELECT)" KORVA_COLUNAS_NOTA
    R"(       N.DATA_SAIDA_ENTRADA, N.DIFERENCIAL_ALIQUOTA_ICMS, N.VALOR_DIFAL,
       SUBSTR(KORVA_FIS.CONTA_CONTABIL_ITEM(N.SEQUENCIAL_NOTA, N.CODIGO_MATERIAL), 1, 100) CONTA_CONTABIL,
       I.CODIGO_BEM_INICIAL, I.ID_CATEGORIA_BEM, C.CATEGORIA_BEM,
       N.DESONERACAO_VALOR_ICMS, N.ALIQ_DESONERACAO_ICMS
  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
  LEFT JOIN KORVA_MAT.ITEM_ENTRADA I ON I.ID_ITEM_NOTA = N.ID_ITEM_NOTA
  LEFT JOIN KORVA_FIS.CATEGORIA C ON C.ID_CATEGORIA_BEM = I.ID_CATEGORIA_BEM
 WHERE N.ID_ITEM_NOTA IN (/*KEYS*/))";

// Who reviewed an item and when are written only when its review mark changes, so posting a
// row for another reason keeps the reviewer's stamp.
const char *const kSqlUpd_Notas = R"(UPDATE KORVA_NFE.ITEM_NOTA
   SET USUARIO_CONFERIDO = CASE WHEN CASE WHEN NVL(CONFERIDO, 0) = 0 THEN 0 ELSE 1 END =
                                     :CONFERIDO_ICMS THEN USUARIO_CONFERIDO
                                WHEN :CONFERIDO_ICMS <> 0 THEN USER END,
       DATA_CONFERIDO = CASE WHEN CASE WHEN NVL(CONFERIDO, 0) = 0 THEN 0 ELSE 1 END =
                                  :CONFERIDO_ICMS THEN DATA_CONFERIDO
                             WHEN :CONFERIDO_ICMS <> 0 THEN SYSDATE END,
       CONFERIDO = CASE WHEN CASE WHEN NVL(CONFERIDO, 0) = 0 THEN 0 ELSE 1 END =
                             :CONFERIDO_ICMS THEN CONFERIDO ELSE :CONFERIDO_ICMS END
 WHERE ID_ITEM_NOTA = :OLD_ID_ITEM_NOTA)";

// clang-format off
#define KORVA_RESUMO(chave, visao, data, filtro)                                                   \
    "SELECT N." chave ",\n"                                                                        \
    "       SUM(NVL(N.VALOR_CONTABIL, 0)) VALOR_TOTAL,\n"                                          \
    "       SUM(NVL(N.BASE_CALCULO_ICMS, 0)) BASE_CALC_ICMS,\n"                                    \
    "       SUM(NVL(N.VALOR_ICMS, 0)) VALOR_ICMS,\n"                                               \
    "       SUM(NVL(N.VALOR_ICMS_ISENTAS, 0)) VALOR_ICMS_ISENTAS,\n"                               \
    "       SUM(NVL(N.VALOR_ICMS_OUTRAS, 0)) VALOR_ICMS_OUTRAS,\n"                                 \
    "       SUM(NVL(N.VLR_IPI_ITEM, 0)) VLR_IPI_ITEM,\n"                                           \
    "       SUM(NVL(N.VALOR_ICMS_ST, 0)) VALOR_ICMS_ST\n"                                          \
    "  FROM KORVA_FIS." visao " N\n"                                                               \
    " WHERE N.CODIGO_EMPRESA IN " KORVA_EMPRESAS_CNPJ("CODIGO_EMPRESA") "\n"                       \
    "   AND TRUNC(N." data ") BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"                             \
    "" filtro " GROUP BY N." chave "\n"                                                            \
    " ORDER BY N." chave ""
// clang-format on

const char *const kSqlQ_CFOP_SAIDA =
    KORVA_RESUMO("CFOP", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO",
                 "   AND NVL(N.SITUACAO_NFE, ' ') NOT IN ('C', 'G')\n");
const char *const kSqlQ_UF_SAIDA = KORVA_RESUMO("UF", "V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", "");
const char *const kSqlQ_CFOP_ENTRADA =
    KORVA_RESUMO("CFOP", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "");
const char *const kSqlQ_UF_ENTRADA =
    KORVA_RESUMO("UF", "V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "");

#undef KORVA_RESUMO
#undef KORVA_COLUNAS_NOTA
#undef KORVA_TOTAIS_NOTA
#undef KORVA_EMPRESAS_CNPJ

const char *const kSqlBuscaDadosAlterados =
    R"(SELECT COD_AJUSTE_CREDITO_PRESUMIDO, COD_AJUSTE_PRESUMIDO_APURACAO,
       COD_AJUSTE_ICMS_DESONERADO, ID_HISTORICO_CRED_PRESUMIDO, ALIQUOTA_CREDITO_PRESUMIDO,
       VALOR_CREDITO_PRESUMIDO, BASE_CREDITO_PRESUMIDO
  FROM KORVA_NFE.ITEM_NOTA
 WHERE ID_ITEM_NOTA = :ID_ITEM_NOTA)";

const char *const kSqlHistoricoIcms = R"(select h.id_historico_icms,
       h.descricao,
       h.codigo_subitem,
       h.descricao_fundamentacao_legal
  from korva_fis.historico_icms h
 where h.id_historico_icms = :id_historico_icms)";

const char *const kSqlPesquisaHistoricoIcms = R"(SELECT H.ID_HISTORICO_ICMS "Código Histórico",
       H.DESCRICAO "Descrição",
       H.CODIGO_SUBITEM "Código SubItem",
       DECODE(H.TIPO, 'E', 'Dedução', 'D', 'Débito', 'Crédito') "Tipo",
       DECODE(NVL(H.ESTORNO, 0), 1, 'Sim', 'Não') "Estorno",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Fundamentação Legal"
  FROM korva_fis.historico_icms H
 ORDER BY H.DESCRICAO)";

const char *const kSqlAlteraCredPresumidoOutorgado = R"(BEGIN
  korva_fis.pkg_apuracao_icms.altera_credpresumido_outorgado(
    p_atualiza_cod_ajuste_doc => :p_atualiza_cod_ajuste_doc,
    p_cod_ajuste_doc => :p_cod_ajuste_doc,
    p_atualiza_cod_ajuste_apura => :p_atualiza_cod_ajuste_apura,
    p_cod_ajuste_apuracao => :p_cod_ajuste_apuracao,
    p_atualiza_historico => :p_atualiza_historico,
    p_codigo_historico => :p_codigo_historico,
    p_atualiza_aliquota => :p_atualiza_aliquota,
    p_aliquota => :p_aliquota,
    p_atualiza_base_valor => :p_atualiza_base_valor,
    tipo => :tipo);
  COMMIT;
END;)";

} // namespace apuracao

namespace apuracao {

#define KORVA_CREDITO_PRESUMIDO(tabela)                                                            \
    "UPDATE " tabela "\n"                                                                          \
    "   SET cod_ajuste_credito_presumido = :cod_ajuste_doc,\n"                                     \
    "       id_historico_cred_presumido = :historico,\n"                                           \
    "       cod_ajuste_presumido_apuracao = :cod_ajuste_apuracao\n"                                \
    " WHERE id_item_nota = :id_item_nota"
#define KORVA_AJUSTE_DESONERADO(tabela)                                                            \
    "UPDATE " tabela "\n"                                                                          \
    "   SET cod_ajuste_icms_desonerado = :codigo\n"                                                \
    " WHERE id_item_nota = :id_item_nota"

const char *const kSqlCreditoPresumidoItemEntrada =
    KORVA_CREDITO_PRESUMIDO("korva_mat.item_entrada");
const char *const kSqlCreditoPresumidoItemSaidaProduto =
    KORVA_CREDITO_PRESUMIDO("korva_ven.item_saida_produto");
const char *const kSqlCreditoPresumidoItemNotaServico =
    KORVA_CREDITO_PRESUMIDO("korva_mat.item_nota_servico");
const char *const kSqlAjusteDesoneradoItemEntrada =
    KORVA_AJUSTE_DESONERADO("korva_mat.item_entrada");
const char *const kSqlAjusteDesoneradoItemSaidaProduto =
    KORVA_AJUSTE_DESONERADO("korva_ven.item_saida_produto");
const char *const kSqlAjusteDesoneradoItemNotaServico =
    KORVA_AJUSTE_DESONERADO("korva_mat.item_nota_servico");

#undef KORVA_CREDITO_PRESUMIDO
#undef KORVA_AJUSTE_DESONERADO

} // namespace apuracao
