#include "assessment/livro_resumo.h"

#include "platform/db/datetime.h"
#include "ui/dbcontrols.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace apuracao {

namespace {

const char *const kMascara = "#,0.00";

// The lines of "Resultado da Apuração": caption, ICMS field, IPI field, ST field, DIFAL/FCP
// field, and whether the line has a "Detalhes" label. Empty fields leave the cell blank.
struct LinhaLivro {
    const char *caption;
    const char *icms, *ipi, *st, *difal;
    bool detalhes;
    LinhaResumo::Tipo tipo = LinhaResumo::Tipo::Valor;
};

const LinhaLivro kLinhas[] = {
    {"   Por Saídas com Débito de Imposto", "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_IPI_DEBITO",
     "VALOR_IMPOSTO_ICMS_DEBITO", "VALOR_IMPOSTO_DIFAL_DEBITO", false},
    {"   Outros Débitos", "OUTROS_DEBITOS_ICMS", "OUTROS_DEBITOS_IPI", "OUTROS_DEBITOS_ICMS",
     "OUTROS_DEBITOS_DIFAL", true},
    {"   Estorno de Créditos", "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_IPI",
     "ESTORNOS_CREDITO_ICMS", "ESTORNOS_CREDITO_DIFAL", true},
    {"   Total Débito do Imposto", "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_IPI",
     "TOTAL_DEBITO_IMPOSTO_ICMS", "TOTAL_DEBITO_IMPOSTO_DIFAL", false},
    {"   Por Entradas com  Crédito de Imposto", "VALOR_IMPOSTO_ICMS_CREDITO",
     "VALOR_IMPOSTO_IPI_CREDITO", "VALOR_IMPOSTO_ICMS_CREDITO", "VALOR_IMPOSTO_DIFAL_CREDITO",
     false},
    {"   Outros Créditos", "OUTROS_CREDITO_ICMS", "OUTROS_CREDITO_IPI", "OUTROS_CREDITO_ICMS",
     "OUTROS_CREDITO_DIFAL", true},
    {"   Estorno de Débitos", "ESTORNOS_DEBITO_ICMS", "ESTORNOS_DEBITO_IPI", "ESTORNOS_DEBITO_ICMS",
     "ESTORNOS_DEBITO_DIFAL", true},
    {"   Devolução de Notas de Saída", "DEVOLUCAO_ICMS", "DEVOLUCAO_IPI", "DEVOLUCAO_ICMS",
     "DEVOLUCAO_DIFAL", false},
    {"   Subtotal", "SUBTOTAL_ICMS", "SUBTOTAL_IPI", "SUBTOTAL_ICMS", "SUBTOTAL_DIFAL", false},
    {"   Saldo Credor do Período Anterior", "SALDO_CREDOR_ICMS", "SALDO_CREDOR_IPI",
     "SALDO_CREDOR_ICMS", "SALDO_CREDOR_DIFAL", false},
    {"   Total Crédito do Imposto", "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_IPI",
     "TOTAL_CREDITO_IMPOSTO_ICMS", "TOTAL_CREDITO_IMPOSTO_DIFAL", false},
    {"   Saldo Devedor", "SALDO_DEVEDOR_ICMS", "SALDO_DEVEDOR_IPI", "SALDO_DEVEDOR_ICMS",
     "SALDO_DEVEDOR_DIFAL", false},
    {"   Deduções", "DEDUCAO_ICMS", "DEDUCAO_IPI", "DEDUCAO_ICMS", "DEDUCAO_DIFAL", true},
    {"   Imposto a Recolher", "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_IPI",
     "IMPOSTO_RECOLHER_ICMS", "IMPOSTO_RECOLHER_DIFAL", false},
    {"   Código Obrigação", "", "", "", "", false, LinhaResumo::Tipo::Obrigacao},
    {"   Código Receita", "", "", "", "", false, LinhaResumo::Tipo::Receita},
    {"   Data Vencimento", "", "", "", "", false, LinhaResumo::Tipo::Vencimento},
    {"   Saldo Credor a Transportar para o Período Seguinte", "SALDOCR_TRANS_SEGUINTE_ICMS",
     "SALDOCR_TRANS_SEGUINTE_IPI", "SALDOCR_TRANS_SEGUINTE_ICMS", "SALDOCR_TRANS_SEGUINTE_DIFAL",
     false},
    {"   Valores recolhidos ou a recolher extra-apuração", "DEBITOS_EXTRA_APURACAO", "", "", "",
     true},
};

// The payment data of a state row, written by a block inside whatever transaction is open: the
// save that posts the row (a computation, a close) commits or rolls it back with the rest.
void GravaPagamentoEstado(db::Query &q, const char *tabela, const char *chave) {
    db::Query bloco("Data_Base");
    bloco.setSql(std::string("BEGIN\n  UPDATE ") + tabela +
                 "\n     SET DATA_VENCIMENTO_RECOLHER = :DATA_VENCIMENTO_RECOLHER,\n"
                 "         CODIGO_RECEITA_EFD = :CODIGO_RECEITA_EFD,\n"
                 "         ID_TABELA_OBRIGACAO_ICMS = :ID_TABELA_OBRIGACAO_ICMS\n   WHERE " +
                 chave + " = :OLD_" + chave + ";\nEND;");
    bloco.paramByName(std::string("OLD_") + chave).setAsFloat(q.fieldByName(chave).asFloat());
    for (const char *c :
         {"DATA_VENCIMENTO_RECOLHER", "CODIGO_RECEITA_EFD", "ID_TABELA_OBRIGACAO_ICMS"}) {
        const db::Field &f = q.fieldByName(c);
        const db::Value v = f.value();
        // Dates travel as day/month/year text, which the database reads in its session format.
        bloco.paramByName(c).setAsString(v.isNull() ? std::string()
                                         : v.isDateTime() || f.dataType() == db::DataType::Date
                                             ? db::dates::formatDate(v.toDateTime())
                                             : v.toString());
    }
    bloco.execSql();
}

} // namespace

