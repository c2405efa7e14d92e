// The CT-e key of an issued transport document, composed from its first freight record.
#pragma once

// clang-format off
#define EFD1_CHAVE_CTE                                                                             \
    "(SELECT KORVA_NFE.CHAVE_ACESSO_CTE(KORVA.CODIGO_UF_IBGE(E.UF), F.DATA_EMISSAO, F.CODIGO_EMPRESA, 57, F.SERIE, F.NUMERO_CTRC, F.ID_FRETE_CTRC)\n" \
    "               FROM KORVA_PEC.FRETE_CTRC F\n"                                                  \
    "               JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"              \
    "              WHERE F.ID_FRETE_CTRC = (SELECT MIN(X.ID_FRETE_CTRC) FROM KORVA_PEC.FRETE_CTRC X\n" \
    "                                        WHERE X.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA))"

// 2.0.3: the key of a model 57 exit, a single blank for any other model; none for a cancelled
// or denied one.
#define EFD1_CHAVE_SAIDA_004                                                                       \
    "CASE WHEN NVL(N.SITUACAO, 'N') IN ('C', 'G') THEN NULL\n"                                     \
    "            WHEN TRIM(MD.CODIGO) = '57' THEN\n"                                               \
    "            " EFD1_CHAVE_CTE "\n"                                                             \
    "            ELSE ' ' END"

// The CT-e type of a key: "0" whenever it is set.
#define EFD1_TIPO_CTE(chave) "CASE WHEN (" chave ") IS NOT NULL THEN '0' END"

// 2.0.2 and 2010: the key of every exit but a cancelled or denied one.
#define EFD1_CHAVE_SAIDA_003                                                                       \
    "CASE WHEN NVL(N.SITUACAO, 'N') NOT IN ('C', 'G') THEN\n"                                      \
    "            " EFD1_CHAVE_CTE " END"
// clang-format on
