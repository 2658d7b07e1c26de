/*
 * Shows the clinic's tags as chips and sends one change for each tap. toggle edits the local
 * selection first, locks the chips and starts an attach or detach call. Success only unlocks them,
 * a refusal undoes the edit, and a lost answer goes to readTagsAgain, which takes the selection
 * from the service. The chips hold no state of their own that counts: they follow the selection
 * and the busy flag, so a change to either must be followed by showChips.
 */
#include "features/crm/widgets/crm_lead_tags_dialog.h"

#include "core/api/crm/crm_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "features/crm/crm_format.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

CrmLeadTagsDialog::CrmLeadTagsDialog(
    QWidget* context, QString leadId, const JsonList& tags, const QStringList& leadTagIds)
    : AppDialog(dialogParentFor(context))
    , m_leadId(std::move(leadId))
    , m_selected(leadTagIds)
{
    setObjectName(QStringLiteral("crmLeadTagsDialog"));
    setWindowTitle(QStringLiteral("Etiquetas do lead"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Etiquetas do lead")));
    if (tags.isEmpty()) {
        auto* empty = new QLabel(
            QStringLiteral("Nenhuma etiqueta cadastrada. Crie etiquetas pelo botão \"Gerenciar etiquetas\"."));
        empty->setTextFormat(Qt::PlainText);
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const QJsonObject& tag : tags) {
            // A tag whose id can't be read gets the empty id. Its chip is still drawn, but toggle
            // returns early for it, so no request goes out without a tag id.
            const QString id = jsonIdAsString(tag.value(u"id")).value_or(QString());
            auto* chip = new AppTabChip(readText(tag, u"name"), m_selected.contains(id), std::nullopt, chips);
            chip->setObjectName(QStringLiteral("crmLeadTagChip"));
            // The id is copied into the handler because the loop's own variable is gone by the
            // time of a click.
            connect(chip, &AppTabChip::clicked, this, [this, id] { toggle(id); });
            flow->addWidget(chip);
            m_chips.insert(id, chip);
        }
        column->addWidget(chips);
    }
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(new DialogActions({ close }));
}

void CrmLeadTagsDialog::toggle(const QString& tagId)
{
    // A tap during a running change is dropped, not queued, so the undo below still meets the
    // selection its own tap left.
    if (m_busy || tagId.isEmpty())
        return;
    // Read before the edit, since it picks both the call and the undo. With A and B selected, a
    // tap on B leaves A and detaches B; a refusal then appends B again.
    const bool was = m_selected.contains(tagId);
    if (was)
        m_selected.removeAll(tagId);
    else
        m_selected.append(tagId);
    m_busy = true;
    showChips();
    const CrmApi& crm = readProvider(crmApiProvider);
    const RequestOwnerGuard owner(this);
    QCoro::Task<void> change = was ? crm.detachCrmTag(m_leadId, tagId) : crm.attachCrmTag(m_leadId, tagId);
    whileAlive(
        this, std::move(change),
        [this] {
            m_busy = false;
            showChips();
        },
        [this, tagId, was](std::exception_ptr error) {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao atualizar etiqueta"), error));
            // The change may have been made though its answer was lost: the chips wait for the lead read again.
            if (isOutcomeUnknown(error)) {
                // The busy flag is still set here, so the chips stay locked until one of the two
                // ends of readTagsAgain clears it.
                readTagsAgain();
                return;
            }
            // A tag put back lands at the end of the list. The chips only ask whether an id is
            // contained, so its place doesn't matter to them.
            if (was)
                m_selected.append(tagId);
            else
                m_selected.removeAll(tagId);
            m_busy = false;
            showChips();
        });
}

void CrmLeadTagsDialog::readTagsAgain()
{
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(crmApiProvider).getCrmLead(m_leadId),
        [this](const QJsonObject& lead) {
            // The whole selection is replaced, not just the tapped tag, so tags changed elsewhere
            // in the meantime show up too.
            m_selected = crmLeadTagIds(lead);
            m_busy = false;
            showChips();
        },
        [this](std::exception_ptr) {
            // Not known either way: the chips stay as tapped, and the list behind reads the lead on close.
            m_busy = false;
            showChips();
        });
}

void CrmLeadTagsDialog::showChips()
{
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setSelected(m_selected.contains(it.key()));
        it.value()->setEnabled(!m_busy);
    }
}

QCoro::Task<> showCrmLeadTagsDialog(QWidget* context, QString leadId, JsonList tags, QStringList leadTagIds)
{
    // The dialog's answer is dropped: each change was sent while it was open, so closing has
    // nothing left to save.
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmLeadTagsDialog(context, std::move(leadId), tags, leadTagIds), QString());
    co_await std::move(asking);
}

} // namespace oravela

#include "moc_crm_lead_tags_dialog.cpp"
