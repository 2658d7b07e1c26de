#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// One partner clinic of the network: its name, where it is and its ratings.
class SorvenaClinicRow : public QWidget
{
    Q_OBJECT

public:
    explicit SorvenaClinicRow(const QJsonObject& clinic, QWidget* parent = nullptr);
};

} // namespace oravela
