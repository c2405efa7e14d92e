#include "framework/num_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace framework {

namespace {

constexpr char16_t kCopiar = 3, kRetrocesso = 8, kColar = 22, kRecortar = 24;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString agrupa(const QString &texto) {
    // texto is "[-]digits[,decimals]"
    const int inicio = texto.startsWith(u'-') ? 1 : 0;
    int fim = texto.indexOf(TNumEdit::kSeparador);
    if (fim < 0)
        fim = texto.size();
    QString r = texto;
    for (int i = fim - 3; i > inicio; i -= 3)
        r.insert(i, QChar(TNumEdit::kMilhar));
    return r;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(Formata(0));
}

void TNumEdit::setAlignment(Qt::Alignment a) {
    QLineEdit::setAlignment(a);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(int d) {
    const double v = Value();
    FDecimals = std::clamp(d, 0, 255);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool on) {
    FShowSeparator = on;
    update();
}

QString TNumEdit::Formata(double v) const {
    QString s = QString::number(v, 'f', FDecimals);
    s.replace(u'.', QChar(kSeparador));
    return s;
}

QString TNumEdit::TextoExibido() const {
    // An emptied control shows nothing until a number is typed.
    if (text().isEmpty())
        return {};
    const QString s = Formata(Value());
    return FShowSeparator ? agrupa(s) : s;
}

double TNumEdit::Value() const {
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName())
        return 0;
    QString numero = QStringLiteral("0");
    bool separador = false, algum = false;
    for (QChar c : t) {
        if (isDigit(c)) {
            numero += c;
            algum = true;
        } else if (c == kSeparador && !separador) {
            numero += u'.';
            separador = true;
            algum = true;
        }
    }
    const double v = numero.toDouble();
    return t.startsWith(u'-') && algum ? -v : v;
}

void TNumEdit::setValue(double v) {
    setText(Formata(v));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::Bipe() {
    QApplication::beep();
    emit bipou();
}

bool TNumEdit::TudoSelecionado() const {
    return hasSelectedText() && selectedText() == text();
}

char16_t TNumEdit::FiltraTecla(char16_t K) {
    // 1. The filter.
    if (K == u'.' || K == u',')
        K = kSeparador;
    const bool aceita = K == kCopiar || K == kRetrocesso || K == kColar || K == kRecortar ||
                        K == u'-' || K == kSeparador || (K >= u'0' && K <= u'9');
    const bool antesDoSinal =
        Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && K != u'-';
    if (!aceita || antesDoSinal || (K == kSeparador && FDecimals == 0)) {
        Bipe();
        return 0;
    }

    // 2. The sign toggles in place unless it replaces the whole text.
    if (K == u'-') {
        if (TudoSelecionado() || text().isEmpty())
            return K;
        const int caret = cursorPosition();
        const double v = Value();
        if (v > 0) {
            setText(u'-' + text());
            setCursorPosition(caret + 1);
        } else if (v < 0) {
            setText(text().mid(1));
            setCursorPosition(std::max(0, caret - 1));
        }
        return 0;
    }

    // 3. A second separator jumps behind the first; a new one keeps the decimals in bounds.
    if (K == kSeparador) {
        const int atual = text().indexOf(kSeparador);
        if (atual >= 0 && !TudoSelecionado()) {
            deselect();
            setCursorPosition(atual + 1);
            return 0;
        }
        if (!TudoSelecionado()) {
            const int caret = cursorPosition();
            if (text().size() - caret > FDecimals) {
                setText(text().left(caret + FDecimals));
                setCursorPosition(caret);
            }
        }
        return K;
    }

    // 4. A full decimal part makes room for a typed digit; the editing keys add no character
    // and need none.
    const int sep = text().indexOf(kSeparador);
    const int caret = cursorPosition();
    if (isDigit(QChar(K)) && sep >= 0 && caret > sep && !hasSelectedText() &&
        text().size() - sep - 1 >= FDecimals) {
        if (caret < text().size()) {
            setText(text().left(text().size() - 1));
            setCursorPosition(caret);
        } else {
            Bipe();
            return 0;
        }
    }
    return K;
}

void TNumEdit::keyPressEvent(QKeyEvent *e) {
    char16_t K = 0;
    if (e->matches(QKeySequence::Copy))
        K = kCopiar;
    else if (e->matches(QKeySequence::Paste))
        K = kColar;
    else if (e->matches(QKeySequence::Cut))
        K = kRecortar;
    else if (e->key() == Qt::Key_Backspace)
        K = kRetrocesso;
    else if (!e->text().isEmpty() && e->text().at(0).isPrint())
        K = e->text().at(0).unicode();
    if (K == 0) {
        // Navigation, Delete, Enter and the like are not typed characters.
        QLineEdit::keyPressEvent(e);
        return;
    }
    const char16_t typed = FiltraTecla(K);
    e->accept();
    if (typed == 0)
        return;
    if (typed < u' ')
        QLineEdit::keyPressEvent(e);
    else
        insert(QString(QChar(typed)));
}

void TNumEdit::focusInEvent(QFocusEvent *e) {
    // An emptied box stays empty: "nothing typed" is not a zero.
    if (!text().isEmpty())
        setText(Formata(Value()));
    QLineEdit::focusInEvent(e);
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *e) {
    const bool tinhaFoco = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (!tinhaFoco)
        selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *e) {
    // Losing the focus to a pop-up or another window does not leave the control; and a box
    // shown by OnOutOfRange must not start the check again.
    const bool sai = e->reason() != Qt::PopupFocusReason &&
                     e->reason() != Qt::ActiveWindowFocusReason && !FVerificandoSaida;
    if (sai && !(FMinValue == 0 && FMaxValue == 0)) {
        const double v = Value();
        if (v < FMinValue || v > FMaxValue) {
            FVerificandoSaida = true;
            if (OnOutOfRange)
                OnOutOfRange(*this);
            else
                Bipe();
            FVerificandoSaida = false;
            setFocus(Qt::OtherFocusReason);
            selectAll();
            return;
        }
    }
    QLineEdit::focusOutEvent(e);
    update();
}

void TNumEdit::paintEvent(QPaintEvent *e) {
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setClipRect(r);
    p.drawText(r, static_cast<int>(alignment() | Qt::AlignVCenter), TextoExibido());
}

} // namespace framework
