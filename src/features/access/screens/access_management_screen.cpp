/*
 * Runs the access page: a tab bar and a stack of pages that share one set of indexes, fed by the
 * member, profile and collaborator lists and a permission catalogue. The lists load through one
 * coroutine that redraws when a load starts and again when its outcome is accepted, and redraw
 * pushes the current state into the tabs that exist. User actions are coroutines that hold the
 * screen by QPointer and test it after a wait, since the page can close meanwhile; after a change
 * they reload the affected lists instead of editing rows in place.
 */
#include "features/access/screens/access_management_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/app_router_waits.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/access/member_lifecycle.h"
#include "features/access/models/access_profile_rules.h"
#include "features/access/widgets/access_profile_form_dialog.h"
#include "features/access/widgets/access_profiles_tab.h"
#include "features/access/widgets/access_record_tabs.h"
#include "features/access/widgets/add_member_dialog.h"
#include "features/access/widgets/collaborator_dashboard_tab.h"
#include "features/access/widgets/members_tab.h"
#include "features/access/widgets/profile_propagation_question.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace oravela {

namespace {

// A list that never arrived counts as empty just like one that arrived without rows; tabChanged
// relies on this to ask again after a failed first load.
bool accessListEmpty(const LoadState<JsonList>& state) { return !state.hasValue() || state.value()->isEmpty(); }

// The loading face shows only while a list has nothing to show yet.
bool accessListLoading(const LoadState<JsonList>& state) { return state.isLoading() && accessListEmpty(state); }

JsonList accessListOf(const LoadState<JsonList>& state) { return state.value().value_or(JsonList()); }

// An entry without a readable id becomes an empty string and keeps its place, and a value that is
// not an array gives an empty list.
QStringList accessResultKeys(const QJsonValue& value)
{
    QStringList keys;
    for (const QJsonValue& entry : value.toArray())
        keys.append(jsonIdAsString(entry).value_or(QString()));
    return keys;
}

// Takes the result by value: a coroutine's frame keeps its own copy of a value parameter, while a
// reference could dangle once the caller has gone on. The invitation is a local for the same
// reason, as it has to last until the request ends.
QCoro::Task<> sendMemberInvitation(QJsonObject result)
{
    const MemberInvitation invitation = memberInvitationOf(result);
    auto invite = readProvider(accessMemberApiProvider).inviteMember(invitation);
    co_await std::move(invite);
}

QCoro::Task<> createAccessProfileFrom(AccessProfileSubmission submission)
{
    const AccessProfileFields fields = accessProfileFieldsOf(submission.result);
    auto create = readProvider(accessProfileApiProvider).createAccessProfile(fields);
    co_await std::move(create);
}

// Asks from the open form whether members with permissions of their own get the change too; closing the
// question leaves the form as it was.
QCoro::Task<> updateAccessProfileFrom(AccessProfileSubmission submission, QPointer<QWidget> form, QJsonObject profile,
    JsonList members, std::shared_ptr<QJsonObject> reply)
{
    const QString id = jsonIdAsString(profile.value(u"id")).value_or(QString());
    const QStringList permissions = accessResultKeys(submission.result.value(u"permissions"));
    // When nobody is affected the question is skipped and the update goes out with everyone left
    // false.
    const QStringList affected
        = customizedMembersMissingProfileChange(permissions, submission.storedPermissions, members, id);
    // The question is a wait of its own: the update goes back into this try so a retry keeps its key.
    WriteActionSlot& slot = readProvider(writeActionSlotProvider);
    // Taken before the first wait, while this save is still the one running; after the question,
    // control comes back from the event loop, where other work may have run.
    const std::shared_ptr<WriteAttempt> attempt = slot.currentAttempt();
    bool everyone = false;
    if (!affected.isEmpty()) {
        QWidget* context = form.data();
        auto question = askProfilePropagation(context, affected);
        const std::optional<bool> answer = co_await std::move(question);
        // No answer differs from "no": a closed question throws, so nothing is sent, while false
        // goes on and updates the profile without the customized members.
        if (!answer)
            throw SaveCancelled();
        everyone = *answer;
    }
    const AccessProfileFields fields = accessProfileFieldsOf(submission.result);
    // Optional so that the task can be created inside the block and awaited outside it: the guard
    // covers the call that starts the request and is gone before the coroutine suspends.
    std::optional<QCoro::Task<QJsonObject>> update;
    {
        const WriteActionGuard keys(slot, attempt);
        update.emplace(readProvider(accessProfileApiProvider)
                           .updateAccessProfile(id, fields, everyone, !fields.dashboardLayout.has_value()));
    }
    auto awaitedReply = co_await std::move(*update);
    *reply = std::move(awaitedReply);
}

} // namespace

