#include "features/patients/form/patient_identity_document_block.h"

#include "core/widgets/buttons/app_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace oravela {

PatientIdentityDocumentBlock::PatientIdentityDocumentBlock(QWidget* parent)
    : QWidget(parent)
    , m_progress(new QProgressBar(this))
    , m_message(new QLabel(this))
    , m_file(new QLabel(this))
    , m_again(makeTextButton(QStringLiteral("Ler novamente"), this))
    , m_remove(makeTextButton(QStringLiteral("Remover arquivo"), this))
{
    setObjectName(QStringLiteral("patientIdentityDocumentBlock"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(4);
    // The reading's message and the picked file's name are not ours: shown as typed, never as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_file->setTextFormat(Qt::PlainText);
    m_file->setWordWrap(true);
    m_file->setProperty("textRole", QStringLiteral("muted"));
    layout->addWidget(m_progress);
    layout->addWidget(m_message);
    layout->addWidget(m_file);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_again);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_again, &QPushButton::clicked, this, &PatientIdentityDocumentBlock::readAgainRequested);
    connect(m_remove, &QPushButton::clicked, this, &PatientIdentityDocumentBlock::removeRequested);
}

void PatientIdentityDocumentBlock::present(
    const QString& fileName, const QString& message, bool reading, bool canRead, bool canRemove)
{
    m_progress->setVisible(reading);
    m_message->setText(reading  ? QStringLiteral("Lendo o documento…")
            : message.isEmpty() ? QStringLiteral("Documento selecionado.")
                                : message);
    m_file->setText(fileName + QStringLiteral(" será guardado nos Anexos ao salvar o paciente."));
    m_again->setEnabled(canRead);
    m_remove->setEnabled(canRemove);
    setVisible(true);
}

QString PatientIdentityDocumentBlock::messageText() const { return m_message->text(); }

} // namespace oravela

#include "moc_patient_identity_document_block.cpp"
