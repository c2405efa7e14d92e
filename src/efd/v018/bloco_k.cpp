#include "efd/v018/layout.h"

#include "efd/sql/comum.h"

#include "common/rotinas_banco.h"

namespace efd {

namespace {

// clang-format off

const char *const kSqlRegistroK001 =
    "SELECT /*PRG# 8819*/ 'K001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";
const char *const kSqlRegistroK990 =
    "SELECT /*PRG# 8819*/ 'K990' REG, :QTD_LIN_K QTD_LIN_K FROM DUAL";

// A quantity as the file writes it: three decimals with a comma.
#define EFD_K_QTD(x) "TO_CHAR(" x ", 'FM9999999999999990D000')"
// Weight for items counted in kilograms, else pieces.
#define EFD_K_QTDE(unidade, peso, pecas) "CASE WHEN " unidade " = 'KG' THEN " peso " ELSE " pecas " END"
// A lot of a production leftover.
#define EFD_K_SOBRA(parametro) "NVL((SELECT PL.SOBRA_PRODUCAO FROM KORVA_PCP.PARAMETRO_LOTE PL WHERE PL.ID_PARAMETRO_LOTE = " parametro "), 0)"
#define EFD_K_UNIDADE_PRODUTO(produto) "(SELECT M.UNIDADE_MEDIDA FROM KORVA_VEN.PRODUTO P JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = " produto ")"
#define EFD_K_TIPOS_ITEM "('00', '01', '02', '03', '04', '05', '10')"
#define EFD_K_TIPO_ITEM_PRODUTO(produto) "(SELECT NVL(M.TIPO_ITEM, '04') FROM KORVA_VEN.PRODUTO P LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL WHERE P.CODIGO_PRODUTO = " produto ")"
// The main product of a material.
#define EFD_K_PRINCIPAL(material)                                                                  \
    "(SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP\n"                                  \
    "   WHERE PP.CODIGO_MATERIAL = " material " AND NVL(PP.PRINCIPAL, 1) = 1)"

// What the plant made in the period, one row per lot, manual move or carcass weighing:
// produced lots; products moved by hand through their stock account on production orders;
// and the carcasses weighed on a slaughter line, made by the first order of their day and line.
// clang-format off
#define EFD_K_PRODUCAO                                                                             \
    "SELECT T.ID_TABELA_PCP, L.CODIGO_PRODUTO, L.ESPECIE_MOVIMENTO ESPECIE, T.OPERACAO,\n"         \
    "       NVL(T.PRODUCAO_CONJUNTA, 0) CONJUNTA, NVL(LP.TIPO_PROCESSO, ' ') TIPO_PROCESSO,\n"     \
    "       F.ORDEM_CUSTO, T.DATA_PROGRAMACAO DATA_INICIO, T.DATA_ENCERRAMENTO DATA_FIM,\n"        \
    "       L.DATA_PRODUCAO,\n"                                                                    \
    "       " EFD_K_QTDE(EFD_K_UNIDADE_PRODUTO("L.CODIGO_PRODUTO"), "L.PESO", "L.QUANTIDADE") " QUANTIDADE,\n"\
    "       " EFD_K_SOBRA("L.ID_PARAMETRO_LOTE") " SOBRA\n"                                        \
    "  FROM KORVA_PCP.LOTE_ENTRADA L\n"                                                            \
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = L.ID_TABELA_PCP\n"                         \
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"           \
    "  LEFT JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA\n"                             \
    " WHERE " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                             \
    "   AND L.DATA_PRODUCAO >= :data_inicial AND L.DATA_PRODUCAO < :data_final + 1\n"              \
    "UNION ALL\n"                                                                                  \
    "SELECT T.ID_TABELA_PCP, I.CODIGO_PRODUTO, 'PRD', T.OPERACAO, NVL(T.PRODUCAO_CONJUNTA, 0),\n"  \
    "       NVL(LP.TIPO_PROCESSO, ' '), F.ORDEM_CUSTO, T.DATA_PROGRAMACAO, T.DATA_ENCERRAMENTO,\n" \
    "       I.DATA_MOVIMENTO,\n"                                                                   \
    "       " EFD_K_QTDE(EFD_K_UNIDADE_PRODUTO("I.CODIGO_PRODUTO"), "I.PESO", "I.QUANTIDADE") ", 0\n"\
    "  FROM KORVA_PCP.ITEM_TABELA_PCP I\n"                                                         \
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP\n"                         \
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"           \
    "  LEFT JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA\n"                             \
    " WHERE I.MOVIMENTO_MANUAL = 1 AND T.OPERACAO = 'P'\n"                                         \
    "   AND " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                             \
    "   AND I.DATA_MOVIMENTO >= :data_inicial AND I.DATA_MOVIMENTO < :data_final + 1\n"            \
    "UNION ALL\n"                                                                                  \
    "SELECT T.ID_TABELA_PCP, ES.CODIGO_PRODUTO, 'PRD', T.OPERACAO, NVL(T.PRODUCAO_CONJUNTA, 0),\n" \
    "       LP.TIPO_PROCESSO, F.ORDEM_CUSTO, T.DATA_PROGRAMACAO, T.DATA_ENCERRAMENTO,\n"           \
    "       C.DATA_PESAGEM,\n"                                                                     \
    "       " EFD_K_QTDE(EFD_K_UNIDADE_PRODUTO("ES.CODIGO_PRODUTO"), "C.PESO", "1") ", 0\n"        \
    "  FROM KORVA_PEC.CARCACA_PESAGEM C\n"                                                         \
    "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"                       \
    "  JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = LA.ID_ESPECIE\n"                               \
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"          \
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP =\n"                                         \
    "       (SELECT MIN(T2.ID_TABELA_PCP) FROM KORVA_PCP.TABELA_PCP T2\n"                          \
    "         WHERE T2.ID_LINHA_PRODUCAO = LA.ID_LINHA_PRODUCAO\n"                                 \
    "           AND TRUNC(T2.DATA_PROGRAMACAO) = TRUNC(C.DATA_PESAGEM))\n"                         \
    "  LEFT JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA\n"                             \
    " WHERE LP.TIPO_PROCESSO = 'A'\n"                                                              \
    "   AND " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                             \
    "   AND C.DATA_PESAGEM >= :data_inicial AND C.DATA_PESAGEM < :data_final + 1\n"
// clang-format on

// Own production (K230) and joint production (K290): not reclassification, not by outside
// parties.
#define EFD_K_PROPRIA(conjunta)                                                                    \
    "X.ESPECIE = 'PRD' AND NVL(X.OPERACAO, ' ') <> 'C' AND X.CONJUNTA = " conjunta                 \
    " AND X.TIPO_PROCESSO <> 'B'"

// The grouping key of :tipo_agrupamento: month, day or production order.
#define EFD_K_CHAVE                                                                                \
    "DECODE(:tipo_agrupamento, 0, TO_CHAR(X.DATA_PRODUCAO, 'YYYYMM'), 1,\n"                        \
    "       TO_CHAR(X.DATA_PRODUCAO, 'YYYYMMDD'), TO_CHAR(X.ID_TABELA_PCP))"
#define EFD_K_COD_DOC_OP "X.ORDEM_CUSTO || '-' || " EFD_K_CHAVE

// The order dates of a group, by the CRITERIO blocks that Q_RegistroK230BeforeOpen switches:
// A and B give the earliest start and the latest end, C and D with G and H make every distinct
// start and end a group of its own; E and I order the rows.
#define EFD_K_DATAS                                                                                \
    "       /*CRITERIO-A(I)*/ MIN(X.DATA_INICIO) /*CRITERIO-A(F)*/\n"                              \
    "       /*CRITERIO-C(I)*/ X.DATA_INICIO /*CRITERIO-C(F)*/ DT_INICIO,\n"                        \
    "       /*CRITERIO-B(I)*/ MAX(X.DATA_FIM) /*CRITERIO-B(F)*/\n"                                 \
    "       /*CRITERIO-D(I)*/ X.DATA_FIM /*CRITERIO-D(F)*/ DT_FINAL,\n"
#define EFD_K_GRUPO_DATAS                                                                          \
    " /*CRITERIO-G(I)*/ , X.DATA_INICIO /*CRITERIO-G(F)*/ /*CRITERIO-H(I)*/ , X.DATA_FIM /*CRITERIO-H(F)*/\n"
#define EFD_K_ORDEM_DATAS                                                                          \
    " /*CRITERIO-E(I)*/ G.COD_DOC_OP, /*CRITERIO-E(F)*/ /*CRITERIO-I(I)*/ G.DT_INICIO, G.COD_DOC_OP, /*CRITERIO-I(F)*/"

// An order date held to the period: a start before it is its first day, one after it its last;
// an end before it is its first day, one after it is left empty (the order is still running).
#define EFD_K_INICIO(d)                                                                            \
    "TO_CHAR(CASE WHEN " d " < :data_inicial THEN :data_inicial WHEN " d                           \
    " > :data_final THEN :data_final ELSE " d " END, 'DDMMYYYY')"
#define EFD_K_FIM(d)                                                                               \
    "TO_CHAR(CASE WHEN " d " < :data_inicial THEN :data_inicial WHEN " d                           \
    " > :data_final THEN NULL ELSE " d " END, 'DDMMYYYY')"

// Produced less the leftovers of the same group.
#define EFD_K_QTDE_ENC "SUM(X.QUANTIDADE) - SUM(CASE WHEN X.SOBRA = 1 THEN X.QUANTIDADE ELSE 0 END)"

const char *const kSqlRegistroK010 = R"(SELECT /*PRG# 8819*/ 'K010' REG,
       DECODE(API.BLOCO_K_COMPLETO, 2, '0', 0, '1', '2') IND_TP_LEIAUTE
  FROM KORVA_FIS.APURACAO_ICMS API
 WHERE API.ID_APURACAO_ICMS = :id_apuracao)";

const char *const kSqlRegistroK100 =
    R"(SELECT /*PRG# 8819*/ 'K100' REG, TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN FROM DUAL)";

// The balances at the period end of the CNPJ's warehouses, per item, ownership and participant.
const char *const kSqlRegistroK200 =
    R"(SELECT /*PRG# 8819*/ 'K200' REG, TO_CHAR(:data_final, 'DDMMYYYY') DT_EST, S.COD_ITEM,
       )" EFD_K_QTD("SUM(S.QTD)") R"( QTD, S.IND_EST, S.COD_PART,
       S.TIPO_MATERIAL, S.CODIGO_MATERIAL, S.CODIGO_UNIDADE_MEDIDA, S.ID_ENTIDADE
  FROM (SELECT NVL(TO_CHAR(P.CODIGO_PRODUTO), 'M' || TO_CHAR(M.CODIGO_MATERIAL)) COD_ITEM,
               DECODE(P.CODIGO_PRODUTO, NULL, 'M', 'P') TIPO_MATERIAL,
               M.CODIGO_MATERIAL, M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA,
               TO_CHAR(NVL(A.TERCEIROS, 0)) IND_EST,
               DECODE(NVL(A.TERCEIROS, 0), 0, ' ', TO_CHAR(A.ID_ENTIDADE)) COD_PART,
               DECODE(NVL(A.TERCEIROS, 0), 0, 0, A.ID_ENTIDADE) ID_ENTIDADE,
               )" EFD_K_QTDE("M.UNIDADE_MEDIDA", "E.PESO", "E.QUANTIDADE") R"( QTD
          FROM KORVA_MAT.ALMOXARIFADO A,
               TABLE(KORVA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(A.CODIGO_EMPRESA,
                     A.CODIGO_ALMOXARIFADO, NULL, :data_final)) E
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
          LEFT JOIN KORVA_VEN.PRODUTO P
            ON P.CODIGO_PRODUTO = )" EFD_K_PRINCIPAL("M.CODIGO_MATERIAL") R"(
         WHERE )" EFD_GRUPO_CNPJ("A.CODIGO_EMPRESA") R"(
           AND M.TIPO_ITEM IN ('00', '01', '02', '03', '04', '05', '06', '10')) S
 GROUP BY S.COD_ITEM, S.IND_EST, S.COD_PART, S.TIPO_MATERIAL, S.CODIGO_MATERIAL,
          S.CODIGO_UNIDADE_MEDIDA, S.ID_ENTIDADE
HAVING SUM(S.QTD) > 0
 ORDER BY S.COD_ITEM, S.IND_EST, S.COD_PART)";