// The order matters: m_compact is set before build because the action strip reads it, and build
// creates the widgets before the session signal or a load can call redraw, which uses them without
// a null check.
AccessManagementScreen::AccessManagementScreen(
    std::optional<QString> initialTab, std::optional<QString> initialMember, QWidget* parent)
    : QWidget(parent)
    , m_initialMember(std::move(initialMember))
    , m_initialTab(tabIndexOf(initialTab))
{
    setObjectName(QStringLiteral("accessManagementScreen"));
    m_compact = AppBreakpoints::isCompact(this);
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &AccessManagementScreen::redraw);
    new UnitScopeListener(this, [this] { reloadAll(); });
    // loadList catches a failed request, so this step also runs after a failure, with whatever
    // rows are held.
    whileAlive(this, loadMembers(), [this] { maybeOpenInitialMember(); });
    loadProfiles();
    loadCollaborators();
    loadCatalogue();
}

AccessManagementScreen::~AccessManagementScreen() = default;

// Any other slug, or none, falls back to the members tab.
int AccessManagementScreen::tabIndexOf(const std::optional<QString>& slug)
{
    if (slug == u"perfis")
        return profilesTab;
    if (slug == u"sessoes")
        return sessionsTab;
    if (slug == u"auditoria")
        return auditTab;
    return membersTab;
}

void AccessManagementScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new PageScaffold(this);
    scaffold->setObjectName(QStringLiteral("accessScaffold"));
    layout->addWidget(scaffold);
    // Built where it shows: moved there once styled, the tabs' lists and placeholders would be styled again.
    auto* content = new QWidget(scaffold->contentParent());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_top = new QVBoxLayout;
    m_top->setSpacing(8);
    column->addLayout(m_top);
    // Not added to a layout here: rebuildActions places the bar, beside the action buttons or
    // below them depending on the width.
    m_tabs = new AppTabBar(
        { { QStringLiteral("Membros") }, { QStringLiteral("Perfis") }, { QStringLiteral("Sessões ativas") },
            { QStringLiteral("Auditoria") }, { QStringLiteral("Produtividade") } },
        content);
    m_tabs->setObjectName(QStringLiteral("accessTabs"));
    column->addWidget(buildPages(content), 1);
    scaffold->setContent(content);
    scaffold->setStatus(PageStatus::data);
    // Set before tabChanged is connected, so the handler does not run during construction; the two
    // calls that follow do its share by hand, building the page and then showing it.
    m_tabs->setCurrentIndex(m_initialTab);
    ensurePage(m_initialTab);
    m_pages->setCurrentIndex(m_initialTab);
    connect(m_tabs, &AppTabBar::currentChanged, this, &AccessManagementScreen::tabChanged);
    // Needed even before data arrives: it gives the tabs their first state and makes
    // rebuildActions put the tab bar into the layout.
    redraw();
}

