#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The line under "Recibos do Receita Saúde": where the file goes, and the payments left out for naming no
// professional.
QString receitaSaudeSubtitle(const QJsonObject& summary);
// What a professional's choice says: the profile data still missing, else the receipts and their total.
QString receitaSaudeChoiceText(const QJsonObject& professional);
// Why a professional cannot have the file yet; none when nothing is missing.
std::optional<QString> receitaSaudeBlocked(const QJsonObject& professional);
// The payments left out for a patient without CPF, each patient named once; none when there are none.
std::optional<QString> receitaSaudeSkippedNotice(const QJsonObject& professional);
// "receita_saude_2026-01": the month of the first day; only a real yyyy-MM-dd day is used.
QString receitaSaudeFileName(const QString& from);

} // namespace oravela
