#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela::template_rows {

QString idOf(const QJsonObject& record);
// "Modelo" for a template without title.
QString titleOf(const QJsonObject& record);
bool isTopic(const QJsonObject& record);
bool hasStoredFile(const QJsonObject& record);
// "draft" "Rascunho", "published" "Publicado", anything else as it came.
QString statusLabel(const QString& status);
// Type, "Tópico", status and, while searching, "em <folder>", joined with " · ".
QString subtitleOf(const QJsonObject& record, const JsonList& folders, bool searching);
// Whether subtitleOf() is not empty, mostly told by the status alone.
bool hasSubtitle(const QJsonObject& record, const JsonList& folders, bool searching);
QString countLabel(qsizetype count);
QString emptyLabel(bool trash, bool filtered);
// "Marque os modelos", "1 marcado", "3 marcados".
QString pickLabel(qsizetype marked);
QString moveOneTitle(const QJsonObject& record);
QString moveManyTitle(qsizetype count);
// The listed templates that are marked, in list order.
QStringList pickedInOrder(const JsonList& listed, const QSet<QString>& picked);
// The folder all of them lie in ("__root__" when none has one); empty when they lie apart.
QString sharedFolderOf(const JsonList& listed, const QStringList& ids);

} // namespace oravela::template_rows
