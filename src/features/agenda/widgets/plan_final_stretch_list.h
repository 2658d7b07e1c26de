#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>

class QListView;

namespace oravela {

// Final-stretch rows of treatment plans, one drawn line each (the activity and its session, the badge of
// what is left, the day); rows react to clicks only with a handler.
class PlanFinalStretchList final : public QWidget
{
    Q_OBJECT

public:
    PlanFinalStretchList(
        const JsonList& rows, bool showPatient, std::function<void(const QJsonObject&)> onTap, QWidget* parent);

private:
    QListView* m_list = nullptr;
};

} // namespace oravela