// Transformations of one item into another: composed items of incoming notes (a material's
// main product, else the material), reclassification orders and closed product transformations. The
// query takes the company and its CNPJ, as every other source of the file does.
const char *const kSqlRegistroK220 =
    R"(SELECT /*PRG# 8819*/ 'K220' REG, TO_CHAR(X.DATA, 'DDMMYYYY') DT_MOV, X.COD_ITEM_ORI,
       X.COD_ITEM_DEST, )" EFD_K_QTD("X.QTD") R"( QTD_ORI, )" EFD_K_QTD("X.QTD") R"( QTD_DEST,
       X.TIPO_MATERIAL, X.TIPO_MATERIAL_DEST, X.CODIGO_MATERIAL_ORI, X.CODIGO_MATERIAL_DEST
  FROM (SELECT N.DATA_SAIDA_ENTRADA DATA,
               )" EFD_COD_ITEM("C.PO", "C.CODIGO_MATERIAL") R"( COD_ITEM_ORI,
               )" EFD_COD_ITEM("C.PD", "C.CODIGO_MATERIAL_COMPOSTO") R"( COD_ITEM_DEST,
               C.QUANTIDADE QTD, DECODE(C.PO, NULL, 'M', 'P') TIPO_MATERIAL,
               DECODE(C.PD, NULL, 'M', 'P') TIPO_MATERIAL_DEST,
               NVL(C.PO, C.CODIGO_MATERIAL) CODIGO_MATERIAL_ORI,
               NVL(C.PD, C.CODIGO_MATERIAL_COMPOSTO) CODIGO_MATERIAL_DEST,
               MO.TIPO_ITEM TIPO_ORI, MD.TIPO_ITEM TIPO_DEST
          FROM (SELECT C.*, )" EFD_K_PRINCIPAL("C.CODIGO_MATERIAL") R"( PO,
                       )" EFD_K_PRINCIPAL("C.CODIGO_MATERIAL_COMPOSTO") R"( PD
                  FROM KORVA_MAT.ITEM_ENTRADA_COMPOSTO C) C
          JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA
          JOIN KORVA_MAT.MATERIAL MO ON MO.CODIGO_MATERIAL = C.CODIGO_MATERIAL
          JOIN KORVA_MAT.MATERIAL MD ON MD.CODIGO_MATERIAL = C.CODIGO_MATERIAL_COMPOSTO
         WHERE )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
           AND N.SITUACAO = 'N'
           AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1
        UNION ALL
        SELECT L.DATA_PRODUCAO, TO_CHAR(T.CODIGO_PRODUTO_ORIGEM), TO_CHAR(L.CODIGO_PRODUTO),
               )" EFD_K_QTDE(EFD_K_UNIDADE_PRODUTO("L.CODIGO_PRODUTO"), "L.PESO",
                             "L.QUANTIDADE") R"(,
               'P', 'P', T.CODIGO_PRODUTO_ORIGEM, L.CODIGO_PRODUTO,
               )" EFD_K_TIPO_ITEM_PRODUTO("T.CODIGO_PRODUTO_ORIGEM") R"(,
               )" EFD_K_TIPO_ITEM_PRODUTO("L.CODIGO_PRODUTO") R"(
          FROM KORVA_PCP.LOTE_ENTRADA L
          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = L.ID_TABELA_PCP
          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
         WHERE T.OPERACAO = 'C'
           AND )" EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") R"(
           AND L.DATA_PRODUCAO >= :data_inicial AND L.DATA_PRODUCAO < :data_final + 1
        UNION ALL
        SELECT TP.DATA_ENCERRAMENTO, TO_CHAR(TP.CODIGO_PRODUTO_ORIGEM),
               TO_CHAR(TP.CODIGO_PRODUTO_DESTINO),
               )" EFD_K_QTDE(EFD_K_UNIDADE_PRODUTO("TP.CODIGO_PRODUTO_ORIGEM"), "TP.PESO",
                             "TP.QUANTIDADE") R"(,
               'P', 'P', TP.CODIGO_PRODUTO_ORIGEM, TP.CODIGO_PRODUTO_DESTINO,
               )" EFD_K_TIPO_ITEM_PRODUTO("TP.CODIGO_PRODUTO_ORIGEM") R"(,
               )" EFD_K_TIPO_ITEM_PRODUTO("TP.CODIGO_PRODUTO_DESTINO") R"(
          FROM KORVA_PCP.TRANSFORMACAO_PRODUTO TP
         WHERE )" EFD_GRUPO_CNPJ("TP.CODIGO_EMPRESA") R"(
           AND TP.DATA_ENCERRAMENTO >= :data_inicial AND TP.DATA_ENCERRAMENTO < :data_final + 1) X
 WHERE X.TIPO_ORI IN )" EFD_K_TIPOS_ITEM R"( AND X.TIPO_DEST IN )" EFD_K_TIPOS_ITEM R"(
   AND X.COD_ITEM_ORI <> X.COD_ITEM_DEST
 ORDER BY X.DATA, X.COD_ITEM_ORI, X.COD_ITEM_DEST)";

