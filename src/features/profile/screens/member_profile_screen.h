#pragma once

#include "core/json/json_read.h"
#include "features/access/member_lifecycle.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace oravela {

class AppIconButton;
class MemberAccessSection;
class PageHeader;
class PageScaffold;

// A manager's page for one team member ("/perfil/:id"): loads the member and what its editor needs, offers
// removing the member and handing over the clinic, and hosts the editor, which keeps its edits across
// reloads. Needs "access.write".
class MemberProfileScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MemberProfileScreen(qint64 memberId, QWidget* parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_loading; }
    MemberAccessSection* section() const { return m_section; }
    PageScaffold* scaffold() const { return m_scaffold; }
    AppIconButton* refreshButton() const { return m_refresh; }
    // The back button: asks before unsaved edits are dropped.
    QCoro::Task<> goBackAsking();

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    bool mayEdit() const;
    void build();
    void redraw();
    void rebuildLifecycle();
    QCoro::Task<> transferOwnership();
    QCoro::Task<> removeMember();
    void goBack();

    qint64 m_memberId;
    bool m_loading = true;
    bool m_allowed = false;
    QString m_error;
    std::optional<QJsonObject> m_member;
    std::optional<QJsonObject> m_catalogue;
    bool m_catalogueFailed = false;
    JsonList m_profiles;
    bool m_profilesFailed = false;
    JsonList m_units;
    quint64 m_ticket = 0;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppIconButton* m_refresh = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_lifecycleSlot = nullptr;
    QPointer<QWidget> m_lifecycle;
    MemberLifecycle m_shownLifecycle;
    MemberAccessSection* m_section = nullptr;
};

} // namespace oravela
