#include "features/access/screens/access_requests_screen.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/access/widgets/access_decision_dialog.h"
#include "features/access/widgets/access_request_card.h"

#include <QVBoxLayout>

namespace oravela {

AccessRequestsScreen::AccessRequestsScreen(QWidget* parent)
    : QWidget(parent)
    , m_page(new PageScaffold(this))
    , m_list(new QWidget)
    , m_cards(new QVBoxLayout(m_list))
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
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    m_page->setContent(m_list);
    m_page->setScrollable(true);
    m_page->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_page, &PageScaffold::retryRequested, this, &AccessRequestsScreen::load);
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
    if (requests == m_shown && m_cards->count() > 0)
        return;
    m_shown = requests;
    // The card whose button was pressed may still be handling the click: cards go once it is done.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& request : requests)
        m_cards->addWidget(new AccessRequestCard(
            request, [this](const QJsonObject& chosen) { respond(chosen); }, m_list));
    m_cards->addStretch(1);
}

QList<AccessRequestCard*> AccessRequestsScreen::cards() const
{
    QList<AccessRequestCard*> shown;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto* card = qobject_cast<AccessRequestCard*>(m_cards->itemAt(i)->widget()))
            shown.append(card);
    }
    return shown;
}

void AccessRequestsScreen::respond(const QJsonObject& request)
{
    auto* dialog = new AccessDecisionDialog(this, request);
    const QString key = AccessDecisionDialog::dialogKey;
    whileAlive(this, runAppDialog(dialog, key), [this, lost = dialog->answerLost()](std::optional<QVariant> answer) {
        // Left after a lost answer: the request may be decided, so the list says what is stored.
        if (!answer && lost())
            load();
        if (!answer)
            return;
        AppNotice::success(
            this, answer->toBool() ? QStringLiteral("Acesso liberado.") : QStringLiteral("Solicitação negada."));
        load();
    });
}

} // namespace oravela

#include "moc_access_requests_screen.cpp"
