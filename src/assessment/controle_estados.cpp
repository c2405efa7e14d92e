#include "assessment/controle_estados.h"

#include "platform/db/datetime.h"
#include "platform/db/numtext.h"
#include "ui/application.h"
#include "ui/dbcontrols.h"
#include "ui/dialogs.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace apuracao {

namespace {

// Text of a cell as the figure's field shows it: its display mask for numbers.
std::string textoDe(db::Query &q, int linha, const std::string &campo) {
    db::Field *f = q.findField(campo);
    if (!f)
        return {};
    const db::Value v = q.valueAt(linha, f->index());
    if (v.isNull())
        return {};
    if (v.isNumber() && !f->displayFormat().empty())
        return db::numbers::formatMask(v.toFloat(), f->displayFormat());
    if (f->dataType() == db::DataType::Date || f->dataType() == db::DataType::DateTime ||
        v.isDateTime())
        return db::dates::formatDate(v.toDateTime());
    return v.toString();
}

// A drop-down that may be read-only: it shows its choice but opens no list and takes no key
// that would change it. It is as wide as its choice, so the choice reads whole; the list
// opens wide for the longer descriptions.
class ComboPagamento : public QComboBox {
public:
    explicit ComboPagamento(QWidget *parent) : QComboBox(parent) {
        connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
            setToolTip(itemData(i, Qt::ToolTipRole).toString()); // the choice read whole
            updateGeometry();
        });
    }
    bool somenteLeitura = false;
    void showPopup() override {
        if (!somenteLeitura)
            QComboBox::showPopup();
    }
    QSize sizeHint() const override { return daEscolha(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return daEscolha(QComboBox::minimumSizeHint()); }

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (somenteLeitura && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
            e->ignore();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent *e) override {
        if (somenteLeitura) {
            e->ignore();
            return;
        }
        QComboBox::wheelEvent(e);
    }

private:
    QSize daEscolha(QSize base) const {
        return {std::max(base.width(), LarguraDaEscolha(*this, 130)), base.height()};
    }
};

// A due date whose leaving the form hears of.
using EditVencimento = ui::FocusEvents<QLineEdit>;

} // namespace

TLabelClicavel::TLabelClicavel(QWidget *parent, const std::string &name, const std::string &caption)
    : QLabel(QString::fromStdString(caption), parent) {
    setObjectName(QString::fromStdString(name));
    setStyleSheet("color: blue; text-decoration: underline");
    setCursor(Qt::PointingHandCursor);
}

void TLabelClicavel::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        if (onClick)
            ui::guarded(onClick);
}

int LarguraDaEscolha(const QComboBox &c, int minima) {
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.editable = c.isEditable();
    opt.currentText = c.currentText();
    const QSize texto(c.fontMetrics().horizontalAdvance(c.currentText()) + 4,
                      c.fontMetrics().height());
    return std::max(minima,
                    c.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, texto, &c).width());
}

int AlturaLinha() {
    static const int altura = [] {
        QComboBox medida; // sized as the obligation drop-downs are
        medida.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return std::max(22, medida.minimumSizeHint().height());
    }();
    return altura;
}

ui::DBText *FiguraLivro(QWidget *parent, const std::string &name, db::DataSource *ds,
                        const char *campo, int largura, int altura) {
    auto *t = new ui::DBText(parent, name);
    t->bind(ds, campo);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setFrameShape(QFrame::StyledPanel);
    t->setMinimumWidth(largura);
    t->setFixedHeight(altura);
    return t;
}