std::vector<LinhaResumo> LinhasEstado(ColunaLivro c, PainelDetalhe painel) {
    std::vector<LinhaResumo> r;
    for (const LinhaLivro &l : kLinhas) {
        if (l.tipo != LinhaResumo::Tipo::Valor) {
            r.push_back({l.caption, "", l.tipo, false});
            continue;
        }
        std::string campo = c == ColunaLivro::St ? l.st : c == ColunaLivro::Difal ? l.difal : "";
        if (c == ColunaLivro::Fundo && *l.st) {
            // A fund's contribution is a sum to pay, never a credit: its value stands where the
            // tax to pay does, zero on every other figure.
            campo = std::string(l.st) == "IMPOSTO_RECOLHER_ICMS" ? "VALOR" : "ZERO";
        }
        LinhaResumo linha{l.caption, campo, LinhaResumo::Tipo::Valor,
                          l.detalhes && !campo.empty() && c != ColunaLivro::Fundo};
        if (const DetalheLancamento *d = linha.detalhes ? DetalheDe(painel, campo) : nullptr)
            linha.nomeDetalhe = d->nome;
        r.push_back(std::move(linha));
    }
    return r;
}

QWidget *LegendasEstado(QWidget *pai) {
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto *uf = new QLabel("UF", w);
    uf->setFixedHeight(AlturaLinha());
    v->addWidget(uf);
    for (const LinhaLivro &l : kLinhas) {
        auto *lbl = new QLabel(QString::fromUtf8(l.caption), w);
        lbl->setFixedHeight(AlturaLinha());
        v->addWidget(lbl);
    }
    v->addStretch();
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return w;
}

