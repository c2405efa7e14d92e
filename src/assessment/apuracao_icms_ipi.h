#pragma once

#include "framework/entry_grid5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace apuracao {

class TF_ApuracaoIcmsIPIDetalhe;

// A combo over the rows of a dataset, not bound to any field: choosing an item moves the
// dataset to that row.
class TLookupCombo : public QComboBox {
    Q_OBJECT
public:
    TLookupCombo(QWidget *parent, const std::string &name);
    ~TLookupCombo() override;
    void setList(db::DataSource *listSource, std::string keyField, std::string listField);
    void reloadList();
    db::Value KeyValue() const;
    void setKeyValue(const db::Value &key);
    // Chooses the item with this key as the user would.
    void chooseKey(const db::Value &key);

private:
    void userChose(int index);
    db::DataSource *listSource_ = nullptr;
    int listener_ = 0;
    std::string keyField_, listField_;
    std::vector<db::Value> keys_;
    bool loading_ = false;
};

// The assessments of the taxpayer number chosen in cmbEmpresa, newest first. The detail form
// edits this form's MainTable directly; the new-record defaults, the checks before a save and
// the cascade before a delete live in MainTable's events here.
class TF_ApuracaoIcmsIPI : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoIcmsIPI(QWidget *owner = nullptr);
    ~TF_ApuracaoIcmsIPI() override;

    db::Query &QryEmpresa;
    db::DataSource &DsEmpresa;
    db::Query &QryUltimaApuracao;
    ui::Panel *pnlEmpresa = nullptr;
    ui::Label *lblEmpresa = nullptr;
    TLookupCombo *cmbEmpresa = nullptr;
    ui::DBGrid *cxGrid1 = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;

    void MainTableBeforeOpen();
    void QryEmpresaAfterScroll();
    void MainTableNewRecord();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void MainTableBeforeDelete();

    db::DateTime BuscaPeriodoCadastrar(int vCodigoEmpresa);
    bool VerificaSeDataDisponivel(int vCodigoEmpresa, db::DateTime vData);

    TF_ApuracaoIcmsIPIDetalhe &Detalhe() const { return *Detalhe_; }

private:
    TF_ApuracaoIcmsIPIDetalhe *Detalhe_ = nullptr;
};

// The list form the module shows, and the detail form it created.
extern TF_ApuracaoIcmsIPI *F_ApuracaoIcmsIPI;
extern TF_ApuracaoIcmsIPIDetalhe *F_ApuracaoIcmsIPIDetalhe;

} // namespace apuracao
