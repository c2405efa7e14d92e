#pragma once

// Pieces of the declaration queries over an assessment's entries (I the item, H its history).

// The debit entries the assessment counts in its own balance: the extra-assessment funds
// (FEEF, FUNDERSUL, FUNDEINFRA) are paid apart and stay out of every debit block.
#define SQL_DEBITO_NA_APURACAO " AND NVL(H.EXTRA_APURACAO, 0) = 0"
