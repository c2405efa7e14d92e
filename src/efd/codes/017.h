#pragma once

#include "efd/engine/motor.h"

namespace efd {

// Layout 3.1.2 (code "017"), as its differences to 3.1.6.
Layout Layout312();
// Its 1400: the transport documents without the DIPAM filter.
extern const char *const kSqlRegistro1400_017;
// E110's debit adjustments (VL_AJ_DEBITOS, VL_TOT_AJ_DEBITOS) with the extra-assessment entries
// summed by their codes as the others, as E111 lists them; DEB_ESP and E116's line of their own
// only for the typed special debits. The newer declaration leaves them all out of the
// adjustments and in DEB_ESP.
void AjustesComExtraApuracao(Layout &l);

} // namespace efd
