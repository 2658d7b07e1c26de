#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class WhatsAppOwnerField;
class WhatsAppCrmSection;
class WhatsAppTagsSection;
template <typename T> class LatestValueWriter;

// What the host hands the patient panel about one conversation. A control shows only when its callback is
// given: hosts give the write callbacks only to users who may write, and owner ones only outside groups.
struct WhatsAppPatientPanelArgs
{
    std::optional<QString> patientId;
    std::optional<QString> conversationId;
    std::optional<QString> leadId;
    QString contactName;
    std::optional<QString> phone;
    JsonList tags;
    JsonList teams;
    std::optional<QString> teamId;
    std::optional<qint64> assignedTo;
    // The owner's name as the conversation gives it, for an owner the member list lacks.
    QString assignedName;
    std::function<QCoro::Task<>(QJsonObject)> onLinkPatient;
    std::function<QCoro::Task<>()> onUnlinkPatient;
    std::function<void()> onClose;
    // The owner and team ones answer whether the service took the change; the host tells a refusal.
    std::function<QCoro::Task<bool>(std::optional<qint64>)> onAssignedToChanged;
    std::function<void(JsonList)> onTagsChanged;
    std::function<QCoro::Task<bool>(QString)> onTeamChanged;
    // Stores a lead made in the panel's CRM block on the conversation; without it no CRM block.
    std::function<QCoro::Task<>(QString)> onLeadCreated;
};

// The side panel beside a conversation: who the contact is for the clinic. Linked, the patient's alerts,
// identity, next appointments, money, plans and open quotes (four requests at once; only the newest
// patient's answers count); unlinked, the offer to link or register one. Under either, the conversation's
// owner, team and tags. The panel writes nothing about the conversation itself: every change goes to the
// host's callbacks, and the host passes new arguments. Owner and team send one change at a time, the newest
// next, and go back to the arguments' value when the host reports a refusal.
class WhatsAppPatientPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppPatientPanel(WhatsAppPatientPanelArgs args, QWidget* parent = nullptr);
    ~WhatsAppPatientPanel() override;

    // New arguments: the patient loads again only when it changed; the conversation block follows the rest.
    void setArgs(WhatsAppPatientPanelArgs args);
    const WhatsAppPatientPanelArgs& args() const { return m_args; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }

private:
    struct Loaded;

    QCoro::Task<> load();
    void redrawBody();
    void redrawConversationBlock();
    QWidget* buildLinked();
    QWidget* buildUnlinked();
    QWidget* buildLinkButtons();
    QWidget* buildCreateTaskButton(const std::optional<QJsonObject>& patient, QWidget* parent);
    QCoro::Task<> pickAndLink();
    QCoro::Task<> createAndLink();
    QCoro::Task<> unlink();
    QCoro::Task<> handOver(std::function<QCoro::Task<>()> step);
    void makeWriters();
    QWidget* buildTeamSelect();

    WhatsAppPatientPanelArgs m_args;
    std::unique_ptr<Loaded> m_loaded;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    QWidget* m_conversationBlock = nullptr;
    // The current block's owner and team selects, which the writers keep on their choice.
    WhatsAppOwnerField* m_ownerField = nullptr;
    AppSelectField* m_teamSelect = nullptr;
    // Kept from block to block of one conversation, so a redraw does not cut its change short.
    QPointer<WhatsAppTagsSection> m_tagsSection;
    // The lead section belongs to one conversation: kept, with what is typed in it, while that one is shown.
    QPointer<WhatsAppCrmSection> m_crmSection;
    std::optional<QString> m_crmConversationId;
    std::unique_ptr<LatestValueWriter<std::optional<qint64>>> m_ownerWriter;
    std::unique_ptr<LatestValueWriter<std::optional<QString>>> m_teamWriter;
    QAbstractButton* m_close;
    quint64 m_loadTicket = 0;
    bool m_loading = false;
    bool m_failed = false;
    bool m_busy = false;
    // Whether the conversation block was drawn for a user who may see the CRM.
    bool m_mayViewCrm = false;
};

} // namespace oravela
