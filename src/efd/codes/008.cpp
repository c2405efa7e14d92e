// Code 008 (2.0.13), declared over 009. What it changes:
// - 0000: no GERA_BLOCO_K; no block K (K100 to K255), no 0210 under 0200 and no block-K step
//   in block 0.
// - E220: the code from the ST adjustment's history.
// - H010: the period's last day, one line per item, all own stock.
// - 1100: only notes of the period.
#include "efd/codes/008.h"

#include "efd/codes/010.h"
#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

#include "common/rotinas_banco.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// 0000 of 2.0.13 hands the later steps the 1400 setting alone: no block K, no 0210, no pass of
// block K in block 0.
void Frame008(Layout &l) {
    EditaSqlRegistro(l, "0000", ",\n       NVL(API.GERA_BLOCO_K, 0) GERA_BLOCO_K", "");
    std::erase_if(l.blocos, [](const Bloco &b) { return b.abertura.codigo == "K001"; });
    std::vector<Passo> &corpo = BlocoDe(l, "0001").corpo;
    std::erase_if(corpo, [](const Passo &p) {
        const auto *pe = std::get_if<PontoEncaixe>(&p);
        const auto *pp = std::get_if<PrePasso>(&p);
        return (pe && pe->encaixe == Encaixe::BlocoK) || (pp && pp->nome == "0200_0210");
    });
    if (!RemoveRegistro(l, "0210"))
        throw std::logic_error("EFD 008: no record 0210");
}

// Blocks E, H and 1 of 2.0.13: E220's code from the history of the ST adjustment; the
// inventory on the period's last day, one line per item, all of it as own stock; 1100 only for
// notes of the period. C100 keeps the ICMS base and amount of an NFC-e: they must equal the
// sums of its C190 lines, which carry them.
void Blocos008(Layout &l) {
    EditaSqlRegistro(l, "E220", "TRIM(NVL(I.CODIGO_AJUSTE, H.CODIGO_AJUSTE)) COD_AJ_APUR",
                     "NVL(DECODE(H.TIPO || TO_CHAR(NVL(H.ESTORNO, 0)), 'D0', ST.UF || '109999',\n"
                     "                   'C1', ST.UF || '119999', 'C0', ST.UF || '129999',\n"
                     "                   'D1', ST.UF || '139999', 'E0', ST.UF || '149999'), ' ') "
                     "COD_AJ_APUR");
    EditaSqlRegistro(
        l, "E220",
        "  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n",
        "  JOIN KORVA_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
        "  JOIN KORVA_FIS.APURACAO_ICMS_ST ST ON ST.ID_APURACAO_ICMS_ST = "
        "I.ID_APURACAO_ICMS_ST\n");

    Registro *h010 = &RegistroDe(l, "H010");
    h010->campos = 10;
    for (const auto &[de, para] : std::initializer_list<std::pair<const char *, const char *>>{
             {"TO_CHAR(G.IND_PROP) IND_PROP", "'0' IND_PROP"},
             {"CASE WHEN G.IND_PROP = 0 THEN ' ' ELSE NVL(G.COD_PART, ' ') END COD_PART",
              "' ' COD_PART"},
             {"TO_CHAR(:data_base, 'DDMMYYYY') DT_INV", "TO_CHAR(:data_final, 'DDMMYYYY') DT_INV"},
             {"               S.IND_PROP, S.COD_PART,\n", ""},
             {",\n                  S.IND_PROP, S.COD_PART\n", "\n"},
             {"ORDER BY G.COD_ITEM, G.IND_PROP, G.COD_PART", "ORDER BY G.COD_ITEM"}})
        EditaSqlRegistro(l, "H010", de, para);

    EditaSqlRegistro(l, "1100", "LEFT JOIN KORVA_VEN.PAIS PA ", "JOIN KORVA_VEN.PAIS PA ");
    EditaSqlRegistro(l, "1100", "AND N.COD_SIT NOT IN ('02', '03', '04', '05')) ",
                     "AND N.COD_SIT NOT IN ('02', '03', '04', '05') "
                     "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final) ");
}

} // namespace

// Layout 2.0.13 (code "008"): 2.0.14 without block K and 0210, with the sources 2.0.13 reads
// differently (E220, H005 and H010, 1100). Block 0 keeps 2.0.14's: 0015's registrations without
// dots (as stored, one written with them overflows the field's 14 characters); 0190's inventory
// units (the materials and products the inventory pass put under keys 6 and 10, whose units it
// put under 11: the units of every material in stock would declare units of items without a
// balance on the base date, which no H010 names); 0150's participants of key 13 (the inventory
// puts none there, H010's COD_PART being blank, and E113, G130 and 1110 name the others).
Layout Layout213() {
    Layout l = Layout214();
    l.codigo = "008";
    Frame008(l);
    Blocos008(l);
    return l;
}

} // namespace efd
