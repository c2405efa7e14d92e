#pragma once

#include <QLineEdit>

#include <functional>

namespace framework {

// Single-line edit for a number with a fixed count of decimals: typing is limited to digits,
// one separator and a leading sign, and the number shows grouped while the control is not
// focused. The separators are the pinned ones ("," decimal, "." grouping).
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr char16_t kSeparador = u',';
    static constexpr char16_t kMilhar = u'.';

    explicit TNumEdit(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment a);
    int Decimals() const { return FDecimals; }
    void setDecimals(int d);
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);
    double Value() const;
    void setValue(double v);
    double MinValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }

    // Called instead of the beep when the control is left with a number outside the range.
    std::function<void(TNumEdit &)> OnOutOfRange;

    // The value with the fixed decimals, without grouping ("1234,50").
    QString Formata(double v) const;
    // What the control shows while it is not focused: nothing for an empty text.
    QString TextoExibido() const;

signals:
    // A refused key or an out-of-range exit with no handler; the sound is QApplication::beep.
    void bipou();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void Bipe();
    bool TudoSelecionado() const;
    // Applies the typing rules to K; returns the character still to be typed, or 0.
    char16_t FiltraTecla(char16_t K);

    int FDecimals = 2;
    bool FShowSeparator = true;
    double FMinValue = 0;
    double FMaxValue = 0;
    bool FVerificandoSaida = false;
};

} // namespace framework
