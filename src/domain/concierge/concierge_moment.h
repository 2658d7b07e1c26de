#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One moment around an appointment at which the concierge acts for a procedure, and what its automations
// may do there.
struct ConciergeMomentDef
{
    QString key;
    QString title;
    QString description;
    QString editorTitle;
    // The timing units offered, the first being a new automation's.
    QStringList offsetUnits;
    // Timing counts back from the appointment (a new automation goes "before").
    bool countsBefore = false;
    // The AI may write and schedule the messages from an instruction.
    bool autoModeAllowed = false;
    // The appointment's confirmation: the procedure chooses the agenda's, its own or none, and may use the
    // agenda's standard message.
    bool agendaConfirmation = false;
    bool updatesAppointmentStatus = false;
    // Answers after the execution: saved to the record, read by sentiment.
    bool postResponses = false;
    // Answers to a confirmation (confirmed, declined, unclear), one per day if asked.
    bool confirmationResponses = false;
    // Sends a marketing form, on booking or before or after the appointment.
    bool formMoment = false;

    // The first word of the title ("Confirmação", "Pré-execução").
    QString tabLabel() const;
};

// "confirmacao", "pre", "pos" and "remarket", in this order.
const QList<ConciergeMomentDef>& procedureConciergeMoments();
// "formulario".
const ConciergeMomentDef& formConciergeMoment();
// A procedure moment by its key, else the form moment when that is the key.
std::optional<ConciergeMomentDef> conciergeMomentByKey(const QString& key);

// Where the service keeps a moment's automations: the flow and the key of its configuration. "pos" and
// "remarket" share the flow "acompanhamento".
struct ConciergeFlowSlot
{
    QString moment;
    QString flow;
    QString configKey;
};

// The five moments in the order a flow's configuration is written.
const QList<ConciergeFlowSlot>& conciergeFlowSlots();
QString conciergeFlowOf(const QString& momentKey);

// "horas", "dias", … for a unit key; the key itself when it is none of the five.
QString conciergeUnitLabel(const QString& unit);

} // namespace oravela