TControlGrid::TControlGrid(QWidget *parent, const std::string &name, db::Query &dataset,
                           std::vector<LinhaResumo> linhas, std::string prefixo)
    : QWidget(parent), dataset_(dataset), linhas_(std::move(linhas)), prefixo_(std::move(prefixo)) {
    setObjectName(QString::fromStdString(name));
    auto *fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    // It scrolls across the states only: its lines are always all shown, beside the legend.
    auto *rolagem = rolagem_ = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *conteudo = new QWidget(rolagem);
    grade_ = new QGridLayout(conteudo);
    grade_->setContentsMargins(2, 2, 2, 2);
    grade_->setHorizontalSpacing(6);
    grade_->setVerticalSpacing(2);
    rolagem->setWidget(conteudo);
    fora->addWidget(rolagem);
}

void TControlGrid::refresh() {
    carregando_ = true;
    for (ColunaEstado &c : colunas_) {
        // Out of the layout and of the form at once, so no search finds a stale column.
        grade_->removeWidget(c.painel);
        c.painel->setParent(nullptr);
        c.painel->deleteLater();
    }
    colunas_.clear();
    textos_.clear();
    const int linhas = dataset_.active() ? dataset_.recordCount() : 0;
    for (int r = 0; r < linhas; ++r) {
        ColunaEstado c;
        c.painel = new QWidget(grade_->parentWidget());
        c.painel->setObjectName(QString::fromStdString(prefixo_ + std::to_string(r + 1)));
        auto *v = new QVBoxLayout(c.painel);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        std::vector<std::string> textos;
        // A fund's rows have no state: each is headed by the fund, numbered when there are more.
        std::string cabecalho = textoDe(dataset_, r, "UF");
        if (!dataset_.findField("UF"))
            cabecalho = titulo + (linhas > 1 ? " " + std::to_string(r + 1) : "");
        auto *uf = c.cabecalho = new QLabel(QString::fromStdString(cabecalho), c.painel);
        uf->setAlignment(Qt::AlignCenter);
        uf->setStyleSheet("font-weight: bold");
        uf->setFixedHeight(AlturaLinha());
        v->addWidget(uf);
        for (const LinhaResumo &l : linhas_) {
            QWidget *w = nullptr;
            std::string texto;
            switch (l.tipo) {
            case LinhaResumo::Tipo::Valor: {
                texto = l.campo.empty() ? std::string() : textoDe(dataset_, r, l.campo);
                auto *lbl = new QLabel(QString::fromStdString(texto), c.painel);
                lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                lbl->setFrameShape(QFrame::StyledPanel);
                w = lbl;
                if (l.detalhes && !l.nomeDetalhe.empty()) {
                    auto *celula = new QWidget(c.painel);
                    auto *h = new QHBoxLayout(celula);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->setSpacing(2);
                    lbl->setParent(celula);
                    h->addWidget(lbl, 1);
                    auto *d = new TLabelClicavel(celula, l.nomeDetalhe, "Detalhes");
                    d->onClick = [this, r, campo = l.campo] {
                        ativaLinha(r);
                        if (onDetalhes)
                            onDetalhes(campo);
                    };
                    h->addWidget(d);
                    w = celula;
                }
                break;
            }
            case LinhaResumo::Tipo::Obrigacao: {
                auto *combo = new ComboPagamento(c.painel);
                combo->somenteLeitura = pagamentoSomenteLeitura;
                if (pagamentoSomenteLeitura)
                    ui::paintReadOnly(combo, true);
                c.obrigacao = combo;
                c.obrigacao->setObjectName(QString::fromStdString(nomeObrigacao));
                // Sized to its choice (ComboPagamento), not to its longest description.
                c.obrigacao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                c.obrigacao->setMinimumContentsLength(8);
                c.obrigacao->view()->setMinimumWidth(500);
                if (onPaintPanel)
                    onPaintPanel(*c.obrigacao);
                texto = textoDe(dataset_, r, campoObrigacao);
                const int i = c.obrigacao->findData(QString::fromStdString(texto));
                c.obrigacao->setCurrentIndex(i);
                connect(c.obrigacao, QOverload<int>::of(&QComboBox::activated), this,
                        [this, r, cb = c.obrigacao](int) {
                            escreve(r, campoObrigacao,
                                    db::Value(cb->currentData().toString().toStdString()));
                        });
                w = c.obrigacao;
                break;
            }
            case LinhaResumo::Tipo::Receita:
            case LinhaResumo::Tipo::Vencimento: {
                const bool receita = l.tipo == LinhaResumo::Tipo::Receita;
                auto *e = new EditVencimento(c.painel);
                e->setObjectName(QString::fromStdString(receita ? nomeReceita : nomeVencimento));
                if (!receita) {
                    e->setInputMask("99/99/9999;_");
                    e->onExit = [this, r, e] {
                        if (confereVencimento(r, *e) && onVencimentoExit)
                            onVencimentoExit();
                    };
                }
                texto = textoDe(dataset_, r, receita ? campoReceita : campoVencimento);
                e->setText(QString::fromStdString(texto));
                if (receita && pagamentoSomenteLeitura) {
                    e->setReadOnly(true);
                    ui::paintReadOnly(e, true);
                }
                const std::string campo = receita ? campoReceita : campoVencimento;
                connect(e, &QLineEdit::textEdited, this, [this, r, e, campo, receita] {
                    std::string t = e->text().toStdString();
                    if (!receita && !db::dates::parse(t))
                        t.clear(); // an incomplete date stands for none until it is whole
                    escreve(r, campo, db::Value(t));
                });
                if (receita)
                    c.receita = e;
                else
                    c.vencimento = e;
                w = e;
                break;
            }
            }
            w->setFixedHeight(AlturaLinha());
            if (w != c.obrigacao) // the drop-down's minimum is its choice's width, at least 130
                w->setMinimumWidth(130);
            v->addWidget(w);
            textos.push_back(texto);
        }
        v->addStretch();
        grade_->addWidget(c.painel, 0, r);
        colunas_.push_back(c);
        textos_.push_back(std::move(textos));
    }
    grade_->setColumnStretch(linhas, 1);
    rolagem_->setMinimumHeight(grade_->parentWidget()->minimumSizeHint().height() +
                               rolagem_->horizontalScrollBar()->sizeHint().height());
    carregando_ = false;
}

