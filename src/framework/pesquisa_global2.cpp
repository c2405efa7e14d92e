#include "framework/pesquisa_global2.h"

namespace framework {

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

namespace {

const std::vector<std::string> kOperadores = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                              "<=",       ">",        ">=",         "<>"};

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner, std::string name)
    : TF_PesquisaBase(owner, std::move(name), kOperadores, "&Pesquisar") {
    resize(705, 440);
    // Enter anywhere in the search row searches, not only in the word.
    Pesquisar1->setText("&Localizar");
    PopupMenu2->attachTo(Panel1);
}

db::Value TF_PesquisaGlobal2::Open(const std::string &SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style) {
    FechaConsulta fecha{Query};
    AbreSubconsulta(SQL);
    PreparaPesquisa(DefaultField, DefaultOperator, Style);
    return Mostra(ResultField);
}

void TF_PesquisaGlobal2::B_LocalizaClick() {
    ExecutaPesquisa();
}

void TF_PesquisaGlobal2::FormShow() {
    if (Estilo() == pgWordSearch && !Panel1->isHidden() && Word_Search->isEnabled()) {
        setActiveControl(Word_Search);
        Word_Search->selectAll();
    }
}

} // namespace framework