// Pages are added in the order of the tab bar's labels, because a tab index is used directly as a
// stack index. The callbacks capture this, which outlives the tabs as their ancestor.
QWidget* AccessManagementScreen::buildPages(QWidget* parent)
{
    m_pages = new QStackedWidget(parent);
    m_membersTab = new MembersTab(MembersTabActions {
                                      .openProfile = [this](const QJsonObject& member) { openMemberProfile(member); },
                                      .remove = [this](const QJsonObject& member) { removeMember(member); },
                                      .transfer = [this](const QJsonObject& member) { transferOwnership(member); },
                                      .resend = [this](const QJsonObject& member) { resendInvite(member); },
                                      .openOwnProfile = [this] { openOwnProfile(); },
                                      .retry = [this] { loadMembers(); },
                                  },
        m_pages);
    m_pages->addWidget(m_membersTab);
    m_profilesTab
        = new AccessProfilesTab(AccessProfilesTabActions {
                                    .create = [this] { showCreateProfileDialog(); },
                                    .edit = [this](const QJsonObject& profile) { showEditProfileDialog(profile); },
                                    .remove = [this](const QJsonObject& profile) { confirmDeleteProfile(profile); },
                                },
            m_pages);
    m_pages->addWidget(m_profilesTab);
    // Stand-ins until first shown: a large team's page opens without building what it does not show.
    for (int index = sessionsTab; index <= productivityTab; ++index)
        m_pages->addWidget(new QWidget(m_pages));
    return m_pages;
}

void AccessManagementScreen::ensurePage(int index)
{
    QWidget* page = nullptr;
    if (index == sessionsTab && !m_sessionsTab)
        page = m_sessionsTab = createAccessSessionsTab(m_pages);
    else if (index == auditTab && !m_auditTab)
        page = m_auditTab = createAccessAuditTab(accessListOf(m_members), m_pages);
    else if (index == productivityTab && !m_productivityTab) {
        m_productivityTab = new CollaboratorDashboardTab(m_pages);
        connect(m_productivityTab, &CollaboratorDashboardTab::retryRequested, this, [this] { loadCollaborators(); });
        // Loads that ended before this tab existed were skipped by redraw, so it is given the
        // current rows now.
        showCollaborators();
        page = m_productivityTab;
    }
    if (!page)
        return;
    QWidget* standIn = m_pages->widget(index);
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(standIn);
    standIn->deleteLater();
}

int AccessManagementScreen::currentTab() const { return m_tabs->currentIndex(); }

// Goes through the tab bar, whose change signal leads to tabChanged; switching the stack directly
// would leave the bar and the action buttons behind.
void AccessManagementScreen::showTab(int index) { m_tabs->setCurrentIndex(index); }

void AccessManagementScreen::tabChanged(int index)
{
    ensurePage(index);
    m_pages->setCurrentIndex(index);
    rebuildActions();
    // Asks again when there is nothing to show and no request is on its way, as after a failed
    // load. A list that is truly empty is therefore fetched again on each visit to its tab.
    if (index == profilesTab && accessListEmpty(m_profiles) && !m_profiles.isLoading())
        loadProfiles();
    if (index == productivityTab && accessListEmpty(m_collaborators) && !m_collaborators.isLoading())
        loadCollaborators();
}

bool AccessManagementScreen::holds(const QString& permission) const
{
    return hasTenantPermission(readProvider(authProvider).user(), permission);
}

// Empty when nobody is signed in or the session's id does not read as a number, so callers compare
// optionals instead of relying on a special id.
std::optional<qint64> AccessManagementScreen::currentUserId() const
{
    const UserMap& user = readProvider(authProvider).user();
    return user ? jsonIdAsInt(user->value(u"id")) : std::nullopt;
}

// Computed afresh for each use: the permissions come from the session, but ownership is looked up
// in the loaded member list, so the result can change when members arrive as well as when the
// session does.
MemberViewer AccessManagementScreen::viewer() const
{
    MemberViewer viewer;
    viewer.currentUserId = currentUserId();
    viewer.currentUserIsOwner = currentUserIsOwner(accessListOf(m_members), viewer.currentUserId);
    viewer.mayUpdate = holds(QStringLiteral("access.members.update"));
    viewer.mayDelete = holds(QStringLiteral("access.members.delete"));
    viewer.hasAccessWrite = holds(QStringLiteral("access.write"));
    return viewer;
}

