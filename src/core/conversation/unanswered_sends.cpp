/*
 * Maps the content of a send to the write action it was first tried with, so a retry finds the
 * same one. An entry goes when its outcome becomes known or when newer ones crowd it out.
 */
#include "core/conversation/unanswered_sends.h"

#include <QCryptographicHash>

namespace oravela {

namespace {

// Sends lost and never tried again are forgotten, the oldest first.
constexpr qsizetype unansweredSendsKept = 64;

} // namespace

UnansweredSends::UnansweredSends()
    : m_book(std::make_shared<Book>())
{
}

const WriteAction& UnansweredSends::Book::actionFor(const QByteArray& content)
{
    // A repeat gets the stored action back and keeps its place in the order.
    const auto held = actions.constFind(content);
    if (held != actions.cend())
        return *held;
    order.append(content);
    // The 65th entry in the order drops the one at the front, together with its action.
    while (order.size() > unansweredSendsKept)
        actions.remove(order.takeFirst());
    return *actions.insert(content, WriteAction());
}

void UnansweredSends::Book::settle(const QByteArray& content, bool outcomeUnknown)
{
    if (outcomeUnknown)
        return;
    actions.remove(content);
    order.removeAll(content);
}

QByteArray unansweredSendContent(const QStringList& parts)
{
    QByteArray content;
    for (const QString& part : parts) {
        content += part.toUtf8();
        // The separator keeps the part boundaries: "ab", "c" and "a", "bc" would otherwise give
        // the same content.
        content += '\0';
    }
    return content;
}

QString unansweredSendDigest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace oravela
