#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

class QLineEdit;
class QListWidget;

namespace oravela {

class CrmSubjectSearch;

// Finds the lead or patient to put on a funnel (`CrmSubjectSearch`, at most ten rows). A row chosen closes
// the dialog with its record.
class CrmFunnelSubjectPicker : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmFunnelSubjectPicker");

    CrmFunnelSubjectPicker(QWidget* context, bool leads);

    QLineEdit* searchField() const;
    QListWidget* results() const;
    bool isSearching() const;

private:
    CrmSubjectSearch* m_search;
};

// The chosen lead or patient; none when dismissed.
QCoro::Task<std::optional<QJsonObject>> pickCrmFunnelSubject(QWidget* context, bool leads);

} // namespace oravela
