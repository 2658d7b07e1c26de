#pragma once

#include "core/json/json_read.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace oravela {

class MedicalRecordState;

// Holds the prescriptions' history under the documents panel and makes it anew, so that it reads the
// prescriptions again, whenever the record's own list of them changed (one deleted from the history tab, say).
class PrescriptionHistoryHolder : public QWidget
{
    Q_OBJECT

public:
    using MakeView = std::function<QWidget*(QWidget* parent)>;

    PrescriptionHistoryHolder(MedicalRecordState* state, MakeView makeView, QWidget* parent = nullptr);

private:
    void followRecord();
    void rebuild();

    QPointer<MedicalRecordState> m_state;
    MakeView m_makeView;
    JsonList m_shownFor;
    QPointer<QWidget> m_view;
};

} // namespace oravela