std::string TControlGrid::texto(int coluna, int linha) const {
    return textos_.at(static_cast<size_t>(coluna)).at(static_cast<size_t>(linha));
}

bool TControlGrid::confereVencimento(int linha, QLineEdit &e) {
    const std::string t = e.text().toStdString();
    const bool vazia =
        std::all_of(t.begin(), t.end(), [](char c) { return c == '/' || c == ' ' || c == '_'; });
    if (vazia || db::dates::parse(t))
        return true;
    const std::string uf = textoDe(dataset_, linha, "UF");
    std::string campo = "Data Vencimento";
    if (!titulo.empty())
        campo += " (" + titulo + (uf.empty() ? "" : " - " + uf) + ")";
    ui::messageBox(campo + ": '" + e.displayText().toStdString() + "' não é uma data válida.",
                   ui::MessageKind::Warning);
    QPointer<QLineEdit> volta(&e);
    // After the focus change that is leaving it has ended.
    QTimer::singleShot(0, &e, [volta] {
        if (volta) {
            volta->setFocus();
            volta->selectAll();
        }
    });
    return false;
}

void TControlGrid::ativaLinha(int linha) {
    if (!dataset_.active() || dataset_.recNo() == linha + 1)
        return;
    if (dataset_.state() == db::DataSetState::Edit || dataset_.state() == db::DataSetState::Insert)
        dataset_.post(); // leaving a column stores what was typed in it
    dataset_.setRecNo(linha + 1);
}

void TControlGrid::escreve(int linha, const std::string &campo, const db::Value &v) {
    if (carregando_)
        return;
    ui::guarded([&] {
        ativaLinha(linha);
        if (dataset_.state() == db::DataSetState::Browse)
            dataset_.edit();
        dataset_.fieldByName(campo).setValue(v);
    });
}

} // namespace apuracao
