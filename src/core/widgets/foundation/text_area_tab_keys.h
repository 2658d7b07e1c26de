#pragma once

#include <QObject>

namespace oravela {

// The application's Tab rule for multi-line text fields (plain and rich): Tab and Shift+Tab move focus
// like in every other field, so a keyboard user is never trapped in a form's notes; Ctrl+Tab types a tab
// where one is wanted. Install it once on the application object.
class TextAreaTabKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace oravela
