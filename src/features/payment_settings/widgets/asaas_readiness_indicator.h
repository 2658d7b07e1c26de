#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// The provider's review of a new account: the state as a badge, the service's message, the steps still to
// do and "Gerenciar documentos" when documents are asked for.
class AsaasReadinessIndicator : public QWidget
{
    Q_OBJECT

public:
    AsaasReadinessIndicator(const QJsonObject& readiness, QWidget* parent = nullptr);

Q_SIGNALS:
    void manageRequested();
};

// A document group's or file's status in words and tone ("Aprovado", "Em análise", ...).
QString documentStatusLabel(const QString& status);
BadgeTone documentStatusTone(const QString& status);

} // namespace oravela
