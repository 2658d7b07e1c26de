/*
 * Turns raw photo and folder JSON into what a gallery shows: filtered and sorted photos, folder
 * rows, captions and a pair to compare. The functions keep no state between calls. Filtering,
 * sorting and pairing rest on clinicalPhotoDate, which falls back to a fixed date, while captions
 * use clinicalPhotoDay, which may give none and then drops the date from the text. A missing
 * folder id is a value of its own, meaning the loose photos.
 */
#include "features/clinical_media/models/clinical_photo_gallery.h"

#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

const QString dayFormat = QStringLiteral("dd/MM/yyyy");

QString trimmedText(const QJsonObject& record, QStringView key) { return readText(record, key).trimmed(); }

// Dropping empty parts first avoids stray separators: an empty day, "Face" and "Antes" give "Face
// · Antes".
QString joinParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" · "));
}

QString photoDayText(const QJsonObject& photo)
{
    const std::optional<QDate> day = clinicalPhotoDay(photo);
    return day ? day->toString(dayFormat) : QString();
}

// Walks depth first: each folder whose parent is parentId gets a row, followed at once by its own
// children, and siblings keep their input order. With A at the top, B under A and C at the top,
// the rows are A 1, B 2, C 1.
void appendBranch(const JsonList& folders, const std::optional<QString>& parentId, int depth,
    QList<ClinicalPhotoFolderRow>& rows, QStringList& seen)
{
    for (const QJsonObject& folder : folders) {
        const std::optional<QString> id = jsonIdAsString(folder.value(u"id"));
        // A folder without an id is skipped, since its missing id, passed on as a parent, would
        // match the top level. A repeated id gets only its first row.
        if (!id || jsonIdAsString(folder.value(u"parent_id")) != parentId || seen.contains(*id))
            continue;
        // A loop in the parents would otherwise never end.
        seen.append(*id);
        rows.append({ folder, depth });
        appendBranch(folders, id, depth + 1, rows, seen);
    }
}

} // namespace

