#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace oravela {

class AppSelectField;

// The "Quem paga" of the appointment form: "Particular" or one of the clinic's insurers, and then which of
// the patient's cards of that insurer the appointment uses. Every change is reported as the pair (insurer,
// card). When the patient's cards arrive the card reported is made to belong to the chosen insurer: the first
// active card of that insurer is chosen by itself.
class AppointmentPayerField : public QWidget
{
    Q_OBJECT

public:
    AppointmentPayerField(std::optional<QString> patientId, std::optional<QString> insurerId,
        std::optional<QString> cardId, QWidget* parent = nullptr);

    // Another patient: the cards are asked again; an answer for the previous patient is dropped.
    void setPatientId(std::optional<QString> patientId);
    std::optional<QString> insurerId() const { return m_insurerId; }
    std::optional<QString> cardId() const { return m_cardId; }
    const std::optional<JsonList>& insurers() const { return m_insurers; }
    const std::optional<JsonList>& cards() const { return m_cards; }
    AppSelectField* payerSelect() const { return m_payer; }
    AppSelectField* cardSelect() const { return m_card; }

Q_SIGNALS:
    void changed(const std::optional<QString>& insurerId, const std::optional<QString>& cardId);

private:
    void loadInsurers();
    void loadCards();
    void syncCard();
    void report(std::optional<QString> insurerId, std::optional<QString> cardId);
    void redraw();

    std::optional<QString> m_patientId;
    std::optional<QString> m_insurerId;
    std::optional<QString> m_cardId;
    std::optional<JsonList> m_insurers;
    std::optional<JsonList> m_cards;
    quint64 m_cardsTicket = 0;
    AppSelectField* m_payer = nullptr;
    AppSelectField* m_card = nullptr;
    QLabel* m_noCard = nullptr;
};

} // namespace oravela
