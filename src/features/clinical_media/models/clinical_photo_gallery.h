#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// What the gallery shows of one patient's photos: the open folder (none: the loose photos), the days
// kept and the order.
struct ClinicalPhotoView
{
    std::optional<QString> folderId;
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool newestFirst = true;
};

// One row of the folder tree: a folder reachable from the top and how deep it lies (top level: 1).
struct ClinicalPhotoFolderRow
{
    QJsonObject folder;
    int depth = 1;
};

// The photo's date as a clinic wall-clock value (flagged UTC, so values compare as written); a missing or
// unreadable date is the epoch's first instant, so it sorts as the oldest.
QDateTime clinicalPhotoDate(const QJsonObject& photo);
// The photo's day on the clinic's clock; none when the date is missing or unreadable.
std::optional<QDate> clinicalPhotoDay(const QJsonObject& photo);
// The folder id of a photo; none for a loose photo.
std::optional<QString> clinicalPhotoFolderId(const QJsonObject& photo);

// The photos of the open folder whose day lies in the range, in the chosen order.
JsonList visibleClinicalPhotos(const JsonList& photos, const ClinicalPhotoView& view);
// The photos lying directly in the folder (none: the loose ones).
int clinicalPhotosInFolder(const JsonList& photos, const std::optional<QString>& folderId);
// "Soltas" for the loose photos or a folder that is missing or has no name.
QString clinicalPhotoFolderName(const JsonList& folders, const std::optional<QString>& folderId);
bool hasClinicalPhotoFolder(const JsonList& folders, const QString& folderId);
// The folders in depth-first order from the top level; folders whose parent is not loaded are left out.
QList<ClinicalPhotoFolderRow> clinicalPhotoFolderRows(const JsonList& folders);

// "Antes" / "Depois" for "before" / "after"; empty for anything else.
QString beforeAfterLabel(const QJsonObject& photo);
// A tile's caption: the trimmed region, else the trimmed description.
QString clinicalPhotoTileCaption(const QJsonObject& photo);
// A list row's subtitle: the date, the region and the before/after mark, joined by " · ".
QString clinicalPhotoRowSubtitle(const QJsonObject& photo);
// "Antes · 05/03/2024 · Face": the label, the day when the date reads as one, the trimmed region.
QString clinicalPhotoCompareCaption(const QJsonObject& photo, const QString& label);
// The lightbox's details: the day, the region, the before/after mark and the description, joined by " · ".
QString clinicalPhotoDetails(const QJsonObject& photo);
// The lightbox's band: "2/5", then "  ·  " and the details when there are any.
QString clinicalPhotoLightboxBand(const JsonList& photos, int index);

// The two photos to compare, oldest first: the two visible ones when nothing is selected, else the
// selected ones; none unless exactly two.
std::optional<std::pair<QJsonObject, QJsonObject>> clinicalPhotoComparePair(
    const JsonList& allPhotos, const JsonList& visible, const QStringList& selectedIds);

} // namespace oravela
