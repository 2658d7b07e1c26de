#pragma once

#include "core/navigation/permissions.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// What the signed-in user may do to a member's place in the clinic.
struct MemberLifecycle
{
    bool mayRemove = false;
    bool mayTransfer = false;

    bool operator==(const MemberLifecycle&) const = default;
};

// Removing needs "access.members.delete"; handing over the ownership needs the owner; neither applies to
// oneself, and nobody hands the ownership to the owner.
MemberLifecycle lifecycleForMember(const QJsonObject& member, const UserMap& user);
// The same person: an integer id and its digits as text match; an absent or empty first id matches nothing.
bool sameMemberId(const QJsonValue& a, const QJsonValue& b);

// "Remover" and "Transferir titularidade" above a member's access, each only when allowed; nothing at all
// when neither is. A pressed button stays off until its work (question and write) ends.
class MemberLifecycleBar : public QWidget
{
    Q_OBJECT

public:
    using Work = std::function<QCoro::Task<>()>;

    MemberLifecycleBar(MemberLifecycle lifecycle, Work onRemove, Work onTransfer, QWidget* parent = nullptr);
};

// Asks, then hands the clinic to the member; true once the service did, or may have (its answer lost), so the
// caller reads again what it shows. The session's user is read again afterwards, since its role changes with it.
QCoro::Task<bool> confirmTransferOwnership(QWidget* context, qint64 memberId, QString memberName);
// Asks, then removes the member; true once the service did, or may have (its answer lost), whatever happens in
// the agenda offer that may follow. Removing oneself is refused without asking.
QCoro::Task<bool> confirmRemoveMember(QWidget* context, bool memberIsUser, qint64 memberId, QString memberName);
// Offers to turn off the agenda professional the removed member leaves behind.
QCoro::Task<> offerRemoveFromAgenda(QWidget* context, QString professionalId, QString name, qint64 upcomingCount);
// The text of that offer.
QString agendaRemovalOfferText(const QString& name, qint64 upcomingCount);

} // namespace oravela
