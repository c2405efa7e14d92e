#include "efd/codes/009.h"

namespace efd {

// clang-format off

// The product's technical sheet: its own items and the items of the sub-sheets it names, per
// unit of the product (its net weight, 1 without one).
const char *const kSqlRegistro0210_009 = R"(SELECT /*PRG# 8819*/ '0210' REG,
       SUBSTR('M' || TO_CHAR(C.CODIGO_MATERIAL), 1, 60) COD_ITEM_COMP,
       TO_CHAR(C.QTD, 'FM9999999999999990D000000') QTD_COMP,
       TO_CHAR(C.PERDA, 'FM9999999999999990D0000') PERDA,
       C.CODIGO_MATERIAL,
       M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA
  FROM (SELECT X.CODIGO_MATERIAL, X.QTD, 0 PERDA
          FROM (SELECT I.CODIGO_MATERIAL,
                       I.QUANTIDADE / DECODE(NVL(P.PESO_LIQUIDO, 0), 0, 1, P.PESO_LIQUIDO) QTD
                  FROM KORVA_PCP.FICHA_TECNICA F
                  JOIN KORVA_PCP.FICHA_TECNICA_ITEM I ON I.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA
                  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = F.CODIGO_PRODUTO
                 WHERE TO_CHAR(F.CODIGO_PRODUTO) = :codigo_produto
                   AND I.ID_FICHA_TECNICA_COMPONENTE IS NULL
                UNION ALL
                SELECT S.CODIGO_MATERIAL,
                       S.QUANTIDADE / DECODE(NVL(P.PESO_LIQUIDO, 0), 0, 1, P.PESO_LIQUIDO)
                  FROM KORVA_PCP.FICHA_TECNICA F
                  JOIN KORVA_PCP.FICHA_TECNICA_ITEM I ON I.ID_FICHA_TECNICA = F.ID_FICHA_TECNICA
                  JOIN KORVA_PCP.FICHA_TECNICA_ITEM S ON S.ID_FICHA_TECNICA = I.ID_FICHA_TECNICA_COMPONENTE
                  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = F.CODIGO_PRODUTO
                 WHERE TO_CHAR(F.CODIGO_PRODUTO) = :codigo_produto
                   AND I.ID_FICHA_TECNICA_COMPONENTE IS NOT NULL) X
         GROUP BY X.QTD, X.CODIGO_MATERIAL) C
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL
 ORDER BY C.CODIGO_MATERIAL, C.QTD)";

// The period's production orders: the offal orders first, then the deboning orders, each
// order, product and item once with its earliest start, latest end and what it produced.
const char *const kSqlRegistroK230_009 = R"(SELECT /*PRG# 8819*/ X.REG,
       TO_CHAR(MIN(X.DT_INI_OP), 'DDMMYYYY') DT_INI_OP,
       TO_CHAR(MAX(X.DT_FIN_OP), 'DDMMYYYY') DT_FIN_OP,
       SUBSTR(X.NRO_OP, 1, 30) COD_DOC_OP,
       X.COD_ITEM,
       TO_CHAR(SUM(X.QTDE), 'FM9999999999999990D000') QTD_ENC,
       X.CODIGO_PRODUTO,
       SUM(X.QTDE) QTDE,
       X.TIPO_OP
  FROM (SELECT 1 ORDEM, 'MIUDOS' TIPO_OP, M.REG, M.DT_INI_OP, M.DT_FIN_OP, M.NRO_OP, M.COD_ITEM,
               M.CODIGO_PRODUTO, M.QTDE
          FROM TABLE(KORVA_FIS.PKG_BLOCO_K.PPL_K230_MIUDOS(:data_inicial, :data_final, :codigo_empresa)) M
        UNION ALL
        SELECT 2, 'DESOSSA', D.REG, D.DT_INI_OP, D.DT_FIN_OP, D.NRO_OP, D.COD_ITEM,
               D.CODIGO_PRODUTO, D.QTDE
          FROM TABLE(KORVA_FIS.PKG_BLOCO_K.PPL_K230(:data_inicial, :data_final, :codigo_empresa)) D) X
 GROUP BY X.ORDEM, X.TIPO_OP, X.REG, SUBSTR(X.NRO_OP, 1, 30), X.COD_ITEM, X.CODIGO_PRODUTO
 ORDER BY X.ORDEM, COD_DOC_OP, X.COD_ITEM)";

