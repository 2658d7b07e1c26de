#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class PatientGrowthChart;

// Weight, pressure, pain and lab values the service read from the clinical notes, one chosen series at a
// time with its summary and chart, and the growth chart for a child.
class PatientRecordVitalsCard : public QWidget
{
    Q_OBJECT

public:
    explicit PatientRecordVitalsCard(QString patientId, QWidget* parent = nullptr);

    void load();
    void choose(const QString& choice);
    const QString& choice() const { return m_choice; }
    const LoadState<QJsonObject>& state() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Many choices in a narrow card wrap as chips under the title instead of a segmented row beside it.
    bool wantsChips(qsizetype choices) const;
    void redraw();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildBody(QWidget* parent);

    QString m_patientId;
    LoadState<QJsonObject> m_state;
    QString m_choice = QStringLiteral("weight");
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    QPointer<PatientGrowthChart> m_growth;
    bool m_chipHeader = false;
};

} // namespace oravela
