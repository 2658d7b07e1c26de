/*
 * Works out what the signed-in user may do to a member, shows those actions as buttons and carries
 * them out through the service. lifecycleForMember yields the flags that MemberLifecycleBar turns
 * into buttons, and a click runs the work given to its constructor. The confirm coroutines ask
 * first, write next, and return true when the caller has something to read again. They hold the
 * page in a QPointer, because it may be destroyed while a question or request is pending. A
 * successful removal can lead on to the agenda offer, whose outcome does not alter the result.
 */
#include "features/access/member_lifecycle.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/room/room_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString memberIdText(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

} // namespace

bool sameMemberId(const QJsonValue& a, const QJsonValue& b)
{
    // Both ids are compared as text, so 7 and "7" match. Testing only the first for emptiness is
    // enough: when it has text, equality already rules out an empty second id.
    const QString first = memberIdText(a);
    return !first.isEmpty() && first == memberIdText(b);
}

MemberLifecycle lifecycleForMember(const QJsonObject& member, const UserMap& user)
{
    // Without a user the id is a null value, which sameMemberId matches to nobody, so `self` is
    // false and the other conditions decide alone.
    const QJsonValue userId = user ? user->value(u"id") : QJsonValue();
    const bool self = sameMemberId(userId, member.value(u"id"));
    return { .mayRemove = hasTenantPermission(user, QStringLiteral("access.members.delete")) && !self,
        .mayTransfer = isOwnerRole(user) && !self && readText(member, u"role") != u"owner" };
}

MemberLifecycleBar::MemberLifecycleBar(MemberLifecycle lifecycle, Work onRemove, Work onTransfer, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memberLifecycleBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With nothing allowed the bar stays in its host's layout but takes no height, and neither
    // work is ever connected.
    if (!lifecycle.mayRemove && !lifecycle.mayTransfer) {
        setFixedHeight(0);
        return;
    }
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (lifecycle.mayRemove) {
        QPushButton* remove = makeTextButton(QStringLiteral("Remover"), strip);
        remove->setIcon(themedIcon(u"person_remove", palette().color(QPalette::ButtonText)));
        // The work is captured by copy because the click comes long after the constructor's
        // parameters are gone. Calling it creates the task, which runWithButtonOff takes together
        // with the button to keep off.
        connect(remove, &QPushButton::clicked, this,
            [this, remove, onRemove] { runWithButtonOff(this, remove, onRemove()); });
        row->addWidget(remove);
    }
    if (lifecycle.mayTransfer) {
        QPushButton* transfer = makeTextButton(QStringLiteral("Transferir titularidade"), strip);
        connect(transfer, &QPushButton::clicked, this,
            [this, transfer, onTransfer] { runWithButtonOff(this, transfer, onTransfer()); });
        row->addWidget(transfer);
    }
    row->addStretch(1);
    // The strip scrolls sideways, so both buttons stay reachable when the bar is narrower than
    // they are.
    auto* scroll = new HorizontalDragScrollView(this);
    scroll->setContent(strip);
    column->addWidget(scroll);
    column->addSpacing(8);
}

QCoro::Task<bool> confirmTransferOwnership(QWidget* context, qint64 memberId, QString memberName)
{
    QPointer<QWidget> page(context);
    const ConfirmOptions question { QStringLiteral("Transferir titularidade"),
        QStringLiteral("Deseja passar a titularidade (acesso master) para ") + memberName
            + QStringLiteral("? Você deixará de ser o titular e passará a administrador. Esta ação não pode ser "
                             "desfeita por você — só o novo titular poderá devolvê-la."),
        QStringLiteral("Transferir") };
    const bool confirmed = co_await confirmAction(context, question);
    // The page may vanish while the question is open; nothing is sent then, even after a yes.
    if (!confirmed || !page)
        co_return false;
    // Turns false when the request failed without telling whether the service acted. That path
    // skips the success notice but still refreshes the user and returns true.
    bool confirmedDone = true;
    try {
        auto transfer = readProvider(accessMemberApiProvider).transferOwnership(memberId);
        co_await std::move(transfer);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (page)
            AppNotice::info(page, errorNotice(QStringLiteral("Erro ao transferir titularidade"), error));
        // A definite failure ends here: the ownership did not move, so the session's user needs no
        // refresh.
        if (!isOutcomeUnknown(error))
            co_return false;
        confirmedDone = false;
    }
    if (page && confirmedDone)
        AppNotice::info(page, QStringLiteral("Titularidade transferida para ") + memberName);
    // The user is no longer the owner: what the session allows follows the service's new answer.
    auto refresh = readProvider(authProvider).refreshUser();
    // Runs even if the page closed meanwhile, because the session goes on without it and must not
    // keep the old role.
    co_await std::move(refresh);
    co_return true;
}

