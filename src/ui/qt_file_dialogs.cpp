#include "qt_file_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>

namespace nuvelka {

namespace {

QString runDialog(QWidget* parent, const FileDialogOptions& options, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // The open dialog also takes a name that does not exist; the caller reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(options.nameFilters);
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.proposedPath.isEmpty())
        dialog.selectFile(options.proposedPath);

    // "*.*" means every file to a Windows user, but Qt's wildcard needs a dot.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        if (!filter.contains(QStringLiteral("(*.*)")))
            return;
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            model->setNameFilters({QStringLiteral("*")});
    });

    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString QtFileDialogs::openFile(QWidget* parent, const FileDialogOptions& options)
{
    return runDialog(parent, options, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFile(QWidget* parent, const FileDialogOptions& options)
{
    // Non-native save dialogs ask before replacing a file unless told otherwise.
    return runDialog(parent, options, QFileDialog::AcceptSave);
}

}  // namespace nuvelka
