#pragma once

#include "core/api/shared_result.h"
#include "core/json/json_read.h"
#include "core/state/provider.h"
#include "core/state/scoped_connection.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

class AppClock;
class DocumentApi;

// The clinic's document folders and types, as every documents panel starts from them.
struct DocumentLibrary
{
    JsonList folders;
    JsonList types;
};

// The one copy of the library that the documents panels share, fresh for a minute. It is kept for one user
// in one clinic (the key) and emptied when the session ends, so the next user never sees the folders the
// previous one could see. One load runs at a time; callers with its key share it.
class DocumentLibraryCache : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds freshFor { 60000 };

    DocumentLibraryCache(const DocumentApi& api, AppClock& clock, QObject* parent = nullptr);
    ~DocumentLibraryCache() override;

    // The library of `key`, from the copy while it is fresh; a failure keeps the previous copy.
    QCoro::Task<DocumentLibrary> load(QString key);
    // After a folder change: the folders of the copy of `key` (its age stays).
    void updateFolders(const QString& key, JsonList folders);
    void clear();

private:
    struct Entry
    {
        QString key;
        DocumentLibrary library;
        std::chrono::milliseconds loadedAt;
    };
    struct Loading
    {
        QString key;
        SharedResult<DocumentLibrary> result;
    };

    bool isFresh(const QString& key) const;
    void start(const QString& key);
    static QCoro::Task<DocumentLibrary> fetch(QPointer<DocumentLibraryCache> self, QString key, int generation);

    const DocumentApi& m_api;
    AppClock& m_clock;
    std::optional<Entry> m_entry;
    std::optional<Loading> m_loading;
    int m_generation = 0;
    ScopedConnection m_sessionEnd;
};

extern const Provider<DocumentLibraryCache> documentLibraryCacheProvider;

} // namespace oravela
