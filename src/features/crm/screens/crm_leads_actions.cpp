#include "features/crm/screens/crm_leads_actions.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_text.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "features/crm/crm_dialogs.h"
#include "features/crm/crm_format.h"
#include "features/crm/models/crm_lead_export.h"
#include "features/crm/models/crm_lead_menus.h"
#include "features/crm/models/crm_leads_page_state.h"
#include "features/crm/screens/crm_lead_flows.h"
#include "features/crm/widgets/crm_assign_dialog.h"
#include "features/crm/widgets/crm_dispatch_dialog.h"
#include "features/crm/widgets/crm_export_columns_dialog.h"
#include "features/crm/widgets/crm_lead_tags_dialog.h"
#include "features/crm/widgets/crm_option_picker_dialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScopeGuard>

namespace oravela {

namespace {

QString crmServiceMessage(std::exception_ptr error, const QString& fallback)
{
    const QString message = readText(failureBodyObject(error), u"message").trimmed();
    return message.isEmpty() ? fallback : message;
}

// What a bulk write sends: the same again is a retry of it, anything else another action.
QByteArray crmBulkFingerprint(
    const QStringList& ids, const QString& action, const std::optional<QString>& reason, const CrmBulkChange& change)
{
    QJsonObject shape { { "ids", QJsonArray::fromStringList(ids) }, { "action", action } };
    shape.insert("reason", reason ? QJsonValue(*reason) : QJsonValue());
    shape.insert("status", change.status ? QJsonValue(*change.status) : QJsonValue());
    shape.insert("stage", change.stageId ? QJsonValue(*change.stageId) : QJsonValue());
    shape.insert("tag", change.tagId ? QJsonValue(*change.tagId) : QJsonValue());
    shape.insert("user", change.assignedUserId ? QJsonValue(*change.assignedUserId) : QJsonValue());
    shape.insert("withUser", change.includeAssignedUserId);
    return QJsonDocument(shape).toJson(QJsonDocument::Compact);
}

QList<QPair<QString, QString>> crmPickOptions(const JsonList& records)
{
    QList<QPair<QString, QString>> options;
    for (const QJsonObject& record : records)
        options.append({ crmLeadId(record), readText(record, u"name") });
    return options;
}

} // namespace

CrmLeadsActions::CrmLeadsActions(QWidget* context, CrmLeadsPageState& state)
    : QObject(context)
    , m_context(context)
    , m_state(state)
{
}

void CrmLeadsActions::editLead(const QJsonObject& lead)
{
    if (std::exchange(m_editing, true))
        return;
    whileAlive(this, editFlow(lead), [] {});
}

QCoro::Task<> CrmLeadsActions::editFlow(QJsonObject lead)
{
    QPointer<CrmLeadsActions> self(this);
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_editing = false;
    });
    QCoro::Task<bool> editing = showCrmEditLeadDialog(m_context, lead);
    const bool saved = co_await std::move(editing);
    if (self && saved)
        m_state.load();
}

void CrmLeadsActions::createLead()
{
    if (std::exchange(m_creating, true))
        return;
    whileAlive(this, createFlow(), [] {});
}

