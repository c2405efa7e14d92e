#pragma once

#include "framework/global_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/menu.h"

#include <QComboBox>
#include <QRadioButton>

#include <string>
#include <vector>

namespace framework {

enum pgStyle { pgSingle, pgWordSearch };

// The letter-case rule of a search.
enum class RegraCaixa { Maiusculas, Minusculas, Identico };

// The name of the bound search word in every search dialog's WHERE line.
extern const char *const kParametroPesquisa;

// The word as searched: blanks and control characters removed from both ends.
std::string LimpaPalavra(const std::string &palavra);

// One search condition: the WHERE line and the text bound to kParametroPesquisa. The column
// is always a quoted identifier and the word never enters the line, so quotes, "%" or "--"
// in it cannot change the statement.
struct CondicaoPesquisa {
    std::string linha;
    std::string valor;
};
CondicaoPesquisa MontaCondicao(const std::string &campo, const std::string &operador,
                               RegraCaixa regra, const std::string &palavra);

// Drops the previous search (from the last WHERE marker up to the last ORDER BY marker), then
// puts the WHERE marker and `linhas` back before the ORDER BY marker, and binds the word.
void AplicaCondicao(db::Query &query, const std::vector<std::string> &linhas,
                    const std::string &valor);

// Leaves a dialog's query closed on every way out of its Open.
struct FechaConsulta {
    db::Query &q;
    ~FechaConsulta() { q.close(); }
};

// The frame every search dialog starts from: its caption and look, and the column under the
// tool bar that the dialog fills.
QVBoxLayout *MontaJanelaPesquisa(ui::Form &form, BarraFerramentas &barra);
// The read-only grid over the dialog's query, taking the rest of the column.
ui::DBGrid *MontaGradePesquisa(QWidget &form, db::DataSource &fonte, QVBoxLayout &coluna);

// The window shared by the search dialogs: a search row over a read-only grid, OK, Cancela
// and the search button on the tool bar. The variants differ in their operator list, their
// search caption and what a search does with the rows it finds.
class TF_PesquisaBase : public ui::Form {
    Q_OBJECT
public:
    TF_PesquisaBase(QWidget *owner, std::string name, const std::vector<std::string> &operadores,
                    const std::string &captionBusca);
    ~TF_PesquisaBase() override;

    BarraFerramentas Barra;
    ui::Panel *Panel1 = nullptr;
    ui::Edit *Word_Search = nullptr;
    ui::PopupMenu *PopupMenu2 = nullptr;
    ui::MenuItem *Pesquisar1 = nullptr; // "Localizar" (Enter) in the search row
    QComboBox *ComboBox1 = nullptr;     // fields
    QComboBox *ComboBox2 = nullptr;     // operators
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    ui::SpeedButton *B_OK = nullptr;
    ui::SpeedButton *B_Cancela = nullptr;
    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *B_Tabela = nullptr; // hidden, no action
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Localizar1 = nullptr; // F3
    ui::MenuItem *OK1 = nullptr;        // Enter
    ui::MenuItem *Cancela1 = nullptr;   // Esc

    db::Query &Query;
    db::DataSource &DS_Query;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(ui::GridColumn &column);
    virtual void Pesquisar1Click();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Localizar1Click();
    virtual void Word_SearchChange() {}
    virtual void FormShow();
    virtual void QueryAfterOpen() {}

    // The condition of the current search row.
    CondicaoPesquisa Predicado() const;
    RegraCaixa Regra() const;
    pgStyle Estilo() const { return estilo_; }

protected:
    // Fills the field list from the open query, selects the 1-based entries, hides or shows
    // the search row.
    void PreparaPesquisa(int DefaultField, int DefaultOperator, pgStyle Style);
    // Shows the dialog; on OK the value of field ResultField (1-based) of the current row.
    db::Value Mostra(int ResultField);
    // Replaces the search of the query's SQL by the search row's condition and reopens.
    void ExecutaPesquisa();
    // After a search: one row means OK, two or more go back to the first row and stop the
    // caller with the silent abort; none leaves the dialog open.
    void ResolveLinhas();
    // Shows every field as a grid column, those named ROWID hidden.
    void ColunasDaGrade(bool escondeRowid);
    // Opens the caller's statement as a subquery with the search markers after it, sorted by
    // `campoOrdem` when one is given.
    void AbreSubconsulta(const std::string &sql, const std::string &campoOrdem = {});

    pgStyle estilo_ = pgWordSearch;
};

} // namespace framework
