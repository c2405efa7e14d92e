// Code 017 (3.1.2), declared over 018. What it changes:
// - 1400 (own query): the transport documents without the DIPAM filter; no unit step in
//   block 0.
// - C197: the relief of outgoing documents without the company's C197 flag.
#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/sql/bloco_1.h"
#include "efd/sql/bloco_e.h"
#include "efd/v018/layout.h"

#include <string>

namespace efd {

const char *const kSqlRegistro1400_017 = EFD_REGISTRO_1400("");

namespace {

// The special debits' codes.
const char *const kDebitoEspecial = " AND " EFD_C3 " = '0' AND " EFD_C4 " = '5'";

} // namespace

void AjustesComExtraApuracao(Layout &l) {
    for (const char *codigos : {" IN ('3', '4', '5')", " = '0' AND " EFD_C4 " = '0')"})
        EditaSqlRegistro(
            l, "E110",
            std::string("AND (NVL(H.EXTRA_APURACAO, 0) = 0 OR " EFD_DIGITADO_NAO_ESPECIAL
                        ") AND " EFD_C3) +
                codigos,
            std::string("AND " EFD_C3) + codigos);
    // DEB_ESP and E116 keep the typed ones of the special-debit codes, whatever the company's
    // switch: the other codes are inside the balance, paid with the ICMS to collect.
    const std::string fim = "), 0) END DEB_ESP";
    const std::string caso =
        Trecho(RegistroDe(l, "E110").sql,
               "+ CASE WHEN NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1 THEN ", fim);
    const std::string senao = "ELSE NVL(";
    const std::string::size_type digitados = caso.find(senao) + senao.size();
    EditaSqlRegistro(l, "E110", caso,
                     "+ NVL(" + caso.substr(digitados, caso.size() - fim.size() - digitados) +
                         kDebitoEspecial + "), 0) DEB_ESP");
    EditaSqlRegistro(l, "E116",
                     "(NVL(E.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1 OR (" EFD_DIGITADO ")) ",
                     std::string(EFD_DIGITADO) + kDebitoEspecial + " ");
}

// Layout 3.1.2 (code "017"): 3.1.6's declaration with record 1400's
// transport documents without the DIPAM filter and without the unit step of block 0, and
// C197's relief of outgoing documents without the company's C197 flag (the other parts keep
// it). The edits throw when their text is gone, so a change of those queries shows at once.
Layout Layout312() {
    Layout l = Layout316();
    l.codigo = "017";
    TrocaSql(l, kSqlRegistro1400, kSqlRegistro1400_017);
    // 1400 names no unit: the units of its documents in 0190 would be declared and unused.
    RemoveRegistro(l, "1400_0190");
    EditaSqlRegistro(l, "C197",
                     "NVL(EMP.GERAR_REGISTRO_C197, 0) = 1 AND N.DATA_EMISSAO >= "
                     "TO_DATE('01/03/2019', 'DD/MM/YYYY') AND N.COD_AJUSTE_ICMS_DESONERADO",
                     "N.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY') AND "
                     "N.COD_AJUSTE_ICMS_DESONERADO");
    return l;
}

} // namespace efd