// Production grouped by product, process type, cost order and the grouping key.
#define EFD_K_PRODUTOS(filtro)                                                                     \
    "  FROM (SELECT X.CODIGO_PRODUTO, X.TIPO_PROCESSO, " EFD_K_COD_DOC_OP " COD_DOC_OP,\n"         \
    "               MIN(X.ID_TABELA_PCP) ID_TABELA_PCP,\n"                                         \
    "" EFD_K_DATAS "               " EFD_K_QTDE_ENC " QTDE_ENC\n"                                  \
    "          FROM (" EFD_K_PRODUCAO ") X\n"                                                      \
    "         WHERE " filtro "\n"                                                                  \
    "         GROUP BY X.CODIGO_PRODUTO, X.TIPO_PROCESSO, X.ORDEM_CUSTO, " EFD_K_CHAVE             \
        EFD_K_GRUPO_DATAS ") G\n"

const char *const kSqlRegistroK230 =
    R"(SELECT /*PRG# 8819*/ 'K230' REG, )" EFD_K_INICIO("G.DT_INICIO") R"( DT_INI_OP,
       )" EFD_K_FIM("G.DT_FINAL") R"( DT_FIN_OP, G.COD_DOC_OP,
       TO_CHAR(G.CODIGO_PRODUTO) COD_ITEM, )" EFD_K_QTD("G.QTDE_ENC") R"( QTD_ENC,
       G.DT_INICIO, NVL(G.DT_FINAL, :data_final) DT_FINAL, G.CODIGO_PRODUTO, G.QTDE_ENC
)" EFD_K_PRODUTOS(EFD_K_PROPRIA("0")) R"( ORDER BY )" EFD_K_ORDEM_DATAS R"( G.CODIGO_PRODUTO)";

// The inputs of a product, for K235 and K265 (and, per product of key 92, K292). Every source
// gives the date, item, quantity, substitute and what the pre-pass files (type, material, unit).

// Deboning weighings in the dates of the product's raw-material group (leftover lots weighed
// back and the product itself left out), the produced quantity split by their weights.
// clang-format off
#define EFD_K_DESOSSA(filtro)                                                                      \
    "SELECT 1 FONTE, D.DATA, D.COD_ITEM,\n"                                                        \
    "       ROUND(:peso_produzido * D.PESO / SUM(D.PESO) OVER (), 6) QTD,\n"                       \
    "       ' ' COD_INS_SUBST, 'P' TIPO_MATERIAL, D.CODIGO_MATERIAL, NULL CODIGO_UNIDADE_MEDIDA,\n"\
    "       0 ORDEM\n"                                                                             \
    "  FROM (SELECT GREATEST(MAX(W.DATA_PESAGEM), :inicio_periodo) DATA,\n"                        \
    "               TO_CHAR(W.CODIGO_PRODUTO) COD_ITEM, MAX(PW.CODIGO_MATERIAL) CODIGO_MATERIAL,\n"\
    "               SUM(W.PESO) PESO\n"                                                            \
    "          FROM KORVA_PEC.PESAGEM_DESOSSA W\n"                                                 \
    "          JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = W.ID_TABELA_PCP\n"                 \
    "          JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"   \
    "          JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_PRODUTO = :codigo_produto\n"                   \
    "          LEFT JOIN KORVA_VEN.PRODUTO PW ON PW.CODIGO_PRODUTO = W.CODIGO_PRODUTO\n"           \
    "          LEFT JOIN KORVA_PCP.LOTE_ENTRADA LW ON LW.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA\n"    \
    "         WHERE W.GRUPO_MATERIA_PRIMA = P.GRUPO_MATERIA_PRIMA\n"                               \
    "           AND W.CODIGO_PRODUTO <> P.CODIGO_PRODUTO\n"                                        \
    "           AND " EFD_K_SOBRA("LW.ID_PARAMETRO_LOTE") " = 0\n"                                 \
    "           AND " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                     \
    "           AND W.DATA_PESAGEM >= :data_inicial AND W.DATA_PESAGEM < :data_final + 1\n"        \
    "" filtro "         GROUP BY W.CODIGO_PRODUTO) D\n"
