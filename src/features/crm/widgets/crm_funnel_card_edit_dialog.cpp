/*
 * Fills a note and a date field from the card's JSON and builds the request body from them at each
 * click on "Salvar". The body goes through the caller's save function under a SaveAction, which
 * locks the fields meanwhile. A coroutine opens the dialog and reduces the way it ended to a bool.
 */
#include "features/crm/widgets/crm_funnel_card_edit_dialog.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "features/crm/models/crm_custom_funnel_rules.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

QString cardEditTitle(const QJsonObject& card)
{
    const QString name = readText(card, u"name");
    return name.isEmpty() ? QStringLiteral("Card") : name;
}

} // namespace

CrmFunnelCardEditDialog::CrmFunnelCardEditDialog(QWidget* context, const QJsonObject& card, Save save)
    : AppFormDialog(context, cardEditTitle(card), Sizing { .requestedWidth = 420, .heightFraction = 0.7 })
{
    setObjectName(QStringLiteral("crmFunnelCardEditDialog"));
    fields()->setTwoColumns(false);
    m_note = new QPlainTextEdit(readText(card, u"description"));
    m_note->setObjectName(QStringLiteral("crmFunnelCardNote"));
    m_note->setTabChangesFocus(true);
    keepTextAreaLines(m_note, 2, 5);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Descrição"), m_note));
    m_due = new AppDateField(QStringLiteral("Data de retorno"));
    m_due->setObjectName(QStringLiteral("crmFunnelCardDue"));
    m_due->setHint(QStringLiteral("Sem data"));
    // Three cases: a date that can be read fills the field, other text that is not blank is shown
    // as it stands and kept in m_unreadDue, and a missing or blank value leaves the field empty.
    if (const std::optional<QDate> due = crmFunnelCardDueDate(card)) {
        m_due->setValue(*due);
    } else if (const QString stored = readText(card, u"due_date").trimmed(); !stored.isEmpty()) {
        m_due->setUnreadText(stored);
        // Keeps the raw JSON value, not the trimmed text on show, so it can go back exactly as it
        // came.
        m_unreadDue = card.value(u"due_date");
    }
    // Connected only after the field was filled above, so the filling itself cannot drop the kept
    // value.
    connect(m_due, &AppDateField::valueChanged, this, [this] { m_unreadDue.reset(); });
    fields()->addFullWidthField(m_due);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* submit = makeFilledButton(QStringLiteral("Salvar"));
    submit->setObjectName(QStringLiteral("crmFunnelCardSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setActions({ cancel, submit });
    m_save = new SaveAction(this, submit, QStringLiteral("Não foi possível salvar"));
    m_save->lockWhileSaving({ cancel, m_note, m_due });
    connect(submit, &QPushButton::clicked, this, [this, save = std::move(save)] {
        const QDate due = m_due->value();
        // An empty or unreadable field gives an invalid QDate, which is passed on as no date.
        QJsonObject body
            = crmFunnelCardEditBody(m_note->toPlainText(), due.isValid() ? std::optional(due) : std::nullopt);
        // Replaces whatever the body holds under this key. If the stored return reads "semana que
        // vem" and only the note is edited, the body still carries "semana que vem".
        if (m_unreadDue)
            body.insert(QStringLiteral("due_date"), *m_unreadDue);
        // The closure owns copies of the function and the body, so it does not depend on this
        // handler's locals while the save runs.
        m_save->run([save, body] { return save(body); });
    });
    m_note->setFocus();
}

std::shared_ptr<const bool> CrmFunnelCardEditDialog::answerLost() const { return m_save->answerLost(); }

QCoro::Task<bool> showCrmFunnelCardEditDialog(QWidget* context, QJsonObject card, CrmFunnelCardEditDialog::Save save)
{
    auto* dialog = new CrmFunnelCardEditDialog(context, card, std::move(save));
    // The flag is shared, so it can still be read once the dialog itself is gone.
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, "crmFunnelCardEdit", dialog->answerLost());
    const FormDialogEnd end = co_await std::move(asking);
    co_return end != FormDialogEnd::left;
}

} // namespace oravela

#include "moc_crm_funnel_card_edit_dialog.cpp"
