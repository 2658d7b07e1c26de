#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace oravela {

class ClinicClock;

// The patient panel's blocks. A titled block: the title in capitals, small and muted, then its rows.
QWidget* whatsAppPanelSection(const QString& title, const QList<QWidget*>& rows);
// Allergies, important notes and an overdue installment, each in its tinted box.
QList<QWidget*> whatsAppPatientAlerts(const QJsonObject& patient, const std::optional<QJsonObject>& summary);
// "Paciente": the name as a link to the record, age, insurance, origin, last visit (clinic day), tags.
QWidget* whatsAppIdentitySection(const QJsonObject& patient, const ClinicClock& clock);
// "Próximas consultas": the first three upcoming appointments on the clinic's clock.
QWidget* whatsAppUpcomingSection(const JsonList& appointments, const ClinicClock& clock);
// "Financeiro" and, when there are plans, "Plano ativo"/"Planos ativos"; amounts hidden when the service
// withholds them.
QList<QWidget*> whatsAppMoneySections(const QJsonObject& summary);
// "Orçamentos em aberto", or nothing without open quotes. Quote values always show.
QWidget* whatsAppOpenQuotesSection(const QJsonObject& quotes);

} // namespace oravela