// clang-format on

// The carcasses quartered into lots of the product: the species' product, the lots' weight.
// clang-format off
#define EFD_K_TENDAL(produtos, filtro)                                                             \
    "SELECT 2 FONTE, MAX(L.DATA_PRODUCAO) DATA, TO_CHAR(Q.CODIGO_PRODUTO) COD_ITEM,\n"             \
    "       SUM(L.PESO) QTD, ' ' COD_INS_SUBST, 'P' TIPO_MATERIAL,\n"                              \
    "       MAX(Q.CODIGO_MATERIAL) CODIGO_MATERIAL, NULL CODIGO_UNIDADE_MEDIDA, 0 ORDEM\n"         \
    "  FROM KORVA_PCP.LOTE_ENTRADA L\n"                                                            \
    "  JOIN (SELECT DISTINCT QU.ID_LOTE_ENTRADA, ES.CODIGO_PRODUTO, PE.CODIGO_MATERIAL\n"          \
    "          FROM KORVA_PCP.QUARTEIO QU\n"                                                       \
    "          JOIN KORVA_PEC.CARCACA_PESAGEM C ON C.ID_CARCACA_PESAGEM = QU.ID_CARCACA_PESAGEM\n" \
    "          JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE\n"               \
    "          JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = LA.ID_ESPECIE\n"                       \
    "          LEFT JOIN KORVA_VEN.PRODUTO PE ON PE.CODIGO_PRODUTO = ES.CODIGO_PRODUTO\n"          \
    "         WHERE " EFD_GRUPO_CNPJ("LA.CODIGO_EMPRESA") ") Q\n"                                  \
    "    ON Q.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA\n"                                               \
    " WHERE L.CODIGO_PRODUTO IN (" produtos ")\n"                                                  \
    "   AND L.DATA_PRODUCAO >= :data_inicial AND L.DATA_PRODUCAO < :data_final + 1\n"              \
    "" filtro " GROUP BY Q.CODIGO_PRODUTO\n"
// clang-format on

// Offal: the heads slaughtered in the dates, as the species' receiving product, shared by the
// products of the offal family in proportion to their produced weight.
// clang-format off
#define EFD_K_MIUDOS(fonte, produto, peso, de, chave, ordem)                                       \
    "SELECT " fonte " FONTE, GREATEST(MAX(LA.DATA_ABATE), :inicio_periodo) DATA,\n"                \
    "       TO_CHAR(ES.CODIGO_PRODUTO_RECEBIMENTO) COD_ITEM,\n"                                    \
    "       ROUND(SUM(LA.QUANTIDADE_CABECAS) * " peso " /\n"                                       \
    "             (SELECT SUM(L2.PESO) FROM KORVA_PCP.LOTE_ENTRADA L2\n"                           \
    "                JOIN KORVA_PCP.TABELA_PCP T2 ON T2.ID_TABELA_PCP = L2.ID_TABELA_PCP\n"        \
    "               WHERE T2.ID_FAMILIA IN " EFD_K_FAMILIA_MIUDOS(produto) "\n"                    \
    "                 AND L2.ESPECIE_MOVIMENTO = 'PRD'\n"                                          \
    "                 AND " EFD_K_SOBRA("L2.ID_PARAMETRO_LOTE") " = 0\n"                           \
    "                 AND L2.DATA_PRODUCAO >= :data_inicial AND L2.DATA_PRODUCAO < :data_final + 1), 6) QTD,\n"\
    "       ' ' COD_INS_SUBST, 'P' TIPO_MATERIAL, MAX(PR.CODIGO_MATERIAL) CODIGO_MATERIAL,\n"      \
    "       NULL CODIGO_UNIDADE_MEDIDA, " ordem " ORDEM\n"                                         \
    "  FROM " de "KORVA_PEC.LOTE_ABATE LA\n"                                                       \
    "  JOIN KORVA_PEC.ESPECIE ES ON ES.ID_ESPECIE = LA.ID_ESPECIE\n"                               \
    "  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = ES.CODIGO_PRODUTO_RECEBIMENTO\n"      \
    " WHERE " EFD_GRUPO_CNPJ("LA.CODIGO_EMPRESA") "\n"                                             \
    "   AND LA.DATA_ABATE >= :data_inicial AND LA.DATA_ABATE < :data_final + 1\n"                  \
    "   AND EXISTS " EFD_K_FAMILIA_MIUDOS(produto) "\n"                                            \
    " GROUP BY " chave "ES.CODIGO_PRODUTO_RECEBIMENTO\n"
// clang-format on
// The offal families that made the product in the dates.
#define EFD_K_FAMILIA_MIUDOS(produto)                                                              \
    "(SELECT T3.ID_FAMILIA FROM KORVA_PCP.LOTE_ENTRADA L3\n"                                       \
    "   JOIN KORVA_PCP.TABELA_PCP T3 ON T3.ID_TABELA_PCP = L3.ID_TABELA_PCP\n"                     \
    "   JOIN KORVA_PCP.FAMILIA F3 ON F3.ID_FAMILIA = T3.ID_FAMILIA\n"                              \
    "  WHERE L3.CODIGO_PRODUTO = " produto " AND F3.MIUDOS = 1\n"                                  \
    "    AND L3.DATA_PRODUCAO >= :data_inicial AND L3.DATA_PRODUCAO < :data_final + 1)"

