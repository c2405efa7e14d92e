#include "common/controles.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace common {

namespace {

// The kit's input controls are single controls to the user: their inner widgets (a combo's
// line edit, a grid's view, a radio group's buttons) are not walked.
bool ehControleUnico(QWidget *w) {
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
           qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
           qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
           qobject_cast<QAbstractItemView *>(w) || qobject_cast<ui::DBRadioGroup *>(w) ||
           qobject_cast<ui::DBGrid *>(w);
}

void trata(QWidget *w, bool habilita) {
    // The first matching role decides, in this order. A date edit is an enabled-role control
    // although the kit derives it from the data-aware edit.
    if (auto *e = qobject_cast<ui::Edit *>(w)) {
        e->setReadOnly(!habilita);
    } else if (qobject_cast<ui::DBDateEdit *>(w)) {
        w->setEnabled(habilita);
    } else if (auto *d = qobject_cast<ui::DBEdit *>(w)) {
        d->setReadOnly(!habilita);
    } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
               qobject_cast<QTextEdit *>(w)) {
        w->setEnabled(habilita); // memos, masked and numeric edits
    } else if (qobject_cast<ui::Button *>(w) || qobject_cast<ui::SpeedButton *>(w) ||
               qobject_cast<ui::CheckBox *>(w) || qobject_cast<ui::DBCheckBox *>(w) ||
               qobject_cast<ui::DBRadioGroup *>(w) || qobject_cast<ui::DBLookupComboBox *>(w) ||
               qobject_cast<ui::DBGrid *>(w)) {
        w->setEnabled(habilita);
    }
}

void percorre(QWidget *container, bool habilita) {
    const QList<QWidget *> filhos = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *filho : filhos) {
        if (!ehControleUnico(filho) && !filho->findChildren<QWidget *>().isEmpty())
            percorre(filho, habilita);
        trata(filho, habilita);
    }
}

} // namespace

void HabilitaControles(QWidget *Container, bool Habilita) {
    if (Container)
        percorre(Container, Habilita);
}

} // namespace common
