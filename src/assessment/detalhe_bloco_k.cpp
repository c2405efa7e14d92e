#include "assessment/detalhe_bloco_k.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace apuracao {

TF_ApuracaoIcmsIPIDetalheBlocoK *F_ApuracaoIcmsIPIDetalheBlocoK = nullptr;

namespace {

struct RegistroK {
    const char *registro;
    bool completo, simplificado, saldos;
};

const RegistroK kRegistros[] = {
    {"   K100 Período de Apuração do ICMS/IPI", true, true, true},
    {"   K200 Estoque Escriturado ", true, true, true},
    {"   K210 Desmontagem de mercadorias - Item de Origem", false, false, false},
    {"   K215 Desmontagem de mercadorias - Item de Destino ", false, false, false},
    {"   K220 Outras Movimentações Internas entre Mercadorias ", true, true, false},
    {"   K230 Itens Produzidos ", true, true, false},
    {"   K235 Insumos Consumidos", true, false, false},
    {"   K250 Industrialização Efetuada por Terceiros - Itens Produzidos", true, true, false},
    {"   K255 Industrialização em Terceiros - Insumos Consumidos", true, false, false},
    {"   K260 Reprocessamento/Reparo de Produto/Insumo ", false, false, false},
    {"   K265 Reprocessamento/Reparo - Mercadorias Consumidas e/ou Retornadas", false, false,
     false},
    {"   K270 Correção de Apontamento dos Registros K210, K220, K230, K250, K260, K291, K292, "
     "K301 e K302",
     false, true, false},
    {"   K275 Correção de Apontamento e Retorno de Insumos dos Registros K215, K220,K235, K255 "
     "e K265 ",
     false, false, false},
    {"   K280 Correção de Apontamento - Estoque Escriturado", false, true, false},
    {"   K290 Produção Conjunta - Ordem de Produção", true, true, false},
    {"   K291 Produção Conjunta - Itens Produzidos", true, true, false},
    {"   K292 Produção Conjunta - Insumos Consumidos", true, false, false},
    {"   K300 Produção Conjunta - Industrialização Efetuada por Terceiros", true, true, false},
    {"   K301 Produção Conjunta - Industrialização Efetuada por Terceiros - Itens Produzidos", true,
     true, false},
    {"   K302 Produção Conjunta - Industrialização Efetuada por Terceiros - Insumos  Consumidos",
     true, false, false},
};

// The colour 9727717 of the documents, a BGR integer.
const QColor kVermelho(9727717 & 0xFF, (9727717 >> 8) & 0xFF, (9727717 >> 16) & 0xFF);

} // namespace

TF_ApuracaoIcmsIPIDetalheBlocoK::TF_ApuracaoIcmsIPIDetalheBlocoK(QWidget *owner)
    : TFilter5(owner, "F_ApuracaoIcmsIPIDetalheBlocoK") {
    setCaption("Detalhes Bloco K");
    resize(900, 560);
    setCentered(true);
    SpeedButton2->setCaption("&Sair");
    SpeedButton1->setVisible(false);
    SpeedButton1->setEnabled(false);

    auto *l = new QVBoxLayout(Corpo);
    tblRegistros = new QTableWidget(static_cast<int>(std::size(kRegistros)), 4, Corpo);
    tblRegistros->setObjectName("tblRegistros");
    tblRegistros->setHorizontalHeaderLabels({"Registros", "Completo", "Simplificados", "Saldos"});
    tblRegistros->verticalHeader()->setVisible(false);
    tblRegistros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int linha = 0;
    for (const RegistroK &r : kRegistros) {
        tblRegistros->setItem(linha, 0, new QTableWidgetItem(QString::fromUtf8(r.registro)));
        int coluna = 1;
        for (bool sim : {r.completo, r.simplificado, r.saldos}) {
            auto *item = new QTableWidgetItem(sim ? "Sim" : "Não");
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(sim ? QColor(Qt::white) : kVermelho);
            tblRegistros->setItem(linha, coluna++, item);
        }
        ++linha;
    }
    tblRegistros->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    l->addWidget(tblRegistros);
    created();
}

} // namespace apuracao
