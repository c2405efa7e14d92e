#pragma once

// The queries of layout 3.1.6 that are no record (Layout::consultas), by the names the writer
// form gives them.
namespace efd {

extern const char *const kSqlInscricao;             // Q_Inscricao, the inconsistency report
extern const char *const kSqlValidaRegistroC400;    // Q_ValidaRegistroC400, key 12
extern const char *const kSqlValidaRegistroC197;    // Q_ValidaRegistroC197, key 16
extern const char *const kSqlValidaRegistroD197;    // Q_ValidaRegistroD197, key 16
extern const char *const kSqlInscricaoEstadual0015; // Q_inscricao_estadual_0015
extern const char *const kSqlInscricao0150;         // Q_Inscricao_0150
extern const char *const kSqlIncluirInscricao0150;  // Q_Incluir_Inscricao_0150
extern const char *const kSqlInventario;            // Q_Inventario, the inventory's rebuild
extern const char *const kSqlConsultaG110;          // Q_RegistroG110, block G's test and line
// The saved inventory's inclusion options: the load's confirmation and the audit text's name.
extern const char *const kPerguntasInventario[3];
extern const char *const kOpcoesInventario[3];

} // namespace efd
