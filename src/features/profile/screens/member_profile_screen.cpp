/*
 * Loads one team member and shows the page for editing that member's access. load() finds the
 * member in the full list, reads the permission catalogue, access profiles and units one after the
 * other, and writes the members of the class only once the answers are in; redraw() then derives
 * the whole page from that state. The editor section is created once and fed new inputs
 * afterwards, while the lifecycle bar is replaced when the rights it shows change. Session changes
 * come in through the authProvider signal and may redraw, load or only refresh the bar.
 */
#include "features/profile/screens/member_profile_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/access/member_lifecycle.h"
#include "features/profile/widgets/member_access_section.h"
#include "features/profile/widgets/member_permissions_tab.h"

#include <QVBoxLayout>

namespace oravela {

MemberProfileScreen::MemberProfileScreen(qint64 memberId, QWidget* parent)
    : QWidget(parent)
    , m_memberId(memberId)
{
    setObjectName(QStringLiteral("memberProfileScreen"));
    // m_allowed holds the right as last drawn. The handler below compares it with the current one
    // to tell a change of right from any other session notice.
    m_allowed = mayEdit();
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        if (mayEdit() != m_allowed) {
            m_allowed = mayEdit();
            redraw();
            // A right that comes back with a member already held needs only the redraw; load() is
            // for a page that has none yet.
            if (m_allowed && !m_member)
                load();
            return;
        }
        rebuildLifecycle();
    });
    // m_loading starts as true. Without the right no load runs that would clear it, so it is
    // cleared here.
    if (m_allowed)
        load();
    else
        m_loading = false;
    redraw();
}

bool MemberProfileScreen::mayEdit() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("access.write"));
}

void MemberProfileScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(QStringLiteral("Perfil"));
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para Profissionais"));
    back->setObjectName(QStringLiteral("memberBack"));
    back->setIconName(QStringLiteral("arrow_back"));
    connect(back, &QAbstractButton::clicked, this, [this] { goBackAsking(); });
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("memberRefresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { load(); });
    m_header->setActions({ back, m_refresh });
    m_scaffold->setHeader(m_header);
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { load(); });
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_lifecycleSlot = new QVBoxLayout;
    column->addLayout(m_lifecycleSlot);
    m_scaffold->setContent(m_content);
}

// The tests run in order of weight: no right, then a first load, then an error, then data. An
// error after a failed reload sets the error status even though a member is held, and the section
// below still gets its inputs.
void MemberProfileScreen::redraw()
{
    if (!m_allowed) {
        m_header->setTitle(QStringLiteral("Perfil"));
        m_refresh->hide();
        auto* empty = new EmptyState(
            QStringLiteral("Sem permissão"), QStringLiteral("Você não tem permissão para editar este profissional."));
        empty->setIconName(QStringLiteral("lock"));
        m_scaffold->setEmptyState(empty);
        m_scaffold->setStatus(PageStatus::empty);
        return;
    }
    m_refresh->show();
    m_refresh->setEnabled(!m_loading);
    const QString name = m_member ? readText(*m_member, u"name") : QString();
    m_header->setTitle(name.isEmpty() ? QStringLiteral("Perfil") : QStringLiteral("Perfil — ") + name);
    // Only a load without a member shows the loading state; a reload keeps the data on screen.
    if (m_loading && !m_member)
        m_scaffold->setStatus(PageStatus::loading);
    else if (!m_error.isEmpty()) {
        m_scaffold->setErrorMessage(m_error);
        m_scaffold->setStatus(PageStatus::error);
    } else
        m_scaffold->setStatus(m_member ? PageStatus::data : PageStatus::loading);
    if (!m_member)
        return;
    MemberSectionInputs inputs { *m_member, m_units, m_catalogue, m_profiles, m_catalogueFailed, m_profilesFailed };
    // Created at the first data and only fed from then on. Building it again would lose the edits
    // in it, and the retry connection below is made once for the same object.
    if (!m_section) {
        m_section = new MemberAccessSection(std::move(inputs), m_content);
        m_content->layout()->addWidget(m_section);
        // The cast holds because build() gives m_content a QVBoxLayout.
        static_cast<QVBoxLayout*>(m_content->layout())->setStretchFactor(m_section, 1);
        m_section->show();
        connect(m_section->permissionsPage(), &MemberPermissionsTab::retryRequested, this, [this] { load(); });
    } else
        m_section->setInputs(std::move(inputs));
    rebuildLifecycle();
}

void MemberProfileScreen::rebuildLifecycle()
{
    if (!m_member || !m_allowed) {
        // m_lifecycle is a QPointer and turns null with the delete, so a later call builds the bar
        // anew even when the rights equal m_shownLifecycle.
        delete m_lifecycle;
        return;
    }
    const MemberLifecycle lifecycle = lifecycleForMember(*m_member, readProvider(authProvider).user());
    // Session notices and reloads mostly leave the rights as they were: the bar, with the focus on it, stays.
    if (m_lifecycle && lifecycle == m_shownLifecycle)
        return;
    delete m_lifecycle;
    m_shownLifecycle = lifecycle;
    m_lifecycle = new MemberLifecycleBar(
        lifecycle, [this] { return removeMember(); }, [this] { return transferOwnership(); }, m_content);
    m_lifecycleSlot->addWidget(m_lifecycle);
    m_lifecycle->show();
}

