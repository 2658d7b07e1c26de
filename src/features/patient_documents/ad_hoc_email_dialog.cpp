/*
 * Asks for one e-mail address in a small form and returns it with the choice to save it. Each edit
 * runs refresh, which decides the error text, the save box and the send button together. The
 * coroutine at the end turns the dialog's QVariant answer into a typed one, and a separate helper
 * recognises the failure that tells the patient has no address.
 */
#include "features/patient_documents/ad_hoc_email_dialog.h"

#include "core/api/request_failure.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patient_documents/configure_send_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

AdHocEmailDialog::AdHocEmailDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Enviar por e-mail"), Sizing { 760, 1100 })
{
    setObjectName(QStringLiteral("adHocEmailDialog"));
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("adHocEmailField"));
    m_email->setPlaceholderText(QStringLiteral("paciente@exemplo.com.br"));
    m_frame = new AppFieldFrame(QStringLiteral("Enviar para qual e-mail?"), m_email);
    m_frame->setHelperText(QStringLiteral("Paciente sem e-mail na ficha"));
    fields()->addFullWidthField(m_frame);
    m_save = new QCheckBox(QStringLiteral("Salvar este e-mail na ficha do paciente"));
    m_save->setChecked(true);
    fields()->addFullWidthField(m_save);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &AdHocEmailDialog::reject);
    m_send = makeFilledButton(QStringLiteral("Enviar"), this);
    m_send->setIcon(themedIcon(u"send", Qt::white));
    // The address is trimmed here just as refresh trims it, so the text that enabled the button is
    // the text returned.
    connect(m_send, &QPushButton::clicked, this, [this] {
        closeWith(QVariant::fromValue(AdHocEmail { m_email->text().trimmed(), m_save->isChecked() }));
    });
    setActions({ cancel, m_send });
    connect(m_email, &QLineEdit::textChanged, this, &AdHocEmailDialog::refresh);
    refresh();
    // The focus waits for the event loop, after construction has ended; with m_email as context
    // the call is dropped if the field is gone.
    QTimer::singleShot(0, m_email, qOverload<>(&QWidget::setFocus));
}

void AdHocEmailDialog::refresh()
{
    const QString typed = m_email->text().trimmed();
    const bool valid = ConfigureSendDialog::looksLikeEmail(typed);
    m_frame->setErrorText(!typed.isEmpty() && !valid ? QStringLiteral("Digite um e-mail válido") : QString());
    m_save->setVisible(!typed.isEmpty());
    m_send->setEnabled(valid);
}

QCoro::Task<std::optional<AdHocEmail>> askAdHocEmail(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new AdHocEmailDialog(context), AdHocEmailDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // The conversion relies on the metatype declared in the header; an answer of another type
    // reads as a cancel.
    if (!answer || !answer->canConvert<AdHocEmail>())
        co_return std::nullopt;
    co_return answer->value<AdHocEmail>();
}

bool isPatientEmailMissing(std::exception_ptr error)
{
    try {
        // An exception_ptr can be inspected only by rethrowing it, and rethrowing a null one is
        // undefined, hence the test. Null and foreign exceptions end in false.
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        // Status 422 alone is not enough, since other refusals can share it; the body's code must
        // match too.
        return failure.status() == 422 && failure.body().isObject()
            && failure.body().toObject().value(u"code").toString() == u"patient_email_missing";
    } catch (...) {
    }
    return false;
}

} // namespace oravela

#include "moc_ad_hoc_email_dialog.cpp"
