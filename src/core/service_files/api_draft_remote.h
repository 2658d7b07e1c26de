#pragma once

#include "core/storage/editor_draft.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class FileApi;

// The service's copy of one editor's draft, per context ("medical_record") and scope (the patient). The
// time it was written travels inside the payload, so a restore can tell which copy is newer.
class ApiDraftRemote
{
public:
    ApiDraftRemote(FileApi& files, QString context, QString scope);

    QCoro::Task<std::optional<StoredDraft>> load() const;
    QCoro::Task<void> save(const StoredDraft& draft) const;
    QCoro::Task<void> clear() const;

private:
    FileApi& m_files;
    QString m_context;
    QString m_scope;
};

} // namespace oravela
