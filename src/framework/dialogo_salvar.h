#pragma once

#include "ui/application.h"
#include "ui/filedialog.h"
#include "ui/form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>

#include <string>

namespace framework {

// The save dialog of the path buttons, inside a form so that it goes through the seam.
class SaveDialog1 : public ui::Form {
public:
    SaveDialog1(QWidget *owner, const std::string &nomeProposto)
        : ui::Form(owner, "SaveDialog1"), dialogo_(new QFileDialog(this)) {
        dialogo_->setObjectName("Dialogo");
        dialogo_->setWindowFlags(Qt::Widget);
        dialogo_->setOptions(QFileDialog::DontUseNativeDialog);
        ui::keepListedFilesClosed(*dialogo_);
        dialogo_->setAcceptMode(QFileDialog::AcceptSave);
        dialogo_->setDefaultSuffix("TXT");
        dialogo_->setNameFilters({"Arquivo Texto (*.txt)", "Todos (*.*)"});
        // The folder a file was last saved in this session, the home folder before.
        dialogo_->setDirectory(ultimaPasta().isEmpty() ? QDir::homePath() : ultimaPasta());
        dialogo_->selectFile(QString::fromStdString(nomeProposto));
        // The title the dialog gives itself ("Salvar como" in Portuguese), centred as a
        // save dialog opens.
        setCaption(dialogo_->windowTitle().toStdString());
        setCentered(true);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(dialogo_);
        connect(dialogo_, &QFileDialog::accepted, this, [this] {
            ui::guarded([this] {
                if (const QStringList s = dialogo_->selectedFiles(); !s.isEmpty())
                    ultimaPasta() = QFileInfo(s.front()).absolutePath();
                setModalResult(ui::ModalResult::Ok);
            });
        });
        connect(dialogo_, &QFileDialog::rejected, this,
                [this] { ui::guarded([this] { setModalResult(ui::ModalResult::Cancel); }); });
    }
    std::string arquivo() const {
        const QStringList s = dialogo_->selectedFiles();
        return s.isEmpty() ? std::string() : s.front().toStdString();
    }

private:
    static QString &ultimaPasta() {
        static QString pasta;
        return pasta;
    }
    QFileDialog *dialogo_;
};

} // namespace framework