void AccessManagementScreen::rebuildActions()
{
    const int tab = currentTab();
    const bool invite = tab == membersTab && holds(QStringLiteral("access.invites.create"));
    const bool create = tab == profilesTab && holds(QStringLiteral("access.profiles.create"));
    // Sums up all that shapes the strip: the members tab with the invite permission in a wide
    // window gives "100". Moving from sessions to audit keeps "000", so the strip stays. The
    // stored key starts empty, which matches no built key, so the first call always builds.
    const QString key = QStringLiteral("%1%2%3").arg(int(invite)).arg(int(create)).arg(int(m_compact));
    if (key == m_actionsKey)
        return;
    m_actionsKey = key;
    // The button that was clicked may be the sender: the old strip goes once the click is handled.
    if (m_strip) {
        m_strip->hide();
        m_strip->deleteLater();
    }
    // takeAt hands over the layout item, which has to be deleted here. Deleting an item, or the
    // nested row of the wide form, leaves its widgets alive, so the tab bar survives and is placed
    // again below.
    while (QLayoutItem* item = m_top->takeAt(0))
        delete item;
    // Created without a parent; it gets one when its layout joins the page's layout at the end of
    // this method.
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("accessActions"));
    auto* actions = new QHBoxLayout(m_strip);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    if (invite) {
        auto* add = new AppCreateButton(
            QStringLiteral("Adicionar"), AppIconKind::personAdd, AppCreateButtonStyle::primary, true, m_strip);
        add->setObjectName(QStringLiteral("accessInvite"));
        connect(add, &AppCreateButton::clicked, this, [this] { showInviteDialog(); });
        actions->addWidget(add);
    }
    if (create) {
        auto* add = new AppCreateButton(
            QStringLiteral("Novo perfil"), AppIconKind::add, AppCreateButtonStyle::primary, true, m_strip);
        add->setObjectName(QStringLiteral("accessNewProfile"));
        connect(add, &AppCreateButton::clicked, this, [this] { showCreateProfileDialog(); });
        actions->addWidget(add);
    }
    auto* refresh
        = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), m_strip, 20, m_compact ? 32 : 40);
    refresh->setObjectName(QStringLiteral("accessRefresh"));
    connect(refresh, &AppIconButton::clicked, this, [this] { reloadAll(); });
    actions->addWidget(refresh);
    // A compact window puts the buttons on a line of their own above the tabs; a wide one shares a
    // single row, where the tabs take the spare width.
    if (m_compact) {
        m_top->addWidget(m_strip, 0, Qt::AlignRight);
        m_top->addWidget(m_tabs);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(m_tabs, 1);
        row->addWidget(m_strip);
        m_top->addLayout(row);
    }
}

// Safe to repeat: it only hands the current state to the widgets. It runs when a load starts, when
// its outcome is taken and when the session changes, since permissions affect both the rows and
// the buttons.
void AccessManagementScreen::redraw()
{
    const JsonList members = accessListOf(m_members);
    // The error text is passed on only while the state is failed; otherwise the tab gets an empty
    // text.
    const QString failure = m_members.status() == LoadStatus::failed ? m_members.error() : QString();
    m_membersTab->setMembers(accessListLoading(m_members), members, viewer(), failure);
    if (m_auditTab)
        showAccessAuditMembers(m_auditTab, members);
    m_profilesTab->setProfiles(accessListLoading(m_profiles), accessListOf(m_profiles));
    showCollaborators();
    rebuildActions();
}

void AccessManagementScreen::showCollaborators()
{
    if (!m_productivityTab)
        return;
    const QString failure = m_collaborators.status() == LoadStatus::failed ? m_collaborators.error() : QString();
    m_productivityTab->setRows(accessListLoading(m_collaborators), accessListOf(m_collaborators), failure);
}

