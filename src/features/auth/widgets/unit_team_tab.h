#pragma once

#include "core/state/load_state.h"
#include "features/auth/models/unit_member_access.h"
#include "features/auth/models/unit_setup_write.h"
#include "features/auth/unit_setup_settings.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class BusyPushButton;

// What the team tab shows: the team, and the access profiles its fields offer.
struct UnitTeam
{
    JsonList members;
    JsonList profiles;
};

// The unit setup dialog's "Equipe" tab: who sees the unit and with which access profile, each change saved
// at once; then the copy of the professionals' working hours from another unit.
class UnitTeamTab : public QWidget
{
    Q_OBJECT

public:
    UnitTeamTab(const UnitSetupSettings& settings, const QString& sourceUnitId, QWidget* parent);

    void setSourceUnit(const QString& unitId);
    bool isSaving() const { return !m_busyMembers.isEmpty() || m_copying; }
    bool isLoading() const { return m_team.isLoading(); }
    bool isMemberBusy(qint64 memberId) const { return m_busyMembers.contains(memberId); }

Q_SIGNALS:
    void sourceUnitChanged(const QString& unitId);
    void saved();
    void savingChanged();

private:
    struct MemberControls
    {
        QPointer<AppSwitch> access;
        QPointer<AppSelectField> profile;
    };

    void loadTeam();
    const JsonList& members() const;
    void render();
    void addMemberCard(const QJsonObject& member, QWidget* list);
    void addProfileField(const QJsonObject& member, QWidget* card);
    void addProfessionalsCard(QWidget* list);
    void setMemberProfile(const QJsonObject& member, const QString& key);
    void setMemberAccess(const QJsonObject& member, bool on);
    void saveMember(qint64 memberId, const MemberUpdate& update, const QString& doneText);
    void setMemberBusy(qint64 memberId, bool busy);
    void lockMember(qint64 memberId);
    void showStoredValues();
    void copyProfessionalsSchedule();
    void refreshCopyButton();
    bool showsProfessionalsCard() const;

    UnitSetupSettings m_settings;
    QString m_sourceUnitId;
    LoadState<UnitTeam> m_team;
    QSet<qint64> m_busyMembers;
    bool m_copying = false;
    std::optional<QJsonObject> m_hoursCopy;
    UnitSetupWrite m_copyWrite;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
    QHash<qint64, MemberControls> m_controls;
    QPointer<AppSelectField> m_sourceField;
    QPointer<BusyPushButton> m_copyButton;
};

} // namespace oravela