// The clinic's wall-clock time is relabelled as UTC, not converted: 14:30 at the clinic becomes
// 14:30 UTC. Timestamps and plain days, taken as midnight, thus compare on one scale, and date()
// gives the clinic's day.
QDateTime clinicalPhotoDate(const QJsonObject& photo)
{
    const QJsonValue value = photo.value(u"photo_date");
    if (const std::optional<QDateTime> instant = serviceClinicTime(value))
        return QDateTime(instant->date(), instant->time(), Qt::UTC);
    if (const std::optional<QDate> day = parseServiceDate(value))
        return QDateTime(*day, QTime(0, 0), Qt::UTC);
    // A photo without a readable date sorts as 1 January 1970, so a later "from" bound leaves it
    // out.
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

std::optional<QDate> clinicalPhotoDay(const QJsonObject& photo) { return serviceClinicDay(photo.value(u"photo_date")); }

std::optional<QString> clinicalPhotoFolderId(const QJsonObject& photo)
{
    return jsonIdAsString(photo.value(u"folder_id"));
}

JsonList visibleClinicalPhotos(const JsonList& photos, const ClinicalPhotoView& view)
{
    JsonList kept;
    for (const QJsonObject& photo : photos) {
        // An empty view.folderId keeps only the loose photos; it does not mean all folders.
        if (clinicalPhotoFolderId(photo) != view.folderId)
            continue;
        // Both bounds are inclusive: with from and to on 10 May, the photos of that day stay.
        const QDate day = clinicalPhotoDate(photo).date();
        if ((view.from && day < *view.from) || (view.to && day > *view.to))
            continue;
        kept.append(photo);
    }
    // Strict comparisons with a stable sort keep photos of equal date in input order, in either
    // direction.
    std::stable_sort(kept.begin(), kept.end(), [&view](const QJsonObject& a, const QJsonObject& b) {
        const QDateTime left = clinicalPhotoDate(a);
        const QDateTime right = clinicalPhotoDate(b);
        return view.newestFirst ? left > right : left < right;
    });
    return kept;
}

int clinicalPhotosInFolder(const JsonList& photos, const std::optional<QString>& folderId)
{
    return int(std::count_if(photos.cbegin(), photos.cend(),
        [&folderId](const QJsonObject& photo) { return clinicalPhotoFolderId(photo) == folderId; }));
}

// An unnamed folder, or an id that is not in the list, reads as "Soltas", just like no folder at
// all.
QString clinicalPhotoFolderName(const JsonList& folders, const std::optional<QString>& folderId)
{
    const QString loose = QStringLiteral("Soltas");
    if (!folderId)
        return loose;
    for (const QJsonObject& folder : folders) {
        if (jsonIdAsString(folder.value(u"id")) == folderId) {
            const QString name = readText(folder, u"name");
            return name.isEmpty() ? loose : name;
        }
    }
    return loose;
}

bool hasClinicalPhotoFolder(const JsonList& folders, const QString& folderId)
{
    return std::any_of(folders.cbegin(), folders.cend(),
        [&folderId](const QJsonObject& folder) { return jsonIdAsString(folder.value(u"id")) == folderId; });
}

QList<ClinicalPhotoFolderRow> clinicalPhotoFolderRows(const JsonList& folders)
{
    QList<ClinicalPhotoFolderRow> rows;
    QStringList seen;
    // Top-level folders are those without a parent id, and they start at depth 1. Only folders
    // reachable from them get a row.
    appendBranch(folders, std::nullopt, 1, rows, seen);
    return rows;
}

QString beforeAfterLabel(const QJsonObject& photo)
{
    const QString value = readText(photo, u"before_after");
    if (value == u"before")
        return QStringLiteral("Antes");
    if (value == u"after")
        return QStringLiteral("Depois");
    return {};
}

// The region wins; the description stands in only when the region is blank.
QString clinicalPhotoTileCaption(const QJsonObject& photo)
{
    const QString region = trimmedText(photo, u"region");
    return region.isEmpty() ? trimmedText(photo, u"description") : region;
}

QString clinicalPhotoRowSubtitle(const QJsonObject& photo)
{
    return joinParts({ photoDayText(photo), trimmedText(photo, u"region"), beforeAfterLabel(photo) });
}

QString clinicalPhotoCompareCaption(const QJsonObject& photo, const QString& label)
{
    return joinParts({ label, photoDayText(photo), trimmedText(photo, u"region") });
}

QString clinicalPhotoDetails(const QJsonObject& photo)
{
    return joinParts({ photoDayText(photo), trimmedText(photo, u"region"), beforeAfterLabel(photo),
        trimmedText(photo, u"description") });
}

// The index counts from zero, so index 0 of 3 photos starts the band with "1/3". An index out of
// range gives the counter alone and never reaches at().
QString clinicalPhotoLightboxBand(const JsonList& photos, int index)
{
    QString band = QStringLiteral("%1/%2").arg(index + 1).arg(photos.size());
    if (index < 0 || index >= photos.size())
        return band;
    const QString details = clinicalPhotoDetails(photos.at(index));
    if (!details.isEmpty())
        band += QStringLiteral("  ·  ") + details;
    return band;
}

std::optional<std::pair<QJsonObject, QJsonObject>> clinicalPhotoComparePair(
    const JsonList& allPhotos, const JsonList& visible, const QStringList& selectedIds)
{
    JsonList candidates;
    // With nothing selected, two visible photos form the pair by themselves. A selection is looked
    // up among all photos instead, so it holds even when the current folder or dates hide one of
    // them.
    if (selectedIds.isEmpty() && visible.size() == 2) {
        candidates = visible;
    } else {
        for (const QJsonObject& photo : allPhotos) {
            if (selectedIds.contains(jsonIdAsString(photo.value(u"id")).value_or(QString())))
                candidates.append(photo);
        }
    }
    if (candidates.size() != 2)
        return std::nullopt;
    // The older photo comes first whatever the gallery's sort order; equal dates keep their list
    // order.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return clinicalPhotoDate(a) < clinicalPhotoDate(b); });
    return std::pair { candidates.at(0), candidates.at(1) };
}

} // namespace oravela