// Shared by the three lists. The state pointer refers to a field of this screen, so after the wait
// self has to be tested before the state is touched. The request is a function, not a ready task,
// so that it starts only after the state has been marked as loading and under this screen's
// ownership.
QCoro::Task<> AccessManagementScreen::loadList(
    LoadState<JsonList>* state, std::function<QCoro::Task<JsonList>()> request, QString failurePrefix)
{
    QPointer<AccessManagementScreen> self(this);
    // Names this particular load. succeed and fail take it back and answer whether the outcome was
    // accepted; a refused one causes neither a redraw nor a notice.
    const auto ticket = state->begin();
    redraw();
    std::optional<QCoro::Task<JsonList>> pending;
    {
        // Covers only the call that creates the request. The optional lets the task outlive the
        // block, so the guard is not held across the wait.
        const RequestOwnerGuard owner(this);
        pending = request();
    }
    try {
        JsonList rows = co_await std::move(*pending);
        if (self && state->succeed(ticket, std::move(rows)))
            redraw();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && state->fail(ticket, messageFromError(failure))) {
            // A list whose failure is not essential keeps its rows without a word.
            if (!failurePrefix.isEmpty())
                AppNotice::info(this, failurePrefix + messageFromError(failure));
            redraw();
        }
    }
}

QCoro::Task<> AccessManagementScreen::loadMembers()
{
    return loadList(
        &m_members, [] { return readProvider(accessMemberApiProvider).getMembers(); },
        QStringLiteral("Erro ao carregar membros: "));
}

QCoro::Task<> AccessManagementScreen::loadProfiles()
{
    return loadList(
        &m_profiles, [] { return readProvider(accessProfileApiProvider).getAccessProfiles(); },
        QStringLiteral("Erro ao carregar perfis: "));
}

QCoro::Task<> AccessManagementScreen::loadCollaborators()
{
    // The empty prefix turns off the notice; the failure is still stored in the state, and
    // showCollaborators passes it to the tab.
    return loadList(
        &m_collaborators, [] { return readProvider(accessMemberApiProvider).getCollaboratorDashboard(); }, QString());
}

QCoro::Task<> AccessManagementScreen::loadCatalogue()
{
    QPointer<AccessManagementScreen> self(this);
    m_catalogueLoading = true;
    // Cleared at the start, so that afterwards it tells only of requests made during this load.
    m_catalogueWanted = false;
    try {
        auto request = readProvider(accessProfileApiProvider).getPermissionsCatalog();
        QJsonObject catalogue = co_await std::move(request);
        if (self)
            m_catalogue = std::move(catalogue);
    } catch (...) {
        // Without a catalogue the profile dialogs say so when asked for; nothing to tell now.
    }
    if (!self)
        co_return;
    m_catalogueLoading = false;
    // Someone asked while the failed load was running, so one more is started. That load clears
    // the flag again, so failures alone do not make it loop.
    if (!m_catalogue && m_catalogueWanted)
        loadCatalogue();
}

// Keeps a single catalogue request going at a time: one that is running is only marked as wanted
// again, and a catalogue already held is not fetched anew.
void AccessManagementScreen::wantCatalogue()
{
    if (m_catalogue)
        return;
    if (m_catalogueLoading)
        m_catalogueWanted = true;
    else
        loadCatalogue();
}

// Both lists are started before either is awaited, so the requests overlap instead of adding up
// their waiting times.
QCoro::Task<> AccessManagementScreen::reloadAll()
{
    QPointer<AccessManagementScreen> self(this);
    wantCatalogue();
    auto members = loadMembers();
    auto profiles = loadProfiles();
    co_await std::move(members);
    co_await std::move(profiles);
}

void AccessManagementScreen::maybeOpenInitialMember()
{
    if (!m_initialMember || m_initialMember->isEmpty())
        return;
    // Emptied before the search, so the member is opened at most once, even if the row is not
    // found or the method runs again.
    const QString wanted = *std::exchange(m_initialMember, std::nullopt);
    for (const QJsonObject& member : accessListOf(m_members)) {
        if (jsonIdAsString(member.value(u"id")).value_or(QString()) == wanted) {
            openMemberProfile(member);
            return;
        }
    }
}

