/*
 * Computes every value from the contact, the clinic and one given moment, then replaces the
 * placeholders one key after another. Several keys share a value, so the date and the time agree
 * wherever they appear in a message.
 */
#include "features/whatsapp/quick_reply_variables.h"

#include <QRegularExpression>

#include <utility>

namespace oravela {

QString quickReplyGreeting(int hour)
{
    if (hour < 12)
        return QStringLiteral("bom dia");
    if (hour > 17)
        return QStringLiteral("boa noite");
    return QStringLiteral("boa tarde");
}

QString applyQuickReplyVariables(
    const QString& text, const std::optional<QString>& clinicName, const QString& contactName, const QDateTime& now)
{
    const QString name = contactName.trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The name is already trimmed, so the first piece is not blank: " Ana  Lima " gives "Ana".
    const QString firstName = name.isEmpty() ? QString() : name.split(blanks).constFirst();
    const QString clinic = clinicName.value_or(QString()).trimmed();
    const QString today = now.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = now.toString(QStringLiteral("HH:mm"));
    const std::pair<const char*, QString> values[] = { { "primeiro_nome", firstName }, { "nome", name },
        { "nome_paciente", name }, { "clinica", clinic }, { "data", today }, { "data_consulta", today },
        { "hora", time }, { "horario", time }, { "periodo_dia", quickReplyGreeting(now.time().hour()) } };
    QString filled = text;
    // The closing braces are part of the search, so "{{nome}}" leaves "{{nome_paciente}}" alone. A
    // key with an empty value is removed from the text.
    for (const auto& [key, value] : values)
        filled.replace(QStringLiteral("{{") + QLatin1String(key) + QStringLiteral("}}"), value);
    return filled;
}

} // namespace oravela
