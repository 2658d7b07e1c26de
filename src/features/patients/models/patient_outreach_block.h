#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// The two automatic WhatsApp flows the patients settings edit: the message that goes with a registration
// link (and its reminder), and the birthday messages.
enum class PatientOutreachKind {
    cadastro,
    aniversario,
};

QString patientOutreachFlowKey(PatientOutreachKind kind);
QStringList patientOutreachBlockKeys(PatientOutreachKind kind);
// The variables a message may carry, as (label, token).
QList<std::pair<QString, QString>> patientOutreachVariables(PatientOutreachKind kind);

// One message of a flow. Every block carries the same keys whatever its flow uses, so a save writes them
// all back.
struct PatientOutreachBlock
{
    bool enabled = false;
    QString message;
    std::optional<QString> attachmentFileId;
    std::optional<QString> attachmentName;
    QString mode = QStringLiteral("month_start");
    qint64 daysBefore = 7;
    qint64 daysAfter = 2;
    qint64 maxAttempts = 1;

    static PatientOutreachBlock fromConfig(const QJsonObject& config);
    QJsonObject toConfig() const;
    bool hasAttachment() const { return attachmentFileId.has_value() || attachmentName.has_value(); }
};

// The flow as a save sends it: the switch, and the loaded config with each block replaced (keys the tab
// does not know go back unchanged).
QJsonObject patientOutreachSaveBody(
    bool enabled, QJsonObject loadedConfig, const QStringList& keys, const QList<PatientOutreachBlock>& blocks);

// "1 dia"/"3 dias", "1 vez"/"2 vezes".
QString patientOutreachDaysLabel(qint64 days);
QString patientOutreachTimesLabel(qint64 times);

} // namespace oravela
