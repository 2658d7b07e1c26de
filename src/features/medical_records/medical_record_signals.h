#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

namespace oravela {

// A number that goes up by one with every change it announces; listeners reload on `changed`.
class ChangeCounter : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    int value() const { return m_value; }
    void increment();

private:
    int m_value = 0;
};

// Raised by every clinical note saved; the record page of the patient reloads on it.
extern const Provider<ChangeCounter> medicalRecordSavedProvider;
// Raised by the treatment plans panel after its plans changed; the open-quotes hint reloads on it.
extern const Provider<ChangeCounter> treatmentPlansChangedProvider;

} // namespace oravela
