#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

namespace oravela {

class AccessHistoryView;

// One member's entries and exits of the last 90 days (by default), with their averages.
class MemberAccessHistoryDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("memberAccessHistory");

    MemberAccessHistoryDialog(QWidget* context, qint64 memberId, const QString& name);

    AccessHistoryView* history() const { return m_history; }

    static QCoro::Task<> show(QWidget* context, qint64 memberId, QString name);

private:
    AccessHistoryView* m_history;
};

} // namespace oravela
