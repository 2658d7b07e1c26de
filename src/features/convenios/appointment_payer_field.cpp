/*
 * Lets the user choose who pays for an appointment and which of the patient's cards it uses. The
 * constructor draws the given choice, then starts two independent reads, insurers and cards, which
 * may end in either order. A pick in either select, like the correction made when cards arrive,
 * goes through report(), which stores the pair, redraws and emits changed. redraw() derives the
 * whole display from the members, so they must be set before it runs.
 */
#include "features/convenios/appointment_payer_field.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/models/insurance_card_rules.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

AppointmentPayerField::AppointmentPayerField(
    std::optional<QString> patientId, std::optional<QString> insurerId, std::optional<QString> cardId, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_insurerId(std::move(insurerId))
    , m_cardId(std::move(cardId))
{
    setObjectName(QStringLiteral("appointmentPayerField"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_payer = new AppSelectField(QStringLiteral("Quem paga"), this);
    m_payer->setObjectName(QStringLiteral("appointmentPayer"));
    // Up to fifteen options stay a plain drop-down.
    m_payer->setSearchableFrom(16);
    // A null value is "Particular" and drops the insurer and the card together. For an insurer the
    // card is chosen anew, so the former insurer's card is not carried over. While the cards are
    // still loading the choice is made on an empty list, and syncCard() looks again when they
    // arrive.
    connect(m_payer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const std::optional<QString> insurer = value.isNull() ? std::nullopt : std::optional(value.toString());
        report(insurer, insurer ? activeInsuranceCardId(m_cards.value_or(JsonList {}), insurer) : std::nullopt);
    });
    column->addWidget(m_payer);
    m_card = new AppSelectField(QStringLiteral("Carteirinha"), this);
    m_card->setObjectName(QStringLiteral("appointmentInsuranceCard"));
    m_card->setPlaceholder(QStringLiteral("Escolha a carteirinha"));
    m_card->setSearchableFrom(16);
    connect(m_card, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        report(m_insurerId, value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    column->addWidget(m_card);
    m_noCard = new QLabel(QStringLiteral("O paciente não tem carteirinha deste convênio. Dá para cadastrar na ficha do "
                                         "paciente, em Carteirinhas."),
        this);
    m_noCard->setObjectName(QStringLiteral("appointmentNoInsuranceCard"));
    m_noCard->setWordWrap(true);
    m_noCard->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noCard);
    // Needs all three child widgets, as redraw() touches each of them. The loads come after it
    // because loadCards() redraws too.
    redraw();
    loadInsurers();
    loadCards();
}

void AppointmentPayerField::setPatientId(std::optional<QString> patientId)
{
    if (patientId == m_patientId)
        return;
    m_patientId = std::move(patientId);
    loadCards();
}

void AppointmentPayerField::loadInsurers()
{
    whileAlive(
        this, readProvider(tissApiProvider).getHealthInsurerOptions(),
        [this](JsonList insurers) {
            // An appointment of an insurer no longer offered keeps showing its choice.
            if (m_insurerId && !recordWithId(insurers, m_insurerId))
                insurers.append(
                    QJsonObject { { "id", *m_insurerId }, { "name", QStringLiteral("Convênio desativado") } });
            m_insurers = std::move(insurers);
            redraw();
        },
        // Without the list the field offers no other insurer; one already chosen stays, by the general name:
        // a failed read says nothing of whether it was deactivated.
        [this](std::exception_ptr) {
            // An empty list, unlike nullopt, means the read has ended, so redraw() enables the
            // select. With no insurer chosen the whole field then hides, as only "Particular"
            // would be left to offer.
            m_insurers = JsonList {};
            if (m_insurerId)
                m_insurers->append(QJsonObject { { "id", *m_insurerId }, { "name", QStringLiteral("Convênio") } });
            redraw();
        });
}

void AppointmentPayerField::loadCards()
{
    // Without a value the cards are unknown, so redraw() hides both the card select and the note
    // that the patient has none. An empty list would show that note before the answer came.
    m_cards.reset();
    // Raised even when there is no patient, so that an answer still on its way is dropped. Going
    // from patient A to B and back to A gives tickets 1, 2 and 3: the first answer names the right
    // patient but is refused by its ticket.
    const quint64 ticket = ++m_cardsTicket;
    redraw();
    if (!m_patientId)
        return;
    const QString asked = *m_patientId;
    whileAlive(
        this, readProvider(patientRecordApiProvider).getPatientInsuranceCards(asked),
        [this, ticket, asked](JsonList cards) {
            // Only the answer for the patient shown now counts.
            if (ticket != m_cardsTicket || m_patientId != asked)
                return;
            m_cards = std::move(cards);
            redraw();
            // Comes after m_cards is stored, which it reads. It may report another card, which
            // redraws again and emits changed.
            syncCard();
        },
        [](std::exception_ptr) {
            // Silent: no card choice is offered until a read succeeds.
        });
}

// The outer optional says whether the card has to change, the inner one which card to take,
// possibly none. With the outer one empty nothing is reported and no signal goes out.
void AppointmentPayerField::syncCard()
{
    if (const std::optional<std::optional<QString>> card
        = syncedInsuranceCard(m_cards.value_or(JsonList {}), m_insurerId, m_cardId))
        report(m_insurerId, *card);
}

void AppointmentPayerField::report(std::optional<QString> insurerId, std::optional<QString> cardId)
{
    // Both members are set before the signal, so a listener that calls insurerId() or cardId()
    // reads the same pair it was handed. The pair is not compared with the former one: every call
    // emits.
    m_insurerId = std::move(insurerId);
    m_cardId = std::move(cardId);
    redraw();
    Q_EMIT changed(m_insurerId, m_cardId);
}

void AppointmentPayerField::redraw()
{
    const JsonList insurers = m_insurers.value_or(JsonList {});
    // A chosen insurer keeps the field visible while the list is still loading or after its read
    // failed.
    setVisible(m_insurerId || !insurers.isEmpty());
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Particular") } };
    for (const QJsonObject& insurer : insurers)
        options.append({ healthInsurerId(insurer), readText(insurer, u"name", QStringLiteral("Convênio")) });
    m_payer->setOptions(options);
    m_payer->setValue(m_insurerId ? QVariant(*m_insurerId) : QVariant());
    m_payer->setEnabled(m_insurers.has_value());
    QString helper;
    if (m_insurerId) {
        // The insurer is not found while the list loads, and a placeholder entry carries no kind,
        // which counts as an ANS operator. Both cases get the text of an insurer that pays.
        const std::optional<QJsonObject> chosen = recordWithId(insurers, m_insurerId);
        helper = chosen && healthInsurerKindOf(*chosen) == discountCardKind
            ? QStringLiteral("Cartão de desconto: o paciente paga o preço do cartão.")
            : QStringLiteral("O convênio paga: o paciente não é cobrado por este atendimento.");
    }
    m_payer->setHelperText(helper, 2);

    const JsonList cards = insuranceCardsOf(m_cards.value_or(JsonList {}), m_insurerId);
    // With "Particular", no patient or cards not read yet, neither the select nor the note shows.
    // Otherwise exactly one does: a patient with two cards, both of another insurer, gets the
    // note.
    const bool cardsShown = m_insurerId && m_patientId && m_cards;
    m_card->setVisible(cardsShown && !cards.isEmpty());
    m_noCard->setVisible(cardsShown && cards.isEmpty());
    QList<AppSelectOption> cardOptions;
    for (const QJsonObject& card : cards)
        cardOptions.append({ jsonIdAsString(card.value(u"id")).value_or(QString()), insuranceCardChoiceLabel(card) });
    m_card->setOptions(cardOptions);
    m_card->setValue(m_cardId ? QVariant(*m_cardId) : QVariant());
}

} // namespace oravela

#include "moc_appointment_payer_field.cpp"
