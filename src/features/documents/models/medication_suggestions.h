#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Where a medication suggestion comes from: "modelo Dor lombar", "da lista da clínica", "você, 3x",
// "clínica, 12x"; none for an unknown source or an earlier prescription never counted.
std::optional<QString> medicationSuggestionOrigin(const QJsonObject& suggestion);
// Its usual dosage, presentation, frequency and duration, as given, joined by " · ".
QString medicationSuggestionSubtitle(const QJsonObject& suggestion);

// The search field asks the service only for a text of this length or more.
inline constexpr int medicationSearchMinLength = 2;

// What a suggestion field offers for `text`: nothing while it reads the option just picked; every option
// when the text is blank or already one of them; else the options whose folded text holds the folded text.
QStringList medicationFieldOptions(
    const QStringList& options, const QString& text, const std::optional<QString>& picked);
// The routes the route field offers: the line's own first, then the standard routes not among them.
QStringList medicationRouteOptions(const QStringList& lineRoutes);

} // namespace oravela
