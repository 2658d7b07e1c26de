#pragma once

#include <QPushButton>

namespace oravela {

// The button that shows the chosen certificate file (its name cut to one line) and opens the file choice.
class CertificatePfxPickButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CertificatePfxPickButton(const QString& label, QWidget* parent = nullptr);
};

} // namespace oravela
