#pragma once

// The assessment procedures of the ERP database stand-in: the state funds, the ICMS, ICMS ST
// and DIFAL/FCP computations, the presumed-credit batch and the fiscal inconsistency function.
namespace erpdb {

// Registers every procedure and function below with db::Routines and db::TableFunctions
// (process-wide; registering again replaces them).
void registerProcedures();

void registerFundProcedures();
void registerIcmsProcedures();
void registerStDifalProcedures();
void registerCreditProcedures();
void registerInconsistencyFunction();

} // namespace erpdb
