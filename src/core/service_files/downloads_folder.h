#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <QString>

namespace oravela {

// Where the program saves what the user downloads: the user's Downloads folder (tests use their own).
class DownloadsFolder
{
public:
    explicit DownloadsFolder(QString path);

    const QString& path() const { return m_path; }
    // Writes `bytes` under `name` made safe, or "name (2).ext" and so on when taken, and answers the full
    // path; throws PlainFailure, naming the folder, when the file cannot be written. The extension is what the bytes
    // are
    // (`savedFileExtension`; `extension` only tells which text type a text is): PDF bytes asked for as ".csv"
    // are saved as ".pdf", a program as ".bin", and no file is ever saved as a program or a shortcut.
    QString save(const QByteArray& bytes, const QString& name, const QString& extension) const;

private:
    QString m_path;
};

extern const Provider<DownloadsFolder> downloadsFolderProvider;

} // namespace oravela
