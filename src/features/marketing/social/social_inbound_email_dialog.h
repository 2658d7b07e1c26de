#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// "E-mail de entrada": the address whose e-mails become conversations, read when it opens.
class SocialInboundEmailDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("social_inbound_email");

    explicit SocialInboundEmailDialog(QWidget* context);

private:
    QCoro::Task<> load();
    void showAnswer(const std::optional<QJsonObject>& answer);

    QWidget* m_body;
};

QCoro::Task<> showSocialInboundEmail(QWidget* context);

} // namespace oravela
