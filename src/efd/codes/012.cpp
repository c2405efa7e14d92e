// Code 012 (2.0.21), declared over 011. What it changes:
// - C100: the outgoing freight mode as stored; C170: movement and account from the item.
// - D100 (25 fields, own query): every situation and voided CT-e numbers, the company's city,
//   the freight cities also when cancelled; D500: the items' account.
// - E110, E116: the FEEF apart; E300: also the states 0015 lists.
// - K220: the destination quantity. The saved inventory (Q_Inventario): one line per item.
#include "efd/codes/012.h"

#include "efd/codes/011.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_d.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_d.h"

#include <stdexcept>
#include <string>

namespace efd {

// clang-format off
// 2.0.21's documents of either direction, only when the company's CEP names a city (CIDE): the
// cities of a freight document written also when it is cancelled, an outgoing one's origin the
// company's city, an incoming one's the note's freight cities.
#define EFD_D100_CEP_EMPRESA                                                                       \
    "  JOIN KORVA_FIN.CEP CEPE ON CEPE.CEP = EMP.CEP\n"                                          \
    "  JOIN KORVA_FIN.CIDADE CIDE ON CIDE.CODIGO_MUNICIPIO = CEPE.CODIGO_MUNICIPIO\n"

#define EFD_D100_SAIDA_012                                                                         \
    EFD_D100_LINHA(                                                                                \
        EFD_D100_CHAVE_SAIDA("'55', '57'"), EFD_D100_CHAVE_SAIDA("'55', '57', '67'"),              \
        EFD_T2("D.ISENTAS"), "HS",                                                                 \
        EFD_D100_FRETE("LPAD(TO_CHAR(CIDE.CODIGO_MUNICIPIO_IBGE), 7, '0')"),                      \
        EFD_D100_FRETE(EFD_MUNICIPIO("D.CODIGO_MUNICIPIO")))                                       \
    "  FROM (" EFD_D100_DOCUMENTO("KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO", "") ") D\n"     \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"                     \
    EFD_D100_CEP_EMPRESA                                                                           \
    "  JOIN KORVA_MAT.NOTA_SAIDA HS ON HS.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA\n"            \
    "  LEFT JOIN KORVA_FIS.CTE CT ON CT.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA\n"

#define EFD_D100_ENTRADA_012                                                                       \
    EFD_D100_LINHA(                                                                                \
        EFD_D100_CHAVE_ENTRADA("'57'"), EFD_D100_CHAVE_ENTRADA("'57', '67'"), "'0'", "HE",        \
        EFD_D100_FRETE(EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_ORIGEM")),                               \
        EFD_D100_FRETE(EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_DESTINO")))                              \
    "  FROM (" EFD_D100_DOCUMENTO("KORVA_FIS.V_NOTA_ENTRADA_ICMS",                                 \
                                  "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)", "") ") D\n"   \
    "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = D.CODIGO_EMPRESA\n"                     \
    EFD_D100_CEP_EMPRESA                                                                           \
    "  JOIN KORVA_MAT.NOTA_ENTRADA HE ON HE.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA\n"

// clang-format on
// Layout 2.0.21's (code "012"): every situation and the voided CT-e numbers as 3.0.8's, the
// company's CEP and its city required, the freight documents' cities also when cancelled.
const char *const kSqlRegistroD100_012 = R"(SELECT /*PRG# 8819*/ * FROM (
)" EFD_D100_SAIDA_012 R"(UNION ALL
)" EFD_D100_ENTRADA_012 R"(UNION ALL
)" EFD_D100_INUTILIZADOS R"()
 ORDER BY NVL2(ID_NOTA_FISCAL, 0, 1), DOCUMENTO, ID_NOTA_FISCAL)";

namespace {

// C100's outgoing freight mode as stored ("9" still for a consumer's NFC-e); C170's movement
// (1 when the item has none) and account from the item.
void blocoC(Layout &l) {
    EditaRegistro(l, "C100",
                  " WHEN N.TIPO_DOCUMENTO = 1 THEN DECODE(NVL(N.MODALIDADE_FRETE, 9), 0, '1', 1, "
                  "'2', 2, '0', TO_CHAR(NVL(N.MODALIDADE_FRETE, 9)))",
                  "");
    EditaRegistro(l, "C170", "       N.COD_CTA_ITEM COD_CTA,\n",
                  "       N.COD_CTA_ITEM COD_CTA,\n       TO_CHAR(NVL(N.IND_MOV, 1)) IND_MOV,\n");
    EditaRegistro(l, "C170", "       '1' IND_MOV,\n", "       X.IND_MOV,\n");
    EditaRegistro(l, "C170", "       ' ' COD_CTA,\n", "       X.COD_CTA,\n");
}

// D100 of 25 fields: every situation with the voided CT-e numbers, the company's CEP and city
// required, the freight documents' cities also when cancelled. One line per document with its
// greatest item account (a line per account would repeat the document's total); D500 likewise.
void blocoD(Layout &l) {
    Registro *d100 = &RegistroDe(l, "D100");
    TrocaSql(l, d100->sql, kSqlRegistroD100_012);
    d100->campos = 25;
    EditaRegistro(l, "D500", "       ' ' COD_CTA,\n",
                  "       NVL(MAX(N.COD_CTA_ITEM), ' ') COD_CTA,\n");
}

// The FEEF entries apart: DEB_ESP their debits alone, E116 the ICMS and the FEEF only; E300
// also for the states 0015 lists without a DIFAL row (each with its zero E310).
void blocoE(Layout &l) {
    EditaRegistro(l, "E110", "I.ORIGEM IN ('F', 'U') AND (H.TIPO = 'D' OR I.ORIGEM = 'U') ",
                  "I.ORIGEM = 'F' AND H.TIPO = 'D' ");
    Registro *e116 = &RegistroDe(l, "E116");
    for (const char *marca : {"NVL(P.CODIGO_RECEITA_FUNDERSUL", "'FUNDEINFRA - ", "'1141'"})
        EditaSqlRegistro(l, "E116", RamoUnionAll(e116->sql, marca), "");
    EditaRegistro(l, "E300", ") X\n  JOIN KORVA_FIS.APURACAO_ICMS A",
                  "\n        UNION\n        SELECT T.UF_DEST FROM "
                  "KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T WHERE T.UF_DEST IS NOT NULL) X\n"
                  "  JOIN KORVA_FIS.APURACAO_ICMS A");
}

// The saved inventory one line per item, its quantity summed over the warehouses and its
// greatest unit value, without warehouse, ownership or participant.
void inventario(Layout &l) {
    const char *&q = l.consultas.at("Q_Inventario");
    q = EditaSql(q,
                 "               CASE WHEN S.COD_PART IS NOT NULL THEN S.CODIGO_ALMOXARIFADO END\n"
                 "                 CODIGO_ALMOXARIFADO,\n"
                 "               S.IND_PROP, S.COD_PART,\n",
                 "               NULL CODIGO_ALMOXARIFADO, NULL IND_PROP, NULL COD_PART,\n");
    q = EditaSql(q, ", S.CODIGO_ALMOXARIFADO, S.IND_PROP, S.COD_PART\n        HAVING",
                 "\n        HAVING");
}

} // namespace

Layout Layout221() {
    Layout l = Layout219();
    l.codigo = "012";
    blocoC(l);
    blocoD(l);
    blocoE(l);
    RegistroDe(l, "K220").campos = 6;
    inventario(l);
    return l;
}

} // namespace efd