QCoro::Task<> AccessManagementScreen::openMemberProfile(QJsonObject member)
{
    const MemberViewer who = viewer();
    const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
    // An owner's row opens only for another owner: it stays shut for the owner's own session and
    // for viewers who are not owners. With viewer 12 not an owner, the owner's row 5 does nothing.
    if (readText(member, u"role") == u"owner" && (id == who.currentUserId || !who.currentUserIsOwner))
        co_return;
    if (!id)
        co_return;
    QPointer<AccessManagementScreen> self(this);
    const QString path = QStringLiteral("/perfil/") + QString::number(*id);
    auto visit = pushAndWaitUntilBack(path);
    co_await std::move(visit);
    if (!self)
        co_return;
    // The visited page may have changed the member, so the list is read again on return.
    auto reload = loadMembers();
    co_await std::move(reload);
}

// Marks the member as busy and returns a token that lifts the mark. The pointer is null, yet a
// shared_ptr given a deleter still runs it when the last copy goes. The deleter holds the screen
// by QPointer because a waiting coroutine may release the token after the screen is gone.
std::shared_ptr<void> AccessManagementScreen::actOnMember(qint64 id)
{
    m_memberActs.insert(id);
    return std::shared_ptr<void>(nullptr, [self = QPointer<AccessManagementScreen>(this), id](void*) {
        if (self)
            self->m_memberActs.remove(id);
    });
}

void AccessManagementScreen::openOwnProfile() { readProvider(appRouterProvider).go(QStringLiteral("/meu-perfil")); }

QCoro::Task<> AccessManagementScreen::resendInvite(QJsonObject member)
{
    const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
    // A second press while the first is on its way would send a second e-mail under a new key.
    if (!id || m_resending.contains(*id))
        co_return;
    QPointer<AccessManagementScreen> self(this);
    m_resending.insert(*id);
    // Lifts the mark on all ways out, including the early return after a failure. The id is
    // captured by value, so the guard does not depend on other locals.
    auto sent = qScopeGuard([self, id] {
        if (self)
            self->m_resending.remove(*id);
    });
    try {
        std::optional<QCoro::Task<void>> resend;
        {
            // Sent again after a lost answer, the e-mail goes once.
            const WriteActionGuard keys(m_resendWrites.begin(*id));
            resend.emplace(readProvider(accessMemberApiProvider).resendMemberInvite(*id));
        }
        co_await std::move(*resend);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_resendWrites.failed(*id, error);
            // When the outcome is unknown the e-mail may have gone out, so the text differs from
            // that of a plain failure.
            AppNotice::info(this, isOutcomeUnknown(error) ? unconfirmedSaveText(error) : messageFromError(error));
        }
        co_return;
    }
    if (!self)
        co_return;
    const QString email = readText(member, u"email");
    // A pending invitation and an active member get different messages; a missing or non-boolean
    // invite_pending reads as false and gives the second.
    AppNotice::info(this,
        member.value(u"invite_pending").toBool()
            ? QStringLiteral("Convite reenviado para ") + email + QStringLiteral(". Vale por 7 dias.")
            : QStringLiteral("Acesso reenviado para ") + email
                + QStringLiteral(". O e-mail ensina a criar a própria senha."));
}

QCoro::Task<> AccessManagementScreen::removeMember(QJsonObject member)
{
    const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
    // The set is shared with transferOwnership, so a member being removed cannot be transferred to
    // at the same time, nor the other way round.
    if (!id || m_memberActs.contains(*id))
        co_return;
    QPointer<AccessManagementScreen> self(this);
    // Has to be a named local: a discarded token would lift the mark at once. It lives until the
    // coroutine ends, so the member stays busy through the reload too.
    const auto acting = actOnMember(*id);
    const QString name = readText(member, u"name");
    // The second argument tells the confirmation whether the viewer is removing their own
    // membership.
    auto removal = confirmRemoveMember(this, id == currentUserId(), *id, name);
    const bool removed = co_await std::move(removal);
    if (!removed || !self)
        co_return;
    auto reload = loadMembers();
    co_await std::move(reload);
}

