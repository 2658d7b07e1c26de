#pragma once

#include <QWidget>

namespace oravela {

// The title of the what's-new dialogs: a tinted tile with a sparkle, then the text.
class WhatsNewTitle : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsNewTitle(const QString& text, QWidget* parent = nullptr);

    static QColor accent();
};

} // namespace oravela
