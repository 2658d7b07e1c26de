#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QAbstractButton;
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
    // Asks, then deletes the card once however often it is pressed; `button` shows it under way.
    void deleteCard(const QJsonObject& card, QAbstractButton* button = nullptr);

private:
    void redraw();
    // The cards and the patient page behind them read again.
    void reloadAll();
    QWidget* cardTile(const QJsonObject& card, bool mayUpdate, QWidget* parent);
    bool mayUpdate() const;

    QString m_patientId;
    std::function<void()> m_onChanged;
    LoadState<JsonList> m_state;
    QString m_error;
    // The cards whose deletion is asked or on its way.
    QSet<QString> m_deleting;
    QWidget* m_create = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace oravela