QCoro::Task<> AccessManagementScreen::transferOwnership(QJsonObject member)
{
    const std::optional<qint64> id = jsonIdAsInt(member.value(u"id"));
    if (!id || m_memberActs.contains(*id))
        co_return;
    QPointer<AccessManagementScreen> self(this);
    const auto acting = actOnMember(*id);
    const QString name = readText(member, u"name");
    auto transfer = confirmTransferOwnership(this, *id, name);
    const bool transferred = co_await std::move(transfer);
    // Tests the answer and the screen together: a refused transfer needs no reload, and without
    // the screen there is no list to refresh.
    if (!transferred || !self)
        co_return;
    auto reload = loadMembers();
    co_await std::move(reload);
}

QCoro::Task<> AccessManagementScreen::showInviteDialog()
{
    // A second click while the units are read would open a second dialog.
    if (m_inviteOpen)
        co_return;
    m_inviteOpen = true;
    QPointer<AccessManagementScreen> self(this);
    // Reopens the way to the dialog if the coroutine ends before the dialog has closed.
    auto closed = qScopeGuard([self] {
        if (self)
            self->m_inviteOpen = false;
    });
    AddMemberInputs inputs;
    try {
        auto units = readProvider(unitApiProvider).getUnits();
        auto awaitedUnits = co_await std::move(units);
        inputs.units = std::move(awaitedUnits);
    } catch (...) {
        // The session's units stand in for the clinic's.
        inputs.units = readProvider(authProvider).availableUnits();
    }
    if (!self)
        co_return;
    inputs.lookupMember
        = [](QString email) { return readProvider(accessMemberApiProvider).lookupMemberByEmail(email); };
    inputs.permissionsCatalog = m_catalogue;
    inputs.profiles = accessListOf(m_profiles);
    inputs.save = [](QJsonObject result) { return sendMemberInvitation(std::move(result)); };
    // Gives the dialog a second instance of this screen, opened on the profiles tab and with no
    // member to open.
    inputs.manageProfiles = [](QWidget* parent) -> QWidget* {
        return new AccessManagementScreen(QStringLiteral("perfis"), std::nullopt, parent);
    };
    auto dialog = showAddMemberDialog(this, std::move(inputs));
    const AddMemberEnd end = co_await std::move(dialog);
    // From here the flag is cleared by hand, before the reload. Left active, the guard would run
    // after the reload and clear the flag of a dialog opened in the meantime.
    closed.dismiss();
    if (!self)
        co_return;
    m_inviteOpen = false;
    // Left after a lost answer, the member may be stored: the list shows what the service holds.
    if (!end.sent) {
        if (end.unconfirmed)
            loadMembers();
        co_return;
    }
    auto reload = loadMembers();
    co_await std::move(reload);
    if (self) {
        // A result with a password means the member was registered directly; without one an
        // invitation was sent.
        AppNotice::info(this,
            end.sent->contains(u"password")
                ? QStringLiteral("Membro cadastrado. O endereço de acesso foi enviado por e-mail")
                : QStringLiteral("Convite enviado"));
    }
}

// Besides answering, a refusal tells the user and asks for the catalogue if none is held, so a
// later press may succeed.
bool AccessManagementScreen::catalogueReady()
{
    if (PermissionCatalog::fromJson(m_catalogue).permissionGroups)
        return true;
    AppNotice::info(this, QStringLiteral("Catálogo de permissões indisponível."));
    wantCatalogue();
    return false;
}