// The largest product a technical sheet of `produto` lists `material` as a substitute of.
#define EFD_K235_SUBSTITUTO(produto, material) \
    "(SELECT TO_CHAR(MAX(S.CODIGO_PRODUTO_SUBSTITUTO)) FROM KORVA_PCP.FICHA_TECNICA FT\n" \
    "          JOIN KORVA_PCP.FICHA_TECNICA_ITEM FI ON FI.ID_FICHA_TECNICA = FT.ID_FICHA_TECNICA\n" \
    "          JOIN KORVA_PCP.FICHA_TECNICA_ITEM_SUB S ON S.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM\n" \
    "         WHERE FT.CODIGO_PRODUTO = " produto " AND FI.CODIGO_MATERIAL = " material ")"
// A technical sheet of `produto` exists.
#define EFD_K235_FICHA(produto) \
    "EXISTS (SELECT 1 FROM KORVA_PCP.FICHA_TECNICA FT WHERE FT.CODIGO_PRODUTO = " produto ")"
// The production tables of the order, as GRAVA_TABELA_PCP linked them.
#define EFD_K235_TABELAS \
    "(SELECT B.ID_TABELA_PCP FROM KORVA_FIS.BLOCO_K230 B\n" \
    "                 WHERE B.CODIGO_EMPRESA = :codigo_empresa AND B.DATA_INICIAL = :data_inicial\n" \
    "                   AND B.NUMERO_OP = :numero_op AND B.CODIGO_PRODUTO = :codigo_produto)"
#define EFD_K235_PERIODO(d) d " >= :data_inicial AND " d " < :data_final + 1"
// A lot of a production leftover.
#define EFD_K235_SOBRA(lote) \
    "NVL((SELECT PL.SOBRA_PRODUCAO FROM KORVA_PCP.LOTE_ENTRADA LS\n" \
    "                  JOIN KORVA_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = LS.ID_PARAMETRO_LOTE\n" \
    "                 WHERE LS.ID_LOTE_ENTRADA = " lote "), 0)"

