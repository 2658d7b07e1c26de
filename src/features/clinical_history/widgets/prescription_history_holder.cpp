/*
 * Keeps a single view made by the supplied function and swaps it for a new one each time the state
 * reports a removed prescription.
 */
#include "features/clinical_history/widgets/prescription_history_holder.h"

#include "features/medical_records/medical_record_state.h"

#include <QVBoxLayout>

#include <utility>

namespace oravela {

PrescriptionHistoryHolder::PrescriptionHistoryHolder(MedicalRecordState* state, MakeView makeView, QWidget* parent)
    : QWidget(parent)
    , m_makeView(std::move(makeView))
{
    setObjectName(QStringLiteral("prescriptionHistoryHolder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(state, &MedicalRecordState::prescriptionRemoved, this, &PrescriptionHistoryHolder::rebuild);
}

void PrescriptionHistoryHolder::rebuild()
{
    // Deletion is deferred because the old view's own code may still be running; hiding it avoids
    // showing two views meanwhile.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = m_makeView ? m_makeView(this) : nullptr;
    if (m_view) {
        layout()->addWidget(m_view);
        m_view->show();
    }
}

} // namespace oravela

#include "moc_prescription_history_holder.cpp"
