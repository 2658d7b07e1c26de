#pragma once

#include <QPushButton>

namespace oravela {

// The button that shows the chosen certificate file (its name on one line, cut with "…" when the row is
// narrower) and opens the file choice.
class CertificatePfxPickButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CertificatePfxPickButton(const QString& label, QWidget* parent = nullptr);

    // The label as drawn at the button's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
