#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>

namespace oravela {

// Final-stretch rows of treatment plans, one line each; rows react to clicks only with a handler.
class PlanFinalStretchList final : public QWidget
{
    Q_OBJECT

public:
    PlanFinalStretchList(
        const JsonList& rows, bool showPatient, std::function<void(const QJsonObject&)> onTap, QWidget* parent);
};

} // namespace oravela
