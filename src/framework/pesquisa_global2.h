#pragma once

#include "framework/pesquisa_global_base.h"

#include <QPointer>

#include <string>

namespace framework {

// The earlier search dialog: no initial order, ROWID shown like any field, and a search never
// closes the dialog by itself.
class TF_PesquisaGlobal2 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr, std::string name = "F_PesquisaGlobal2");

    // Field ResultField (1-based) of the chosen row, Null when the user cancelled.
    db::Value Open(const std::string &SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style);

    void B_LocalizaClick() override;
    void FormShow() override;
};

extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

} // namespace framework
