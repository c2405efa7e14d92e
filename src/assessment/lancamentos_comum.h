#pragma once

// Small routines shared by the adjustment-entry forms (list, entry, additional information,
// documents).

#include "platform/db/query.h"
#include "ui/dialogs.h"

#include <QWidget>

#include <string>

namespace apuracao::lancamentos {

inline bool editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

inline void reabre(db::Query &q) {
    q.close();
    q.open();
}

// Posts a pending edit and writes the query's cached changes at once (outside a transaction
// each statement commits by itself), then forgets the cache.
inline void gravaJa(db::Query &q) {
    if (editando(q))
        q.post();
    q.applyUpdates();
    q.commitUpdates();
}

// A message box with a title of its own ("Advertência" and the like).
inline ui::ModalResult caixa(const std::string &titulo, const std::string &texto,
                             ui::MessageKind tipo, ui::Buttons botoes = ui::Buttons::Ok) {
    ui::DialogRequest r;
    r.type = ui::DialogRequest::Type::Message;
    r.kind = tipo;
    r.buttons = botoes;
    r.title = titulo;
    r.text = texto;
    return ui::DialogSeam::show(r);
}

// Greys a disabled edit (clMenu) and whitens an enabled one.
inline void pintaHabilitado(QWidget *w, bool habilitado) {
    if (!w)
        return;
    w->setEnabled(habilitado);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, habilitado ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    w->setPalette(p);
}

} // namespace apuracao::lancamentos
