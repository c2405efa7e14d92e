#include "ui/filedialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace ui {

namespace {

// Qt's provider reads a file's first bytes when its name leaves its type open; this one looks
// at the name and at what the folder entry says, never inside.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    QIcon icon(const QFileInfo &info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    using QFileIconProvider::icon;

    QString type(const QFileInfo &info) const override {
        if (info.isDir())
            return QCoreApplication::translate("QAbstractFileIconProvider", "Folder",
                                               "All other platforms");
        const QMimeType t =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return t.comment().isEmpty() ? t.name() : t.comment();
    }
};

QAbstractFileIconProvider *nameOnlyIconProvider() {
    static NameOnlyIconProvider provider;
    return &provider;
}

} // namespace

void keepListedFilesClosed(QFileDialog &dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(nameOnlyIconProvider());
}

QString askSaveFileName(QWidget *parent, const QString &suggested, const QString &filter) {
    QFileDialog dialog(parent, QString(), suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    keepListedFilesClosed(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace ui
