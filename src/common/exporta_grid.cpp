#include "common/exporta_grid.h"

#include "platform/db/error.h"
#include "platform/db/param.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/form.h"

#include <QFileDialog>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>
#include <vector>

namespace common {

namespace {

struct TipoArquivo {
    std::string descricao, extensao; // "Excel XLSX (*.xlsx)", ".XLSX"
};

std::vector<TipoArquivo> tiposDoFiltro() {
    std::vector<std::string> partes;
    std::string resto = kFiltroExportacao;
    for (size_t p; (p = resto.find('|')) != std::string::npos; resto.erase(0, p + 1))
        partes.push_back(resto.substr(0, p));
    partes.push_back(resto);
    std::vector<TipoArquivo> tipos;
    for (size_t i = 0; i + 1 < partes.size(); i += 2)
        tipos.push_back({partes[i], partes[i + 1].substr(partes[i + 1].find('.'))});
    return tipos;
}

// The dialog is the kit's file dialog inside a form, so that it goes through the seam.
class DialogoSalvar : public ui::Form {
public:
    DialogoSalvar() : ui::Form(nullptr, kDialogoExportacao) {
        setCaption(kTituloExportacao);
        setCentered(true);
        dialogo_ = new QFileDialog(this);
        dialogo_->setObjectName("Dialogo");
        dialogo_->setWindowFlags(Qt::Widget);
        // The question whether to replace a file is asked once, by the caller.
        dialogo_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        ui::keepListedFilesClosed(*dialogo_);
        dialogo_->setAcceptMode(QFileDialog::AcceptSave);
        dialogo_->setFileMode(QFileDialog::AnyFile);
        QStringList filtros;
        for (const TipoArquivo &t : tiposDoFiltro())
            filtros << QString::fromStdString(t.descricao);
        dialogo_->setNameFilters(filtros);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(dialogo_);
        connect(dialogo_, &QFileDialog::accepted, this,
                [this] { ui::guarded([this] { setModalResult(ui::ModalResult::Ok); }); });
        connect(dialogo_, &QFileDialog::rejected, this,
                [this] { ui::guarded([this] { setModalResult(ui::ModalResult::Cancel); }); });
    }

    // The chosen name with the selected type's extension when it was typed without one.
    std::string arquivo() const {
        const QStringList escolhidos = dialogo_->selectedFiles();
        if (escolhidos.isEmpty() || escolhidos.front().isEmpty())
            return {};
        std::filesystem::path caminho = escolhidos.front().toStdString();
        if (caminho.has_extension())
            return caminho.string();
        const std::string filtro = dialogo_->selectedNameFilter().toStdString();
        for (const TipoArquivo &t : tiposDoFiltro())
            if (t.descricao == filtro)
                return caminho.string() + t.extensao;
        return caminho.string() + tiposDoFiltro().front().extensao;
    }

private:
    QFileDialog *dialogo_;
};

std::string maiusculas(std::string s) {
    return db::upper(s);
}

} // namespace

std::string EscolheArquivoExportacao() {
    DialogoSalvar dialogo;
    if (dialogo.showModal() != ui::ModalResult::Ok)
        return {};
    const std::string arquivo = dialogo.arquivo();
    if (arquivo.empty())
        return {};
    std::error_code erro;
    if (std::filesystem::exists(arquivo, erro) &&
        ui::messageBox("Arquivo já existe. Deseja substituí-lo?", ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return {};
    return arquivo;
}

Planilha PlanilhaDoGrid(ui::DBGrid &Grid) {
    Planilha p;
    db::Query *q = Grid.dataset();
    struct Coluna {
        std::string campo;
    };
    std::vector<Coluna> campos;
    if (Grid.columnCount() > 0) {
        for (int i = 0; i < Grid.columnCount(); ++i) {
            const ui::GridColumn &c = Grid.column(i);
            if (!c.visible())
                continue;
            // The sheet's number formats know no date mask: a date keeps the cell's own.
            std::string mascara = c.displayMask() == ui::kDateMask ? "" : c.displayMask();
            if (mascara.empty() && q && q->active())
                if (const db::Field *f = q->findField(c.fieldName()))
                    mascara = f->displayFormat();
            p.colunas.push_back(
                {c.caption().empty() ? c.fieldName() : c.caption(), mascara, c.shownWidth()});
            campos.push_back({c.fieldName()});
        }
    } else if (q && q->active()) {
        for (int i = 0; i < q->fieldCount(); ++i) {
            const db::Field &f = q->field(i);
            p.colunas.push_back({f.fieldName(), f.displayFormat(), 80});
            campos.push_back({f.fieldName()});
        }
    }
    if (!q || !q->active() || q->isEmpty())
        return p;

    // Every record, not only the ones on screen; the grid stays on its row.
    std::vector<int> indices;
    for (const Coluna &c : campos) {
        const db::Field *f = q->findField(c.campo);
        indices.push_back(f ? f->index() : -1);
    }
    const db::Bookmark marca = q->bookmark();
    q->disableControls();
    try {
        q->first();
        while (!q->eof()) {
            std::vector<db::Value> linha;
            for (int i : indices)
                linha.push_back(i >= 0 ? q->field(i).value() : db::Value());
            p.linhas.push_back(std::move(linha));
            q->next();
        }
    } catch (...) {
        q->enableControls();
        throw;
    }
    if (q->bookmarkValid(marca))
        q->gotoBookmark(marca);
    q->enableControls();
    return p;
}

void ConfereLimitesPlanilha(const Planilha &planilha, FormatoPlanilha formato) {
    const std::string limite = LimitesPlanilha(planilha, formato);
    if (limite.empty())
        return;
    ui::messageBox(limite, ui::MessageKind::Warning);
    ui::silentAbort();
}

void ExportaGridExcel(ui::DBGrid &Grid) {
    const std::string arquivo = EscolheArquivoExportacao();
    if (arquivo.empty())
        return;
    const std::string extensao = maiusculas(std::filesystem::path(arquivo).extension().string());
    if (extensao != ".XLS" && extensao != ".XLSX")
        throw db::Error("Extensão de arquivo não suportada!");

    const FormatoPlanilha formato =
        extensao == ".XLS" ? FormatoPlanilha::Xls : FormatoPlanilha::Xlsx;
    const Planilha planilha = PlanilhaDoGrid(Grid);
    ConfereLimitesPlanilha(planilha, formato);
    GravaPlanilha(planilha, arquivo, formato);
    ui::messageBox("Exportação do grid concluída.", ui::MessageKind::Information);
}

} // namespace common