// Requisitions of materials for the product in the dates: what was withdrawn, by day.
// clang-format off
#define EFD_K_INSUMOS(fonte, produtos, filtro)                                                     \
    "SELECT " fonte " FONTE, R.DATA_REQUISICAO DATA, 'M' || TO_CHAR(IR.CODIGO_MATERIAL) COD_ITEM,\n"\
    "       SUM(IR.QUANTIDADE) QTD,\n"                                                             \
    "       MAX(" EFD_K_SUBSTITUTO("R.CODIGO_PRODUTO", "IR.CODIGO_MATERIAL") ") COD_INS_SUBST,\n"  \
    "       'M' TIPO_MATERIAL, IR.CODIGO_MATERIAL, M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA, 0 ORDEM\n"\
    "  FROM KORVA_MAT.REQUISICAO R\n"                                                              \
    "  JOIN KORVA_MAT.ITEM_REQUISICAO IR ON IR.ID_REQUISICAO = R.ID_REQUISICAO\n"                  \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IR.CODIGO_MATERIAL\n"                      \
    " WHERE R.CODIGO_PRODUTO IN (" produtos ")\n"                                                  \
    "   AND " EFD_GRUPO_CNPJ("R.CODIGO_EMPRESA") "\n"                                              \
    "   AND R.DATA_REQUISICAO >= :data_inicial AND R.DATA_REQUISICAO < :data_final + 1\n"          \
    "" filtro " GROUP BY R.DATA_REQUISICAO, IR.CODIGO_MATERIAL, M.UNIDADE_MEDIDA\n"                \
    "HAVING SUM(IR.QUANTIDADE) > 0\n"
// clang-format on

#define EFD_K_CONSUMO(fontes)                                                                      \
    "  FROM (" fontes ") X\n"                                                                      \
    " ORDER BY X.FONTE, X.ORDEM, X.DATA, X.COD_ITEM"

// In source order: deboning, carcass rail, offal, requisitions.
const char *const kSqlRegistroK235 =
    R"(SELECT /*PRG# 8819*/ 'K235' REG, TO_CHAR(X.DATA, 'DDMMYYYY') DT_SAIDA, X.COD_ITEM,
       )" EFD_K_QTD("X.QTD") R"( QTD, X.COD_INS_SUBST,
       X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.CODIGO_UNIDADE_MEDIDA
)" EFD_K_CONSUMO(EFD_K_DESOSSA("") "UNION ALL\n" EFD_K_TENDAL(
        ":codigo_produto",
        "") "UNION ALL\n" EFD_K_MIUDOS("3", ":codigo_produto", ":peso_produzido", "", "",
                                       "0") "UNION ALL\n" EFD_K_INSUMOS("4", ":codigo_produto",
                                                                        ""));

// Items produced by outside parties (own orders, not joint), by closing date and product.
const char *const kSqlRegistroK250 =
    R"(SELECT /*PRG# 8819*/ 'K250' REG, TO_CHAR(G.DATA_ENCERRAMENTO, 'DDMMYYYY') DT_PROD,
       TO_CHAR(G.CODIGO_PRODUTO) COD_ITEM, )" EFD_K_QTD("G.QTD") R"( QTD,
       G.DATA_ENCERRAMENTO, G.CODIGO_PRODUTO
  FROM (SELECT TRUNC(X.DATA_FIM) DATA_ENCERRAMENTO, X.CODIGO_PRODUTO, )" EFD_K_QTDE_ENC R"( QTD
          FROM ()" EFD_K_PRODUCAO R"() X
         WHERE X.TIPO_PROCESSO = 'B' AND X.CONJUNTA = 0 AND X.ESPECIE = 'PRD'
           AND X.DATA_FIM >= :data_inicial AND X.DATA_FIM < :data_final + 1
         GROUP BY TRUNC(X.DATA_FIM), X.CODIGO_PRODUTO) G
 ORDER BY G.DATA_ENCERRAMENTO, G.CODIGO_PRODUTO)";

// Inputs sent for processing and applied to what came back (type "A", not applied directly),
// of orders closed on the day by outside parties.
// clang-format off
#define EFD_K_RETORNO(registro, data, conjunta, filtro)                                            \
    "SELECT /*PRG# 8819*/ '" registro "' REG, " data "\n"                                          \
    "       'M' || TO_CHAR(R.CODIGO_MATERIAL) COD_ITEM, " EFD_K_QTD("SUM(R.QUANTIDADE)") " QTD,\n" \
    "       MAX(" EFD_K_SUBSTITUTO("R.CODIGO_PRODUTO", "R.CODIGO_MATERIAL") ") COD_INS_SUBST,\n"   \
    "       'M' TIPO_MATERIAL, R.CODIGO_MATERIAL, M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA\n"        \
    "  FROM KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO R\n"                                           \
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = R.ID_TABELA_PCP\n"                         \
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"           \
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = R.CODIGO_MATERIAL\n"                       \
    " WHERE R.TIPO = 'A' AND NVL(R.APLICACAO_DIRETA, 0) = 0\n"                                     \
    "   AND M.TIPO_ITEM IN " EFD_K_TIPOS_ITEM "\n"                                                 \
    "   AND LP.TIPO_PROCESSO = 'B' AND NVL(T.PRODUCAO_CONJUNTA, 0) = " conjunta "\n"               \
    "   AND TRUNC(T.DATA_ENCERRAMENTO) = :data_consumo\n"                                          \
    "   AND " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                             \
    "" filtro " GROUP BY R.CODIGO_MATERIAL, M.UNIDADE_MEDIDA\n"                                    \
    " ORDER BY 3"
// clang-format on

const char *const kSqlRegistroK255 =
    EFD_K_RETORNO("K255", "TO_CHAR(:data_consumo, 'DDMMYYYY') DT_CONS,", "0",
                  "   AND R.CODIGO_PRODUTO = :codigo_produto\n");

// Reprocessing, one group per order: what left is the order's deboning weight of the product,
// else what came back.
const char *const kSqlRegistroK260 = R"(SELECT /*PRG# 8819*/ 'K260' REG, TO_CHAR(G.ID_TABELA_PCP) COD_OP_OS,
       TO_CHAR(G.CODIGO_PRODUTO) COD_ITEM, )" EFD_K_INICIO("G.DT_INICIO") R"( DT_SAIDA,
       )" EFD_K_QTD(
    "NVL((SELECT SUM(W.PESO) FROM KORVA_PEC.PESAGEM_DESOSSA W\n                          WHERE W.ID_TABELA_PCP = G.ID_TABELA_PCP\n                            AND W.CODIGO_PRODUTO = G.CODIGO_PRODUTO), G.QTDE_ENC)") R"( QTD_SAIDA,
       )" EFD_K_FIM("G.DT_FINAL") R"( DT_RET, )" EFD_K_QTD("G.QTDE_ENC") R"( QTD_RET,
       G.ID_TABELA_PCP, G.DT_INICIO, NVL(G.DT_FINAL, :data_final) DT_FINAL, G.CODIGO_PRODUTO,
       G.QTDE_ENC
  FROM (SELECT X.CODIGO_PRODUTO, X.ID_TABELA_PCP, TO_CHAR(X.ID_TABELA_PCP) COD_DOC_OP,
)" EFD_K_DATAS R"(               )" EFD_K_QTDE_ENC R"( QTDE_ENC
          FROM ()" EFD_K_PRODUCAO R"() X
         WHERE X.ESPECIE = 'REP' AND X.OPERACAO = 'R'
         GROUP BY X.CODIGO_PRODUTO, X.TIPO_PROCESSO, X.ORDEM_CUSTO, X.ID_TABELA_PCP
)" EFD_K_GRUPO_DATAS R"() G
 ORDER BY )" EFD_K_ORDEM_DATAS R"( G.CODIGO_PRODUTO)";

