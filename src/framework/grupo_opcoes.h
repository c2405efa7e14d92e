#pragma once

#include "ui/controls.h"

#include <QButtonGroup>
#include <QGroupBox>

#include <initializer_list>
#include <string>
#include <vector>

namespace framework {

// A radio group of captions, numbered from 0 as the options they choose.
class GrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpcoes(QWidget *parent, const std::string &name, const std::string &caption,
                const std::vector<std::string> &itens, int colunas);
    int itemIndex() const;
    void setItemIndex(int i);
    // Runs when the user picks an item.
    ui::Event onClick;

private:
    QButtonGroup *grupo_;
};

// The controls side by side, left-aligned, as one row of a form.
QWidget *LinhaDeControles(QWidget *pai, std::initializer_list<QWidget *> controles);

} // namespace framework
