/*
 * Saves bytes through the downloads folder provider, opens the result when asked, and turns each
 * outcome into at most one notice. The path returned tells only whether the file was written: a
 * file that was saved but did not open still answers its path.
 */
#include "core/widgets/notices/download_or_notice.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"

#include <QDir>
#include <QUrl>
#include <QWidget>

namespace oravela {

std::optional<QString> saveDownloadOrNotice(QWidget* context, const QByteArray& bytes, const DownloadToSave& download)
{
    QString path;
    try {
        // Only a PlainFailure becomes a notice; another exception passes on to the caller.
        path = readProvider(downloadsFolderProvider).save(bytes, download.name, download.extension);
    } catch (const PlainFailure& failure) {
        // The current exception exists only inside this handler, so the notice has to be built
        // here.
        AppNotice::error(context,
            download.failureContext.isEmpty() ? failure.message()
                                              : errorNotice(download.failureContext, std::current_exception()));
        return std::nullopt;
    }
    // When opening was not asked for, the test succeeds before the opener is reached.
    if (!download.open || readProvider(systemFileOpenerProvider).open(QUrl::fromLocalFile(path))) {
        if (!download.success.isEmpty())
            AppNotice::show(context, download.success, download.successType);
    } else if (download.notOpened.isEmpty()) {
        AppNotice::warning(context, savedNotOpenedText(path));
    } else {
        AppNotice::error(context, download.notOpened + u' ' + savedAtText(path));
    }
    return path;
}

QString savedNotOpenedText(const QString& path)
{
    return QStringLiteral("Arquivo salvo em %1, mas não foi possível abri-lo.").arg(QDir::toNativeSeparators(path));
}

QString savedAtText(const QString& path)
{
    return QStringLiteral("Arquivo salvo em %1.").arg(QDir::toNativeSeparators(path));
}

} // namespace oravela
