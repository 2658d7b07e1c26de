/*
 * Builds a small form for the protocol and sending day of one batch, then asks the service to mark
 * that batch as sent. The constructor wires the fields and hands the confirm button to a
 * SaveAction, which runs the request and holds the flag for a lost answer. The day lives in
 * m_sentAt, kept in step with the date field, while the protocol is read from its field when send
 * runs. Callers open it through the coroutine at the end, which resolves to how the dialog ended.
 */
#include "features/convenios/widgets/mark_sent_dialog.h"

#include "core/api/tiss/tiss_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

MarkSentDialog::MarkSentDialog(QWidget* context, QJsonObject batch)
    : AppFormDialog(context, QStringLiteral("Marcar como enviado"), Sizing { .baseWidth = 560, .cap = 560 })
    , m_batch(std::move(batch))
    , m_sentAt(readProvider(clinicClockProvider).today())
{
    setObjectName(QStringLiteral("markSentDialog"));
    const QString insurer = readText(m_batch, u"insurer_name");
    auto* text = new QLabel(QStringLiteral("Lote ") + jsonIdAsString(m_batch.value(u"number")).value_or(QString())
        + QStringLiteral(" de ") + (insurer.isEmpty() ? QStringLiteral("convênio") : insurer)
        + QStringLiteral(": enviado, ele vira conta a receber do convênio e não pode mais ser desfeito."));
    // The insurer's name comes from data, so plain text keeps any markup in it from being rendered
    // by QLabel.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    fields()->addFullWidthField(text);
    m_protocol = new QLineEdit;
    m_protocol->setObjectName(QStringLiteral("markSentProtocol"));
    m_protocol->setMaxLength(30);
    auto* protocol = new AppFieldFrame(QStringLiteral("Protocolo da operadora"), m_protocol);
    protocol->setHelperText(QStringLiteral("O número que o portal devolve ao receber o lote."), 2);
    fields()->addField(protocol);
    m_date = new AppDateField(QStringLiteral("Data do envio"));
    m_date->setObjectName(QStringLiteral("markSentDate"));
    m_date->setHint(QStringLiteral("Não definida"));
    // Sent today at the latest, by the clinic's day.
    m_date->setLimits(QDate(2020, 1, 1), m_sentAt);
    // Set before valueChanged is connected, so the handler below does not run for this first
    // value.
    m_date->setValue(m_sentAt);
    connect(m_date, &AppDateField::valueChanged, this, [this](QDate chosen) {
        // The field always holds a date: clearing it puts the last one back.
        if (chosen.isValid())
            m_sentAt = chosen;
        else
            m_date->setValue(m_sentAt);
    });
    fields()->addField(m_date);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* confirm = makeFilledButton(QStringLiteral("Marcar como enviado"));
    confirm->setObjectName(QStringLiteral("markSentConfirm"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &MarkSentDialog::send);
    setActions({ cancel, confirm });
    // Created after the confirm button it drives; send and answerLost both go through this
    // pointer.
    m_saveAction = new SaveAction(this, confirm, QString());
    m_saveAction->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Não foi possível concluir.")); });
    m_saveAction->lockWhileSaving({ cancel, m_protocol, m_date });
}

MarkSentDialog::~MarkSentDialog() = default;

void MarkSentDialog::send()
{
    const QString id = jsonIdAsString(m_batch.value(u"id")).value_or(QString());
    const QString typed = m_protocol->text().trimmed();
    // Surrounding spaces are dropped first, so a field holding just blanks sends no protocol at
    // all, not an empty one.
    const std::optional<QString> protocol = typed.isEmpty() ? std::nullopt : std::optional(typed);
    const QDate sentAt = m_sentAt;
    // The request captures its own copies of id, day and protocol, so it does not read the fields
    // or members again while it runs.
    m_saveAction->run([id, sentAt, protocol] {
        return discardValue(readProvider(tissApiProvider).markTissBatchSent(id, sentAt, protocol));
    });
}

std::shared_ptr<const bool> MarkSentDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showMarkSentDialog(QWidget* context, QJsonObject batch)
{
    auto* dialog = new MarkSentDialog(context, std::move(batch));
    // The flag is fetched while the dialog surely exists; being a shared_ptr, it stays readable
    // for whoever holds it even after the dialog is gone.
    auto running = runFormDialog(dialog, MarkSentDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_mark_sent_dialog.cpp"
