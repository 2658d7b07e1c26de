#pragma once

#include "features/medical_records/medical_record_slots.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

class EvolutionComposer;

// The note composer of the record page, or, while the patient's composer floats in the editor dock, a card
// that brings it back with its text.
class NewNoteCard : public QWidget
{
    Q_OBJECT

public:
    NewNoteCard(MedicalRecordPanelContext record, bool expandEditor, QWidget* parent = nullptr);

    EvolutionComposer* composer() const { return m_composer; }

private:
    void follow();
    QWidget* buildDetachedCard();

    MedicalRecordPanelContext m_record;
    bool m_expandEditor;
    QPointer<EvolutionComposer> m_composer;
    QPointer<QWidget> m_detached;
};

} // namespace oravela
