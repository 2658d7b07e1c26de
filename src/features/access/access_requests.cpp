/*
 * Runs the request for access to a module as one coroutine: read the approvers behind a waiting
 * window, show the request dialog, then act on its answer. Any of these windows can outlive the
 * widget that asked, so the widget is held in a QPointer and tested again after the waits. The
 * rest of the code creates the restricted overlay and registers the requests screen.
 */
#include "features/access/access_requests.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "features/access/screens/access_requests_screen.h"
#include "features/access/widgets/access_request_dialog.h"
#include "features/access/widgets/access_restricted_overlay.h"

#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A small window holding only a turning arc while the approvers are read; closing it drops the request.
QPointer<AppDialog> openApproversWait(QWidget* context)
{
    auto* waiting = new AppDialog(context);
    waiting->setObjectName(QStringLiteral("accessApproversWait"));
    // Closing destroys the window, which is why callers get a QPointer that turns null instead of
    // a plain pointer.
    waiting->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(waiting);
    column->setContentsMargins(40, 40, 40, 40);
    column->addWidget(new BusySpinner(32, appColors().sage600, waiting), 0, Qt::AlignCenter);
    waiting->open();
    return waiting;
}

// The approvers, or nothing when they could not be read and the member gave up asking again, or closed the
// waiting window.
QCoro::Task<std::optional<JsonList>> accessApproversOrRetry(QPointer<QWidget> context)
{
    while (context) {
        QString failure;
        const QPointer<AppDialog> waiting = openApproversWait(context);
        std::optional<JsonList> approvers;
        try {
            QCoro::Task<JsonList> reading = readProvider(accessProfileApiProvider).getAccessApprovers();
            auto read = co_await std::move(reading);
            approvers = std::move(read);
        } catch (...) {
            // co_await is not allowed inside a catch block, so the handler only stores the message
            // and the question is asked further down.
            failure = messageFromError(std::current_exception());
        }
        // Tested before the result: once the user has closed the window, the request is dropped
        // even if the approvers arrived.
        if (!waiting || !waiting->isVisible())
            break;
        waiting->accept();
        if (!context)
            break;
        // A list that was read but is empty still counts as an answer and is returned; only a
        // failed read leads to the question.
        if (approvers)
            co_return approvers;
        // An unknown list is not an empty one: saying nobody can approve would be untrue.
        ConfirmOptions question { QStringLiteral("Solicitar acesso"),
            QStringLiteral("Não foi possível carregar quem pode aprovar: ") + failure,
            QStringLiteral("Tentar novamente"), QStringLiteral("Fechar") };
        // Agreeing starts another round with a new waiting window and a cleared failure text;
        // declining leaves the loop with no list.
        QCoro::Task<bool> asking = confirmAction(context, question);
        if (!co_await std::move(asking))
            break;
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> showAccessRequestDialog(QWidget* context, QString moduleKey, QString moduleLabel)
{
    // The coroutine resumes after the caller has returned, so the widget is tracked here, and the
    // key and label are taken by value.
    QPointer<QWidget> owner(context);
    QCoro::Task<std::optional<JsonList>> loading = accessApproversOrRetry(owner);
    const std::optional<JsonList> approvers = co_await std::move(loading);
    // Checked right before the widget becomes the dialog's parent, since it may have gone during
    // the wait.
    if (!approvers || !owner)
        co_return;
    const bool canManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("access.write"));
    auto* dialog = new AccessRequestDialog(owner, moduleKey, moduleLabel, *approvers, canManage);
    const QString key = AccessRequestDialog::dialogKey;
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, key);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A dialog closed without an answer ends quietly, with no notice.
    if (!answer || !owner)
        co_return;
    // One particular answer opens the management page; every other answer is taken as a request
    // that was sent.
    if (answer->toString() == AccessRequestDialog::openManagement)
        readProvider(appRouterProvider).push(QStringLiteral("/gestao-acesso"));
    else
        AppNotice::success(owner, QStringLiteral("Solicitação enviada."));
}

QWidget* createAccessRestrictedOverlay(QWidget* parent, std::function<void()> onLogout)
{
    return new AccessRestrictedOverlay(std::move(onLogout), std::chrono::seconds(60), parent);
}

void registerAccessScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AccessRequestsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new AccessRequestsScreen(parent); });
}

} // namespace oravela
