// Block D of the 2010 file: the transport documents as 2.0.2 and 2010 write them.
#include "efd/codes/003.h"
#include "efd/codes/003_partes.h"
#include "efd/engine/edicoes.h"

#include "efd/sql/004.h"
#include "efd/sql/004_d190.h"
#include "efd/sql/chave_cte.h"
#include "efd/v018/layout.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

const std::string kChave004 = EFD1_CHAVE_SAIDA_004;

// D100: the entries issued by another (IND_EMIT 1); an exit's key composed from its freight
// record whatever its model, its type "0" whenever there is a key, also on a cancelled line; no
// voided CT-e numbers.
void RegistroD100(Layout &l) {
    Registro &d100 = RegistroDe(l, "D100");
    std::string s = d100.sql;
    const auto a = s.find("UNION ALL\nSELECT 'D100', '1', 0, NULL, '57', '05'");
    const auto b = s.find(")\n ORDER BY ORDEM", a);
    if (a == std::string::npos || b == std::string::npos)
        throw std::logic_error("EFD 003: D100 has no voided CT-e numbers");
    s.erase(a, b - a);
    const auto saidas = s.find("UNION ALL\n");
    if (saidas == std::string::npos || s.find(kChave004) < saidas ||
        s.find(kChave004, saidas) == std::string::npos)
        throw std::logic_error("EFD 003: D100 is not the query of 2.0.3");
    std::string entradas = s.substr(0, saidas), resto = s.substr(saidas);
    entradas = TrocaTodasSql(entradas.c_str(), "'0' IND_OPER, N.EMITENTE IND_EMIT",
                             "'0' IND_OPER, '1' IND_EMIT");
    resto = TrocaTodasSql(resto.c_str(), kChave004, EFD1_CHAVE_SAIDA_003);
    d100.sql = GuardaSql(entradas + resto);
    EncontraCampo(l, "D100", "TP_CT-e").vazioCom.clear();
}

// D160: the freight's own collection and delivery cities; the documents and registrations of
// sender and addressee only without separators, whatever the entity.
void RegistroD160(Layout &l) {
    for (const char *e : {"R", "D"}) {
        const std::string x = e;
        const std::string documento =
            "REPLACE(REPLACE(REPLACE(" + x + ".CPF_CNPJ, '.', ''), '-', ''), '/', '')";
        EditaSqlRegistro(l, "D160", "KORVA.RETIRA_ESPACOS(" + documento + ")", documento);
        EditaSqlRegistro(l, "D160",
                         "CASE WHEN " + x + ".TIPO_PESSOA = 'J' AND NVL(TRIM(" + x +
                             ".RG_INSCRICAO), ' ') <> 'ISENTO'\n"
                             "            THEN KORVA.RETIRA_ESPACOS(REPLACE(REPLACE(REPLACE(" +
                             x + ".RG_INSCRICAO, '.', ''), '-', ''), '/', '')) ELSE ' ' END",
                         "REPLACE(REPLACE(REPLACE(" + x +
                             ".RG_INSCRICAO, '.', ''), '-', ''), '/', '')");
    }
    EditaSqlRegistro(l, "D160", "LPAD(TO_CHAR(CR.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_ORIG",
                     "LPAD(TO_CHAR(CO.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_ORIG");
    EditaSqlRegistro(l, "D160", "LPAD(TO_CHAR(CDE.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_DEST",
                     "LPAD(TO_CHAR(CD.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN_DEST");
}

// D500: the series as stored and every bill a subscriber's (1), cancelled or not; COD_INF
// points at the text for the tax authority, where 0450 lists it (a bill of another's issue).
void RegistroD500(Layout &l) {
    // clang-format off
    EditaSqlRegistro(l, "D500", "SUBSTR(KORVA.RETIRA_ESPACOS(N.SERIE), 1, 3) SER", "SUBSTR(N.SERIE, 1, 3) SER");
    EditaSqlRegistro(l, "D500", "CASE WHEN NVL(N.SITUACAO, 'N') <> 'C' THEN 1 END TP_ASSINANTE", "1 TP_ASSINANTE");
    EditaSqlRegistro(l, "D500", "CASE WHEN CAT.EFD_REGISTRO0450 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL",
          "CASE WHEN CAT.EFD_REGISTRO0450 = 1 AND N.EMITENTE = 1 AND " EFD1_TEXTO_FISCO " IS NOT NULL");
    // clang-format on
}

// D510's items by their own material (its class), a product's of any kind. D590's COD_OBS is
// the bill's 0460 code where 0460 lists it: a received bill of a 0460 category with a text
// (0460 lists no other bill). A cancelled bill keeps no items nor lines: its items would name
// codes that no 0200 line declares.
void ItensDasContas(Layout &l) {
    // clang-format off
    EditaSqlRegistro(l, "D510", "   AND NVL(P.PRINCIPAL, 1) = 1\n", "");
    EditaSqlRegistro(l, "D510",
          "  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = NVL(P.CODIGO_MATERIAL, I.CODIGO_MATERIAL)\n",
          "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n");
    EditaSqlRegistro(l, "D590", "       '0' VL_RED_ICMS\n",
          "       '0' VL_RED_ICMS,\n"
          "       CASE WHEN N.TIPO_DOCUMENTO = 0 AND CAT.EFD_REGISTRO0460 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"
          "            THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END COD_OBS\n");
    EditaSqlRegistro(l, "D590", " VL_RED_ICMS\n",
          " VL_RED_ICMS,\n"
          "       MAX(CASE WHEN N.TIPO_DOCUMENTO = 0 AND CAT.EFD_REGISTRO0460 = 1 AND " EFD1_TEXTO_NOTA " IS NOT NULL\n"
          "                THEN " EFD_SEIS_DIGITOS("N.ID_NOTA_FISCAL") " END) COD_OBS\n");
    // clang-format on
    EncontraCampo(l, "D590", "COD_OBS") = Campo{"COD_OBS"};
}

} // namespace

void BlocoD003(Layout &l) {
    RegistroD100(l);
    RegistroD160(l);
    RegistroD500(l);
    ItensDasContas(l);
    // D162: the carried note's volumes as stored.
    EditaSqlRegistro(l, "D162", "TRUNC(CS.QUANTIDADE_VOLUMES) QTD_VOL",
                     "CS.QUANTIDADE_VOLUMES QTD_VOL");
    // D190: every base summed; a transport document without items one row of its note's totals,
    // the CST of its first tax row.
    EditaSqlRegistro(l, "D190", EFD1_D190_BASE, "X.VL_BC_ICMS");
    EditaSqlRegistro(l, "D190", EFD1_D190_SAIDA_SEM_ITENS, EFD1_D190_SAIDA_SEM_ITENS_003);
    EditaSqlRegistro(l, "D190", EFD1_TIPO_MENOR_ENTRADA,
                     EFD1_TIPO_PRIMEIRO("KORVA_MAT.TRIBUTACAO_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"));
}

} // namespace efd
