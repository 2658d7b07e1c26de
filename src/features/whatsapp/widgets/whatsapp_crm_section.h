#pragma once

#include "core/api/http_interceptor.h"
#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace oravela {

// The CRM block of the patient panel: for a contact that is no lead yet, "Criar lead" at a stage of the
// main lead funnel or of another lead funnel; for a lead, its name, its stage (moved from here) and its
// diary of notes; for the lead and the linked patient, the other funnels holding them (cards moved from
// here, more funnels joined). Editing needs "crm.write". A new lead reaches the host as soon as it exists.
class WhatsAppCrmSection : public QWidget
{
    Q_OBJECT

public:
    struct Args
    {
        std::optional<QString> patientId;
        std::optional<QString> leadId;
        QString contactName;
        std::optional<QString> phone;
        std::function<QCoro::Task<>(QString)> onLeadCreated;
    };

    explicit WhatsAppCrmSection(Args args, QWidget* parent = nullptr);
    ~WhatsAppCrmSection() override;

    // The host's newer arguments: another patient or another lead than the one made here loads again.
    void setArgs(Args args);

    std::optional<QString> leadId() const;
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }

private:
    struct Held;

    QCoro::Task<> load();
    void redraw();
    QWidget* buildNewLead(bool canWrite);
    QWidget* buildLead(bool canWrite);
    QWidget* buildLeadMissing(bool canWrite);
    QCoro::Task<> createLead();
    QCoro::Task<> moveTo(QString stageId);
    QCoro::Task<> addNote(QString text);
    void addExtraFunnels(QVBoxLayout* column, bool canWrite);
    QCoro::Task<> reloadFunnels();
    QCoro::Task<> moveCard(QJsonObject card, QString stageId);
    QCoro::Task<> addToFunnel(QJsonObject funnel);
    // A card write, then the memberships read again; busy around both.
    QCoro::Task<> writeCard(std::function<QCoro::Task<ApiResponse>()> write, QString failure);
    void setBusy(bool busy);

    Args m_args;
    std::unique_ptr<Held> m_held;
    // A note whose answer was lost goes again under its first keys.
    UnansweredSends m_noteSends;
    // The same for a card put into another funnel: asked again, it is not put there twice.
    UnansweredSends m_cardSends;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    quint64 m_loadTicket = 0;
    bool m_loading = false;
    bool m_busy = false;
    // Whether the body was drawn for a user with "crm.write".
    bool m_canWrite = false;
};

} // namespace oravela
