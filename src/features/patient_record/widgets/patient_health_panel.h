#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class PatientRecordVitalsCard;

// The health tab: the vitals read from the clinical notes, then what the patient shares from the phone,
// one card per metric and a chart of the chosen metric over 7, 30 or 90 days.
class PatientHealthPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PatientHealthPanel(QString patientId, QWidget* parent = nullptr);

    void load();
    void chooseMetric(const QString& type);
    void chooseDays(int days);
    const LoadState<QJsonObject>& state() const { return m_state; }
    const QString& metric() const { return m_type; }
    int days() const { return m_days; }

private:
    void redraw();
    QWidget* buildCards(const QJsonObject& reply, QWidget* parent);
    QWidget* buildChart(const QJsonObject& reply, QWidget* parent);

    QString m_patientId;
    LoadState<QJsonObject> m_state;
    QString m_type = QStringLiteral("steps");
    int m_days = 30;
    PatientRecordVitalsCard* m_vitals;
    QVBoxLayout* m_column;
    QWidget* m_section = nullptr;
};

} // namespace oravela
