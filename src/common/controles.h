#pragma once

class QWidget;

namespace common {

// Enables or disables the controls inside Container, its inner containers first: line edits
// become read-only, other edits, buttons, radio groups, check boxes, date edits, lookup combos
// and grids are disabled; panels, labels and the like are left alone.
void HabilitaControles(QWidget *Container, bool Habilita);

} // namespace common
