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
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    IntroSplash(QColor backgroundColor, QString videoAsset, QWidget* parent = nullptr);

    // The widget it shows, made as its child: built where it stays, it is not styled again as a tree moved in.
    void setChild(QWidget* child);

    bool isFinished() const { return true; }
    const QString& videoAsset() const { return m_videoAsset; }

private:
    QString m_videoAsset;
};

} // namespace oravela
