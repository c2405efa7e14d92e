#pragma once

#include "efd/engine/motor.h"

// Layout 2.0.3 (code "004"), the first generation: the documents of the companies listed under
// key 1, chosen by their categories' record flags, written field by field from named columns
// as the queries give them. Codes 003 and 002 are declared over it.
namespace efd {

Layout Layout004();

Bloco Bloco0_004();
Bloco BlocoC_004();
Bloco BlocoD_004();
Bloco BlocoE_004();
Bloco BlocoG_004();
Bloco BlocoH_004();
Bloco Bloco1_004();
// Block C's consumer notes: the C300 and C350 families.
std::vector<Registro> ConsumidoresC_004();
// Block C's fiscal printers: the C400 family.
Registro FiscaisC400_004();
// Block C's utility bills: the C500 family.
Registro ContasC500_004();
// The layout test "G110": the CIAP has an installment in the period (0300 to 0600, block G).
Teste TesteG110_004();

// A record written field by field: its code, query, fields and binds.
Registro Registro004(std::string codigo, const char *sql, std::vector<Campo> campos,
                     std::vector<Vinculo> vinculos = {});
// The fields an analytic line (C190, C320, C390, D190) begins with, REG to VL_ICMS, then
// `resto`.
std::vector<Campo> Analiticos004(std::vector<Campo> resto);
// An inventory query on the stock of the company :codigo_empresa alone, not of its CNPJ's
// establishments (kept for the program's life).
const char *EstoqueDaEmpresa(const char *sql);
// The period's binds.
std::vector<Vinculo> Periodo004();

// The accountant of the listed companies' exercise; the form's exercise check opens it.
extern const char *const kSqlRegistro0100_004;
// What the company of record 0000 lacks (its CEP, the CEP's city).
extern const char *const kSqlFaltaRegistro0000_004;
// Q_Empresa: the company of a memo line among the companies the user may see.
extern const char *const kSqlEmpresa_004;
// Q_EmpresasDoCnpj: the other codes of a company's CNPJ. Q_EmpresaForaDaLista: the codes of
// the listed companies' CNPJs the list leaves out.
extern const char *const kSqlEmpresasDoCnpj_004;
extern const char *const kSqlEmpresaForaDaLista_004;
// Q_ValidaRegistroC400: outgoing notes of fiscal-printer categories whose series has no ECF.
extern const char *const kSqlValidaRegistroC400_004;
// Q_Inscricao: the inconsistency report (keys 7, 8, 9 and 12).
extern const char *const kSqlInscricao_004;
// The inconsistency report of the notes without a category alone.
extern const char *const kSqlNotasSemCategoria_004;
// Q_inscricao_estadual_0015 and Q_Inscricao_0150: the registrations the 0015 and 0150 steps
// check.
extern const char *const kSqlInscricaoEstadual0015_004;
extern const char *const kSqlInscricao0150_004;

} // namespace efd
