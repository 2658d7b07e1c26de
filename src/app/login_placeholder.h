#pragma once

#include <QWidget>

namespace oravela {

// The login route's page until the login screen and the router are plugged into the root: the brand
// mark and the product name on the page background.
class LoginPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit LoginPlaceholder(QWidget* parent = nullptr);
    ~LoginPlaceholder() override;
};

} // namespace oravela
