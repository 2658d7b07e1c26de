/*
 * Keeps for each stored file whether its address was asked for, is loading or is known, and
 * announces changes through changed. ensure starts a fetch only for a file not yet asked for,
 * while fetchNow starts one at each call; both go through the same entry. clear begins a new
 * generation, so that an answer still on its way can't write into the emptied table.
 */
#include "core/widgets/conversation/message_media_addresses.h"

#include <QPointer>

namespace oravela {

MessageMediaAddresses::MessageMediaAddresses(Fetch fetch, QObject* parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
{
}

void MessageMediaAddresses::ensure(const QString& storedFileId)
{
    if (storedFileId.isEmpty() || m_entries.value(storedFileId).asked)
        return;
    fetchNow(storedFileId);
}

QCoro::Task<std::optional<QString>> MessageMediaAddresses::fetchNow(QString storedFileId)
{
    QPointer<MessageMediaAddresses> self(this);
    const quint64 generation = m_generation;
    Entry& entry = m_entries[storedFileId];
    entry.asked = true;
    entry.loading = true;
    Q_EMIT changed(storedFileId);
    std::optional<QString> address;
    try {
        QCoro::Task<QString> fetching = m_fetch(storedFileId);
        const QString fetched = co_await std::move(fetching);
        if (!fetched.isEmpty())
            address = fetched;
    } catch (...) {
        // The bubble keeps its fallback tile; opening it asks again.
    }
    // The object may be gone or cleared after the wait. self is tested first, since m_generation
    // can't be read once the object is destroyed. The caller still gets its address, but nothing
    // is kept or announced.
    if (!self || generation != m_generation)
        co_return address;
    // Looked up afresh: files added during the wait may have made the hash move its entries.
    Entry& done = m_entries[storedFileId];
    done.loading = false;
    // A repeated fetch that fails leaves an address known from before in place.
    if (address)
        done.address = address;
    // A copy: returning the member itself could hand it over (moved) and leave the entry empty.
    const std::optional<QString> known = done.address;
    Q_EMIT changed(storedFileId);
    co_return known;
}

std::optional<QString> MessageMediaAddresses::address(const QString& storedFileId) const
{
    return m_entries.value(storedFileId).address;
}

bool MessageMediaAddresses::isLoading(const QString& storedFileId) const
{
    return m_entries.value(storedFileId).loading;
}

bool MessageMediaAddresses::hasFailed(const QString& storedFileId) const
{
    const Entry entry = m_entries.value(storedFileId);
    return entry.asked && !entry.loading && !entry.address;
}

void MessageMediaAddresses::setDownloading(const QString& storedFileId, bool downloading)
{
    if (downloading)
        m_downloading.insert(storedFileId);
    else
        m_downloading.remove(storedFileId);
    Q_EMIT changed(storedFileId);
}

void MessageMediaAddresses::clear()
{
    ++m_generation;
    m_entries.clear();
    m_downloading.clear();
}

} // namespace oravela

#include "moc_message_media_addresses.cpp"