QCoro::Task<> AccessManagementScreen::showCreateProfileDialog()
{
    if (!catalogueReady())
        co_return;
    QPointer<AccessManagementScreen> self(this);
    AccessProfileFormInputs inputs { PermissionCatalog::fromJson(m_catalogue), std::nullopt,
        [](AccessProfileSubmission submission, QPointer<QWidget>) {
            return createAccessProfileFrom(std::move(submission));
        } };
    auto form = showAccessProfileFormDialog(this, std::move(inputs));
    const FormDialogEnd end = co_await std::move(form);
    // Three endings: left does nothing, unconfirmed reloads without claiming success because the
    // profile may have been stored, and saved reloads first and then reports.
    if (!self || end == FormDialogEnd::left)
        co_return;
    if (end == FormDialogEnd::unconfirmed) {
        loadProfiles();
        co_return;
    }
    auto reload = loadProfiles();
    co_await std::move(reload);
    if (self)
        AppNotice::info(this, QStringLiteral("Perfil criado com sucesso"));
}

QCoro::Task<> AccessManagementScreen::showEditProfileDialog(QJsonObject profile)
{
    if (!catalogueReady())
        co_return;
    // Only an explicit false blocks editing; a missing or null field lets the form open.
    if (profile.value(u"assignable_by_me") == QJsonValue(false)) {
        AppNotice::info(this,
            QStringLiteral("Este perfil dá permissões que você não tem, então só um administrador da "
                           "clínica pode editá-lo."));
        co_return;
    }
    QPointer<AccessManagementScreen> self(this);
    // Carries the service's reply out of the save callback: updateAccessProfileFrom fills it once
    // the update succeeds, and it is read below only if the form ended as saved.
    auto reply = std::make_shared<QJsonObject>();
    AccessProfileFormInputs inputs { PermissionCatalog::fromJson(m_catalogue), profile,
        [profile, members = accessListOf(m_members), reply](
            AccessProfileSubmission submission, QPointer<QWidget> form) {
            return updateAccessProfileFrom(std::move(submission), form, profile, members, reply);
        } };
    auto form = showAccessProfileFormDialog(this, std::move(inputs));
    const FormDialogEnd end = co_await std::move(form);
    if (!self || end == FormDialogEnd::left)
        co_return;
    // Members are reloaded along with profiles because the update can change their permissions
    // too. An unconfirmed save takes this path as well, but without the closing notice.
    auto profiles = loadProfiles();
    auto members = loadMembers();
    co_await std::move(profiles);
    co_await std::move(members);
    if (self && end == FormDialogEnd::saved)
        AppNotice::info(this, accessProfileUpdateNotice(*reply));
}

void AccessManagementScreen::confirmDeleteProfile(QJsonObject profile)
{
    const ConfirmOptions question { QStringLiteral("Excluir perfil"),
        QStringLiteral("Deseja excluir o perfil \"") + readText(profile, u"name")
            + QStringLiteral("\"? Membros atribuídos precisam ser reatribuídos antes."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    const QString id = jsonIdAsString(profile.value(u"id")).value_or(QString());
    // Passes the question, the delete request and its follow-ups along with the profile's id. The
    // request captures the id by value, so it does not depend on this method, which returns
    // without waiting for the answer.
    confirmThenWriteOnce(this, m_deletingProfiles, id,
        { question, [id] { return readProvider(accessProfileApiProvider).deleteAccessProfile(id); },
            [this] {
                // The notice waits for the reload, so the list is refreshed before the deletion is
                // reported.
                whileAlive(this, loadProfiles(), [this] { AppNotice::info(this, QStringLiteral("Perfil excluído")); });
            },
            [this](std::exception_ptr error) {
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir perfil"), error));
            },
            [this] { loadProfiles(); } });
}

void AccessManagementScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = AppBreakpoints::isCompact(this);
    // Resizing within the same layout form changes nothing here; only crossing the breakpoint
    // does, and as m_compact is part of the strip's key, the rebuild then goes through.
    if (compact == m_compact)
        return;
    m_compact = compact;
    rebuildActions();
}

} // namespace oravela

#include "moc_access_management_screen.cpp"
