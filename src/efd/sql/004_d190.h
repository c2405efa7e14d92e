#pragma once

#include "efd/sql/004.h"

// D190's rows of a transport document without items (layouts 2.0.2 and 2.0.3): the ICMS tax
// rows (T) of its outgoing or purchase note, N.SEQUENCIAL_NOTA of the note N.

// clang-format off
// The CST of a taxation type: taxed, exempt, other.
#define EFD1_CST_TRIBUTACAO(x) "DECODE(" x ", 1, '000', 2, '040', 3, '090')"
// The rate of an outgoing tax row: its own when taxed (1, 5), else the corresponding one.
#define EFD1_ALIQUOTA_TRIBUTO "CASE WHEN T.CODIGO_TIPO_TRIBUTACAO IN (1, 5) THEN T.ALIQUOTA ELSE NVL(T.ALIQUOTA_ICMS_CORRESP, 0) END"
// An outgoing document of a category with D100, D110 and 0200, without items, not cancelled.
#define EFD1_NOTA_TRANSPORTE_SEM_ITENS                                                             \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROD100 = 1 AND CAT.EFD_REGISTROD110 = 1 AND CAT.EFD_REGISTRO0200 = 1\n"  \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n" \
    EFD1_REGULAR

// 2.0.3: a row per CFOP and rate of the outgoing note's tax rows, the smallest type's CST, the
// operation the note's accounting value for them, base and tax of the taxed rows.
#define EFD1_D190_SAIDA_SEM_ITENS                                                                  \
    "SELECT " EFD1_CST_TRIBUTACAO("MIN(T.CODIGO_TIPO_TRIBUTACAO)") " CST_ICMS,\n"                \
    "       " EFD1_CFOP("T.CODIGO_NATUREZA_OPERACAO") " CFOP, " EFD1_VALOR(EFD1_ALIQUOTA_TRIBUTO) " ALIQ_ICMS,\n" \
    "       " EFD1_VALOR("KORVA_MAT.PKG_NOTA_SAIDA.VALOR_CONTABIL_CFOP_ALIQUOTA(:data_inicial, :data_final, N.CODIGO_EMPRESA, TRUNC(T.CODIGO_NATUREZA_OPERACAO), N.SEQUENCIAL_NOTA, " EFD1_ALIQUOTA_TRIBUTO ")") " VL_OPR,\n" \
    "       " EFD1_VALOR("SUM(CASE WHEN T.CODIGO_TIPO_TRIBUTACAO = 1 THEN TRUNC(NVL(T.BASE_CALCULO, 0), 2) ELSE 0 END)") " VL_BC_ICMS,\n" \
    "       " EFD1_VALOR("SUM(CASE WHEN T.CODIGO_TIPO_TRIBUTACAO = 1 THEN TRUNC(NVL(T.IMPOSTO_DEBITADO, 0), 2) ELSE 0 END)") " VL_ICMS,\n" \
    "       '0,00' VL_RED_BC\n"                                                                    \
    EFD1_SAIDAS_COM("  JOIN KORVA_FIS.TRIBUTACAO_SAIDA T ON T.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO = 1\n") \
    EFD1_NOTA_TRANSPORTE_SEM_ITENS                                                                      \
    " GROUP BY N.CODIGO_EMPRESA, N.SEQUENCIAL_NOTA, T.CODIGO_NATUREZA_OPERACAO, " EFD1_ALIQUOTA_TRIBUTO "\n"

// 2.0.2 and 2010: one row of the outgoing note, the CST of its first tax row, its highest CFOP
// and the note functions' rate, base and tax.
#define EFD1_TIPO_PRIMEIRO(tributos, chave)                                                        \
    "(SELECT " EFD1_CST_TRIBUTACAO("T.CODIGO_TIPO_TRIBUTACAO") " FROM " tributos " T\n"          \
    "         WHERE T." chave " = N.SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO = 1 AND ROWNUM = 1)"
#define EFD1_D190_NOTA_SEM_ITENS(cst, tributos, chave, f)                                          \
    "SELECT " cst " CST_ICMS,\n"                                                                   \
    "       NVL((SELECT " EFD1_CFOP("MAX(T.CODIGO_NATUREZA_OPERACAO)") " FROM " tributos " T\n"    \
    "             WHERE T." chave " = N.SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO = 1), ' ') CFOP,\n" \
    "       " EFD1_VALOR(f "ALIQUOTA_ICMS(N.SEQUENCIAL_NOTA)") " ALIQ_ICMS,\n"                    \
    "       " EFD1_VALOR("N.VALOR_TOTAL") " VL_OPR,\n"                                            \
    "       " EFD1_VALOR(f "BASE_ICMS(N.SEQUENCIAL_NOTA)") " VL_BC_ICMS,\n"                       \
    "       " EFD1_VALOR(f "VALOR_ICMS(N.SEQUENCIAL_NOTA)") " VL_ICMS, '0,00' VL_RED_BC\n"
#define EFD1_D190_SAIDA_SEM_ITENS_003                                                              \
    EFD1_D190_NOTA_SEM_ITENS(EFD1_TIPO_PRIMEIRO("KORVA_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_NOTA_SAIDA"), \
                             "KORVA_FIS.TRIBUTACAO_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "KORVA_FIS.") \
    EFD1_SAIDAS EFD1_NOTA_TRANSPORTE_SEM_ITENS

// A purchase without items of a category with D100, 0200 and D110 (or D190 without D110): one
// row of its note; 2.0.3 takes the smallest type's CST, 2.0.2 and 2010 the first row's.
#define EFD1_TIPO_MENOR_ENTRADA                                                                    \
    "(SELECT " EFD1_CST_TRIBUTACAO("MIN(T.CODIGO_TIPO_TRIBUTACAO)") " FROM KORVA_MAT.TRIBUTACAO_ENTRADA T\n" \
    "         WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA AND T.CODIGO_TIPO_IMPOSTO = 1)"
#define EFD1_D190_ENTRADA_SEM_ITENS                                                                \
    EFD1_D190_NOTA_SEM_ITENS(EFD1_TIPO_MENOR_ENTRADA, "KORVA_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", "KORVA_MAT.F_") \
    EFD1_ENTRADAS                                                                                  \
    "   AND N.ID_NOTA_FISCAL = :id_nota_fiscal\n"                                                  \
    "   AND CAT.EFD_REGISTROD100 = 1 AND CAT.EFD_REGISTRO0200 = 1\n"                               \
    "   AND (CAT.EFD_REGISTROD110 = 1 OR CAT.EFD_REGISTROD110 = 0 AND CAT.EFD_REGISTROD190 = 1)\n" \
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)\n" \
    EFD1_REGULAR

// 2.0.3 counts no base on an exempt (040) or other (090) line.
#define EFD1_D190_BASE "CASE WHEN X.CST_ICMS IN ('040', '090') THEN '0,00' ELSE X.VL_BC_ICMS END"
// clang-format on
