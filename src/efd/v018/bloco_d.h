#pragma once

#include "efd/engine/motor.h"
#include "efd/sql/bloco_c.h"

#include <string>
#include <vector>

// Block D of layout 3.1.6: the opener over D100 and D500, the transport documents with their
// children, the communication bills and the closer; its step in block 0 lists the items D197
// names.

// clang-format off
// A city's IBGE code from its KORVA_FIN.CIDADE code, seven digits; Null stays Null.
#define EFD_MUNICIPIO(x)                                                                           \
    "LPAD(TO_CHAR((SELECT NVL(MAX(CID.CODIGO_MUNICIPIO_IBGE), " x ") FROM KORVA_FIN.CIDADE CID "   \
    "WHERE CID.CODIGO_MUNICIPIO = " x ")), 7, '0')"
// clang-format on
// Cancelled documents keep their identification and key.
#define EFD_D_VALIDA(x) EFD_SE_VALIDA("D", x)
// A city of a freight document (models "57", "63", "67"); blank for the others.
#define EFD_D100_FRETE(x) "CASE WHEN D.MODELO IN ('57', '63', '67') THEN " x " ELSE ' ' END"
// D100's cities of an outgoing document: its CT-e's, else the company's and the addressee's.
#define EFD_D100_ORIGEM_SAIDA                                                                      \
    "NVL(" EFD_MUNICIPIO("CT.CODIGO_MUNICIPIO_INICIO") ", " EFD_MUNICIPIO(                         \
        "EMP.CODIGO_MUNICIPIO") ")"
#define EFD_D100_DESTINO_SAIDA                                                                     \
    "NVL(" EFD_MUNICIPIO("CT.CODIGO_MUNICIPIO_FIM") ", " EFD_MUNICIPIO("D.CODIGO_MUNICIPIO") ")"
// An incoming one's: the note's freight cities.
#define EFD_D100_ORIGEM_ENTRADA EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_ORIGEM")
#define EFD_D100_DESTINO_ENTRADA EFD_MUNICIPIO("HE.CODIGO_MUNICIPIO_DESTINO")

namespace efd {

Bloco BlocoD_316();
// The record is written only under D100 rows of the given models (COD_MOD).
void SoModelos(Registro &r, std::vector<std::string> modelos);

// D100 of 3.1.6, and of 3.0.8: every situation and the voided CT-e numbers.
extern const char *const kSqlRegistroD100;
extern const char *const kSqlRegistroD100_016;
// D100 of 2.0.21 (code "012"): 3.0.8's sources with the company's CEP and the freight cities.
extern const char *const kSqlRegistroD100_012;
// D500 of 3.0.8: every situation, COD_INF as D100's, COD_CTA the items' greatest account.
extern const char *const kSqlRegistroD500_016;

} // namespace efd