ControlesLivro MontaLivroIcmsIpi(const LivroIcmsIpi &l) {
    l.livro->setVerticalSpacing(2);
    l.livro->addWidget(new ui::Label(l.pai, "lblColunaIcms", "ICMS"), 0, 1);
    l.livro->addWidget(new ui::Label(l.pai, "lblColunaIpi", "IPI"), 0, 3);
    ControlesLivro r;
    r.pagamento = new ui::Panel(l.pai, l.nomePagamento);
    auto *lp = new QVBoxLayout(r.pagamento);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(2);
    r.obrigacao = new ui::DBLookupComboBox(r.pagamento, "rcbCodigoObrigacaoIcms");
    r.obrigacao->bind(l.registro, "ID_TABELA_OBRIGACAO_ICMS");
    r.obrigacao->setList(l.obrigacoes, "ID_TABELA_OBRIGACAO_ICMS", "DESCRICAO_OBRIGACAO");
    r.obrigacao->view()->setMinimumWidth(500);
    r.obrigacao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    r.obrigacao->setMinimumContentsLength(20);
    // As wide as its choice at least, so the choice reads whole.
    QObject::connect(r.obrigacao, QOverload<int>::of(&QComboBox::currentIndexChanged), r.obrigacao,
                     [c = r.obrigacao](int) { c->setMinimumWidth(LarguraDaEscolha(*c, 0)); });
    r.receita = new ui::DBEdit(r.pagamento, "dbeCodigoReceita");
    r.receita->bind(l.registro, "CODIGO_RECEITA_EFD");
    r.vencimento = new ui::DBDateEdit(r.pagamento, "ddeDataVencimentoIcms");
    r.vencimento->bind(l.registro, "DATA_VENCIMENTO_RECOLHER");
    r.vencimento->setCaption("Data Vencimento (ICMS)");
    // The obligation's description needs more room than a figure: its combo spans the IPI
    // column too, which has no payment data; the code and the date keep a figure's width.
    for (QWidget *w : std::initializer_list<QWidget *>{r.obrigacao, r.receita, r.vencimento}) {
        w->setFixedHeight(AlturaLinha());
        if (w != r.obrigacao)
            w->setFixedWidth(l.largura);
        lp->addWidget(w, 0, w == r.obrigacao ? Qt::Alignment() : Qt::AlignLeft);
    }
    int linha = 1;
    bool pagamentoPosto = false;
    for (const LinhaLivro &ll : kLinhas) {
        l.livro->addWidget(new ui::Label(l.pai, "lblLinha" + std::to_string(linha), ll.caption),
                           linha, 0);
        if (ll.tipo != LinhaResumo::Tipo::Valor) {
            if (!pagamentoPosto)
                l.livro->addWidget(r.pagamento, linha, 1, 3, 3);
            pagamentoPosto = true;
            ++linha;
            continue;
        }
        const std::string ipi = l.parcial && std::string(ll.ipi) == "SALDO_DEVEDOR_IPI"
                                    ? "IMPOSTO_RECOLHER_IPI"
                                    : ll.ipi;
        struct Celula {
            std::string campo;
            int coluna;
            const char *sufixo;
            PainelDetalhe painel;
        };
        for (const Celula &c : {Celula{ll.icms, 1, "Icms", PainelDetalhe::Icms},
                                Celula{ipi, 3, "Ipi", PainelDetalhe::Ipi}}) {
            if (c.campo.empty())
                continue;
            l.livro->addWidget(FiguraLivro(l.pai, "txt" + c.campo + c.sufixo, l.resumo,
                                           c.campo.c_str(), l.largura, AlturaLinha()),
                               linha, c.coluna);
            const DetalheLancamento *d = ll.detalhes ? DetalheDe(c.painel, c.campo) : nullptr;
            if (!d)
                continue;
            auto *rotulo = new TLabelClicavel(
                l.pai, l.parcial && d->nomeParcial ? d->nomeParcial : d->nome, "Detalhes");
            rotulo->onClick = [abre = l.abre, d] { abre(*d); };
            l.livro->addWidget(rotulo, linha, c.coluna + 1);
        }
        ++linha;
    }
    r.linhas = linha;
    return r;
}

void MascaraResumo(db::Query &q, const std::vector<std::string> &excecoes) {
    for (int i = 0; i < q.fieldCount(); ++i) {
        const std::string &n = q.field(i).fieldName();
        if (std::find(excecoes.begin(), excecoes.end(), n) != excecoes.end())
            continue;
        if (n.rfind("ID_", 0) == 0 || n == "UF" || n == "CODIGO_RECEITA_EFD" ||
            n.find("DATA_") != std::string::npos)
            continue;
        q.setFieldDisplayFormat(n, kMascara);
    }
}

void PreparaResumoEstado(db::Query &q, const char *sql, db::UpdateSql &upd,
                         std::function<double()> id, const char *tabela, const char *chave) {
    q.setSql(sql);
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.beforeOpen = [id = std::move(id)](db::Query &r) {
        r.paramByName("p_id_apuracao_icms").setAsFloat(id());
    };
    q.afterOpen = [](db::Query &r) { MascaraResumo(r); };
    q.beforePost = [tabela, chave](db::Query &r) { GravaPagamentoEstado(r, tabela, chave); };
}

void PreencheListaObrigacao(QComboBox &comBo, db::Query &tabela) {
    if (comBo.count() > 0)
        return;
    comBo.clear();
    if (!tabela.active())
        tabela.open();
    const int descricao = tabela.fieldByName("DESCRICAO_OBRIGACAO").index();
    const int id = tabela.fieldByName("ID_TABELA_OBRIGACAO_ICMS").index();
    // A state's column is as wide as its choice: a long description is shortened there, so
    // three states fit a laptop's screen, and read whole in the list's tooltip.
    const QFontMetrics fm(comBo.font());
    for (int i = 0; i < tabela.recordCount(); ++i) {
        const QString texto = QString::fromStdString(tabela.valueAt(i, descricao).toString());
        comBo.addItem(fm.elidedText(texto, Qt::ElideRight, kLarguraObrigacaoEstado),
                      QString::fromStdString(tabela.valueAt(i, id).toString()));
        comBo.setItemData(i, texto, Qt::ToolTipRole);
    }
}

} // namespace apuracao
