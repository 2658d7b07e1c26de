#pragma once

#include "features/stock/models/stock_kit_composition.h"

#include <QObject>
#include <qcoro/qcorotask.h>

namespace oravela {

// Makes the service hold a kit's composition: the deletes and writes of `saveCalls`, one after the other,
// keeping the composition's record ids in step with what went through. A failure names its component; the
// calls made before it stay made. The item form's save and the kit window's editor share it.
class StockKitCompositionWriter : public QObject
{
    Q_OBJECT

public:
    StockKitCompositionWriter(StockKitComposition& composition, QObject* parent = nullptr);

    QCoro::Task<> write(QString kitId);

private:
    StockKitComposition& m_composition;
};

} // namespace oravela
