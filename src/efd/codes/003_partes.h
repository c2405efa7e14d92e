#pragma once

#include "efd/engine/motor.h"

// Steps of Layout003() and Layout002() kept apart from their files.
namespace efd {

// Block 0's notes of C320 and C390 under key 3 (after 0450) and 0460 of those notes and of the
// incoming notes of 0460 categories. `comC350`: the C350 notes too (003; 002 reads C300 alone).
void Observacoes003(Layout &l, bool comC350);
// Block D of 2010: D100's CT-e key and type and its entries' issuer, D160's freight cities and
// plain registrations, D162's volumes as stored; D500's series and subscriber, D510 by the
// item's material, D590's COD_OBS. D110 numbers its items by position, as 2.0.3: the item id
// is no sequence within the note.
void BlocoD003(Layout &l);

} // namespace efd
