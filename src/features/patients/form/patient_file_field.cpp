#include "features/patients/form/patient_file_field.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/form/patient_document_pick.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

PatientFileField::PatientFileField(const QString& label, bool required, bool canAttach, QWidget* parent)
    : AppFieldFrame(required ? label + QStringLiteral(" *") : label, new QWidget, parent)
    , m_canAttach(canAttach)
    , m_name(new ElidedLabel(QString(), input()))
    , m_pick(makeTextButton(QString(), input()))
    , m_remove(makeTextButton(QStringLiteral("Remover"), input()))
{
    auto* row = new QHBoxLayout(input());
    row->setContentsMargins(0, 0, 0, 0);
    // A stored name comes from the service: painted as plain text, two lines at most.
    m_name->setObjectName(QStringLiteral("patientFileName"));
    m_name->setMaxLines(2);
    row->addWidget(m_name, 1);
    m_pick->setObjectName(QStringLiteral("patientFilePick"));
    m_pick->setIcon(appIcon(AppIconKind::attachFile, appColors().sage600, 18));
    m_remove->setObjectName(QStringLiteral("patientFileRemove"));
    row->addWidget(m_pick);
    row->addWidget(m_remove);
    setHelperText(canAttach ? QStringLiteral("PDF, JPG, PNG, WebP ou GIF · Até 10 MB")
                            : QStringLiteral("Seu perfil não tem permissão para adicionar anexos."),
        2);
    if (required) {
        setValidator([this]() -> std::optional<QString> {
            return shownName().isEmpty() ? std::optional(QStringLiteral("Selecione um arquivo")) : std::nullopt;
        });
    }
    connect(m_pick, &QPushButton::clicked, this, &PatientFileField::pick);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_file.reset();
        m_stored.reset();
        redraw();
        Q_EMIT fileChanged(std::nullopt);
    });
    redraw();
}

void PatientFileField::setFile(const std::optional<PickedFile>& file)
{
    m_file = file;
    redraw();
}

void PatientFileField::setStoredFile(const std::optional<QJsonObject>& stored)
{
    m_stored = stored;
    redraw();
}

void PatientFileField::setEnabledForSaving(bool enabled)
{
    m_enabled = enabled;
    redraw();
}

QString PatientFileField::shownName() const
{
    if (m_file)
        return m_file->fileName;
    return m_stored ? m_stored->value(u"original_name").toString() : QString();
}

void PatientFileField::pick()
{
    m_picking = true;
    redraw();
    QCoro::Task<std::optional<PickedFile>> task = pickPatientDocument(this);
    whileAlive(
        this, std::move(task),
        [this](const std::optional<PickedFile>& file) {
            m_picking = false;
            if (file) {
                m_file = file;
                Q_EMIT fileChanged(file);
            }
            redraw();
        },
        [this](std::exception_ptr error) {
            m_picking = false;
            redraw();
            AppNotice::error(this, patientDocumentError(error));
        });
}

void PatientFileField::redraw()
{
    const bool hasFile = !shownName().isEmpty();
    m_name->setText(shownName());
    m_name->setVisible(hasFile);
    m_pick->setText(m_picking ? QStringLiteral("Abrindo…")
            : hasFile         ? QStringLiteral("Trocar arquivo")
                              : QStringLiteral("Selecionar arquivo"));
    m_pick->setEnabled(m_enabled && m_canAttach && !m_picking);
    m_remove->setVisible(hasFile);
    m_remove->setEnabled(m_enabled && !m_picking);
}

} // namespace oravela

#include "moc_patient_file_field.cpp"
