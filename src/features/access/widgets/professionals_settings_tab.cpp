/*
 * Puts one of two contents into a zero-margin layout: the access management screen when the user
 * holds access.read, else an information card. The constructor calls choose() once, and each
 * AuthNotifier::changed calls it again. choose() compares the user's rights with those remembered
 * from the last build and replaces the content only when the outcome differs. buildCard() makes
 * the card, whose advice depends on whether the user is an admin.
 */
#include "features/access/widgets/professionals_settings_tab.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/access/screens/access_management_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

ProfessionalsSettingsTab::ProfessionalsSettingsTab(
    std::optional<QString> accessTab, std::optional<QString> memberId, QWidget* parent)
    : QWidget(parent)
    , m_accessTab(std::move(accessTab))
    , m_memberId(std::move(memberId))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("professionalsSettingsTab"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &ProfessionalsSettingsTab::choose);
    choose();
}

void ProfessionalsSettingsTab::choose()
{
    // Both remembered rights start empty, and an empty optional equals neither true nor false, so
    // the first call gets past the test below and builds something. After that, a change of admin
    // role alone rebuilds the card, whose text depends on it, but leaves an open access page as it
    // is.
    const UserMap& user = readProvider(authProvider).user();
    const bool access = hasTenantPermission(user, QStringLiteral("access.read"));
    const bool admin = isAdminRole(user);
    // The access page keeps its state while the user's rights only change inside it.
    if (m_shownAccess == access && (access || m_shownAdmin == admin))
        return;
    m_shownAccess = access;
    m_shownAdmin = admin;
    // The old content is hidden at once so that it takes no room in the layout beside its
    // successor. Its deletion waits for the event loop, because the signal may arrive while code
    // of that content is still running.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = access ? new AccessManagementScreen(m_accessTab, m_memberId, this) : buildCard();
    m_layout->addWidget(m_content);
}

QWidget* ProfessionalsSettingsTab::buildCard()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("professionalsInfo"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(PageScaffold::paddingOf(this));
    column->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("Profissionais"), body);
    title->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(
        makeWrappedLabel(QStringLiteral("Membros da equipe aparecem como profissionais na agenda."), body));
    column->addSpacing(12);
    auto* card = new AppSurfaceCard(body);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(u"info", appColors().sage600, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(QStringLiteral("Equipe gerenciada pelo administrador"), content);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    texts->addWidget(heading);
    texts->addWidget(makeWrappedLabel(isAdminRole(readProvider(authProvider).user())
            ? QStringLiteral("Adicione e edite membros em Configurações → Profissionais.")
            : QStringLiteral("Peça ao administrador para cadastrar profissionais."),
        content, "muted"));
    row->addLayout(texts, 1);
    card->setContent(content);
    column->addWidget(card);
    column->addStretch(1);
    // The body was made without a parent; from here the scroll area owns it.
    scroll->setWidget(body);
    return scroll;
}

} // namespace oravela

#include "moc_professionals_settings_tab.cpp"
