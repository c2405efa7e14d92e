#include "module/apuracao_provisoria.h"

#include <QHBoxLayout>

namespace modulo {

TF_ApuracaoIcmsIPI::TF_ApuracaoIcmsIPI(QWidget *owner) : TF_EntryGrid5(owner, "F_ApuracaoIcmsIPI") {
    setCaption("Apuração ICMS e IPI");
    resize(800, 500);
    MainTable.sql().add("SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.DATA_INICIAL, "
                        "A.DATA_FINAL, A.TIPO, A.DATA_FECHAMENTO");
    MainTable.sql().add("FROM KORVA_FIS.APURACAO_ICMS A");
    MainTable.sql().add("/* Clausula WHERE */");
    MainTable.sql().add("/* Clausula ORDER BY */");
    MainTable.sql().add("ORDER BY A.DATA_INICIAL DESC, A.CODIGO_EMPRESA");

    cxGrid1 = new ui::DBGrid(Corpo, "cxGrid1");
    cxGrid1->setDataSource(&DS_MainTable);
    cxGrid1->setReadOnly(true);
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    for (const Coluna &c : {Coluna{"ID_APURACAO_ICMS", "Código", 70},
                            {"CODIGO_EMPRESA", "Empresa", 70},
                            {"DATA_INICIAL", "Data Inicial", 90},
                            {"DATA_FINAL", "Data Final", 90},
                            {"TIPO", "Tipo", 50},
                            {"DATA_FECHAMENTO", "Fechamento", 90}})
        cxGrid1->addColumn(c.campo, c.titulo, c.largura);
    auto *layout = new QHBoxLayout(Corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    cxGridTV = cxGrid1;
    created();
}

} // namespace modulo
