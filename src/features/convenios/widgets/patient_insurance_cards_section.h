#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace oravela {

// The "Carteirinhas" of the patient page: the patient's insurance cards, added, edited and deleted by users
// who may update patients. After a change it tells `onChanged` (the page reloads the patient).
class PatientInsuranceCardsSection : public QWidget
{
    Q_OBJECT

public:
    PatientInsuranceCardsSection(QString patientId, std::function<void()> onChanged, QWidget* parent = nullptr);
    ~PatientInsuranceCardsSection() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    void openForm(const std::optional<QJsonObject>& card);
    void deleteCard(const QJsonObject& card);

private:
    void redraw();
    QWidget* cardTile(const QJsonObject& card, bool mayUpdate, QWidget* parent);
    bool mayUpdate() const;

    QString m_patientId;
    std::function<void()> m_onChanged;
    LoadState<JsonList> m_state;
    QString m_error;
    QWidget* m_create = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace oravela
