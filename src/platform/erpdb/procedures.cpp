#include "procedures.h"

namespace erpdb {

void registerProcedures() {
    registerFundProcedures();
    registerIcmsProcedures();
    registerStDifalProcedures();
    registerCreditProcedures();
    registerInconsistencyFunction();
}

} // namespace erpdb
