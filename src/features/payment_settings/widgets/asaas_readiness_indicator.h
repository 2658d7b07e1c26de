#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// Where the provider's review of a new account stands: a badge, what the service says to do next, the
// steps left, and a way to the documents when some are asked for.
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
