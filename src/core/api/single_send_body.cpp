/*
 * Serves an in-memory byte array from the device's current position, opened for reading by the
 * constructor.
 */
#include "core/api/single_send_body.h"

#include <algorithm>
#include <cstring>

namespace oravela {

SingleSendBody::SingleSendBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 SingleSendBody::readData(char* data, qint64 maxSize)
{
    // With 10 bytes at position 8, a read of 4 copies 2, and the next answers 0.
    const qint64 count = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
    if (count > 0)
        std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
    return count;
}

} // namespace oravela