QCoro::Task<> MemberProfileScreen::load()
{
    const QPointer<MemberProfileScreen> self(this);
    // Each load takes a new number, and a run whose number is no longer the latest stops without
    // writing. If two loads take 4 and 5, the answer to 4 finds m_ticket at 5 and returns;
    // m_loading is left for run 5 to clear.
    const quint64 ticket = ++m_ticket;
    m_loading = true;
    m_error.clear();
    redraw();
    std::optional<QJsonObject> found;
    bool failed = false;
    try {
        auto listed = readProvider(accessMemberApiProvider).getMembers();
        const JsonList members = co_await std::move(listed);
        for (const QJsonObject& member : members) {
            if (jsonIdAsInt(member.value(u"id")) == m_memberId) {
                found = member;
                break;
            }
        }
    } catch (...) {
        failed = true;
    }
    if (!self || ticket != m_ticket)
        co_return;
    // m_member is not touched here, so a failed reload keeps the member an earlier one brought,
    // under the new error.
    if (failed || !found) {
        m_error = failed ? QStringLiteral("Não foi possível carregar o profissional.")
                         : QStringLiteral("Profissional não encontrado.");
        m_loading = false;
        redraw();
        co_return;
    }
    // From here on a failure no longer ends the load: each of the three reads swallows its own.
    // They fill locals only, so one test of the page and the ticket after the last wait is enough.
    std::optional<QJsonObject> catalogue;
    try {
        auto asked = readProvider(accessProfileApiProvider).getPermissionsCatalog();
        auto awaitedCatalogue = co_await std::move(asked);
        catalogue = std::move(awaitedCatalogue);
    } catch (...) {
    }
    std::optional<JsonList> profiles;
    try {
        auto asked = readProvider(accessProfileApiProvider).getAccessProfiles();
        auto awaitedProfiles = co_await std::move(asked);
        profiles = std::move(awaitedProfiles);
    } catch (...) {
    }
    JsonList units;
    try {
        auto asked = readProvider(unitApiProvider).getUnits();
        auto awaitedUnits = co_await std::move(asked);
        units = std::move(awaitedUnits);
    } catch (...) {
        // The units of the session stand in when the list cannot be read.
        units = readProvider(authProvider).availableUnits();
    }
    if (!self || ticket != m_ticket)
        co_return;
    m_member = found;
    // A failed read keeps what an earlier one brought: an empty catalogue would leave "Equipe (padrão)"
    // without its marks.
    if (catalogue)
        m_catalogue = catalogue;
    m_catalogueFailed = !m_catalogue;
    if (profiles)
        m_profiles = *profiles;
    // An empty list that did arrive is no failure. The flag needs both a failed read now and no
    // profiles left from an earlier one.
    m_profilesFailed = !profiles && m_profiles.isEmpty();
    m_units = units;
    m_loading = false;
    redraw();
}

QCoro::Task<> MemberProfileScreen::transferOwnership()
{
    if (!m_member)
        co_return;
    const QPointer<MemberProfileScreen> self(this);
    const QString name = readText(*m_member, u"name");
    auto asked = confirmTransferOwnership(this, m_memberId, name);
    const bool done = co_await std::move(asked);
    if (!self || !done)
        co_return;
    // The member is read again after a transfer, so the bar's rights are worked out from the new
    // data and not from the member as it was.
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<> MemberProfileScreen::removeMember()
{
    if (!m_member)
        co_return;
    const QPointer<MemberProfileScreen> self(this);
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    // Worked out before the wait: user refers to the session's own object, and both it and
    // m_member may change while the question is open.
    const bool isUser = user && sameMemberId(user->value(u"id"), m_member->value(u"id"));
    const QString name = readText(*m_member, u"name");
    auto asked = confirmRemoveMember(this, isUser, m_memberId, name);
    const bool removed = co_await std::move(asked);
    if (!self || !removed)
        co_return;
    // Leaves through goBack() and not goBackAsking(), so unsaved edits to the removed member raise
    // no question.
    goBack();
}

QCoro::Task<> MemberProfileScreen::goBackAsking()
{
    const QPointer<MemberProfileScreen> self(this);
    if (m_section && m_section->hasUnsavedWork()) {
        auto asked = confirmDiscardChanges(this);
        const bool discard = co_await std::move(asked);
        if (!self || !discard)
            co_return;
    }
    goBack();
}

void MemberProfileScreen::goBack()
{
    AppRouter& router = readProvider(appRouterProvider);
    // A page with nothing beneath it, for instance one opened by its address, cannot pop and asks
    // for the list of professionals instead.
    if (router.canPop())
        router.pop();
    else
        Q_EMIT navigationRequested(QStringLiteral("/configuracoes?tab=profissionais"));
}

} // namespace oravela

#include "moc_member_profile_screen.cpp"
