#pragma once

#include "common/sql_grupo_cnpj.h"

// SQL pieces the EFD queries share, as string-literal macros so that each query stays one
// constant.

// Every EFD query takes the documents of all establishments of the CNPJ.
#define EFD_GRUPO_CNPJ(coluna) SQL_GRUPO_CNPJ(coluna)
// The company codes of the CNPJ of the outer assessment A (queries bound without the company).
#define EFD_GRUPO_CNPJ_APURACAO(coluna)                                                            \
    coluna                                                                                         \
        " IN (SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E WHERE TRIM(E.CGC) = "               \
        "(SELECT TRIM(X.CGC) FROM KORVA_FIS.EMPRESA X WHERE X.CODIGO_EMPRESA = A.CODIGO_EMPRESA))"

// An amount cut to two decimals and written with them ("1234,50").
#define EFD_VALOR(x) "TO_CHAR(TRUNC(NVL(" x ", 0), 2), 'FM999999999999990D00')"
// The last six digits of an id as six digits with leading zeros: the codes of 0450 and 0460
// that C110, C195 and their kin name.
#define EFD_SEIS_DIGITOS(coluna) "LPAD(TO_CHAR(MOD(" coluna ", 1000000)), 6, '0')"

// An item's code: the product's, or "M" + the material code for a material without product.
#define EFD_COD_ITEM(produto, material) "NVL(TO_CHAR(" produto "), 'M' || TO_CHAR(" material "))"

// clang-format off
// The substitute of a material in the technical sheet of a product.
#define EFD_K_SUBSTITUTO(produto, material) \
    "NVL((SELECT TO_CHAR(MIN(S.CODIGO_PRODUTO_SUBSTITUTO)) FROM KORVA_PCP.FICHA_TECNICA FT\n" \
    "       JOIN KORVA_PCP.FICHA_TECNICA_ITEM FI ON FI.ID_FICHA_TECNICA = FT.ID_FICHA_TECNICA\n" \
    "       JOIN KORVA_PCP.FICHA_TECNICA_ITEM_SUB S ON S.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM\n" \
    "      WHERE FT.CODIGO_PRODUTO = " produto " AND FI.CODIGO_MATERIAL = " material "), ' ')"
// clang-format on

// The inconsistency report (Q_Inscricao): its frame, with the registrations (key 7) and the
// materials without NCM (key 8) first, and the fiscal-printer notes (key 12); each layout puts
// its own branches between, each after "UNION ALL".
// clang-format off
#define EFD_INSCRICAO_INICIO                                                                       \
    "SELECT /*PRG# 8819*/ RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF,\n"     \
    "       CODIGO, NOME, RG_INSCRICAO, UF, COUNT(*) CONTADOR\n"                                    \
    "  FROM (SELECT 'Inconsistências Inscrição Estadual' RELATORIO, 'Código' COLUNA_CODIGO,\n"     \
    "               'Nome' COLUNA_NOME, 'Inscrição' COLUNA_DETALHE, 'UF' COLUNA_UF,\n"             \
    "               TO_CHAR(E.CODIGO_ENTIDADE) CODIGO, E.NOME NOME, E.RG_INSCRICAO RG_INSCRICAO,\n" \
    "               E.UF UF\n"                                                                     \
    "          FROM KORVA.CLAUSULA_IN C\n"                                                         \
    "          JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.NUMERO\n"                            \
    "         WHERE C.CHAVE = 7\n"                                                                 \
    "        UNION ALL\n"                                                                          \
    "        SELECT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',\n"                          \
    "               TO_CHAR(M.CODIGO_MATERIAL), M.NOME, ' ', ' '\n"                                \
    "          FROM KORVA.CLAUSULA_IN C\n"                                                         \
    "          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.NUMERO\n"                        \
    "         WHERE C.CHAVE = 8\n"
#define EFD_INSCRICAO_ECF                                                                          \
    "        SELECT 'Notas de Saída do Tipo ECF com Série não Parametrizada no Cadastro de Equipamento ECF',\n" \
    "               'Número Nota Saída', 'Serie Nota ', ' ', ' ',\n"                               \
    "               TO_CHAR(NS.DOCUMENTO), NS.SERIE, ' ', ' '\n"                                   \
    "          FROM KORVA.CLAUSULA_IN C\n"                                                         \
    "          JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = C.NUMERO\n"              \
    "         WHERE C.CHAVE = 12"
#define EFD_INSCRICAO_FIM                                                                          \
    ")\n"                                                                                          \
    " GROUP BY RELATORIO, COLUNA_CODIGO, COLUNA_NOME, COLUNA_DETALHE, COLUNA_UF, CODIGO, NOME,\n"  \
    "          RG_INSCRICAO, UF\n"                                                                 \
    " ORDER BY RELATORIO, COLUNA_CODIGO, CODIGO"
// clang-format on
