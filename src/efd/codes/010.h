#pragma once

#include "efd/v018/layout.h"

#include <string>

// The declarations of layouts 2.0.18 (code "010") and 2.0.19 (code "011").
namespace efd {

// Layout 2.0.18 (code "010"): every query on the company alone, block K without the complete
// layout's records, one E310 of 14 fields per state, 1600 for the card payments and 0210 for
// the technical sheets of block K.
Layout Layout218();
// Layout 2.0.19 (code "011"), as its differences to 2.0.18.
Layout Layout219();

// A K220 query of these layouts with the closed product transformations of the newer
// declaration added (2.0.19's later codes).
const char *ComTransformacoesK220(const char *k220);

// The records of 2.0.18 that are its own.
extern const char *const kSqlRegistro0210_010;
extern const char *const kSqlRegistroE310_010;
extern const char *const kSqlRegistroE316_010;
extern const char *const kSqlRegistro1600_010;
// Its 0460 (every outgoing document) and 2.0.19's (without the NFC-e): one line per code and
// text.
extern const char *const kSqlRegistro0460_010;
extern const char *const kSqlRegistro0460_011;
// Its C101 and D101: outgoing documents alone.
extern const char *const kSqlRegistroC101_010;
extern const char *const kSqlRegistroC101DoMes_010;
extern const char *const kSqlRegistroD101_010;
// Its K250 (what came back from processing) and K255 (the remittances times the yield).
extern const char *const kSqlRegistroK250_010;
extern const char *const kSqlRegistroK255_010;
// 2.0.19's K250: the outside lines' orders' items, per closing date and product.
extern const char *const kSqlRegistroK250_011;
// The C197 of layout 2.0.19: the incoming items' rate differential alone.
extern const char *const kSqlRegistroC197_011;
// Its 0210 of layout 2.0.19: a component that is a product by its product code.
extern const char *const kSqlRegistro0210_011;

} // namespace efd
