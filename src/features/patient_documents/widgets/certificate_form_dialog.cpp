/*
 * Creates or edits one medical certificate. The stored JSON, or today's defaults, becomes a
 * CertificateForm that fills the fields and is kept as the starting point. On save the fields are
 * read back over that starting point and turned into a request body: the full body for a new
 * certificate, the changed entries for an existing one. SaveAction runs the request as a coroutine
 * and guards against a second press while it is under way.
 */
#include "features/patient_documents/widgets/certificate_form_dialog.h"

#include "core/api/patient_file/medical_certificate_api.h"
#include "core/json/json_changes.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

// Builds the starting values of the fields. A new certificate keeps the struct's own defaults with
// today as issue day; an existing one replaces them with what is stored.
CertificateForm initialForm(const std::optional<QJsonObject>& existing, QDate today)
{
    CertificateForm form;
    form.issueDate = today;
    if (!existing)
        return form;
    form.kind = existing->value(u"certificate_type").toString(QStringLiteral("atestado"));
    form.reason = existing->value(u"reason").toString();
    // The validity never starts below one day: a missing or non-numeric entry gives 1 through the
    // default, and a stored 0 or -3 is raised to 1.
    form.validityDays = std::max(1, existing->value(u"validity_days").toInt(1));
    const QJsonValue stored = existing->value(u"issue_date");
    form.issueDate = parseServiceDate(stored);
    // A stored day the program cannot read goes back as it was unless the user picks another.
    form.storedIssueDate = stored.toString();
    // Today stands in when no text was stored at all. With unreadable text issueDate stays empty,
    // and the constructor shows that text as a hint instead.
    if (!form.issueDate && form.storedIssueDate.isEmpty())
        form.issueDate = today;
    return form;
}

// The arguments are taken by value because the coroutine still needs them after the caller's own
// variables are gone.
QCoro::Task<> saveCertificate(QString patientId, std::optional<QString> id, QJsonObject body)
{
    // An edit that changed nothing ends as done without a request. A create is sent whatever its
    // body holds.
    if (id && body.isEmpty())
        co_return;
    const MedicalCertificateApi& api = readProvider(medicalCertificateApiProvider);
    QCoro::Task<QJsonObject> write
        = id ? api.updateMedicalCertificate(patientId, *id, body) : api.createMedicalCertificate(patientId, body);
    co_await std::move(write);
}

} // namespace

// The base class is built first, so the title can still read `existing` before it is moved. From
// then on the code must use m_existing, and m_initial is computed from that member, which relies
// on m_existing being declared before it.
CertificateFormDialog::CertificateFormDialog(
    QWidget* context, QString patientId, std::optional<QJsonObject> existing, QDate today)
    : AppFormDialog(context, existing ? QStringLiteral("Editar atestado") : QStringLiteral("Novo atestado"))
    , m_patientId(std::move(patientId))
    , m_existing(std::move(existing))
    , m_initial(initialForm(m_existing, today))
{
    setObjectName(QStringLiteral("certificateFormDialog"));
    m_kind = new AppSelectField(QStringLiteral("Tipo"));
    m_kind->setObjectName(QStringLiteral("certificateKind"));
    m_kind->setOptions({ { QStringLiteral("atestado"), QStringLiteral("Atestado") },
        { QStringLiteral("declaracao"), QStringLiteral("Declaração") },
        { QStringLiteral("laudo"), QStringLiteral("Laudo") } });
    m_kind->setValue(m_initial.kind);
    fields()->addField(m_kind);
    m_date = new AppDateField(QStringLiteral("Data de emissão"));
    m_date->setObjectName(QStringLiteral("certificateDate"));
    // The user can pick a day from 365 days before today up to 30 days after it.
    m_date->setLimits(today.addDays(-365), today.addDays(30));
    // An unreadable stored day is shown as a hint and not set as a value, so form() can tell that
    // the user has not picked a day.
    if (m_initial.issueDate)
        m_date->setValue(*m_initial.issueDate);
    else
        m_date->setHint(m_initial.storedIssueDate);
    fields()->addFullWidthField(m_date);
    m_validity = new QLineEdit(QString::number(m_initial.validityDays));
    m_validity->setObjectName(QStringLiteral("certificateValidity"));
    // The hint merely asks an on-screen keyboard for digits; other text can still be typed or
    // pasted, which is why the validator below is needed.
    m_validity->setInputMethodHints(Qt::ImhDigitsOnly);
    m_validityFrame = new AppFieldFrame(QStringLiteral("Dias de validade"), m_validity);
    m_validityFrame->setValidator(
        [this]() -> std::optional<QString> {
            if (!certificateValidity(m_validity->text()))
                return QStringLiteral("Informe um número inteiro de dias, a partir de 1");
            return std::nullopt;
        },
        true);
    fields()->addField(m_validityFrame);
    m_reason = new QPlainTextEdit(m_initial.reason);
    m_reason->setObjectName(QStringLiteral("certificateReason"));
    // Room for three lines of text plus 16 pixels: with a line spacing of 20 the box is 76 high.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 3 + 16);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo / CID"), m_reason));

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &CertificateFormDialog::reject);
    QPushButton* confirm = makeFilledButton(m_existing ? QStringLiteral("Salvar") : QStringLiteral("Criar"), this);
    confirm->setObjectName(QStringLiteral("certificateSave"));
    connect(confirm, &QPushButton::clicked, this, &CertificateFormDialog::save);
    setActions({ cancel, confirm });
    m_saveAction = new SaveAction(this, confirm,
        m_existing ? QStringLiteral("Erro ao atualizar atestado") : QStringLiteral("Erro ao criar atestado"));
    // The inputs are locked along with Cancel, so the fields cannot drift from the body being
    // sent.
    m_saveAction->lockWhileSaving({ cancel, m_kind, m_date, m_validity, m_reason });
}

// Starts from a copy of m_initial so that whatever the fields cannot show, such as an unknown kind
// or storedIssueDate, is carried through unchanged.
CertificateForm CertificateFormDialog::form() const
{
    CertificateForm chosen = m_initial;
    const QString kind = m_kind->value().toString();
    chosen.kind = kind.isEmpty() ? m_initial.kind : kind;
    if (m_date->value().isValid())
        chosen.issueDate = m_date->value();
    // The fallback of 1 covers text that is not a valid number of days; save() validates before it
    // calls this, so a save does not depend on it.
    chosen.validityDays = certificateValidity(m_validity->text()).value_or(1);
    chosen.reason = m_reason->toPlainText();
    return chosen;
}

void CertificateFormDialog::save()
{
    if (m_saveAction->isSaving() || !validateAndScrollToFirstError(this))
        return;
    // The service takes a partial change: what was left alone (a kind or a validity the form cannot show)
    // stays as stored.
    const QJsonObject typed = certificateBody(form());
    // Both sides go through certificateBody(), so an untouched field compares equal. If just the
    // reason was edited, the reason is what the body carries.
    const QJsonObject body = m_existing ? changedEntries(certificateBody(m_initial), typed) : typed;
    const QString patientId = m_patientId;
    const std::optional<QString> id = m_existing ? jsonIdAsString(m_existing->value(u"id")) : std::optional<QString>();
    // The closure holds copies and not the dialog, so the write does not read the fields again
    // once it has started.
    m_saveAction->run([patientId, id, body] { return saveCertificate(patientId, id, body); });
}

} // namespace oravela

#include "moc_certificate_form_dialog.cpp"
