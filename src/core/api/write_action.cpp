#include "core/api/write_action.h"

#include "core/state/provider_scope.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUuid>

#include <utility>

namespace oravela {

const Provider<WriteActionSlot> writeActionSlotProvider { "writeActionSlotProvider",
    [](ProviderScope&) { return std::make_unique<WriteActionSlot>(); } };

namespace {

// What tells two writes of one action apart. A create's body is left out: the retry of a create after a
// lost answer must meet the first one, even when a field was touched in between.
QByteArray writeShape(const ApiRequest& request)
{
    QByteArray shape = verbName(request.verb) + ' ' + request.path.toUtf8();
    if (request.verb != HttpVerb::Post && request.body) {
        const QJsonValue& body = *request.body;
        shape += ' '
            + (body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject()))
                  .toJson(QJsonDocument::Compact);
    }
    return shape;
}

} // namespace

WriteAction::WriteAction()
    : m_base(newIdempotencyKey())
{
}

void WriteAction::renew() { m_base = newIdempotencyKey(); }

QByteArray WriteActionSlot::keyFor(const ApiRequest& request)
{
    if (!m_current)
        return newIdempotencyKey();
    const QByteArray shape = writeShape(request);
    const int index = m_current->sent[shape]++;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_current->base);
    hash.addData(shape);
    hash.addData(QByteArray::number(index));
    return hash.result().toHex().left(32);
}

WriteActionGuard::WriteActionGuard(const WriteAction& action)
    : WriteActionGuard(readProvider(writeActionSlotProvider), std::make_shared<WriteAttempt>(action.base()))
{
}

WriteActionGuard::WriteActionGuard(WriteActionSlot& slot, std::shared_ptr<WriteAttempt> attempt)
    : m_slot(slot)
    , m_previous(std::exchange(slot.m_current, std::move(attempt)))
{
}

WriteActionGuard::~WriteActionGuard() { m_slot.m_current = std::move(m_previous); }

QByteArray newIdempotencyKey() { return QUuid::createUuid().toByteArray(QUuid::WithoutBraces); }

bool isWriteVerb(HttpVerb verb) { return verb != HttpVerb::Get; }

} // namespace oravela
