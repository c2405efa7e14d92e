#pragma once

#include "framework/pesquisa_global_base.h"

#include <QPointer>

#include <string>

namespace framework {

// The search dialog the forms open to pick one row of any statement: the caller's SELECT
// becomes a subquery the user narrows by a word and sorts by a title click.
class TF_PesquisaGlobal5 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner = nullptr, std::string name = "F_PesquisaGlobal5");

    // Field ResultField (1-based) of the chosen row, Null when the user cancelled. The field,
    // the default field and the default operator count from 1; ResultField counts ROWID too.
    db::Value Open(const std::string &SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const std::string &OrderField = {});

    void Word_SearchChange() override;
    void QueryAfterOpen() override;
};

// Created at load, reused by every call.
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

} // namespace framework
