#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace ui {

// Readies a file dialog so that nothing it does opens a file it lists: it is the kit's own
// dialog (a native one reads what it shows inside this process), and it tells each file's type
// and icon by the file's name alone. A process that opens and closes a database's file, or the
// files beside it, outside the database engine loses every lock the engine holds on it.
void keepListedFilesClosed(QFileDialog &dialog);

// A modal save dialog, readied as above: the chosen path, empty when cancelled.
QString askSaveFileName(QWidget *parent, const QString &suggested, const QString &filter);

} // namespace ui
