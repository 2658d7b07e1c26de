#pragma once

#include <QLabel>

namespace oravela {

// The payment provider's line under the clinic's payment-account screens.
class AsaasSeal : public QLabel
{
    Q_OBJECT

public:
    explicit AsaasSeal(QWidget* parent = nullptr);
};

} // namespace oravela
