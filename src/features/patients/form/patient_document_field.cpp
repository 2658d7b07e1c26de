#include "features/patients/form/patient_document_field.h"

#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/debouncer.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patients/form/patient_text_field.h"
#include "features/patients/models/patient_field_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

PatientDocumentField::PatientDocumentField(
    bool searchesDuplicates, const PatientFieldSettings* settings, QWidget* parent)
    : QWidget(parent)
    , m_searches(searchesDuplicates)
    , m_field(new PatientTextField(QStringLiteral("CPF"), QStringLiteral("document"), this))
    , m_notice(new QWidget(this))
    , m_noticeText(new QLabel(m_notice))
    , m_open(makeTextButton(QStringLiteral("Abrir"), m_notice))
{
    m_debounce = std::make_unique<Debouncer>(std::chrono::milliseconds(500));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_field);
    layout->addWidget(m_notice);
    auto* noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    auto* noticeIcon = new QLabel(m_notice);
    noticeIcon->setObjectName(QStringLiteral("patientDuplicateIcon"));
    noticeIcon->setPixmap(iconPixmap(u"info", appColors().danger, 18));
    noticeRow->addWidget(noticeIcon, 0, Qt::AlignTop);
    m_noticeText->setObjectName(QStringLiteral("patientDuplicateText"));
    m_noticeText->setProperty("textRole", QStringLiteral("error"));
    // The name comes from the service.
    m_noticeText->setTextFormat(Qt::PlainText);
    m_noticeText->setWordWrap(true);
    noticeRow->addWidget(m_noticeText, 1);
    noticeRow->addWidget(m_open);
    m_notice->hide();
    m_field->setHelperText(QStringLiteral("Empresa? Digite o CNPJ aqui mesmo"));
    m_field->requireBySettings(settings, QStringLiteral("Informe o CPF"));
    installInputFormatter(edit(), AppMasks::cpfCnpj());
    connect(edit(), &QLineEdit::textChanged, this, &PatientDocumentField::onChanged);
    connect(m_open, &QPushButton::clicked, this, [this] { Q_EMIT openPatientRequested(m_duplicateId); });
}

PatientDocumentField::~PatientDocumentField() = default;

QLineEdit* PatientDocumentField::edit() const { return m_field->edit(); }

void PatientDocumentField::onChanged(const QString& text)
{
    m_debounce->cancel();
    if (!m_duplicateName.isEmpty())
        showDuplicate({}, {});
    const QString digits = AppMasks::strip(text);
    if (!m_searches || digits.size() != 11)
        return;
    m_debounce->call([this, digits] { lookup(digits); });
}

void PatientDocumentField::lookup(const QString& digits)
{
    QCoro::Task<JsonList> task = readProvider(patientApiProvider).getPatients(digits);
    whileAlive(
        this, std::move(task),
        [this, digits](const JsonList& patients) {
            if (AppMasks::strip(edit()->text()) != digits)
                return;
            JsonList matches;
            for (const QJsonObject& patient : patients) {
                // A null "document" is no document: the CPF field then says it.
                const QString stored = patient.value(u"document").isString() ? readText(patient, u"document")
                                                                             : readText(patient, u"cpf");
                if (AppMasks::strip(stored) == digits)
                    matches.append(patient);
            }
            if (matches.isEmpty() || matches.size() > 2)
                return;
            showDuplicate(readText(matches.first(), u"full_name"),
                jsonIdAsString(matches.first().value(u"id")).value_or(QString()));
        },
        [](std::exception_ptr) {
            // A failed check only loses the warning; the user can still save.
        });
}

void PatientDocumentField::showDuplicate(const QString& name, const QString& patientId)
{
    m_duplicateName = name;
    m_duplicateId = patientId;
    m_noticeText->setText(QStringLiteral("Já existe um cadastro com este CPF: ") + name);
    m_open->setVisible(!patientId.isEmpty());
    m_notice->setVisible(!name.isEmpty());
}

} // namespace oravela

#include "moc_patient_document_field.cpp"
