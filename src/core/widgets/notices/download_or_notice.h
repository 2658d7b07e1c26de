#pragma once

#include "core/widgets/notices/app_notice.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace oravela {

// An export to save for the user: `name` and `extension` as `DownloadsFolder::save` takes them.
struct DownloadToSave
{
    QString name;
    QString extension;
    // Told once the file is saved (and opened, when it is to be); empty: the opened file says it.
    QString success = {};
    // Set: the failure is told as `errorNotice(failureContext, …)`; empty: in its own words.
    QString failureContext = {};
    // Set: a file that did not open is an error in these words, followed by where it is; empty: a warning.
    QString notOpened = {};
    AppNoticeType successType = AppNoticeType::success;
    bool open = true;
};

// Saves an export into the downloads folder and, when asked, opens it, saying the outcome once over
// `context`: an error naming the folder when the file cannot be written, where it was saved when it was
// written but did not open, else `success` (a null context hears nothing). Answers the saved file's path;
// none when nothing was written.
std::optional<QString> saveDownloadOrNotice(QWidget* context, const QByteArray& bytes, const DownloadToSave& download);

// Where a saved file is, for a file that nothing on the desktop opened.
QString savedNotOpenedText(const QString& path);
// Where a saved file is.
QString savedAtText(const QString& path);

} // namespace oravela
