#pragma once

#include <QFrame>

namespace oravela {

// Where the preview of a form will stand, in the preview card's box, until there is a form to show.
class FormPreviewPlaceholder : public QFrame
{
    Q_OBJECT

public:
    explicit FormPreviewPlaceholder(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
