#pragma once

#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace oravela {

// What is dragged onto a library folder, and what the folder move dialog answers: a folder or a template.
struct DocumentDragItem
{
    QString id;
    bool isFolder = false;
    bool operator==(const DocumentDragItem&) const = default;
};

QMimeData* documentDragMime(const DocumentDragItem& item);
std::optional<DocumentDragItem> documentDragItemOf(const QMimeData* mime);

// Lets `tile` be dragged after a press of 500 ms: a raised card with `label` follows the pointer while the
// tile stays in place, faded. The helper is a child of the tile.
void makeDocumentDraggable(QWidget* tile, DocumentDragItem item, QString label);

} // namespace oravela
