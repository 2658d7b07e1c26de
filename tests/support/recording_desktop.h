#pragma once

#include "core/desktop/desktop_service.h"
#include "core/storage/system_file_opener.h"

#include <QList>
#include <QUrl>

namespace oravela::tests {

// The desktop of a test: what would have opened in the browser or in its application is only recorded.
// `starts` false stands for a browser that could not be started.
class RecordingDesktopService final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return starts;
    }
    QList<QUrl> opened;
    bool starts = true;
};

class RecordingFileOpener final : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace oravela::tests
