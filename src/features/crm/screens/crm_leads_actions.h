#pragma once

#include "core/api/crm/crm_api.h"
#include "core/api/write_action.h"
#include "core/conversation/unanswered_sends.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

class CrmLeadsPageState;

// What the leads page does with its leads: one lead's editor, status, tags, copy, deletion and the new lead,
// and the bulk actions on the ticked leads (one request each, the page busy meanwhile). Each reloads the page
// when it changed something and tells its failure on the page.
class CrmLeadsActions : public QObject
{
    Q_OBJECT

public:
    CrmLeadsActions(QWidget* context, CrmLeadsPageState& state);

    void editLead(const QJsonObject& lead);
    void createLead();
    void openInteractions(const QJsonObject& lead);
    void registerCall(const QJsonObject& lead);
    void setStatus(const QJsonObject& lead, const QString& status);
    void deleteLead(const QJsonObject& lead);
    void manageLeadTags(const QJsonObject& lead);
    void copyLeadJson(const QJsonObject& lead);
    // The clinic's tags and stages, reloaded on the page afterwards.
    void manageTags();
    void manageStages();
    // The spreadsheet of the leads as the page filters them, with the columns the user picks.
    void exportLeads();

    // A bulk menu entry by its value.
    void runBulkEntry(const QString& value);
    void bulkMoveStage();
    void bulkAssign();
    void bulkTag(bool add);
    // To everyone with the tag, or (none) to the ticked leads.
    void bulkWhatsAppDispatch(std::optional<QString> tagId);
    void runBulk(QString action, CrmBulkChange change, std::optional<QString> confirmMessage = std::nullopt);

private:
    QCoro::Task<> editFlow(QJsonObject lead);
    QCoro::Task<> createFlow();
    QCoro::Task<> statusFlow(QJsonObject lead, QString status);
    QCoro::Task<> deleteFlow(QJsonObject lead);
    QCoro::Task<> bulkFlow(QString action, CrmBulkChange change, std::optional<QString> confirmMessage);
    QCoro::Task<> dispatchFlow(std::optional<QString> tagId);
    QCoro::Task<> exportFlow();

    QWidget* m_context;
    CrmLeadsPageState& m_state;
    // From "Novo lead", or a click on a lead, until its dialog closes: a second click meanwhile (a double
    // click) opens no second dialog.
    bool m_creating = false;
    bool m_editing = false;
    // The leads whose deletion is being asked or sent.
    QSet<QString> m_deleting;
    // The leads whose status change is on its way: the same entry chosen again meanwhile sends nothing.
    QSet<QString> m_writing;
    // The bulk write whose answer was lost keeps its keys while the user sends the same one again.
    WriteAction m_bulkWrites;
    QByteArray m_bulkWritesFor;
    // A dispatch whose answer was lost goes again under its first keys, also from a dialog opened anew;
    // another message or audience is another dispatch.
    UnansweredSends m_dispatches;
};

} // namespace oravela
