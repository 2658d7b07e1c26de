#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// The refusal page of a module the user may not open: "Acesso negado", the reason, "Voltar" and, when
// the module can be asked for, "Solicitar acesso", off until the request it opens is over.
class AccessDeniedView : public QWidget
{
    Q_OBJECT

public:
    AccessDeniedView(const QString& label, std::function<void()> onBack, std::function<QCoro::Task<>()> onRequestAccess,
        QWidget* parent = nullptr);
};

} // namespace oravela
