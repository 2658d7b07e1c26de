#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace oravela {

// "Receita Memed": the prescription's digital link and access code in Memed, each with its copy button,
// and "Abrir PDF" when Memed has its PDF.
class MemedLinksDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("memedLinks");

    MemedLinksDialog(QWidget* context, const QJsonObject& links);

private:
    QWidget* linkRow(const QString& label, const QString& icon, const QString& value, const QString& copyTip,
        const QString& copiedNotice);
};

QCoro::Task<> showMemedLinksDialog(QWidget* context, QJsonObject links);

// Opens an address the service gave in the browser, only when it passes the service-link check; says so
// when nothing opened.
void openServiceAddressOrSay(QWidget* context, const QString& address);

} // namespace oravela
