#pragma once

#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/profile/models/member_access_rules.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabBar;
class JornadaTab;
class MemberAgendaTab;
class MemberInfoTab;
class MemberPermissionsTab;

// The inputs the member page hands over at each load.
struct MemberSectionInputs
{
    QJsonObject member;
    JsonList units;
    std::optional<QJsonObject> catalogue;
    JsonList profiles;
    // Neither the catalogue nor the profiles could be read: the access choice waits for another load.
    bool catalogueFailed = false;
    bool profilesFailed = false;
};

// The editor of one team member: its tabs share one state, seeded once from the member, and one save sends
// all of it (the member's data, then a new password when typed). A reload of the page hands new inputs that
// only the live readings follow, so what is being edited stays.
class MemberAccessSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr int infoTab = 0;
    static constexpr int journeyTab = 1;
    static constexpr int agendaTab = 2;
    static constexpr int permissionsTab = 3;

    explicit MemberAccessSection(MemberSectionInputs inputs, QWidget* parent = nullptr);
    ~MemberAccessSection() override;

    void setInputs(MemberSectionInputs inputs);
    const MemberSectionInputs& inputs() const { return m_inputs; }
    const QJsonObject& member() const { return m_inputs.member; }
    const JsonList& units() const { return m_inputs.units; }
    const std::optional<QJsonObject>& catalogue() const { return m_inputs.catalogue; }
    // The refreshed list once profiles were managed from here, else the page's.
    const JsonList& accessProfiles() const { return m_refreshedProfiles ? *m_refreshedProfiles : m_inputs.profiles; }
    void setRefreshedProfiles(JsonList profiles);

    MemberDraft& draft() { return m_draft; }
    const MemberDraft& draft() const { return m_draft; }
    bool isSaving() const { return m_saving; }
    // Something typed or chosen that the service does not hold yet.
    bool hasUnsavedWork() const;

    AppTabBar* tabs() const { return m_tabs; }
    MemberInfoTab* infoPage() const { return m_info; }
    MemberAgendaTab* agendaPage() const { return m_agenda; }
    MemberPermissionsTab* permissionsPage() const { return m_permissions; }
    QWidget* pendingBar() const { return m_pendingBar; }

    // A button running the save of everything; it turns into a spinner while a save runs.
    QPushButton* makeSaveButton(const QString& label, QWidget* parent);
    // The marks or the profile changed.
    void markPending();
    void refreshPendingBar();
    QCoro::Task<> save();

Q_SIGNALS:
    void saved();

private:
    void build();
    QWidget* buildPermissionsPage(QWidget* parent);
    void showJourney();
    void setSaving(bool saving);
    QJsonObject fingerprint() const;
    MemberChanges currentChanges() const;
    QCoro::Task<> send();

    MemberSectionInputs m_inputs;
    std::optional<JsonList> m_refreshedProfiles;
    MemberDraft m_draft;
    // What the service holds, to tell whether leaving loses something.
    QJsonObject m_savedFingerprint;
    MemberChanges m_savedChanges;
    bool m_saving = false;
    // The same edits (and password) saved again after a lost answer go under the lost try's keys.
    RetriedWrite<std::pair<QJsonObject, QString>> m_saves;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    MemberInfoTab* m_info = nullptr;
    MemberAgendaTab* m_agenda = nullptr;
    MemberPermissionsTab* m_permissions = nullptr;
    QWidget* m_journeyBody = nullptr;
    QPointer<JornadaTab> m_journey;
    QWidget* m_pendingBar = nullptr;
    QList<QPointer<QPushButton>> m_saveButtons;
};

} // namespace oravela
