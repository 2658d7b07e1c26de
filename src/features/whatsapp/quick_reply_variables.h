#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

// Fills the quick-reply placeholders of a ready message ("{{primeiro_nome}}", "{{nome}}", "{{nome_paciente}}",
// "{{clinica}}", "{{data}}", "{{data_consulta}}", "{{hora}}", "{{horario}}", "{{periodo_dia}}"), in that order,
// so a value holding a later placeholder is filled too. `now` is the clinic's wall clock; any other text
// between double braces stays as written.
QString applyQuickReplyVariables(
    const QString& text, const std::optional<QString>& clinicName, const QString& contactName, const QDateTime& now);

// "bom dia" before noon, "boa tarde" until 17:59, "boa noite" from 18:00.
QString quickReplyGreeting(int hour);

} // namespace oravela
