#include "desktop_trash.h"

#include <windows.h>
#include <shellapi.h>

#include <QByteArray>
#include <QDir>
#include <QString>

namespace nuvelka {

bool DesktopTrash::moveToTrash(const QByteArray& path, QString* reason)
{
    // The Recycle Bin through the shell, without its own boxes: the editor
    // has asked already and shows any refusal itself.
    std::wstring from = QDir::toNativeSeparators(QString::fromUtf8(path)).toStdWString();
    from.push_back(L'\0');  // the list of names ends in a second zero
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    const int result = SHFileOperationW(&operation);
    if (result == 0 && !operation.fAnyOperationsAborted)
        return true;
    if (reason) {
        // FOF_WANTNUKEWARNING stops short where the file would be deleted
        // for good (no Recycle Bin on that drive).
        *reason = operation.fAnyOperationsAborted ? QStringLiteral("このドライブにはごみ箱がありません")
                                                  : QStringLiteral("ごみ箱に移せませんでした (%1)").arg(result);
    }
    return false;
}

}  // namespace nuvelka
