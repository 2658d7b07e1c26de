#pragma once

#include "core/desktop/desktop_service.h"
#include "core/storage/system_file_opener.h"

#include <QList>
#include <QUrl>

namespace oravela::tests {

// The desktop of a test: what would have opened in the browser or in its application is only recorded.
class RecordingDesktopService final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    // False for a desktop whose browser does not open.
    bool opens = true;
};

class RecordingFileOpener final : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    QList<QUrl> opened;
    // False for a desktop with no application for the file.
    bool opens = true;
};

} // namespace oravela::tests
