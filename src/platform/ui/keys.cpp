#include "ui/keys.h"

#include "ui/dbgrid.h"
#include "ui/form.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

DBGrid *gridOf(QWidget *w) {
    for (QWidget *p = w; p && !qobject_cast<Form *>(p); p = p->parentWidget())
        if (auto *grid = qobject_cast<DBGrid *>(p))
            return grid;
    return nullptr;
}

} // namespace

bool applyEnterRule(Form &form, MemoRule rule) {
    QWidget *active = form.activeControl();
    if (!active)
        return false;
    if (DBGrid *grid = gridOf(active)) {
        grid->selectNextColumn();
        return false;
    }
    if (rule == MemoRule::EnterStaysInMemo &&
        (qobject_cast<QPlainTextEdit *>(active) || qobject_cast<QTextEdit *>(active)))
        return false;
    form.selectNextControl(true);
    return true;
}

} // namespace ui