QCoro::Task<bool> confirmRemoveMember(QWidget* context, bool memberIsUser, qint64 memberId, QString memberName)
{
    QPointer<QWidget> page(context);
    // Checked before the question, so a refused self-removal shows only the notice and sends
    // nothing.
    if (memberIsUser) {
        AppNotice::info(context, QStringLiteral("Você não pode remover a si mesmo."));
        co_return false;
    }
    const ConfirmOptions question { QStringLiteral("Remover membro"),
        QStringLiteral("Deseja remover ") + memberName
            + QStringLiteral(" da equipe? O acesso ao tenant será revogado."),
        QStringLiteral("Remover"), QStringLiteral("Cancelar"), true };
    const bool confirmed = co_await confirmAction(context, question);
    if (!confirmed || !page)
        co_return false;
    // Declared outside the try block because the agenda part below reads it after the request has
    // succeeded.
    QJsonObject reply;
    try {
        auto removal = readProvider(accessMemberApiProvider).removeMember(memberId);
        auto awaitedReply = co_await std::move(removal);
        reply = std::move(awaitedReply);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (page)
            AppNotice::info(page, errorNotice(QStringLiteral("Erro ao remover membro"), error));
        // Perhaps removed though the answer was lost: the caller reads again what is stored.
        co_return isOutcomeUnknown(error);
    }
    // The member is removed, but no page is left to ask on: the agenda offer is skipped and the
    // caller still learns of the change.
    if (!page)
        co_return true;
    AppNotice::info(page, QStringLiteral("Membro removido"));
    const QJsonValue professional = reply.value(u"agenda_professional");
    // Only an object here leads to the offer; a null or absent value ends the removal without a
    // second question.
    if (professional.isObject()) {
        const QJsonObject record = professional.toObject();
        const QString id = jsonIdAsString(record.value(u"id")).value_or(QString());
        const QString name = readText(record, u"name", memberName);
        // An unreadable count becomes 0, which leaves the sentence about future appointments out
        // of the offer.
        const qint64 upcoming = jsonWholePart(record.value(u"upcoming_count")).value_or(0);
        auto offer = offerRemoveFromAgenda(page, id, name, upcoming);
        // Awaited, so the caller gets its true only after the agenda question has been answered.
        co_await std::move(offer);
    }
    co_return true;
}

QString agendaRemovalOfferText(const QString& name, qint64 upcomingCount)
{
    QString text = name + QStringLiteral(" ainda aparece na agenda (filtro de profissionais e colunas). ");
    // One appointment and several need different Portuguese forms; 0 adds no sentence, while 3
    // gives "Há 3 agendamentos futuros nesse nome".
    if (upcomingCount == 1)
        text += QStringLiteral("Há 1 agendamento futuro nesse nome; troque o profissional nele. ");
    else if (upcomingCount > 1)
        text += QStringLiteral("Há ") + QString::number(upcomingCount)
            + QStringLiteral(" agendamentos futuros nesse nome; troque o profissional neles. ");
    return text + QStringLiteral("Dá para ligar de novo em Configurações › Profissionais na agenda.");
}

QCoro::Task<> offerRemoveFromAgenda(QWidget* context, QString professionalId, QString name, qint64 upcomingCount)
{
    QPointer<QWidget> page(context);
    const ConfirmOptions question { QStringLiteral("Tirar da agenda também?"),
        agendaRemovalOfferText(name, upcomingCount), QStringLiteral("Tirar da agenda"),
        QStringLiteral("Manter na agenda") };
    const bool confirmed = co_await confirmAction(context, question);
    if (!confirmed || !page)
        co_return;
    try {
        // The professional is switched off, not deleted, which is why the offer can say it may be
        // switched on again in the settings.
        const QJsonObject inactive { { "active", false } };
        auto update = readProvider(roomApiProvider).updateAgendaProfessional(professionalId, inactive);
        co_await std::move(update);
        if (page)
            AppNotice::info(page, name + QStringLiteral(" saiu da agenda"));
    } catch (...) {
        // The removal stands; only the agenda step failed.
        if (page)
            AppNotice::info(page, errorNotice(QStringLiteral("Erro ao tirar da agenda"), std::current_exception()));
    }
}

} // namespace oravela

#include "moc_member_lifecycle.cpp"
