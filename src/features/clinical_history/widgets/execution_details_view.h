#pragma once

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// What a recorded procedure consumed and the plan session it belongs to, loaded once when shown first.
class ExecutionDetailsView : public QWidget
{
    Q_OBJECT

public:
    ExecutionDetailsView(const QString& patientId, const QString& recordId, QWidget* parent = nullptr);

    bool hasLoaded() const { return m_loaded; }

private:
    void showDetails(const QJsonObject& details);
    void showText(const QString& text);
    void clear();

    QVBoxLayout* m_column;
    bool m_loaded = false;
};

// The plan line: its title and "sessão N", the blank ones left out.
QString executionPlanText(const QJsonObject& plan);

} // namespace oravela
