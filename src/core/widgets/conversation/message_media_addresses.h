#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

// Where the stored files of a thread's messages can be fetched: each address is asked for once, the first
// time a bubble with that file is drawn (a long thread asks only for what is seen), through the owner's
// fetch. A failed address stays unknown until asked for again (an open or a download asks once more).
class MessageMediaAddresses : public QObject
{
    Q_OBJECT

public:
    using Fetch = std::function<QCoro::Task<QString>(QString storedFileId)>;

    explicit MessageMediaAddresses(Fetch fetch, QObject* parent = nullptr);

    // Starts the fetch of a file never asked for.
    void ensure(const QString& storedFileId);
    // Asks again (after a failure); answers the address, none when it cannot be had.
    QCoro::Task<std::optional<QString>> fetchNow(QString storedFileId);
    std::optional<QString> address(const QString& storedFileId) const;
    bool isLoading(const QString& storedFileId) const;
    // Asked for and answered without an address.
    bool hasFailed(const QString& storedFileId) const;
    bool isDownloading(const QString& storedFileId) const { return m_downloading.contains(storedFileId); }
    void setDownloading(const QString& storedFileId, bool downloading);
    void clear();

Q_SIGNALS:
    void changed(const QString& storedFileId);

private:
    struct Entry
    {
        std::optional<QString> address;
        bool loading = false;
        bool asked = false;
    };

    Fetch m_fetch;
    QHash<QString, Entry> m_entries;
    QSet<QString> m_downloading;
    quint64 m_generation = 0;
};

} // namespace oravela
