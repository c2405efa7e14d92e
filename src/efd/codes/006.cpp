// Code 006 (2.0.9B), declared over 005. What it changes:
// - 0150: the entity's country and a foreign municipality.
// - 0200: COD_NCM as padded text.
// - C100: IND_PGTO the document's payment form; C100 and D100's freight translated.
// - C160: volumes blank when missing.
// - H005: MOT_INV.
// - 1100: only with a note of the period not cancelled, denied or voided.
// - Q_Inscricao_0150 as 0150.
#include "efd/codes/006.h"

#include "efd/codes/009.h"
#include "efd/codes/010.h"
#include "efd/codes/016.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/comum.h"
#include "efd/v018/bloco_c.h"
#include "efd/v018/bloco_d.h"

#include "platform/db/numtext.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// The participants of 2.0.9B: the entity's country (the documents' destination country) and
// its municipality, a foreign one's too.
void Participantes209B(Layout &l) {
    const char *&p = l.consultas.at("Q_Inscricao_0150");
    p = EditaTodasSql(p, "'01058' COD_PAIS",
                      "LPAD(NVL(TO_CHAR(E.CODIGO_PAIS), '1058'), 5, '0') COD_PAIS");
    p = EditaTodasSql(
        p, kCodMunEstrangeiro,
        "NVL(LPAD(TO_CHAR(NVL(CID.CODIGO_MUNICIPIO_IBGE, E.CODIGO_MUNICIPIO)), 7, '0'), ' ') "
        "COD_MUN");
}

} // namespace

const char *const kVolumes = "TO_CHAR(NVL(NS.QUANTIDADE_VOLUMES, 0)) QTD_VOL";

const char *const kVolumesOuVazio = "NVL(TO_CHAR(NS.QUANTIDADE_VOLUMES), ' ') QTD_VOL";

const char *const kCodMunEstrangeiro =
    "CASE WHEN E.TIPO_PESSOA = 'E' THEN ' '\n"
    "            ELSE LPAD(TO_CHAR(NVL(CID.CODIGO_MUNICIPIO_IBGE, E.CODIGO_MUNICIPIO)), 7, '0') END "
    "COD_MUN";

std::string Ncm209B(const std::string &ncm) {
    const std::string valor = ncm.substr(0, ncm.size() - std::string(" COD_NCM").size());
    return "TRIM(LPAD(TRIM(KORVA.RETIRA_ESPACOS(REPLACE(" + valor +
           ", '.', ''))), 8, '0')) COD_NCM";
}

// Layout 2.0.9B (code "006"): H005 with MOT_INV, COD_NCM
// as left-padded text, the freight indicators translated, C160's volumes blank when missing.
Layout Layout209B() {
    Layout l = Layout204B();
    l.codigo = "006";
    DefineH005(l, true);
    Frete(l, true);
    // IND_PGTO the document's payment form (the titles' rule when none is recorded).
    EditaSqlRegistro(l, "C100", "NVL(TO_CHAR(MAX(N.IND_PGTO)), ",
                     "NVL(TO_CHAR(MAX(N.FORMA_PAGAMENTO)), ");
    Participantes209B(l);
    EditaRegistro(l, "C160", kVolumes, kVolumesOuVazio);
    // An invoice counts only with a note of the period not cancelled, denied or voided.
    EditaSqlRegistro(l, "1100", "AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " ",
                     std::string("AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " ") + kSituacao1100);
    EditaSqlRegistro(l, "0200", kNcm204B, Ncm209B(kNcm204B));
    return l;
}

} // namespace efd
