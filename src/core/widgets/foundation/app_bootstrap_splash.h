#pragma once

#include <QWidget>

namespace oravela {

// The full-window waiting screen shown while the login session is being restored: the round brand mark
// with a spinner below it, on the page background.
class AppBootstrapSplash : public QWidget
{
    Q_OBJECT

public:
    explicit AppBootstrapSplash(QWidget* parent = nullptr);
    ~AppBootstrapSplash() override;
};

} // namespace oravela