// What one production order consumed, source by source: an offal order the cattle it was
// made of (the received product of the species slaughtered in the period, as much as the
// order's lots, the offal weighed and entered by hand and the period's carcasses weigh); a
// deboning order its deboning weighings less the leftovers weighed back, and the carcasses
// quartered into its lots; any order the materials requisitioned for its production tables.
const char *const kSqlRegistroK235_009 = R"(SELECT /*PRG# 8819*/ 'K235' REG,
       TO_CHAR(X.DATA, 'DDMMYYYY') DT_SAIDA,
       SUBSTR(X.COD_ITEM, 1, 60) COD_ITEM,
       TO_CHAR(SUM(X.QTD), 'FM9999999999999990D000') QTD,
       NVL(X.COD_INS_SUBST, ' ') COD_INS_SUBST,
       X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.CODIGO_UNIDADE_MEDIDA
  FROM (SELECT 1 FONTE, TO_CHAR(ES.CODIGO_PRODUTO_RECEBIMENTO) COD_ITEM, Q.DATA, Q.PESO QTD,
               Q.COD_INS_SUBST, 'P' TIPO_MATERIAL, PR.CODIGO_MATERIAL,
               MR.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA
          FROM (SELECT DISTINCT LA.ID_ESPECIE
                  FROM KORVA_PEC.LOTE_ABATE LA
                  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO
                 WHERE LP.CODIGO_EMPRESA = :codigo_empresa
                   AND )" EFD_K235_PERIODO("LA.DATA_ABATE") R"() E
          JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = E.ID_ESPECIE
          JOIN KORVA_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = ES.CODIGO_PRODUTO_RECEBIMENTO
          LEFT JOIN KORVA_MAT.MATERIAL MR ON MR.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
         CROSS JOIN (SELECT TRUNC(L.DATA_PRODUCAO) DATA, L.PESO,
                            )" EFD_K235_SUBSTITUTO("L.CODIGO_PRODUTO", "PL.CODIGO_MATERIAL") R"( COD_INS_SUBST
                       FROM KORVA_PCP.LOTE_ENTRADA L
                       JOIN KORVA_VEN.PRODUTO PL ON PL.CODIGO_PRODUTO = L.CODIGO_PRODUTO
                      WHERE L.ID_TABELA_PCP IN )" EFD_K235_TABELAS R"(
                        AND L.CODIGO_PRODUTO = :codigo_produto
                        AND )" EFD_K235_PERIODO("L.DATA_PRODUCAO") R"(
                        AND )" EFD_K235_FICHA("L.CODIGO_PRODUTO") R"(
                     UNION ALL
                     SELECT TRUNC(W.DATA_PESAGEM), W.PESO,
                            )" EFD_K235_SUBSTITUTO("W.CODIGO_PRODUTO", "PW.CODIGO_MATERIAL") R"(
                       FROM KORVA_PCP.PESAGEM_PRODUTO W
                       JOIN KORVA_VEN.PRODUTO PW ON PW.CODIGO_PRODUTO = W.CODIGO_PRODUTO
                       JOIN KORVA_VEN.PRODUTO PO ON PO.CODIGO_PRODUTO = :codigo_produto
                      WHERE W.CODIGO_EMPRESA = :codigo_empresa
                        AND PW.GRUPO_MATERIA_PRIMA = PO.GRUPO_MATERIA_PRIMA
                        AND )" EFD_K235_PERIODO("W.DATA_PESAGEM") R"(
                        AND )" EFD_K235_FICHA("W.CODIGO_PRODUTO") R"(
                     UNION ALL
                     SELECT TRUNC(V.DATA_MOVIMENTO), V.PESO,
                            )" EFD_K235_SUBSTITUTO(":codigo_produto", "V.CODIGO_MATERIAL") R"(
                       FROM KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE V
                       JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO
                      WHERE A.CODIGO_EMPRESA = :codigo_empresa
                        AND V.TIPO_MOVIMENTO = 'E'
                        AND V.ID_TABELA_PCP IN )" EFD_K235_TABELAS R"(
                        AND )" EFD_K235_PERIODO("V.DATA_MOVIMENTO") R"(
                        AND )" EFD_K235_FICHA(":codigo_produto") R"(
                     UNION ALL
                     SELECT TRUNC(C.DATA_PESAGEM), C.PESO, NULL
                       FROM KORVA_PEC.CARCACA_PESAGEM C
                       JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
                       JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO
                      WHERE LP.CODIGO_EMPRESA = :codigo_empresa
                        AND )" EFD_K235_PERIODO("C.DATA_PESAGEM") R"() Q
         WHERE :tipo_op = 'MIUDOS'
        UNION ALL
        SELECT 2, TO_CHAR(W.CODIGO_PRODUTO), TRUNC(W.DATA_PESAGEM), W.PESO,
               )" EFD_K235_SUBSTITUTO(":codigo_produto", "PW.CODIGO_MATERIAL") R"(,
               'P', PW.CODIGO_MATERIAL, MW.UNIDADE_MEDIDA
          FROM KORVA_PEC.PESAGEM_DESOSSA W
          JOIN KORVA_PCP.ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = W.ID_ORDEM_PRODUCAO
          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP
          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN KORVA_VEN.PRODUTO PW ON PW.CODIGO_PRODUTO = W.CODIGO_PRODUTO
          JOIN KORVA_VEN.PRODUTO PO ON PO.CODIGO_PRODUTO = :codigo_produto
          LEFT JOIN KORVA_MAT.MATERIAL MW ON MW.CODIGO_MATERIAL = PW.CODIGO_MATERIAL
         WHERE :tipo_op = 'DESOSSA'
           AND O.ID_TABELA_PCP IN )" EFD_K235_TABELAS R"(
           AND LP.CODIGO_EMPRESA = :codigo_empresa AND NVL(LP.TIPO_PROCESSO, ' ') <> 'M'
           AND NVL(W.GRUPO_MATERIA_PRIMA, PW.GRUPO_MATERIA_PRIMA) = PO.GRUPO_MATERIA_PRIMA
           AND )" EFD_K235_SOBRA("W.ID_LOTE_ENTRADA") R"( = 0
           AND )" EFD_K235_PERIODO("W.DATA_PESAGEM") R"(
           AND )" EFD_K235_FICHA(":codigo_produto") R"(
        UNION ALL
        SELECT 2, TO_CHAR(PO.CODIGO_PRODUTO), TRUNC(W.DATA_PESAGEM), -W.PESO, NULL, 'P',
               PO.CODIGO_MATERIAL, MO.UNIDADE_MEDIDA
          FROM KORVA_PEC.PESAGEM_DESOSSA W
          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = W.ID_TABELA_PCP
          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN KORVA_PCP.LOTE_ENTRADA LW ON LW.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA
          JOIN KORVA_VEN.PRODUTO PO ON PO.CODIGO_PRODUTO = :codigo_produto
          LEFT JOIN KORVA_MAT.MATERIAL MO ON MO.CODIGO_MATERIAL = PO.CODIGO_MATERIAL
         WHERE :tipo_op = 'DESOSSA'
           AND LW.CODIGO_PRODUTO = :codigo_produto
           AND )" EFD_K235_SOBRA("W.ID_LOTE_ENTRADA") R"( = 1
           AND LP.CODIGO_EMPRESA = :codigo_empresa AND NVL(LP.TIPO_PROCESSO, ' ') <> 'M'
           AND )" EFD_K235_PERIODO("W.DATA_PESAGEM") R"(
        UNION ALL
        SELECT 3, TO_CHAR(ES.CODIGO_PRODUTO), TRUNC(L.DATA_PRODUCAO), L.PESO,
               )" EFD_K235_SUBSTITUTO("L.CODIGO_PRODUTO", "PE.CODIGO_MATERIAL") R"(,
               'P', PE.CODIGO_MATERIAL, ME.UNIDADE_MEDIDA
          FROM KORVA_PCP.QUARTEIO QU
          JOIN KORVA_PEC.CARCACA_PESAGEM C ON C.ID_CARCACA_PESAGEM = QU.ID_CARCACA_PESAGEM
          JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
          JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = LA.ID_ESPECIE
          JOIN KORVA_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = QU.ID_LOTE_ENTRADA
          JOIN KORVA_VEN.PRODUTO PE ON PE.CODIGO_PRODUTO = ES.CODIGO_PRODUTO
          LEFT JOIN KORVA_MAT.MATERIAL ME ON ME.CODIGO_MATERIAL = PE.CODIGO_MATERIAL
         WHERE :tipo_op = 'DESOSSA'
           AND L.ID_TABELA_PCP IN )" EFD_K235_TABELAS R"(
           AND L.CODIGO_PRODUTO = :codigo_produto
           AND )" EFD_K235_PERIODO("L.DATA_PRODUCAO") R"(
           AND )" EFD_K235_FICHA("L.CODIGO_PRODUTO") R"(
        UNION ALL
        SELECT 4, 'M' || TO_CHAR(IR.CODIGO_MATERIAL), TRUNC(R.DATA_REQUISICAO), IR.QUANTIDADE,
               )" EFD_K235_SUBSTITUTO("R.CODIGO_PRODUTO", "IR.CODIGO_MATERIAL") R"(,
               'M', IR.CODIGO_MATERIAL, M.UNIDADE_MEDIDA
          FROM KORVA_MAT.REQUISICAO R
          JOIN KORVA_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = R.ID_REQUISICAO
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IR.CODIGO_MATERIAL
         WHERE R.ID_TABELA_PCP IN )" EFD_K235_TABELAS R"(
           AND R.CODIGO_PRODUTO = :codigo_produto
           AND M.TIPO_ITEM IS NOT NULL
           AND )" EFD_K235_FICHA("R.CODIGO_PRODUTO") R"() X
 GROUP BY X.FONTE, X.DATA, X.COD_ITEM, X.COD_INS_SUBST, X.TIPO_MATERIAL, X.CODIGO_MATERIAL,
          X.CODIGO_UNIDADE_MEDIDA
HAVING X.FONTE <> 4 OR SUM(X.QTD) > 0
 ORDER BY X.FONTE, X.DATA, X.COD_ITEM)";

// The request to the database to link the period's orders to their production tables.
const char *const kSqlGravaTabelaPcp_009 = R"(BEGIN
  korva_fis.pkg_bloco_k.grava_tabela_pcp(
    p_data_inicial => :p_data_inicial,
    p_data_final => :p_data_final,
    p_codigo_empresa => :p_codigo_empresa,
    p_id_apuracao_icms => :p_id_apuracao_icms);
END;)";

// clang-format on

} // namespace efd
