#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace oravela {

class MedicalRecordState;

// Holds the prescriptions' history under the documents panel and makes it anew, so that it reads the
// prescriptions again, when one left the record from elsewhere on the page (the history tab's menu).
class PrescriptionHistoryHolder : public QWidget
{
    Q_OBJECT

public:
    using MakeView = std::function<QWidget*(QWidget* parent)>;

    PrescriptionHistoryHolder(MedicalRecordState* state, MakeView makeView, QWidget* parent = nullptr);

private:
    void rebuild();

    MakeView m_makeView;
    QPointer<QWidget> m_view;
};

} // namespace oravela
