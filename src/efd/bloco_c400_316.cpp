// Block C of layout 3.1.6: ECF receipts with their Z reductions (C400), energy, water and gas
// bills (C500) and SAT coupons, one by one (C800) or per day (C860).
#include "efd/bloco_c_316.h"

#include "efd/sql_bloco_c.h"

namespace efd {

std::vector<Registro> RegistrosC400aC895_316() {
    return {};
}

} // namespace efd
