#pragma once

#include "features/fiscal/models/fiscal_settings.h"
#include "features/fiscal/screens/fiscal_screen_context.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

class FiscalActionWrites;

// What the configuration tab asks of the page: the emitters (create, choose, make default, remove), the
// company at the provider and the profile's save. Each change ends with a reload of the page.
class FiscalEmissorActions : public QObject
{
    Q_OBJECT

public:
    FiscalEmissorActions(FiscalScreenContext context, QObject* parent);

    QCoro::Task<> createEmissor();
    void selectEmissor(const QString& id);
    QCoro::Task<> setDefaultEmissor(QString id);
    QCoro::Task<> deleteEmissor(QString id);
    QCoro::Task<> createEmpresa();
    // True once saved. Refused while the selected emitter's own profile has not loaded.
    QCoro::Task<bool> saveProfile(FiscalProfile profile);

private:
    FiscalScreenContext m_context;
    // Kept per ask, so the retry after a lost answer goes under its first keys.
    std::shared_ptr<FiscalActionWrites> m_writes;
};

} // namespace oravela
