#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QBoxLayout;
class QWidget;

namespace oravela {

// The composer's header row keeps its title field readable: where the row cannot give the title its minimum
// beside the actions, the actions go on a line of their own under it.
class ComposerHeaderWrap final : public QObject
{
public:
    static constexpr int titleMinimum = 200;

    ComposerHeaderWrap(QWidget* header, QBoxLayout* titleLine, QBoxLayout* actionsLine, QList<QWidget*> actions);

    bool isWrapped() const { return m_wrapped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    int neededWidth() const;

    QWidget* m_header;
    QBoxLayout* m_titleLine;
    QBoxLayout* m_actionsLine;
    QList<QPointer<QWidget>> m_actions;
    bool m_wrapped = false;
};

} // namespace oravela