// The inputs of the reprocessing order. The published fourth field is the quantity returned,
// which no source here holds: it is written 0.
const char *const kSqlRegistroK265 =
    R"(SELECT /*PRG# 8819*/ 'K265' REG, X.COD_ITEM, )" EFD_K_QTD("X.QTD") R"( QTD_CONS, '0' QTD_RET,
       X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.CODIGO_UNIDADE_MEDIDA
)" EFD_K_CONSUMO(EFD_K_DESOSSA("           AND W.ID_TABELA_PCP = :id_tabela_pcp\n") "UNION ALL\n" EFD_K_TENDAL(
        ":codigo_produto",
        "   AND L.ID_TABELA_PCP = :id_tabela_pcp\n") "UNION ALL\n" EFD_K_INSUMOS("3",
                                                                                 ":codigo_produto",
                                                                                 "   AND R.ID_TABELA_PCP = :id_tabela_pcp\n"));

// Joint production: one group per cost order and grouping key.
const char *const kSqlRegistroK290 =
    R"(SELECT /*PRG# 8819*/ 'K290' REG, )" EFD_K_INICIO("G.DT_INICIO") R"( DT_INI_OP,
       )" EFD_K_FIM("G.DT_FINAL") R"( DT_FIN_OP, G.COD_DOC_OP,
       G.DT_INICIO, NVL(G.DT_FINAL, :data_final) DT_FINAL
  FROM (SELECT )" EFD_K_COD_DOC_OP R"( COD_DOC_OP,
)" EFD_K_DATAS R"(               COUNT(*) LOTES
          FROM ()" EFD_K_PRODUCAO R"() X
         WHERE )" EFD_K_PROPRIA("1") R"(
         GROUP BY X.ORDEM_CUSTO, )" EFD_K_CHAVE EFD_K_GRUPO_DATAS R"() G
 ORDER BY )" EFD_K_ORDEM_DATAS R"( G.DT_FINAL)";

// The products of a joint-production group; the quantity is written as the plain sum.
const char *const kSqlRegistroK291 =
    R"(SELECT /*PRG# 8819*/ 'K291' REG, TO_CHAR(G.CODIGO_PRODUTO) COD_ITEM, G.QTDE_ENC QTD,
       G.COD_DOC_OP, G.CODIGO_PRODUTO, G.QTDE_ENC
)" EFD_K_PRODUTOS(EFD_K_PROPRIA("1")) R"( WHERE G.COD_DOC_OP = :cod_doc_op
 ORDER BY )" EFD_K_ORDEM_DATAS R"( G.CODIGO_PRODUTO)";

// The products of the current joint-production group (key 92: CARACTER the item, NUMERO its
// quantity), as deboning and carcass-rail queries read them.
#define EFD_K_CHAVE_92 "SELECT TO_NUMBER(K.CARACTER) FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 92"

// Deboning weighings of the raw-material groups of the products of key 92, with their weights.
// clang-format off
#define EFD_K_DESOSSA_92                                                                           \
    "SELECT 1 FONTE, GREATEST(MAX(W.DATA_PESAGEM), :inicio_periodo) DATA,\n"                       \
    "       TO_CHAR(W.CODIGO_PRODUTO) COD_ITEM, SUM(W.PESO) QTD\n"                                 \
    "  FROM KORVA_PEC.PESAGEM_DESOSSA W\n"                                                         \
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = W.ID_TABELA_PCP\n"                         \
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO\n"           \
    "  LEFT JOIN KORVA_PCP.LOTE_ENTRADA LW ON LW.ID_LOTE_ENTRADA = W.ID_LOTE_ENTRADA\n"            \
    " WHERE W.GRUPO_MATERIA_PRIMA IN (SELECT P.GRUPO_MATERIA_PRIMA FROM KORVA_VEN.PRODUTO P\n"     \
    "                                  WHERE P.CODIGO_PRODUTO IN (" EFD_K_CHAVE_92 "))\n"          \
    "   AND W.CODIGO_PRODUTO NOT IN (" EFD_K_CHAVE_92 ")\n"                                        \
    "   AND " EFD_K_SOBRA("LW.ID_PARAMETRO_LOTE") " = 0\n"                                         \
    "   AND " EFD_GRUPO_CNPJ("LP.CODIGO_EMPRESA") "\n"                                             \
    "   AND W.DATA_PESAGEM >= :data_inicial AND W.DATA_PESAGEM < :data_final + 1\n"                \
    " GROUP BY W.CODIGO_PRODUTO\n"
// clang-format on

// Inputs of the joint-production group in its dates: deboning, carcass rail, requisitions and
// the offal of each of its products. The requisitions are those for the group's products
// (key 92), so that a group lists no other group's withdrawals.
#define EFD_K_COLUNAS_292(x)                                                                       \
    "SELECT " x ".FONTE, " x ".DATA, " x ".COD_ITEM, " x ".QTD, " x ".TIPO_MATERIAL, " x           \
    ".CODIGO_MATERIAL, " x ".CODIGO_UNIDADE_MEDIDA, " x ".ORDEM"
const char *const kSqlRegistroK292 =
    R"(SELECT /*PRG# 8819*/ 'K292' REG, X.COD_ITEM, )" EFD_K_QTD("X.QTD") R"( QTD,
       X.TIPO_MATERIAL, X.CODIGO_MATERIAL, X.CODIGO_UNIDADE_MEDIDA
  FROM (SELECT D.FONTE, D.DATA, D.COD_ITEM, D.QTD, 'P' TIPO_MATERIAL,
               (SELECT P.CODIGO_MATERIAL FROM KORVA_VEN.PRODUTO P
                 WHERE TO_CHAR(P.CODIGO_PRODUTO) = D.COD_ITEM) CODIGO_MATERIAL,
               NULL CODIGO_UNIDADE_MEDIDA, 0 ORDEM
          FROM ()" EFD_K_DESOSSA_92 R"() D
        UNION ALL
)" EFD_K_COLUNAS_292("T") R"( FROM ()" EFD_K_TENDAL(EFD_K_CHAVE_92, "") R"() T
        UNION ALL
)" EFD_K_COLUNAS_292("I") R"( FROM ()" EFD_K_INSUMOS("3", EFD_K_CHAVE_92, "") R"() I
        UNION ALL
)" EFD_K_COLUNAS_292("O") R"( FROM ()" EFD_K_MIUDOS(
        "4", "TO_NUMBER(K92.CARACTER)", "K92.NUMERO",
        "(SELECT * FROM KORVA.CLAUSULA_IN WHERE CHAVE = 92) K92, ", "K92.CARACTER, K92.NUMERO, ",
        "TO_NUMBER(K92.CARACTER)") R"() O
       ) X
 ORDER BY X.FONTE, X.ORDEM, X.DATA, X.COD_ITEM)";

