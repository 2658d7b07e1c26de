/*
 * Supplies the fixed choices for composing a reminder message, namely placeholders, date formats
 * and emojis, and checks that its follow-ups still use the same wording. The lists are rebuilt on
 * each call, so a caller may change its copy freely. Placeholders are inserted into the message as
 * literal text and nothing here replaces them with values.
 */
#include "features/reminders/models/reminder_variables.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

// The "Data" entry has an empty text on purpose: it inserts nothing itself, and the placeholder
// comes from one of the reminderDateFormats entries. Code that walks this list has to treat an
// empty text as that submenu.
QList<ReminderVariable> reminderVariables(bool withConfirmationLink)
{
    QList<ReminderVariable> entries {
        { QStringLiteral("Primeiro nome"), QStringLiteral("{primeiro_nome}") },
        { QStringLiteral("Nome completo"), QStringLiteral("{nome}") },
        { QStringLiteral("Tratamento (Sr./Sra.)"), QStringLiteral("{tratamento}") },
        { QStringLiteral("Data"), QString() },
        { QStringLiteral("Dia da semana"), QStringLiteral("{dia_semana}") },
        { QStringLiteral("Hora"), QStringLiteral("{hora}") },
        { QStringLiteral("Todos os horários do dia"), QStringLiteral("{horarios_do_dia}") },
        { QStringLiteral("Serviço"), QStringLiteral("{servico}") },
        { QStringLiteral("Profissional"), QStringLiteral("{profissional}") },
        { QStringLiteral("Período do dia"), QStringLiteral("{periodo_dia}") },
        { QStringLiteral("Clínica"), QStringLiteral("{nome_clinica}") },
        { QStringLiteral("Endereço da clínica"), QStringLiteral("{endereco_clinica}") },
    };
    if (withConfirmationLink)
        entries.append({ QStringLiteral("Link de confirmação"), QStringLiteral("{link_confirmacao}") });
    return entries;
}

// The labels show one sample date, 12 October 2026, in each format, so they are fixed examples and
// not today's date. The format follows a colon inside the placeholder; plain {data} is the default
// form.
QList<ReminderVariable> reminderDateFormats()
{
    return {
        { QStringLiteral("12/10/2026 (padrão)"), QStringLiteral("{data}") },
        { QStringLiteral("12/10"), QStringLiteral("{data:dd/MM}") },
        { QStringLiteral("12/10/26"), QStringLiteral("{data:dd/MM/yy}") },
        { QStringLiteral("12 de outubro"), QStringLiteral("{data:long}") },
        { QStringLiteral("12 de outubro de 2026"), QStringLiteral("{data:long_year}") },
    };
}

QStringList reminderEmojis()
{
    // The heart and the warning sign carry the variation selector U+FE0F, which asks for the
    // coloured emoji form; without it they may be drawn as plain text symbols.
    return { QStringLiteral("😊"), QStringLiteral("👍"), QStringLiteral("🙏"), QStringLiteral("📅"), QStringLiteral("⏰"),
        QStringLiteral("✅"), QStringLiteral("❌"), QStringLiteral("📍"), QStringLiteral("💬"), QStringLiteral("📞"),
        QStringLiteral("👋"), QStringLiteral("🎉"), QStringLiteral("⭐"), QStringLiteral("❤\uFE0F"), QStringLiteral("💙"),
        QStringLiteral("😉"), QStringLiteral("🤝"), QStringLiteral("🩺"), QStringLiteral("💊"),
        QStringLiteral("⚠\uFE0F") };
}

bool chargeStillSaysConsulta(bool requiresResponse, const QString& message, const QStringList& followUps)
{
    // Static, so the pattern is compiled once and shared by later calls.
    static const QRegularExpression consulta(QStringLiteral("\\bconsultas?\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // A message that still has the word ends the check, since the follow-ups then agree with it.
    // "Seu horário é amanhã" with a follow-up "Confirma a consulta?" gives true; an empty
    // follow-up list gives false.
    if (!requiresResponse || consulta.match(message).hasMatch())
        return false;
    return std::any_of(
        followUps.begin(), followUps.end(), [](const QString& text) { return consulta.match(text).hasMatch(); });
}

} // namespace oravela
