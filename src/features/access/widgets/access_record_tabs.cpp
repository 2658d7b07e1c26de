#include "features/access/widgets/access_record_tabs.h"

#include "core/widgets/page/empty_state.h"

namespace oravela {

namespace {

// Until the presence and audit views are built, each tab says so.
QWidget* accessRecordTabPlaceholder(const QString& objectName, QWidget* parent)
{
    auto* soon = new EmptyState(QStringLiteral("Em breve"), QString(), PageStateIconKind::inbox, parent);
    soon->setObjectName(objectName);
    return soon;
}

} // namespace

QWidget* createAccessSessionsTab(QWidget* parent)
{
    return accessRecordTabPlaceholder(QStringLiteral("accessSessionsTab"), parent);
}

QWidget* createAccessAuditTab(const JsonList&, QWidget* parent)
{
    return accessRecordTabPlaceholder(QStringLiteral("accessAuditTab"), parent);
}

void showAccessAuditMembers(QWidget*, const JsonList&) { }

} // namespace oravela