// Joint production by outside parties: its closing dates, their products and returned inputs.
const char *const kSqlRegistroK300 =
    R"(SELECT /*PRG# 8819*/ 'K300' REG, TO_CHAR(G.DATA_ENCERRAMENTO, 'DDMMYYYY') DT_PROD,
       G.DATA_ENCERRAMENTO
  FROM (SELECT DISTINCT TRUNC(X.DATA_FIM) DATA_ENCERRAMENTO
          FROM ()" EFD_K_PRODUCAO R"() X
         WHERE X.TIPO_PROCESSO = 'B' AND X.CONJUNTA = 1 AND X.ESPECIE = 'PRD'
           AND X.DATA_FIM >= :data_inicial AND X.DATA_FIM < :data_final + 1) G
 ORDER BY G.DATA_ENCERRAMENTO)";

const char *const kSqlRegistroK301 =
    R"(SELECT /*PRG# 8819*/ 'K301' REG, TO_CHAR(X.CODIGO_PRODUTO) COD_ITEM,
       )" EFD_K_QTD(EFD_K_QTDE_ENC) R"( QTD
  FROM ()" EFD_K_PRODUCAO R"() X
 WHERE X.TIPO_PROCESSO = 'B' AND X.CONJUNTA = 1 AND X.ESPECIE = 'PRD'
   AND TRUNC(X.DATA_FIM) = :data_producao
 GROUP BY X.CODIGO_PRODUTO
 ORDER BY X.CODIGO_PRODUTO)";

const char *const kSqlRegistroK302 = EFD_K_RETORNO("K302", "", "1", "");

// clang-format on

// Q_RegistroK230BeforeOpen, and the same for K260, K290 and K291: orders grouped per month
// report their earliest start and latest end; per day or order, each distinct start and end.
void Q_RegistroK230BeforeOpen(db::Query &q, Execucao &e) {
    common::AtivaBlocoSQL(q,
                          {"CRITERIO-A", "CRITERIO-B", "CRITERIO-C", "CRITERIO-D", "CRITERIO-E",
                           "CRITERIO-F", "CRITERIO-G", "CRITERIO-H", "CRITERIO-I", "CRITERIO-J"},
                          false);
    if (e.registro0000().fieldByName("TIPO_DOC_BLOCO_K").asInteger() == 0)
        common::AtivaBlocoSQL(q, {"CRITERIO-A", "CRITERIO-B", "CRITERIO-E", "CRITERIO-F"}, true);
    else
        common::AtivaBlocoSQL(
            q, {"CRITERIO-C", "CRITERIO-D", "CRITERIO-G", "CRITERIO-H", "CRITERIO-I", "CRITERIO-J"},
            true);
}

// Key 92 holds the products of the current joint-production group only: emptied before its
// K291 rows, each row put there as it is read. (Filled once for every group, the deboning and
// carcass-rail inputs of each group would repeat the other groups'.)
void EsvaziaChave92(db::Query &q, Execucao &e) {
    Q_RegistroK230BeforeOpen(q, e);
    common::LimpaClausulaIN(92);
}
void ChaveK291(db::Query &q, Execucao &) {
    IncluirClausulaIN(92, q.fieldByName("COD_ITEM").asString(),
                      q.fieldByName("QTDE_ENC").asFloat());
}

bool Completo(Execucao &e) {
    return e.teste("completo");
}

// A step of the complete layout only.
template <typename T> void soCompleto(T &passo) {
    passo.condicao = Completo;
    passo.rotulo = passo.rotulo.empty() ? "test completo" : passo.rotulo + "; test completo";
}

std::vector<Vinculo> periodoEmpresa() {
    return {daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date),
            daExecucao("codigo_empresa", db::DataType::Float)};
}

std::vector<Vinculo> agrupado() {
    std::vector<Vinculo> v = periodoEmpresa();
    v.push_back(do0000("tipo_agrupamento", "TIPO_DOC_BLOCO_K", db::DataType::Float));
    return v;
}

// The child queries of a production group: its dates and product.
std::vector<Vinculo> doGrupo(bool peso) {
    std::vector<Vinculo> v = {doPai("data_inicial", "DT_INICIO", db::DataType::Date),
                              doPai("data_final", "DT_FINAL", db::DataType::Date),
                              daExecucao("codigo_empresa", db::DataType::Float),
                              daExecucao("inicio_periodo", db::DataType::Date, "data_inicial"),
                              doPai("codigo_produto", "CODIGO_PRODUTO", db::DataType::Float)};
    if (peso)
        v.push_back(doPai("peso_produzido", "QTDE_ENC", db::DataType::Float));
    return v;
}

struct Consulta {
    std::string codigo;
    const char *sql;
    int campos;
    std::vector<Vinculo> vinculos;
    Gancho antesDeAbrir = {};
    std::string rotulo = {};
};

Registro registro(const Consulta &c, std::vector<Registro> filhos = {}) {
    Registro r = DeclaraRegistro(c.codigo, c.sql, c.campos, c.vinculos, std::move(filhos));
    r.antesDeAbrir = c.antesDeAbrir;
    r.rotulo = c.rotulo;
    return r;
}

PrePasso prePasso(const Consulta &c, std::vector<PrePasso::Coluna> colunas,
                  std::vector<RegraChave> regras, std::vector<PrePasso> filhos = {},
                  bool fecha = true) {
    PrePasso p;
    p.nome = c.codigo;
    p.sql = c.sql;
    p.vinculos = c.vinculos;
    p.antesDeAbrir = c.antesDeAbrir;
    p.rotulo = c.rotulo;
    p.colunas = std::move(colunas);
    p.regras = std::move(regras);
    p.filhos = std::move(filhos);
    p.fecha = fecha;
    return p;
}

// Both items of a transformation, as text and number, under key 6 (a material) or 10 (a
// product); a composed incoming item may be one of each.
void ChavesK220(db::Query &q, Execucao &) {
    for (const auto &[tipo, coluna] : {std::pair{"TIPO_MATERIAL", "CODIGO_MATERIAL_ORI"},
                                       std::pair{"TIPO_MATERIAL_DEST", "CODIGO_MATERIAL_DEST"}}) {
        const db::Field &f = q.fieldByName(coluna);
        IncluirClausulaIN(q.fieldByName(tipo).asString() == "M" ? 6 : 10, f.asString(),
                          f.asFloat());
    }
}

