/*
 * Collects the signing day of a paper copy and, when a file name is given, the name to store it
 * under. The dialog closes with a map of "name" and "signed_on", which askSignedDocumentDetails
 * turns into a struct. The last valid day is kept in m_signedOn apart from the date field, and
 * that copy is what confirm() returns.
 */
#include "features/patient_documents/widgets/signed_document_dialog.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>

namespace oravela {

QString nameWithoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at the very end has no extension after it, so "termo." stays whole. A name such as
    // ".pdf" has its only dot at 0 and gives an empty text, which the dialog's validator then asks
    // the user to fill in.
    if (dot < 0 || dot == fileName.size() - 1)
        return fileName.trimmed();
    return fileName.left(dot).trimmed();
}

SignedDocumentDialog::SignedDocumentDialog(QWidget* context, const std::optional<QString>& fileName, QDate today)
    : AppFormDialog(context,
        fileName ? QStringLiteral("Anexar documento assinado") : QStringLiteral("Juntar documento assinado"),
        Sizing { 480, 1100, 420, 0.88 })
    , m_signedOn(today)
{
    setObjectName(QStringLiteral("signedDocumentDialog"));
    // Without a file name m_name and m_nameFrame stay null, so code that uses them later must test
    // for that, as confirm() does.
    if (fileName) {
        m_name = new QLineEdit(nameWithoutExtension(*fileName));
        m_name->setObjectName(QStringLiteral("signedDocumentName"));
        m_nameFrame = new AppFieldFrame(QStringLiteral("Nome do termo"), m_name);
        m_nameFrame->setHelperText(QStringLiteral("Ex.: TCLE - Implantes hormonais"));
        // Reads the field when validation runs, not when it is set up. A name of blanks counts as
        // missing, in line with the trimming in confirm().
        m_nameFrame->setValidator([this]() -> std::optional<QString> {
            if (m_name->text().trimmed().isEmpty())
                return QStringLiteral("Informe o nome do termo");
            return std::nullopt;
        });
        fields()->addFullWidthField(m_nameFrame);
        m_name->setFocus();
    }
    m_date = new AppDateField(QStringLiteral("Data da assinatura"));
    m_date->setHint(QStringLiteral("Não definida"));
    m_date->setLimits(QDate(2020, 1, 1), today);
    // Set before the signal is connected, so the handler does not run for it; m_signedOn already
    // holds the same day.
    m_date->setValue(today);
    // The day always stays set: clearing puts back the last chosen one.
    connect(m_date, &AppDateField::valueChanged, this, [this](QDate value) {
        // Putting the old day back may emit the signal again, but then with a valid date, so the
        // handler ends in this branch and does not loop.
        if (value.isValid())
            m_signedOn = value;
        else
            m_date->setValue(m_signedOn);
    });
    fields()->addFullWidthField(m_date);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &SignedDocumentDialog::reject);
    QPushButton* confirmButton = makeFilledButton(fileName ? QStringLiteral("Anexar") : QStringLiteral("Juntar"), this);
    connect(confirmButton, &QPushButton::clicked, this, &SignedDocumentDialog::confirm);
    setActions({ cancel, confirmButton });
}

void SignedDocumentDialog::confirm()
{
    if (!validateAndScrollToFirstError(this))
        return;
    closeWith(QVariantMap { { QStringLiteral("name"), m_name ? m_name->text().trimmed() : QString() },
        { QStringLiteral("signed_on"), m_signedOn } });
}

QCoro::Task<std::optional<SignedDocumentDetails>> askSignedDocumentDetails(
    QWidget* context, std::optional<QString> fileName)
{
    // Read once and used as the upper limit, the starting value and the fallback, so all three
    // agree even if midnight passes while the dialog is open.
    const QDate today = readProvider(clinicClockProvider).today();
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new SignedDocumentDialog(context, fileName, today), SignedDocumentDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    if (!answer)
        co_return std::nullopt;
    const QVariantMap map = answer->toMap();
    // A missing or unreadable entry gives an invalid date, which is replaced by today below.
    const QDate signedOn = map.value(QStringLiteral("signed_on")).toDate();
    co_return SignedDocumentDetails { map.value(QStringLiteral("name")).toString(),
        signedOn.isValid() ? signedOn : today };
}

} // namespace oravela

#include "moc_signed_document_dialog.cpp"
