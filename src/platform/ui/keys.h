#pragma once

class QWidget;

namespace ui {

class Form;

enum class MemoRule {
    EnterStaysInMemo, // Enter in a memo reaches the memo
    EnterLeavesMemo,  // a memo is like any other control
};

// The Enter rule, applied to the form's focused control. In a data-aware grid the selected
// column moves one to the right, wrapping to the first column of the same row, and the key is
// passed on (false). In a memo under EnterStaysInMemo nothing happens (false). Anywhere else
// the focus moves to the next control and the key is consumed (true).
bool applyEnterRule(Form &form, MemoRule rule);

} // namespace ui