// The item rule, the unit and key 15 of an input.
std::vector<RegraChave> regrasInsumo() {
    return {RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM"),
            NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true), NaChave(15, "COD_ITEM")};
}

} // namespace

Teste TesteCompleto_316() {
    // BLOCO_K_COMPLETO 0; a Null one is not complete.
    return {[](Execucao &e) {
                return e.registro0000().fieldByName("IND_TP_LEIAUTE").asString() == "1";
            },
            "IND_TP_LEIAUTE of 0000 is 1"};
}

Bloco BlocoK_316() {
    const Vinculo dataFinal = daExecucao("data_final", db::DataType::Date);
    const Vinculo empresa = daExecucao("codigo_empresa", db::DataType::Float);

    const Consulta k200{"K200", kSqlRegistroK200, 6, {dataFinal, empresa}};
    const Consulta k220{"K220", kSqlRegistroK220, 6, periodoEmpresa()};
    const std::string criterio = "CRITERIO blocks by TIPO_DOC_BLOCO_K";
    const Consulta k230{"K230",     kSqlRegistroK230,         6,
                        agrupado(), Q_RegistroK230BeforeOpen, criterio};
    const Consulta k235{"K235", kSqlRegistroK235, 5, doGrupo(true)};
    const Consulta k250{"K250", kSqlRegistroK250, 4, periodoEmpresa()};
    std::vector<Vinculo> consumo = {doPai("data_consumo", "DATA_ENCERRAMENTO", db::DataType::Date),
                                    empresa};
    std::vector<Vinculo> v255 = consumo;
    v255.push_back(doPai("codigo_produto", "CODIGO_PRODUTO", db::DataType::Float));
    const Consulta k255{"K255", kSqlRegistroK255, 5, v255};
    std::vector<Vinculo> v265 = doGrupo(true);
    v265.push_back(doPai("id_tabela_pcp", "ID_TABELA_PCP", db::DataType::Float));
    // Reprocessing groups per order whatever the grouping: no tipo_agrupamento.
    const Consulta k260{"K260",           kSqlRegistroK260,         7,
                        periodoEmpresa(), Q_RegistroK230BeforeOpen, criterio};
    const Consulta k265{"K265", kSqlRegistroK265, 4, v265};
    const Consulta k290{"K290",     kSqlRegistroK290,         4,
                        agrupado(), Q_RegistroK230BeforeOpen, criterio};
    std::vector<Vinculo> v291 = agrupado();
    v291.push_back(doPai("cod_doc_op", "COD_DOC_OP", db::DataType::Text));
    const Consulta k291{"K291", kSqlRegistroK291, 3,
                        v291,   EsvaziaChave92,   criterio + "; key 92 emptied"};
    const Consulta k292{"K292",
                        kSqlRegistroK292,
                        3,
                        {doPai("data_inicial", "DT_INICIO", db::DataType::Date),
                         doPai("data_final", "DT_FINAL", db::DataType::Date), empresa,
                         daExecucao("inicio_periodo", db::DataType::Date, "data_inicial")}};
    const Consulta k300{"K300", kSqlRegistroK300, 2, periodoEmpresa()};
    std::vector<Vinculo> v301 = periodoEmpresa();
    v301.push_back(doPai("data_producao", "DATA_ENCERRAMENTO", db::DataType::Date));
    const Consulta k301{"K301", kSqlRegistroK301, 3, v301};
    const Consulta k302{"K302", kSqlRegistroK302, 3, consumo};

    Registro r010 =
        DeclaraRegistro("K010", kSqlRegistroK010, 2,
                        {daExecucao("id_apuracao", db::DataType::Float, "id_apuracao_icms")});
    Registro r100 = DeclaraRegistro("K100", kSqlRegistroK100, 3,
                                    {daExecucao("data_inicial", db::DataType::Date), dataFinal});
    Registro r291 = registro(k291);
    r291.aposFilhos = ChaveK291;
    r291.rotulo += "; after its children: the row under key 92";
    // K291 is read whole: its rows are walked under the K290 row before K292 reads key 92.
    r291.instantaneo = true;
    std::vector<Registro> completos = {
        registro(k220),
        registro(k230, {registro(k235)}),
        registro(k250, {registro(k255)}),
        registro(k260, {registro(k265)}),
        registro(k290, {r291, registro(k292)}),
        registro(k300, {registro(k301), registro(k302)}),
    };

    Bloco b;
    b.abertura = {"K001", kSqlRegistroK001, {"K200"}};
    b.abertura.teste = [](Execucao &x) {
        return x.registro0000().fieldByName("GERA_BLOCO_K").asInteger() == 1;
    };
    b.abertura.corpoSoComMovimento = true;
    b.corpo = {r010, r100, registro(k200)};
    for (Registro &r : completos) {
        soCompleto(r);
        b.corpo.push_back(std::move(r));
    }
    b.fechamento = {"K990", kSqlRegistroK990, "QTD_LIN_K"};

    // The pre-pass: block 0 lists the participants, items and units that block K names.
    PrePasso p200 = prePasso(k200, {},
                             {RegraParticipante("ID_ENTIDADE"),
                              RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM", "COD_ITEM"),
                              NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true)},
                             {}, false);
    PrePasso p220 = prePasso(k220, {}, {ChavesK220}, {}, false);
    PrePasso p230 = prePasso(k230, {{"COD_DOC_OP", 14}, {"COD_ITEM", 10}, {"COD_ITEM", 15}}, {},
                             {prePasso(k235, {}, regrasInsumo())}, false);
    PrePasso p250 = prePasso(k250, {{"COD_ITEM", 10}}, {}, {prePasso(k255, {}, regrasInsumo())});
    PrePasso p260 = prePasso(k260, {{"COD_OP_OS", 14}, {"COD_ITEM", 10}, {"COD_ITEM", 15}}, {},
                             {prePasso(k265, {}, regrasInsumo())}, false);
    PrePasso p291 =
        prePasso(k291, {{"COD_DOC_OP", 14}, {"COD_ITEM", 10}, {"COD_ITEM", 15}}, {ChaveK291});
    p291.rotulo += "; the row under key 92";
    PrePasso p290 = prePasso(k290, {}, {}, {p291, prePasso(k292, {}, regrasInsumo())}, false);
    PrePasso p300 = prePasso(
        k300, {}, {}, {prePasso(k301, {{"COD_ITEM", 10}}, {}), prePasso(k302, {}, regrasInsumo())});
    b.noBloco0 = {{Encaixe::BlocoK, p200}};
    for (PrePasso *p : {&p220, &p230, &p250, &p260, &p290, &p300}) {
        soCompleto(*p);
        // Without stock the block has no body: nothing names the items of its other records.
        p->condicao = [](Execucao &e) { return Completo(e) && !e.consulta("K200").eof(); };
        p->rotulo += "; K200 has rows";
        b.noBloco0.push_back({Encaixe::BlocoK, std::move(*p)});
    }
    return b;
}

} // namespace efd
