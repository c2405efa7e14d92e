#include "framework/grupo_opcoes.h"

#include "ui/application.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace framework {

GrupoOpcoes::GrupoOpcoes(QWidget *parent, const std::string &name, const std::string &caption,
                         const std::vector<std::string> &itens, int colunas)
    : QGroupBox(QString::fromStdString(caption), parent), grupo_(new QButtonGroup(this)) {
    setObjectName(QString::fromStdString(name));
    auto *g = new QGridLayout(this);
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        auto *b = new QRadioButton(QString::fromStdString(itens[static_cast<size_t>(i)]), this);
        b->setObjectName(QString::fromStdString(name + "_" + std::to_string(i)));
        grupo_->addButton(b, i);
        g->addWidget(b, i / colunas, i % colunas);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int) { ui::guarded(onClick); });
}

int GrupoOpcoes::itemIndex() const {
    return grupo_->checkedId();
}

void GrupoOpcoes::setItemIndex(int i) {
    if (QAbstractButton *b = grupo_->button(i))
        b->setChecked(true);
}

QWidget *LinhaDeControles(QWidget *pai, std::initializer_list<QWidget *> controles) {
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controles)
        l->addWidget(c);
    l->addStretch(1);
    return w;
}

} // namespace framework
