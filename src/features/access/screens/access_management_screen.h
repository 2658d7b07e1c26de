#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/access/models/access_member_rules.h"
#include "features/access/models/permission_catalog.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AccessProfilesTab;
class AppTabBar;
class CollaboratorDashboardTab;
class MembersTab;

// The clinic's team and access page: members, access profiles, who is online, the audit log and the
// members' activity, on five tabs. It owns the lists its tabs show and the permissions catalogue, loads them
// (the newest answer of each wins) and carries out every write its tabs ask for.
class AccessManagementScreen : public QWidget
{
    Q_OBJECT

public:
    enum Tab { membersTab = 0, profilesTab = 1, sessionsTab = 2, auditTab = 3, productivityTab = 4 };

    // `initialTab`: "perfis", "sessoes" or "auditoria" (anything else opens the members); `initialMember`:
    // the member whose profile opens once the members are loaded.
    AccessManagementScreen(
        std::optional<QString> initialTab, std::optional<QString> initialMember, QWidget* parent = nullptr);
    ~AccessManagementScreen() override;

    static int tabIndexOf(const std::optional<QString>& slug);
    int currentTab() const;
    void showTab(int index);

    const LoadState<JsonList>& members() const { return m_members; }
    const LoadState<JsonList>& profiles() const { return m_profiles; }
    const LoadState<JsonList>& collaborators() const { return m_collaborators; }
    const std::optional<QJsonObject>& catalogue() const { return m_catalogue; }
    MembersTab* membersView() const { return m_membersTab; }
    AccessProfilesTab* profilesView() const { return m_profilesTab; }
    CollaboratorDashboardTab* productivityView() const { return m_productivityTab; }
    MemberViewer viewer() const;

    QCoro::Task<> reloadAll();
    QCoro::Task<> loadMembers();
    QCoro::Task<> loadProfiles();
    QCoro::Task<> loadCollaborators();

    QCoro::Task<> openMemberProfile(QJsonObject member);
    void openOwnProfile();
    QCoro::Task<> resendInvite(QJsonObject member);
    QCoro::Task<> removeMember(QJsonObject member);
    QCoro::Task<> transferOwnership(QJsonObject member);
    QCoro::Task<> showInviteDialog();
    QCoro::Task<> showCreateProfileDialog();
    QCoro::Task<> showEditProfileDialog(QJsonObject profile);
    // Asked and sent once: a press while the deletion is on its way asks and sends nothing.
    void confirmDeleteProfile(QJsonObject profile);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildPages(QWidget* parent);
    // The sessions, audit and productivity tabs are built the first time they are shown.
    void ensurePage(int index);
    void rebuildActions();
    void tabChanged(int index);
    // The newest load of one list wins; a failure says `failurePrefix` and the reason, or nothing when empty.
    QCoro::Task<> loadList(
        LoadState<JsonList>* state, std::function<QCoro::Task<JsonList>()> request, QString failurePrefix);
    QCoro::Task<> loadCatalogue();
    void wantCatalogue();
    void maybeOpenInitialMember();
    // Marks a removal or a handover of `id` as under way until the returned token goes.
    std::shared_ptr<void> actOnMember(qint64 id);
    std::optional<qint64> currentUserId() const;
    bool holds(const QString& permission) const;
    // The profile dialogs open only with the catalogue's permission groups; without them the user is told
    // and a missing catalogue is asked for again.
    bool catalogueReady();
    void redraw();
    void showCollaborators();

    std::optional<QString> m_initialMember;
    int m_initialTab;
    LoadState<JsonList> m_members;
    LoadState<JsonList> m_profiles;
    LoadState<JsonList> m_collaborators;
    std::optional<QJsonObject> m_catalogue;
    bool m_catalogueLoading = false;
    // Asked for while a read was on its way: read again should that one fail.
    bool m_catalogueWanted = false;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_strip = nullptr;
    QVBoxLayout* m_top = nullptr;
    MembersTab* m_membersTab = nullptr;
    AccessProfilesTab* m_profilesTab = nullptr;
    CollaboratorDashboardTab* m_productivityTab = nullptr;
    QWidget* m_sessionsTab = nullptr;
    QWidget* m_auditTab = nullptr;
    bool m_compact = false;
    QString m_actionsKey;
    // From "Adicionar" until its dialog is closed.
    bool m_inviteOpen = false;
    // The resends by member, a lost one kept for its retry.
    RetriedWrite<qint64> m_resendWrites;
    // The members whose resend is on its way.
    QSet<qint64> m_resending;
    // The members being removed or handed the clinic, from the press until the answer.
    QSet<qint64> m_memberActs;
    QSet<QString> m_deletingProfiles;
};

} // namespace oravela