QCoro::Task<> CrmLeadsActions::createFlow()
{
    QPointer<CrmLeadsActions> self(this);
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_creating = false;
    });
    CrmNewLeadInputs inputs;
    try {
        QCoro::Task<JsonList> stages = readProvider(crmFunnelApiProvider).getCrmStages();
        QCoro::Task<JsonList> members = readProvider(accessMemberApiProvider).getMembers();
        auto awaitedStages = co_await std::move(stages);
        inputs.stages = std::move(awaitedStages);
        auto awaitedMembers = co_await std::move(members);
        inputs.members = std::move(awaitedMembers);
    } catch (...) {
        if (self)
            AppNotice::info(m_context, errorNotice(QStringLiteral("Erro ao carregar dados"), std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    if (inputs.stages.isEmpty()) {
        AppNotice::info(m_context, QStringLiteral("Cadastre um estágio no funil antes de criar leads"));
        co_return;
    }
    QCoro::Task<bool> creating = showCrmNewLeadDialog(m_context, inputs);
    const bool created = co_await std::move(creating);
    if (self && created)
        m_state.load();
}

void CrmLeadsActions::openInteractions(const QJsonObject& lead)
{
    whileAlive(this, showCrmLeadInteractionsDialog(m_context, lead), [] {});
}

void CrmLeadsActions::registerCall(const QJsonObject& lead)
{
    whileAlive(this, showCrmCallDialog(m_context, lead), [](bool) {});
}

void CrmLeadsActions::setStatus(const QJsonObject& lead, const QString& status)
{
    runOnceFor(this, m_writing, crmLeadId(lead), [this, lead, status] { return statusFlow(lead, status); });
}

QCoro::Task<> CrmLeadsActions::statusFlow(QJsonObject lead, QString status)
{
    QPointer<CrmLeadsActions> self(this);
    QCoro::Task<CrmLeadChange> changing = changeCrmLeadStatus(m_context, this, lead, status);
    const CrmLeadChange changed = co_await std::move(changing);
    if (self && changed != CrmLeadChange::none)
        m_state.load();
}

void CrmLeadsActions::deleteLead(const QJsonObject& lead)
{
    runOnceFor(this, m_deleting, crmLeadId(lead), [this, lead] { return deleteFlow(lead); });
}

QCoro::Task<> CrmLeadsActions::deleteFlow(QJsonObject lead)
{
    QPointer<CrmLeadsActions> self(this);
    QCoro::Task<CrmLeadChange> deleting = deleteCrmLead(m_context, this, lead);
    const CrmLeadChange deleted = co_await std::move(deleting);
    if (self && deleted != CrmLeadChange::none)
        m_state.load();
}

void CrmLeadsActions::manageLeadTags(const QJsonObject& lead)
{
    // However the dialog closes, the rows show the tags as they now are.
    whileAlive(this, showCrmLeadTagsDialog(m_context, crmLeadId(lead), m_state.tags(), crmLeadTagIds(lead)),
        [this] { m_state.load(); });
}

void CrmLeadsActions::copyLeadJson(const QJsonObject& lead)
{
    if (copyToClipboard(jsonTextIndentedByTwo(lead), m_context))
        AppNotice::info(m_context, QStringLiteral("JSON do lead copiado"));
}

void CrmLeadsActions::manageTags()
{
    whileAlive(this, showCrmTagsDialog(m_context), [this] { m_state.loadTags(); });
}

void CrmLeadsActions::manageStages()
{
    AppRouter& router = readProvider(appRouterProvider);
    router.push(QStringLiteral("/crm/funil"));
    // Back on the leads page, its stage options follow what the funnel changed.
    auto* back = new QObject(this);
    connect(&router, &AppRouter::currentChanged, back, [this, back, &router] {
        if (router.current().state.path() != u"/crm")
            return;
        back->deleteLater();
        m_state.loadStages();
    });
}

void CrmLeadsActions::runBulkEntry(const QString& value)
{
    if (value == u"whatsapp_dispatch")
        bulkWhatsAppDispatch(std::nullopt);
    else if (value == u"move_stage")
        bulkMoveStage();
    else if (value == u"assign")
        bulkAssign();
    else if (value == u"won" || value == u"lost" || value == u"open")
        runBulk(QStringLiteral("set_status"), CrmBulkChange { .status = value });
    else if (value == u"add_tag" || value == u"remove_tag")
        bulkTag(value == u"add_tag");
    else if (value == u"delete")
        runBulk(QStringLiteral("delete"), {}, crmBulkDeleteQuestion(m_state.selection().size()));
}

void CrmLeadsActions::bulkMoveStage()
{
    if (m_state.stages().isEmpty()) {
        AppNotice::info(m_context, QStringLiteral("Cadastre um estágio no funil primeiro."));
        return;
    }
    whileAlive(this, pickCrmOption(m_context, crmPickOptions(m_state.stages()), QStringLiteral("Mover para o estágio")),
        [this](std::optional<QString> stageId) {
            if (stageId)
                runBulk(QStringLiteral("move_stage"), CrmBulkChange { .stageId = *stageId });
        });
}

void CrmLeadsActions::bulkAssign()
{
    whileAlive(
        this, askCrmAssignee(m_context, m_state.members()), [this](std::optional<std::optional<QString>> member) {
            if (!member)
                return;
            CrmBulkChange change;
            change.assignedUserId = crmMemberIdAsInt(*member);
            change.includeAssignedUserId = true;
            runBulk(QStringLiteral("assign"), change);
        });
}

void CrmLeadsActions::bulkTag(bool add)
{
    if (m_state.tags().isEmpty()) {
        AppNotice::info(m_context, QStringLiteral("Nenhuma etiqueta cadastrada. Use \"Gerenciar etiquetas\"."));
        return;
    }
    const QString title = add ? QStringLiteral("Adicionar etiqueta") : QStringLiteral("Remover etiqueta");
    whileAlive(this, pickCrmOption(m_context, crmPickOptions(m_state.tags()), title),
        [this, add](std::optional<QString> tagId) {
            if (tagId)
                runBulk(
                    add ? QStringLiteral("add_tag") : QStringLiteral("remove_tag"), CrmBulkChange { .tagId = *tagId });
        });
}

void CrmLeadsActions::runBulk(QString action, CrmBulkChange change, std::optional<QString> confirmMessage)
{
    whileAlive(this, bulkFlow(std::move(action), std::move(change), std::move(confirmMessage)), [] {});
}

QCoro::Task<> CrmLeadsActions::bulkFlow(QString action, CrmBulkChange change, std::optional<QString> confirmMessage)
{
    QPointer<CrmLeadsActions> self(this);
    if (m_state.selection().isEmpty() || m_state.isBusy())
        co_return;
    std::optional<QString> reason;
    if (change.status == u"lost") {
        QCoro::Task<std::optional<QString>> asking = showCrmLossReasonDialog(m_context);
        auto awaitedReason = co_await std::move(asking);
        reason = std::move(awaitedReason);
        if (!self || !reason)
            co_return;
    }
    if (confirmMessage) {
        ConfirmOptions question;
        question.title = QStringLiteral("Confirmar ação em lote");
        question.message = *confirmMessage;
        question.confirmLabel = QStringLiteral("Confirmar");
        QCoro::Task<bool> asking = confirmAction(m_context, question);
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
    }
    // The menu stays usable while the reasons load: an action asked twice meanwhile is sent once.
    if (m_state.selection().isEmpty() || m_state.isBusy())
        co_return;
    m_state.setBusy(true);
    const QStringList ids = m_state.selection();
    const QByteArray sendingFor = crmBulkFingerprint(ids, action, reason, change);
    if (sendingFor != m_bulkWritesFor)
        m_bulkWrites.renew();
    m_bulkWritesFor = sendingFor;
    try {
        std::optional<QCoro::Task<QJsonObject>> sending;
        {
            const RequestOwnerGuard owner(this);
            const WriteActionGuard keys(m_bulkWrites);
            sending.emplace(readProvider(crmApiProvider).bulkCrmLeadsAction(ids, action, reason, change));
        }
        const QJsonObject reply = co_await std::move(*sending);
        if (!self)
            co_return;
        m_bulkWritesFor.clear();
        const QString message = readText(reply, u"message").trimmed();
        AppNotice::info(m_context, message.isEmpty() ? QStringLiteral("Ação aplicada.") : message);
        m_state.clearSelection();
        m_state.load();
        m_state.loadSources();
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        // A lost answer may hide a done action: said so, the list read again to show what holds (leads gone
        // leave the selection), and the same action sent again keeps its keys.
        if (isOutcomeUnknown(error)) {
            AppNotice::warning(m_context, unconfirmedSaveText(error));
            m_state.load();
        } else {
            m_bulkWritesFor.clear();
            AppNotice::info(
                m_context, crmServiceMessage(error, QStringLiteral("Não foi possível aplicar a ação em lote.")));
        }
    }
    m_state.setBusy(false);
}

void CrmLeadsActions::bulkWhatsAppDispatch(std::optional<QString> tagId)
{
    whileAlive(this, dispatchFlow(std::move(tagId)), [] {});
}

QCoro::Task<> CrmLeadsActions::dispatchFlow(std::optional<QString> tagId)
{
    QPointer<CrmLeadsActions> self(this);
    if ((!tagId && m_state.selection().isEmpty()) || m_state.isBusy())
        co_return;
    std::optional<QString> tagName;
    if (tagId) {
        const std::optional<QJsonObject> tag = recordWithId(m_state.tags(), tagId);
        tagName = tag ? readText(*tag, u"name") : QString();
    }
    const QString intro = crmDispatchIntro(m_state.selection().size(), tagName);
    const QStringList ids = m_state.selection();
    m_state.setBusy(true);
    CrmDispatchDialog::Send send = [ids, tagId, sends = m_dispatches](QString message) {
        const QByteArray content = unansweredSendContent(
            tagId ? QStringList { QStringLiteral("tag"), *tagId, message } : QStringList { ids.join(u','), message });
        return sends.send<QJsonObject>(
            content, [&] { return readProvider(crmApiProvider).bulkWhatsAppDispatchCrmLeads(ids, message, tagId); });
    };
    QCoro::Task<std::optional<QString>> dispatching = runCrmDispatch(m_context, intro, send);
    const std::optional<QString> queued = co_await std::move(dispatching);
    if (!self)
        co_return;
    m_state.setBusy(false);
    if (!queued)
        co_return;
    AppNotice::info(m_context, *queued);
    m_state.clearSelection();
}

void CrmLeadsActions::exportLeads()
{
    if (m_state.isExporting())
        return;
    whileAlive(this, exportFlow(), [] {});
}

QCoro::Task<> CrmLeadsActions::exportFlow()
{
    const QPointer<CrmLeadsActions> self(this);
    QCoro::Task<std::optional<QStringList>> asking = showCrmExportColumnsDialog(m_context);
    const std::optional<QStringList> columns = co_await std::move(asking);
    if (!self || !columns || m_state.isExporting())
        co_return;
    m_state.setExporting(true);
    const CrmLeadExportFilter filter = crmLeadExportFilter(m_state.query(), *columns);
    bool saved = false;
    try {
        std::optional<QCoro::Task<QByteArray>> task;
        {
            const RequestOwnerGuard owner(this);
            task.emplace(readProvider(crmApiProvider).exportCrmLeads(filter));
        }
        const QByteArray bytes = co_await std::move(*task);
        if (!self)
            co_return;
        // The file is the service's to shape: an empty answer is saved as it came, as an empty file.
        const QString name = crmLeadExportFileName(readProvider(clinicClockProvider).today());
        // A file that could not be written has said so itself.
        saveDownloadOrNotice(m_context, bytes, { .name = name, .extension = QStringLiteral(".csv") });
        saved = true;
    } catch (...) {
        if (!self)
            co_return;
    }
    if (!saved)
        AppNotice::info(m_context, QStringLiteral("Não consegui gerar o arquivo. Tente de novo."));
    m_state.setExporting(false);
}

} // namespace oravela

#include "moc_crm_leads_actions.cpp"
