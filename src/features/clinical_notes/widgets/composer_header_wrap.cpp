#include "features/clinical_notes/widgets/composer_header_wrap.h"

#include <QBoxLayout>
#include <QEvent>
#include <QWidget>

namespace oravela {

ComposerHeaderWrap::ComposerHeaderWrap(
    QWidget* header, QBoxLayout* titleLine, QBoxLayout* actionsLine, QList<QWidget*> actions)
    : QObject(header)
    , m_header(header)
    , m_titleLine(titleLine)
    , m_actionsLine(actionsLine)
{
    for (QWidget* action : actions) {
        m_actions.append(action);
        // A tag select shown or hidden later changes what the row needs.
        action->installEventFilter(this);
    }
    header->installEventFilter(this);
    // Made again over a header already laid out, it may see no resize before the next paint.
    arrange();
}

bool ComposerHeaderWrap::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_header && type == QEvent::Resize)
        || (watched != m_header && (type == QEvent::ShowToParent || type == QEvent::HideToParent)))
        arrange();
    return QObject::eventFilter(watched, event);
}

int ComposerHeaderWrap::neededWidth() const
{
    int needed = titleMinimum;
    for (const QPointer<QWidget>& action : m_actions) {
        if (action && !action->isHidden())
            needed += action->sizeHint().width() + m_titleLine->spacing();
    }
    return needed;
}

void ComposerHeaderWrap::arrange()
{
    const bool wrap = m_header->width() < neededWidth();
    if (wrap == m_wrapped)
        return;
    m_wrapped = wrap;
    // Moved between the lines of the same header, the actions keep their parent and so their style.
    QBoxLayout* to = wrap ? m_actionsLine : m_titleLine;
    for (const QPointer<QWidget>& action : std::as_const(m_actions)) {
        if (!action)
            continue;
        (wrap ? m_titleLine : m_actionsLine)->removeWidget(action);
        to->addWidget(action);
    }
}

} // namespace oravela
