#pragma once

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace oravela::tests {

// Counts the widgets styled again after their first styling, as a move to another parent does.
class RestyleCounter final : public QObject
{
public:
    RestyleCounter() { qApp->installEventFilter(this); }
    ~RestyleCounter() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(RestyleCounter)

    QStringList restyled;
    QList<QPointer<QWidget>> restyledWidgets;

    // How many of the widgets styled again are `root` or inside it.
    qsizetype inside(const QWidget* root) const
    {
        return std::count_if(restyledWidgets.cbegin(), restyledWidgets.cend(), [root](const QPointer<QWidget>& widget) {
            return widget && (widget == root || root->isAncestorOf(widget));
        });
    }

    // "Class#objectName" of each widget styled again inside `root`, but those `leftAlone` accepts.
    QStringList namesInside(
        const QWidget* root,
        const std::function<bool(const QWidget*)>& leftAlone = [](const QWidget*) { return false; }) const
    {
        QStringList names;
        for (const QPointer<QWidget>& widget : restyledWidgets) {
            if (widget && root->isAncestorOf(widget) && !leftAlone(widget))
                names.append(QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName());
        }
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->testAttribute(Qt::WA_WState_Polished)) {
            restyled.append(watched->objectName());
            restyledWidgets.append(static_cast<QWidget*>(watched));
        }
        return false;
    }
};

} // namespace oravela::tests
