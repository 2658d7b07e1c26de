/*
 * Keeps one catalogue per record state by living as its direct child, which is also how `of` finds
 * it again. Each change signal of the state starts another read.
 */
#include "features/clinical_history/services/procedure_catalog_source.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/medical_records/medical_record_state.h"

namespace oravela {

ProcedureCatalogSource* ProcedureCatalogSource::of(MedicalRecordState* state)
{
    if (auto* source = state->findChild<ProcedureCatalogSource*>(QString(), Qt::FindDirectChildrenOnly))
        return source;
    return new ProcedureCatalogSource(state);
}

ProcedureCatalogSource::ProcedureCatalogSource(MedicalRecordState* state)
    : QObject(state)
{
    connect(state, &Notifier::changed, this, &ProcedureCatalogSource::reload);
    // A state that loaded earlier has already sent its signal, so the first read has to start
    // here.
    if (state->hasLoaded())
        reload();
}

void ProcedureCatalogSource::reload()
{
    whileAlive(
        this, readProvider(medicalRecordApiProvider).getMedicalRecordProcedureCatalog(),
        [this](const QJsonObject& reply) {
            // Stored before the signal, so that listeners calling catalog() get the new one.
            m_catalog = ProcedureCatalog::fromReply(reply);
            Q_EMIT changed();
        },
        [](const std::exception_ptr&) {});
}

} // namespace oravela

#include "moc_procedure_catalog_source.cpp"
