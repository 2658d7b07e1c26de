#pragma once

#include "features/clinical_history/models/procedure_catalog.h"

#include <QObject>

namespace oravela {

class MedicalRecordState;

// The procedure catalogue of one open record, read once after each load of the record and shared by the
// tabs that filter by it. A failed read keeps what was held: the catalogue only refines filters.
class ProcedureCatalogSource : public QObject
{
    Q_OBJECT

public:
    // The source of `state`, made (and first read, when the record has loaded) on the first call.
    static ProcedureCatalogSource* of(MedicalRecordState* state);

    const ProcedureCatalog& catalog() const { return m_catalog; }
    // Reads it again (after the categories were managed).
    void reload();

Q_SIGNALS:
    void changed();

private:
    explicit ProcedureCatalogSource(MedicalRecordState* state);

    ProcedureCatalog m_catalog;
};

} // namespace oravela
