#include "framework/pesquisa_global5.h"

#include "platform/db/param.h"

namespace framework {

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

namespace {

const std::vector<std::string> kOperadores = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                              "<=",       ">",          ">=",       "<>"};

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner, std::string name)
    : TF_PesquisaBase(owner, std::move(name), kOperadores, "&Localizar") {
    resize(540, 438);
    B_Localiza->setEnabled(false);
}

db::Value TF_PesquisaGlobal5::Open(const std::string &SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style,
                                   const std::string &OrderField) {
    FechaConsulta fecha{Query};
    AbreSubconsulta(SQL, OrderField);
    PreparaPesquisa(DefaultField, DefaultOperator, Style);
    if (Style == pgWordSearch) {
        // The caller counted ROWID among the fields; the offered field stays the one it meant.
        const QString oferecido = ComboBox1->currentText();
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (db::upper(ComboBox1->itemText(i).toStdString()) == "ROWID")
                ComboBox1->removeItem(i);
        const int indice = ComboBox1->findText(oferecido);
        ComboBox1->setCurrentIndex(indice >= 0 ? indice : 0);
    }
    return Mostra(ResultField);
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->value().empty());
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    ColunasDaGrade(true);
}

} // namespace framework
