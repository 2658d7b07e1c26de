#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class DocumentsPanelState;

// The record tags of one kind of document, as the documents panel loads and manages them.
namespace document_tags {

// The tags of the type (every document tag without one); a failure gives none.
QCoro::Task<JsonList> load(std::optional<QString> documentTypeId);
// Reads the kind's tags again into the state.
QCoro::Task<> reload(QPointer<DocumentsPanelState> state);
// "Todas as tags", then each tag.
QList<AppSelectOption> filterOptions(const JsonList& tags);
// The tag badges of a document: the names of its `tags` maps, empty ones left out.
QStringList namesOf(const QJsonObject& document);
// Asks a name and creates the tag; the created tag, or none.
QCoro::Task<std::optional<QJsonObject>> create(QWidget* context, QPointer<DocumentsPanelState> state);
// "Gerenciar tags": ends when closed. The state announces each deleted tag.
QCoro::Task<> manage(QWidget* context, QPointer<DocumentsPanelState> state);
// Whether the user may manage the clinic's tags ("settings.write").
bool mayManage();
// The manage entry of the panel's tag selects: for "settings.write" only.
AppSelectManage manageEntry(std::function<void()> onTap);

} // namespace document_tags

} // namespace oravela
