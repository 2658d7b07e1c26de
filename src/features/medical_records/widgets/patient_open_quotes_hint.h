#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace oravela {

// How many of the patient's treatment-plan budgets are still open, and their value; leads to the financial
// tab. Takes no space when none is open, and reloads when the plans change.
class PatientOpenQuotesHint : public QWidget
{
    Q_OBJECT

public:
    // Without `onTap` the hint is shown but leads nowhere.
    PatientOpenQuotesHint(QString patientId, std::function<void()> onTap, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);

private:
    void load();
    void redraw();

    QString m_patientId;
    std::function<void()> m_onTap;
    LoadState<QJsonObject> m_state;
    QPushButton* m_button = nullptr;
};

} // namespace oravela
