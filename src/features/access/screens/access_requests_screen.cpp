#include "features/access/screens/access_requests_screen.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/access/models/access_request_rows.h"
#include "features/access/widgets/access_decision_dialog.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

RecordCardContent accessRequestCardContent()
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().sage600; };
    content.icon = [](const QJsonObject&) { return QStringLiteral("lock_open"); };
    content.title = accessRequesterName;
    content.subtitle = [](const QJsonObject& request) -> QString {
        const QString message = accessRequestQuotedMessage(request);
        return accessRequestDescription(request) + (message.isEmpty() ? QString() : QStringLiteral(" — ") + message);
    };
    content.pill = [](const QJsonObject&) -> std::optional<RecordCardPill> {
        return RecordCardPill { QStringLiteral("Responder"), appColors().sage600 };
    };
    return content;
}

} // namespace

AccessRequestsScreen::AccessRequestsScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
    , m_list(new DataCardList(accessRequestCardContent()))
{
    setObjectName(QStringLiteral("accessRequestsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_page);
    auto* header = new PageHeader(QStringLiteral("Solicitações de acesso"));
    header->setSubtitle(QStringLiteral("Aprove ou negue os pedidos de acesso da sua equipe"));
    m_page->setHeader(header);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma solicitação pendente"),
        QStringLiteral("Quando um colaborador pedir acesso a uma área, aparece aqui."));
    empty->setIconName(QStringLiteral("lock_open"));
    m_page->setEmptyState(empty);
    m_page->setErrorMessage(QStringLiteral("Não foi possível carregar as solicitações."));
    m_list->setObjectName(QStringLiteral("accessRequestList"));
    m_list->setShowPill(true);
    m_list->setPillClickable(true);
    m_page->setContent(m_list);
    m_page->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_page, &PageScaffold::retryRequested, this, &AccessRequestsScreen::load);
    connect(m_list, &DataCardList::cardActivated, this, &AccessRequestsScreen::respond);
    connect(m_list, &DataCardList::pillClicked, this, &AccessRequestsScreen::respond);
    showState();
    load();
}

void AccessRequestsScreen::load()
{
    QCoro::Task<JsonList> task = readProvider(accessProfileApiProvider).getIncomingAccessRequests();
    loadInto(this, m_state, std::move(task), [this](std::exception_ptr) { showState(); });
    showState();
}

void AccessRequestsScreen::showState()
{
    const JsonList requests = m_state.value().value_or(JsonList {});
    m_page->setStatus(pageStatusOf(m_state, requests.isEmpty()));
    m_list->setRecords(requests);
}

void AccessRequestsScreen::respond(const QJsonObject& request)
{
    auto* dialog = new AccessDecisionDialog(this, request);
    const QString key = AccessDecisionDialog::dialogKey;
    whileAlive(this, runAppDialog(dialog, key), [this](std::optional<QVariant> answer) {
        if (!answer)
            return;
        AppNotice::success(
            this, answer->toBool() ? QStringLiteral("Acesso liberado.") : QStringLiteral("Solicitação negada."));
        load();
    });
}

} // namespace oravela

#include "moc_access_requests_screen.cpp"
