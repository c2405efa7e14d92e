#pragma once

// The record queries of the pre-formatted GIA, one set per layout: "0210" (gia_sql_0210.cpp)
// and "0208" (gia_sql.cpp); what both share is in gia_sql_comum.h.
namespace declaracoes {

struct SqlGia {
    const char *registroMestre;           // 01
    const char *cabecalhoDocumentoFiscal; // 05
    const char *cfop;                     // 10
    const char *detalhesInterestaduais;   // 14
    const char *cr18;                     // 18
    const char *ocorrencias;              // 20
    const char *ressarcimento;            // 25 to 28
    const char *dipamB;                   // 30
    const char *cr31;                     // 31
};

extern const SqlGia kSqlGia0210;
extern const SqlGia kSqlGia;

} // namespace declaracoes
