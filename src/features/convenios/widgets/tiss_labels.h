#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

class StatusBadge;

// A status the service sets, with the label and tone of its badge.
struct TissStatus
{
    QString key;
    QString label;
    BadgeTone tone;
};

// The seven guide statuses, in the order of the status filter.
const QList<TissStatus>& tissGuideStatuses();
// The four batch statuses.
const QList<TissStatus>& tissBatchStatuses();
// The label of a status of the table; none for another one.
std::optional<QString> tissStatusLabel(const QList<TissStatus>& table, const QString& status);
// The badge of a status: the table's label and tone, a status outside it as written in the neutral tone,
// none (absent or null) as "—".
TissStatus tissStatusBadge(const QList<TissStatus>& table, const QJsonValue& status);
StatusBadge* makeTissStatusBadge(const QList<TissStatus>& table, const QJsonValue& status, QWidget* parent);

// What the service finds missing on a guide: one row per issue (entries that are not maps are skipped),
// blocking ones in red with an error icon, informative ones muted with an info icon.
class TissIssuesList : public QWidget
{
    Q_OBJECT

public:
    explicit TissIssuesList(const QJsonValue& issues, QWidget* parent = nullptr);

    // The issues shown, as the list reads them.
    static JsonList issuesOf(const QJsonValue& issues);
    // Only the boolean true blocks.
    static bool isBlocking(const QJsonObject& issue);
};

} // namespace oravela
