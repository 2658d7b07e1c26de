/*
 * Loads the ready-made WhatsApp messages and shows them in a section inside a page scaffold. Every
 * request goes through load(), whether it comes from the first frame, the page's refresh and
 * retry, or the section's own callback. load() records the outcome in m_templates, and redraw()
 * turns that and m_loading into the page status.
 */
#include "features/crm/screens/crm_message_templates_screen.h"

#include "core/api/request_owner.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/whatsapp/whatsapp_templates_section.h"

#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

CrmMessageTemplatesScreen::CrmMessageTemplatesScreen(QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new PageScaffold(this))
{
    setObjectName(QStringLiteral("crmMessageTemplatesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Mensagens prontas"));
    header->setSubtitle(
        QStringLiteral("Textos que a equipe escolhe com um toque na conversa do WhatsApp, no Atendimento e no lead."));
    // The section is given load() and not reload(), so a load it asks for does not set m_loading
    // and leaves the section in sight.
    m_scaffold->setHeader(header);
    // The section shows its own empty state; the page has none.
    m_section = new WhatsAppTemplatesSection(
        {}, [this] { return load(); }, false);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_section);
    m_scaffold->setErrorMessage(loadError);
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        reload();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &CrmMessageTemplatesScreen::reload);
    // Waits for the next frame, so that the request does not hold up the page's first showing.
    afterNextFrame(this, [this] { whileAlive(this, load(), [] {}); });
    redraw();
}

CrmMessageTemplatesScreen::~CrmMessageTemplatesScreen() = default;

void CrmMessageTemplatesScreen::reload()
{
    m_loading = true;
    redraw();
    whileAlive(this, load(), [] {});
}

QCoro::Task<> CrmMessageTemplatesScreen::load()
{
    // The screen may be destroyed while the answer is awaited. The pointer is tested before any
    // member is touched, which is why it stands first in both conditions below.
    const QPointer<CrmMessageTemplatesScreen> self(this);
    const LoadState<JsonList>::Ticket ticket = m_templates.begin();
    // An optional lets the request be made inside the guard's scope and awaited outside it, so the
    // guard has ended before the coroutine suspends and other code runs.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(whatsAppApiProvider).getWhatsAppTemplates());
    }
    try {
        JsonList templates = co_await std::move(*task);
        if (!self || !m_templates.succeed(ticket, templates))
            co_return;
        m_section->setTemplates(std::move(templates));
    } catch (...) {
        if (!self || !m_templates.fail(ticket, messageFromError(std::current_exception())))
            co_return;
    }
    // Reached after success and failure alike. An answer whose ticket is refused returns earlier
    // and leaves the flag alone.
    m_loading = false;
    redraw();
}

// m_loading is tested first, so a retry after a failure shows the placeholder and not the old
// error.
void CrmMessageTemplatesScreen::redraw()
{
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (m_templates.status() == LoadStatus::failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(PageStatus::data);
}

} // namespace oravela

#include "moc_crm_message_templates_screen.cpp"
