#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

// A patient's approved, active treatment plans with, per item, what was sold, done, booked and is left to
// book. It loads once when built; its retry loads again.
class AppointmentPlansSummary final : public QWidget
{
    Q_OBJECT

public:
    AppointmentPlansSummary(QString patientId, QWidget* parent = nullptr);

    struct PlanEntry
    {
        QJsonObject plan;
        JsonList groups;
    };

signals:
    // The record's treatment tab was asked for.
    void recordRequested(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void showLoaded();
    void showState(QWidget* state);
    QWidget* buildPlan(const PlanEntry& entry, QWidget* parent) const;
    QWidget* buildLink(QWidget* parent);

    QString m_patientId;
    std::optional<QList<PlanEntry>> m_entries;
    int m_loadNumber = 0;
    bool m_wide = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_shown = nullptr;
};

} // namespace oravela
