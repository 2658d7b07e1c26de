/*
 * Describes two message flows and converts their blocks between JSON and PatientOutreachBlock. A
 * flow's kind selects its key, its block keys and the variables its messages offer. fromConfig
 * reads a block with defaults for what is missing, toConfig writes it back, and
 * patientOutreachSaveBody puts the edited blocks into the loaded config under their keys.
 */
#include "features/patients/models/patient_outreach_block.h"

#include "core/json/json_read.h"

namespace oravela {

QString patientOutreachFlowKey(PatientOutreachKind kind)
{
    return kind == PatientOutreachKind::cadastro ? QStringLiteral("cadastro") : QStringLiteral("aniversario");
}

QStringList patientOutreachBlockKeys(PatientOutreachKind kind)
{
    // The order matters: patientOutreachSaveBody pairs keys and blocks by position, so blocks must
    // be listed in this same order.
    return kind == PatientOutreachKind::cadastro ? QStringList { QStringLiteral("envio"), QStringLiteral("follow_up") }
                                                 : QStringList { QStringLiteral("previa"), QStringLiteral("dia") };
}

QList<std::pair<QString, QString>> patientOutreachVariables(PatientOutreachKind kind)
{
    // The registration link is offered in this flow only; form of address, age and birthday only
    // in the other.
    if (kind == PatientOutreachKind::cadastro)
        return { { QStringLiteral("Primeiro nome"), QStringLiteral("{primeiro_nome}") },
            { QStringLiteral("Nome completo"), QStringLiteral("{nome}") },
            { QStringLiteral("Clínica"), QStringLiteral("{clinica}") },
            { QStringLiteral("Link do cadastro"), QStringLiteral("{link}") } };
    return { { QStringLiteral("Primeiro nome"), QStringLiteral("{primeiro_nome}") },
        { QStringLiteral("Nome completo"), QStringLiteral("{nome}") },
        { QStringLiteral("Pronome (Sr./Sra.)"), QStringLiteral("{pronome_tratamento}") },
        { QStringLiteral("Idade"), QStringLiteral("{idade}") },
        { QStringLiteral("Data do aniversário"), QStringLiteral("{data_aniversario}") },
        { QStringLiteral("Clínica"), QStringLiteral("{clinica}") } };
}

PatientOutreachBlock PatientOutreachBlock::fromConfig(const QJsonObject& config)
{
    PatientOutreachBlock block;
    // Only a JSON true switches the block on; a missing value, 1 or "true" leaves it off.
    block.enabled = config.value(u"enabled") == QJsonValue(true);
    block.message = config.value(u"message").toString();
    block.attachmentFileId = readOptionalText(config, u"attachment_file_id");
    block.attachmentName = readOptionalText(config, u"attachment_name");
    // These fallbacks repeat the member defaults in the struct, so change both together.
    block.mode = config.value(u"mode").toString(QStringLiteral("month_start"));
    block.daysBefore = jsonWholePart(config.value(u"days_before")).value_or(7);
    block.daysAfter = jsonWholePart(config.value(u"days_after")).value_or(2);
    block.maxAttempts = jsonWholePart(config.value(u"max_attempts")).value_or(1);
    return block;
}

QJsonObject PatientOutreachBlock::toConfig() const
{
    // An absent attachment is written as an explicit null, so the key is still present in the
    // saved block.
    const auto textOrNull
        = [](const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null); };
    return QJsonObject { { "enabled", enabled }, { "message", message.trimmed() },
        { "attachment_file_id", textOrNull(attachmentFileId) }, { "attachment_name", textOrNull(attachmentName) },
        { "mode", mode }, { "days_before", daysBefore }, { "days_after", daysAfter }, { "max_attempts", maxAttempts } };
}

QJsonObject patientOutreachSaveBody(
    bool enabled, QJsonObject loadedConfig, const QStringList& keys, const QList<PatientOutreachBlock>& blocks)
{
    // Stops at the shorter list: with two keys and one block, only the first key is replaced and
    // the second keeps its loaded value. loadedConfig is a by-value copy, so the caller's object
    // does not change.
    for (qsizetype i = 0; i < keys.size() && i < blocks.size(); ++i)
        loadedConfig.insert(keys.at(i), blocks.at(i).toConfig());
    return QJsonObject { { "enabled", enabled }, { "config", loadedConfig } };
}

QString patientOutreachDaysLabel(qint64 days)
{
    // Only 1 takes the singular, so 0 gives "0 dias".
    return days == 1 ? QStringLiteral("1 dia") : QString::number(days) + QStringLiteral(" dias");
}

QString patientOutreachTimesLabel(qint64 times)
{
    return times == 1 ? QStringLiteral("1 vez") : QString::number(times) + QStringLiteral(" vezes");
}

} // namespace oravela
