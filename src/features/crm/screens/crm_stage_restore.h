#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// "1 lead será movido de estágios personalizados.", "3 leads serão movidos de estágios personalizados."
QString crmOrphanLeadsText(int count);

// Asks the service what restoring the default stages changes, shows it and, once confirmed, restores them
// (the leads of stages that go away moved to the stage chosen). True once restored, or when the answer was
// lost and the board must be read again; every failure is told.
QCoro::Task<bool> restoreCrmDefaultStages(QWidget* context);

} // namespace oravela
