#include "assessment/documentos_inconsistentes.h"

#include "assessment/apuracao_icms_ipi.h"

#include <QAbstractItemView>
#include <QVBoxLayout>

namespace apuracao {

TF_Documentos_Inconsistentes *F_Documentos_Inconsistentes = nullptr;

namespace {

// Without the consolidation argument: the company's own rows, as the package gives them.
const char *const kSqlQ_DocumentosInconsistentes = R"(SELECT TIPO,
       ORIGEM,
       CODIGO_EMPRESA,
       BLOCO_EFD,
       PDV,
       MODELO,
       ESPECIE,
       SERIE,
       DOCUMENTO,
       FORMA_EMISSAO,
       DATA_EMISSAO,
       DATA_SAIDA_ENTRADA,
       SITUACAO,
       DESCRICAO_INCONSISTENCIA,
       APURACAO
  FROM TABLE(KORVA_FIS.PKG_INCONSISTENCIA_FISCAL.PPL_INCONSISTENCIA_FISCAL(:P_CODIGO_EMPRESA,
                                                                           :P_DATA_INICIAL,
                                                                           :P_DATA_FINAL))
 WHERE APURACAO = 'ICMS/IPI')";

} // namespace

TF_Documentos_Inconsistentes::TF_Documentos_Inconsistentes(QWidget *owner,
                                                           TF_ApuracaoIcmsIPI &lista)
    : TF_Print_Form5(owner, "F_Documentos_Inconsistentes"),
      Q_DocumentosInconsistentes(own<db::Query>("Q_DocumentosInconsistentes")),
      DS_DocumentosInconsistentes(
          own<db::DataSource>("DS_DocumentosInconsistentes", &Q_DocumentosInconsistentes)),
      Lista(lista) {
    setCaption("Documentos Inconsistentes");
    resize(1100, 500);
    B_Visualiza->setVisible(false);
    B_Imprime->setVisible(false);
    Q_DocumentosInconsistentes.setSql(kSqlQ_DocumentosInconsistentes);
    Q_DocumentosInconsistentes.setCachedUpdates(true);
    Q_DocumentosInconsistentes.beforeOpen = [this](db::Query &) {
        Q_DocumentosInconsistentesBeforeOpen();
    };
    auto *l = new QVBoxLayout(Corpo);
    cxGrid2 = new ui::DBGrid(Corpo, "cxGrid2");
    cxGrid2->setObjectName("cxGrid2");
    cxGrid2->setDataSource(&DS_DocumentosInconsistentes);
    cxGrid2->setReadOnly(true);
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    for (const Coluna &c : {Coluna{"TIPO", "Tipo", 60},
                            {"ORIGEM", "Origem", 70},
                            {"CODIGO_EMPRESA", "Empresa", 60},
                            {"BLOCO_EFD", "Bloco EFD", 70},
                            {"PDV", "PDV", 40},
                            {"MODELO", "Mod", 40},
                            {"ESPECIE", "Esp.", 50},
                            {"SERIE", "Série", 45},
                            {"DOCUMENTO", "Documento", 80},
                            {"FORMA_EMISSAO", "Modo", 80},
                            {"DATA_EMISSAO", "Emissão", 85},
                            {"DATA_SAIDA_ENTRADA", "Saída", 85},
                            {"DESCRICAO_INCONSISTENCIA", "Descrição Inconsistência", 300}})
        cxGrid2->addColumn(c.campo, c.titulo, c.largura);
    cxGrid2->tableView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxGrid2->tableView()->setSelectionBehavior(QAbstractItemView::SelectItems);
    l->addWidget(cxGrid2);
    created();
}

TF_Documentos_Inconsistentes::~TF_Documentos_Inconsistentes() {
    Q_DocumentosInconsistentes.beforeOpen = nullptr;
}

void TF_Documentos_Inconsistentes::FormShow() {
    TF_Print_Form5::FormShow();
    Q_DocumentosInconsistentes.close();
    Q_DocumentosInconsistentes.open();
}

void TF_Documentos_Inconsistentes::Q_DocumentosInconsistentesBeforeOpen() {
    db::Query &m = Lista.MainTable;
    Q_DocumentosInconsistentes.paramByName("P_CODIGO_EMPRESA")
        .setAsFloat(m.fieldByName("CODIGO_EMPRESA").asFloat());
    Q_DocumentosInconsistentes.paramByName("P_DATA_INICIAL")
        .setAsDateTime(m.fieldByName("DATA_INICIAL").asDateTime());
    Q_DocumentosInconsistentes.paramByName("P_DATA_FINAL")
        .setAsDateTime(m.fieldByName("DATA_FINAL").asDateTime());
}

} // namespace apuracao
