#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace oravela {

// The outermost widget of the window: on platforms with an intro video it would play it first; on the
// desktop it shows its child at once, filling the window, left to right.
class IntroSplash : public QWidget
{
    Q_OBJECT

public:
    IntroSplash(QColor backgroundColor, QWidget* child, QString videoAsset, QWidget* parent = nullptr);

    bool isFinished() const { return true; }
    const QString& videoAsset() const { return m_videoAsset; }

private:
    QString m_videoAsset;
};

} // namespace oravela
