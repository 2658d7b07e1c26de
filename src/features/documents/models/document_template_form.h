#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// What the template editor keeps besides its text fields: the record's own values, and who may see it.
struct DocumentTemplateState
{
    QString documentType = QStringLiteral("template");
    std::optional<QString> documentTypeId;
    QString status = QStringLiteral("published");
    QJsonValue patientId = QJsonValue::Null;
    std::optional<QString> folderId;
    std::optional<QJsonObject> storedFile;

    // Who may see it: the whole clinic, or the chosen members (never the signed-in user, who always sees it).
    bool wholeClinic = true;
    QSet<qint64> viewerIds;
    // What the service holds; a viewers list never read is never written (it would open a restricted
    // template to everyone).
    bool viewersRead = false;
    bool loadedWholeClinic = false;
    QSet<qint64> loadedViewerIds;

    // The record's values, as a load replaces them.
    void readRecord(const QJsonObject& record);
    // The viewers answer, for the signed-in user `self`.
    void readViewers(const QJsonObject& answer, std::optional<qint64> self);

    // The body of a create or update. The text goes even when emptied, so clearing a template's text
    // really clears it.
    QJsonObject body(const QString& title, const QString& plainText, const QJsonArray& ops) const;

    bool viewersChanged() const;
    // The ids to write, or none when nothing is to be written.
    std::optional<QList<qint64>> viewersToWrite(bool isNew, std::optional<qint64> self) const;
    QString viewersSummary() const;
};

// "Raiz (sem pasta)", then the folders depth first by name, children indented; an unknown current folder
// is kept as "Pasta atual".
QList<AppSelectOption> documentFolderOptions(const JsonList& folders, const std::optional<QString>& current);

} // namespace oravela
